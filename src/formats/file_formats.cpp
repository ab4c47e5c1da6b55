// The table of puzzle file formats and the look-ups on it.
#include "formats/file_formats.h"

#include "formats/foreign_formats.h"
#include "formats/native_format.h"
#include "formats/non_format.h"

namespace quadrill {

namespace {

using Bytes = std::vector<uint8_t>;

bool ReadNative(const Bytes &b, PuzzleFileData &d, std::string &e) {
  bool newer = false;
  const bool ok = ReadNativePuzzle(b, d, e, &newer);
  d.newerVersion = newer;
  return ok;
}
bool WriteNative(PuzzleFileData &d, Bytes &b, std::string &e) {
  return WriteNativePuzzle(d, b, e);
}
bool ReadNonFile(const Bytes &b, PuzzleFileData &d, std::string &e) {
  return ReadNon(b, d, e);
}
bool WriteNonFile(PuzzleFileData &d, Bytes &b, std::string &e) {
  return WriteNon(d, b, e);
}

// The foreign formats carry the model only.
template <bool (*Read)(std::span<const uint8_t>, PuzzleModel &, std::string &)>
bool ModelReader(const Bytes &b, PuzzleFileData &d, std::string &e) {
  return Read(b, d.model, e);
}
template <typename M, bool (*Write)(M &, Bytes &, std::string &)>
bool ModelWriter(PuzzleFileData &d, Bytes &b, std::string &e) {
  return Write(d.model, b, e);
}

constexpr const char kOle[] = "application/x-ole-storage";
constexpr const char kOctets[] = "application/octet-stream";
constexpr const char kText[] = "text/plain";

// Pictures of black cells only refuse colour, solving mode and a missing picture; clue
// formats of black and white refuse colour and solving mode; the colour clue formats only
// solving mode; the native format refuses nothing. Lines whose clues do not fit are
// refused by every format whose reader would not give them back: all but the native
// format and .jcross.
constexpr SaveRule kNative{};
constexpr SaveRule kMonoPicture{true, true, true, true, true};
constexpr SaveRule kMonoClues{true, true, false, true, true};
constexpr SaveRule kJcross{false, true, false, false, true};
constexpr SaveRule kNon{false, true, false, true, true};

const FileFormat kFormats[] = {
    {FileKind::Native, "jcd", StrId::TemplateJcd, 0, kOle, ReadNative, WriteNative, kNative},
    {FileKind::Jc, "jc", StrId::TemplateJc, 1, kOctets, ModelReader<ReadJc>, ModelWriter<PuzzleModel, WriteJc>,
     kMonoPicture},
    {FileKind::Cwd, "cwd", StrId::TemplateCwd, 2, kOctets, ModelReader<ReadCwd>,
     ModelWriter<const PuzzleModel, WriteCwd>, kMonoClues},
    {FileKind::Jcw, "jcw", StrId::TemplateJcw, 3, kOctets, ModelReader<ReadJcw>, ModelWriter<PuzzleModel, WriteJcw>,
     kMonoPicture},
    {FileKind::Jce, "jce", StrId::TemplateJce, 4, kOctets, ModelReader<ReadJce>, ModelWriter<PuzzleModel, WriteJce>,
     kMonoPicture},
    {FileKind::Jcr, "jcr", StrId::TemplateJcr, 8, kOctets, ModelReader<ReadJcr>,
     ModelWriter<const PuzzleModel, WriteJcr>, kMonoClues},
    {FileKind::Jcross, "jcross", StrId::TemplateJcross, 9, kOctets, ModelReader<ReadJcross>,
     ModelWriter<const PuzzleModel, WriteJcross>, kJcross},
    {FileKind::De, "de", StrId::TemplateDe, 6, kOctets, ModelReader<ReadDe>, ModelWriter<PuzzleModel, WriteDe>,
     kMonoPicture},
    {FileKind::Non, "non", StrId::TemplateNon, -1, kText, ReadNonFile, WriteNonFile, kNon},
};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::span<const FileFormat> FileFormats() {
  return kFormats;
}

const FileFormat *FormatOf(FileKind kind) {
  for (const FileFormat &f : kFormats)
    if (f.kind == kind) return &f;
  return nullptr;
}

const FileFormat *FormatForExtension(std::string_view extension) {
  for (const FileFormat &f : kFormats) {
    const std::string_view own = f.extension;
    if (own.size() != extension.size()) continue;
    bool same = true;
    for (size_t i = 0; i < own.size() && same; ++i) same = Lower(extension[i]) == own[i];
    if (same) return &f;
  }
  return nullptr;
}

}  // namespace quadrill
