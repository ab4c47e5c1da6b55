// The status pane table.
#include "common/status_panes.h"

#include <algorithm>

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

}  // namespace quadrill
