// QtDocumentUi and QtUiQueue: the document's messages and dialogs as Qt windows, and its queue onto the UI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "document/document_ui.h"
#include "document/frame_sink.h"
#include "library/puzzle_index.h"

namespace quadrill {

class PlayerList;

class QtDocumentUi : public DocumentUi {
 public:
  // `owner` gives the window the dialogs belong to; `hasActiveView` whether a puzzle view is active;
  // `players` the list the achievements dialog adds under.
  QtDocumentUi(std::function<QWidget *()> owner, std::function<bool()> hasActiveView,
               std::function<PlayerList &()> players);

  Answer ShowMessage(const MessageRequest &message) override;
  bool HasActiveView() const override { return hasActiveView_ ? hasActiveView_() : true; }
  bool AutoSolveWarning(AutoSolveWarningDialog &dialog) override;
  void ShowColourSumErrors(const ColourSumDialog &dialog) override;
  bool HintWarning(HintWarningDialog &dialog) override;
  bool PartiallySolved(PartiallySolvedDialog &dialog) override;
  bool EditProperties(PropertiesDialog &dialog) override;
  bool PromptFileName(FilePromptDialog &dialog) override;
  std::optional<NewPuzzleStart> ChooseNewPuzzleStart(NewPuzzleDialog &dialog) override;
  bool RunSolvedPuzzleFlow(const SolvedPuzzleFlow &flow, std::vector<AchievementRecord> &table) override;
  bool ShowAchievements(const std::string &puzzleTitle, std::vector<AchievementRecord> &table) override;

  // What "Настройки" of the colour-sum dialog opens (the options dialog).
  void SetOptionsOpener(std::function<void()> open) { openOptions_ = std::move(open); }
  // Where the browser's and the achievements' links to more puzzles lead (the configured
  // download page); without it they keep the default address.
  void SetDownloadAddress(std::function<QString()> address) { downloadAddress_ = std::move(address); }
  // The cache the puzzle browser reads and fills; none means the browser reads every file.
  void SetPuzzleIndex(std::shared_ptr<SharedPuzzleIndex> index) { puzzleIndex_ = std::move(index); }

  // The file dialog's filter from the prompt's "name|ext|...||" string.
  static QString QtFilter(const std::string &filter, int index, QString *selected);

 private:
  QWidget *Owner() const { return owner_ ? owner_() : nullptr; }

  std::function<QWidget *()> owner_;
  std::function<bool()> hasActiveView_;
  std::function<PlayerList &()> players_;
  std::shared_ptr<SharedPuzzleIndex> puzzleIndex_;
  std::function<void()> openOptions_;
  std::function<QString()> downloadAddress_;
};

// Tasks posted from any thread run on the thread this object lives on, in order.
class QtUiQueue : public QObject, public UiQueue {
  Q_OBJECT

 public:
  void Post(std::function<void()> task) override;
};

}  // namespace quadrill
