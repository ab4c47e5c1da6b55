// ExamplePuzzleHost on its own (no pages, so it runs in every build): the puzzle it makes, the colour
// requests it passes to its page with its control id, and input only while the puzzle is played.
#include <gtest/gtest.h>

#include <QTest>

#include "app/qt/app_fixture.h"
#include "document/puzzle_doc_fakes.h"
#include "tutorial/qt/example_puzzle_host.h"
#include "view/tools/crs_cell_tool.h"

namespace quadrill {
namespace {

using testing::ModalScript;

// A page that keeps one colour and records what it was asked.
class FakePage : public ExamplePaletteOwner {
 public:
  int colour = 0;
  std::vector<int> askedBy;
  std::vector<std::pair<int, int>> selected;  // colour, host id
  int ExampleColour(int hostId) const override {
    const_cast<FakePage *>(this)->askedBy.push_back(hostId);
    return colour;
  }
  void SelectExampleColour(int c, int hostId) override {
    selected.emplace_back(c, hostId);
    colour = c;
  }
};

class ExampleHostTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApp(); }
  std::unique_ptr<ExamplePuzzleHost> Make(ExampleId id, int controlId) {
    auto host = std::make_unique<ExamplePuzzleHost>(controlId, &page_, services_);
    host->setUp(GetExamplePuzzle(id));
    host->show();
    return host;
  }
  static void Click(ExamplePuzzleHost &h, Qt::MouseButton b, QPoint at) {
    QTest::mouseClick(h.view()->viewport(), b, Qt::NoModifier, at);
  }

  testing::FakeEnv env_;
  testing::ScriptedUi ui_;
  testing::ManualQueue queue_;
  SolverCounter solvers_;
  ExampleServices services_{env_, ui_, queue_, solvers_, [] { return RenderOptions{}; }};
  FakePage page_;
};

TEST_F(ExampleHostTest, MakesEachPuzzleInSolvingModeAtThePicturesSize) {
  for (const ExamplePuzzle &p : ExamplePuzzles()) {
    SCOPED_TRACE(std::string(p.name));
    auto host = Make(p.id, 1369);
    CPuzzleExampleDoc *doc = host->document();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->model().solvingMode);
    EXPECT_FALSE(doc->canUndo());
    ASSERT_EQ(doc->model().snapshot.size(), 1u);
    Grid picture;
    for (std::string_view row : p.rows)
      for (char ch : row) picture.push_back(ExampleCellColour(ch));
    EXPECT_EQ(doc->model().snapshot[0], picture) << "the picture waits in the snapshot";
    EXPECT_EQ(host->size(), host->view()->PictureSize());
    EXPECT_EQ(host->frame()->geometry(), host->rect());
    ASSERT_NE(host->pixelTool(), nullptr);
    EXPECT_TRUE(host->pixelTool()->checkAgainstSolution);
    // The whole puzzle is in the view: every grid cell's middle lies inside it.
    EXPECT_TRUE(host->view()->viewport()->rect().contains(host->view()->CellCenter(p.height - 1, p.width - 1)));
  }
}

TEST_F(ExampleHostTest, PaintsWithThePagesColourAndPassesAPickedOneWithItsId) {
  // C2's top row is blue and its third row black; each stroke asks the page for its colour.
  auto host = Make(ExampleId::C2, 1371);
  struct Case {
    int colour, row, col;
  };
  for (const Case c : {Case{12, 0, 0}, Case{0, 2, 2}, Case{1, 1, 2}}) {
    page_.colour = c.colour;
    page_.askedBy.clear();
    Click(*host, Qt::LeftButton, host->view()->CellCenter(c.row, c.col));
    EXPECT_EQ(host->document()->model().Cell(c.row, c.col), c.colour);
    ASSERT_FALSE(page_.askedBy.empty());
    EXPECT_EQ(page_.askedBy.back(), 1371);
  }
  // A right click on the grey number of the second row (reading order 1 3 1: the middle one).
  Click(*host, Qt::RightButton, host->view()->ClueCenter(ClueRef{true, 1, 1}));
  ASSERT_EQ(page_.selected.size(), 1u);
  EXPECT_EQ(page_.selected[0], (std::pair<int, int>{1, 1371}));
}

TEST_F(ExampleHostTest, ARefusedCellChangesNothingAndASolvedPuzzleIgnoresInput) {
  auto host = Make(ExampleId::T1, 1369);
  int solved = 0;
  QObject::connect(host.get(), &ExamplePuzzleHost::solved, [&] { ++solved; });
  {
    ModalScript script({[](QDialog &) { return false; }});
    Click(*host, Qt::LeftButton, host->view()->CellCenter(2, 0));  // empty in the picture
    ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 10000));
  }
  EXPECT_EQ(host->document()->model().Cell(2, 0), cell::Unknown);
  EXPECT_FALSE(host->document()->canUndo()) << "a refused move leaves no undo state behind";
  for (auto [r, c] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 2}})
    Click(*host, Qt::LeftButton, host->view()->CellCenter(r, c));
  EXPECT_EQ(solved, 1);
  EXPECT_FALSE(host->document()->model().solvingMode);
  const Grid shown = host->document()->model().grid;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) Click(*host, b, host->view()->CellCenter(1, 1));
  QTest::keyClick(host->view(), Qt::Key_Space);
  EXPECT_EQ(host->document()->model().grid, shown);
  EXPECT_FALSE(host->hint()) << "no hint for a solved puzzle";
  EXPECT_FALSE(host->undo()) << "nor undo: the game is over";
  host->restart();
  EXPECT_TRUE(host->document()->model().solvingMode);
  for (uint8_t c : host->document()->model().grid) EXPECT_EQ(c, cell::Unknown);
}

}  // namespace
}  // namespace quadrill
