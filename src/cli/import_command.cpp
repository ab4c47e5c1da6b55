// quadrill-cli import: decodes a picture, scales the whole of it to the wizard's default size (or
// the size asked for; one side given, the other follows the proportions), converts it in black and
// white against the brightness or to the nearest palette colours, and saves the puzzle with its
// clues counted from the picture.
#include "cli/import_command.h"

#include <chrono>
#include <iostream>

#include "cli/cli_output.h"
#include "common/format_text.h"
#include "common/strings.h"
#include "formats/puzzle_file.h"
#include "platform/login_name.h"
#include "view/import/image_convert.h"
#ifdef QUADRILL_CLI_QT
#include <QString>

#include "view/import/qt/picture.h"
#endif

namespace quadrill {

namespace {

bool ParseWhole(const std::string &text, int low, int high, int &out) {
  try {
    size_t used = 0;
    out = std::stoi(text, &used);
    return used == text.size() && out >= low && out <= high;
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace

int ImportCommand(const std::vector<std::string> &args) {
  std::vector<std::string> files;
  int width = 0, height = 0, brightness = kDefaultBrightness;
  bool colour = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    if (a == "--colour" || a == "--color") {
      colour = true;
    } else if (a == "--width" || a == "--height" || a == "--brightness") {
      const bool isBrightness = a == "--brightness";
      int value = 0;
      if (i + 1 >= args.size() ||
          !ParseWhole(args[i + 1], isBrightness ? 0 : kImportMinSide, isBrightness ? 255 : kImportMaxSide, value))
        return Fail(kExitBadInput, "",
                    FormatStr(StrId::CliImportNumberRange, {a, isBrightness ? "0" : "2", isBrightness ? "255" : "80"}));
      (a == "--width" ? width : a == "--height" ? height : brightness) = value;
      ++i;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return Fail(kExitBadInput, "", FormatStr(StrId::CliUnknownOption, {"import", a}));
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Fail(kExitBadInput, "", std::string(Str(StrId::CliImportNeedsTwoFiles)));
  const std::string &image = files[0], &out = files[1];
  FileKind kind;
  if (!KindFromExtension(out, kind)) return Fail(kExitBadInput, out, std::string(Str(StrId::CliUnknownExtension)));
#ifdef QUADRILL_CLI_QT
  std::string reported;
  CPicture picture([&reported](std::string_view, std::string_view text) {
    reported = std::string(text);
    while (!reported.empty() && (reported.back() == '\t' || reported.back() == ' ')) reported.pop_back();
  });
  if (!picture.LoadFromFile(QString::fromStdString(image)))
    return Fail(kExitBadInput, image, reported.empty() ? std::string(Str(StrId::CliPictureUnreadable)) : reported);
  const PixelBuffer pixels = picture.Pixels();
  ImportSettings settings;
  settings.region = {0, 0, pixels.width - 1, pixels.height - 1};
  settings.target = ComputeDefaultSize(pixels.width, pixels.height);
  if (width && height)
    settings.target = {width, height};
  else if (width)
    settings.target = {width, ProportionalHeight(width, pixels.width, pixels.height)};
  else if (height)
    settings.target = {ProportionalWidth(height, pixels.width, pixels.height), height};
  settings.colour = colour;
  settings.brightness = brightness;
  PuzzleFileData d;
  settings.palette = d.model.palette;
  const ImportCells cells = ConvertPicture(pixels, settings);
  PuzzleModel &m = d.model;
  m.Resize(cells.width, cells.height);
  m.GetGrid(true);
  m.grid = cells.cells;
  m.ComputeCluesFromPicture();
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (kind == FileKind::Native) {
    StampSummaryCreated(d.summary, now, LoginName());
    StampSummarySaved(d.summary, now);
    d.hasSummary = true;
  }
  std::string error;
  if (!CanSaveAs(d, kind, error)) return Fail(kExitRefused, out, error);
  if (!SavePuzzleFile(out, d, kind, error)) return Fail(kExitRefused, out, error);
  std::cout << cells.width << "x" << cells.height << "\n";
  return kExitOk;
#else
  (void)width, (void)height, (void)brightness, (void)colour, (void)kind;
  return Fail(kExitRefused, image, std::string(Str(StrId::CliImportNeedsQt)));
#endif
}

}  // namespace quadrill
