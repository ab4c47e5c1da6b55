// The drawing tools bar, sharing the menu's actions and their pictures.
#include "app/qt/draw_tool_bar.h"

#include <QAction>
#include <QToolBar>

#include "app/qt/command_icons.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

QToolBar *MakeDrawToolBar(QWidget *parent, const std::function<QAction *(Command)> &action) {
  auto *bar = new QToolBar(ToQString(Str(StrId::DrawToolBarCaption)), parent);
  bar->setObjectName(QStringLiteral("DrawToolBar"));
  bar->setIconSize(QSize(24, 24));
  const Command order[] = {Command::DrawPencil,  Command::DrawFill,   Command::PickColour, Command::InvertColours,
                           Command::CropPicture, Command::SelectArea, Command::DrawLine,   Command::DrawRectangle,
                           Command::DrawEllipse, Command::ImportPicture};
  for (const Command id : order) {
    QAction *a = action(id);
    if (!a) continue;
    // The menu gave the action its picture already; the bar shows the same one.
    if (a->icon().isNull()) a->setIcon(CommandIcon(id));
    bar->addAction(a);
    // The groups of the bar: pencil and fill; picker, invert, crop and selection; the shapes; import.
    if (id == Command::DrawFill || id == Command::SelectArea || id == Command::DrawEllipse) bar->addSeparator();
  }
  return bar;
}

}  // namespace quadrill
