#include "view/import/qt/import_wizard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "common/strings.h"
#include "platform/qt/help_request.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

constexpr int kHandle = 5;
constexpr QSize kBoxSize(320, 240);
constexpr QSize kPreviewSize(180, 180);

QColor PaletteColour(uint32_t colorref) {
  return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

// Each "%ld" in turn takes the next number.
QString FillNumbers(QString text, std::initializer_list<int> numbers) {
  qsizetype at = 0;
  for (const int n : numbers) {
    at = text.indexOf(QStringLiteral("%ld"), at);
    if (at < 0) break;
    const QString digits = QString::number(n);
    text.replace(at, 3, digits);
    at += digits.size();
  }
  return text;
}


QString ZoomText(int zoom) {
  return FillNumbers(ToQString(Str(StrId::ImportZoomFormat)), {zoom}).replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The zoom buttons' pictures, drawn here: a magnifier with "+" or "-", and four corners
// closing in on a frame for fitting the picture.
QIcon ZoomIcon(char kind) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 60, 90);
  if (kind == 'f') {
    p.setPen(QPen(ink, 1.5));
    p.drawRect(QRectF(4.5, 4.5, 7, 7));
    for (const auto &[x, y, dx, dy] : {std::array{1, 1, 1, 1}, {15, 1, -1, 1}, {1, 15, 1, -1}, {15, 15, -1, -1}}) {
      p.drawLine(QPointF(x, y), QPointF(x + 3 * dx, y));
      p.drawLine(QPointF(x, y), QPointF(x, y + 3 * dy));
    }
    return QIcon(pixmap);
  }
  p.setPen(QPen(ink, 1.6));
  p.setBrush(QColor(230, 240, 250));
  p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
  p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
  p.setPen(QPen(ink, 1.4));
  p.drawLine(QPointF(3.8, 6.25), QPointF(8.7, 6.25));
  if (kind == '+') p.drawLine(QPointF(6.25, 3.8), QPointF(6.25, 8.7));
  return QIcon(pixmap);
}

// The picture box's scroll area: a line step of one pixel and a page step of a tenth of the
// range plus one. QScrollArea sets its own steps whenever it lays out its scroll bars, so they
// are put back after each of those moments.
class PictureScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool event(QEvent *e) override {
    const bool handled = QScrollArea::event(e);
    FixSteps();
    return handled;
  }
  bool eventFilter(QObject *watched, QEvent *e) override {
    const bool handled = QScrollArea::eventFilter(watched, e);
    FixSteps();
    return handled;
  }
  void resizeEvent(QResizeEvent *e) override {
    QScrollArea::resizeEvent(e);
    FixSteps();
  }

 private:
  void FixSteps() {
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
      bar->setSingleStep(1);
      bar->setPageStep((bar->maximum() - bar->minimum()) / 10 + 1);
    }
  }
};

}  // namespace

QString PictureSizeText(QSize size) {
  if (size.isEmpty()) return {};
  return FillNumbers(ToQString(Str(StrId::ImportPictureSize)), {size.width(), size.height()});
}

// "Описание|*.a;*.b|...||" as a Qt file dialog filter.
QString ImportFileFilter() {
  const QStringList parts = ToQString(Str(StrId::ImportPictureFilter)).split('|', Qt::SkipEmptyParts);
  QStringList listed;
  for (qsizetype i = 1; i < parts.size(); i += 2)
    for (const QString &pattern : parts[i].split(';')) listed << pattern.toLower();
  // What else the plug-ins read (WebP, TIFF, SVG...), by their usual suffixes.
  QStringList more;
  for (const QByteArray &format : QImageReader::supportedImageFormats()) {
    const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    if (!listed.contains(pattern) && !more.contains(pattern)) more << pattern;
  }
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    if (i == 0 && !more.isEmpty()) patterns += ';' + more.join(';');
    patterns.replace(';', ' ');
    // "Пиктограммы (*.ico)" names its patterns already, as Qt reads them.
    if (parts[i].endsWith(QStringLiteral("(") + patterns + QStringLiteral(")")))
      out << parts[i];
    else
      out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(QStringLiteral(";;"));
}

CPicture::Reporter MessageBoxReporter(QWidget *parent) {
  return [parent](std::string_view caption, std::string_view text) {
    QMessageBox::critical(parent, ToQString(caption), ToQString(text));
  };
}

// --- CImageFileDlg ---------------------------------------------------------------------------

CImageFileDlg::CImageFileDlg(QWidget *parent, const QString &directory)
    : QFileDialog(parent, ToQString(Str(StrId::ImportPictureCaption)), directory, ImportFileFilter()) {
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  resize(820, 480);  // room for the list's columns beside the preview
  setAcceptMode(QFileDialog::AcceptOpen);
  preview_ = new PicturePreview(QSize(160, 160));
  size_ = new QLabel;
  connect(preview_, &PicturePreview::pictureLoaded, size_,
          [this](QSize size) { size_->setText(PictureSizeText(size)); });
  if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
    auto *column = new QVBoxLayout;
    column->addWidget(preview_);
    column->addWidget(size_);
    column->addStretch();
    grid->addLayout(column, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  connect(this, &QFileDialog::currentChanged, this, &CImageFileDlg::ShowPreview);
  // A name typed into the name field shows its picture too, once it names a file.
  if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
    connect(name, &QLineEdit::textEdited, this, &CImageFileDlg::NameTyped);
}

void CImageFileDlg::ShowPreview(const QString &path) {
  if (!QFileInfo(path).isFile()) {
    preview_->SetPath(QString());
    size_->clear();
    return;
  }
  if (path != preview_->path()) size_->clear();
  preview_->SetPath(path);
}

void CImageFileDlg::NameTyped(const QString &text) {
  const QString name = text.trimmed();
  if (name.isEmpty()) return;
  const QFileInfo info(QFileInfo(name).isAbsolute() ? name : directory().filePath(name));
  if (info.isFile()) ShowPreview(info.absoluteFilePath());
}

QString CImageFileDlg::GetPicture(QWidget *parent, const QString &directory) {
  CImageFileDlg dialog(parent, directory);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// --- ImageSelectBox ---------------------------------------------------------------------------

ImageSelectBox::ImageSelectBox(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setAutoFillBackground(false);
}

void ImageSelectBox::SetPicture(const QImage &image) {
  image_ = image;
  selection_ = {0, 0, image.width() - 1, image.height() - 1};
  const int fit = FitZoom(kBoxSize);
  // Never more than four times the picture (up to 100 %) or its fitted size (above).
  maxZoomSide_ = 4 * std::max(image.width(), image.height()) * std::max(100, fit) / 100;
  zoom_ = 100;
  if (!SetZoom(fit)) SetZoom(100);
  update();
}

int ImageSelectBox::FitZoom(QSize box) const {
  if (image_.isNull()) return 100;
  return static_cast<int>(std::min(static_cast<double>(box.width()) / image_.width(),
                                   static_cast<double>(box.height()) / image_.height()) *
                          100);
}

bool ImageSelectBox::SetZoom(int percent) {
  if (percent <= 4) return false;
  if (!image_.isNull() && std::max(image_.width(), image_.height()) * static_cast<qint64>(percent) / 100 > maxZoomSide_)
    return false;
  zoom_ = percent;
  updateGeometry();
  resize(sizeHint());
  update();
  return true;
}

void ImageSelectBox::SetSelection(const PixelRect &rect) {
  selection_ = ClampRegion(rect, image_.width(), image_.height());
  update();
}

QSize ImageSelectBox::sizeHint() const {
  if (image_.isNull()) return {1, 1};
  return {std::max(1, image_.width() * zoom_ / 100), std::max(1, image_.height() * zoom_ / 100)};
}

QRect ImageSelectBox::DisplayRect() const {
  const auto lo = [this](int v) { return static_cast<int>(std::floor(v * zoom_ / 100.0)); };
  const auto hi = [this](int v) { return static_cast<int>(std::ceil((v + 1) * zoom_ / 100.0)); };
  return QRect(QPoint(lo(selection_.left), lo(selection_.top)),
               QPoint(hi(selection_.right) - 1, hi(selection_.bottom) - 1));
}

QPoint ImageSelectBox::ToPicture(QPoint display) const {
  const QSize s = sizeHint();
  const int x = std::clamp(display.x(), 0, s.width() - 1), y = std::clamp(display.y(), 0, s.height() - 1);
  return {std::min(x * 100 / zoom_, image_.width() - 1), std::min(y * 100 / zoom_, image_.height() - 1)};
}

int ImageSelectBox::HandleAt(QPoint p) const {
  const QRect r = DisplayRect();
  const QPoint handles[8] = {r.topLeft(),    QPoint(r.center().x(), r.top()), r.topRight(),
                             QPoint(r.right(), r.center().y()), r.bottomRight(), QPoint(r.center().x(), r.bottom()),
                             r.bottomLeft(), QPoint(r.left(), r.center().y())};
  for (int i = 0; i < 8; ++i)
    if (std::abs(p.x() - handles[i].x()) <= kHandle && std::abs(p.y() - handles[i].y()) <= kHandle) return i;
  return -1;
}

void ImageSelectBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(kImportBackground));
  if (image_.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100);
  p.drawImage(QRect(QPoint(0, 0), sizeHint()), image_);
  const QRect r = DisplayRect();
  QPen dash(Qt::black, 1, Qt::DotLine);
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  const QPoint handles[8] = {r.topLeft(),    QPoint(r.center().x(), r.top()), r.topRight(),
                             QPoint(r.right(), r.center().y()), r.bottomRight(), QPoint(r.center().x(), r.bottom()),
                             r.bottomLeft(), QPoint(r.left(), r.center().y())};
  for (const QPoint &h : handles) p.fillRect(QRect(h.x() - 2, h.y() - 2, kHandle, kHandle), Qt::black);
}

void ImageSelectBox::mousePressEvent(QMouseEvent *e) {
  if (image_.isNull() || e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  dragHandle_ = HandleAt(at);
  if (dragHandle_ < 0) {
    dragHandle_ = 8;
    anchor_ = ToPicture(at);
    selection_ = {anchor_.x(), anchor_.y(), anchor_.x(), anchor_.y()};
  }
  update();
}

void ImageSelectBox::mouseMoveEvent(QMouseEvent *e) {
  const QPoint at = e->position().toPoint();
  if (dragHandle_ < 0) {
    static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                              Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int h = HandleAt(at);
    setCursor(h < 0 ? Qt::CrossCursor : shapes[h]);
    return;
  }
  const QPoint p = ToPicture(at);
  switch (dragHandle_) {
    case 0: selection_.left = p.x(), selection_.top = p.y(); break;
    case 1: selection_.top = p.y(); break;
    case 2: selection_.right = p.x(), selection_.top = p.y(); break;
    case 3: selection_.right = p.x(); break;
    case 4: selection_.right = p.x(), selection_.bottom = p.y(); break;
    case 5: selection_.bottom = p.y(); break;
    case 6: selection_.left = p.x(), selection_.bottom = p.y(); break;
    case 7: selection_.left = p.x(); break;
    default: selection_ = {anchor_.x(), anchor_.y(), p.x(), p.y()}; break;
  }
  update();
}

void ImageSelectBox::mouseReleaseEvent(QMouseEvent *e) {
  if (dragHandle_ < 0 || e->button() != Qt::LeftButton) return;
  dragHandle_ = -1;
  PixelRect r{std::min(selection_.left, selection_.right), std::min(selection_.top, selection_.bottom),
              std::max(selection_.left, selection_.right), std::max(selection_.top, selection_.bottom)};
  if (r.Width() < 5 || r.Height() < 5) r = {0, 0, image_.width() - 1, image_.height() - 1};
  selection_ = r;
  update();
  emit selectionChanged();
}

// --- ImportResultPreview ----------------------------------------------------------------------

ImportResultPreview::ImportResultPreview(QWidget *parent) : QWidget(parent) {
  setFixedSize(kPreviewSize);
}

void ImportResultPreview::SetCells(const ImportCells &cells, const std::array<uint32_t, kPaletteSize> &palette) {
  cells_ = cells;
  palette_ = palette;
  update();
}

void ImportResultPreview::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(kImportBackground));
  if (cells_.width <= 0 || cells_.height <= 0) return;
  const int c = std::min((width() - 4) / cells_.width, (height() - 4) / cells_.height);
  if (c <= 0) return;
  const int x0 = (width() - c * cells_.width) / 2, y0 = (height() - c * cells_.height) / 2;
  for (int y = 0; y < cells_.height; ++y)
    for (int x = 0; x < cells_.width; ++x) {
      const uint8_t v = cells_.cells[static_cast<size_t>(y * cells_.width + x)];
      const QColor colour = v == 15 ? QColor(Qt::white) : v == 0 ? QColor(Qt::black) : PaletteColour(palette_[v]);
      p.fillRect(x0 + x * c, y0 + y * c, c, c, colour);
    }
}

// --- CImportImgPage ---------------------------------------------------------------------------

CImportImgPage::CImportImgPage(CImportImgWizard &wizard, bool colour) : wizard_(wizard), colour_(colour) {
  setTitle(ToQString(Str(colour ? StrId::ImportColourTitle : StrId::ImportBlackWhiteTitle)));
  box_ = new ImageSelectBox;
  scroll_ = new PictureScrollArea;
  scroll_->setWidget(box_);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setFixedSize(kBoxSize + QSize(4, 4));
  QPalette background = scroll_->palette();
  background.setColor(QPalette::Window, QColor(kImportBackground));
  scroll_->setPalette(background);
  scroll_->setBackgroundRole(QPalette::Window);

  width_ = new QSpinBox;
  height_ = new QSpinBox;
  for (QSpinBox *s : {width_, height_}) {
    s->setRange(kImportMinSide, kImportMaxSide);
    s->setValue(5);
  }
  keep_ = new QCheckBox(ToQString(Str(StrId::ImportKeepProportions)));
  keep_->setChecked(true);
  zoomBox_ = new QComboBox;
  zoomBox_->setEditable(true);
  zoomBox_->setInsertPolicy(QComboBox::NoInsert);  // a typed zoom is applied, not added to the list
  for (int z : {10, 25, 50, 75, 100, 150, 200}) zoomBox_->addItem(ZoomText(z));
  auto *plus = new QPushButton(QStringLiteral("+"));
  auto *minus = new QPushButton(QStringLiteral("-"));
  auto *fit = new QPushButton(ToQString(Str(StrId::ImportZoomFit)));
  for (QPushButton *b : {plus, minus, fit}) b->setAutoDefault(false);
  plus->setIcon(ZoomIcon('+'));
  minus->setIcon(ZoomIcon('-'));
  fit->setIcon(ZoomIcon('f'));
  preview_ = new ImportResultPreview;

  auto *sizes = new QGridLayout;
  sizes->addWidget(new QLabel(ToQString(Str(StrId::ImportWidth))), 0, 0);
  sizes->addWidget(width_, 0, 1);
  sizes->addWidget(new QLabel(ToQString(Str(StrId::ImportHeight))), 1, 0);
  sizes->addWidget(height_, 1, 1);
  sizes->addWidget(keep_, 2, 0, 1, 2);
  if (!colour) {
    brightness_ = new QSlider(Qt::Horizontal);
    brightness_->setRange(0, 255);
    brightness_->setValue(kDefaultBrightness);
    sizes->addWidget(new QLabel(ToQString(Str(StrId::ImportBrightness))), 3, 0);
    sizes->addWidget(brightness_, 3, 1);
    connect(brightness_, &QSlider::valueChanged, this, [this] { Convert(); });
  } else {
    // The row stays empty, so that both pages have the same geometry.
    sizes->setRowMinimumHeight(3, QSlider(Qt::Horizontal).sizeHint().height());
  }
  auto *right = new QVBoxLayout;
  right->addLayout(sizes);
  right->addWidget(preview_, 0, Qt::AlignHCenter);
  right->addStretch();
  auto *zoomRow = new QHBoxLayout;
  zoomRow->addWidget(new QLabel(ToQString(Str(StrId::ImportZoom))));
  zoomRow->addWidget(zoomBox_);
  zoomRow->addWidget(plus);
  zoomRow->addWidget(minus);
  zoomRow->addWidget(fit);
  zoomRow->addStretch();
  auto *left = new QVBoxLayout;
  left->addWidget(scroll_);
  left->addLayout(zoomRow);
  left->addStretch();
  auto *layout = new QHBoxLayout(this);
  // The picture box keeps its size and the zoom row stays below it on both pages.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->addLayout(left);
  layout->addLayout(right);

  connect(width_, &QSpinBox::valueChanged, this, &CImportImgPage::WidthChanged);
  connect(height_, &QSpinBox::valueChanged, this, &CImportImgPage::HeightChanged);
  connect(keep_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) SelectionChanged();
  });
  connect(box_, &ImageSelectBox::selectionChanged, this, &CImportImgPage::SelectionChanged);
  connect(plus, &QPushButton::clicked, this, [this] {
    box_->SetZoom(box_->zoom() + 5);
    ShowZoom();
  });
  connect(minus, &QPushButton::clicked, this, [this] {
    box_->SetZoom(box_->zoom() - 5);
    ShowZoom();
  });
  connect(fit, &QPushButton::clicked, this, [this] {
    box_->SetZoom(box_->FitZoom(kBoxSize));
    ShowZoom();
  });
  connect(zoomBox_, &QComboBox::textActivated, this, &CImportImgPage::ApplyZoomText);
  // Enter in the zoom box applies the typed zoom; it must not reach the wizard's Finish button.
  zoomBox_->lineEdit()->installEventFilter(this);
}

void CImportImgPage::initializePage() {
  if (wizard_.imagePath != loadedPath_) {
    loadedPath_ = wizard_.imagePath;
    CPicture picture(wizard_.reporter);
    QImage image;
    if (picture.LoadFromFile(loadedPath_)) image = picture.image();
    pixels_ = ToPixelBuffer(image);
    box_->SetPicture(image);
    SelectionChanged();
  } else {
    Convert();
  }
  ShowZoom();
}

bool CImportImgPage::eventFilter(QObject *watched, QEvent *event) {
  if (watched == zoomBox_->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ApplyZoomText(zoomBox_->lineEdit()->text());
      return true;
    }
  }
  return QWizardPage::eventFilter(watched, event);
}

void CImportImgPage::ShowZoom() {
  zoomBox_->setEditText(ZoomText(box_->zoom()));
}

void CImportImgPage::ApplyZoomText(const QString &text) {
  QString t = text;
  t.remove('%');
  bool ok = false;
  const int zoom = t.trimmed().toInt(&ok);
  if (ok) box_->SetZoom(zoom);
  ShowZoom();
}

void CImportImgPage::SelectionChanged() {
  const PixelRect s = box_->selection();
  const CellSize size = pixels_.width > 0 ? ComputeDefaultSize(s.Width(), s.Height()) : CellSize{5, 5};
  updating_ = true;
  width_->setValue(std::clamp(size.width, kImportMinSide, kImportMaxSide));
  height_->setValue(std::clamp(size.height, kImportMinSide, kImportMaxSide));
  updating_ = false;
  Convert();
}

void CImportImgPage::WidthChanged(int value) {
  if (updating_) return;
  if (keep_->isChecked() && pixels_.width > 0) {
    updating_ = true;
    height_->setValue(ProportionalHeight(value, box_->selection().Width(), box_->selection().Height()));
    updating_ = false;
  }
  Convert();
}

void CImportImgPage::HeightChanged(int value) {
  if (updating_) return;
  if (keep_->isChecked() && pixels_.width > 0) {
    updating_ = true;
    width_->setValue(ProportionalWidth(value, box_->selection().Width(), box_->selection().Height()));
    updating_ = false;
  }
  Convert();
}

void CImportImgPage::Convert() {
  ImportSettings settings;
  settings.region = box_->selection();
  settings.target = {width_->value(), height_->value()};
  settings.colour = colour_;
  settings.brightness = brightness_ ? brightness_->value() : kDefaultBrightness;
  settings.palette = wizard_.palette;
  wizard_.resultCells = ConvertPicture(pixels_, settings);
  preview_->SetCells(wizard_.resultCells, wizard_.palette);
}

// --- CImportImgStart --------------------------------------------------------------------------

CImportImgStart::CImportImgStart(CImportImgWizard &wizard) : wizard_(wizard) {
  setTitle(ToQString(Str(StrId::ImportStartTitle)));
  auto *text = new QLabel(ToQString(Str(StrId::ImportStartText)));
  text->setWordWrap(true);
  blackWhite_ = new QRadioButton(ToQString(Str(StrId::ImportBlackWhite)));
  colour_ = new QRadioButton(ToQString(Str(StrId::ImportColour)));
  blackWhite_->setChecked(true);
  path_ = new QLineEdit;
  path_->setReadOnly(true);
  auto *browse = new QPushButton(ToQString(Str(StrId::ImportBrowse)));
  browse->setAutoDefault(false);
  preview_ = new PicturePreview(QSize(160, 160));
  size_ = new QLabel;
  connect(preview_, &PicturePreview::pictureLoaded, size_,
          [this](QSize size) { size_->setText(PictureSizeText(size)); });
  auto *pathRow = new QHBoxLayout;
  pathRow->addWidget(path_);
  pathRow->addWidget(browse);
  auto *left = new QVBoxLayout;
  left->addWidget(text);
  left->addWidget(blackWhite_);
  left->addWidget(colour_);
  left->addLayout(pathRow);
  left->addStretch();
  auto *right = new QVBoxLayout;
  right->addWidget(preview_);
  right->addWidget(size_);
  right->addStretch();
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  connect(browse, &QPushButton::clicked, this, &CImportImgStart::Browse);
}

void CImportImgStart::initializePage() {
  path_->setText(wizard_.imagePath);
  ShowPreview();
}

void CImportImgStart::Browse() {
  const QString path = CImageFileDlg::GetPicture(this, QFileInfo(wizard_.imagePath).path());
  if (path.isEmpty()) return;
  wizard_.imagePath = path;
  path_->setText(path);
  ShowPreview();
}

void CImportImgStart::ShowPreview() {
  // Errors are the conversion page's to report; the preview just stays white.
  if (wizard_.imagePath != preview_->path()) size_->clear();
  preview_->SetPath(wizard_.imagePath);
}

bool CImportImgStart::validatePage() {
  wizard_.isBlackWhite = blackWhite_->isChecked();
  return true;
}

int CImportImgStart::nextId() const {
  return colour_->isChecked() ? CImportImgWizard::ColourPage : CImportImgWizard::BlackWhitePage;
}

// --- CImportImgWizard -------------------------------------------------------------------------

CImportImgWizard::CImportImgWizard(const QString &path, const std::array<uint32_t, kPaletteSize> &pal,
                                   CPicture::Reporter report, QWidget *parent)
    : QWizard(parent), imagePath(path), palette(pal), reporter(std::move(report)) {
  setWindowTitle(ToQString(Str(StrId::ImportWizardCaption)));
  setWizardStyle(QWizard::ClassicStyle);
  start_ = new CImportImgStart(*this);
  bandW_ = new CImportImgPage(*this, false);
  colourPage_ = new CImportImgPage(*this, true);
  // Room for the conversion pages' titles on two lines, which the wizard's own size leaves out.
  setMinimumHeight(450);
  setPage(StartPage, start_);
  setPage(BlackWhitePage, bandW_);
  setPage(ColourPage, colourPage_);
  setStartId(StartPage);
  // "Справка" opens the page about turning a picture into a puzzle.
  setOption(QWizard::HaveHelpButton);
  setButtonText(QWizard::HelpButton, ToQString(Str(StrId::ButtonHelp)));
  connect(this, &QWizard::helpRequested, this, [this] { RequestHelp(this, HelpTopic::ImportPicture); });
  auto *helpKey = new QAction(this);  // F1 as everywhere else in the program
  helpKey->setShortcut(QKeySequence(Qt::Key_F1));
  addAction(helpKey);
  connect(helpKey, &QAction::triggered, this, &QWizard::helpRequested);
}

}  // namespace quadrill
