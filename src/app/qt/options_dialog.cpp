// COptionsDlg: the options dialog's pages and their binding to AppOptions.
#include "app/qt/options_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/options_rules.h"
#include "common/strings.h"
#include "document/qt/colour_swatch.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {
// The tab shown last, for the next opening while the program runs.
int g_lastTab = 0;
}  // namespace

COptionsDlg::COptionsDlg(AppOptions &options, bool gradientAvailable, QWidget *parent)
    : QDialog(parent), options_(options), gradientAvailable_(gradientAvailable) {
  setWindowTitle(ToQString(Str(StrId::OptionsCaption)));
  setModal(true);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(buildGamePage(), ToQString(Str(kOptionsPageStrings[0])));
  tabs_->addTab(buildSolvingPage(), ToQString(Str(kOptionsPageStrings[1])));
  tabs_->addTab(buildBackgroundPage(), ToQString(Str(kOptionsPageStrings[2])));
  tabs_->addTab(buildFilesPage(), ToQString(Str(kOptionsPageStrings[3])));

  auto *buttons = new QDialogButtonBox(this);
  QPushButton *close = buttons->addButton(ToQString(Str(StrId::ButtonClose)), QDialogButtonBox::AcceptRole);
  close->setObjectName("close");
  close->setDefault(true);
  QPushButton *help = buttons->addButton(ToQString(Str(StrId::ButtonHelp)), QDialogButtonBox::HelpRole);
  help->setObjectName("help");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, &COptionsDlg::helpRequested);
  // F1, the help key everywhere else in the program, is the button here.
  auto *helpKey = new QAction(this);
  helpKey->setShortcut(QKeySequence(Qt::Key_F1));
  addAction(helpKey);
  connect(helpKey, &QAction::triggered, help, &QPushButton::click);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);

  loadPages();
  tabs_->setCurrentIndex(g_lastTab);
}

QCheckBox *COptionsDlg::addCheck(const char *name, StrId caption, bool AppOptions::*field) {
  auto *box = new QCheckBox(ToQString(Str(caption)));
  box->setObjectName(name);
  checks_.emplace_back(box, field);
  return box;
}

QWidget *COptionsDlg::buildGamePage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);

  auto *marks = new QGroupBox(ToQString(Str(StrId::NumberMarks)));
  auto *marksLayout = new QHBoxLayout(marks);
  marksManual_ = new QRadioButton(ToQString(Str(StrId::NumberMarksManual)));
  marksManual_->setObjectName("autoMarkNumbers0");
  marksAuto_ = new QRadioButton(ToQString(Str(StrId::NumberMarksAuto)));
  marksAuto_->setObjectName("autoMarkNumbers1");
  marksLayout->addWidget(marksManual_);
  marksLayout->addWidget(marksAuto_);
  marksLayout->addStretch();
  layout->addWidget(marks);

  layout->addWidget(
      addCheck("underlineFocusedNumbers", StrId::OptUnderlineFocusedNumbers, &AppOptions::underlineFocusedNumbers));
  layout->addWidget(addCheck("showNumbersAtEdges", StrId::OptShowNumbersAtEdges, &AppOptions::showNumbersAtEdges));
  layout->addWidget(addCheck("pauseOnFocusLoss", StrId::OptPauseOnFocusLoss, &AppOptions::pauseOnFocusLoss));
  crosshair_ = addCheck("showCrosshair", StrId::OptShowCrosshair, &AppOptions::showCrosshair);
  layout->addWidget(crosshair_);
  crosshairNumbersOnly_ =
      addCheck("crosshairOnNumbersOnly", StrId::OptCrosshairOnNumbersOnly, &AppOptions::crosshairOnNumbersOnly);
  auto *indent = new QHBoxLayout;
  indent->addSpacing(20);
  indent->addWidget(crosshairNumbersOnly_);
  layout->addLayout(indent);
  layout->addWidget(addCheck("alwaysShowSketch", StrId::OptAlwaysShowSketch, &AppOptions::alwaysShowSketch));
  layout->addWidget(
      addCheck("pencilDrawsRectangles", StrId::OptPencilDrawsRectangles, &AppOptions::pencilDrawsRectangles));
  layout->addWidget(addCheck("hideSolutionErrors", StrId::OptHideSolutionErrors, &AppOptions::hideSolutionErrors));
  useGradients_ = addCheck("useGradients", StrId::Gradient, &AppOptions::useGradients);
  layout->addWidget(useGradients_);
  layout->addWidget(addCheck("warnBeforeHint", StrId::OptWarnBeforeHint, &AppOptions::warnBeforeHint));
  layout->addStretch();
  connect(crosshair_, &QCheckBox::toggled, this, &COptionsDlg::updateEnabling);
  return page;
}

QWidget *COptionsDlg::buildSolvingPage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);

  auto *variants = new QGroupBox(ToQString(Str(StrId::SolutionVariants)));
  auto *variantsLayout = new QHBoxLayout(variants);
  variantLimit_ = new QSpinBox;
  variantLimit_->setObjectName("variantLimit");
  variantLimit_->setRange(kMinVariantLimit, kMaxVariantLimit);
  auto *limitLabel = new QLabel(ToQString(Str(StrId::MaximumNumber)));
  limitLabel->setBuddy(variantLimit_);
  variantsLayout->addWidget(limitLabel);
  variantsLayout->addWidget(variantLimit_);
  variantsLayout->addStretch();
  layout->addWidget(variants);

  layout->addWidget(addCheck("fullAnalysisDefault", StrId::OptFullAnalysisDefault, &AppOptions::fullAnalysisDefault));
  layout->addWidget(addCheck("warnBeforeAutoSolve", StrId::OptWarnBeforeAutoSolve, &AppOptions::warnBeforeAutoSolve));

  auto *expert = new QGroupBox(ToQString(Str(StrId::ExpertGroup)));
  auto *expertLayout = new QVBoxLayout(expert);
  startWithRows_ = addCheck("startWithRows", StrId::OptStartWithRows, &AppOptions::startWithRows);
  ignoreErroneous_ =
      addCheck("ignoreErroneousLines", StrId::OptIgnoreErroneousLines, &AppOptions::ignoreErroneousLines);
  restore_ = new QPushButton(ToQString(Str(StrId::ButtonRestore)));
  restore_->setObjectName("restore");
  expertLayout->addWidget(startWithRows_);
  expertLayout->addWidget(ignoreErroneous_);
  auto *restoreRow = new QHBoxLayout;
  restoreRow->addStretch();
  restoreRow->addWidget(restore_);
  expertLayout->addLayout(restoreRow);
  layout->addWidget(expert);
  layout->addStretch();

  connect(startWithRows_, &QCheckBox::toggled, this, &COptionsDlg::updateEnabling);
  connect(ignoreErroneous_, &QCheckBox::toggled, this, &COptionsDlg::updateEnabling);
  connect(restore_, &QPushButton::clicked, this, [this] {
    const AppOptions defaults;
    startWithRows_->setChecked(defaults.startWithRows);
    ignoreErroneous_->setChecked(defaults.ignoreErroneousLines);
  });
  return page;
}

QWidget *COptionsDlg::buildBackgroundPage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);
  auto *choice = new QButtonGroup(page);

  auto *pictureBox = new QGroupBox;
  auto *pictureLayout = new QGridLayout(pictureBox);
  picture_ = new QRadioButton(ToQString(Str(StrId::WorkspacePicture)));
  picture_->setObjectName("workspacePicture1");
  choice->addButton(picture_);
  picturePath_ = new QLineEdit;
  picturePath_->setObjectName("workspacePicturePath");
  picturePath_->setMinimumWidth(260);
  browse_ = new QPushButton(ToQString(Str(StrId::ButtonBrowse)));
  browse_->setObjectName("browse");
  pictureMode_ = new QComboBox;
  pictureMode_->setObjectName("workspacePictureMode");
  pictureMode_->addItem(ToQString(Str(StrId::PictureStretch)));
  pictureMode_->addItem(ToQString(Str(StrId::PictureTile)));
  auto *modeLabel = new QLabel(ToQString(Str(StrId::PicturePlacement)));
  modeLabel->setBuddy(pictureMode_);
  pictureLayout->addWidget(picture_, 0, 0, 1, 3);
  pictureLayout->addWidget(picturePath_, 1, 0, 1, 2);
  pictureLayout->addWidget(browse_, 1, 2);
  pictureLayout->addWidget(modeLabel, 2, 0);
  pictureLayout->addWidget(pictureMode_, 2, 1, Qt::AlignLeft);
  pictureLayout->setColumnStretch(1, 1);
  layout->addWidget(pictureBox);

  auto *fillBox = new QGroupBox;
  auto *fillLayout = new QGridLayout(fillBox);
  fill_ = new QRadioButton(ToQString(Str(StrId::WorkspaceFill)));
  fill_->setObjectName("workspacePicture0");
  choice->addButton(fill_);
  colour1_ = new ColourSwatch;
  colour1_->setObjectName("workspaceColor1");
  colour1_->setToolTip(ToQString(Str(StrId::WorkspaceColour1)));
  colour2_ = new ColourSwatch;
  colour2_->setObjectName("workspaceColor2");
  colour2_->setToolTip(ToQString(Str(StrId::WorkspaceColour2)));
  workspaceGradient_ = new QCheckBox(ToQString(Str(StrId::Gradient)));
  workspaceGradient_->setObjectName("workspaceGradient");
  auto *label1 = new QLabel(ToQString(Str(StrId::WorkspaceColour1)));
  auto *label2 = new QLabel(ToQString(Str(StrId::WorkspaceColour2)));
  fillLayout->addWidget(fill_, 0, 0, 1, 3);
  fillLayout->addWidget(label1, 1, 0);
  fillLayout->addWidget(colour1_, 1, 1);
  fillLayout->addWidget(workspaceGradient_, 2, 0, 1, 2);
  fillLayout->addWidget(label2, 3, 0);
  fillLayout->addWidget(colour2_, 3, 1);
  fillLayout->setColumnStretch(2, 1);
  layout->addWidget(fillBox);
  layout->addStretch();

  connect(picture_, &QRadioButton::toggled, this, &COptionsDlg::updateEnabling);
  connect(workspaceGradient_, &QCheckBox::toggled, this, &COptionsDlg::updateEnabling);
  connect(browse_, &QPushButton::clicked, this, &COptionsDlg::browsePicture);
  return page;
}

QWidget *COptionsDlg::buildFilesPage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);

  auto *types = new QGroupBox(ToQString(Str(StrId::AssociateFiles)));
  auto *typesLayout = new QGridLayout(types);
  int i = 0;
  for (const FileTypeBox &box : FileTypeBoxes()) {
    auto *check = new QCheckBox(QString::fromStdString(box.caption));
    check->setObjectName(QStringLiteral("registerFileTypes%1").arg(box.formatIndex));
    fileTypes_.push_back(check);
    typesLayout->addWidget(check, i % 4, i / 4);
    ++i;
  }
  auto *all = new QPushButton(ToQString(Str(StrId::CheckAll)));
  all->setObjectName("checkAll");
  auto *none = new QPushButton(ToQString(Str(StrId::ClearAll)));
  none->setObjectName("clearAll");
  typesLayout->addWidget(all, 0, 2);
  typesLayout->addWidget(none, 1, 2);
  typesLayout->setColumnStretch(1, 1);
  layout->addWidget(types);
  connect(all, &QPushButton::clicked, this, [this] {
    for (QCheckBox *c : fileTypes_) c->setChecked(true);
  });
  connect(none, &QPushButton::clicked, this, [this] {
    for (QCheckBox *c : fileTypes_) c->setChecked(false);
  });

  auto *mode = new QGroupBox(ToQString(Str(StrId::OpenFileInMode)));
  auto *modeLayout = new QHBoxLayout(mode);
  openGame_ = new QRadioButton(ToQString(Str(StrId::OpenInGameMode)));
  openGame_->setObjectName("openInGameMode1");
  openEditor_ = new QRadioButton(ToQString(Str(StrId::OpenInEditorMode)));
  openEditor_->setObjectName("openInGameMode0");
  modeLayout->addWidget(openGame_);
  modeLayout->addWidget(openEditor_);
  modeLayout->addStretch();
  layout->addWidget(mode);
  layout->addWidget(
      addCheck("chooseModeForNewPuzzle", StrId::OptChooseModeForNewPuzzle, &AppOptions::chooseModeForNewPuzzle));
  layout->addStretch();
  return page;
}

void COptionsDlg::loadPages() {
  const AppOptions &o = options_;
  for (auto &[box, field] : checks_) box->setChecked(o.*field);
  (o.autoMarkNumbers ? marksAuto_ : marksManual_)->setChecked(true);
  variantLimit_->setValue(o.variantLimit);
  (o.workspacePicture ? picture_ : fill_)->setChecked(true);
  picturePath_->setText(QString::fromStdString(o.workspacePicturePath));
  pictureMode_->setCurrentIndex(o.workspacePictureMode == 1 ? 1 : 0);
  colour1_->setColour(o.workspaceColor1);
  colour2_->setColour(o.workspaceColor2);
  workspaceGradient_->setChecked(o.workspaceGradient);
  for (size_t i = 0; i < FileTypeBoxes().size(); ++i)
    fileTypes_[i]->setChecked(o.registerFileTypes[static_cast<size_t>(FileTypeBoxes()[i].formatIndex)] != 0);
  (o.openInGameMode ? openGame_ : openEditor_)->setChecked(true);
  updateEnabling();
}

void COptionsDlg::storePages(AppOptions &o) const {
  for (const auto &[box, field] : checks_) o.*field = box->isChecked();
  o.autoMarkNumbers = marksAuto_->isChecked();
  o.variantLimit = variantLimit_->value();
  o.workspacePicture = picture_->isChecked();
  o.workspacePicturePath = picturePath_->text().toStdString();
  o.workspacePictureMode = pictureMode_->currentIndex();
  o.workspaceColor1 = colour1_->colour();
  o.workspaceColor2 = colour2_->colour();
  o.workspaceGradient = workspaceGradient_->isChecked();
  for (size_t i = 0; i < FileTypeBoxes().size(); ++i)
    o.registerFileTypes[static_cast<size_t>(FileTypeBoxes()[i].formatIndex)] = fileTypes_[i]->isChecked() ? 1 : 0;
  o.openInGameMode = openGame_->isChecked();
}

void COptionsDlg::updateEnabling() {
  crosshairNumbersOnly_->setEnabled(crosshair_->isChecked());
  useGradients_->setEnabled(gradientAvailable_);
  restore_->setEnabled(CanRestoreSolverDefaults(startWithRows_->isChecked(), ignoreErroneous_->isChecked()));
  const BackgroundEnabling e = BackgroundControls(picture_->isChecked(), workspaceGradient_->isChecked());
  picturePath_->setEnabled(e.picture);
  browse_->setEnabled(e.picture);
  pictureMode_->setEnabled(e.picture);
  colour1_->setEnabled(e.fill);
  workspaceGradient_->setEnabled(e.fill);
  colour2_->setEnabled(e.colour2);
}

void COptionsDlg::browsePicture() {
  const QString current = picturePath_->text();
  const QString path =
      QFileDialog::getOpenFileName(this, ToQString(Str(StrId::WorkspacePicture)), QFileInfo(current).absolutePath(),
                                   ToQString(Str(StrId::PictureFileFilter)));
  if (!path.isEmpty()) picturePath_->setText(path);
}

void COptionsDlg::done(int result) {
  // Every way out lands here (accept, reject by Escape or the close button), so all of them apply.
  AppOptions pages = options_;
  storePages(pages);
  TakeOptionsPages(pages, options_);
  g_lastTab = tabs_->currentIndex();
  emit optionsApplied();
  QDialog::done(result);
}

}  // namespace quadrill
