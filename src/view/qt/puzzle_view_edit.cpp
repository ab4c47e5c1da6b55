// CPuzzleView's editing side: the picture tools and their input, the floating selection, the clue
// cursor, the clipboard and the commands on the whole picture.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <typeinfo>

#include "common/strings.h"
#include "model/line_solver.h"
#include "platform/qt/qt_text.h"
#include "view/import/qt/import_wizard.h"
#include "view/qt/child_frame.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/qt/size_dialog.h"
#include "view/qt/view_tool_host.h"
#include "view/tools/picture_dib.h"
#include "view/tools/picture_tools.h"

namespace quadrill {

namespace {

bool IsPictureToolCommand(Command id) {
  switch (id) {
    case Command::DrawPencil:
    case Command::DrawLine:
    case Command::DrawRectangle:
    case Command::DrawEllipse:
    case Command::DrawFill:
    case Command::PickColour:
    case Command::SelectArea:
    case Command::CropPicture:
      return true;
    default:
      return false;
  }
}

std::optional<MouseButton> Button(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Luminance as the caret's colour rule wants it: not truncated.
double CaretLuminance(uint32_t colour) {
  return 0.299 * (colour & 0xFF) + 0.587 * ((colour >> 8) & 0xFF) + 0.114 * ((colour >> 16) & 0xFF);
}

// The clue typing's access to the document: every change is one undo state, taken with the
// variant the pane shows adopted as the grid.
class ViewClueHost : public ClueEditHost {
 public:
  ViewClueHost(CPuzzleDoc &doc, DocView &view, ViewToolHost &tools) : doc_(doc), view_(view), tools_(tools) {}
  PuzzleModel &Model() override { return doc_.model(); }
  void PushUndoState() override {
    doc_.pushUndoState();
    doc_.AdoptCurrentVariant(&view_);
  }
  void MarkModified() override { doc_.setModified(); }
  uint8_t CurrentColour() override { return tools_.CurrentColour(); }
  bool AutoJump() const override { return doc_.appOptions().autoJump; }

 private:
  CPuzzleDoc &doc_;
  DocView &view_;
  ViewToolHost &tools_;
};

}  // namespace

bool CPuzzleView::PictureEditing() const {
  return !doc_.solverRunning() && !doc_.model().solvingMode && !doc_.editNumbers;
}

bool CPuzzleView::ClueEditing() const {
  return !doc_.solverRunning() && !doc_.model().solvingMode && doc_.editNumbers;
}

ToolDriver *CPuzzleView::PictureTools() {
  if (state_.paneKind == pane::Thumbnail || !PictureEditing()) return nullptr;
  if (!pictureTools_->Tool()) ChoosePictureTool(splitter_ ? splitter_->sharedPictureTool() : Command::DrawPencil);
  return pictureTools_.get();
}

Command CPuzzleView::PictureToolCommand() const {
  const GridTool *tool = pictureTools_->Tool();
  if (!tool) return splitter_ ? splitter_->sharedPictureTool() : Command::DrawPencil;
  // The most derived class decides: the crop tool is a selection tool, the selection a rectangle.
  const std::type_info &t = typeid(*tool);
  if (t == typeid(LineTool)) return Command::DrawLine;
  if (t == typeid(RectTool)) return Command::DrawRectangle;
  if (t == typeid(EllipseTool)) return Command::DrawEllipse;
  if (t == typeid(FillTool)) return Command::DrawFill;
  if (t == typeid(ColorPickerTool)) return Command::PickColour;
  if (t == typeid(SelectTool)) return Command::SelectArea;
  if (t == typeid(CropTool)) return Command::CropPicture;
  return Command::DrawPencil;
}

void CPuzzleView::ChoosePictureTool(Command tool) {
  const bool had = pictureTools_->Tool() != nullptr;
  const Command before = PictureToolCommand();
  if (had && before == tool) return;
  // The fragment belongs to the selection tools: leaving them puts it back into the picture.
  if (had && (before == Command::SelectArea || before == Command::CropPicture)) DropFloatingSelection(true);
  switch (tool) {
    case Command::DrawLine:
      pictureTools_->Choose<LineTool>();
      break;
    case Command::DrawRectangle:
      pictureTools_->Choose<RectTool>();
      break;
    case Command::DrawEllipse:
      pictureTools_->Choose<EllipseTool>();
      break;
    case Command::DrawFill:
      pictureTools_->Choose<FillTool>();
      break;
    case Command::PickColour:
      pictureTools_->Choose<ColorPickerTool>();
      break;
    case Command::SelectArea:
      pictureTools_->Choose<SelectTool>();
      break;
    case Command::CropPicture:
      pictureTools_->Choose<CropTool>();
      break;
    default:
      pictureTools_->Choose<PencilTool>();
      break;
  }
}

// --- Commands --------------------------------------------------------------------------------

std::optional<CommandState> CPuzzleView::EditCommandState(Command id) const {
  const bool picture = PictureEditing();
  if (IsPictureToolCommand(id)) return CommandState{picture, picture && PictureToolCommand() == id};
  const bool running = doc_.solverRunning();
  switch (id) {
    case Command::Cut:
    case Command::Copy:
    case Command::EditClear:
      return CommandState{picture && selection_.Exists(), false};
    case Command::Paste: {
      bool enabled = doc_.commandState(Command::Paste, this).enabled;
      if (enabled) {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        enabled = data && data->hasImage();
      }
      return CommandState{enabled, false};
    }
    case Command::SelectAll:
    case Command::ImportPicture:
      return doc_.commandState(id, this);
    case Command::InvertColours:
      return CommandState{picture, false};
    case Command::ClearPicture:
      return CommandState{!running && doc_.model().HasGrid(), false};
    case Command::RecountClues:
      return CommandState{picture && doc_.model().HasGrid(), false};
    case Command::PuzzleSize:
      return CommandState{!running && !doc_.model().solvingMode, false};
    default:
      return std::nullopt;
  }
}

bool CPuzzleView::EditCommand(Command id) {
  if (IsPictureToolCommand(id)) {
    if (!PictureEditing()) return true;
    if (splitter_)
      splitter_->SharePictureTool(id);
    else
      ChoosePictureTool(id);
    return true;
  }
  switch (id) {
    case Command::Copy:
      CopySelection();
      return true;
    case Command::Cut:
    case Command::EditClear:
      if (!selection_.Exists()) return true;
      if (id == Command::Cut) CopySelection();
      // The lifted cells stay empty.
      DropFloatingSelection(false);
      doc_.model().ComputeCluesFromPicture();
      doc_.setModified();
      doc_.updateAllViews();
      toolHost_->RefreshSizeBar();
      return true;
    case Command::Paste: {
      const QMimeData *data = QApplication::clipboard()->mimeData();
      if (data && data->hasImage()) PastePicture(qvariant_cast<QImage>(data->imageData()), false);
      return true;
    }
    case Command::SelectAll:
      SelectAllPicture();
      return true;
    case Command::InvertColours:
      InvertPictureCommand();
      return true;
    case Command::ClearPicture:
      ClearPictureCommand();
      return true;
    case Command::RecountClues:
      RecountCluesCommand();
      return true;
    case Command::PuzzleSize:
      PuzzleSizeCommand();
      return true;
    case Command::ImportPicture:
      ImportPictureCommand();
      return true;
    default:
      return false;
  }
}

// --- Mouse and keys --------------------------------------------------------------------------

bool CPuzzleView::EditButtonDown(QMouseEvent &event) {
  const auto button = Button(event.button());
  if (state_.paneKind == pane::Thumbnail || !button || *button == MouseButton::Middle) return true;
  if (ClueEditing()) {
    // Both buttons place the cursor; the right one also takes the clue's colour.
    if (PlaceClueCursorAt(event.position().toPoint()) && *button == MouseButton::Right && !clueCursor_.gap) {
      if (const Clue *c = doc_.model().GetClue(clueCursor_.inRows, clueCursor_.line, clueCursor_.pos))
        toolHost_->SelectColour(c->colour);
    }
    return true;
  }
  ToolDriver *tools = PictureTools();
  if (!tools) return true;
  const PointerEvent e = Pointer(event);
  if (selection_.Exists()) {
    // A press on the fragment drags it; anywhere else puts it down, and the press ends there.
    if (e.onGrid && selection_.Covers(e.row, e.col)) {
      selection_.dragging = true;
      dragRow_ = e.row;
      dragCol_ = e.col;
      viewport()->grabMouse();
      toolHost_->SetCursor(ToolCursor::Move);
    } else {
      DropFloatingSelection(true);
    }
    return true;
  }
  if (!e.onGrid) return false;
  PuzzleModel &m = doc_.model();
  // A puzzle without a picture (a new one, or one whose clues were typed) gets an empty one.
  if (!m.HasGrid()) m.GetGrid(true);
  if (!m.variants.empty()) doc_.AdoptCurrentVariant(this);
  tools->ButtonDown(*button, e);
  return true;
}

bool CPuzzleView::EditButtonUp(QMouseEvent &event) {
  if (!PictureEditing() && !ClueEditing()) return false;
  if (selection_.dragging) {
    selection_.dragging = false;
    if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
    toolHost_->ClearStatusPane(StatusPane::ShapeSize);
    return true;
  }
  if (ToolDriver *tools = PictureTools())
    if (const auto button = Button(event.button()); button && *button != MouseButton::Middle) tools->ButtonUp(*button);
  toolHost_->ReleaseMouse();
  return true;
}

bool CPuzzleView::EditMouseMove(QMouseEvent &event) {
  if (!PictureEditing() && !ClueEditing()) return false;
  if (state_.paneKind == pane::Thumbnail) return true;
  if (ClueEditing()) {
    const ViewHit hit = HitTest(layout_, ToLogical(event.position().toPoint()));
    toolHost_->ForgetCursor();
    const bool clues = hit.region == HitRegion::RowClues || hit.region == HitRegion::ColumnClues;
    viewport()->setCursor(clues ? Qt::IBeamCursor : Qt::ArrowCursor);
    return true;
  }
  ToolDriver *tools = PictureTools();
  if (!tools) return true;
  const PointerEvent e = Pointer(event);
  if (selection_.dragging) {
    // The fragment follows the mouse cell by cell and may hang over the grid's edges.
    if (e.row != dragRow_ || e.col != dragCol_) {
      MoveSelection(selection_, e.row - dragRow_, e.col - dragCol_);
      dragRow_ = e.row;
      dragCol_ = e.col;
      viewport()->update();
    }
    toolHost_->SetCursor(ToolCursor::Move);
    ScrollTowards(lastMouse_);
    return true;
  }
  tools->Move(e);
  if (!tools->Tool()->IsBusy() && e.onGrid && selection_.Covers(e.row, e.col)) toolHost_->SetCursor(ToolCursor::Move);
  if (tools->Tool()->IsBusy()) ScrollTowards(lastMouse_);
  return true;
}

bool CPuzzleView::EditKeyPress(QKeyEvent *event) {
  if (!ClueEditing() || state_.paneKind == pane::Thumbnail || !clueCursor_.on) return false;
  std::optional<ClueKey> key;
  switch (event->key()) {
    case Qt::Key_Left:
      key = ClueKey::Left;
      break;
    case Qt::Key_Right:
      key = ClueKey::Right;
      break;
    case Qt::Key_Up:
      key = ClueKey::Up;
      break;
    case Qt::Key_Down:
      key = ClueKey::Down;
      break;
    case Qt::Key_Tab:
      key = ClueKey::Tab;
      break;
    case Qt::Key_Home:
      key = ClueKey::Home;
      break;
    case Qt::Key_End:
      key = ClueKey::End;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = ClueKey::Enter;
      break;
    default:
      break;
  }
  if (key) {
    if (ClueCursorKey(clueCursor_, doc_.model(), *key)) {
      SyncClueGap();
      ShowClueCursor();
    }
    event->accept();
    return true;
  }
  char ch = 0;
  if (event->key() == Qt::Key_Backspace) {
    ch = 8;
  } else if (const QString text = event->text(); text.size() == 1 && (text[0].isDigit() || text[0] == '.')) {
    ch = text[0].toLatin1();
  }
  if (!ch) return false;
  ViewClueHost host(doc_, *this, *toolHost_);
  const ClueCharResult r = ClueCursorChar(clueCursor_, host, ch);
  if (r.redraw) {
    SyncClueGap();
    // A changed clue discards the picture: every pane draws again.
    doc_.updateAllViews();
    doc_.updateTitle();
    toolHost_->RefreshSizeBar();
  }
  if (r.jumped)
    ShowClueCursor();
  else
    viewport()->update();
  event->accept();
  return true;
}

void CPuzzleView::EditFocusLost() {
  HideClueCursor();
}

bool CPuzzleView::focusNextPrevChild(bool next) {
  // Tab moves the clue cursor between the clue areas, not the focus.
  if (ClueEditing() && clueCursor_.on) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void CPuzzleView::EndEditGestures() {
  HideClueCursor();
  DropFloatingSelection(true);
}

void CPuzzleView::PrepareForRun() {
  EndEditGestures();
}

// --- Floating selection ----------------------------------------------------------------------

void CPuzzleView::LiftSelectionRect(int top, int left, int bottom, int right, bool pushUndo) {
  if (selection_.Exists() || !doc_.model().HasGrid()) return;
  // Undo after lifting or moving the fragment brings back the picture as it was before.
  if (pushUndo) doc_.pushUndoState();
  if (!LiftSelection(doc_.model(), selection_, top, left, bottom, right)) return;
  doc_.setModified();
  selectionImageStale_ = true;
  doc_.updateAllViews();
  // Cut, copy and delete now apply, also through their shortcuts.
  toolHost_->RefreshSizeBar();
}

void CPuzzleView::DropFloatingSelection(bool pasteBack) {
  if (!selection_.Exists()) return;
  if (QWidget::mouseGrabber() == viewport() && selection_.dragging) viewport()->releaseMouse();
  DropSelection(doc_.model(), selection_, pasteBack);
  selectionImage_ = QImage();
  if (pasteBack) {
    doc_.model().ComputeCluesFromPicture();
    doc_.setModified();
  }
  doc_.updateAllViews();
  toolHost_->RefreshSizeBar();
}

QRect CPuzzleView::CellsRect(int row, int col, int rows, int cols) const {
  const Rect first = layout_.Lattice(layout_.L + 1 + col, layout_.T + 1 + row);
  const Rect last = layout_.Lattice(layout_.L + col + cols, layout_.T + row + rows);
  const Rect r{first.left, last.bottom, last.right, first.top};
  return PixelRect(r).translated(PictureOrigin());
}

const QImage &CPuzzleView::SelectionImage() {
  const QRect cell = CellsRect(0, 0, 1, 1).translated(-PictureOrigin());
  const auto &palette = doc_.model().palette;
  if (!selectionImageStale_ && !selectionImage_.isNull() && selectionImageCell_ == cell &&
      selectionImagePalette_ == palette)
    return selectionImage_;
  selectionImageStale_ = false;
  selectionImageCell_ = cell;
  selectionImagePalette_ = palette;
  selectionImage_ = QImage();
  if (!selection_.Exists()) return selectionImage_;
  const QRect whole = CellsRect(0, 0, selection_.rows, selection_.cols);
  selectionImage_ = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
  selectionImage_.fill(Qt::transparent);
  QPainter p(&selectionImage_);
  const int cellPixels = std::max(1, layout_.ToPixels(layout_.cellSize));
  const bool thinGrid = doc_.style.gridLine.width * 4 < cellPixels;
  const QColor gridColour = ToQColor(doc_.style.gridLine.colour);
  for (int i = 0; i < selection_.rows; ++i) {
    for (int j = 0; j < selection_.cols; ++j) {
      const QRect r = CellsRect(i, j, 1, 1).translated(-whole.topLeft());
      const int c = selection_.Pixel(i, j) & 0x0F;
      p.fillRect(r, ToQColor(palette[static_cast<size_t>(c)]));
      // The border pixels carry a hatch in the opposite colour, so the fragment's edge shows.
      if (i == 0 || j == 0 || i == selection_.rows - 1 || j == selection_.cols - 1)
        p.fillRect(r, QBrush(ToQColor(palette[static_cast<size_t>(15 - c)]), Qt::FDiagPattern));
      if (thinGrid) {
        p.setPen(gridColour);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
      }
    }
  }
  return selectionImage_;
}

void CPuzzleView::PaintEditOverlays(QPainter &painter) {
  if (selection_.Exists() && (state_.paneKind == pane::Whole || state_.paneKind == pane::Grid)) {
    // Drawn over the picture, clipped to the grid: the part hanging over the edges is not shown.
    const QRect grid = PixelRect(layout_.GridArea()).translated(PictureOrigin());
    painter.save();
    painter.setClipRect(grid);
    const QImage &image = SelectionImage();
    painter.drawImage(CellsRect(selection_.row, selection_.col, 1, 1).topLeft(), image);
    painter.restore();
  }
  if (const auto caret = ClueCaret()) {
    painter.setPen(QPen(caret->second, 1));
    painter.drawLine(caret->first);
  }
}

// --- Clue cursor -----------------------------------------------------------------------------

QRect CPuzzleView::ClueSlotRect(bool inRows, int line, int pos) const {
  const Rect r = inRows ? layout_.RowClueSlot(line, pos) : layout_.ColClueSlot(line, pos);
  return PixelRect(r).translated(PictureOrigin());
}

void CPuzzleView::SyncClueGap() {
  std::optional<ClueGap> want;
  if (clueCursor_.on && clueCursor_.gap) want = ClueGap{clueCursor_.inRows, clueCursor_.line, clueCursor_.pos};
  if (want == state_.clueGap) return;
  state_.clueGap = want;
  Refresh(false);
}

bool CPuzzleView::PlaceClueCursorAt(QPoint device) {
  HideClueCursor();
  if (doc_.solverRunning() || doc_.model().solvingMode || state_.paneKind == pane::Thumbnail) return false;
  const ViewHit hit = HitTest(layout_, ToLogical(device));
  if (hit.region != HitRegion::RowClues && hit.region != HitRegion::ColumnClues) return false;
  if (!PlaceClueCursor(clueCursor_, doc_.model(), hit.region == HitRegion::RowClues, hit.line, hit.slot)) return false;
  setFocus(Qt::MouseFocusReason);
  ShowClueCursor();
  return true;
}

void CPuzzleView::HideClueCursor() {
  if (!clueCursor_.on) return;
  clueCursor_.on = false;
  clueCursor_.gap = false;
  SyncClueGap();
  viewport()->update();
}

void CPuzzleView::ShowClueCursor() {
  viewport()->update();
  if (!clueCursor_.on) return;
  // The slot stays at least two cells inside the window.
  const QRect slot = ClueSlotRect(clueCursor_.inRows, clueCursor_.line, clueCursor_.pos);
  const int margin = 2 * layout_.ToPixels(layout_.cellSize);
  const QSize client = viewport()->size();
  const auto shift = [margin](int low, int high, int size) {
    if (low < margin) return low - margin;
    if (high > size - margin) return std::min(high - (size - margin), low - margin);
    return 0;
  };
  const int dx = shift(slot.left(), slot.right() + 1, client.width());
  const int dy = shift(slot.top(), slot.bottom() + 1, client.height());
  if (dx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  if (dy) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

std::optional<std::pair<QLine, QColor>> CPuzzleView::ClueCaret() const {
  if (!clueCursor_.on) return std::nullopt;
  const QRect slot = ClueSlotRect(clueCursor_.inRows, clueCursor_.line, clueCursor_.pos);
  const int cell = slot.height();
  const int top = slot.top() + cell / 6, length = cell - cell / 3;
  const PuzzleModel &m = doc_.model();
  const Clue *clue = clueCursor_.gap ? nullptr : m.GetClue(clueCursor_.inRows, clueCursor_.line, clueCursor_.pos);
  int x = slot.left() + slot.width() / 2;
  QColor colour = ToQColor(m.palette[0]);
  if (clue) {
    // Just right of the number, in white over a dark background.
    const Font &f = layout_.viewFont;
    const int pixels = layout_.ToPixels(std::abs(f.height));
    const QFont font = ToQFont(f, f.height < 0 ? -pixels : pixels);
    x += QFontMetrics(font).horizontalAdvance(QString::number(clue->number)) / 2 + 1;
    const bool inverted = clue->colour < 15 && doc_.style.invertNumbers[clue->colour];
    const uint32_t back = m.palette[inverted ? clue->colour : 15];
    colour = CaretLuminance(back) < 135 ? QColor(Qt::white) : QColor(Qt::black);
  }
  return std::pair{QLine(x, top, x, top + length - 1), colour};
}

// --- Clipboard -------------------------------------------------------------------------------

void CPuzzleView::CopySelection() {
  if (!selection_.Exists()) return;
  const auto &palette = doc_.model().palette;
  const std::vector<uint8_t> dib = MakeFragmentDib(selection_.pixels, selection_.rows, selection_.cols, palette);
  // image/bmp is a BMP file: the 14-byte file header, then the bitmap itself.
  QByteArray bmp;
  const auto put32 = [&bmp](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.append(static_cast<char>(v >> (8 * i)));
  };
  bmp.append("BM", 2);
  put32(static_cast<uint32_t>(14 + dib.size()));
  put32(0);
  put32(14 + 40 + 64);
  bmp.append(reinterpret_cast<const char *>(dib.data()), static_cast<qsizetype>(dib.size()));
  QImage image(selection_.cols, selection_.rows, QImage::Format_RGB32);
  for (int i = 0; i < selection_.rows; ++i)
    for (int j = 0; j < selection_.cols; ++j)
      image.setPixelColor(j, i, ToQColor(palette[static_cast<size_t>(selection_.Pixel(i, j) & 0x0F)]));
  auto *data = new QMimeData;
  data->setImageData(image);
  data->setData(QStringLiteral("image/bmp"), bmp);
  QApplication::clipboard()->setMimeData(data);
}

void CPuzzleView::PastePicture(const QImage &picture, bool fitZoom) {
  if (picture.isNull()) return;
  const int w = picture.width(), h = picture.height();
  std::vector<uint8_t> cells;
  if (w <= kMaxPastedSide && h <= kMaxPastedSide) {
    // Transparent parts count as the white under them.
    QImage rgb(w, h, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
      QPainter p(&rgb);
      p.drawImage(0, 0, picture);
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(rgb.pixel(x, y) & 0xFFFFFF);
    cells = MapToPalette(pixels, doc_.model().palette);
  }
  PasteCells(std::move(cells), w, h, fitZoom);
}

void CPuzzleView::PasteCells(std::vector<uint8_t> cells, int w, int h, bool fitZoom) {
  if (splitter_)
    splitter_->SharePictureTool(Command::SelectArea);
  else
    ChoosePictureTool(Command::SelectArea);
  if (w > kMaxPastedSide || h > kMaxPastedSide) {
    doc_.showMessage(StrId::PasteTooLarge, MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  DropFloatingSelection(true);
  doc_.pushUndoState();
  doc_.AdoptCurrentVariant(this);
  doc_.setModified();
  PuzzleModel &m = doc_.model();
  m.GetGrid(true);
  if ((w > m.width || h > m.height) && doc_.showMessage(StrId::PasteEnlargeQuestion, MessageIcon::Question,
                                                        MessageButtons::YesNo, Answer::Yes) == Answer::Yes) {
    m.Resize(std::max<int>(w, m.width), std::max<int>(h, m.height));
    toolHost_->RefreshSizeBar();
  }
  PlaceSelection(selection_, std::move(cells), h, w);
  selectionImageStale_ = true;
  if (fitZoom) {
    const int zoom = ComputeFitZoom(false);
    if (splitter_)
      splitter_->ShareZoom(this, zoom);
    else
      ApplyZoom(zoom);
  }
  doc_.updateAllViews();
}

bool CPuzzleView::ImportPictureFile(const QString &path) {
  CImportImgWizard wizard(path, doc_.model().palette, MessageBoxReporter(this), this);
  if (wizard.exec() != QDialog::Accepted) return false;
  const ImportCells result = wizard.resultCells;
  if (result.width <= 0 || result.height <= 0) return false;
  PasteCells(result.cells, result.width, result.height, true);
  return true;
}

void CPuzzleView::ImportPictureCommand() {
  const QString path = CImageFileDlg::GetPicture(this, QString());
  if (!path.isEmpty()) ImportPictureFile(path);
}

// --- Commands on the whole picture -----------------------------------------------------------

void CPuzzleView::SelectAllPicture() {
  // As a paste does: the fragment is the selection tool's, which puts it down when left.
  if (splitter_)
    splitter_->SharePictureTool(Command::SelectArea);
  else
    ChoosePictureTool(Command::SelectArea);
  doc_.pushUndoState();
  doc_.AdoptCurrentVariant(this);
  DropFloatingSelection(true);
  PuzzleModel &m = doc_.model();
  m.GetGrid(true);
  LiftSelectionRect(0, 0, m.height - 1, m.width - 1, false);
  Refresh(true);
}

void CPuzzleView::InvertPictureCommand() {
  PuzzleModel &m = doc_.model();
  doc_.pushUndoState();
  if (m.IsPictureEmpty()) m.GetGrid(true);
  doc_.AdoptCurrentVariant(this);
  InvertPicture(m, selection_);
  selectionImageStale_ = true;
  doc_.setModified();
  doc_.updateAllViews();
  toolHost_->RefreshSizeBar();
}

void CPuzzleView::ClearPictureCommand() {
  PuzzleModel &m = doc_.model();
  // A fragment still floating is part of the picture that undo brings back.
  DropFloatingSelection(true);
  doc_.pushUndoState();
  doc_.setModified();
  doc_.AdoptCurrentVariant(this);
  if (m.solvingMode) {
    m.ClearPicture();
    if (doc_.timerPaused()) doc_.toggleTimerPause();
    LineSolver::CheckAllLines(m, doc_.appOptions().autoMarkNumbers, false);
    m.ComputeFillPercent(true);
    m.RefreshProgress();
  } else {
    // The puzzle keeps its clues and loses its picture.
    m.FreeGrid();
  }
  doc_.updateAllViews();
  doc_.updateTitle();
}

void CPuzzleView::RecountCluesCommand() {
  PuzzleModel &m = doc_.model();
  if (!m.HasGrid() || LineSolver::CheckAllLines(m, false, true)) return;
  doc_.setModified();
  doc_.pushUndoState();
  doc_.AdoptCurrentVariant(this);
  m.ComputeCluesFromPicture();
  doc_.updateAllViews();
  toolHost_->RefreshSizeBar();
}

int CPuzzleView::FitZoomFor(int which) const {
  // 0 the width, 1 the height, 2 both, as "Весь я/к" does for the whole window.
  PuzzleLayout at100;
  quadrill::RecalcLayout(at100, LayoutInput::Of(doc_.model(), doc_.style, 100, pane::Whole), measurer_);
  const QSize client = ClientForFit();
  const int cw = PixelsToTwips(client.width(), kScreenDpi), ch = PixelsToTwips(client.height(), kScreenDpi);
  const int zw = std::max(1, cw * 100 / std::max(1, at100.totalSize.cx));
  const int zh = std::max(1, ch * 100 / std::max(1, at100.totalSize.cy));
  return which == 0 ? zw : which == 1 ? zh : std::min(zw, zh);
}

void CPuzzleView::ApplySizeAndZoom(const PuzzleSizeValues &v) {
  PuzzleModel &m = doc_.model();
  const bool sizeChanged = v.width != m.width || v.height != m.height;
  const bool slotsChanged = v.rowClueSlots != m.rowClueSlots || v.colClueSlots != m.colClueSlots;
  if ((sizeChanged || slotsChanged) && !doc_.solverRunning() && !m.solvingMode) {
    DropFloatingSelection(true);
    doc_.pushUndoState();
    doc_.AdoptCurrentVariant(this);
    doc_.setModified();
    m.Resize(v.width, v.height);
    m.SetClueAreaSizes(v.rowClueSlots, v.colClueSlots);
  }
  if (splitter_)
    splitter_->ShareZoom(this, v.zoomPercent);
  else
    ApplyZoom(v.zoomPercent);
  doc_.updateAllViews();
  toolHost_->RefreshSizeBar();
}

void CPuzzleView::PuzzleSizeCommand() {
  PuzzleModel &m = doc_.model();
  PuzzleSizeValues values{m.width, m.height, m.rowClueSlots, m.colClueSlots, state_.zoomPercent};
  CPuzzleSizeDlg dialog(values, [this](int which) { return FitZoomFor(which); }, this);
  if (dialog.exec() != QDialog::Accepted) return;
  ApplySizeAndZoom(dialog.values());
}

bool CPuzzleView::ConfirmCrop() {
  return doc_.showMessage(StrId::CropQuestion, MessageIcon::Question, MessageButtons::YesNo, Answer::Yes) ==
         Answer::Yes;
}

}  // namespace quadrill
