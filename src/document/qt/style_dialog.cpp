// The style dialogs and their pages, bound to a document's PuzzleStyle and palette.
#include "document/qt/style_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "common/strings.h"
#include "formats/codepage1251.h"
#include "document/qt/colour_swatch.h"
#include "document/qt/qt_pen_style.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

constexpr int kMinFontPoints = 3;
constexpr int kMaxFontPoints = 15;
constexpr int kEntryRole = Qt::UserRole;

// Tab last shown in each document's style dialog, while the program runs.
std::unordered_map<const CPuzzleDoc *, int> g_styleTabs;

QIcon ColourIcon(uint32_t colour) {
  QPixmap pixmap(20, 14);
  pixmap.fill(FromColourRef(colour));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

// A line sample: black, its width and pen style, from 1/6 to 5/6 of the width at half the height.
QIcon LineSampleIcon(int32_t width, int32_t style, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QPen linePen(Qt::black, width, QtPenStyle(style), Qt::FlatCap);
  p.setPen(linePen);
  const int y = size.height() / 2;
  p.drawLine(size.width() / 6, y, size.width() * 5 / 6, y);
  return QIcon(pixmap);
}

// The 15 colours in tree order, their names following the palette.
QTreeWidget *MakeColourTree(bool checkable) {
  auto *tree = new QTreeWidget;
  tree->setObjectName("colourTree");
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setIconSize(QSize(20, 14));
  for (size_t pos = 0; pos < kStyleTreeOrder.size(); ++pos) {
    auto *item = new QTreeWidgetItem(tree);
    item->setData(0, kEntryRole, kStyleTreeOrder[pos]);
    item->setIcon(0, ColourIcon(0));
    item->setText(0, QStringLiteral("X"));  // a row height for the size below; refresh names it
    if (checkable) item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  tree->setCurrentItem(tree->topLevelItem(0));
  // All 15 colours visible without scrolling.
  tree->setMinimumHeight(tree->sizeHintForRow(0) * tree->topLevelItemCount() + 2 * tree->frameWidth() + 4);
  return tree;
}

void RefreshColourTree(QTreeWidget *tree, const CPuzzleDoc &doc, bool checkable) {
  for (int pos = 0; pos < tree->topLevelItemCount(); ++pos) {
    QTreeWidgetItem *item = tree->topLevelItem(pos);
    const auto entry = static_cast<size_t>(item->data(0, kEntryRole).toInt());
    item->setText(0, ToQString(StyleTreeItemName(doc.model().palette, pos)));
    item->setIcon(0, ColourIcon(doc.model().palette[entry]));
    if (checkable) item->setCheckState(0, doc.style.invertNumbers[entry] ? Qt::Checked : Qt::Unchecked);
  }
}

ColourSwatch *Swatch(const char *name, const QString &title) {
  auto *swatch = new ColourSwatch;
  swatch->setObjectName(name);
  swatch->setToolTip(title);
  return swatch;
}

}  // namespace

// --- Font ----------------------------------------------------------------------------------

QFont FontFromRecord(const FontRecord &r) {
  QFont font(
      ToQString(Cp1251ToUtf8(std::string_view(r.faceName.data(), strnlen(r.faceName.data(), r.faceName.size())))));
  if (r.height < 0)
    font.setPointSizeF(-r.height * 72.0 / 96.0);
  else if (r.height > 0)
    font.setPixelSize(r.height);
  font.setWeight(static_cast<QFont::Weight>(r.weight > 0 ? std::clamp(r.weight, 1, 1000) : 400));
  font.setItalic(r.italic != 0);
  font.setUnderline(r.underline != 0);
  font.setStrikeOut(r.strikeOut != 0);
  return font;
}

FontRecord RecordFromFont(const QFont &font, const FontRecord &base) {
  FontRecord r = base;
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
  const int pt = std::clamp(static_cast<int>(std::lround(points)), kMinFontPoints, kMaxFontPoints);
  r.height = -((pt * 96 + 36) / 72);  // MulDiv(pt, 96, 72), rounded
  r.width = 0;
  r.weight = font.weight();
  r.italic = font.italic() ? 1 : 0;
  r.underline = font.underline() ? 1 : 0;
  r.strikeOut = font.strikeOut() ? 1 : 0;
  r.charSet = 0;  // ANSI
  std::string face = Utf8ToCp1251(font.family().toStdString());
  face.resize(std::min(face.size(), r.faceName.size() - 1));
  r.faceName.fill(0);
  std::copy(face.begin(), face.end(), r.faceName.begin());
  return r;
}

// --- Pages ---------------------------------------------------------------------------------

StylePage::StylePage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited)
    : doc_(doc), edited_(std::move(onEdited)) {}

StyleNumbersPage::StyleNumbersPage(CPuzzleDoc &doc, bool gradientAvailable, std::function<void(StylePage *)> onEdited)
    : StylePage(doc, std::move(onEdited)), gradientAvailable_(gradientAvailable) {
  auto *layout = new QHBoxLayout(this);

  auto *invert = new QGroupBox(ToQString(Str(StrId::InvertColourNumbers)));
  auto *invertLayout = new QVBoxLayout(invert);
  tree_ = MakeColourTree(true);
  auto *all = new QPushButton(ToQString(Str(StrId::CheckAll)));
  all->setObjectName("checkAll");
  auto *none = new QPushButton(ToQString(Str(StrId::ClearAll)));
  none->setObjectName("clearAll");
  auto *treeButtons = new QHBoxLayout;
  treeButtons->addWidget(all);
  treeButtons->addWidget(none);
  invertLayout->addWidget(tree_);
  invertLayout->addLayout(treeButtons);
  layout->addWidget(invert);

  auto *right = new QVBoxLayout;
  auto *text = new QGroupBox(ToQString(Str(StrId::TextColour)));
  auto *textLayout = new QGridLayout(text);
  text1_ = Swatch("textColour1", ToQString(Str(StrId::TextColour1)));
  text2_ = Swatch("textColour2", ToQString(Str(StrId::TextColour2)));
  textLayout->addWidget(new QLabel(ToQString(Str(StrId::TextColour1))), 0, 0);
  textLayout->addWidget(text1_, 0, 1);
  textLayout->addWidget(new QLabel(ToQString(Str(StrId::TextColour2))), 1, 0);
  textLayout->addWidget(text2_, 1, 1);
  textLayout->setColumnStretch(2, 1);
  right->addWidget(text);

  auto *fontBox = new QGroupBox(ToQString(Str(StrId::FontGroup)));
  auto *fontLayout = new QHBoxLayout(fontBox);
  sample_ = new QLabel(QStringLiteral("1234567890"));
  sample_->setObjectName("fontSample");
  sample_->setMinimumWidth(110);
  auto *chooseFont = new QPushButton(ToQString(Str(StrId::ButtonChoose)));
  chooseFont->setObjectName("chooseFont");
  fontLayout->addWidget(sample_, 1);
  fontLayout->addWidget(chooseFont);
  right->addWidget(fontBox);

  auto *back = new QGroupBox(ToQString(Str(StrId::NumbersBackground)));
  auto *backLayout = new QGridLayout(back);
  back_ = Swatch("numbersBackColour", ToQString(Str(StrId::NumbersBackground)));
  gradient_ = new QCheckBox(ToQString(Str(StrId::Gradient)));
  gradient_->setObjectName("numbersGradient");
  gradientColour_ = Swatch("numbersGradientColour", ToQString(Str(StrId::Gradient)));
  backLayout->addWidget(back_, 0, 0);
  backLayout->addWidget(gradient_, 0, 1);
  backLayout->addWidget(gradientColour_, 0, 2);
  backLayout->setColumnStretch(3, 1);
  right->addWidget(back);
  right->addStretch();
  layout->addLayout(right);

  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
    if (loading_) return;
    const auto entry = static_cast<size_t>(item->data(0, kEntryRole).toInt());
    doc_.style.invertNumbers[entry] = item->checkState(0) == Qt::Checked ? 1 : 0;
    edited();
  });
  auto setAll = [this](uint8_t value) {
    doc_.style.invertNumbers.fill(value);
    refresh();
    edited();
  };
  connect(all, &QPushButton::clicked, this, [setAll] { setAll(1); });
  connect(none, &QPushButton::clicked, this, [setAll] { setAll(0); });
  auto bind = [this](ColourSwatch *swatch, uint32_t PuzzleStyle::*field) {
    connect(swatch, &ColourSwatch::colourChosen, this, [this, field](uint32_t c) {
      doc_.style.*field = c;
      edited();
    });
  };
  bind(text1_, &PuzzleStyle::textColor1);
  bind(text2_, &PuzzleStyle::textColor2);
  bind(back_, &PuzzleStyle::numbersBackColor);
  bind(gradientColour_, &PuzzleStyle::numbersGradientColor);
  connect(gradient_, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    doc_.style.numbersGradient = on ? 1 : 0;
    refresh();
    edited();
  });
  connect(chooseFont, &QPushButton::clicked, this, &StyleNumbersPage::chooseFont);
  refresh();
}

void StyleNumbersPage::refresh() {
  loading_ = true;
  const PuzzleStyle &s = doc_.style;
  RefreshColourTree(tree_, doc_, true);
  text1_->setColour(s.textColor1);
  text2_->setColour(s.textColor2);
  back_->setColour(s.numbersBackColor);
  gradientColour_->setColour(s.numbersGradientColor);
  gradient_->setChecked(s.numbersGradient != 0);
  gradient_->setEnabled(gradientAvailable_);
  gradientColour_->setEnabled(gradientAvailable_ && s.numbersGradient != 0);
  QFont sampleFont = FontFromRecord(s.numbersFont);
  // The stored height is the pixel height at 96 dots per inch; the sample shows that many pixels.
  if (s.numbersFont.height != 0) sampleFont.setPixelSize(std::abs(s.numbersFont.height));
  sample_->setFont(sampleFont);
  loading_ = false;
}

void StyleNumbersPage::takeFont(const QFont &font) {
  doc_.style.numbersFont = RecordFromFont(font, doc_.style.numbersFont);
  refresh();
  edited();
}

void StyleNumbersPage::chooseFont() {
  bool ok = false;
  const QFont font =
      QFontDialog::getFont(&ok, FontFromRecord(doc_.style.numbersFont), this, ToQString(Str(StrId::FontGroup)),
                           QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
  if (ok) takeFont(font);
}

StyleGridPage::StyleGridPage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited)
    : StylePage(doc, std::move(onEdited)) {
  auto *layout = new QHBoxLayout(this);

  auto *linesBox = new QGroupBox(ToQString(Str(StrId::LinesGroup)));
  auto *linesLayout = new QGridLayout(linesBox);
  lines_ = new QButtonGroup(this);
  const char *names[] = {"frameLine", "highlightLine", "pictureFrameLine"};
  const QString captions[] = {ToQString(Str(StrId::MainFrameLine)), ToQString(Str(StrId::HighlightedLines)),
                              ToQString(Str(StrId::PictureFrameLine))};
  for (int i = 0; i < 3; ++i) {
    auto *radio = new QRadioButton(captions[i]);
    radio->setObjectName(names[i]);
    lines_->addButton(radio, i);
    linesLayout->addWidget(radio, i, 0);
  }
  lines_->button(0)->setChecked(true);
  lineCombo_ = new QComboBox;
  lineCombo_->setObjectName("lineStyle");
  const QSize sampleSize(96, 14);
  lineCombo_->setIconSize(sampleSize);
  for (const auto &[width, style] : kLineSamples) lineCombo_->addItem(LineSampleIcon(width, style, sampleSize), {});
  linesLayout->addWidget(lineCombo_, 3, 0);

  auto *periodRow = new QHBoxLayout;
  period_ = new QComboBox;
  period_->setObjectName("period");
  period_->setEditable(true);
  for (int n = 2; n <= 15; ++n) period_->addItem(QString::number(n));
  period_->setInsertPolicy(QComboBox::NoInsert);
  auto *periodLabel = new QLabel(ToQString(Str(StrId::HighlightPeriod)));
  periodLabel->setBuddy(period_);
  periodRow->addWidget(periodLabel);
  periodRow->addWidget(period_);
  linesLayout->addLayout(periodRow, 4, 0);
  linesLayout->setRowStretch(5, 1);
  layout->addWidget(linesBox);

  auto *colours = new QGroupBox(ToQString(Str(StrId::ColoursGroup)));
  auto *coloursLayout = new QGridLayout(colours);
  frame_ = Swatch("frameColour", ToQString(Str(StrId::MainFrameLine)));
  grid_ = Swatch("gridColour", ToQString(Str(StrId::GridLine)));
  highlight_ = Swatch("highlightColour", ToQString(Str(StrId::HighlightedLines)));
  pictureFrame_ = Swatch("pictureFrameColour", ToQString(Str(StrId::PictureFrameLine)));
  background_ = Swatch("backgroundColour", ToQString(Str(StrId::BackgroundColour)));
  cursor_ = Swatch("cursorColour", ToQString(Str(StrId::CrosshairColour)));
  pictureBack_ = Swatch("pictureBackColour", ToQString(Str(StrId::PictureBackground)));
  cross_ = Swatch("crossColour", ToQString(Str(StrId::CrossColour)));
  int row = 0;
  for (ColourSwatch *s : {frame_, grid_, highlight_, pictureFrame_, background_, cursor_, pictureBack_, cross_}) {
    coloursLayout->addWidget(new QLabel(s->toolTip()), row, 0);
    coloursLayout->addWidget(s, row, 1);
    ++row;
  }
  coloursLayout->setRowStretch(row, 1);
  layout->addWidget(colours);

  connect(lines_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) showSelectedLine();
  });
  connect(lineCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_ || index < 0) return;
    LineStyle &line = selectedLine();
    line.width = kLineSamples[static_cast<size_t>(index)].first;
    line.style = kLineSamples[static_cast<size_t>(index)].second;
    edited();
  });
  connect(period_, &QComboBox::editTextChanged, this, [this](const QString &text) {
    if (loading_) return;
    ApplyHighlightPeriodText(doc_.style, text.toStdString());
    edited();
  });
  auto bindLine = [this](ColourSwatch *swatch, LineStyle PuzzleStyle::*line) {
    connect(swatch, &ColourSwatch::colourChosen, this, [this, line](uint32_t c) {
      (doc_.style.*line).colour = c;
      edited();
    });
  };
  bindLine(frame_, &PuzzleStyle::frameLine);
  bindLine(grid_, &PuzzleStyle::gridLine);
  bindLine(highlight_, &PuzzleStyle::highlightLine);
  bindLine(pictureFrame_, &PuzzleStyle::pictureFrameLine);
  auto bind = [this](ColourSwatch *swatch, uint32_t PuzzleStyle::*field) {
    connect(swatch, &ColourSwatch::colourChosen, this, [this, field](uint32_t c) {
      doc_.style.*field = c;
      edited();
    });
  };
  bind(background_, &PuzzleStyle::backgroundColor);
  bind(cursor_, &PuzzleStyle::cursorColor);
  bind(cross_, &PuzzleStyle::crossColor);
  connect(pictureBack_, &ColourSwatch::colourChosen, this, [this](uint32_t c) {
    doc_.model().palette[15] = c;
    edited();
  });
  refresh();
}

LineStyle &StyleGridPage::selectedLine() {
  switch (lines_->checkedId()) {
    case 1:
      return doc_.style.highlightLine;
    case 2:
      return doc_.style.pictureFrameLine;
    default:
      return doc_.style.frameLine;
  }
}

void StyleGridPage::showSelectedLine() {
  const bool wasLoading = loading_;
  loading_ = true;
  const LineStyle &line = selectedLine();
  int index = -1;
  for (size_t i = 0; i < kLineSamples.size(); ++i)
    if (kLineSamples[i] == std::pair{line.width, line.style}) index = static_cast<int>(i);
  lineCombo_->setCurrentIndex(index);
  loading_ = wasLoading;
}

void StyleGridPage::refresh() {
  loading_ = true;
  const PuzzleStyle &s = doc_.style;
  showSelectedLine();
  period_->setEditText(QString::fromStdString(HighlightPeriodText(s)));
  frame_->setColour(s.frameLine.colour);
  grid_->setColour(s.gridLine.colour);
  highlight_->setColour(s.highlightLine.colour);
  pictureFrame_->setColour(s.pictureFrameLine.colour);
  background_->setColour(s.backgroundColor);
  cursor_->setColour(s.cursorColor);
  pictureBack_->setColour(doc_.model().palette[15]);
  cross_->setColour(s.crossColor);
  loading_ = false;
}

StylePalettePage::StylePalettePage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited)
    : StylePage(doc, std::move(onEdited)) {
  auto *layout = new QHBoxLayout(this);
  auto *colours = new QGroupBox(ToQString(Str(StrId::PaletteColours)));
  auto *coloursLayout = new QVBoxLayout(colours);
  tree_ = MakeColourTree(false);
  coloursLayout->addWidget(tree_);
  layout->addWidget(colours);

  auto *right = new QVBoxLayout;
  auto *values = new QGroupBox(ToQString(Str(StrId::ColourComponents)));
  auto *valuesLayout = new QGridLayout(values);
  red_ = new QLabel;
  red_->setObjectName("red");
  green_ = new QLabel;
  green_->setObjectName("green");
  blue_ = new QLabel;
  blue_->setObjectName("blue");
  valuesLayout->addWidget(new QLabel(ToQString(Str(StrId::ComponentRed))), 0, 0);
  valuesLayout->addWidget(red_, 0, 1);
  valuesLayout->addWidget(new QLabel(ToQString(Str(StrId::ComponentGreen))), 1, 0);
  valuesLayout->addWidget(green_, 1, 1);
  valuesLayout->addWidget(new QLabel(ToQString(Str(StrId::ComponentBlue))), 2, 0);
  valuesLayout->addWidget(blue_, 2, 1);
  valuesLayout->setColumnStretch(1, 1);
  right->addWidget(values);
  change_ = new QPushButton(ToQString(Str(StrId::ButtonChange)));
  change_->setObjectName("change");
  standard_ = new QPushButton(ToQString(Str(StrId::StandardColour)));
  standard_->setObjectName("standard");
  load_ = new QPushButton(ToQString(Str(StrId::LoadStandardColours)));
  load_->setObjectName("load");
  right->addWidget(change_);
  right->addWidget(standard_);
  right->addWidget(load_);
  right->addStretch();
  layout->addLayout(right);

  connect(tree_, &QTreeWidget::currentItemChanged, this, &StylePalettePage::showSelection);
  connect(change_, &QPushButton::clicked, this, [this] {
    const int entry = selectedEntry();
    if (entry < 0) return;
    if (auto c = PickColour(doc_.model().palette[static_cast<size_t>(entry)], this, ToQString(Str(StrId::ColourDialogTitle))))
      setSelectedColour(*c);
  });
  connect(standard_, &QPushButton::clicked, this, [this] {
    const int entry = selectedEntry();
    if (entry >= 0) setSelectedColour(kDefaultPalette[static_cast<size_t>(entry)]);
  });
  connect(load_, &QPushButton::clicked, this, [this] {
    std::copy_n(kDefaultPalette.begin(), 15, doc_.model().palette.begin());
    refresh();
    edited();
  });
  refresh();
}

int StylePalettePage::selectedEntry() const {
  const QTreeWidgetItem *item = tree_->currentItem();
  return item ? item->data(0, kEntryRole).toInt() : -1;
}

void StylePalettePage::setSelectedColour(uint32_t colour) {
  const int entry = selectedEntry();
  if (entry < 0) return;
  doc_.model().palette[static_cast<size_t>(entry)] = colour;
  refresh();
  edited();
}

void StylePalettePage::showSelection() {
  const int entry = selectedEntry();
  const uint32_t c = entry >= 0 ? doc_.model().palette[static_cast<size_t>(entry)] : 0;
  red_->setText(entry >= 0 ? QString::number(c & 0xFF) : QString());
  green_->setText(entry >= 0 ? QString::number((c >> 8) & 0xFF) : QString());
  blue_->setText(entry >= 0 ? QString::number((c >> 16) & 0xFF) : QString());
  change_->setEnabled(entry >= 0);
  standard_->setEnabled(CanResetPaletteEntry(doc_.model().palette, entry));
  load_->setEnabled(CanLoadStandardPalette(doc_.model().palette));
}

void StylePalettePage::refresh() {
  loading_ = true;
  RefreshColourTree(tree_, doc_, false);
  showSelection();
  loading_ = false;
}

DefaultPalettePage::DefaultPalettePage(CPuzzleDoc &doc, std::function<void(StylePage *)> onEdited)
    : StylePage(doc, std::move(onEdited)), cellColour_(doc.style.monoCellColor) {
  auto *layout = new QVBoxLayout(this);
  auto *cells = new QGroupBox(ToQString(Str(StrId::MonoCellColourGroup)));
  auto *cellsLayout = new QGridLayout(cells);
  auto *note = new QLabel(ToQString(Str(StrId::MonoCellColourNote)));
  cell_ = Swatch("monoCellColour", ToQString(Str(StrId::MonoCellColour)));
  auto *standard = new QPushButton(ToQString(Str(StrId::StandardCellColour)));
  standard->setObjectName("standardCellColour");
  cellsLayout->addWidget(note, 0, 0, 1, 3);
  cellsLayout->addWidget(cell_, 1, 0);
  cellsLayout->addWidget(standard, 1, 1);
  cellsLayout->setColumnStretch(2, 1);
  layout->addWidget(cells);
  monoInvert_ = new QCheckBox(ToQString(Str(StrId::InvertMonoNumbers)));
  monoInvert_->setObjectName("monoInvertNumbers");
  layout->addWidget(monoInvert_);
  layout->addStretch();

  auto setCell = [this](uint32_t c) {
    cellColour_ = c;
    doc_.style.monoCellColor = c;
    refresh();
    edited();
  };
  connect(cell_, &ColourSwatch::colourChosen, this, setCell);
  connect(standard, &QPushButton::clicked, this, [setCell] { setCell(0x000000); });
  connect(monoInvert_, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    doc_.style.monoInvertNumbers = on ? 1 : 0;
    edited();
  });
  refresh();
}

void DefaultPalettePage::refresh() {
  loading_ = true;
  cell_->setColour(cellColour_);
  monoInvert_->setChecked(doc_.style.monoInvertNumbers != 0);
  loading_ = false;
}

// --- "Стиль" -------------------------------------------------------------------------------

CStyleDlg::CStyleDlg(CPuzzleDoc &doc, bool gradientAvailable, QWidget *parent) : QDialog(parent), doc_(doc) {
  setWindowTitle(ToQString(Str(StrId::StyleCaption)));
  setModal(true);
  doc_.beginStyleDialog();

  auto edited = [this](StylePage *source) { pageEdited(source); };
  tabs_ = new QTabWidget(this);
  pages_ = {new StyleNumbersPage(doc_, gradientAvailable, edited), new StyleGridPage(doc_, edited),
            new StylePalettePage(doc_, edited)};
  const StrId captions[] = {StrId::StylePageNumbers, StrId::StylePageGrid, StrId::StylePagePalette};
  for (size_t i = 0; i < pages_.size(); ++i) tabs_->addTab(pages_[i], ToQString(Str(captions[i])));

  auto *defaultStyle = new QPushButton(ToQString(Str(StrId::DefaultStyleButton)));
  defaultStyle->setObjectName("defaultStyle");
  defaultStyle->setAutoDefault(false);
  apply_ = new QPushButton(ToQString(Str(StrId::ButtonApply)));
  apply_->setObjectName("apply");
  apply_->setEnabled(false);
  apply_->setAutoDefault(false);
  auto *close = new QPushButton(ToQString(Str(StrId::ButtonClose)));
  close->setObjectName("close");
  close->setDefault(true);

  menu_ = new QMenu(QStringLiteral("Default Style"), this);
  applyDefault_ = menu_->addAction(ToQString(Str(StrId::DefaultStyleMenuApply)), this, &CStyleDlg::applyDefaultStyle);
  menu_->addAction(ToQString(Str(StrId::DefaultStyleMenuConfigure)), this,
                   [this] { goToDefaultStyle(doc_.configureDefaultStyleItem()); });
  menu_->addAction(ToQString(Str(StrId::DefaultStyleMenuFromCurrent)), this,
                   [this] { goToDefaultStyle(doc_.copyStyleToDefaultItem()); });
  connect(menu_, &QMenu::aboutToShow, this, [this] { applyDefault_->setEnabled(!doc_.styleIsDefault); });
  connect(defaultStyle, &QPushButton::clicked, this,
          [this, defaultStyle] { menu_->popup(defaultStyle->mapToGlobal(QPoint(0, defaultStyle->height()))); });
  connect(apply_, &QPushButton::clicked, this, [this] {
    doc_.applyStyleChanges();
    apply_->setEnabled(false);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(defaultStyle);
  buttons->addStretch();
  buttons->addWidget(apply_);
  buttons->addWidget(close);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  auto remembered = g_styleTabs.find(&doc_);
  if (remembered != g_styleTabs.end()) tabs_->setCurrentIndex(remembered->second);
}

void CStyleDlg::pageEdited(StylePage *source) {
  doc_.styleChanged();
  for (StylePage *page : pages_)
    if (page != source) page->refresh();
  apply_->setEnabled(true);
}

void CStyleDlg::refreshAll() {
  for (StylePage *page : pages_) page->refresh();
}

void CStyleDlg::applyDefaultStyle() {
  doc_.applyDefaultStyleItem();
  refreshAll();
  apply_->setEnabled(false);
}

void CStyleDlg::goToDefaultStyle(bool confirmed) {
  if (!confirmed) return;
  openDefaultStyleNext_ = true;
  accept();
}

void CStyleDlg::done(int result) {
  g_styleTabs[&doc_] = tabs_->currentIndex();
  doc_.endStyleDialog();
  QDialog::done(result);
}

// --- "Стиль по умолчанию" -----------------------------------------------------------------

CDefaultStyleDlg::CDefaultStyleDlg(CPuzzleDoc &scratch, bool &applyToMono, bool &applyToColour,
                                   std::function<void()> styleEdited, bool gradientAvailable, QWidget *parent)
    : QDialog(parent), scratch_(scratch), styleEdited_(std::move(styleEdited)) {
  setWindowTitle(ToQString(Str(StrId::DefaultStyleCaption)));
  setModal(true);

  auto edited = [this](StylePage *source) {
    scratch_.styleChanged();
    for (StylePage *page : pages_)
      if (page != source) page->refresh();
    if (styleEdited_) styleEdited_();
  };
  tabs_ = new QTabWidget(this);
  palettePage_ = new DefaultPalettePage(scratch_, edited);
  pages_ = {new StyleNumbersPage(scratch_, gradientAvailable, edited), new StyleGridPage(scratch_, edited),
            palettePage_};
  tabs_->addTab(pages_[0], ToQString(Str(StrId::StylePageNumbers)));
  tabs_->addTab(pages_[1], ToQString(Str(StrId::StylePageGrid)));
  tabs_->addTab(pages_[2], ToQString(Str(StrId::StylePagePalette)));

  auto *mono = new QCheckBox(ToQString(Str(StrId::ApplyToMonoPuzzles)));
  mono->setObjectName("applyDefaultStyleMono");
  mono->setChecked(applyToMono);
  auto *colour = new QCheckBox(ToQString(Str(StrId::ApplyToColourPuzzles)));
  colour->setObjectName("applyDefaultStyleColour");
  colour->setChecked(applyToColour);
  connect(mono, &QCheckBox::toggled, this, [&applyToMono](bool on) { applyToMono = on; });
  connect(colour, &QCheckBox::toggled, this, [&applyToColour](bool on) { applyToColour = on; });

  auto *help = new QPushButton(ToQString(Str(StrId::ButtonHelp)));
  help->setObjectName("help");
  help->setAutoDefault(false);
  auto *close = new QPushButton(ToQString(Str(StrId::ButtonClose)));
  close->setObjectName("close");
  close->setDefault(true);
  connect(help, &QPushButton::clicked, this, &CDefaultStyleDlg::helpRequested);
  // F1, the help key everywhere else in the program, is the button here.
  auto *helpKey = new QAction(this);
  helpKey->setShortcut(QKeySequence(Qt::Key_F1));
  addAction(helpKey);
  connect(helpKey, &QAction::triggered, help, &QPushButton::click);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto *checks = new QVBoxLayout;
  checks->addWidget(mono);
  checks->addWidget(colour);
  auto *buttons = new QHBoxLayout;
  buttons->addLayout(checks);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(close);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
}

void CDefaultStyleDlg::done(int result) {
  if (!closed_) {
    closed_ = true;
    CloseDefaultStyleDialog(scratch_, palettePage_->cellColour());
  }
  QDialog::done(result);
}

}  // namespace quadrill
