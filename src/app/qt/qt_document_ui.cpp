// The document's message boxes and dialogs in Qt, with Russian buttons, and the queued UI task runner.
#include "app/qt/qt_document_ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>

#include "library/qt/puzzle_browser.h"
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include "common/strings.h"
#include "document/qt/colour_swatch.h"
#include "library/player_list.h"
#include "library/qt/achievements_dialog.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

QString Caption(const std::string &caption) {
  return caption.empty() ? ToQString(Str(StrId::AppTitle)) : ToQString(caption);
}

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QPushButton *AddButton(QDialogButtonBox *box, const std::string &text, QDialogButtonBox::ButtonRole role) {
  return box->addButton(ToQString(text), role);
}

}  // namespace

QtDocumentUi::QtDocumentUi(std::function<QWidget *()> owner, std::function<bool()> hasActiveView,
                           std::function<PlayerList &()> players)
    : owner_(std::move(owner)), hasActiveView_(std::move(hasActiveView)), players_(std::move(players)) {}

Answer QtDocumentUi::ShowMessage(const MessageRequest &m) {
  QMessageBox box(ToQt(m.icon), Caption(m.caption), ToQString(m.text), QMessageBox::NoButton, Owner());
  if (!m.details.empty()) box.setDetailedText(ToQString(m.details));
  QAbstractButton *yes = nullptr, *no = nullptr, *cancel = nullptr, *ok = nullptr;
  if (m.buttons == MessageButtons::Ok) {
    ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  } else {
    yes = box.addButton(ToQString(Str(StrId::ButtonYes)), QMessageBox::YesRole);
    no = box.addButton(ToQString(Str(StrId::ButtonNo)), QMessageBox::NoRole);
    if (m.buttons == MessageButtons::YesNoCancel)
      cancel = box.addButton(ToQString(Str(StrId::ButtonCancel)), QMessageBox::RejectRole);
  }
  QAbstractButton *def = m.defaultAnswer == Answer::No ? no : m.defaultAnswer == Answer::Cancel ? cancel : yes;
  if (!def) def = ok;
  if (auto *push = qobject_cast<QPushButton *>(def)) box.setDefaultButton(push);
  if (cancel) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton *clicked = box.clickedButton();
  if (m.buttons == MessageButtons::Ok) return Answer::Ok;
  if (clicked == yes) return Answer::Yes;
  if (clicked == no) return Answer::No;
  return m.buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
}

namespace {

// A question that can be switched off: an optional bold header, the text beside an icon, the
// check box "Больше не показывать это окно" and the buttons to go on or cancel. True to go on;
// `dontShowAgain` is read back however the dialog closed.
bool AskWithCheckBox(QWidget *owner, const std::string &caption, const std::string &header, const std::string &text,
                     QStyle::StandardPixmap icon, const std::string &checkBox, const std::string &proceed,
                     const std::string &cancel, bool &dontShowAgain) {
  QDialog dialog(owner);
  dialog.setWindowTitle(ToQString(caption));
  auto *layout = new QVBoxLayout(&dialog);
  if (!header.empty())
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(ToQString(header).toHtmlEscaped())));
  auto *row = new QHBoxLayout;
  auto *picture = new QLabel;
  picture->setPixmap(dialog.style()->standardIcon(icon).pixmap(32, 32));
  picture->setAlignment(Qt::AlignTop);
  row->addWidget(picture);
  auto *label = new QLabel(ToQString(text));
  label->setWordWrap(true);
  label->setMinimumWidth(320);
  row->addWidget(label, 1);
  layout->addLayout(row);
  auto *check = new QCheckBox(ToQString(checkBox));
  check->setChecked(dontShowAgain);
  layout->addWidget(check);
  auto *buttons = new QDialogButtonBox;
  AddButton(buttons, proceed, QDialogButtonBox::AcceptRole);
  AddButton(buttons, cancel, QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  const bool go = dialog.exec() == QDialog::Accepted;
  dontShowAgain = check->isChecked();
  return go;
}

}  // namespace

bool QtDocumentUi::AutoSolveWarning(AutoSolveWarningDialog &d) {
  return AskWithCheckBox(Owner(), d.caption, d.header, d.text, QStyle::SP_MessageBoxWarning, d.checkBox,
                         d.proceedButton, d.cancelButton, d.dontShowAgain);
}

bool QtDocumentUi::HintWarning(HintWarningDialog &d) {
  return AskWithCheckBox(Owner(), d.caption, "", d.text, QStyle::SP_MessageBoxQuestion, d.checkBox, d.proceedButton,
                         d.cancelButton, d.dontShowAgain);
}

void QtDocumentUi::ShowColourSumErrors(const ColourSumDialog &d) {
  QDialog dialog(Owner());
  dialog.setWindowTitle(ToQString(d.caption));
  auto *layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(ToQString(d.header).toHtmlEscaped())));
  layout->addWidget(new QLabel(ToQString(d.text)));
  auto *table = new QTableWidget(static_cast<int>(d.rows.size()), 3);
  table->setHorizontalHeaderLabels({ToQString(d.columnColour), ToQString(d.columnLeft), ToQString(d.columnTop)});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setIconSize(QSize(24, 14));
  for (int i = 0; i < static_cast<int>(d.rows.size()); ++i) {
    const auto &row = d.rows[static_cast<size_t>(i)];
    const uint32_t c = row.swatch;
    // The colour as a framed swatch beside its name, readable whatever the colour.
    QPixmap swatch(24, 14);
    swatch.fill(FromColourRef(c));
    {
      QPainter p(&swatch);
      p.setPen(Qt::black);
      p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    }
    table->setItem(i, 0, new QTableWidgetItem(QIcon(swatch), ToQString(row.name)));
    for (int col = 1; col <= 2; ++col) {
      auto *item = new QTableWidgetItem(ToQString(col == 1 ? row.left : row.top));
      item->setTextAlignment(Qt::AlignCenter);
      table->setItem(i, col, item);
    }
  }
  // The colour takes half the width, each total a quarter.
  const int width = 360;
  table->setMinimumWidth(width + 4);
  table->setColumnWidth(0, width / 2);
  table->setColumnWidth(1, width / 4);
  table->horizontalHeader()->setStretchLastSection(true);
  // As tall as its lines, up to ten of them; more scroll.
  const int rowsShown = std::min<int>(10, std::max<int>(1, static_cast<int>(d.rows.size())));
  table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                        rowsShown * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
  layout->addWidget(table);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QPushButton *settings = AddButton(buttons, d.settingsButton, QDialogButtonBox::ActionRole);
  QObject::connect(settings, &QPushButton::clicked, &dialog, [this] {
    if (openOptions_) openOptions_();
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
}

bool QtDocumentUi::PartiallySolved(PartiallySolvedDialog &d) {
  QDialog dialog(Owner());
  dialog.setWindowTitle(Caption(d.caption));
  auto *layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(ToQString(d.text1)));
  layout->addWidget(new QLabel(ToQString(d.text2)));
  auto *search = new QRadioButton(ToQString(d.searchChoice));
  auto *manual = new QRadioButton(ToQString(d.manualChoice));
  (d.searchSelected ? search : manual)->setChecked(true);
  layout->addWidget(search);
  layout->addWidget(manual);
  auto *buttons = new QDialogButtonBox;
  AddButton(buttons, d.proceedButton, QDialogButtonBox::AcceptRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  const bool go = dialog.exec() == QDialog::Accepted;
  d.searchSelected = search->isChecked();
  return go;
}

bool QtDocumentUi::EditProperties(PropertiesDialog &d) {
  QDialog dialog(Owner());
  dialog.setWindowTitle(ToQString(Str(StrId::PropertiesCaption)));
  auto *form = new QFormLayout(&dialog);
  form->addRow(new QLabel(ToQString(d.documentTitle)));
  auto *title = new QLineEdit(ToQString(d.title));
  auto *author = new QLineEdit(ToQString(d.author));
  auto *subject = new QLineEdit(ToQString(d.subject));
  // The comment of a new puzzle alone is a long line with an address: a few lines of room.
  auto *comments = new QPlainTextEdit(ToQString(d.comments));
  comments->setTabChangesFocus(true);
  comments->setMinimumWidth(comments->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 72);
  comments->setFixedHeight(comments->fontMetrics().lineSpacing() * 4 + 12);
  form->addRow(ToQString(Str(StrId::PropertiesTitle)), title);
  form->addRow(ToQString(Str(StrId::PropertiesAuthor)), author);
  form->addRow(ToQString(Str(StrId::PropertiesSubject)), subject);
  form->addRow(ToQString(Str(StrId::PropertiesComments)), comments);
  form->addRow(ToQString(Str(StrId::PropertiesCreated)), new QLabel(FileTimeText(d.created)));
  form->addRow(ToQString(Str(StrId::PropertiesModified)), new QLabel(FileTimeText(d.lastSaved)));
  auto *buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(ToQString(Str(StrId::ButtonCancel)), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  d.title = title->text().toStdString();
  d.author = author->text().toStdString();
  d.subject = subject->text().toStdString();
  d.comments = comments->toPlainText().toStdString();
  return true;
}

QString QtDocumentUi::QtFilter(const std::string &filter, int index, QString *selected) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    // Patterns are ".ext" or ".ext;.ext": the dialog wants "*.ext *.ext".
    QStringList globs;
    for (const QString &ext : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      globs << (ext == QStringLiteral(".*") ? QStringLiteral("*") : QStringLiteral("*") + ext);
    QString name = parts[i];
    // Qt reads the parenthesised part as the patterns, so the name keeps none of its own.
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    if (paren > 0) name = name.left(paren).trimmed();
    entries << QStringLiteral("%1 (%2)").arg(name, globs.join(QLatin1Char(' ')));
  }
  if (selected && index >= 0 && index < entries.size()) *selected = entries[index];
  return entries.join(QStringLiteral(";;"));
}

bool QtDocumentUi::PromptFileName(FilePromptDialog &d) {
  PuzzleBrowser browser(d, puzzleIndex_, Owner());
  if (downloadAddress_) browser.setDownloadAddress(downloadAddress_());
  const bool chosen = browser.exec() == QDialog::Accepted;
  // The sort order and the open mode come back whether or not a file was chosen.
  const FilePromptDialog &r = browser.result();
  d.sortColumn = r.sortColumn;
  d.sortAscending = r.sortAscending;
  d.openInGameMode = r.openInGameMode;
  if (!chosen) return false;
  d.fileName = r.fileName;
  d.filterIndex = r.filterIndex;
  return true;
}

std::optional<NewPuzzleStart> QtDocumentUi::ChooseNewPuzzleStart(NewPuzzleDialog &d) {
  QDialog dialog(Owner());
  dialog.setWindowTitle(ToQString(d.caption));
  auto *layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(ToQString(d.prompt)));
  auto *draw = new QRadioButton(ToQString(d.drawChoice));
  auto *import = new QRadioButton(ToQString(d.importChoice));
  auto *clues = new QRadioButton(ToQString(d.cluesChoice));
  draw->setChecked(true);
  layout->addWidget(draw);
  layout->addWidget(import);
  layout->addWidget(clues);
  auto *check = new QCheckBox(ToQString(d.checkBox));
  check->setChecked(d.showAgain);
  layout->addWidget(check);
  auto *buttons = new QDialogButtonBox;
  AddButton(buttons, d.proceedButton, QDialogButtonBox::AcceptRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  const bool ok = dialog.exec() == QDialog::Accepted;
  d.showAgain = check->isChecked();
  if (!ok) return std::nullopt;
  if (import->isChecked()) return NewPuzzleStart::ImportPicture;
  if (clues->isChecked()) return NewPuzzleStart::EnterClues;
  return NewPuzzleStart::DrawPicture;
}

bool QtDocumentUi::RunSolvedPuzzleFlow(const SolvedPuzzleFlow &flow, std::vector<AchievementRecord> &table) {
  if (!players_) return false;
  AchievementsDialog dialog(AchievementsDialog::Mode::Add, flow.puzzleTitle, table, players_(), flow.seconds, flow.date,
                            Owner());
  if (downloadAddress_) dialog.setDownloadAddress(downloadAddress_());
  dialog.exec();
  return dialog.rowAdded();
}

bool QtDocumentUi::ShowAchievements(const std::string &puzzleTitle, std::vector<AchievementRecord> &table) {
  if (!players_) return false;
  AchievementsDialog dialog(AchievementsDialog::Mode::View, puzzleTitle, table, players_(), 0, 0, Owner());
  if (downloadAddress_) dialog.setDownloadAddress(downloadAddress_());
  dialog.exec();
  return dialog.cleared();
}

void QtUiQueue::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

}  // namespace quadrill
