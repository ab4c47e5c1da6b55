// StripedListCtrl: the row backgrounds painted before each row.
#include "library/qt/striped_list.h"

#include <QPainter>

namespace quadrill {

StripedListCtrl::StripedListCtrl(QWidget *parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
}

void StripedListCtrl::setStripes(const QColor &even, const QColor &odd) {
  even_ = even;
  odd_ = odd;
  viewport()->update();
}

void StripedListCtrl::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  painter->fillRect(option.rect, stripe(index.row()));
  QTreeWidget::drawRow(painter, option, index);
}

}  // namespace quadrill
