// Strokes, direction fills, count mode, run lengths and the pixel check of the solving tools.
#include "view/tools/crs_cell_tool.h"

#include <cstdio>
#include <cstdlib>

#include "common/strings.h"
#include "model/line_solver.h"

namespace quadrill {

namespace {

// Tooltip of measuring and counting; the format has no translation.
std::string DxDy(long dx, long dy) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "DX=%ld DY=%ld", dx, dy);
  return buf;
}

// Lower case of the Cyrillic capitals (and ASCII) of a UTF-8 text; the colour names need no more.
std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    auto &b = reinterpret_cast<unsigned char &>(out[i]);
    if (b >= 'A' && b <= 'Z') {
      b = static_cast<unsigned char>(b + 32);
    } else if (b == 0xD0 && i + 1 < out.size()) {
      auto &n = reinterpret_cast<unsigned char &>(out[i + 1]);
      if (n == 0x81) {  // Ё -> ё
        b = 0xD1;
        n = 0x91;
      } else if (n >= 0x90 && n <= 0x9F) {  // А..П -> а..п
        n = static_cast<unsigned char>(n + 0x20);
      } else if (n >= 0xA0 && n <= 0xAF) {  // Р..Я -> р..я
        b = 0xD1;
        n = static_cast<unsigned char>(n - 0x20);
      }
      ++i;
    }
  }
  return out;
}

}  // namespace

// --- CrsCellTool -----------------------------------------------------------------------

void CrsCellTool::OnRightDown(int row, int col, uint8_t) {
  OnLeftDown(row, col, cell::Cross);
}

void CrsCellTool::OnLeftDown(int row, int col, uint8_t colour) {
  const bool wasCount = countMode;
  if (countMode) EndCountMode();
  if (active) return;
  active = true;
  BeginMove();
  // Unknown is not a colour: a guess flag on it would make a cell that is neither known nor unknown.
  if (Host().Options().guessMode && (colour & 0x1F) != cell::Unknown) colour |= cell::GuessFlag;
  colour_ = colour;
  value = Model().Cell(row, col) == colour ? cell::Unknown : colour;
  freeRectangle = wasCount || RectangleByDefault();
  if (IsDirectionKey(heldKey)) {
    DirectionFill(heldKey, 0);
    Commit();
    return;
  }
  heldKey = ToolKey::None;
  SetPreviewCell(row, col);
  if (wasCount) {
    OnMove(row, col);
  } else {
    anchorRow = row;
    anchorCol = col;
  }
  curRow = row;
  curCol = col;
  UpdateTooltip();
}

void CrsCellTool::OnMove(int row, int col) {
  curRow = row;
  curCol = col;
  if (active) {
    if (countMode || TracksWhileActive()) {
      int tr = row, tc = col;
      if (!freeRectangle) {
        if (std::abs(col - anchorCol) >= std::abs(row - anchorRow))
          tr = anchorRow;
        else
          tc = anchorCol;
      }
      SetPreviewRect(anchorRow, anchorCol, tr, tc);
    }
  } else if (!countMode) {
    anchorRow = row;
    anchorCol = col;
  }
  UpdateTooltip();
}

void CrsCellTool::UpdatePreview() {
  if (!countMode) {
    GridTool::UpdatePreview();
  } else {
    const PuzzleModel &m = Model();
    std::vector<uint8_t> inPrev(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
    std::vector<uint8_t> inCur(inPrev.size(), 0);
    for (const auto &c : previousCells) inPrev[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col] = 1;
    for (const auto &c : currentCells) inCur[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col] = 1;
    for (const auto &c : previousCells)
      if (!inCur[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col]) Host().RedrawCell(c.row, c.col);
    for (const auto &c : currentCells)
      if (!inPrev[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col])
        Host().RedrawCellHatched(c.row, c.col);
    previousCells.clear();
    Host().RedrawGridLines();
    Host().Repaint();
  }
  UpdateTooltip();
}

void CrsCellTool::OnButtonUp() {
  if (active) Commit();
}

void CrsCellTool::Commit() {
  if (!countMode) WritePreview();
  PuzzleModel &m = Model();
  // Every completed press ends the hints on show and checks the lines again, even one that
  // changed no cell; the hint marks it clears are then its change, with an undo state of its own.
  if (!Changed()) {
    for (int r = 0; r < m.height; ++r)
      for (int c = 0; c < m.width; ++c)
        if (m.Cell(r, c) & cell::HintFlag) WriteCell(r, c, static_cast<uint8_t>(m.Cell(r, c) & ~cell::HintFlag));
  }
  m.ClearHints();
  LineSolver::CheckAllLines(m, Host().Options().autoMarking, false);
  FreeCells();
  active = false;
  m.ComputeFillPercent(true);
  m.RefreshProgress();
  Host().UpdateViews();
}

void CrsCellTool::DirectionFill(ToolKey key, int s) {
  PuzzleModel &m = Model();
  const int r0 = anchorRow, c0 = anchorCol;
  auto walk = [&](int r, int c, int dr, int dc) {
    for (; r >= 0 && r < m.height && c >= 0 && c < m.width; r += dr, c += dc) {
      if (m.Cell(r, c) != cell::Unknown) break;
      WriteCell(r, c, value);
    }
  };
  switch (key) {
    case ToolKey::End:
      for (int r = 0; r < m.height; ++r)
        if (m.Cell(r, c0) == cell::Unknown) WriteCell(r, c0, colour_);
      break;
    case ToolKey::Home:
      for (int c = 0; c < m.width; ++c)
        if (m.Cell(r0, c) == cell::Unknown) WriteCell(r0, c, colour_);
      break;
    case ToolKey::Left:
      walk(r0, c0 - s, 0, -1);
      break;
    case ToolKey::Up:
      walk(r0 - s, c0, -1, 0);
      break;
    case ToolKey::Right:
      walk(r0, c0 + s, 0, 1);
      break;
    case ToolKey::Down:
      walk(r0 + s, c0, 1, 0);
      break;
    default:
      break;
  }
}

void CrsCellTool::OnKeyDown(ToolKey key) {
  if (key == heldKey) return;
  heldKey = key;
  const ToolOptions o = Host().Options();
  switch (key) {
    case ToolKey::Shift:
      if (!active && !countMode && overGrid) {
        active = countMode = freeRectangle = true;
        BeginMove();
        colour_ = Host().CurrentColour();
        if (o.guessMode && (colour_ & 0x1F) != cell::Unknown) colour_ |= cell::GuessFlag;
        value = colour_;
        anchorRow = curRow;
        anchorCol = curCol;
        SetPreviewCell(curRow, curCol);
        Host().RedrawCellHatched(curRow, curCol);
        Host().RedrawGridLines();
        Host().Repaint();
        Host().CaptureMouse();
      }
      break;
    case ToolKey::Control:
      if (overGrid && !o.solverRunning && o.solveMode && !ctrlCount) {
        ctrlCount = true;
        UpdateTooltip();
      }
      break;
    case ToolKey::Insert:
      freeRectangle = true;
      if (active) {
        OnMove(curRow, curCol);
        UpdatePreview();
      }
      break;
    default:
      break;
  }
  // While measuring, the mouse still on the cell where it began, a direction key fills from
  // there as during a stroke, with the colour a press would paint; the measurement ends with it.
  if (active && curRow == anchorRow && curCol == anchorCol && IsDirectionKey(key)) {
    const bool measuring = countMode;
    DirectionFill(key, 1);
    Commit();
    if (measuring) EndCountMode();
  }
}

void CrsCellTool::OnKeyUp(ToolKey key) {
  if (heldKey == key) heldKey = ToolKey::None;
  switch (key) {
    case ToolKey::Shift:
      if (countMode) EndCountMode();
      break;
    case ToolKey::Control:
      ctrlCount = false;
      break;
    case ToolKey::Insert:
      freeRectangle = AlwaysRectangle();
      if (active) {
        OnMove(curRow, curCol);
        UpdatePreview();
      }
      break;
    default:
      break;
  }
  UpdateTooltip();
}

void CrsCellTool::EndCountMode() {
  // The hatched cells go back to their normal look; the grid itself was never touched.
  for (const auto &c : currentCells) Host().RedrawCell(c.row, c.col);
  FreeCells();
  countMode = false;
  active = false;
}

void CrsCellTool::Cancel() {
  if (countMode) Host().RedrawAll();
  OnButtonUp();
  ctrlCount = countMode = active = false;
  heldKey = ToolKey::None;
  Host().HideTooltip();
}

void CrsCellTool::SetOverGrid(bool over) {
  GridTool::SetOverGrid(over);
  // Counting needs a cell under the mouse, even when the view keeps reporting the last one.
  if (!over && ctrlCount) UpdateTooltip();
}

void CrsCellTool::ResetKeys() {
  heldKey = ToolKey::None;
  countMode = false;
  ctrlCount = false;
}

ToolCursor CrsCellTool::GetCursor() const {
  if (!overGrid) return ToolCursor::None;
  switch (heldKey) {
    case ToolKey::End:
      return ToolCursor::End;
    case ToolKey::Home:
      return ToolCursor::Home;
    case ToolKey::Left:
      return ToolCursor::Left;
    case ToolKey::Up:
      return ToolCursor::Up;
    case ToolKey::Right:
      return ToolCursor::Right;
    case ToolKey::Down:
      return ToolCursor::Down;
    default:
      return ToolCursor::Pencil;
  }
}

std::string CrsCellTool::TooltipText() const {
  const PuzzleModel &m = Model();
  if (ctrlCount && m.HasGrid() && curRow >= 0 && curRow < m.height && curCol >= 0 && curCol < m.width) {
    const uint8_t v = m.Cell(curRow, curCol) & 0x1F;
    auto same = [&](int r, int c) { return (m.Cell(r, c) & 0x1F) == v; };
    long dx = 1, dy = 1;
    for (int c = curCol - 1; c >= 0 && same(curRow, c); --c) ++dx;
    for (int c = curCol + 1; c < m.width && same(curRow, c); ++c) ++dx;
    for (int r = curRow - 1; r >= 0 && same(r, curCol); --r) ++dy;
    for (int r = curRow + 1; r < m.height && same(r, curCol); ++r) ++dy;
    return DxDy(dx, dy);
  }
  if (active || countMode) return DxDy(std::abs(anchorCol - curCol) + 1, std::abs(anchorRow - curRow) + 1);
  return {};
}

void CrsCellTool::UpdateTooltip() {
  if (!overGrid && (ctrlCount || countMode)) {
    Host().HideTooltip();
    ctrlCount = false;
    return;
  }
  const std::string text = TooltipText();
  if (text.empty())
    Host().HideTooltip();
  else
    Host().ShowTooltip(text);
}

// --- CrsCellToolPixel ------------------------------------------------------------------

std::string WrongPixelText(uint8_t solution, bool multiColour) {
  const std::string_view format = Str(StrId::PixelColour);
  const std::string name = LowerCase(ColourName(solution & 0x0F));
  std::string text;
  const size_t at = format.find("%s");
  if (at == std::string_view::npos) {
    text = std::string(format);
  } else {
    text = std::string(format.substr(0, at)) + name + std::string(format.substr(at + 2));
  }
  if (solution == cell::White) {
    text += "\n";
    text += Str(StrId::UseRightButton);
  } else if (multiColour) {
    text += " ";
    text += Str(StrId::PickColourThenLeftButton);
  } else {
    text += "\n";
    text += Str(StrId::UseLeftButton);
  }
  return text;
}

bool CrsCellToolPixel::CheckPixel(int row, int col, uint8_t colour) {
  PuzzleModel &m = Model();
  const size_t cells = static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
  if (!checkAgainstSolution || m.snapshot.size() != 1 || m.snapshot[0].size() != cells || colour == cell::Unknown)
    return true;
  const uint8_t s = m.snapshot[0][static_cast<size_t>(row) * static_cast<size_t>(m.width) + col] & 0x1F;
  const bool wrong = s == cell::White ? colour != cell::Cross : colour != s;
  if (!wrong) return true;
  Host().ShowMessage(Str(StrId::WrongPixelColour), WrongPixelText(s, m.IsMultiColour()));
  return false;
}

void CrsCellToolPixel::OnLeftDown(int row, int col, uint8_t colour) {
  if (active && !countMode) return;
  if (Model().Cell(row, col) == colour) colour = cell::Unknown;
  if (!CheckPixel(row, col, colour)) return;
  CrsCellTool::OnLeftDown(row, col, colour);
}

void CrsCellToolPixel::OnRightDown(int row, int col, uint8_t) {
  OnLeftDown(row, col, cell::Cross);
}

}  // namespace quadrill
