// StripedListCtrl: a report list whose rows alternate between two background colours.
#pragma once

#include <QColor>
#include <QTreeWidget>

namespace quadrill {

// Even rows take the first colour, odd rows the second; the owner chooses both.
class StripedListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit StripedListCtrl(QWidget *parent = nullptr);
  void setStripes(const QColor &even, const QColor &odd);
  QColor stripe(int row) const { return row % 2 == 0 ? even_ : odd_; }

 protected:
  void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

 private:
  QColor even_ = Qt::white;
  QColor odd_ = QColor(240, 240, 255);
};

}  // namespace quadrill
