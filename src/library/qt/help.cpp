#include "library/qt/help.h"

#include <QMessageBox>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

// The help pages are not built yet: "Справка" says so rather than doing nothing.
void ShowHelpTopic(QWidget *parent, HelpTopic) {
  QMessageBox::information(parent, ToQString(Str(StrId::ButtonHelp)), ToQString(Str(StrId::HelpUnavailable)));
}

}  // namespace quadrill
