// DocumentUi: every message and dialog the document rules show, with their texts and buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill {

enum class MessageIcon { None, Information, Question, Warning, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// One message box: the text (from the string table when id is not 0), the caption
// (empty: the application's title), the icon and the buttons.
struct MessageRequest {
  int id = 0;
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  Answer defaultAnswer = Answer::Ok;
  bool operator==(const MessageRequest &) const = default;
};

// "Внимание!" before the automatic solver takes over a game in progress.
struct AutoSolveWarningDialog {
  std::string caption = "Автоматическое решение";
  std::string header = "Внимание!";
  std::string text = "Если Вы воспользуетесь авторешением, Ваш результат не будет занесен в таблицу рекордов.";
  std::string checkBox = "Больше не показывать это окно";
  std::string proceedButton = "Продолжить";
  std::string cancelButton = "Отмена";
  bool dontShowAgain = false;  // the check box, read back when the dialog closes
};

// "Подсказка" before a hint that costs ten minutes of the clock.
struct HintWarningDialog {
  std::string caption = "Подсказка";
  std::string text = "После использования подсказки значение таймера будет увеличено на 10 минут. Продолжить?";
  std::string checkBox = "Больше не показывать это окно";
  std::string proceedButton = "Продолжить";
  std::string cancelButton = "Отмена";
  bool dontShowAgain = false;  // the check box, read back when the dialog closes
};

// "Ошибка в кроссворде": the colours whose row and column totals differ.
struct ColourSumDialog {
  struct Row {
    uint8_t colour;
    uint32_t swatch;   // the palette colour
    std::string name;  // strings 32980 + colour
    std::string left;  // row total, "%ld"
    std::string top;   // column total, "%ld"
    bool operator==(const Row &) const = default;
  };
  std::string caption = "Ошибка в кроссворде";
  std::string header = "Ошибка при вводе чисел";
  std::string text = "Различные суммы чисел слева и сверху для следующих цветов:";
  std::string columnColour = "Цвет";         // half the list's width
  std::string columnLeft = "Слева";          // a quarter
  std::string columnTop = "Сверху";          // a quarter
  std::string settingsButton = "Настройки";  // opens the options dialog
  std::vector<Row> rows;
};

// "Решено не полностью" after a run that left cells undecided.
struct PartiallySolvedDialog {
  std::string caption;  // the document's title
  std::string text1 = "Кроссворд решен не полностью.";
  std::string text2 = "Возможно, он имеет несколько вариантов решения.";
  std::string searchChoice = "Переключить в режим поиска всех решений";
  std::string manualChoice = "Продолжить решение вручную";
  std::string proceedButton = "Продолжить";
  bool searchSelected = true;  // the radio buttons, read back when the dialog closes
};

// "Свойства": the summary's texts and times (100 ns since 1601, 0 shown empty, in the user's locale).
struct PropertiesDialog {
  std::string documentTitle;
  std::string title, author, subject, comments;
  uint64_t created = 0, lastSaved = 0;
};

// The puzzle browser as the open or save prompt.
struct FilePromptDialog {
  std::string caption;        // 61441, 61444, or the open prompt's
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
};

// "Новый кроссворд": how a new puzzle starts.
enum class NewPuzzleStart { DrawPicture, ImportPicture, EnterClues };
struct NewPuzzleDialog {
  std::string caption = "Новый кроссворд";
  std::string prompt = "Выберите режим";
  std::string drawChoice = "Рисовать картинку";
  std::string importChoice = "Импортировать картинку из файла";
  std::string cluesChoice = "Вводить числа";
  std::string checkBox = "Показывать при создании кроссворда";
  std::string proceedButton = "Продолжить";
  bool showAgain = true;  // the check box, in and out
};

// A puzzle solved by hand without the automatic solver: the achievements dialog in add mode.
struct SolvedPuzzleFlow {
  std::string puzzleTitle;
  int64_t seconds = 0;  // the solving time
  int64_t date = 0;     // seconds since 1970, taken when the dialog is made
};

// Texts of messages that have no string id.
inline constexpr const char *kAskSaveChanges = "Сохранить изменения в  %1?";

class DocumentUi {
 public:
  virtual ~DocumentUi() = default;

  // Every message below ends here unless the user interface shows it its own way.
  virtual Answer ShowMessage(const MessageRequest &message) = 0;
  // Messages "owned by the active view" are not shown without one.
  virtual bool HasActiveView() const { return true; }

  // --- Messages -----------------------------------------------------------------
  // 32969, before a run while erroneous lines are ignored; true to go on.
  virtual bool AskRunIgnoringErrors(const std::string &caption);
  // 32948, 32961, 32968 or 32947 after a run, and 32948 after a game the solver helped with.
  virtual void ShowSolveResult(int id, const std::string &text, const std::string &caption);
  // 32977: no line yields a step hint.
  virtual void NoStepHint(const std::string &caption);
  // 33020 after a run with ignored lines whose picture breaks some clues; true for Yes.
  virtual bool AskFixClues(const std::string &caption);
  // 32951, closing the main window while a solver runs.
  virtual void RefuseCloseWhileSolving(const std::string &mainCaption);
  // 32962, 32963 or 32964: the puzzle cannot be saved in the chosen format.
  virtual void RefuseFormat(int id, const std::string &caption);
  // "Сохранить изменения в  %1?" with the plain title.
  virtual Answer AskSaveChanges(const std::string &title);
  // A file that could not be read or written.
  virtual void ShowFileError(const std::string &text, const std::string &caption);
  // 61700, no template for a new puzzle.
  virtual void CannotCreateDocument();
  // 32957 (style dialog, "Настроить"): true to close it and open the default style dialog.
  virtual bool AskConfigureDefaultStyle(const std::string &caption);
  // 32973 ("На основе текущего"): true unless the answer is No.
  virtual bool AskCopyStyleToDefault(const std::string &caption);
  // 32974 after copying: true to go on to the default style dialog.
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
