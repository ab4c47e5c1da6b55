// The one handler of help requests.
#include "platform/qt/help_request.h"

#include <utility>

namespace quadrill {

namespace {
HelpHandler &Handler() {
  static HelpHandler handler;
  return handler;
}
}  // namespace

void SetHelpHandler(HelpHandler handler) {
  Handler() = std::move(handler);
}

void RequestHelp(QWidget *from, HelpTopic topic) {
  if (Handler()) Handler()(from, topic);
}

}  // namespace quadrill
