// The quadrill program: the application object's run from start-up to exit.
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"

int main(int argc, char *argv[]) {
  QElapsedTimer clock;
  clock.start();
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quadrill"));
  QApplication::setOrganizationName(QStringLiteral("Kelvarin"));
  // The desktop entry names the window's program.
  QGuiApplication::setDesktopFileName(QStringLiteral("quadrill"));
  // The interface is Russian, so Qt's own buttons and dialogs speak Russian too.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  const quadrill::CommandLine commandLine = quadrill::ParseCommandLine(QApplication::arguments());
  quadrill::QuadrillApp app(commandLine);
  // The icon theme's icon wins over the one built in (whose resources the application object loads).
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quadrill"), QIcon(QStringLiteral(":/icons/quadrill.png"))));
  if (const auto code = app.Start()) {
    app.Exit();
    return *code;
  }
  // A new user is shown the sample puzzles to choose one from, once the window is up.
  if (app.firstStart() && commandLine.file.isEmpty()) QTimer::singleShot(0, [&app] { app.openSamples(); });
  if (commandLine.timing)
    QTimer::singleShot(0, [&clock] { std::fprintf(stderr, "main window shown after %lld ms\n", clock.elapsed()); });
  const int code = QApplication::exec();
  app.Exit();
  return code;
}
