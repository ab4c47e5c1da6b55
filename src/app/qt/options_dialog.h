// COptionsDlg: the modal "Параметры" dialog with the pages "Игра", "Решение", "Фон", "Файлы".
#pragma once

#include <QDialog>

#include "app/app_options.h"
#include "common/strings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quadrill {

class ColourSwatch;

// Fills its pages from `options` and writes them back however it is closed ("Закрыть",
// Escape, the window's close button): the dialog has no cancel. After exec() returns the
// caller registers the file types again, rebuilds the workspace brush, applies the options
// to the views and saves them. Controls carry the option's field name as object name.
class COptionsDlg : public QDialog {
  Q_OBJECT

 public:
  // `gradientAvailable`: whether the system can fill gradients (else "Градиент" on "Игра" is off limits).
  COptionsDlg(AppOptions &options, bool gradientAvailable = true, QWidget *parent = nullptr);

  QTabWidget *tabs() const { return tabs_; }
  void done(int result) override;

 signals:
  // "Справка".
  void helpRequested();
  // The pages have been copied into the options.
  void optionsApplied();

 private:
  QWidget *buildGamePage();
  QWidget *buildSolvingPage();
  QWidget *buildBackgroundPage();
  QWidget *buildFilesPage();
  QCheckBox *addCheck(const char *name, StrId caption, bool AppOptions::*field);
  void loadPages();
  void storePages(AppOptions &into) const;
  void updateEnabling();
  void browsePicture();

  AppOptions &options_;
  bool gradientAvailable_;
  QTabWidget *tabs_ = nullptr;
  std::vector<std::pair<QCheckBox *, bool AppOptions::*>> checks_;
  QRadioButton *marksManual_ = nullptr, *marksAuto_ = nullptr;
  QCheckBox *crosshair_ = nullptr, *crosshairNumbersOnly_ = nullptr, *useGradients_ = nullptr;
  QSpinBox *variantLimit_ = nullptr;
  QCheckBox *startWithRows_ = nullptr, *ignoreErroneous_ = nullptr;
  QPushButton *restore_ = nullptr;
  QRadioButton *picture_ = nullptr, *fill_ = nullptr;
  QLineEdit *picturePath_ = nullptr;
  QPushButton *browse_ = nullptr;
  QComboBox *pictureMode_ = nullptr;
  ColourSwatch *colour1_ = nullptr, *colour2_ = nullptr;
  QCheckBox *workspaceGradient_ = nullptr;
  std::vector<QCheckBox *> fileTypes_;
  QRadioButton *openGame_ = nullptr, *openEditor_ = nullptr;
};

}  // namespace quadrill
