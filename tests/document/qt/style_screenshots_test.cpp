// Renders every page of the style dialogs to PNG files under the build folder, to look at them.
#include <gtest/gtest.h>

#include "document/puzzle_doc_fakes.h"
#include "document/qt/style_dialog.h"
#include "qt_test_app.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

TEST(Screenshots, StyleDialogs) {
  TestApp();
  DocFixture f;
  CPuzzleDoc doc(f.Services());
  doc.model().palette[5] = 0x3366CC;  // one renamed colour
  {
    CStyleDlg dlg(doc);
    SaveTabPages(dlg, dlg.tabs(), {"style-numbers", "style-grid", "style-palette"}, QUADRILL_SCREENSHOT_DIR);
    dlg.accept();
  }
  bool mono = true, colour = true;
  CDefaultStyleDlg dlg(doc, mono, colour, {});
  SaveTabPages(dlg, dlg.tabs(), {"default-style-numbers", "default-style-grid", "default-style-palette"},
               QUADRILL_SCREENSHOT_DIR);
  dlg.accept();
}

}  // namespace
