// Making a puzzle in the real window: drawing with the picture tools, the floating selection and
// the clipboard, typing clues, saving, and the solver finding the drawn picture again.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

#include "app/qt/main_frame.h"
#include "app_fixture.h"
#include "view/import/qt/import_wizard.h"
#include "document/puzzle_doc.h"
#include "platform/qt/qt_text.h"
#include "view/qt/child_frame.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/qt/size_dialog.h"
#include "view/tools/picture_dib.h"
#include "view/tools/picture_tools.h"

namespace quadrill {
namespace {

using testing::ClickButton;
using testing::ModalScript;
using testing::WaitFor;

// '.' white, '#' colour 0, another hexadecimal digit that colour.
std::vector<std::string> Rows(const PuzzleModel &m) {
  std::vector<std::string> rows;
  if (!m.HasGrid()) return rows;
  for (int r = 0; r < m.height; ++r) {
    std::string s;
    for (int c = 0; c < m.width; ++c) {
      const uint8_t v = m.Cell(r, c);
      s += v == cell::White ? '.' : v == 0 ? '#' : "0123456789abcde"[v & 0x0F];
    }
    rows.push_back(s);
  }
  return rows;
}

std::vector<std::vector<int>> Numbers(const std::vector<ClueLine> &lines) {
  std::vector<std::vector<int>> out;
  for (const auto &l : lines) {
    std::vector<int> v;
    for (const auto &c : l.clues) v.push_back(c.number);
    out.push_back(v);
  }
  return out;
}

class EditTest : public testing::PuzzleWindowTest {
 protected:
  // A new puzzle, without the question how to start it.
  void NewPuzzle() {
    app_ = std::make_unique<QuadrillApp>(Args({}));
    ASSERT_FALSE(app_->Start().has_value());
    app_->options().chooseModeForNewPuzzle = false;
    app_->frame()->OnCommand(Command::FileNew);
    ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
    doc_ = &app_->frame()->ChildFrames().front()->document();
    view_ = app_->frame()->ActiveView();
    ASSERT_NE(view_, nullptr);
    view_->grab();
  }
  // A picture puzzle opened for editing.
  void OpenForEditing(const std::vector<std::string> &rows, const char *name = "edit.jcd") {
    OpenPuzzle(WritePuzzle(name, rows));
    app_->frame()->OnCommand(Command::EditPicture);
    ASSERT_TRUE(view_->PictureEditing());
    view_->grab();
  }
  void Drag(int r0, int c0, int r1, int c1, Qt::MouseButton b = Qt::LeftButton) {
    DragTo(view_->CellCenter(r0, c0), view_->CellCenter(r1, c1), b);
  }
  void DragTo(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton) {
    MoveTo(from);
    QTest::mousePress(Port(), b, Qt::NoModifier, from);
    MoveTo(to, b);
    QTest::mouseRelease(Port(), b, Qt::NoModifier, to);
  }
  void Key(Qt::Key key, const QString &text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view_, &press);
  }
  CommandState State(Command id) { return app_->frame()->StateOf(id); }
};

TEST_F(EditTest, DrawTypeSaveReopenAndSolve) {
  NewPuzzle();
  ASSERT_TRUE(view_->PictureEditing()) << "a new puzzle starts in picture editing";
  // "Размеры": ten by ten.
  {
    ModalScript answer({[](QDialog &d) {
      auto *dialog = qobject_cast<CPuzzleSizeDlg *>(&d);
      if (!dialog) return false;
      dialog->widthBox()->setEditText("10");
      dialog->heightBox()->setEditText("10");
      return ClickButton(d, ToQString(Str(StrId::SizeDialogClose)));
    }});
    app_->frame()->OnCommand(Command::PuzzleSize);
    ASSERT_TRUE(answer.done());
  }
  ASSERT_EQ(doc_->model().width, 10);
  ASSERT_EQ(doc_->model().height, 10);
  view_->grab();

  // Pencil (the tool a view starts with), line, rectangle, and the fill inside the rectangle.
  EXPECT_TRUE(State(Command::DrawPencil).checked);
  Drag(0, 0, 0, 3);
  app_->frame()->OnCommand(Command::DrawLine);
  EXPECT_TRUE(State(Command::DrawLine).checked);
  EXPECT_FALSE(State(Command::DrawPencil).checked);
  Drag(2, 0, 2, 9);
  app_->frame()->OnCommand(Command::DrawRectangle);
  Drag(4, 1, 7, 4);
  app_->frame()->OnCommand(Command::DrawFill);
  Cell(Qt::LeftButton, 5, 2);
  const std::vector<std::string> drawn = {"####......", "..........", "##########", "..........", ".####.....",
                                          ".####.....", ".####.....", ".####.....", "..........", ".........."};
  EXPECT_EQ(Rows(doc_->model()), drawn);
  EXPECT_EQ(doc_->undoCount(), 5u) << "the size and one undo state per drawing";
  // The clues follow the picture.
  EXPECT_EQ(Numbers(doc_->model().rowLines),
            (std::vector<std::vector<int>>{{4}, {}, {10}, {}, {4}, {4}, {4}, {4}, {}, {}}));
  EXPECT_EQ(Numbers(doc_->model().colLines)[1], (std::vector<int>{1, 1, 4}));

  // Clue editing (F4): the picture tools are off, the clue cursor types. Row 0's 4 goes with
  // Backspace and comes back typed into the gap that opens.
  app_->frame()->OnCommand(Command::EditNumbers);
  EXPECT_FALSE(State(Command::DrawFill).enabled);
  EXPECT_TRUE(State(Command::EditNumbers).checked);
  Click(Qt::LeftButton, view_->ClueCenter({true, 0, 0}));
  ASSERT_TRUE(view_->ClueCursorState().on);
  ASSERT_TRUE(view_->ClueCaret().has_value());
  Key(Qt::Key_Backspace);
  EXPECT_TRUE(doc_->model().rowLines[0].clues.empty());
  EXPECT_TRUE(view_->ClueCursorState().gap);
  EXPECT_EQ(view_->state().clueGap, (ClueGap{true, 0, 0}));
  Key(Qt::Key_4, "4");
  EXPECT_EQ(Numbers(doc_->model().rowLines)[0], std::vector<int>{4});
  EXPECT_FALSE(doc_->model().HasGrid()) << "typing clues discards the picture";
  EXPECT_TRUE(app_->frame()->Action(Command::Undo)->isEnabled());

  const QString path = dir_.path() + "/drawn.jcd";
  ASSERT_TRUE(doc_->doSave(path.toStdString(), true));
  PuzzleFileData data;
  FileKind kind;
  std::string error;
  ASSERT_TRUE(LoadPuzzleFile(path.toStdString(), data, kind, error)) << error;
  EXPECT_EQ(Numbers(data.model.rowLines), Numbers(doc_->model().rowLines));
  EXPECT_EQ(Numbers(data.model.colLines), Numbers(doc_->model().colLines));
  // Reopened in the window, as a game of the same clues.
  const auto rows = Numbers(doc_->model().rowLines), cols = Numbers(doc_->model().colLines);
  ASSERT_TRUE(app_->openFile(path.toStdString()));
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u) << "the saved puzzle replaced the new one";
  const CPuzzleDoc &reopened = app_->frame()->ChildFrames().front()->document();
  EXPECT_EQ(Numbers(reopened.model().rowLines), rows);
  EXPECT_EQ(Numbers(reopened.model().colLines), cols);

  QProcess cli;
  cli.start(QStringLiteral(QUADRILL_CLI), {"solve", path, "--all"});
  ASSERT_TRUE(cli.waitForFinished(60000));
  const QString out = QString::fromUtf8(cli.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QString::fromStdString([&] {
    std::string all;
    for (const auto &r : drawn) all += r + "\n";
    return all;
  }())))
      << out.toStdString();
}

// A shape's preview redraws only the cells that changed, and the picture is then the same as
// one drawn whole.
TEST_F(EditTest, PreviewPictureMatchesAWholeRedraw) {
  OpenForEditing({"#.#.#.#.", ".4.4.4.4", "#.#.#.#.", "........", "..####..", "........"});
  for (const Command tool : {Command::DrawLine, Command::DrawEllipse, Command::DrawRectangle}) {
    SCOPED_TRACE(CommandId(tool));
    app_->frame()->OnCommand(tool);
    MoveTo(view_->CellCenter(0, 0));
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(0, 0));
    MoveTo(view_->CellCenter(5, 7), Qt::LeftButton);
    // The offscreen window is not exposed: the picture the undo made stale is drawn at a grab.
    view_->grab();
    const int redraws = view_->pictureRedraws();
    MoveTo(view_->CellCenter(4, 6), Qt::LeftButton);
    MoveTo(view_->CellCenter(3, 5), Qt::LeftButton);
    view_->grab();
    EXPECT_EQ(view_->pictureRedraws(), redraws) << "no whole redraw while dragging";
    const QImage incremental = view_->Picture();
    view_->Refresh(false);
    view_->grab();
    EXPECT_EQ(view_->Picture(), incremental);
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(3, 5));
    app_->frame()->OnCommand(Command::Undo);
  }
}

TEST_F(EditTest, ShapeDragFillsTheStatusPanesAndEachToolHasItsCursor) {
  OpenForEditing(std::vector<std::string>(6, "......"));
  app_->frame()->OnCommand(Command::DrawRectangle);
  MoveTo(view_->CellCenter(1, 1));
  QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(1, 1));
  MoveTo(view_->CellCenter(3, 4), Qt::LeftButton);
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::CellPosition), "(2,2) (5,5)") << "the anchor while dragging";
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::ShapeSize), "4x3");
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(3, 4));
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::ShapeSize), "");
  // Over the grid each picture tool shows a cursor drawn for it.
  std::vector<QImage> seen;
  for (const Command tool : {Command::DrawPencil, Command::DrawLine, Command::DrawFill, Command::PickColour}) {
    app_->frame()->OnCommand(tool);
    MoveTo(view_->CellCenter(5, 5));
    MoveTo(view_->CellCenter(4, 5));
    const QPixmap cursor = Port()->cursor().pixmap();
    ASSERT_FALSE(cursor.isNull()) << CommandId(tool);
    for (const QImage &other : seen) EXPECT_NE(cursor.toImage(), other) << CommandId(tool);
    seen.push_back(cursor.toImage());
  }
}

TEST_F(EditTest, ModesEnableTheirCommands) {
  OpenPuzzle(WritePuzzle("modes.jcd", {"#.#", ".#.", "#.#"}));
  ASSERT_TRUE(doc_->model().solvingMode);
  EXPECT_FALSE(State(Command::DrawPencil).enabled);
  EXPECT_FALSE(State(Command::SelectAll).enabled);
  EXPECT_TRUE(State(Command::PencilTool).enabled);
  app_->frame()->OnCommand(Command::EditPicture);
  EXPECT_TRUE(State(Command::EditPicture).checked);
  EXPECT_TRUE(State(Command::DrawPencil).enabled);
  EXPECT_TRUE(State(Command::DrawPencil).checked);
  EXPECT_TRUE(State(Command::SelectAll).enabled);
  EXPECT_FALSE(State(Command::Copy).enabled) << "no selection yet";
  EXPECT_FALSE(State(Command::PencilTool).enabled);
  EXPECT_EQ(app_->frame()->Action(Command::EditPicture)->shortcut(), QKeySequence("F3"));
  EXPECT_EQ(app_->frame()->Action(Command::EditNumbers)->shortcut(), QKeySequence("F4"));
  // The picture tool is shared by the panes of a split window.
  app_->frame()->OnCommand(Command::WindowSplit);
  app_->frame()->OnCommand(Command::DrawEllipse);
  for (CPuzzleView *pane : app_->frame()->ActiveChildFrame()->splitter()->Panes())
    EXPECT_NE(dynamic_cast<const EllipseTool *>(pane->PictureTool()), nullptr);
}

TEST_F(EditTest, TheSelectionHangsOverTheEdgeAndKeepsOnlyTheInside) {
  OpenForEditing({"##..", "##..", "....", "...."});
  app_->frame()->OnCommand(Command::SelectArea);
  Drag(0, 0, 1, 1);
  ASSERT_TRUE(view_->Selection().Exists());
  EXPECT_TRUE(State(Command::Copy).enabled);
  EXPECT_TRUE(app_->frame()->Action(Command::Copy)->isEnabled()) << "Ctrl+C works at once";
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"....", "....", "....", "...."}));
  // Its picture is drawn again for a new zoom and a new palette.
  const QSize before = view_->SelectionImage().size();
  view_->ApplyZoom(view_->zoomPercent() * 2);
  const QSize after = view_->SelectionImage().size();
  EXPECT_NEAR(after.width(), 2 * before.width(), 2);
  EXPECT_NEAR(after.height(), 2 * before.height(), 2);
  // Most of it shows the pixels' colour, between the hatch and the grid lines.
  const auto share = [&](QColor c) {
    const QImage &image = view_->SelectionImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == c;
    return static_cast<double>(n) / (image.width() * image.height());
  };
  EXPECT_GT(share(QColor(0, 0, 0)), 0.4);
  doc_->model().palette[0] = Rgb(0, 0, 200);
  EXPECT_GT(share(QColor(0, 0, 200)), 0.4);
  doc_->model().palette[0] = kDefaultPalette[0];
  const size_t undo = doc_->undoCount();
  // Dragged by its top-left pixel to the bottom-right cell: three of its pixels hang outside.
  DragTo(view_->CellCenter(0, 0), view_->CellCenter(3, 3));
  EXPECT_EQ(view_->Selection().row, 3);
  EXPECT_EQ(view_->Selection().col, 3);
  EXPECT_EQ(doc_->undoCount(), undo) << "moving pushes nothing";
  // A click off the fragment puts it down.
  Cell(Qt::LeftButton, 0, 0);
  EXPECT_FALSE(view_->Selection().Exists());
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"....", "....", "....", "...#"}));
  EXPECT_EQ(doc_->model().rowLines[3].clues.size(), 1u);
  // One undo brings back the picture as it was before the lift.
  app_->frame()->OnCommand(Command::Undo);
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"##..", "##..", "....", "...."}));
}

TEST_F(EditTest, CopyOffersTheFourBitBitmap) {
  OpenForEditing({"#4.", "...", "..#", "#..", ".#.", "..."});
  app_->frame()->OnCommand(Command::SelectArea);
  Drag(0, 0, 4, 2);
  ASSERT_EQ(view_->Selection().rows, 5);
  ASSERT_EQ(view_->Selection().cols, 3);
  const std::vector<uint8_t> pixels = view_->Selection().pixels;
  app_->frame()->OnCommand(Command::Copy);
  const QMimeData *data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasImage());
  const QByteArray bmp = data->data("image/bmp");
  const std::vector<uint8_t> dib = MakeFragmentDib(pixels, 5, 3, doc_->model().palette);
  ASSERT_EQ(bmp.size(), static_cast<qsizetype>(14 + dib.size()));
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 14, bmp.end()), dib);
  EXPECT_EQ(static_cast<uint8_t>(bmp[14 + 20]), 20) << "image size: five rows of four bytes";
  // Cut leaves the lifted cells empty.
  app_->frame()->OnCommand(Command::Cut);
  EXPECT_FALSE(view_->Selection().Exists());
  EXPECT_EQ(Rows(doc_->model())[0], "...");
  // The copied picture pastes back as a new fragment at the top-left corner.
  ASSERT_TRUE(State(Command::Paste).enabled);
  app_->frame()->OnCommand(Command::Paste);
  ASSERT_TRUE(view_->Selection().Exists());
  EXPECT_EQ(view_->Selection().pixels, pixels);
}

TEST_F(EditTest, PasteMapsRefusesAndIgnores) {
  OpenForEditing({"....", "....", "...."});
  // Black and white become 0 and 15; a picture wider than the puzzle may enlarge it.
  QImage bw(5, 2, QImage::Format_RGB32);
  bw.fill(Qt::white);
  bw.setPixelColor(0, 0, Qt::black);
  bw.setPixelColor(4, 1, Qt::black);
  QApplication::clipboard()->setImage(bw);
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, ToQString(Str(StrId::ButtonYes))); }});
    app_->frame()->OnCommand(Command::Paste);
    EXPECT_TRUE(answer.done()) << "32954 asked";
  }
  EXPECT_EQ(doc_->model().width, 5);
  ASSERT_TRUE(view_->Selection().Exists());
  EXPECT_EQ(view_->Selection().pixels, (std::vector<uint8_t>{0, 15, 15, 15, 15, 15, 15, 15, 15, 0}));
  EXPECT_TRUE(State(Command::SelectArea).checked) << "paste switches to the selection tool";
  Cell(Qt::LeftButton, 2, 2);
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"#....", "....#", "....."}));

  // Over 80 x 80: 32955, nothing changes.
  const size_t undo = doc_->undoCount();
  QImage big(100, 100, QImage::Format_RGB32);
  big.fill(Qt::black);
  QApplication::clipboard()->setImage(big);
  {
    QString text;
    ModalScript answer({[&](QDialog &d) {
      for (QLabel *l : d.findChildren<QLabel *>()) text += l->text();
      return ClickButton(d, "OK");
    }});
    app_->frame()->OnCommand(Command::Paste);
    EXPECT_TRUE(answer.done());
    EXPECT_TRUE(text.contains(ToQString(Str(StrId::PasteTooLarge))));
  }
  EXPECT_EQ(doc_->undoCount(), undo);
  EXPECT_FALSE(view_->Selection().Exists());
  EXPECT_EQ(Rows(doc_->model())[0], "#....");

  // Text on the clipboard: nothing to paste.
  QApplication::clipboard()->setText("12");
  EXPECT_FALSE(State(Command::Paste).enabled);
  view_->OnCommand(Command::Paste);
  EXPECT_EQ(doc_->undoCount(), undo);
  EXPECT_FALSE(view_->Selection().Exists());
}

// 32801 after its file prompt: the import wizard on the file; Finish places the converted cells as
// the floating selection at the top-left corner and the zoom fits the window; Cancel changes nothing.
TEST_F(EditTest, ImportPlacesTheWizardsCellsAsTheSelection) {
  OpenForEditing({"....", "....", "...."});
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(1, 0, QColor(0, 0, 255));
  picture.setPixelColor(2, 1, Qt::black);
  const QString path = dir_.path() + "/picture.png";
  ASSERT_TRUE(picture.save(path));
  const size_t undo = doc_->undoCount();
  {
    ModalScript cancel({[](QDialog &) { return false; }});
    EXPECT_FALSE(view_->ImportPictureFile(path));
  }
  EXPECT_EQ(doc_->undoCount(), undo);
  EXPECT_FALSE(view_->Selection().Exists());
  EXPECT_FALSE(doc_->isModified());
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"....", "....", "...."}));
  {
    // The wizard offers "Справка" (the help tests open its topic) and goes on to Finish.
    ModalScript finish({[](QDialog &d) {
      auto *wizard = qobject_cast<CImportImgWizard *>(&d);
      if (!wizard) return false;
      QAbstractButton *help = wizard->button(QWizard::HelpButton);
      EXPECT_TRUE(help && help->isVisible());
      if (help) {
        EXPECT_EQ(help->text(), ToQString(Str(StrId::ButtonHelp)));
      }
      QTimer::singleShot(0, wizard, [wizard] {
        wizard->next();
        wizard->button(QWizard::FinishButton)->click();
      });
      return true;
    }});
    ASSERT_TRUE(view_->ImportPictureFile(path));
    EXPECT_EQ(finish.titles(), QStringList{ToQString(Str(StrId::ImportWizardCaption))});
  }
  ASSERT_TRUE(view_->Selection().Exists());
  EXPECT_EQ(view_->Selection().pixels, (std::vector<uint8_t>{15, 0, 15, 15, 15, 0}));
  EXPECT_EQ(view_->zoomPercent(), view_->ComputeFitZoom(false));
  // A mode change puts the fragment down.
  app_->frame()->OnCommand(Command::EditNumbers);
  EXPECT_FALSE(view_->Selection().Exists());
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{".#..", "..#.", "...."}));
}

// "Новый кроссворд" with "Импортировать картинку из файла": a new puzzle in picture editing, then
// the picture file dialog and the wizard; the converted cells float over the new puzzle.
TEST_F(EditTest, ANewPuzzleCanStartWithTheImport) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(0, 0, Qt::black);
  picture.setPixelColor(5, 3, Qt::black);
  const QString path = dir_.path() + "/start.png";
  ASSERT_TRUE(picture.save(path));
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  app_->options().chooseModeForNewPuzzle = true;
  ModalScript script({[](QDialog &d) {
                        return ClickButton(d, ToQString(Str(StrId::NewPuzzleImport))) &&
                               ClickButton(d, ToQString(Str(StrId::ButtonContinue)));
                      },
                      [&path](QDialog &d) {
                        auto *files = qobject_cast<CImageFileDlg *>(&d);
                        if (!files) return false;
                        files->selectFile(path);
                        QMetaObject::invokeMethod(files, "accept");
                        return true;
                      },
                      [](QDialog &d) {
                        auto *wizard = qobject_cast<CImportImgWizard *>(&d);
                        if (!wizard) return false;
                        wizard->next();
                        wizard->button(QWizard::FinishButton)->click();
                        return true;
                      }});
  app_->frame()->OnCommand(Command::FileNew);
  EXPECT_EQ(script.titles(),
            (QStringList{ToQString(Str(StrId::NewPuzzleCaption)), ToQString(Str(StrId::ImportPictureCaption)),
                         ToQString(Str(StrId::ImportWizardCaption))}));
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
  view_ = app_->frame()->ActiveView();
  ASSERT_NE(view_, nullptr);
  EXPECT_TRUE(view_->PictureEditing());
  const FloatingSelection &s = view_->Selection();
  ASSERT_EQ(s.rows, 4);
  ASSERT_EQ(s.cols, 6);
  EXPECT_EQ(s.Pixel(0, 0), 0);
  EXPECT_EQ(s.Pixel(3, 5), 0);
  EXPECT_EQ(s.Pixel(1, 1), 15);
}

// A 40 x 40 picture into a 30 x 30 puzzle: the question about the size; Yes enlarges the puzzle to
// 40 x 40, No keeps it; either way the selection tool holds the converted cells floating at the
// top-left corner, one undo step back from the puzzle before.
TEST_F(EditTest, ImportLargerThanThePuzzleEnlargesItOnYes) {
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    p.fillRect(0, 0, 40, 8, Qt::black);
    p.fillRect(30, 10, 10, 30, Qt::black);
  }
  const QString path = dir_.path() + "/big.png";
  ASSERT_TRUE(picture.save(path));
  const struct {
    StrId answer;
    int side;
  } cases[] = {{StrId::ButtonYes, 40}, {StrId::ButtonNo, 30}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.side);
    OpenForEditing(std::vector<std::string>(30, std::string(30, '.')), c.side == 40 ? "yes.jcd" : "no.jcd");
    const size_t undo = doc_->undoCount();
    ImportCells converted;
    ModalScript script({[&converted](QDialog &d) {
                          auto *wizard = qobject_cast<CImportImgWizard *>(&d);
                          if (!wizard) return false;
                          wizard->next();
                          wizard->button(QWizard::FinishButton)->click();
                          converted = wizard->resultCells;
                          return true;
                        },
                        [&c](QDialog &d) { return ClickButton(d, ToQString(Str(c.answer))); }});
    ASSERT_TRUE(view_->ImportPictureFile(path));
    ASSERT_EQ(script.titles().size(), 2);
    EXPECT_EQ(doc_->model().width, c.side);
    EXPECT_EQ(doc_->model().height, c.side);
    EXPECT_EQ(doc_->undoCount(), undo + 1);
    EXPECT_TRUE(doc_->isModified());
    EXPECT_NE(dynamic_cast<const SelectTool *>(view_->PictureTool()), nullptr);
    const FloatingSelection &s = view_->Selection();
    EXPECT_EQ(s.rows, 40);
    EXPECT_EQ(s.cols, 40);
    EXPECT_EQ(s.row, 0);
    EXPECT_EQ(s.col, 0);
    ASSERT_EQ(converted.width, 40);
    EXPECT_EQ(s.pixels, converted.cells);
    EXPECT_EQ(s.Pixel(0, 0), 0);
    EXPECT_EQ(s.Pixel(20, 35), 0);
    EXPECT_EQ(s.Pixel(20, 10), 15);
    EXPECT_EQ(view_->zoomPercent(), view_->ComputeFitZoom(false));
  }
}

TEST_F(EditTest, WholePictureCommands) {
  OpenForEditing({"##.", "#..", "..."});
  app_->frame()->OnCommand(Command::InvertColours);
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"..#", ".##", "###"}));
  EXPECT_EQ(Numbers(doc_->model().rowLines)[2], std::vector<int>{3});
  app_->frame()->OnCommand(Command::SelectAll);
  ASSERT_TRUE(view_->Selection().Exists());
  EXPECT_EQ(view_->Selection().rows, 3);
  app_->frame()->OnCommand(Command::InvertColours);
  EXPECT_EQ(view_->Selection().Pixel(0, 0), 0) << "only the fragment turns";
  app_->frame()->OnCommand(Command::DrawPencil);  // leaving the selection tool puts it down
  EXPECT_FALSE(view_->Selection().Exists());
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"##.", "#..", "..."}));
  // Recounting clues that already match changes nothing.
  const size_t undo = doc_->undoCount();
  app_->frame()->OnCommand(Command::RecountClues);
  EXPECT_EQ(doc_->undoCount(), undo);
  app_->frame()->OnCommand(Command::ClearPicture);
  EXPECT_FALSE(doc_->model().HasGrid());
  EXPECT_EQ(Numbers(doc_->model().rowLines)[0], std::vector<int>{2}) << "the clues stay";
}

// "Размеры" refuses a number out of range and a text that is no number, and stays open.
TEST_F(EditTest, SizeDialogChecksItsFields) {
  OpenForEditing({"#..", "...", "..#"});
  QStringList messages;
  const auto setWidth = [](const char *text) {
    return [text](QDialog &d) {
      auto *dialog = qobject_cast<CPuzzleSizeDlg *>(&d);
      if (!dialog) return false;
      dialog->widthBox()->setEditText(text);
      dialog->leftBox()->setValue(7);
      // Clicked from the dialog's own loop: the refusal it shows is answered by the next handler.
      QTimer::singleShot(0, dialog, [dialog] { ClickButton(*dialog, ToQString(Str(StrId::SizeDialogClose))); });
      return true;
    };
  };
  const auto message = [&](QDialog &d) {
    for (QLabel *l : d.findChildren<QLabel *>()) messages << l->text();
    return false;  // closed as its close button does
  };
  {
    ModalScript answer({setWidth("90"), message, setWidth("abc"), message, setWidth("20")});
    app_->frame()->OnCommand(Command::PuzzleSize);
    EXPECT_TRUE(answer.done());
  }
  EXPECT_TRUE(messages.join('|').contains(QStringLiteral("Введите целое число в интервале от 2 до 80.")))
      << messages.join('|').toStdString();
  EXPECT_TRUE(messages.join('|').contains(ToQString(Str(StrId::EnterInteger))));
  EXPECT_EQ(doc_->model().width, 20);
  EXPECT_EQ(doc_->model().rowClueSlots, 7);
  EXPECT_EQ(Rows(doc_->model())[2], "..#.................") << "the picture keeps its top-left part";
}

TEST_F(EditTest, CropAsksFirst) {
  OpenForEditing({"....", ".#4.", ".4#.", "...."});
  app_->frame()->OnCommand(Command::CropPicture);
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, ToQString(Str(StrId::ButtonYes))); }});
    Drag(1, 1, 2, 2);
    EXPECT_TRUE(answer.done());
  }
  EXPECT_EQ(Rows(doc_->model()), (std::vector<std::string>{"#4", "4#"}));
}

// "Автопереход" (40062): two digits typed, the cursor goes on to the next row.
TEST_F(EditTest, AutojumpMovesToTheNextRow) {
  OpenPuzzle(WritePuzzle("jump.jcd", {"44.............", "...............", "#..............", "...............",
                                      "...............", "..............#"}));
  app_->frame()->OnCommand(Command::EditNumbers);
  ASSERT_FALSE(State(Command::AutoJump).checked);
  app_->frame()->OnCommand(Command::AutoJump);
  EXPECT_TRUE(State(Command::AutoJump).checked);
  Click(Qt::LeftButton, view_->ClueCenter({true, 4, 0}));
  ASSERT_TRUE(view_->ClueCursorState().on);
  Key(Qt::Key_1, "1");
  Key(Qt::Key_2, "2");
  EXPECT_EQ(Numbers(doc_->model().rowLines)[4], std::vector<int>{12});
  EXPECT_EQ(view_->ClueCursorState().line, 5);
  EXPECT_EQ(view_->ClueCursorState().pos, 0);
  // The right button on a number takes its colour.
  EXPECT_EQ(doc_->model().rowLines[4].clues[0].colour, 0);
  Click(Qt::RightButton, view_->ClueCenter({true, 0, 0}));
  EXPECT_EQ(app_->frame()->CurrentColour(), 4);
}

TEST_F(EditTest, ClueCursorKeysTabAndFocus) {
  OpenPuzzle(WritePuzzle("clues.jcd", {"##.#", "....", "#...", "....", "....", "....", "....", "...."}));
  app_->frame()->OnCommand(Command::EditNumbers);
  Click(Qt::LeftButton, view_->ClueCenter({true, 0, 0}));
  ASSERT_TRUE(view_->ClueCursorState().on);
  // Right on a number takes its colour; Tab goes to column 0 of the column clues.
  Key(Qt::Key_Tab);
  EXPECT_FALSE(view_->ClueCursorState().inRows);
  EXPECT_EQ(view_->ClueCursorState().line, 0);
  Key(Qt::Key_Return);
  EXPECT_EQ(view_->state().clueGap, (ClueGap{false, 0, 0}));
  Key(Qt::Key_3, "3");
  EXPECT_EQ(Numbers(doc_->model().colLines)[0], (std::vector<int>{1, 1, 3}));
  // Losing the focus hides the cursor and closes nothing else.
  Key(Qt::Key_Return);
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(view_, &out);
  EXPECT_FALSE(view_->ClueCursorState().on);
  EXPECT_FALSE(view_->state().clueGap.has_value());
  // The mode change hides it too.
  Click(Qt::LeftButton, view_->ClueCenter({true, 0, 0}));
  ASSERT_TRUE(view_->ClueCursorState().on);
  app_->frame()->OnCommand(Command::EditPicture);
  EXPECT_FALSE(view_->ClueCursorState().on);
}

}  // namespace
}  // namespace quadrill
