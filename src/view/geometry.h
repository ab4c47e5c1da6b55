// Logical geometry of the puzzle view: points, sizes and rectangles in logical units with y up, and MulDiv.
#pragma once

#include <algorithm>
#include <cstdint>

namespace quadrill {

// A colour as the model stores it: 0x00BBGGRR.
using Colour = uint32_t;

constexpr int Red(Colour c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int Green(Colour c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int Blue(Colour c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

// a * b / c rounded to the nearest integer, halves away from zero, without overflow of the product.
constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = int64_t{a} * b;
  const bool negative = (p < 0) != (c < 0);
  const int64_t ap = p < 0 ? -p : p;
  const int64_t ac = c < 0 ? -int64_t{c} : int64_t{c};
  const int64_t q = (ap + ac / 2) / ac;
  return static_cast<int>(negative ? -q : q);
}

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point &) const = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size &) const = default;
};

// A rectangle in logical units, y up: it covers left <= x < right and bottom <= y < top.
struct Rect {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;

  int Width() const { return right - left; }
  int Height() const { return top - bottom; }
  bool IsEmpty() const { return right <= left || top <= bottom; }
  bool Intersects(const Rect &o) const {
    return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  Rect Intersect(const Rect &o) const {
    return {std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right), std::min(top, o.top)};
  }
  Rect Inflate(int d) const { return {left - d, bottom - d, right + d, top + d}; }
  Point Centre() const { return {left + Width() / 2, bottom + Height() / 2}; }
  bool operator==(const Rect &) const = default;
};

// The smallest rectangle holding both; an empty one is ignored.
inline Rect Union(const Rect &a, const Rect &b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

}  // namespace quadrill
