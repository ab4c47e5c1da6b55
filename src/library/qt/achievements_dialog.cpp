// AchievementsDialog: its two modes, the striped table with its column widths, adding and clearing rows.
#include "library/qt/achievements_dialog.h"

#include "library/navigator_rules.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "common/strings.h"
#include "common/format_text.h"
#include "library/player_stats.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

// The table's columns share its width: "№" two scroll-bar widths, and of what is left after three
// scroll-bar widths, half for the name and a quarter each for date and time. What remains is
// room for a vertical scroll bar.
class AchievementsTable : public QTableWidget {
 public:
  AchievementsTable() {
    setColumnCount(4);
    setHorizontalHeaderLabels({ToQString(Str(StrId::ColumnNumber)), ToQString(Str(StrId::ColumnName)),
                               ToQString(Str(StrId::ColumnDate)), ToQString(Str(StrId::ColumnTime))});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setAlternatingRowColors(true);
    QPalette stripes = palette();
    stripes.setColor(QPalette::Base, Qt::white);
    stripes.setColor(QPalette::AlternateBase, QColor(240, 240, 255));
    stripes.setColor(QPalette::Text, Qt::black);
    setPalette(stripes);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
  }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QTableWidget::resizeEvent(event);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int rest = std::max(0, contentsRect().width() - 3 * bar);
    setColumnWidth(0, 2 * bar);
    setColumnWidth(1, rest / 2);
    setColumnWidth(2, rest / 4);
    setColumnWidth(3, rest / 4);
  }
};

}  // namespace

QStringList AchievementRowTexts(size_t index, const AchievementRecord &row) {
  const QDate day = QDateTime::fromSecsSinceEpoch(row.date).toLocalTime().date();
  return {ToQString(FormatText("%02ld", {index + 1})), ToQString(row.name), DateText(day),
          ToQString(DurationText(row.seconds))};
}

AchievementsDialog::AchievementsDialog(Mode mode, const std::string &puzzleTitle, std::vector<AchievementRecord> &table,
                                       PlayerList &players, int64_t seconds, int64_t now, QWidget *parent)
    : QDialog(parent), mode_(mode), records_(table), players_(players), seconds_(seconds), now_(now) {
  setWindowTitle(ToQString(Str(StrId::AchievementsCaption)));

  auto *titleCaption = new QLabel(ToQString(Str(StrId::AchievementsPuzzle)));
  auto *title = new QLabel(ToQString(puzzleTitle));
  title->setObjectName("title");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *titleRow = new QHBoxLayout;
  titleRow->addWidget(titleCaption);
  titleRow->addWidget(title, 1);

  const DurationParts t = SplitDuration(seconds);
  congratulation_ = new QLabel(ToQString(FormatStr(StrId::SolvedCongratulation, {t.hours, t.minutes, t.seconds})));
  congratulation_->setObjectName("congratulation");
  congratulation_->setWordWrap(true);

  list_ = new AchievementsTable;
  list_->setObjectName("table");
  // Wide enough that a quarter of it holds the date ("05.03.2024") with room to spare.
  list_->setMinimumSize(fontMetrics().averageCharWidth() * 76, fontMetrics().height() * 10);

  // Add mode: whose name the time goes under.
  nameLabel_ = new QLabel(ToQString(Str(StrId::YourName)));
  nameLabel_->setObjectName("nameLabel");
  name_ = new QLineEdit(players.current() ? ToQString(players.current()->name) : QString());
  name_->setObjectName("name");
  name_->setReadOnly(true);
  nameLabel_->setBuddy(name_);
  choose_ = new QPushButton(QStringLiteral("..."));
  choose_->setObjectName("choosePlayer");
  choose_->setAutoDefault(false);
  choose_->setFixedWidth(choose_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  add_ = new QPushButton(ToQString(Str(StrId::ButtonAdd)));
  add_->setObjectName("add");
  auto *nameRow = new QHBoxLayout;
  nameRow->addWidget(nameLabel_);
  nameRow->addWidget(name_, 1);
  nameRow->addWidget(choose_);
  nameRow->addWidget(add_);

  // View mode: where more puzzles come from, clearing and closing.
  linkCaption_ = new QLabel(ToQString(Str(StrId::AlwaysNewPuzzlesAt)));
  linkCaption_->setObjectName("linkCaption");
  link_ = new QLabel;
  link_->setObjectName("link");
  setDownloadAddress(QString::fromStdString(DefaultWebPageAddress(WebPage::Download)));
  link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(link_, &QLabel::linkActivated, this, [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
  auto *linkRow = new QHBoxLayout;
  linkRow->addWidget(linkCaption_);
  linkRow->addWidget(link_);
  linkRow->addStretch();
  clear_ = new QPushButton(ToQString(Str(StrId::DeleteAll)));
  clear_->setObjectName("clearAll");
  clear_->setAutoDefault(false);
  ok_ = new QPushButton(QStringLiteral("OK"));
  ok_->setObjectName("ok");
  auto *buttonRow = new QHBoxLayout;
  buttonRow->addWidget(clear_);
  buttonRow->addStretch();
  buttonRow->addWidget(ok_);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(titleRow);
  layout->addWidget(congratulation_);
  layout->addWidget(list_, 1);
  layout->addLayout(nameRow);
  layout->addLayout(linkRow);
  layout->addLayout(buttonRow);

  connect(choose_, &QPushButton::clicked, this, &AchievementsDialog::choosePlayer);
  connect(add_, &QPushButton::clicked, this, &AchievementsDialog::addRow);
  connect(ok_, &QPushButton::clicked, this, &AchievementsDialog::accept);
  connect(clear_, &QPushButton::clicked, this, &AchievementsDialog::clearAll);

  fill();
  setMode(mode);
}

void AchievementsDialog::setMode(Mode mode) {
  mode_ = mode;
  const bool adding = mode == Mode::Add;
  for (QWidget *w : std::initializer_list<QWidget *>{congratulation_, nameLabel_, name_, choose_, add_})
    w->setVisible(adding);
  for (QWidget *w : std::initializer_list<QWidget *>{ok_, linkCaption_, link_, clear_}) w->setVisible(!adding);
  add_->setDefault(adding);
  ok_->setDefault(!adding);
  clear_->setEnabled(!records_.empty());
}

void AchievementsDialog::fill() {
  list_->clearContents();
  list_->setRowCount(static_cast<int>(records_.size()));
  for (size_t i = 0; i < records_.size(); ++i) {
    const QStringList texts = AchievementRowTexts(i, records_[i]);
    for (int c = 0; c < texts.size(); ++c) list_->setItem(static_cast<int>(i), c, new QTableWidgetItem(texts[c]));
  }
}

int AchievementsDialog::selectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void AchievementsDialog::accept() {
  if (mode_ == Mode::Add)
    addRow();
  else
    QDialog::accept();
}

void AchievementsDialog::addRow() {
  if (mode_ != Mode::Add) return;
  const QString name = name_->text();
  if (name.isEmpty()) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    ToQString(Str(StrId::EnterYourName)), QMessageBox::Ok, this);
    runMessage_(box);
    return;
  }
  const size_t row = insertAchievement(records_, AchievementRecord{name.toStdString(), now_, seconds_});
  rowAdded_ = true;
  setMode(Mode::View);
  fill();
  list_->selectRow(static_cast<int>(row));
  list_->scrollToItem(list_->item(static_cast<int>(row), 0));
  ok_->setFocus();
}

void AchievementsDialog::choosePlayer() {
  PlayersDialog dialog(players_, this);
  runPlayersDialog_(dialog);
  name_->setText(players_.current() ? ToQString(players_.current()->name) : QString());
}

void AchievementsDialog::clearAll() {
  QMessageBox box(QMessageBox::Question, windowTitle(), ToQString(Str(StrId::AskDeleteAllRecords)),
                  QMessageBox::Yes | QMessageBox::No, this);
  if (runMessage_(box) != QMessageBox::Yes) return;
  records_.clear();
  fill();
  cleared_ = true;
  clear_->setEnabled(false);
}

void AchievementsDialog::setDownloadAddress(const QString &address) {
  const QUrl url(address);
  link_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), (url.host() + url.path()).toHtmlEscaped()));
  link_->setToolTip(address);
}

}  // namespace quadrill
