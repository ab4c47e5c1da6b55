// Puzzle files: what a file holds, reading it by content and extension, saving by kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "formats/puzzle_style.h"
#include "formats/safe_write.h"
#include "model/puzzle_model.h"

namespace quadrill {

// File kinds of the document (fileKind). Non is the public ".non" text format.
enum class FileKind : int {
  Native = 0,  // .jcd
  Jc = 2,
  Cwd = 3,
  Jcw = 4,
  Jce = 5,
  Jcr = 7,
  De = 9,
  Jcross = 10,
  Non = 11,
};

// One row of a puzzle's best-times table.
struct AchievementRecord {
  std::string name;     // UTF-8
  int64_t date = 0;     // seconds since 1970, UTC
  int64_t seconds = 0;  // solving time
  bool operator==(const AchievementRecord &) const = default;
};

// The document-summary property set. Texts are UTF-8 in memory; file times count
// 100-nanosecond intervals since 1601-01-01 UTC.
struct SummaryInfo {
  int16_t codePage = 1251;
  std::string title, subject, author, keywords, comments, templateName, lastAuthor;
  std::string revision = "0";
  uint64_t editingTime = 0, lastPrinted = 0, created = 0, lastSaved = 0;
  int32_t pageCount = 0, wordCount = 0, charCount = 0;
  std::string appName;
  int32_t reserved = 0;  // property 0x80000002
  bool operator==(const SummaryInfo &) const = default;
};

// Seconds since 1970 as a file time of the summary; a time before 1601 as 0.
uint64_t FileTimeFromUnix(int64_t unixSeconds);
// What every save of a native file records: the save time, and the author as the last author.
void StampSummarySaved(SummaryInfo &summary, int64_t now);
// A summary that never named an author or a creation time (a puzzle read from a foreign
// file, or a native one without a summary) gets them as a new puzzle does: the login
// name and `now`. What it has it keeps.
void StampSummaryCreated(SummaryInfo &summary, int64_t now, const std::string &author);

// Everything a puzzle file can carry. Foreign formats fill only the model (and the
// palette or title where the format has one).
struct PuzzleFileData {
  PuzzleModel model;
  PuzzleStyle style;
  int64_t elapsedSeconds = 0;
  std::vector<AchievementRecord> achievements;
  SummaryInfo summary;
  bool hasSummary = false;
  // Set by the native reader when the file is of a newer version than this program reads
  // (the read then fails); the caller tells the user to update.
  bool newerVersion = false;
};

// The kind for a file name's extension (case-insensitive); false when unknown.
bool KindFromExtension(const std::string &path, FileKind &kind);
// The extension of a kind, without the dot ("jcd", "jc", ...).
const char *ExtensionOf(FileKind kind);

// Reads a file into `out`. The format is chosen from the content and the extension;
// `kind` receives it. On failure returns false with a one-line message in `error`
// and leaves `out` untouched.
// `newerVersion`, when given, tells whether a failed file was made by a newer version.
bool LoadPuzzleFile(const std::string &path, PuzzleFileData &out, FileKind &kind, std::string &error,
                    bool *newerVersion = nullptr);
// Same on bytes already in memory; `name` gives the extension.
bool LoadPuzzleBytes(const std::vector<uint8_t> &bytes, const std::string &name, PuzzleFileData &out, FileKind &kind,
                     std::string &error, bool *newerVersion = nullptr);

// A file error as a window shows it: the message the user reads and, for the message's
// details, the technical reason the one-line form carries in brackets.
struct FileErrorText {
  std::string text;
  std::string details;
  bool operator==(const FileErrorText &) const = default;
};
// Splits what LoadPuzzleFile or SavePuzzleFile reported: "Невозможно открыть документ.
// (reason)" gives the first sentence and the reason; a missing file gives the three-line
// text with the file's name.
FileErrorText ExplainFileError(const std::string &error, const std::string &path);

// Why `model` may not be saved as `kind`: not refused when it may; refused with the text
// RefuseColour, RefuseNoPicture or RefuseSolvingMode; refused without a text for a kind
// that is no format.
struct SaveRefusalReason {
  bool refused = false;
  std::optional<StrId> text;
  bool operator==(const SaveRefusalReason &) const = default;
};
SaveRefusalReason SaveRefusal(const PuzzleModel &model, FileKind kind);
// Whether `data` may be saved as `kind`; when not, `error` receives the refusal text.
bool CanSaveAs(const PuzzleFileData &data, FileKind kind, std::string &error);
// Serialises `data` as `kind` (after CanSaveAs). Writers may change the model the way
// the format demands (a foreign writer makes the first variant the grid).
bool SavePuzzleBytes(PuzzleFileData &data, FileKind kind, std::vector<uint8_t> &bytes, std::string &error);
// CanSaveAs, SavePuzzleBytes and WriteFileSafely, which replaces the file only when complete.
// On failure `error` is the refusal text, or kErrCannotSave with the reason in parentheses.
bool SavePuzzleFile(const std::string &path, PuzzleFileData &data, FileKind kind, std::string &error,
                    FileWriteOps &ops = SystemFileWriteOps());

}  // namespace quadrill
