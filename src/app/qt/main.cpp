// The quadrill program: the application object's run from start-up to exit.
#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "platform/qt/qt_text.h"

int main(int argc, char *argv[]) {
  QElapsedTimer clock;
  clock.start();
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quadrill"));
  QApplication::setOrganizationName(QStringLiteral("Kelvarin"));
  // The interface is Russian, so Qt's own buttons and dialogs speak Russian too.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  // And their dates, month names and day names too (the file dialogs' columns, the
  // calendar), whatever the machine's locale is.
  QLocale::setDefault(quadrill::InterfaceLocale());
  const quadrill::CommandLine commandLine = quadrill::ParseCommandLine(QApplication::arguments());
  quadrill::QuadrillApp app(commandLine);
  if (const auto code = app.Start()) {
    app.Exit();
    return *code;
  }
  if (commandLine.timing)
    QTimer::singleShot(0, [&clock] { std::fprintf(stderr, "main window shown after %lld ms\n", clock.elapsed()); });
  const int code = QApplication::exec();
  app.Exit();
  return code;
}
