// The tiled picture: keys and classes of tiles, drawing on demand, partial redraws within the
// tiles held, decorations brought up to date, and the memory budget.
#include "view/qt/tile_store.h"

#include <algorithm>
#include <string_view>

namespace quadrill {

namespace {

// FNV-1a over a sequence of integers: the family and the stamp are kept as 64-bit digests of
// everything that decides a picture's pixels.
class Digest {
 public:
  Digest &Add(long long v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
      h_ *= 1099511628211ull;
    }
    return *this;
  }
  Digest &Add(std::string_view s) {
    Add(static_cast<long long>(s.size()));
    for (char c : s) {
      h_ ^= static_cast<unsigned char>(c);
      h_ *= 1099511628211ull;
    }
    return *this;
  }
  Digest &Add(const Font &f) { return Add(f.family).Add(f.height).Add(f.weight).Add(f.italic).Add(f.underline); }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

long long Area(const Rect &r) {
  return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

// Rectangles that overlap or touch become one when that adds little to draw: a redraw costs
// more in what it looks at than in a few more pixels, and the lines and strip of a row, or
// two rows next to each other, are one band.
void MergeNeighbours(std::vector<Rect> &rects, const Rect &tile) {
  const long long slack = Area(tile) / 8;
  for (bool merged = true; merged && rects.size() > 1;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        const Rect &a = rects[i], &b = rects[j];
        const bool meet = a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
        const Rect u = Union(a, b);
        if (!meet || Area(u) > Area(a) + Area(b) + slack) continue;
        rects[i] = u;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
}

bool Within(const Rect &inner, const Rect &outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

// Device pixels to logical units, rounded down and up.
int FloorScale(long long a, int num, int den) {
  const long long p = a * den;
  return static_cast<int>(p >= 0 ? p / num : -((-p + num - 1) / num));
}
int CeilScale(long long a, int num, int den) {
  return -FloorScale(-a, num, den);
}

// Tile classes shared by pane kinds (TileStore); the pane kinds 0-4 are the private classes.
constexpr int kGridClass = 10;
constexpr int kColumnCluesClass = 12;
constexpr int kRowCluesClass = 13;

}  // namespace

// --- TileStore -----------------------------------------------------------------------------

size_t TileStore::KeyHash::operator()(const Key &k) const {
  uint64_t h = k.family * 0x9E3779B97F4A7C15ull ^ k.stamp;
  h = (h ^ static_cast<uint64_t>(k.cls)) * 0xBF58476D1CE4E5B9ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.tx)) << 32) | static_cast<uint32_t>(k.ty);
  h *= 0x94D049BB133111EBull;
  return static_cast<size_t>(h ^ (h >> 31));
}

TileStore::Tile *TileStore::Find(const Key &key) {
  const auto it = tiles_.find(key);
  return it == tiles_.end() ? nullptr : &it->second;
}

TileStore::Tile &TileStore::Create(const Key &key, QSize size, uint64_t keepSince) {
  QImage image;
  for (size_t i = 0; i < spare_.size(); ++i)
    if (spare_[i].size() == size) {
      image = std::move(spare_[i]);
      spare_[i] = std::move(spare_.back());
      spare_.pop_back();
      spareBytes_ -= static_cast<size_t>(image.sizeInBytes());
      break;
    }
  const size_t bytes =
      size_t{4} * static_cast<size_t>(std::max(size.width(), 0)) * static_cast<size_t>(std::max(size.height(), 0));
  const size_t budget = Budget();
  if (image.isNull() && Bytes() + bytes > budget) {
    // Full: spares of other sizes go first, then the tiles used longest ago, whose image the
    // new tile takes when it fits, so that a scroll reuses memory instead of asking for more.
    DropSpares(budget > liveBytes_ + bytes ? budget - liveBytes_ - bytes : 0);
    while (image.isNull() && Bytes() + bytes > budget) {
      auto oldest = tiles_.end();
      for (auto it = tiles_.begin(); it != tiles_.end(); ++it)
        if (it->second.lastUse < keepSince && (oldest == tiles_.end() || it->second.lastUse < oldest->second.lastUse))
          oldest = it;
      if (oldest == tiles_.end()) break;
      liveBytes_ -= static_cast<size_t>(oldest->second.image.sizeInBytes());
      if (oldest->second.image.size() == size) image = std::move(oldest->second.image);
      tiles_.erase(oldest);
    }
  }
  if (image.isNull()) image = QImage(size, QImage::Format_RGB32);
  Tile &tile = tiles_[key];
  if (!tile.image.isNull()) {
    liveBytes_ -= static_cast<size_t>(tile.image.sizeInBytes());
    Retire(std::move(tile.image));
  }
  tile = Tile{};
  tile.image = std::move(image);
  liveBytes_ += static_cast<size_t>(tile.image.sizeInBytes());
  return tile;
}

void TileStore::Retire(QImage image) {
  if (image.isNull()) return;
  spareBytes_ += static_cast<size_t>(image.sizeInBytes());
  spare_.push_back(std::move(image));
}

void TileStore::DropSpares(size_t target) {
  while (spareBytes_ > target && !spare_.empty()) {
    spareBytes_ -= static_cast<size_t>(spare_.back().sizeInBytes());
    spare_.pop_back();
  }
}

void TileStore::DropFamily(uint64_t family) {
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (it->first.family != family) {
      ++it;
      continue;
    }
    liveBytes_ -= static_cast<size_t>(it->second.image.sizeInBytes());
    Retire(std::move(it->second.image));
    it = tiles_.erase(it);
  }
  logs_.erase(family);
  DropSpares(Budget() > liveBytes_ ? Budget() - liveBytes_ : 0);
}

void TileStore::DropStamp(uint64_t family, uint64_t stamp) {
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (it->first.family != family || it->first.stamp != stamp) {
      ++it;
      continue;
    }
    liveBytes_ -= static_cast<size_t>(it->second.image.sizeInBytes());
    Retire(std::move(it->second.image));
    it = tiles_.erase(it);
  }
  DropSpares(Budget() > liveBytes_ ? Budget() - liveBytes_ : 0);
}

void TileStore::Log(uint64_t family, std::span<const Rect> rects) {
  ChangeLog &log = logs_[family];
  log.rects.insert(log.rects.end(), rects.begin(), rects.end());
  if (log.rects.size() > kLogLimit) {
    const size_t drop = log.rects.size() - kLogLimit / 2;
    log.rects.erase(log.rects.begin(), log.rects.begin() + static_cast<std::ptrdiff_t>(drop));
    log.first += drop;
  }
}

uint64_t TileStore::LogFirst(uint64_t family) const {
  const auto it = logs_.find(family);
  return it == logs_.end() ? 0 : it->second.first;
}

uint64_t TileStore::LogEnd(uint64_t family) const {
  const auto it = logs_.find(family);
  return it == logs_.end() ? 0 : it->second.first + it->second.rects.size();
}

std::span<const Rect> TileStore::LogSince(uint64_t family, uint64_t from) const {
  const auto it = logs_.find(family);
  if (it == logs_.end()) return {};
  const ChangeLog &log = it->second;
  if (from < log.first) from = log.first;
  const size_t at = static_cast<size_t>(from - log.first);
  if (at >= log.rects.size()) return {};
  return std::span<const Rect>(log.rects).subspan(at);
}

void TileStore::SetBudget(const void *client, size_t bytes) {
  if (bytes == 0)
    budgets_.erase(client);
  else
    budgets_[client] = bytes;
}

size_t TileStore::Budget() const {
  size_t sum = 0;
  for (const auto &[client, bytes] : budgets_) sum += bytes;
  return sum;
}

void TileStore::Trim(uint64_t keepSince) {
  const size_t budget = Budget();
  if (Bytes() <= budget) return;
  DropSpares(budget > liveBytes_ ? budget - liveBytes_ : 0);
  if (liveBytes_ <= budget) return;
  std::vector<std::pair<uint64_t, Key>> old;
  for (const auto &[key, tile] : tiles_)
    if (tile.lastUse < keepSince) old.emplace_back(tile.lastUse, key);
  std::sort(old.begin(), old.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  for (const auto &[use, key] : old) {
    if (liveBytes_ <= budget) break;
    const auto it = tiles_.find(key);
    liveBytes_ -= static_cast<size_t>(it->second.image.sizeInBytes());
    tiles_.erase(it);
  }
}

// --- TiledPicture --------------------------------------------------------------------------

TiledPicture::TiledPicture(std::shared_ptr<TileStore> store)
    : store_(store ? std::move(store) : std::make_shared<TileStore>()) {}

TiledPicture::~TiledPicture() {
  // The tiles stay for the panes that follow (a split makes new panes over the same picture);
  // the next paint keeps the store within their budgets.
  store_->SetBudget(this, 0);
}

int TiledPicture::SideFor(QSize viewport) {
  const long long w = std::max(viewport.width(), 1), h = std::max(viewport.height(), 1);
  for (int side : {256, 128, 64, 32}) {
    const long long worst =
        (CeilDiv(static_cast<int>(w), side) + 1LL) * (CeilDiv(static_cast<int>(h), side) + 1LL) * side * side;
    if (worst <= 2 * w * h) return side;
  }
  return 16;
}

bool TiledPicture::SetGeometry(const PuzzleLayout &layout, int deviceDpi, QSize viewport) {
  const CanvasMapping mapping = CanvasMapping::ForLayout(layout, deviceDpi);
  const QSize picture(std::max(MulDiv(layout.totalSize.cx, mapping.num, mapping.den), 1),
                      std::max(MulDiv(layout.totalSize.cy, mapping.num, mapping.den), 1));
  int side = SideFor(viewport);
  const size_t viewBytes = size_t{4} * static_cast<size_t>(std::max(viewport.width(), 1)) *
                           static_cast<size_t>(std::max(viewport.height(), 1));
  size_t budget = 3 * viewBytes;
  if (layout.InPixels()) {
    // The thumbnail is a small picture of its own, redrawn whole whenever the visible part
    // of the grid moves: one tile holds it.
    side = CeilDiv(std::max(picture.width(), picture.height()), 32) * 32;
    budget = std::max(budget, size_t{4} * static_cast<size_t>(side) * static_cast<size_t>(side));
  }
  Digest d;
  d.Add(layout.InPixels()).Add(mapping.num).Add(mapping.den).Add(mapping.originY);
  d.Add(picture.width()).Add(picture.height()).Add(side);
  d.Add(layout.cellSize).Add(layout.totalSize.cx).Add(layout.totalSize.cy);
  d.Add(layout.W).Add(layout.H).Add(layout.L).Add(layout.T).Add(layout.fontHeight);
  d.Add(layout.viewFont).Add(layout.heavyFont).Add(layout.underlinedFont);
  const uint64_t family = d.Value();

  budget_ = budget;
  store_->SetBudget(this, budget_);
  layout_ = layout;
  const bool changed = family != family_ || picture_.isEmpty();
  if (changed && !picture_.isEmpty()) store_->DropFamily(family_);
  if (changed) {
    cache_.Clear();
    stampKnown_ = false;
  }
  family_ = family;
  mapping_ = mapping;
  picture_ = picture;
  side_ = side;
  columns_ = CeilDiv(picture.width(), side);
  rows_ = CeilDiv(picture.height(), side);
  // Lines centred on an area's border and the ends of what is drawn next to it reach a few
  // pixels across; pens wider than 40 screen pixels are not drawn by any style.
  pad_ = std::min(layout.cellSize, layout.FromPixels(16)) + layout.FromPixels(4);
  return changed;
}

void TiledPicture::Invalidate() {
  if (!picture_.isEmpty()) store_->DropFamily(family_);
}

QRect TiledPicture::TileRect(int tx, int ty) const {
  const int x = tx * side_, y = ty * side_;
  return QRect(x, y, std::min(side_, picture_.width() - x), std::min(side_, picture_.height() - y));
}

Rect TiledPicture::TileLogical(int tx, int ty) const {
  const QRect r = TileRect(tx, ty);
  const CanvasMapping &m = mapping_;
  // A device pixel in logical units, rounded up, and one more.
  const int slack = CeilDiv(m.den, m.num) + 1;
  const int left = m.originX + FloorScale(r.left() + m.deviceX, m.num, m.den) - slack;
  const int right = m.originX + CeilScale(r.left() + r.width() + m.deviceX, m.num, m.den) + slack;
  const int top = m.originY - FloorScale(r.top() + m.deviceY, m.num, m.den) + slack;
  const int bottom = m.originY - CeilScale(r.top() + r.height() + m.deviceY, m.num, m.den) - slack;
  return {left, bottom, right, top};
}

int TiledPicture::TileClass(int tx, int ty) const {
  const int kind = layout_.paneKind;
  if (layout_.InPixels()) return kind;
  // A tile that lies inside an area, clear of what is drawn along its border, shows only what
  // every pane kind drawing that area draws there.
  const Rect r = TileLogical(tx, ty).Inflate(pad_);
  if ((kind == pane::Whole || kind == pane::Grid) && Within(r, layout_.GridArea())) return kGridClass;
  if ((kind == pane::Whole || kind == pane::ColumnClues) && Within(r, layout_.ColClueArea())) return kColumnCluesClass;
  if ((kind == pane::Whole || kind == pane::RowClues) && Within(r, layout_.RowClueArea())) return kRowCluesClass;
  return kind;
}

TileStore::Key TiledPicture::KeyOf(int tx, int ty) const {
  return TileStore::Key{family_, stamp_, TileClass(tx, ty), tx, ty};
}

CanvasMapping TiledPicture::TileMapping(int tx, int ty) const {
  CanvasMapping m = mapping_;
  m.deviceX += tx * side_;
  m.deviceY += ty * side_;
  return m;
}

void TiledPicture::TileRange(const QRect &device, int &tx0, int &ty0, int &tx1, int &ty1) const {
  const QRect r = device.intersected(QRect(QPoint(0, 0), picture_));
  if (r.isEmpty()) {
    tx0 = ty0 = 0;
    tx1 = ty1 = -1;
    return;
  }
  tx0 = r.left() / side_;
  ty0 = r.top() / side_;
  tx1 = r.right() / side_;
  ty1 = r.bottom() / side_;
}

TiledPicture::Decorations TiledPicture::Wanted(const PuzzleRenderer &renderer) const {
  Decorations d;
  const PuzzleViewState &v = renderer.Scene().view;
  if (renderer.CrossHairActive()) {
    d.crossRow = v.crossHairRow;
    d.crossCol = v.crossHairCol;
  }
  if (!layout_.InPixels()) d.clueGap = v.clueGap;
  return d;
}

void TiledPicture::SyncStamp(const PuzzleRenderer &renderer) {
  const RenderScene &s = renderer.Scene();
  const RenderOptions &o = s.options;
  Digest d;
  d.Add(s.view.showGrid).Add(s.view.variantIndex).Add(s.solving).Add(s.solverRunning);
  d.Add(o.hideSolutionErrors).Add(o.showNumbersAtEdges).Add(o.showCrosshair).Add(o.crosshairOnNumbersOnly);
  d.Add(o.underlineFocusedNumbers).Add(o.useGradients).Add(o.gradientsAvailable);
  if (layout_.InPixels()) {
    const GridRect &g = s.view.visibleGridRect;
    d.Add(g.left).Add(g.top).Add(g.right).Add(g.bottom);
  }
  const uint64_t stamp = d.Value();
  // Tiles of a stamp this pane left were not kept up to date with later changes: they go.
  if (stampKnown_ && stamp != stamp_) store_->DropStamp(family_, stamp_);
  stamp_ = stamp;
  stampKnown_ = true;
}

void TiledPicture::DrawWhole(TileStore::Tile &tile, int tx, int ty, const PuzzleRenderer &renderer) {
  // Every pixel of the tile is painted: the backgrounds cover the whole picture.
  QPainterCanvas canvas(tile.image, TileMapping(tx, ty), &cache_);
  renderer.RedrawRect(canvas, TileLogical(tx, ty));
  const Decorations d = Wanted(renderer);
  tile.crossRow = d.crossRow;
  tile.crossCol = d.crossCol;
  tile.clueGap = d.clueGap;
  tile.seen = store_->LogEnd(family_);
  ++drawn_;
}

void TiledPicture::AddStrip(std::vector<Rect> &rects, const std::optional<ClueGap> &gap) const {
  if (!gap || gap->line < 0 || gap->line >= (gap->inRows ? layout_.H : layout_.W)) return;
  rects.push_back(gap->inRows ? layout_.RowClueStrip(gap->line) : layout_.ColClueStrip(gap->line));
}

void TiledPicture::BringUpToDate(TileStore::Tile &tile, int tx, int ty, const PuzzleRenderer &renderer) {
  const uint64_t end = store_->LogEnd(family_);
  if (tile.seen < store_->LogFirst(family_)) {
    // The log forgot changes this tile never saw.
    DrawWhole(tile, tx, ty, renderer);
    return;
  }
  const Decorations want = Wanted(renderer);
  const bool decorated =
      tile.crossRow == want.crossRow && tile.crossCol == want.crossCol && tile.clueGap == want.clueGap;
  if (decorated && tile.seen == end) return;
  const Rect area = TileLogical(tx, ty);
  std::vector<Rect> rects;
  const auto add = [&](const Rect &r) {
    const Rect part = r.Intersect(area);
    if (!part.IsEmpty() && std::find(rects.begin(), rects.end(), part) == rects.end()) rects.push_back(part);
  };
  for (const Rect &r : store_->LogSince(family_, tile.seen)) add(r);
  tile.seen = end;
  if (!decorated) {
    // What the decorations change lies in the rectangles of the old and the new position, as
    // for MoveCrossHair; a tile skips the positions it was not shown at.
    std::vector<Rect> moved;
    const auto more = [&](const std::vector<Rect> &rs) { moved.insert(moved.end(), rs.begin(), rs.end()); };
    if (tile.crossRow != want.crossRow) {
      more(renderer.CrossHairRects(true, tile.crossRow));
      more(renderer.CrossHairRects(true, want.crossRow));
    }
    if (tile.crossCol != want.crossCol) {
      more(renderer.CrossHairRects(false, tile.crossCol));
      more(renderer.CrossHairRects(false, want.crossCol));
    }
    if (tile.clueGap != want.clueGap) {
      AddStrip(moved, tile.clueGap);
      AddStrip(moved, want.clueGap);
    }
    for (const Rect &r : moved) add(r);
    tile.crossRow = want.crossRow;
    tile.crossCol = want.crossCol;
    tile.clueGap = want.clueGap;
  }
  if (rects.empty()) return;
  MergeNeighbours(rects, area);
  if (rects.size() > 64) {
    // Many small changes cost more than the tile.
    DrawWhole(tile, tx, ty, renderer);
    return;
  }
  QPainterCanvas canvas(tile.image, TileMapping(tx, ty), &cache_);
  for (const Rect &r : rects) renderer.RedrawRect(canvas, r);
  ++redrawn_;
}

TileStore::Tile *TiledPicture::Acquire(int tx, int ty, const PuzzleRenderer &renderer, uint64_t tick) {
  const TileStore::Key key = KeyOf(tx, ty);
  TileStore::Tile *tile = store_->Find(key);
  if (!tile) {
    tile = &store_->Create(key, TileRect(tx, ty).size(), frameTick_);
    if (tile->image.isNull()) return nullptr;
    DrawWhole(*tile, tx, ty, renderer);
  } else {
    BringUpToDate(*tile, tx, ty, renderer);
  }
  tile->lastUse = tick;
  return tile;
}

void TiledPicture::Paint(QPainter &painter, QPoint origin, const QRegion &area, const PuzzleRenderer &renderer,
                         qreal dpr) {
  if (picture_.isEmpty()) return;
  SyncStamp(renderer);
  frameTick_ = store_->Tick();
  int tx0, ty0, tx1, ty1;
  TileRange(area.boundingRect(), tx0, ty0, tx1, ty1);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      const QRect tr = TileRect(tx, ty);
      if (!area.intersects(tr)) continue;
      TileStore::Tile *tile = Acquire(tx, ty, renderer, frameTick_);
      if (!tile) continue;
      // Shown at the device's pixel ratio, so that one tile pixel is one device pixel; the
      // canvas draws into the tile at ratio 1.
      tile->image.setDevicePixelRatio(dpr);
      for (const QRect &r : area) {
        const QRect part = r.intersected(tr);
        if (part.isEmpty()) continue;
        const QPoint at = origin + part.topLeft();
        painter.drawImage(QPointF(at.x() / dpr, at.y() / dpr), tile->image, QRectF(part.translated(-tr.topLeft())));
      }
      tile->image.setDevicePixelRatio(1);
    }
}

void TiledPicture::Redraw(std::span<const Rect> rects) {
  if (picture_.isEmpty() || rects.empty()) return;
  store_->Log(family_, rects);
}

QImage TiledPicture::Compose(const QRect &area, const PuzzleRenderer &renderer) {
  const QRect want = area.intersected(QRect(QPoint(0, 0), picture_));
  QImage out(want.size(), QImage::Format_RGB32);
  if (want.isEmpty() || out.isNull()) return out;
  SyncStamp(renderer);
  frameTick_ = store_->Tick();
  int tx0, ty0, tx1, ty1;
  TileRange(want, tx0, ty0, tx1, ty1);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      TileStore::Tile *tile = Acquire(tx, ty, renderer, frameTick_);
      if (!tile) continue;
      const QRect tr = TileRect(tx, ty), part = tr.intersected(want);
      p.drawImage(part.topLeft() - want.topLeft(), tile->image, part.translated(-tr.topLeft()));
    }
  p.end();
  EndFrame();
  return out;
}

void TiledPicture::EndFrame() {
  store_->Trim(frameTick_);
}

}  // namespace quadrill
