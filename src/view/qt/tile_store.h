// TileStore and TiledPicture: a pane's puzzle picture kept as tiles of device pixels, each drawn
// through the renderer when it is first shown, in a store bounded by memory that the panes of
// one window share.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "view/puzzle_layout.h"
#include "view/puzzle_renderer.h"
#include "view/qt/qpainter_canvas.h"

namespace quadrill {

// The tiles of every pane of one window. A tile is a piece of one pane's picture, found by what
// decides its pixels: the picture's geometry (its family: layout, device scale, tile side), the
// pane's drawing state that changes only with a full redraw (its stamp: grid switch, shown
// variant, options, mode), the part of the picture it shows (its class: a tile wholly inside
// the grid or a clue area looks the same in every pane kind that draws that area, so such panes
// share it) and its place. The cross-hair and the clue gap, which move often, are not part of
// the key: each tile remembers where it shows them. Changes of the puzzle are not drawn into
// the tiles at once: each geometry keeps a log of the rectangles that changed, and a tile
// redraws the entries it has not seen when it is next used, so that tiles no pane shows cost
// nothing and a tile that another pane drew is as current as its own. Before a tile is shown or
// copied it is brought up to date. The store holds at most the sum of its panes' budgets,
// dropping the tiles used longest ago. Only the UI thread uses it.
class TileStore {
 public:
  struct Key {
    uint64_t family = 0;
    uint64_t stamp = 0;
    int cls = 0;
    int tx = 0, ty = 0;
    bool operator==(const Key &) const = default;
  };
  struct Tile {
    QImage image;
    // The view decorations its pixels show.
    int crossRow = -1, crossCol = -1;
    std::optional<ClueGap> clueGap;
    uint64_t seen = 0;  // the changes of its family's log it shows: those before this number
    uint64_t lastUse = 0;
  };

  TileStore() = default;
  TileStore(const TileStore &) = delete;
  TileStore &operator=(const TileStore &) = delete;

  // Pointers stay valid until the tile is dropped (Drop*, Trim).
  Tile *Find(const Key &key);
  // A new tile of that size, its pixels undefined: the image of a dropped tile when one fits,
  // or, when the store is full, that of the tile used longest ago (but not since `keepSince`).
  // The image is null when no memory could be had.
  Tile &Create(const Key &key, QSize size, uint64_t keepSince);
  // Drops the tiles of a geometry (and its log), or of one stamp of it: they no longer show
  // the puzzle.
  void DropFamily(uint64_t family);
  void DropStamp(uint64_t family, uint64_t stamp);

  // The log of changed rectangles (logical units) of a geometry. Entry numbers go on rising;
  // the oldest entries are forgotten when the log grows long, and a tile that has not seen
  // them is drawn whole.
  void Log(uint64_t family, std::span<const Rect> rects);
  uint64_t LogEnd(uint64_t family) const;
  uint64_t LogFirst(uint64_t family) const;
  // The entries from `from` (at least LogFirst) to the end.
  std::span<const Rect> LogSince(uint64_t family, uint64_t from) const;
  static constexpr size_t kLogLimit = 4096;

  // Each pane asks for a budget; the store keeps at most their sum.
  void SetBudget(const void *client, size_t bytes);
  size_t Budget() const;
  // The bytes of pixels held: the tiles and the spare images kept for reuse.
  size_t Bytes() const { return liveBytes_ + spareBytes_; }
  size_t TileCount() const { return tiles_.size(); }
  // A stamp for "used now"; Trim drops what was used before `keepSince`, least recently used
  // first, while the store holds more than its budget.
  uint64_t Tick() { return ++clock_; }
  void Trim(uint64_t keepSince);

 private:
  struct KeyHash {
    size_t operator()(const Key &k) const;
  };
  void Retire(QImage image);
  void DropSpares(size_t target);

  struct ChangeLog {
    uint64_t first = 0;  // the number of rects[0]
    std::vector<Rect> rects;
  };
  std::unordered_map<Key, Tile, KeyHash> tiles_;
  std::unordered_map<uint64_t, ChangeLog> logs_;
  std::vector<QImage> spare_;
  std::unordered_map<const void *, size_t> budgets_;
  size_t liveBytes_ = 0, spareBytes_ = 0;
  uint64_t clock_ = 0;
};

// One pane's picture over a TileStore: where its tiles lie, drawing them when they are needed,
// logging changed rectangles, and painting a part of the picture. A tile brought up to date
// equals the same part of a fresh full drawing of the picture: what changed is redrawn within
// the tile, clipped to it, and the renderer draws a rectangle the same whatever lies around it.
class TiledPicture {
 public:
  // Without a store the picture makes one of its own.
  explicit TiledPicture(std::shared_ptr<TileStore> store = nullptr);
  ~TiledPicture();
  TiledPicture(const TiledPicture &) = delete;
  TiledPicture &operator=(const TiledPicture &) = delete;

  // Lays the tiles over the layout's picture on a device of `deviceDpi` dots per inch (0: the
  // layout's own), for a viewport of `viewport` device pixels, which sets the side of the tiles
  // and the budget (three times the viewport's pixels). True when the geometry changed; the
  // tiles of the old one are dropped.
  bool SetGeometry(const PuzzleLayout &layout, int deviceDpi, QSize viewport);
  // Drops every tile of this geometry: the picture no longer shows the document.
  void Invalidate();
  bool HasGeometry() const { return !picture_.isEmpty(); }

  const CanvasMapping &Mapping() const { return mapping_; }
  QSize PictureSize() const { return picture_; }  // device pixels
  int Side() const { return side_; }
  size_t Budget() const { return budget_; }
  TileStore &Store() { return *store_; }
  const TileStore &Store() const { return *store_; }
  const std::shared_ptr<TileStore> &SharedStore() const { return store_; }
  QtDrawCache &Cache() { return cache_; }

  // Paints the part `area` (picture device pixels) of the picture, its top-left corner at
  // `origin` (device pixels of the painter's device, whose pixel ratio is `dpr`), drawing the
  // tiles it needs.
  void Paint(QPainter &painter, QPoint origin, const QRegion &area, const PuzzleRenderer &renderer, qreal dpr);
  // Logical rectangles that changed: every tile of this geometry that meets one redraws it
  // before it is next used.
  void Redraw(std::span<const Rect> rects);
  // The part `area` of the picture as one image, its tiles drawn as for painting (tests,
  // screenshots).
  QImage Compose(const QRect &area, const PuzzleRenderer &renderer);
  // After a paint: the store drops what it cannot keep, never what this paint used.
  void EndFrame();

  // The tiles this picture drew whole, and those it redrew in part (changed rectangles, moved
  // decorations).
  int TilesDrawn() const { return drawn_; }
  int TilesRedrawn() const { return redrawn_; }
  // The device rectangle of a tile, and the logical rectangle that covers it with a little to
  // spare, so that what a rounding puts on its edge is drawn.
  QRect TileRect(int tx, int ty) const;
  Rect TileLogical(int tx, int ty) const;
  // The class of a tile, by the part of the picture it lies in (TileStore).
  int TileClass(int tx, int ty) const;

  // The side of the tiles for a viewport: the largest whose tiles, however the viewport is
  // placed, cover at most twice its pixels.
  static int SideFor(QSize viewport);

 private:
  struct Decorations {
    int crossRow = -1, crossCol = -1;
    std::optional<ClueGap> clueGap;
  };
  Decorations Wanted(const PuzzleRenderer &renderer) const;
  void SyncStamp(const PuzzleRenderer &renderer);
  TileStore::Key KeyOf(int tx, int ty) const;
  CanvasMapping TileMapping(int tx, int ty) const;
  // The tile drawn and up to date; null when it cannot be made.
  TileStore::Tile *Acquire(int tx, int ty, const PuzzleRenderer &renderer, uint64_t tick);
  void DrawWhole(TileStore::Tile &tile, int tx, int ty, const PuzzleRenderer &renderer);
  // Redraws the changes the tile has not seen and what its decorations differ in from the
  // wanted ones.
  void BringUpToDate(TileStore::Tile &tile, int tx, int ty, const PuzzleRenderer &renderer);
  void AddStrip(std::vector<Rect> &rects, const std::optional<ClueGap> &gap) const;
  // The tiles whose pixels meet a device rectangle.
  void TileRange(const QRect &device, int &tx0, int &ty0, int &tx1, int &ty1) const;

  std::shared_ptr<TileStore> store_;
  QtDrawCache cache_;
  PuzzleLayout layout_;
  CanvasMapping mapping_;
  QSize picture_;
  int side_ = 256;
  int columns_ = 0, rows_ = 0;
  size_t budget_ = 0;
  uint64_t family_ = 0;
  uint64_t stamp_ = 0;
  bool stampKnown_ = false;
  int pad_ = 0;  // how far inside an area a tile must lie to be shared (logical units)
  uint64_t frameTick_ = 0;
  int drawn_ = 0;
  int redrawn_ = 0;
};

}  // namespace quadrill
