// quadrill-cli render: draws a puzzle's clues (or its solution) with the program's renderer into
// BMP, WMF, EMF or SVG through our own writers, or PNG or PDF through Qt.
#include "cli/render_command.h"


#include <iostream>

#include "cli/cli_output.h"
#include "common/format_text.h"
#include "common/strings.h"
#include "document/puzzle_doc_style.h"
#include "formats/puzzle_file.h"
#include "formats/safe_write.h"
#include "view/approx_text_measurer.h"
#include "view/picture_export.h"
#ifdef QUADRILL_CLI_QT
#include "view/qt/qt_picture_export.h"
#endif

namespace quadrill {

namespace {

// The grid drawn with --solution: the picture (kept aside while the puzzle is being solved),
// else the first stored solution variant.
const Grid *SolutionGrid(const PuzzleModel &m) {
  const size_t cells = static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
  if (!m.solvingMode && m.grid.size() == cells && cells > 0) return &m.grid;
  if (m.solvingMode && !m.snapshot.empty() && m.snapshot.front().size() == cells) return &m.snapshot.front();
  if (!m.variants.empty() && m.variants.front().size() == cells) return &m.variants.front();
  return nullptr;
}

}  // namespace

bool RenderNeedsQt(const std::vector<std::string> &args) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--zoom") {
      ++i;
    } else if (args[i].size() < 2 || args[i][0] != '-' || args[i][1] != '-') {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return false;
  const std::optional<PictureFormat> format = PictureFormatFromPath(files[1]);
  return format == PictureFormat::Png || format == PictureFormat::Pdf;
}

int RenderCommand(const std::vector<std::string> &args) {
  std::vector<std::string> files;
  int zoom = 100;
  bool solution = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--solution") {
      solution = true;
    } else if (args[i] == "--zoom") {
      if (i + 1 >= args.size()) return Fail(kExitBadInput, "", std::string(Str(StrId::CliRenderZoomNeedsNumber)));
      try {
        size_t used = 0;
        zoom = std::stoi(args[i + 1], &used);
        if (used != args[i + 1].size()) throw std::invalid_argument("zoom");
      } catch (const std::exception &) {
        return Fail(kExitBadInput, "", std::string(Str(StrId::CliRenderZoomRange)));
      }
      if (zoom < 1 || zoom > 500) return Fail(kExitBadInput, "", std::string(Str(StrId::CliRenderZoomRange)));
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
      return Fail(kExitBadInput, "", FormatStr(StrId::CliUnknownOption, {"render", args[i]}));
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return Fail(kExitBadInput, "", std::string(Str(StrId::CliRenderNeedsTwoFiles)));
  const std::string &in = files[0], &out = files[1];
  const std::optional<PictureFormat> format = PictureFormatFromPath(out);
  if (!format) return Fail(kExitBadInput, out, std::string(Str(StrId::CliUnknownPictureExtension)));
#ifndef QUADRILL_CLI_QT
  if (*format == PictureFormat::Png || *format == PictureFormat::Pdf)
    return Fail(kExitBadInput, out, std::string(Str(StrId::CliRenderNeedsQtFormats)));
#endif

  PuzzleFileData d;
  FileKind kind;
  std::string error;
  if (!LoadPuzzleFile(in, d, kind, error)) return Fail(kExitBadInput, in, error);
  PuzzleModel model = d.model;
  const size_t cells = static_cast<size_t>(model.width) * static_cast<size_t>(model.height);
  if (solution) {
    const Grid *g = SolutionGrid(model);
    if (!g) return Fail(kExitRefused, in, std::string(Str(StrId::CliNoPictureNorSolution)));
    model.grid = *g;
  } else {
    // The blank puzzle: its clues, none crossed out, and no cell.
    model.grid.assign(cells, cell::White);
    for (ClueLine &l : model.rowLines)
      for (Clue &c : l.clues) c.done = false;
    for (ClueLine &l : model.colLines)
      for (Clue &c : l.clues) c.done = false;
  }
  model.solvingMode = false;
  model.variants.clear();
  for (ClueLine &l : model.rowLines) l.error = false;
  for (ClueLine &l : model.colLines) l.error = false;

  const DrawingResources resources = DescribeDrawingResources(d.style, model.palette);
  const PrintSource source{model, d.style, resources, 0, true};
  const ApproxTextMeasurer measurer;
  std::vector<uint8_t> bytes;
  switch (*format) {
    case PictureFormat::Bmp: bytes = BmpPicture(source, measurer, true, zoom); break;
    case PictureFormat::Wmf: bytes = PlaceableMetafile(source, zoom, measurer); break;
    case PictureFormat::Emf: bytes = EnhancedMetafileAtZoom(source, zoom, measurer); break;
    case PictureFormat::Svg: {
      // The name the puzzle gives itself, else the file's; its comment as the description.
      std::string title = d.summary.title;
      if (title.empty()) title = in.substr(in.find_last_of('/') == std::string::npos ? 0 : in.find_last_of('/') + 1);
      bytes = SvgPicture(source, measurer, zoom, title, d.summary.comments);
      break;
    }
    default:
#ifdef QUADRILL_CLI_QT
      if (!RenderWithQt(source, *format, zoom, measurer, bytes, error)) return Fail(kExitRefused, out, error);
#endif
      break;
  }
  if (!WriteFileSafely(out, bytes, error)) return Fail(kExitRefused, out, error);
  return kExitOk;
}

}  // namespace quadrill
