// The style dialogs: "Стиль" for one puzzle and "Стиль по умолчанию", with the pages they share.
#pragma once

#include <QDialog>
#include <QFont>

#include <functional>
#include <vector>

#include "document/puzzle_doc.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace quadrill {

class ColourSwatch;

// The numbers font as the font dialog and the sample show it, and back. Sizes outside
// 3..15 points are brought into that range; the character set is always ANSI.
QFont FontFromRecord(const FontRecord &record);
FontRecord RecordFromFont(const QFont &font, const FontRecord &base);

// A page edits the style (and palette) of one document in place; after each edit it calls
// `edited` with itself, and the dialog refreshes the other pages.
class StylePage : public QWidget {
  Q_OBJECT

 public:
  StylePage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited);
  virtual void refresh() = 0;

 protected:
  void edited() { edited_(this); }
  CPuzzleDoc &doc_;
  bool loading_ = false;  // refresh() is filling the controls; their signals are no edits

 private:
  std::function<void(StylePage *)> edited_;
};

// "Числа": the colour tree whose check boxes invert the numbers of a colour, the text
// colours, the numbers font and the background under the numbers.
class StyleNumbersPage : public StylePage {
  Q_OBJECT

 public:
  StyleNumbersPage(CPuzzleDoc &doc, bool gradientAvailable, std::function<void(StylePage *)> onEdited);
  void refresh() override;
  // What a choice in the font dialog does.
  void takeFont(const QFont &font);
  QTreeWidget *tree() const { return tree_; }

 private:
  void chooseFont();
  bool gradientAvailable_;
  QTreeWidget *tree_;
  ColourSwatch *text1_, *text2_, *back_, *gradientColour_;
  QCheckBox *gradient_;
  QLabel *sample_;
};

// "Сетка": line styles and colours, the highlight period, the window's colours.
class StyleGridPage : public StylePage {
  Q_OBJECT

 public:
  StyleGridPage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited);
  void refresh() override;

 private:
  LineStyle &selectedLine();
  void showSelectedLine();
  QButtonGroup *lines_;
  QComboBox *lineCombo_, *period_;
  ColourSwatch *frame_, *grid_, *highlight_, *pictureFrame_, *background_, *cursor_, *pictureBack_, *cross_;
};

// "Палитра": the colours of palette entries 0-14.
class StylePalettePage : public StylePage {
  Q_OBJECT

 public:
  StylePalettePage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited);
  void refresh() override;
  // What a choice in the colour dialog ("Изменить") does to the selected entry.
  void setSelectedColour(uint32_t colour);
  QTreeWidget *tree() const { return tree_; }

 private:
  int selectedEntry() const;
  void showSelection();
  QTreeWidget *tree_;
  QLabel *red_, *green_, *blue_;
  QPushButton *change_, *standard_, *load_;
};

// The default style dialog's palette page: the cell colour of black-and-white puzzles.
class DefaultPalettePage : public StylePage {
  Q_OBJECT

 public:
  DefaultPalettePage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited);
  void refresh() override;
  uint32_t cellColour() const { return cellColour_; }

 private:
  uint32_t cellColour_;
  ColourSwatch *cell_;
  QCheckBox *monoInvert_;
};

// "Стиль" for one document. Opening releases the document's drawing resources; every edit
// goes into the document at once; closing rebuilds them and redraws. Afterwards, when
// openDefaultStyleNext() is true, the caller opens the default style dialog.
class CStyleDlg : public QDialog {
  Q_OBJECT

 public:
  // `gradientAvailable`: whether the system can fill gradients.
  explicit CStyleDlg(CPuzzleDoc &doc, bool gradientAvailable = true, QWidget *parent = nullptr);

  bool openDefaultStyleNext() const { return openDefaultStyleNext_; }
  QTabWidget *tabs() const { return tabs_; }
  QPushButton *applyButton() const { return apply_; }
  // The popup of "Стиль по умолчанию >>": "&Применить", "&Настроить", "На основе &текущего".
  QMenu *defaultStyleMenu() const { return menu_; }
  void done(int result) override;

 private:
  void pageEdited(StylePage *source);
  void refreshAll();
  void applyDefaultStyle();
  void goToDefaultStyle(bool confirmed);

  CPuzzleDoc &doc_;
  QTabWidget *tabs_;
  std::vector<StylePage *> pages_;
  QPushButton *apply_;
  QMenu *menu_;
  QAction *applyDefault_;
  bool openDefaultStyleNext_ = false;
};

// "Стиль по умолчанию": edits the style of a scratch document made from the native
// template; `styleEdited` runs after each edit (the open puzzles' styleIsDefault goes).
// Closing stores the shown cell colour and saves the default style; the caller then
// closes the scratch document.
class CDefaultStyleDlg : public QDialog {
  Q_OBJECT

 public:
  CDefaultStyleDlg(CPuzzleDoc &scratch, bool &applyToMono, bool &applyToColour, std::function<void()> styleEdited,
                   bool gradientAvailable = true, QWidget *parent = nullptr);

  QTabWidget *tabs() const { return tabs_; }
  void done(int result) override;

 signals:
  // "Справка": help context 106.
  void helpRequested();

 private:
  CPuzzleDoc &scratch_;
  std::function<void()> styleEdited_;
  QTabWidget *tabs_;
  std::vector<StylePage *> pages_;
  DefaultPalettePage *palettePage_;
  bool closed_ = false;
};

}  // namespace quadrill
