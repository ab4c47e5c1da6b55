// The statistics page dialog: the player list, the page host and the seven script calls.
#include "library/qt/statistics_page_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/strings.h"
#include "library/player_stats.h"
#include "library/qt/html_page_host.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

StatisticsPageDialog::StatisticsPageDialog(const PlayerList &players, QWidget *parent)
    : QDialog(parent), list_(players) {
  setWindowTitle(ToQString(Str(StrId::StatisticsPageCaption)));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *label = new QLabel(ToQString(Str(StrId::StatisticsPagePlayer)), this);
  players_ = new QComboBox(this);
  players_->setObjectName(QStringLiteral("players"));
  players_->setMinimumContentsLength(24);
  label->setBuddy(players_);
  int index = 0, currentIndex = -1;
  for (const PlayerRecord &p : players.players()) {
    // Each item is bound to its player by its place in the list, which the dialog does not change.
    players_->addItem(QString::fromStdString(p.name), index);
    if (&p == players.current()) currentIndex = index;
    ++index;
  }
  players_->setCurrentIndex(currentIndex);
  top->addWidget(label);
  top->addWidget(players_, 1);
  top->addStretch(1);
  layout->addLayout(top);
  page_ = new HtmlPageHost(this);
  page_->setMinimumSize(560, 330);
  layout->addWidget(page_, 1);
  auto *buttons = new QDialogButtonBox(this);
  QPushButton *close = buttons->addButton(ToQString(Str(StrId::ButtonClose)), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(page_, &HtmlPageHost::pageLoaded, this, [this](bool ok) {
    if (ok) showValues();
  });
  connect(players_, &QComboBox::currentIndexChanged, this, [this] { showValues(); });
  page_->navigate(QString::fromLatin1(kPage));
  resize(780, 520);
}

void StatisticsPageDialog::showValues() {
  if (!page_->isLoaded()) return;
  const int item = players_->currentIndex();
  if (item < 0) return;
  const int position = players_->itemData(item).toInt();
  if (position < 0 || static_cast<size_t>(position) >= list_.size()) return;
  auto it = list_.players().begin();
  std::advance(it, position);
  QString script;
  for (const StatisticsRow &row : StatisticsValues(*it)) script += QString::fromStdString(StatisticsScriptCall(row));
  // The notification comes with the script's end, so that what it reports is on the page.
  page_->runScript(script + QStringLiteral("true;"), [this](const QVariant &) { emit valuesShown(); });
}

}  // namespace quadrill
