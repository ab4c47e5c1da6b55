// Which picture stands for which command. Keyed by the command numbers, which never change.
#include "app/qt/command_icons.h"

#include <QFile>
#include <utility>

namespace quadrill {

namespace {

constexpr std::pair<int, const char *> kIcons[] = {
    // The standard bar.
    {57601, "file-open"},
    {57603, "file-save"},
    {57600, "file-new"},
    {57643, "undo"},
    {57644, "redo"},
    {40044, "pause"},
    {40018, "solve-by-hand"},
    {32773, "edit-picture"},
    {32772, "edit-numbers"},
    {40001, "style"},
    {32784, "solver-start"},
    {32800, "solver-continue"},
    {32785, "solver-stop"},
    // Drawing.
    {32791, "pencil"},
    {32792, "fill"},
    {32790, "colour-picker"},
    {40074, "invert"},
    {40072, "crop"},
    {32796, "select"},
    {32787, "line"},
    {32788, "rectangle"},
    {32789, "ellipse"},
    {32801, "import-picture"},
    // Solving.
    {40066, "solve-pencil"},
    {40092, "solve-rectangle"},
    {40093, "solve-pixel"},
    {40067, "hint-row"},
    {40068, "hint-column"},
    {40084, "hint-step"},
    {40069, "guess-mode"},
    {40070, "guess-accept"},
    {40071, "guess-cancel"},
    {40073, "cross-out"},
    {40200, "restart"},
    // Clipboard and variants.
    {57635, "cut"},
    {57634, "copy"},
    {57637, "paste"},
    {40036, "variant-previous"},
    {40035, "variant-next"},
};

}  // namespace

QString CommandIconPath(Command c) {
  for (const auto &[id, name] : kIcons)
    if (id == CommandId(c)) return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
  return {};
}

QIcon CommandIcon(Command c) {
  const QString path = CommandIconPath(c);
  return path.isEmpty() ? QIcon() : QIcon(path);
}

}  // namespace quadrill
