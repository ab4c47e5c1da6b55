// RulesDialog: the rules and tutorial dialog, its eight sections, and runRulesDialog.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>
#include <vector>

#include "tutorial/qt/test_page.h"
#include "tutorial/rules_sections.h"

namespace quadrill {

class HtmlPageHost;

// The program's side of the dialog: what the test pages need and the option "Показывать при запуске".
struct RulesDialogContext {
  TestPageContext testPages;
  bool showAtStart = true;                  // showRulesAtStart when the dialog opens
  std::function<void(bool)> setShowAtStart; // writes showRulesAtStart at once
};

class RulesDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog's result when the closing page's play link ended it.
  static constexpr int kPlayNow = 1;

  explicit RulesDialog(const RulesDialogContext &context, QWidget *parent = nullptr);
  ~RulesDialog() override;

  int pageIndex() const { return nav_.pageIndex(); }
  // The section buttons select their page; "Далее >>" and "<< Назад" move by one.
  void selectSection(int index);
  void next();
  void back();

  // The page of each section, in order: HtmlPageHost or TestYourselfPage.
  QWidget *page(int index) const { return pages_[static_cast<size_t>(index)]; }
  TestYourselfPage *testPage(int number) const;
  // The HTML pages: the six sections' and the test pages' strips.
  std::vector<HtmlPageHost *> htmlPages() const;
  QAbstractButton *sectionButton(int index) const { return sections_->button(index); }
  QPushButton *backButton() const { return back_; }
  QPushButton *nextButton() const { return next_; }
  QPushButton *doneButton() const { return done_; }
  QPushButton *closeButton() const { return close_; }
  QCheckBox *showAtStartBox() const { return showAtStart_; }

 private:
  void ShowPage();
  void PageCommand(const QString &command);

  RulesDialogContext context_;
  RulesNavigation nav_;
  std::vector<QWidget *> pages_;
  QStackedWidget *stack_ = nullptr;
  QButtonGroup *sections_ = nullptr;
  QPushButton *back_ = nullptr;
  QPushButton *next_ = nullptr;
  QPushButton *done_ = nullptr;
  QPushButton *close_ = nullptr;
  QCheckBox *showAtStart_ = nullptr;
};

// Runs the dialog modally over `parent`; 1 when the play link ended it, otherwise the cancel result (0).
int runRulesDialog(const RulesDialogContext &context, QWidget *parent);

}  // namespace quadrill
