// The statistics bar: group boxes of figures and switches, refreshed from the attached puzzle.
#include "app/qt/statistics_bar.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/qt/tool_bars.h"
#include "app/statistics_figures.h"
#include "common/control_bars.h"
#include "common/strings.h"
#include "document/puzzle_doc.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

QLabel *Figure(const char *name) {
  auto *label = new QLabel;
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLabel *Link(StrId text) {
  auto *link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(ToQString(Str(text)).toHtmlEscaped()));
  link->setTextInteractionFlags(Qt::TextBrowserInteraction);
  return link;
}

}  // namespace

namespace statistics_bar_detail {

// The animation under the time: a clock face whose hand goes round once a minute with the
// solving time, and stands still while the clock is paused.
class SolvingClock : public QWidget {
 public:
  SolvingClock() { setFixedSize(36, 36); }
  void SetSeconds(int64_t seconds, bool shown) {
    const int64_t s = shown ? seconds : -1;
    if (s == seconds_) return;
    seconds_ = s;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QPointF centre = face.center();
    p.setPen(QPen(QColor(0x2c, 0x3e, 0x50), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(face);
    const double r = face.width() / 2;
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 1.5));
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      p.drawLine(centre + QPointF(std::sin(a), -std::cos(a)) * (r - 4), centre + QPointF(std::sin(a), -std::cos(a)) * (r - 1.5));
    }
    if (seconds_ < 0) return;
    const double a = static_cast<double>(seconds_ % 60) * M_PI / 30;
    p.setPen(QPen(QColor(0x2f, 0x7b, 0xd6), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::sin(a), -std::cos(a)) * (r - 5));
    p.setBrush(QColor(0x2c, 0x3e, 0x50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 2.5, 2.5);
  }

 private:
  int64_t seconds_ = -1;
};

}  // namespace statistics_bar_detail

CStatisticsBar::CStatisticsBar(AppOptions &options, QWidget *parent)
    : QToolBar(ToQString(SplitPrompt(Str(BarCaptionString(ControlBar::Statistics))).caption), parent),
      options_(options) {
  setObjectName(BarObjectName(ControlBar::Statistics));
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);

  auto *puzzle = new QGroupBox(ToQString(Str(StrId::StatsGroupPuzzle)));
  auto *puzzleForm = new QFormLayout(puzzle);
  puzzleForm->addRow(ToQString(Str(StrId::StatsFilled)), filled_ = Figure("filled"));
  puzzleForm->addRow(ToQString(Str(StrId::StatsSolved)), solved_ = Figure("solved"));
  column->addWidget(puzzle);

  auto *errors = new QGroupBox(ToQString(Str(StrId::StatsGroupErrors)));
  auto *errorsForm = new QFormLayout(errors);
  errorsForm->addRow(ToQString(Str(StrId::StatsRowErrors)), rowErrors_ = Figure("rowErrors"));
  errorsForm->addRow(ToQString(Str(StrId::StatsColumnErrors)), columnErrors_ = Figure("columnErrors"));
  errorsForm->addRow(hideErrors_ = new QCheckBox(ToQString(Str(StrId::StatsHideErrors))));
  column->addWidget(errors);

  auto *variants = new QGroupBox(ToQString(Str(StrId::StatsGroupVariants)));
  auto *variantsForm = new QFormLayout(variants);
  variantsForm->addRow(ToQString(Str(StrId::StatsVariantsFound)), variants_ = Figure("variants"));
  column->addWidget(variants);

  column->addWidget(new QLabel(ToQString(Str(StrId::StatsElapsed))));
  column->addWidget(elapsed_ = Figure("elapsed"));
  elapsed_->setAlignment(Qt::AlignCenter);
  clock_ = new statistics_bar_detail::SolvingClock;
  clock_->setObjectName(QStringLiteral("clock"));
  column->addWidget(clock_, 0, Qt::AlignHCenter);

  auto *marking = new QGroupBox(ToQString(Str(StrId::StatsGroupMarking)));
  auto *markingColumn = new QVBoxLayout(marking);
  markingColumn->addWidget(byHand_ = new QRadioButton(ToQString(Str(StrId::StatsMarkByHand))));
  markingColumn->addWidget(autoMark_ = new QRadioButton(ToQString(Str(StrId::StatsMarkAuto))));
  markingColumn->addWidget(underline_ = new QCheckBox(ToQString(Str(StrId::StatsUnderline))));
  column->addWidget(marking);

  QLabel *rules = Link(StrId::StatsRulesLink);
  QLabel *keys = Link(StrId::StatsHotKeysLink);
  column->addWidget(rules);
  column->addWidget(keys);
  column->addStretch();
  addWidget(body);

  connect(rules, &QLabel::linkActivated, this, [this] { emit commandRequested(Command::SolvingRules); });
  connect(keys, &QLabel::linkActivated, this, [this] { emit commandRequested(Command::HotKeys); });
  const auto bind = [this](QAbstractButton *box, bool AppOptions::*option) {
    connect(box, &QAbstractButton::clicked, this, [this, box, option] {
      options_.*option = box->isChecked();
      emit optionsChanged();
    });
  };
  bind(hideErrors_, &AppOptions::hideSolutionErrors);
  bind(autoMark_, &AppOptions::autoMarkNumbers);
  bind(underline_, &AppOptions::underlineFocusedNumbers);
  connect(byHand_, &QAbstractButton::clicked, this, [this] {
    options_.autoMarkNumbers = false;
    emit optionsChanged();
  });
  Refresh();
}

void CStatisticsBar::Attach(const CPuzzleDoc *doc) {
  doc_ = doc;
  Refresh();
}

void CStatisticsBar::Refresh() {
  StatisticsFigures f;
  if (doc_) {
    const PuzzleModel &m = doc_->model();
    f.filledPercent = m.progressPercent;
    f.solvedPercent = m.solvedPercent;
    f.rowErrors = m.rowErrors;
    f.columnErrors = m.colErrors;
    f.variants = static_cast<int>(m.variants.size());
    f.elapsedSeconds = doc_->elapsedSeconds();
  }
  const StatisticsTexts t = FormatStatistics(f);
  const bool shown = doc_ != nullptr;
  filled_->setText(shown ? QString::fromStdString(t.filled) : QString());
  solved_->setText(shown ? QString::fromStdString(t.solved) : QString());
  rowErrors_->setText(shown ? QString::fromStdString(t.rowErrors) : QString());
  columnErrors_->setText(shown ? QString::fromStdString(t.columnErrors) : QString());
  variants_->setText(shown ? QString::fromStdString(t.variants) : QString());
  elapsed_->setText(shown ? QString::fromStdString(t.elapsed) : QString());
  clock_->SetSeconds(f.elapsedSeconds, shown);
  hideErrors_->setChecked(options_.hideSolutionErrors);
  (options_.autoMarkNumbers ? autoMark_ : byHand_)->setChecked(true);
  underline_->setChecked(options_.underlineFocusedNumbers);
}

QString CStatisticsBar::FigureText(const char *name) const {
  const auto *label = findChild<QLabel *>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

}  // namespace quadrill
