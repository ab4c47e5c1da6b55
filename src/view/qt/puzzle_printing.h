// Printing a puzzle on one page, its print preview window, the picture exports, and printing a
// file from the command line, all drawn by the renderer through the QPainter canvas or our
// own writers.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "common/commands.h"
#include "platform/print_settings.h"
#include "platform/settings_store.h"
#include "view/picture_export.h"
#include "view/print_page.h"

class QPrinter;
class QPainter;
class QPrintPreviewWidget;
class QToolBar;

namespace quadrill {

class CPuzzleDoc;
class CPuzzleView;

// A view's print settings: read from the store the first time they are asked for, which is
// when the view is first printed or exported, and kept as long as the view lives.
PrintSettings &ViewPrintSettings(CPuzzleView &view, const SettingsStore &store);

// The texts of the header: the title cut before "{", today's short date, "W x H", and the
// document's comment when the comment text is empty.
void PreparePrintTexts(PrintSettings &settings, const std::string &title, int width, int height,
                       const std::string &comment);

// What the view shows, for drawing the printed form.
PrintSource SourceOf(const CPuzzleView &view);

// The page area in twips: the physical page less four times the unprintable offset on each axis.
Size PrinterPageTwips(const QPrinter &printer);
// Lays out and draws the page on a painter already begun on the printer.
PrintedPage PaintPrintedPage(QPainter &painter, const QPrinter &printer, const PrintSource &source,
                             const PrintSettings &settings);
// Prints the one page; false when the printer would not start.
bool PrintOnPrinter(QPrinter &printer, const PrintSource &source, const PrintSettings &settings,
                    PrintedPage *laidOut = nullptr);

// 57607, 57608, 57609, 32786 and 32802 for the active view.
void RunPrintCommand(QWidget *parent, CPuzzleView &view, SettingsStore &store, Command id);

// Writes the picture of the format at `path` through the one safe write; the enhanced
// metafile is the printed page of `screenPage` twips. False with the reason when it cannot.
bool WritePictureFile(const std::string &path, PictureFormat format, const PrintSource &source,
                      const PrintSettings &settings, int zoom, Size screenPage, std::string &error);

// The save dialogs' filters ("Name (*.x)|*.x|...||") in Qt's form, and the extension of each.
QString QtFilter(const std::string &filter, QStringList *suffixes = nullptr);

// /p FILE and /pt FILE PRINTER: prints the file on the default (or named) printer with the
// saved print settings, without a window. False with a one-line reason.
bool PrintFileFromCommandLine(const std::string &path, const std::string &printerName, const SettingsStore &store,
                              std::string &error);

// The print preview ("CPuzzlePreviewView"): the page as the printer will get it, with the bar's
// print, zoom, close and settings buttons. It lives until it is closed.
class CPuzzlePreviewView : public QWidget {
  Q_OBJECT
 public:
  CPuzzlePreviewView(CPuzzleView &view, SettingsStore &store, QWidget *parent = nullptr);
  ~CPuzzlePreviewView() override;
  QPrintPreviewWidget *Preview() const { return preview_; }
  QToolBar *Bar() const { return bar_; }
  int PagesPainted() const { return painted_; }

 private:
  CPuzzleView &view_;
  SettingsStore &store_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget *preview_ = nullptr;
  QToolBar *bar_ = nullptr;
  int painted_ = 0;
};

}  // namespace quadrill
