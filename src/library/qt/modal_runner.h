// How the players and achievements dialogs run the modal boxes and dialogs they open.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string_view>

namespace quadrill {

// Runs a dialog that is set up and ready, and returns its result (for a message box, the button
// pressed). By default exec(); tests put a function in its place that answers at once.
template <class D>
using ModalRunner = std::function<int(D &)>;

template <class D>
ModalRunner<D> ExecRunner() {
  return [](D &dialog) { return dialog.exec(); };
}

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace quadrill
