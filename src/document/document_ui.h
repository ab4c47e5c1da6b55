// DocumentUi: every message and dialog the document rules show, with their texts and buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "formats/puzzle_file.h"

namespace quadrill {

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// One message box: the text (the string table's text `id` when there is one), the caption
// (empty: the application's title), the icon and the buttons.
struct MessageRequest {
  std::optional<StrId> id;
  std::string text;
  std::string caption;
  std::string details;  // shown on request below the text (a technical reason)
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  Answer defaultAnswer = Answer::Ok;
  bool operator==(const MessageRequest &) const = default;
};

// "Внимание!" before the automatic solver takes over a game in progress.
struct AutoSolveWarningDialog {
  std::string caption = std::string(Str(StrId::AutoSolveCaption));
  std::string header = std::string(Str(StrId::AutoSolveHeader));
  std::string text = std::string(Str(StrId::AutoSolveText));
  std::string checkBox = std::string(Str(StrId::DontShowWindowAgain));
  std::string proceedButton = std::string(Str(StrId::ButtonContinue));
  std::string cancelButton = std::string(Str(StrId::ButtonCancel));
  bool dontShowAgain = false;  // the check box, read back when the dialog closes
};

// "Подсказка" before a hint that costs ten minutes of the clock.
struct HintWarningDialog {
  std::string caption = std::string(Str(StrId::HintCaption));
  std::string text = std::string(Str(StrId::HintText));
  std::string checkBox = std::string(Str(StrId::DontShowWindowAgain));
  std::string proceedButton = std::string(Str(StrId::ButtonContinue));
  std::string cancelButton = std::string(Str(StrId::ButtonCancel));
  bool dontShowAgain = false;  // the check box, read back when the dialog closes
};

// "Ошибка в кроссворде": the colours whose row and column totals differ.
struct ColourSumDialog {
  struct Row {
    uint8_t colour;
    uint32_t swatch;   // the palette colour
    std::string name;  // ColourName(colour)
    std::string left;  // row total, "%ld"
    std::string top;   // column total, "%ld"
    bool operator==(const Row &) const = default;
  };
  std::string caption = std::string(Str(StrId::ColourSumCaption));
  std::string header = std::string(Str(StrId::ColourSumHeader));
  std::string text = std::string(Str(StrId::ColourSumText));
  std::string columnColour = std::string(Str(StrId::ColourSumColumnColour));  // half the list's width
  std::string columnLeft = std::string(Str(StrId::ColourSumColumnLeft));      // a quarter
  std::string columnTop = std::string(Str(StrId::ColourSumColumnTop));        // a quarter
  std::string settingsButton = std::string(Str(StrId::ButtonSettings));       // opens the options dialog
  std::vector<Row> rows;
};

// "Решено не полностью" after a run that left cells undecided.
struct PartiallySolvedDialog {
  std::string caption;  // the document's title
  std::string text1 = std::string(Str(StrId::PartiallySolvedText1));
  std::string text2 = std::string(Str(StrId::PartiallySolvedText2));
  std::string searchChoice = std::string(Str(StrId::PartiallySolvedSearch));
  std::string manualChoice = std::string(Str(StrId::PartiallySolvedManual));
  std::string proceedButton = std::string(Str(StrId::ButtonContinue));
  bool searchSelected = true;  // the radio buttons, read back when the dialog closes
};

// "Свойства": the summary's texts and times (100 ns since 1601, 0 shown empty, as Russian dates).
struct PropertiesDialog {
  std::string documentTitle;
  std::string title, author, subject, comments;
  uint64_t created = 0, lastSaved = 0;
};

// The puzzle browser as the open or save prompt.
struct FilePromptDialog {
  std::string caption;        // SaveAsCaption, SaveCopyAsCaption, or the open prompt's
  std::string initialFolder;  // where the browser starts
  std::string fileName;       // in: proposed name; out: the chosen path
  std::string filter;         // "name|ext|name|ext|...||"
  std::string defaultExtension;
  int32_t filterIndex = 0;  // in and out
  bool open = false;
  bool hideReadOnly = true;
  bool pathMustExist = true;
  bool fileMustExist = false;
  int32_t sortColumn = 2;  // in and out, also when cancelled
  bool sortAscending = true;
  bool openInGameMode = true;  // in and out, also when cancelled: the prompt's radio pair sets it
};

// "Новый кроссворд": how a new puzzle starts.
enum class NewPuzzleStart { DrawPicture, ImportPicture, EnterClues };
struct NewPuzzleDialog {
  std::string caption = std::string(Str(StrId::NewPuzzleCaption));
  std::string prompt = std::string(Str(StrId::NewPuzzlePrompt));
  std::string drawChoice = std::string(Str(StrId::NewPuzzleDraw));
  std::string importChoice = std::string(Str(StrId::NewPuzzleImport));
  std::string cluesChoice = std::string(Str(StrId::NewPuzzleClues));
  std::string checkBox = std::string(Str(StrId::NewPuzzleShowAgain));
  std::string proceedButton = std::string(Str(StrId::ButtonContinue));
  bool showAgain = true;  // the check box, in and out
};

// A puzzle solved by hand without the automatic solver: the achievements dialog in add mode.
struct SolvedPuzzleFlow {
  std::string puzzleTitle;
  int64_t seconds = 0;  // the solving time
  int64_t date = 0;     // seconds since 1970, taken when the dialog is made
};

class DocumentUi {
 public:
  virtual ~DocumentUi() = default;

  // Every message below ends here unless the user interface shows it its own way.
  virtual Answer ShowMessage(const MessageRequest &message) = 0;
  // Messages "owned by the active view" are not shown without one.
  virtual bool HasActiveView() const { return true; }

  // --- Messages -----------------------------------------------------------------
  // AskRunIgnoringErrors, before a run while erroneous lines are ignored; true to go on.
  virtual bool AskRunIgnoringErrors(const std::string &caption);
  // SolvedInTime, SolvedWithVariants, SolvedLimitReached or NoSolution after a run, and
  // SolvedInTime after a game the solver helped with.
  virtual void ShowSolveResult(StrId id, const std::string &text, const std::string &caption);
  // NoFurtherStep: no line yields a step hint.
  virtual void NoStepHint(const std::string &caption);
  // Before a game starts again from an empty grid; true for Yes.
  virtual bool AskRestartGame(const std::string &caption);
  // AskFixErrors after a run with ignored lines whose picture breaks some clues; true for Yes.
  virtual bool AskFixClues(const std::string &caption);
  // StopSolverBeforeClose, closing the main window while a solver runs.
  virtual void RefuseCloseWhileSolving(const std::string &mainCaption);
  // RefuseColour, RefuseNoPicture or RefuseSolvingMode: the puzzle cannot be saved in the chosen format.
  virtual void RefuseFormat(StrId id, const std::string &caption);
  // AskSaveChanges with the plain title.
  virtual Answer AskSaveChanges(const std::string &title);
  // A file that could not be read or written.
  // A file that could not be read or written: the message with the exclamation icon, the
  // technical reason in its details.
  virtual void ShowFileError(const FileErrorText &error, const std::string &caption);
  // "Внимание!": the file needs a newer version of the program.
  virtual void NewerVersionNotice();
  // CannotCreateDocument, no template for a new puzzle.
  virtual void CannotCreateDocument();
  // OpenDefaultStyleInstead (style dialog, "Настроить"): true to close it and open the default style dialog.
  virtual bool AskConfigureDefaultStyle(const std::string &caption);
  // AskCopyStyleToDefault ("На основе текущего"): true unless the answer is No.
  virtual bool AskCopyStyleToDefault(const std::string &caption);
  // StyleCopiedOpenDefault after copying: true to go on to the default style dialog.
  virtual bool AskOpenDefaultStyle(const std::string &caption);

  // --- Dialogs ----------------------------------------------------------------------
  // True for "Продолжить".
  virtual bool AutoSolveWarning(AutoSolveWarningDialog &dialog) = 0;
  virtual void ShowColourSumErrors(const ColourSumDialog &dialog) = 0;
  // True for "Продолжить".
  virtual bool HintWarning(HintWarningDialog &dialog) = 0;
  // True for "Продолжить"; false when the window was closed otherwise.
  virtual bool PartiallySolved(PartiallySolvedDialog &dialog) = 0;
  // True for OK.
  virtual bool EditProperties(PropertiesDialog &dialog) = 0;
  // True when a file was chosen.
  virtual bool PromptFileName(FilePromptDialog &dialog) = 0;
  // The choice, or nothing when the dialog was closed without one.
  virtual std::optional<NewPuzzleStart> ChooseNewPuzzleStart(NewPuzzleDialog &dialog) = 0;
  // The achievements dialog in add mode; true when a row was added to `table`.
  virtual bool RunSolvedPuzzleFlow(const SolvedPuzzleFlow &flow, std::vector<AchievementRecord> &table) = 0;
  // The achievements dialog in view mode; true when its "Удалить все" emptied `table`.
  virtual bool ShowAchievements(const std::string &puzzleTitle, std::vector<AchievementRecord> &table) = 0;
};

}  // namespace quadrill
