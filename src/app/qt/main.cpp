// The quadrill program: the application object's run from start-up to exit.
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "app/qt/interface_translator.h"
#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "library/qt/html_page_host.h"
#include "library/qt/navigator.h"
#include "platform/qt/qt_text.h"

namespace {

// Milliseconds since the kernel started this process (its start time in /proc, in clock ticks
// since boot), so that --timing also counts the loading of the libraries before main(); -1
// where /proc cannot tell.
long long MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::string field;
  size_t pos = close + 2;
  for (int n = 3; n <= 22; ++n) {  // field 22 is the start time
    const size_t end = text.find(' ', pos);
    if (end == std::string::npos) return -1;
    field = text.substr(pos, end - pos);
    pos = end + 1;
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double startS = std::stod(field) / double(sysconf(_SC_CLK_TCK));
  return static_cast<long long>((double(now.tv_sec) + now.tv_nsec / 1e9 - startS) * 1000.0);
}

}  // namespace

int main(int argc, char *argv[]) {
  QElapsedTimer clock;
  clock.start();
  // Qt's file dialogs write their "Дата изменения" column in the system locale, which Qt
  // reads from the environment once: it reads Russian there. The environment is put back
  // at once for the C library and for the programs we start.
  const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray lcAll = qgetenv("LC_ALL");
  qputenv("LC_ALL", "ru_RU.UTF-8");
  // The pages' WebEngine starts later, with the first page shown; what it needs beforehand.
  quadrill::PreparePageHost();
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
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("quadrill"), QIcon(QStringLiteral(":/icons/quadrill.png"))));
  if (const auto code = app.Start()) {
    app.Exit();
    return *code;
  }
  if (commandLine.timing) {
    QTimer::singleShot(0, [&clock] {
      std::fprintf(stderr, "main window shown after %lld ms (%lld ms after the process started)\n", clock.elapsed(),
                   MsSinceProcessStart());
    });
    // And the start page, once its page has loaded and the fill's scripts have run.
    if (quadrill::CNavigatorFrame *navigator = app.frame()->NavigatorFrame()) {
      quadrill::CNavigatorView *view = navigator->view();
      QObject::connect(view, &quadrill::HtmlPageHost::pageLoaded, view, [view, &clock] {
        view->runScript(QStringLiteral("true"), [&clock](const QVariant &) {
          std::fprintf(stderr, "start page filled after %lld ms (%lld ms after the process started)\n", clock.elapsed(),
                       MsSinceProcessStart());
        });
      });
    }
  }
  // Once the window is up (and timed): the rules dialog under its option, and a new user is shown
  // the sample puzzles to choose one from.
  QTimer::singleShot(0, [&app] { app.startupPrompts(); });
  const int code = QApplication::exec();
  app.Exit();
  return code;
}
