// The print commands in the program: the preview window of the active puzzle with its bar, the
// view's print settings read from the settings store, and the commands' enabling.
#include <QToolBar>
#include <QPrintPreviewWidget>

#include "app_fixture.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"
#include "view/qt/puzzle_printing.h"

namespace quadrill::testing {
namespace {

TEST_F(QuadrillAppTest, PreviewShowsThePageInItsOwnWindowWithTheBarAndLeavesTheScreenLayout) {
  const std::string file = SharedFile("webpbn-color-00047.jcross");
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no sample puzzles";
  QuadrillApp app(Args({QString::fromStdString(file)}));
  ASSERT_FALSE(app.Start().has_value());
  CMainFrame &frame = *app.frame();
  CPuzzleView *view = frame.ActiveView();
  ASSERT_NE(view, nullptr);
  for (Command c : {Command::FilePrint, Command::FilePrintPreview, Command::SaveMetafile, Command::SaveBmp})
    EXPECT_TRUE(frame.Action(c)->isEnabled()) << static_cast<int>(c);

  // A view starts from the stored settings.
  PrintSettings stored;
  stored.placement = 7;
  stored.printSize = true;
  ASSERT_TRUE(SavePrintSettings(app.store(), stored));
  EXPECT_EQ(ViewPrintSettings(*view, app.store()).placement, 7);
  EXPECT_TRUE(ViewPrintSettings(*view, app.store()).printSize);

  const Size before = view->layout().totalSize;
  frame.OnCommand(Command::FilePrintPreview);
  CPuzzlePreviewView *preview = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *p = qobject_cast<CPuzzlePreviewView *>(w); p && p->isVisible()) preview = p;
  ASSERT_NE(preview, nullptr);
  for (int i = 0; i < 20 && preview->PagesPainted() == 0; ++i) QTest::qWait(20);
  EXPECT_GT(preview->PagesPainted(), 0);
  QStringList texts;
  for (QAction *a : preview->Bar()->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({ToQString(Str(StrId::PreviewPrint)), ToQString(Str(StrId::PreviewZoomIn)),
                                ToQString(Str(StrId::PreviewZoomOut)), ToQString(Str(StrId::PreviewClose)),
                                ToQString(Str(StrId::PreviewSetup))}));
  const qreal zoom = preview->Preview()->zoomFactor();
  preview->Bar()->actions()[1]->trigger();
  EXPECT_GT(preview->Preview()->zoomFactor(), zoom);
  // The header texts were filled for the page: the title without its braces and the size.
  const PrintSettings &s = ViewPrintSettings(*view, app.store());
  EXPECT_EQ(s.fileNameText.find('{'), std::string::npos);
  EXPECT_EQ(s.sizeText, "31 x 18");
  QPointer<CPuzzlePreviewView> gone(preview);
  preview->Bar()->actions()[3]->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  // The screen layout was never touched.
  EXPECT_EQ(view->layout().totalSize, before);
  app.Exit();
}

}  // namespace
}  // namespace quadrill::testing
