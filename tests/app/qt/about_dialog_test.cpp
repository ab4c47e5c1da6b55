// The about box: the program's name, the build's version, the licence and the libraries' credits.
#include "app/qt/about_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "common/format_text.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"
#include "qt_test_app.h"

namespace quadrill {
namespace {

TEST(AboutDialog, NamesTheProgramVersionLicenceAndLibraries) {
  testing::TestApp();
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), ToQString(Str(StrId::AboutCaption)));
  auto *label = dialog.findChild<QLabel *>(QStringLiteral("aboutText"));
  ASSERT_NE(label, nullptr);
  const QString text = label->text();
  for (const std::string &part : {std::string(Str(StrId::AppTitle)), FormatStr(StrId::AboutVersion, {QUADRILL_VERSION}),
                                  std::string("GNU General Public License"),
                                  FormatStr(StrId::AboutCreditQt, {qVersion()}), std::string("Liberation")})
    EXPECT_TRUE(text.contains(ToQString(part).toHtmlEscaped())) << part;
}

}  // namespace
}  // namespace quadrill
