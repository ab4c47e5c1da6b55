// Where a window below the application's layers sends its "Справка": the application hands the
// requests on to the help window, which lives above those layers.
#pragma once

#include <functional>

#include "common/help_topics.h"

class QWidget;

namespace quadrill {

using HelpHandler = std::function<void(QWidget *from, HelpTopic topic)>;

// The application sets the handler once at start; an empty one drops the requests.
void SetHelpHandler(HelpHandler handler);
// Opens a topic for the window `from` (a dialog's "Справка" button).
void RequestHelp(QWidget *from, HelpTopic topic);

}  // namespace quadrill
