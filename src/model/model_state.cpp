// Writing and reading the model's state field by field, with every length checked on reading.
#include "model/model_state.h"

#include <cstring>
#include <deque>
#include <type_traits>

namespace quadrill {

// Whoever adds a field to PuzzleModel or ClueLine decides here whether an undo step restores it.
static_assert(sizeof(void *) != 8 || sizeof(PuzzleModel) == 344,
              "PuzzleModel changed: list the new field in VisitModelState or among the fields it leaves out");
static_assert(sizeof(void *) != 8 || sizeof(ClueLine) == 64,
              "ClueLine changed: list the new field in the line writer and reader below");

namespace {

class Writer {
 public:
  std::vector<uint8_t> bytes;

  void operator()(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void operator()(bool v) { bytes.push_back(v ? 1 : 0); }
  void operator()(const Grid &g) {
    (*this)(static_cast<int32_t>(g.size()));
    bytes.insert(bytes.end(), g.begin(), g.end());
  }
  template <class List>
  requires std::is_same_v<typename List::value_type, Grid>
  void operator()(const List &grids) {
    (*this)(static_cast<int32_t>(grids.size()));
    for (const Grid &g : grids) (*this)(g);
  }
  void operator()(const std::vector<ClueLine> &lines) {
    (*this)(static_cast<int32_t>(lines.size()));
    for (const ClueLine &l : lines) {
      (*this)(l.dirty);
      (*this)(l.error);
      (*this)(static_cast<int32_t>(l.clues.size()));
      for (const Clue &c : l.clues) {
        (*this)(c.number);
        bytes.push_back(c.colour);
        (*this)(c.done);
      }
    }
  }
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool ok = true;
  bool AtEnd() const { return pos_ == bytes_.size(); }

  void operator()(int32_t &v) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(Byte()) << (8 * i);
    v = static_cast<int32_t>(u);
  }
  void operator()(bool &v) { v = Byte() != 0; }
  void operator()(Grid &g) {
    const size_t n = Count();
    if (!ok) return;
    g.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
  }
  template <class List>
  requires std::is_same_v<typename List::value_type, Grid>
  void operator()(List &grids) {
    const size_t n = Count();
    grids.clear();
    for (size_t i = 0; i < n && ok; ++i) (*this)(grids.emplace_back());
  }
  void operator()(std::vector<ClueLine> &lines) {
    const size_t n = Count();
    lines.assign(ok ? n : 0, ClueLine{});
    for (ClueLine &l : lines) {
      (*this)(l.dirty);
      (*this)(l.error);
      const size_t clues = Count();
      for (size_t i = 0; i < clues && ok; ++i) {
        Clue &c = l.clues.emplace_back();
        (*this)(c.number);
        c.colour = Byte();
        (*this)(c.done);
      }
    }
  }

 private:
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) {
      ok = false;
      return 0;
    }
    return bytes_[pos_++];
  }
  // A length that the remaining bytes can hold (each element takes at least one byte).
  size_t Count() {
    int32_t n = 0;
    (*this)(n);
    if (n < 0 || static_cast<size_t>(n) > bytes_.size() - pos_) ok = false;
    return ok ? static_cast<size_t>(n) : 0;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> SerializeModelState(const PuzzleModel &m) {
  Writer w;
  VisitModelState(m, w);
  return std::move(w.bytes);
}

bool RestoreModelState(std::span<const uint8_t> bytes, PuzzleModel &m) {
  PuzzleModel restored = m;
  Reader r(bytes);
  VisitModelState(restored, r);
  if (!r.ok || !r.AtEnd()) return false;
  m = std::move(restored);
  return true;
}

}  // namespace quadrill
