// quadrill-make-samples OUTDIR PICTURE...: writes the shipped sample puzzles from their text pictures.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "formats/puzzle_file.h"
#include "samples/sample_picture.h"

int main(int argc, char *argv[]) {
  if (argc < 3) {
    std::cerr << "usage: quadrill-make-samples OUTDIR PICTURE...\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path outDir = argv[1];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // Puzzles of an earlier build whose picture is gone or renamed must not stay behind.
  for (const auto &old : fs::directory_iterator(outDir, ec))
    if (old.path().extension() == ".jcd") fs::remove(old.path(), ec);
  for (int i = 2; i < argc; ++i) {
    const fs::path source = argv[i];
    std::ifstream in(source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    quadrill::SamplePicture picture;
    std::string error;
    if (!in || !quadrill::ParseSamplePicture(text.str(), picture, error)) {
      std::cerr << source.string() << ": " << (error.empty() ? "cannot be read" : error) << "\n";
      return 1;
    }
    const fs::path target = outDir / quadrill::SampleFileName(source.filename().string(), picture);
    quadrill::PuzzleFileData data = quadrill::MakeSamplePuzzle(picture);
    if (!quadrill::SavePuzzleFile(target.string(), data, quadrill::FileKind::Native, error)) {
      std::cerr << target.string() << ": " << error << "\n";
      return 1;
    }
  }
  return 0;
}
