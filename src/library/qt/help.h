#pragma once

#include "common/help_topics.h"

class QWidget;

namespace quadrill {

// Shows a help topic in the program's help window (created on first use, shared by every
// caller); `parent` is the window the request came from.
void ShowHelpTopic(QWidget *parent, HelpTopic topic);

}  // namespace quadrill
