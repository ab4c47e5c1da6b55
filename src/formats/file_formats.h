// The one table of puzzle file formats: kind, extension, template, registration, reader, writer, save rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/strings.h"
#include "formats/puzzle_file.h"

namespace quadrill {

// What a format cannot hold: a save of such a model into it is refused, with the texts
// RefuseColour, RefuseSolvingMode, RefuseNoPicture and RefuseUnfitClues, checked in that order.
struct SaveRule {
  bool refusesColour = false;     // a picture or clues of more than black and white
  bool refusesSolving = false;    // a puzzle in solving mode
  bool refusesNoPicture = false;  // a puzzle without a grid (clues only)
  // A line whose clues do not fit its length (a file can bring one): the format's reader
  // would refuse it, drop clues or take the clues from the picture.
  bool refusesUnfitClues = false;
  // The format has no room for the best times (nor the clock): saving loses them.
  bool dropsBestTimes = false;
};

// Reads bytes into `data` (whose style, palette, search flag and variant limit hold what
// the document already has); on failure `error` holds one line and `data` may be partly set.
using FormatReader = bool (*)(const std::vector<uint8_t> &bytes, PuzzleFileData &data, std::string &error);
// Serialises a model the save rule accepted; a writer may adapt `data` the way the format demands.
using FormatWriter = bool (*)(PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error);

struct FileFormat {
  FileKind kind;
  const char *extension;  // lower case, without the dot
  // The document template's string (129-136): title, names, filter, type id and name.
  // None for a format that is read and written but has no template of its own.
  std::optional<StrId> templateString;
  // The format's flag in the options' registerFileTypes (the stored layout: 0 .jcd, 1 .jc,
  // 2 .cwd, 3 .jcw, 4 .jce, 6 .de, 8 .jcr, 9 .jcross); -1 for a format never registered.
  int registrationIndex;
  const char *mimeSubClassOf;  // the generic type the content also is, for the registration
  FormatReader read;
  FormatWriter write;
  SaveRule save;
};

// Every format, in the order of the document templates (the .de template last), then the
// formats without a template.
std::span<const FileFormat> FileFormats();
// The entry of a kind; null for a value that is no format.
const FileFormat *FormatOf(FileKind kind);
// The entry whose extension is `extension` (without the dot, compared ignoring ASCII case); null when none.
const FileFormat *FormatForExtension(std::string_view extension);

}  // namespace quadrill
