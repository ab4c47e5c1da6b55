// The shipped sample puzzles: enough of them, of every kind, each with one solution that is its
// picture, and the built files carrying the clues of that picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"
#include "model/solver_engine.h"
#include "samples/sample_picture.h"

namespace quadrill {
namespace {

namespace fs = std::filesystem;

struct Sample {
  std::string source;  // file name of the text picture
  SamplePicture picture;
};

std::vector<Sample> ReadSamples() {
  std::vector<Sample> out;
  std::vector<fs::path> files;
  for (const auto &e : fs::directory_iterator(QUADRILL_SAMPLE_PICTURES))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path &f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    Sample s{f.filename().string(), {}};
    std::string error;
    EXPECT_TRUE(ParseSamplePicture(text, s.picture, error)) << s.source << ": " << error;
    out.push_back(std::move(s));
  }
  return out;
}

bool IsColour(const SamplePicture &p) {
  return std::any_of(p.rows.begin(), p.rows.end(),
                     [](const std::string &r) { return r.find_first_not_of(".#0") != std::string::npos; });
}

// The picture's cells in the model's encoding.
std::vector<uint8_t> Cells(const PuzzleModel &m) {
  return m.grid;
}

std::vector<uint8_t> Normalised(std::vector<uint8_t> grid) {
  for (uint8_t &c : grid)
    if (c > 14) c = cell::White;
  return grid;
}

TEST(SamplePuzzles, ThirtyOrMoreOfEverySizeAndKind) {
  const auto samples = ReadSamples();
  ASSERT_GE(samples.size(), 30u);
  int colour = 0, smallest = 80, largest = 0;
  for (const Sample &s : samples) {
    const int w = static_cast<int>(s.picture.rows.front().size()), h = static_cast<int>(s.picture.rows.size());
    EXPECT_GE(std::min(w, h), 5) << s.source;
    EXPECT_LE(std::max(w, h), 60) << s.source;
    smallest = std::min(smallest, std::max(w, h));
    largest = std::max(largest, std::min(w, h));
    colour += IsColour(s.picture);
    // A Russian title: its first letter is Cyrillic (two bytes in UTF-8, 0xD0 or 0xD1 first).
    ASSERT_FALSE(s.picture.title.empty()) << s.source;
    const auto lead = static_cast<uint8_t>(s.picture.title[0]);
    EXPECT_TRUE(lead == 0xD0 || lead == 0xD1) << s.source << ": " << s.picture.title;
    EXPECT_EQ(s.picture.title.find('/'), std::string::npos) << "the title names the file: " << s.source;
  }
  EXPECT_EQ(smallest, 5) << "one is 5 x 5";
  EXPECT_EQ(largest, 60) << "one is 60 x 60";
  EXPECT_GE(colour, 5);
  EXPECT_GE(static_cast<int>(samples.size()) - colour, 5) << "black-and-white ones too";
}

TEST(SamplePuzzles, EachHasOneSolutionItsPictureMostByLineLogic) {
  const auto samples = ReadSamples();
  int byLogic = 0;
  for (const Sample &s : samples) {
    const PuzzleFileData made = MakeSamplePuzzle(s.picture);
    const std::vector<uint8_t> picture = Cells(made.model);

    PuzzleModel logic = made.model;
    logic.searchEnabled = false;
    SolverEngine(logic, SolverOptions{}).Run(false, false);
    const bool solvedByLogic = !logic.solvingMode && Normalised(logic.grid) == picture;
    byLogic += solvedByLogic;

    PuzzleModel all = made.model;
    all.searchEnabled = true;
    SolverOptions options;
    options.variantLimit = 2;
    EXPECT_EQ(SolverEngine(all, options).Run(false, false), SolveResult::Finished) << s.source;
    if (all.variants.empty()) {
      // Line logic alone finished the puzzle: the grid is the one solution.
      EXPECT_TRUE(solvedByLogic) << s.source;
    } else {
      ASSERT_EQ(all.variants.size(), 1u) << s.source << " has more than one solution";
      EXPECT_EQ(Normalised(all.variants.front()), picture) << s.source << ": the solution is not the picture";
    }
  }
  EXPECT_GE(byLogic * 3, static_cast<int>(samples.size()) * 2) << "most need line logic alone";
  EXPECT_LT(byLogic, static_cast<int>(samples.size())) << "a few are harder";
}

TEST(SamplePuzzles, TheBuiltFilesHoldThePictureItsCluesAndTheTitle) {
  const auto samples = ReadSamples();
  for (const Sample &s : samples) {
    const PuzzleFileData made = MakeSamplePuzzle(s.picture);
    const std::string path = std::string(QUADRILL_SAMPLES_DIR) + "/" + SampleFileName(s.source, s.picture);
    PuzzleFileData read;
    FileKind kind{};
    std::string error;
    ASSERT_TRUE(LoadPuzzleFile(path, read, kind, error)) << path << ": " << error;
    EXPECT_EQ(kind, FileKind::Native);
    EXPECT_EQ(read.summary.title, s.picture.title) << path;
    EXPECT_EQ(Normalised(read.model.grid), Cells(made.model)) << path;
    // The clues are those the picture gives, line by line.
    PuzzleModel fromPicture = read.model;
    fromPicture.ComputeCluesFromPicture();
    for (size_t i = 0; i < read.model.rowLines.size(); ++i) {
      const auto &a = read.model.rowLines[i].clues, &b = fromPicture.rowLines[i].clues;
      ASSERT_EQ(a.size(), b.size()) << path << " row " << i;
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].number, b[k].number) << path << " row " << i;
        EXPECT_EQ(a[k].colour, b[k].colour) << path << " row " << i;
      }
    }
    for (size_t i = 0; i < read.model.colLines.size(); ++i) {
      const auto &a = read.model.colLines[i].clues, &b = fromPicture.colLines[i].clues;
      ASSERT_EQ(a.size(), b.size()) << path << " column " << i;
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].number, b[k].number) << path << " column " << i;
        EXPECT_EQ(a[k].colour, b[k].colour) << path << " column " << i;
      }
    }
  }
}

TEST(SamplePicture, MalformedTextsAreRefusedWithTheirLine) {
  struct Case {
    const char *text;
    const char *reason;
  } cases[] = {
      {"title: А\n\n..#\n.x.\n", "line 4: 'x' is no cell"},
      {"title: А\n\n..#\n..\n", "line 4: rows differ in length"},
      {"\n..#\n...\n", "the picture has no title"},
      {"title: А\nsize: 3\n\n..#\n...\n", "line 2: unknown key 'size'"},
      {"title: А\ncolour 15: #ffffff\n\n..#\n...\n", "line 2: a colour is 'colour N: #rrggbb' with N from 1 to 14"},
      {"title: А\n\n#\n", "the picture must be 2 to 80 cells each way"},
  };
  for (const Case &c : cases) {
    SamplePicture p;
    std::string error;
    EXPECT_FALSE(ParseSamplePicture(c.text, p, error)) << c.text;
    EXPECT_EQ(error, c.reason);
  }
}

TEST(SamplePicture, ColoursAndTheFileName) {
  SamplePicture p;
  std::string error;
  ASSERT_TRUE(ParseSamplePicture("title: Лист\ncolour 7: #102030\n\n.7#\n77.\n", p, error)) << error;
  EXPECT_EQ(p.palette[7], Rgb(0x10, 0x20, 0x30));
  const PuzzleFileData d = MakeSamplePuzzle(p);
  EXPECT_EQ(d.model.Cell(0, 1), 7);
  EXPECT_EQ(d.model.Cell(0, 2), 0);
  EXPECT_EQ(d.model.Cell(1, 2), cell::White);
  EXPECT_EQ(SampleFileName("07-leaf.txt", p), "07 Лист.jcd");
}

}  // namespace
}  // namespace quadrill
