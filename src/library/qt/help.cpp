// The help topics open in the program's one help window.
#include "library/qt/help.h"

#include "library/qt/help_window.h"

namespace quadrill {

void ShowHelpTopic(QWidget *parent, HelpTopic topic) {
  HelpWindow::Instance().ShowTopic(topic, parent);
}

}  // namespace quadrill
