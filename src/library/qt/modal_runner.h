// How the players and achievements dialogs run the modal boxes and dialogs they open (and their text helper).
#pragma once

#include <QDialog>

#include <functional>

#include "platform/qt/qt_text.h"

namespace quadrill {

// Runs a dialog that is set up and ready, and returns its result (for a message box, the button
// pressed). By default exec(); tests put a function in its place that answers at once.
template <class D>
using ModalRunner = std::function<int(D &)>;

template <class D>
ModalRunner<D> ExecRunner() {
  return [](D &dialog) { return dialog.exec(); };
}

}  // namespace quadrill
