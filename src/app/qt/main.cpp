// The quadrill program: the application object's run from start-up to exit.
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <cstdio>

#include "app/qt/interface_translator.h"
#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "platform/qt/qt_text.h"

int main(int argc, char *argv[]) {
  QElapsedTimer clock;
  clock.start();
  // Qt's file dialogs write their "Дата изменения" column in the system locale, which Qt
  // reads from the environment once: it reads Russian there. The environment is put back
  // at once for the C library and for the programs we start.
  const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray lcAll = qgetenv("LC_ALL");
  qputenv("LC_ALL", "ru_RU.UTF-8");
  QApplication qapp(argc, argv);
  static_cast<void>(QLocale::system());
  if (hadLcAll)
    qputenv("LC_ALL", lcAll);
  else
    qunsetenv("LC_ALL");
  std::setlocale(LC_ALL, "");
  QApplication::setApplicationName(QStringLiteral("Quadrill"));
  QApplication::setOrganizationName(QStringLiteral("Kelvarin"));
  // The desktop entry names the window's program.
  QGuiApplication::setDesktopFileName(QStringLiteral("quadrill"));
  // The interface is Russian, so Qt's own buttons and dialogs speak Russian too.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  quadrill::InterfaceTranslator missingTexts;
  QApplication::installTranslator(&missingTexts);
  // And their dates, month names and day names too (the file dialogs' columns, the
  // calendar), whatever the machine's locale is.
  QLocale::setDefault(quadrill::InterfaceLocale());
  const quadrill::CommandLine commandLine = quadrill::ParseCommandLine(QApplication::arguments());
  quadrill::QuadrillApp app(commandLine);
  // The icon theme's icon wins over the one built in (whose resources the application object loads).
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quadrill"), QIcon(QStringLiteral(":/icons/quadrill.png"))));
  if (const auto code = app.Start()) {
    app.Exit();
    return *code;
  }
  // Once the window is up: the rules dialog under its option, and a new user is shown the sample
  // puzzles to choose one from.
  QTimer::singleShot(0, [&app] { app.startupPrompts(); });
  if (commandLine.timing)
    QTimer::singleShot(0, [&clock] { std::fprintf(stderr, "main window shown after %lld ms\n", clock.elapsed()); });
  const int code = QApplication::exec();
  app.Exit();
  return code;
}
