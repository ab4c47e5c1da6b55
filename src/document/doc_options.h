// What the puzzle document needs from the application: option values, the clock, storage hooks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quadrill {

// The application options the document rules read. The application fills them from
// its own options and takes back the ones the document's dialogs change.
struct DocOptions {
  bool autoMarkNumbers = true;
  int32_t variantLimit = 1000;
  bool fullAnalysisDefault = true;
  bool ignoreErroneousLines = false;
  bool startWithRows = true;
  bool openInGameMode = true;
  bool applyDefaultStyleMono = true;
  bool applyDefaultStyleColour = true;
  bool warnBeforeHint = true;  // the hint warning's "Больше не показывать это окно" clears it
  bool pencilDrawsRectangles = false;
  bool autoJump = false;  // "Автопереход на следующую ячейку" while typing clues
  bool warnBeforeAutoSolve = true;  // the warning's "Больше не показывать это окно" clears it
  bool chooseModeForNewPuzzle = true;  // the "Новый кроссворд" dialog's check box sets it
  int32_t browserSortColumn = 2;       // the file prompt hands these back whether confirmed or not
  bool browserSortAscending = true;
  bool operator==(const DocOptions &) const = default;
};

// The application's side of the document. Every call comes from the user-interface thread.
class DocEnvironment {
 public:
  virtual ~DocEnvironment() = default;

  virtual DocOptions Options() const = 0;
  virtual void SetOptions(const DocOptions &options) = 0;

  // Seconds since 1970, UTC: the solving clock and the summary's times.
  virtual int64_t Now() const = 0;
  // The author given to new puzzles.
  virtual std::string UserName() const = 0;

  // The default-style blob; false when there is none or it cannot be read.
  virtual bool LoadDefaultStyleBlob(std::vector<uint8_t> &blob) const = 0;
  virtual bool SaveDefaultStyleBlob(const std::vector<uint8_t> &blob) = 0;

  // A puzzle solved by hand whose time entered its achievements table counts for the current player.
  virtual void RecordSolvedPuzzle(int32_t width, int32_t height, int32_t colourCount, int64_t seconds) = 0;

  // The folder of the last file prompt ("Document"/"InitialDir").
  virtual std::string InitialDir() const = 0;
  virtual void SetInitialDir(const std::string &folder) = 0;
  // The folder of the program's shipped files (the "Puzzles" and "Backgrounds" folders).
  virtual std::string DataFolder() const = 0;
};

}  // namespace quadrill
