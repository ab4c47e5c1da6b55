// Puzzle files: the kind by extension and content, loading, the save rules and saving through the safe write.
#include "formats/puzzle_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/format_text.h"
#include "common/strings.h"
#include "common/system_error_text.h"
#include "formats/archive.h"
#include "formats/file_formats.h"
#include "formats/foreign_common.h"
#include "formats/native_format.h"

namespace quadrill {

namespace fs = std::filesystem;
using foreign::Fail;
using foreign::FailSave;
using foreign::Failure;

namespace {

// No puzzle file comes near this; the limit keeps a wrong file from filling the memory.
constexpr uintmax_t kMaxFileBytes = 16u << 20;

// The extension of the file-name part, lower case, without the dot; empty when none.
std::string LowerExtension(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char &c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool StartsWith(const std::vector<uint8_t> &bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// For a name without a known extension: the formats that announce themselves.
bool KindFromContent(const std::vector<uint8_t> &bytes, FileKind &kind) {
  if (StartsWith(bytes, std::string_view("\x03JCS", 4))) {
    kind = FileKind::Jc;
    return true;
  }
  if (StartsWith(bytes, "[main]\r\n") || StartsWith(bytes, "[main]\n")) {
    kind = FileKind::Jcross;
    return true;
  }
  if (StartsWith(bytes, "je")) {
    kind = FileKind::Jce;
    return true;
  }
  // A .non file has "width" and "height" keys at the start of lines near the top.
  foreign::LineReader in(std::span(bytes.data(), std::min<size_t>(bytes.size(), 1 << 16)));
  std::string_view line;
  bool width = false, height = false;
  while (in.Next(line)) {
    const std::string_view t = foreign::Trim(line);
    width = width || t.starts_with("width ");
    height = height || t.starts_with("height ");
  }
  if (width && height) {
    kind = FileKind::Non;
    return true;
  }
  return false;
}

bool ReadFileBytes(const std::string &path, std::vector<uint8_t> &bytes, std::string &error) {
  const std::string shown = PrintablePath(path);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    error = FormatText(Str(StrId::FileNotFound), {shown});
    return false;
  }
  if (fs::is_directory(status)) return Fail(error, Failure::Generic, FormatText(Str(StrId::FileIsFolder), {shown}));
  // Devices and pipes could block or never end.
  if (!fs::is_regular_file(status))
    return Fail(error, Failure::Generic, FormatText(Str(StrId::FileNotRegular), {shown}));
  const uintmax_t size = fs::file_size(path, ec);
  if (ec)
    return Fail(error, Failure::Generic, FormatText(Str(StrId::FileReadFailedBecause), {SystemErrorText(ec.value())}));
  if (size > kMaxFileBytes) return Fail(error, Failure::Generic, Str(StrId::FileTooLarge));
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, Failure::Generic, FormatText(Str(StrId::FileCannotOpen), {shown}));
  // Read in pieces: the file may have grown since its size was taken.
  bytes.clear();
  char chunk[1 << 16];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kMaxFileBytes) return Fail(error, Failure::Generic, Str(StrId::FileTooLarge));
  }
  // The reason is the system's (the stream keeps none of its own); a read error is EIO.
  if (file.bad())
    return Fail(error, Failure::Generic,
                FormatText(Str(StrId::FileReadFailedBecause), {SystemErrorText(errno != 0 ? errno : EIO)}));
  return true;
}

// Every row's clues fit the width and every column's the height.
bool AllLinesFit(const PuzzleModel &m) {
  for (int isRow = 0; isRow < 2; ++isRow)
    for (const ClueLine &line : isRow ? m.rowLines : m.colLines)
      if (!line.Fits(m.LineLength(isRow))) return false;
  return true;
}

}  // namespace

uint64_t FileTimeFromUnix(int64_t unixSeconds) {
  // Seconds from 1601-01-01 to 1970-01-01, the epochs of file times and of our clock.
  constexpr int64_t kFileTimeEpochOffset = 11644473600;
  constexpr int64_t kLatest = static_cast<int64_t>(UINT64_MAX / 10000000u) - kFileTimeEpochOffset;
  return static_cast<uint64_t>(std::clamp<int64_t>(unixSeconds, -kFileTimeEpochOffset, kLatest) +
                               kFileTimeEpochOffset) *
         10000000u;
}

void StampSummarySaved(SummaryInfo &summary, int64_t now) {
  summary.lastSaved = FileTimeFromUnix(now);
  summary.lastAuthor = summary.author;
}

void StampSummaryCreated(SummaryInfo &summary, int64_t now, const std::string &author) {
  if (summary.author.empty()) summary.author = author;
  if (summary.created == 0) summary.created = FileTimeFromUnix(now);
}

bool KindFromExtension(const std::string &path, FileKind &kind) {
  const FileFormat *format = FormatForExtension(LowerExtension(path));
  if (!format) return false;
  kind = format->kind;
  return true;
}

const char *ExtensionOf(FileKind kind) {
  const FileFormat *format = FormatOf(kind);
  return format ? format->extension : "";
}

bool LoadPuzzleBytes(const std::vector<uint8_t> &bytes, const std::string &name, PuzzleFileData &out, FileKind &kind,
                     std::string &error, bool *newerVersion) {
  if (newerVersion) *newerVersion = false;
  if (bytes.size() > kMaxFileBytes) return Fail(error, Failure::Generic, Str(StrId::FileTooLarge));
  // A compound file is always the native format, whatever its name; a .jcd name that is
  // not one goes to the native reader too, which also reads a bare "Contents" stream.
  FileKind found;
  if (IsCompoundFile(bytes)) {
    found = FileKind::Native;
  } else if (!KindFromExtension(name, found) && !KindFromContent(bytes, found)) {
    return Fail(error, Failure::UnknownFormat, Str(StrId::FileKindNotRecognised));
  }
  // Files carry no search option or variant limit, and the foreign ones no style: those
  // stay the document's (the native reader also keeps the style fields an old file lacks).
  PuzzleFileData data;
  data.style = out.style;
  data.model.searchEnabled = out.model.searchEnabled;
  data.model.variantLimit = out.model.variantLimit;
  std::string why;
  const bool ok = FormatOf(found)->read(bytes, data, why);
  if (newerVersion) *newerVersion = data.newerVersion;
  if (!ok) {
    error = why.empty() ? std::string(Str(StrId::ErrCannotOpen)) : why;
    return false;
  }
  out = std::move(data);
  kind = found;
  return true;
}

FileErrorText ExplainFileError(const std::string &error, const std::string &path) {
  // The one-line texts are a table text followed by " (reason)".
  const auto split = [&](std::string_view lead) -> std::optional<FileErrorText> {
    if (error.rfind(lead, 0) != 0) return std::nullopt;
    std::string rest = error.substr(lead.size());
    if (rest.size() >= 3 && rest.rfind(" (", 0) == 0 && rest.back() == ')') rest = rest.substr(2, rest.size() - 3);
    return FileErrorText{std::string(lead), rest};
  };
  const std::string_view missing = Str(StrId::FileNotFound);
  const std::string_view missingLead = missing.substr(0, missing.find(" ("));
  if (error.rfind(missingLead, 0) == 0) {
    const size_t slash = path.find_last_of('/');
    const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    return {FormatStr(StrId::FileNotFoundMessage, {PrintablePath(title)}), ""};
  }
  for (StrId lead : {StrId::ErrCannotOpen, StrId::ErrUnknownFormat, StrId::ErrCannotSave})
    if (auto parts = split(Str(lead))) return *parts;
  return {error, ""};
}

bool LoadPuzzleFile(const std::string &path, PuzzleFileData &out, FileKind &kind, std::string &error,
                    bool *newerVersion) {
  if (newerVersion) *newerVersion = false;
  std::vector<uint8_t> bytes;
  return ReadFileBytes(path, bytes, error) && LoadPuzzleBytes(bytes, path, out, kind, error, newerVersion);
}

SaveRefusalReason SaveRefusal(const PuzzleModel &m, FileKind kind) {
  const FileFormat *format = FormatOf(kind);
  if (!format) return {true, std::nullopt};
  const SaveRule &rule = format->save;
  const auto refuse = [](StrId text) { return SaveRefusalReason{true, text}; };
  if (rule.refusesColour && m.IsMultiColour()) return refuse(StrId::RefuseColour);
  if (rule.refusesSolving && m.solvingMode) return refuse(StrId::RefuseSolvingMode);
  if (rule.refusesNoPicture && !m.HasGrid()) return refuse(StrId::RefuseNoPicture);
  if (rule.refusesUnfitClues && !AllLinesFit(m)) return refuse(StrId::RefuseUnfitClues);
  return {};
}

bool CanSaveAs(const PuzzleFileData &data, FileKind kind, std::string &error) {
  const SaveRefusalReason refusal = SaveRefusal(data.model, kind);
  // Kinds that are no file format are refused without a text.
  error = refusal.text ? std::string(Str(*refusal.text)) : std::string();
  return !refusal.refused;
}

bool SavePuzzleBytes(PuzzleFileData &data, FileKind kind, std::vector<uint8_t> &bytes, std::string &error) {
  if (!CanSaveAs(data, kind, error)) {
    if (error.empty()) FailSave(error, Str(StrId::FileKindUnknown));
    return false;
  }
  std::vector<uint8_t> out;
  const bool ok = FormatOf(kind)->write(data, out, error);
  if (!ok) {
    if (error.empty()) error = Str(StrId::ErrCannotSave);
    return false;
  }
  // What the program writes it must be able to open again.
  if (out.size() > kMaxFileBytes) return FailSave(error, Str(StrId::FileTooLarge));
  bytes = std::move(out);
  return true;
}

bool SavePuzzleFile(const std::string &path, PuzzleFileData &data, FileKind kind, std::string &error,
                    FileWriteOps &ops) {
  std::vector<uint8_t> bytes;
  if (!SavePuzzleBytes(data, kind, bytes, error)) return false;
  std::string why;
  return WriteFileSafely(path, bytes, why, ops) || FailSave(error, why);
}

}  // namespace quadrill
