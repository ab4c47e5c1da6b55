// COptionsDlg: the options dialog's pages and their binding to AppOptions.
#include "app/qt/options_dialog.h"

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
  setWindowTitle(QStringLiteral("Параметры"));
  setModal(true);
  tabs_ = new QTabWidget(this);
  tabs_->addTab(buildGamePage(), ToQString(Str(kOptionsPageStrings[0])));
  tabs_->addTab(buildSolvingPage(), ToQString(Str(kOptionsPageStrings[1])));
  tabs_->addTab(buildBackgroundPage(), ToQString(Str(kOptionsPageStrings[2])));
  tabs_->addTab(buildFilesPage(), ToQString(Str(kOptionsPageStrings[3])));

  auto *buttons = new QDialogButtonBox(this);
  QPushButton *close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::AcceptRole);
  close->setObjectName("close");
  close->setDefault(true);
  QPushButton *help = buttons->addButton(QStringLiteral("Справка"), QDialogButtonBox::HelpRole);
  help->setObjectName("help");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this, &COptionsDlg::helpRequested);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);

  loadPages();
  tabs_->setCurrentIndex(g_lastTab);
}

QCheckBox *COptionsDlg::addCheck(const char *name, const char *caption, bool AppOptions::*field) {
  auto *box = new QCheckBox(QString::fromUtf8(caption));
  box->setObjectName(name);
  checks_.emplace_back(box, field);
  return box;
}

QWidget *COptionsDlg::buildGamePage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);

  auto *marks = new QGroupBox(QStringLiteral("Метки на числах"));
  auto *marksLayout = new QHBoxLayout(marks);
  marksManual_ = new QRadioButton(QStringLiteral("Вручную"));
  marksManual_->setObjectName("autoMarkNumbers0");
  marksAuto_ = new QRadioButton(QStringLiteral("Автоматически"));
  marksAuto_->setObjectName("autoMarkNumbers1");
  marksLayout->addWidget(marksManual_);
  marksLayout->addWidget(marksAuto_);
  marksLayout->addStretch();
  layout->addWidget(marks);

  layout->addWidget(
      addCheck("underlineFocusedNumbers", "Подчеркивать числа при фокусе", &AppOptions::underlineFocusedNumbers));
  layout->addWidget(
      addCheck("showNumbersAtEdges", "Отображать числа по краям кроссворда", &AppOptions::showNumbersAtEdges));
  layout->addWidget(addCheck("pauseOnFocusLoss", "Включать паузу при потере фокуса", &AppOptions::pauseOnFocusLoss));
  crosshair_ = addCheck("showCrosshair", "Показывать курсор-прицел", &AppOptions::showCrosshair);
  layout->addWidget(crosshair_);
  crosshairNumbersOnly_ =
      addCheck("crosshairOnNumbersOnly", "Только на полях с числами", &AppOptions::crosshairOnNumbersOnly);
  auto *indent = new QHBoxLayout;
  indent->addSpacing(20);
  indent->addWidget(crosshairNumbersOnly_);
  layout->addLayout(indent);
  layout->addWidget(addCheck("alwaysShowSketch", "Всегда показывать эскиз", &AppOptions::alwaysShowSketch));
  layout->addWidget(
      addCheck("pencilDrawsRectangles", "Рисовать карандашом прямоугольники", &AppOptions::pencilDrawsRectangles));
  layout->addWidget(addCheck("hideSolutionErrors", "Не показывать ошибки в решении", &AppOptions::hideSolutionErrors));
  useGradients_ = addCheck("useGradients", "Градиент", &AppOptions::useGradients);
  layout->addWidget(useGradients_);
  layout->addWidget(addCheck("warnBeforeHint", "Предупреждение перед подсказкой", &AppOptions::warnBeforeHint));
  layout->addStretch();
  connect(crosshair_, &QCheckBox::toggled, this, &COptionsDlg::updateEnabling);
  return page;
}

QWidget *COptionsDlg::buildSolvingPage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);

  auto *variants = new QGroupBox(QStringLiteral("Варианты решений"));
  auto *variantsLayout = new QHBoxLayout(variants);
  variantLimit_ = new QSpinBox;
  variantLimit_->setObjectName("variantLimit");
  variantLimit_->setRange(kMinVariantLimit, kMaxVariantLimit);
  auto *limitLabel = new QLabel(QStringLiteral("Максимальное число:"));
  limitLabel->setBuddy(variantLimit_);
  variantsLayout->addWidget(limitLabel);
  variantsLayout->addWidget(variantLimit_);
  variantsLayout->addStretch();
  layout->addWidget(variants);

  layout->addWidget(
      addCheck("fullAnalysisDefault", "Режим полного анализа по умолчанию", &AppOptions::fullAnalysisDefault));
  layout->addWidget(addCheck("warnBeforeAutoSolve", "Показывать предупреждение перед автоматическим решением",
                             &AppOptions::warnBeforeAutoSolve));

  auto *expert = new QGroupBox(QStringLiteral("Для опытных пользователей"));
  auto *expertLayout = new QVBoxLayout(expert);
  startWithRows_ = addCheck("startWithRows", "Начинать авторешение со строк", &AppOptions::startWithRows);
  ignoreErroneous_ = addCheck("ignoreErroneousLines", "Игнорировать ошибочные строки (столбцы) при авторешении",
                              &AppOptions::ignoreErroneousLines);
  restore_ = new QPushButton(QStringLiteral("Восстановить"));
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
  picture_ = new QRadioButton(QStringLiteral("Фоновый рисунок"));
  picture_->setObjectName("workspacePicture1");
  choice->addButton(picture_);
  picturePath_ = new QLineEdit;
  picturePath_->setObjectName("workspacePicturePath");
  picturePath_->setMinimumWidth(260);
  browse_ = new QPushButton(QStringLiteral("Обзор..."));
  browse_->setObjectName("browse");
  pictureMode_ = new QComboBox;
  pictureMode_->setObjectName("workspacePictureMode");
  pictureMode_->addItem(QStringLiteral("Растянуть"));
  pictureMode_->addItem(QStringLiteral("Мозаика"));
  auto *modeLabel = new QLabel(QStringLiteral("Расположение:"));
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
  fill_ = new QRadioButton(QStringLiteral("Заливка цветом"));
  fill_->setObjectName("workspacePicture0");
  choice->addButton(fill_);
  colour1_ = new ColourSwatch;
  colour1_->setObjectName("workspaceColor1");
  colour1_->setToolTip(QStringLiteral("Цвет 1"));
  colour2_ = new ColourSwatch;
  colour2_->setObjectName("workspaceColor2");
  colour2_->setToolTip(QStringLiteral("Цвет 2"));
  workspaceGradient_ = new QCheckBox(QStringLiteral("Градиент"));
  workspaceGradient_->setObjectName("workspaceGradient");
  auto *label1 = new QLabel(QStringLiteral("Цвет 1"));
  auto *label2 = new QLabel(QStringLiteral("Цвет 2"));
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

  auto *types = new QGroupBox(QStringLiteral("Связать с программой файлы"));
  auto *typesLayout = new QGridLayout(types);
  int i = 0;
  for (const FileTypeBox &box : FileTypeBoxes()) {
    auto *check = new QCheckBox(QString::fromStdString(box.caption));
    check->setObjectName(QStringLiteral("registerFileTypes%1").arg(box.formatIndex));
    fileTypes_.push_back(check);
    typesLayout->addWidget(check, i % 4, i / 4);
    ++i;
  }
  auto *all = new QPushButton(QStringLiteral("Отметить все"));
  all->setObjectName("checkAll");
  auto *none = new QPushButton(QStringLiteral("Сбросить все"));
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

  auto *mode = new QGroupBox(QStringLiteral("Открывать файл в режиме"));
  auto *modeLayout = new QHBoxLayout(mode);
  openGame_ = new QRadioButton(QStringLiteral("Игры"));
  openGame_->setObjectName("openInGameMode1");
  openEditor_ = new QRadioButton(QStringLiteral("Редактора"));
  openEditor_->setObjectName("openInGameMode0");
  modeLayout->addWidget(openGame_);
  modeLayout->addWidget(openEditor_);
  modeLayout->addStretch();
  layout->addWidget(mode);
  layout->addWidget(
      addCheck("chooseModeForNewPuzzle", "Выбор режима редактирования", &AppOptions::chooseModeForNewPuzzle));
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
      QFileDialog::getOpenFileName(this, QStringLiteral("Фоновый рисунок"), QFileInfo(current).absolutePath(),
                                   QStringLiteral("Рисунки (*.jpg *.jpeg *.bmp *.png *.gif);;Все файлы (*)"));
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
