// Icons of the drawing tools, painted on 24 x 24 pixels, and the bar that shows them.
#include "app/qt/draw_tool_bar.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

constexpr int kSide = 24;

// A cell of the icon's 8 x 8 lattice (three pixels a cell).
void Cell(QPainter &p, int col, int row, const QColor &c) {
  p.fillRect(col * 3, row * 3, 3, 3, c);
}

void DrawIcon(QPainter &p, Command id) {
  const QColor ink(30, 30, 30);
  const QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  switch (id) {
    case Command::DrawPencil: {
      const QPolygonF body({QPointF(3, 21), QPointF(5, 15), QPointF(17, 3), QPointF(21, 7), QPointF(9, 19)});
      p.setBrush(QColor(250, 205, 80));
      p.drawPolygon(body);
      p.setBrush(ink);
      p.drawPolygon(QPolygonF({QPointF(3, 21), QPointF(4, 18), QPointF(6, 20)}));
      p.setBrush(QColor(230, 120, 140));
      p.drawPolygon(QPolygonF({QPointF(17, 3), QPointF(21, 7), QPointF(19.5, 8.5), QPointF(15.5, 4.5)}));
      break;
    }
    case Command::DrawFill: {
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(7, 10), QPointF(14, 3), QPointF(22, 11), QPointF(15, 18)}));
      QPainterPath paint;
      paint.moveTo(7, 10);
      paint.cubicTo(2, 13, 1, 18, 3, 22);
      paint.cubicTo(6, 19, 7, 15, 9, 12);
      p.setBrush(QColor(40, 90, 210));
      p.drawPath(paint);
      break;
    }
    case Command::PickColour:
      p.drawLine(QPointF(3, 21), QPointF(12, 12));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(9, 12), QPointF(15, 6), QPointF(18, 9), QPointF(12, 15)}));
      p.setBrush(ink);
      p.drawEllipse(QPointF(18.5, 5.5), 3.5, 3.5);
      break;
    case Command::InvertColours:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 3.5, 17, 17));
      p.setBrush(ink);
      p.drawPolygon(QPolygonF({QPointF(3.5, 20.5), QPointF(20.5, 3.5), QPointF(20.5, 20.5)}));
      break;
    case Command::CropPicture:
      p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::SquareCap));
      p.drawPolyline(QPolygonF({QPointF(7, 2), QPointF(7, 17), QPointF(22, 17)}));
      p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(17, 7), QPointF(17, 22)}));
      break;
    case Command::SelectArea:
      p.setPen(QPen(ink, 1.5, Qt::DashLine));
      p.drawRect(QRectF(3.5, 5.5, 17, 13));
      break;
    case Command::DrawLine:
      // The cells a segment covers, as the tool draws them.
      for (int i = 0; i < 8; ++i) Cell(p, i, 7 - i, ink);
      break;
    case Command::DrawRectangle:
      for (int i = 1; i < 7; ++i) {
        Cell(p, i, 1, ink);
        Cell(p, i, 6, ink);
        Cell(p, 1, i, ink);
        Cell(p, 6, i, ink);
      }
      break;
    case Command::DrawEllipse:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(ink, 2.5));
      p.drawEllipse(QRectF(2.5, 5.5, 19, 13));
      break;
    case Command::ImportPicture:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6.5, 2.5, 15, 13));
      p.setBrush(QColor(70, 160, 70));
      p.drawPolygon(QPolygonF({QPointF(8, 14), QPointF(12, 8), QPointF(15, 12), QPointF(17, 10), QPointF(20, 14)}));
      p.setPen(QPen(QColor(200, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawLine(QPointF(3, 21), QPointF(10, 21));
      p.drawPolyline(QPolygonF({QPointF(7, 18), QPointF(10, 21), QPointF(7, 24)}));
      break;
    default:
      break;
  }
}

}  // namespace

QIcon DrawToolIcon(Command id) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  DrawIcon(p, id);
  p.end();
  return QIcon(pixmap);
}

QToolBar *MakeDrawToolBar(QWidget *parent, const std::function<QAction *(Command)> &action) {
  auto *bar = new QToolBar(ToQString(Str(StrId::DrawToolBarCaption)), parent);
  bar->setObjectName(QStringLiteral("DrawToolBar"));
  bar->setIconSize(QSize(kSide, kSide));
  const Command order[] = {Command::DrawPencil,  Command::DrawFill,     Command::PickColour, Command::InvertColours,
                           Command::CropPicture, Command::SelectArea,   Command::DrawLine,   Command::DrawRectangle,
                           Command::DrawEllipse, Command::ImportPicture};
  for (const Command id : order) {
    QAction *a = action(id);
    if (!a) continue;
    a->setIcon(DrawToolIcon(id));
    bar->addAction(a);
    // The groups of the bar: pencil and fill; picker, invert, crop and selection; the shapes; import.
    if (id == Command::DrawFill || id == Command::SelectArea || id == Command::DrawEllipse) bar->addSeparator();
  }
  return bar;
}

}  // namespace quadrill
