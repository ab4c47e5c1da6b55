// The frame messages that every frame answers alike.
#include "document/frame_sink.h"

#include "common/strings.h"

namespace quadrill {

void FrameSink::SetStatusPanePacked(StatusPane pane, int32_t packed) {
  const StatusPaneInfo &info = PaneInfo(pane);
  SetStatusPane(pane, info.format ? PackedPaneText(Str(*info.format), packed) : std::string());
}

}  // namespace quadrill
