// quadrill-cli as a user runs it: output forms, exit codes, errors, conversions.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cli/json.h"
#include "common/format_text.h"
#include "common/strings.h"
#include "formats/archive.h"
#include "formats/puzzle_file.h"
#include "model/brute_force.h"

using namespace quadrill;
using quadrill::testing::JsonParser;
using quadrill::testing::JsonValue;

namespace {

struct Output {
  int code = -1;
  std::string out, err;
};

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quadrill-cli-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string &name) const { return (dir_ / name).string(); }

  // `environment`: assignments the shell puts before the command ("USER=x").
  Output Run(const std::string &args, const std::string &environment = "") const {
    const std::string errFile = Path("stderr.txt");
    const std::string command = environment + " " + std::string(QUADRILL_CLI) + " " + args + " 2>" + errFile;
    Output o;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
    const int status = pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errFile);
    o.err.assign(std::istreambuf_iterator<char>(e), {});
    return o;
  }

  void WriteText(const std::string &name, const std::string &text) const {
    std::ofstream(Path(name)) << text;
  }

  std::string Save(const std::string &name, PuzzleFileData &data) const {
    FileKind kind;
    EXPECT_TRUE(KindFromExtension(name, kind));
    std::string error;
    EXPECT_TRUE(SavePuzzleFile(Path(name), data, kind, error)) << error;
    return Path(name);
  }

  std::filesystem::path dir_;
};

std::string GridText(const Grid &g, int w, int h, bool mono) {
  std::string s;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const uint8_t v = g[static_cast<size_t>(r) * w + c];
      s += v == 15 ? '.' : mono ? '#' : "0123456789abcde"[v];
    }
    s += '\n';
  }
  return s;
}

std::string JsonGrid(const JsonValue &rows) {
  std::string s;
  for (const auto &r : rows.items) s += r.text + "\n";
  return s;
}

const char kTwoByTwo[] = "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n";

}  // namespace

TEST_F(Cli, SolveAllMatchesBruteForceInOrder) {
  std::mt19937 rng(11);
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 12; ++iter) {
      PuzzleFileData data;
      data.model = quadrill::testing::RandomPicture(rng, 5, colours, 45);
      auto want = quadrill::testing::AllSolutions(data.model);
      quadrill::testing::SortInSearchOrder(data.model, want);
      const bool mono = !data.model.IsMultiColour();
      const PuzzleModel clues = data.model;
      const std::string file = Save("p.jcd", data);
      const Output o = Run("solve " + file + " --all --json");
      ASSERT_EQ(o.code, 0) << o.err;
      const JsonValue v = JsonParser(o.out).Parse();
      EXPECT_EQ(v["status"].text, "solved");
      EXPECT_EQ(v["width"].number, clues.width);
      EXPECT_EQ(v["colours"].number, clues.ColourCount());
      ASSERT_EQ(v["variants"].items.size(), want.size());
      // The list is newest first: the first solution found in search order comes last.
      for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(JsonGrid(v["variants"][i]), GridText(want[want.size() - 1 - i], clues.width, clues.height, mono))
            << "colours " << colours << " iteration " << iter << " variant " << i;
    }
  }
}

TEST_F(Cli, SolveTextOutcomesAndExitCodes) {
  WriteText("two.non", kTwoByTwo);
  const Output all = Run("solve " + Path("two.non") + " --all");
  EXPECT_EQ(all.code, 0);
  EXPECT_EQ(all.out, "solved\n\nvariant 1\n#.\n.#\n\nvariant 2\n.#\n#.\n");

  const Output limited = Run("solve " + Path("two.non") + " --all --limit 1");
  EXPECT_EQ(limited.code, 0);
  EXPECT_EQ(limited.out, "limit reached\n\n.#\n#.\n");

  const Output logic = Run("solve " + Path("two.non"));
  EXPECT_EQ(logic.code, 0);
  EXPECT_EQ(logic.out, "unsolved\n\n??\n??\n");

  WriteText("plus.non", "width 3\nheight 3\nrows\n1\n3\n1\ncolumns\n1\n3\n1\n");
  const Output plus = Run("solve " + Path("plus.non") + " --cols-first");
  EXPECT_EQ(plus.out, "solved\n\n.#.\n###\n.#.\n");

  WriteText("bad.non", "width 2\nheight 2\nrows\n2\n2\ncolumns\n1\n1\n");
  const Output none = Run("solve " + Path("bad.non") + " --all --json");
  EXPECT_EQ(none.code, 1);
  const JsonValue v = JsonParser(none.out).Parse();
  EXPECT_EQ(v["status"].text, "no solution");
  EXPECT_TRUE(v["variants"].items.empty());
  EXPECT_GE(v["seconds"].number, 0);
}

TEST_F(Cli, InfoJsonCarriesEveryKey) {
  PuzzleFileData data;
  PuzzleModel &m = data.model;
  m.Resize(4, 3);
  m.GetGrid(true);
  m.grid = {0, 0, 15, 4, 15, 15, 15, 4, 9, 9, 9, 15};
  m.ComputeCluesFromPicture();
  data.summary.title = "Кот \"Барсик\"";
  data.summary.author = "Автор";
  data.summary.comments = "line1\nline2";
  data.achievements = {{"Игрок", 1700000000, 95}, {"Второй", 1700000500, 120}};
  data.elapsedSeconds = 42;
  const Output o = Run("info " + Save("cat.jcd", data) + " --json");
  ASSERT_EQ(o.code, 0) << o.err;
  const JsonValue v = JsonParser(o.out).Parse();
  EXPECT_EQ(v["format"].text, "jcd");
  EXPECT_EQ(v["width"].number, 4);
  EXPECT_EQ(v["height"].number, 3);
  EXPECT_EQ(v["rowClueSlots"].number, 5);
  EXPECT_EQ(v["colClueSlots"].number, 5);
  EXPECT_EQ(v["colours"].number, 4);
  EXPECT_TRUE(v["hasPicture"].boolean);
  EXPECT_FALSE(v["solvingMode"].boolean);
  EXPECT_EQ(v["progress"].number, 100);
  EXPECT_EQ(v["variants"].number, 0);
  EXPECT_EQ(v["elapsedSeconds"].number, 42);
  ASSERT_EQ(v["achievements"].items.size(), 2u);
  EXPECT_EQ(v["achievements"][0]["name"].text, "Игрок");
  EXPECT_EQ(v["achievements"][0]["date"].number, 1700000000);
  EXPECT_EQ(v["achievements"][1]["seconds"].number, 120);
  EXPECT_EQ(v["title"].text, "Кот \"Барсик\"");
  EXPECT_EQ(v["author"].text, "Автор");
  EXPECT_EQ(v["subject"].text, "");
  EXPECT_EQ(v["comments"].text, "line1\nline2");
  // Row 0 is 0 0 . 4: the clues in reading order are 2 of colour 0, then 1 of colour 4.
  ASSERT_EQ(v["rows"].items.size(), 3u);
  ASSERT_EQ(v["rows"][0].items.size(), 2u);
  EXPECT_EQ(v["rows"][0][0][0].number, 2);
  EXPECT_EQ(v["rows"][0][0][1].number, 0);
  EXPECT_EQ(v["rows"][0][1][1].number, 4);
  EXPECT_EQ(v["columns"].items.size(), 4u);
  EXPECT_EQ(JsonGrid(v["grid"]), "00.4\n...4\n999.\n");

  // A puzzle in solving mode: the picture waits in the snapshot; progress counts known cells.
  data.model.SaveSnapshot();
  data.model.solvingMode = true;
  data.model.grid = {0, 31, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
  const JsonValue s = JsonParser(Run("info " + Save("cat2.jcd", data) + " --json").out).Parse();
  EXPECT_TRUE(s["solvingMode"].boolean);
  EXPECT_TRUE(s["hasPicture"].boolean);
  EXPECT_EQ(s["progress"].number, 16);
  EXPECT_EQ(JsonGrid(s["grid"]), "0x??\n????\n????\n");

  WriteText("clues.non", kTwoByTwo);
  const JsonValue c = JsonParser(Run("info " + Path("clues.non") + " --json").out).Parse();
  EXPECT_EQ(c["format"].text, "non");
  EXPECT_EQ(c["grid"].kind, JsonValue::Null);
  EXPECT_FALSE(c["hasPicture"].boolean);
  EXPECT_EQ(c["colours"].number, 2);

  const Output text = Run("info " + Path("cat.jcd"));
  EXPECT_NE(text.out.find("Size:         4 x 3"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Title:        Кот \"Барсик\""), std::string::npos);
  EXPECT_NE(text.out.find("1. 0:01:35  Игрок"), std::string::npos);
}

TEST_F(Cli, AReadOnlyTargetIsRefusedWithTheSafeWriteMessage) {
  WriteText("two.non", kTwoByTwo);
  WriteText("ro.jcross", "old");
  std::filesystem::permissions(Path("ro.jcross"), std::filesystem::perms::owner_read);
  const Output o = Run("convert " + Path("two.non") + " " + Path("ro.jcross"));
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "quadrill-cli: " + Path("ro.jcross") + ": " + std::string("Невозможно сохранить документ.") + " (" +
                       FormatStr(StrId::SafeWriteReadOnly, {Path("ro.jcross")}) + ")\n");
  std::ifstream in(Path("ro.jcross"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ro.jcross", "stderr.txt", "two.non"})) << "no temporary file";
}

// A file can bring a line whose clues do not fit it (a 1 x 1 puzzle with the row clue 2):
// convert writes it only where it reads back as the same puzzle, and refuses the rest.
TEST_F(Cli, ConvertRefusesCluesTheTargetCannotGiveBack) {
  PuzzleFileData d;
  d.model.width = d.model.height = 1;
  d.model.rowLines.assign(1, ClueLine{});
  d.model.colLines.assign(1, ClueLine{});
  d.model.rowLines[0].clues = {Clue{2, 0, false}};
  d.model.colLines[0].clues = {Clue{1, 0, false}};
  const std::string in = Save("wide.jcd", d);
  for (const char *target : {"out.non", "out.cwd", "out.jcr"}) {
    const Output o = Run("convert " + in + " " + Path(target));
    EXPECT_EQ(o.code, 1) << target;
    EXPECT_EQ(o.err, "quadrill-cli: " + Path(target) + ": " + std::string(Str(StrId::RefuseUnfitClues)) + "\n")
        << target;
    EXPECT_FALSE(std::filesystem::exists(Path(target))) << target;
  }
  for (const char *target : {"out.jcross", "again.jcd"}) {
    ASSERT_EQ(Run("convert " + in + " " + Path(target)).code, 0) << target;
    const JsonValue v = JsonParser(Run("info " + Path(target) + " --json").out).Parse();
    ASSERT_EQ(v["rows"].items.size(), 1u) << target;
    ASSERT_EQ(v["rows"][0].items.size(), 1u) << target;
    EXPECT_EQ(v["rows"][0][0][0].number, 2) << target;
  }
  EXPECT_EQ(Run("convert " + Path("out.jcross") + " " + Path("out.non")).code, 1);
}

TEST_F(Cli, ErrorsAreOneLineWithExitCodes) {
  struct Case {
    std::string args;
    int code;
    std::string inError;
  };
  WriteText("junk.jcd", "this is not a puzzle");
  WriteText("two.non", kTwoByTwo);
  const std::vector<Case> cases = {
      {"", 2, ""},
      {"frobnicate", 2, FormatStr(StrId::CliUnknownCommand, {"frobnicate"})},
      {"info", 2, FormatStr(StrId::CliNeedsPuzzleFile, {"info"})},
      {"info " + Path("missing.jcd"), 2, "missing.jcd"},
      {"info " + Path("junk.jcd"), 2, "junk.jcd"},
      {"solve " + Path("two.non") + " --limit 0", 2, std::string(Str(StrId::CliLimitRange))},
      {"solve " + Path("two.non") + " --limit", 2, std::string(Str(StrId::CliLimitNeedsNumber))},
      {"solve " + Path("two.non") + " --bogus", 2, FormatStr(StrId::CliUnexpectedArgument, {"solve", "--bogus"})},
      {"info " + Path("two.non") + " --bogus", 2, FormatStr(StrId::CliUnexpectedArgument, {"info", "--bogus"})},
      {"convert " + Path("two.non"), 2, std::string(Str(StrId::CliConvertNeedsTwoFiles))},
      {"convert " + Path("two.non") + " " + Path("out.xyz"), 2,
       Path("out.xyz") + ": " + std::string(Str(StrId::CliUnknownExtension))},
  };
  for (const auto &c : cases) {
    const Output o = Run(c.args);
    EXPECT_EQ(o.code, c.code) << c.args;
    if (c.args.empty()) continue;  // usage text
    const std::string first = o.err.substr(0, o.err.find('\n'));
    EXPECT_NE(first.find(c.inError), std::string::npos) << c.args << ": " << o.err;
    EXPECT_EQ(first.rfind("quadrill-cli: ", 0), 0u) << o.err;
    if (c.args != "frobnicate") {
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": " << o.err;
    }
  }
  EXPECT_EQ(Run("--help").code, 0);
  EXPECT_FALSE(std::filesystem::exists(Path("out.xyz")));
}

// Outside text reaches the terminal with its control characters escaped: a newline in a
// file name does not split the one-line error, an escape sequence in a name or in a
// puzzle's title is shown, not obeyed.
TEST_F(Cli, ControlCharactersOfNamesAndTextsArePrintedEscaped) {
  const std::string odd = "a\nb\x1b[31m\t\x7f.jcd";
  const std::string shown = "a\\nb\\x1b[31m\\t\\x7f.jcd";
  const Output missing = Run("info '" + Path(odd) + "'");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
  EXPECT_EQ(missing.err.rfind("quadrill-cli: " + Path(shown) + ": ", 0), 0u) << missing.err;
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos);

  const Output command = Run("'frob\x1b[2J'");
  EXPECT_EQ(command.err.substr(0, command.err.find('\n')),
            "quadrill-cli: " + FormatStr(StrId::CliUnknownCommand, {"frob\\x1b[2J"}));

  PuzzleFileData data;
  data.summary.title = "Кот\x1b]0;взлом\x07";
  data.summary.comments = "строка 1\nстрока 2";
  data.achievements = {{"Аня\r", 1700000000, 95}};
  const Output info = Run("info " + Save("t.jcd", data));
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("Title:        Кот\\x1b]0;взлом\\x07\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Comments:     строка 1\\nстрока 2\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  Аня\\r  ("), std::string::npos) << info.out;
  EXPECT_EQ(info.out.find_first_of("\x1b\x07\r"), std::string::npos);

  // JSON keeps the texts whole, with every control character as a \u escape.
  EXPECT_NE(Run("info " + Path("t.jcd") + " --json").out.find("\"title\":\"Кот\\u001b]0;взлом\\u0007\""),
            std::string::npos);
  // A .non file may bring any UTF-8 text, the C1 controls too.
  WriteText("c1.non",
            "by \"csi\xc2\x9b"
            "2J del\x7f\"\n" +
                std::string(kTwoByTwo));
  const Output json = Run("info " + Path("c1.non") + " --json");
  EXPECT_NE(json.out.find("\"author\":\"csi\\u009b2J del\\u007f\""), std::string::npos) << json.out;
  EXPECT_EQ(json.out.find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(Run("info " + Path("c1.non")).out.find("Author:       csi\\u009b2J del\\x7f\n"), std::string::npos);
}

// A negative time, which a damaged file may hold, is read as none and shown as 0:00:00.
TEST_F(Cli, NegativeTimesShowAsNone) {
  PuzzleFileData data;
  data.elapsedSeconds = -1;
  data.achievements = {{"Аня", 1700000000, INT32_MIN}};
  const std::string file = Save("n.jcd", data);
  const Output text = Run("info " + file);
  EXPECT_NE(text.out.find("Elapsed:      0:00:00\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("1. 0:00:00  Аня"), std::string::npos) << text.out;
  const JsonValue v = JsonParser(Run("info " + file + " --json").out).Parse();
  EXPECT_EQ(v["elapsedSeconds"].number, 0);
  EXPECT_EQ(v["achievements"][0]["seconds"].number, 0);
}

// A .jcd made by convert carries a summary as the program's own save makes it: a puzzle
// from a foreign file is a new one, by the login name, created and saved now; a .jcd
// converted again keeps its author and creation time and gets a new save time.
TEST_F(Cli, ConvertToJcdStampsTheSummary) {
  WriteText("two.non", kTwoByTwo);
  const auto now = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const int64_t before = now();
  ASSERT_EQ(Run("convert " + Path("two.non") + " " + Path("two.jcd"), "USER=tester").code, 0);
  const int64_t after = now();
  PuzzleFileData d;
  FileKind kind;
  std::string error;
  ASSERT_TRUE(LoadPuzzleFile(Path("two.jcd"), d, kind, error)) << error;
  EXPECT_TRUE(d.hasSummary);
  EXPECT_EQ(d.summary.author, "tester");
  EXPECT_EQ(d.summary.lastAuthor, "tester");
  EXPECT_GE(d.summary.created, FileTimeFromUnix(before));
  EXPECT_LE(d.summary.created, FileTimeFromUnix(after));
  EXPECT_GE(d.summary.lastSaved, d.summary.created);
  EXPECT_LE(d.summary.lastSaved, FileTimeFromUnix(after));

  d.summary.author = "Автор";
  d.summary.created = FileTimeFromUnix(1000000000);
  d.summary.lastSaved = FileTimeFromUnix(1000000001);
  Save("old.jcd", d);
  ASSERT_EQ(Run("convert " + Path("old.jcd") + " " + Path("again.jcd"), "USER=tester").code, 0);
  PuzzleFileData again;
  ASSERT_TRUE(LoadPuzzleFile(Path("again.jcd"), again, kind, error)) << error;
  EXPECT_EQ(again.summary.author, "Автор");
  EXPECT_EQ(again.summary.lastAuthor, "Автор");
  EXPECT_EQ(again.summary.created, FileTimeFromUnix(1000000000));
  EXPECT_GE(again.summary.lastSaved, FileTimeFromUnix(before));
}
