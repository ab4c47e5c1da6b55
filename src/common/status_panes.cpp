// The status pane table.
#include "common/status_panes.h"

#include <algorithm>

#include "common/format_text.h"

namespace quadrill {

namespace {

using P = StatusPane;

constexpr StatusPaneInfo kPanes[] = {
    {P::Player, std::nullopt, 90},
    {P::PuzzleSize, std::nullopt, 60},
    {P::ClueValue, StrId::PaneClueValue, 60},
    {P::Variant, StrId::VariantOfCount, 60},
    {P::CellPosition, StrId::PaneCellPosition, 60},
    {P::ShapeSize, StrId::PaneShapeSize, 60},
    {P::Clock, std::nullopt, 60},
};

}  // namespace

std::span<const StatusPaneInfo> StatusPaneTable() {
  return kPanes;
}

const StatusPaneInfo &PaneInfo(StatusPane pane) {
  return *std::find_if(std::begin(kPanes), std::end(kPanes),
                       [pane](const StatusPaneInfo &row) { return row.pane == pane; });
}

std::array<int, 4> UnpackPaneValues(int32_t packed) {
  const auto bits = static_cast<uint32_t>(packed);
  const auto byte = [bits](int shift) { return static_cast<int>(static_cast<int8_t>((bits >> shift) & 0xffu)); };
  return {byte(8), byte(0), byte(24), byte(16)};
}

int32_t PackPaneValues(int first, int second, int third, int fourth) {
  const auto byte = [](int v, int shift) { return (static_cast<uint32_t>(v) & 0xffu) << shift; };
  return static_cast<int32_t>(byte(first, 8) | byte(second, 0) | byte(third, 24) | byte(fourth, 16));
}

std::string PackedPaneText(std::string_view format, int32_t packed) {
  if (packed == kClearPane) return {};
  const std::array<int, 4> v = UnpackPaneValues(packed);
  return FormatText(format, {v[0], v[1], v[2], v[3]});
}

}  // namespace quadrill
