// Printing, the print preview and the picture exports of a puzzle view.
#include "view/qt/puzzle_printing.h"

#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>

#include "common/format_text.h"
#include "common/strings.h"
#include "document/puzzle_doc.h"
#include "formats/puzzle_file.h"
#include "formats/safe_write.h"
#include "platform/qt/qt_text.h"
#include "view/qt/print_settings_dialog.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/qt/qpainter_canvas.h"
#include "view/qt/qt_picture_export.h"

namespace quadrill {

namespace {

std::map<const CPuzzleView *, PrintSettings> &SettingsTable() {
  static std::map<const CPuzzleView *, PrintSettings> table;
  return table;
}

std::string Today() {
  return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void PrepareView(PrintSettings &s, const CPuzzleView &view) {
  const CPuzzleDoc &doc = view.document();
  PreparePrintTexts(s, doc.title(), doc.model().width, doc.model().height, doc.summary.comments);
}

// Runs the settings dialog over `s`; "Сохранить" writes them to the store.
bool AskSettings(QWidget *parent, PrintSettings &s, SettingsStore &store) {
  PrintSettingsDialog dlg(s, [&store](const PrintSettings &chosen) { SavePrintSettings(store, chosen); }, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  s = dlg.Settings();
  return true;
}

void CannotOpen(QWidget *parent) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(Str(StrId::AppTitle)), ToQString(Str(StrId::CannotOpenFile)),
                  QMessageBox::Ok, parent);
  box.exec();
}

void ExportPicture(QWidget *parent, CPuzzleView &view, SettingsStore &store, bool bitmap) {
  QStringList suffixes;
  std::string filter(Str(bitmap ? StrId::BmpFilter : StrId::MetafileFilter));
  // Beside the metafiles the picture may go to PNG, SVG and PDF.
  if (!bitmap) {
    filter = filter.substr(0, filter.size() - 1);
    for (StrId more : {StrId::PictureFilterPng, StrId::PictureFilterSvg, StrId::PictureFilterPdf}) filter += Str(more);
    filter += "|";
  }
  QFileDialog dlg(parent);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QtFilter(filter, &suffixes));
  dlg.setDefaultSuffix(suffixes.value(0));
  dlg.selectFile(ToQString(SuggestedExportName(view.document().title())));
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &suffixes](const QString &chosen) {
    const int i = dlg.nameFilters().indexOf(chosen);
    if (i >= 0 && i < suffixes.size()) dlg.setDefaultSuffix(suffixes[i]);
  });
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  const std::string path = dlg.selectedFiles().front().toStdString();
  std::optional<PictureFormat> format = bitmap ? PictureFormat::Bmp : PictureFormatFromPath(path);
  if (!format || *format == PictureFormat::Bmp) format = bitmap ? PictureFormat::Bmp : PictureFormat::Wmf;
  PrintSettings settings = ViewPrintSettings(view, store);
  PrepareView(settings, view);
  const QScreen *screen = QGuiApplication::primaryScreen();
  const QSize px = screen ? screen->geometry().size() : QSize(1280, 1024);
  const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : kScreenDpi;
  const Size page{MulDiv(px.width(), kTwipsPerInch, dpi), MulDiv(px.height(), kTwipsPerInch, dpi)};
  std::string error;
  if (!WritePictureFile(path, *format, SourceOf(view), settings, bitmap ? 100 : view.zoomPercent(), page, error))
    CannotOpen(parent);
}

}  // namespace

PrintSettings &ViewPrintSettings(CPuzzleView &view, const SettingsStore &store) {
  auto &table = SettingsTable();
  auto it = table.find(&view);
  if (it == table.end()) {
    PrintSettings s;
    LoadPrintSettings(store, s);
    it = table.emplace(&view, s).first;
    QObject::connect(&view, &QObject::destroyed, [key = &view] { SettingsTable().erase(key); });
  }
  return it->second;
}

void PreparePrintTexts(PrintSettings &s, const std::string &title, int width, int height, const std::string &comment) {
  s.fileNameText = title.substr(0, title.find('{'));
  s.dateText = Today();
  s.sizeText = std::to_string(width) + " x " + std::to_string(height);
  if (s.commentText.empty()) s.commentText = comment;
}

PrintSource SourceOf(const CPuzzleView &view) {
  const CPuzzleDoc &doc = view.document();
  return PrintSource{doc.model(), doc.style, doc.drawingResources(), view.state().variantIndex, view.gridShown()};
}

Size PrinterPageTwips(const QPrinter &printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  const int offX = page.left() - paper.left(), offY = page.top() - paper.top();
  const int res = printer.resolution();
  return {MulDiv(paper.width() - 4 * offX, kTwipsPerInch, res), MulDiv(paper.height() - 4 * offY, kTwipsPerInch, res)};
}

PrintedPage PaintPrintedPage(QPainter &painter, const QPrinter &printer, const PrintSource &source,
                             const PrintSettings &settings) {
  const Size page = PrinterPageTwips(printer);
  const QtTextMeasurer measurer;
  const PrintedPage laid = LayOutPage(source, settings, page, measurer);
  CanvasMapping map;
  map.num = printer.resolution();
  map.den = kTwipsPerInch;
  map.originX = 0;
  map.originY = page.cy;
  QPainterCanvas canvas(painter, map);
  DrawPage(canvas, source, laid);
  return laid;
}

bool PrintOnPrinter(QPrinter &printer, const PrintSource &source, const PrintSettings &settings, PrintedPage *laidOut) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const PrintedPage laid = PaintPrintedPage(painter, printer, source, settings);
  if (laidOut) *laidOut = laid;
  return painter.end();
}

bool WritePictureFile(const std::string &path, PictureFormat format, const PrintSource &source,
                      const PrintSettings &settings, int zoom, Size screenPage, std::string &error) {
  const QtTextMeasurer measurer;
  std::vector<uint8_t> bytes;
  switch (format) {
    case PictureFormat::Bmp: bytes = BmpPicture(source, measurer); break;
    case PictureFormat::Wmf: bytes = PlaceableMetafile(source, zoom, measurer); break;
    case PictureFormat::Emf: bytes = EnhancedMetafile(source, settings, screenPage, measurer); break;
    case PictureFormat::Svg:
      bytes = SvgPicture(source, measurer, zoom, settings.fileNameText, settings.commentText);
      break;
    default:
      if (!RenderWithQt(source, format, zoom, measurer, bytes, error)) return false;
  }
  return WriteFileSafely(path, bytes, error);
}

QString QtFilter(const std::string &filter, QStringList *suffixes) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList names;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    names << parts[i];
    if (suffixes) suffixes->append(parts[i + 1].section(QLatin1Char('.'), -1));
  }
  return names.join(QStringLiteral(";;"));
}

void RunPrintCommand(QWidget *parent, CPuzzleView &view, SettingsStore &store, Command id) {
  PrintSettings &settings = ViewPrintSettings(view, store);
  switch (id) {
    case Command::FilePrint:
    case Command::FilePrintDirect: {
      PrepareView(settings, view);
      QPrinter printer(QPrinter::HighResolution);
      QPrintDialog dlg(&printer, parent);
      if (dlg.exec() != QDialog::Accepted) return;
      PrintSettings chosen = settings;
      if (!AskSettings(parent, chosen, store)) return;
      settings = chosen;
      if (!PrintOnPrinter(printer, SourceOf(view), settings))
        QMessageBox::warning(parent, ToQString(Str(StrId::AppTitle)), ToQString(Str(StrId::CannotRunCommand)));
      view.Refresh();
      return;
    }
    case Command::FilePrintPreview: {
      PrepareView(settings, view);
      auto *preview = new CPuzzlePreviewView(view, store, parent);
      if (!preview->Preview()) {
        delete preview;
        QMessageBox::warning(parent, ToQString(Str(StrId::AppTitle)), ToQString(Str(StrId::CannotRunCommand)));
        return;
      }
      CPuzzleDoc &doc = view.document();
      if (doc.model().solvingMode && !doc.timerPaused()) doc.toggleTimerPause();
      preview->show();
      return;
    }
    case Command::SaveMetafile:
    case Command::SaveBmp:
      ExportPicture(parent, view, store, id == Command::SaveBmp);
      return;
    default:
      return;
  }
}

bool PrintFileFromCommandLine(const std::string &path, const std::string &printerName, const SettingsStore &store,
                              std::string &error) {
  PuzzleFileData d;
  FileKind kind;
  if (!LoadPuzzleFile(path, d, kind, error)) return false;
  const QPrinterInfo info = printerName.empty() ? QPrinterInfo::defaultPrinter()
                                                : QPrinterInfo::printerInfo(ToQString(printerName));
  if (info.isNull()) {
    error = printerName.empty() ? std::string(Str(StrId::PrintNoDefaultPrinter))
                                : FormatStr(StrId::PrintNoSuchPrinter, {printerName});
    return false;
  }
  PrintSettings settings;
  LoadPrintSettings(store, settings);
  const std::string name = path.substr(path.find_last_of('/') + 1);
  PreparePrintTexts(settings, name, d.model.width, d.model.height, d.summary.comments);
  const DrawingResources resources = DescribeDrawingResources(d.style, d.model.palette);
  QPrinter printer(info, QPrinter::HighResolution);
  if (!PrintOnPrinter(printer, PrintSource{d.model, d.style, resources, 0, true}, settings)) {
    const std::string printerShown = info.printerName().toStdString();
    error = FormatStr(StrId::PrintCannotStart, {printerShown});
    return false;
  }
  return true;
}

CPuzzlePreviewView::CPuzzlePreviewView(CPuzzleView &view, SettingsStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window), view_(view), store_(store), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQString(Str(StrId::PreviewCaption)) + QStringLiteral(" - ") + ToQString(view.document().title()));
  if (!printer_->isValid()) return;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_ = new QToolBar(this);
  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  layout->addWidget(bar_);
  layout->addWidget(preview_);
  QPointer<CPuzzleView> target(&view);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this, target](QPrinter *printer) {
    if (!target) return;
    QPainter painter(printer);
    PaintPrintedPage(painter, *printer, SourceOf(*target), ViewPrintSettings(*target, store_));
    ++painted_;
  });
  bar_->addAction(ToQString(Str(StrId::PreviewPrint)), this, [this, target, parent] {
    if (target) RunPrintCommand(parent, *target, store_, Command::FilePrint);
    close();
  });
  bar_->addAction(ToQString(Str(StrId::PreviewZoomIn)), preview_, [this] { preview_->zoomIn(); });
  bar_->addAction(ToQString(Str(StrId::PreviewZoomOut)), preview_, [this] { preview_->zoomOut(); });
  bar_->addAction(ToQString(Str(StrId::PreviewClose)), this, &QWidget::close);
  bar_->addAction(ToQString(Str(StrId::PreviewSetup)), this, [this, target] {
    if (!target) return;
    PrintSettings &s = ViewPrintSettings(*target, store_);
    if (AskSettings(this, s, store_)) preview_->updatePreview();
  });
  resize(900, 800);
}

CPuzzlePreviewView::~CPuzzlePreviewView() = default;

}  // namespace quadrill
