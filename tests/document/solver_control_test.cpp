// Solver runs through the document: result codes and texts, stopping, closing, variants, deadlock freedom.
#include "document/solver_control.h"

#include <gtest/gtest.h>

#include <future>
#include <random>

#include "document/puzzle_doc_fakes.h"
#include "model/line_solver.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

// The options dialog's largest variant limit: a search that reaches it ran to its end.
constexpr int kMaxVariantLimitForTest = 32767;

// A frame that also keeps the title each progress report left.
class TitleFrame : public RecordingFrame {
 public:
  std::vector<std::string> titles;
  void ProgressChanged(CPuzzleDoc &doc, int percent, int variants) override {
    RecordingFrame::ProgressChanged(doc, percent, variants);
    titles.push_back(doc.title());
  }
};

class SolverRuns : public ::testing::Test {
 protected:
  DocFixture f;
  TitleFrame frame;
  DocServices Services() {
    DocServices s = f.Services();
    return DocServices{s.env, s.ui, frame, s.queue, s.solvers, s.manager, nullptr};
  }
  std::unique_ptr<CPuzzleDoc> doc = std::make_unique<CPuzzleDoc>(Services());
  TestView view1, view2;

  void SetUp() override {
    doc->addView(&view1);
    doc->setTitle("p.jcd");
  }
  // Runs the user-interface thread until the run is over.
  void Finish() {
    ASSERT_TRUE(f.queue.RunUntil([&] { return !doc->solverRunning(); }));
  }
  bool SawVariant() const {
    return std::any_of(frame.progress.begin(), frame.progress.end(), [](auto p) { return p.second > 0; });
  }
};

TEST_F(SolverRuns, EachResultCodeShowsItsMessage) {
  struct Case {
    const char *name;
    std::function<void(CPuzzleDoc &)> setup;
    bool search;
    int limit;
    std::optional<StrId> id;  // none: the "Решено не полностью" dialog
    const char *text;
  };
  const Case cases[] = {
      {"logic stops",
       [](CPuzzleDoc &d) {
         SetPicture(d, {"#.", ".#"});
       },
       false, 1000, std::nullopt, ""},
      {"solved",
       [](CPuzzleDoc &d) {
         SetPicture(d, {"##", "#."});
       },
       false, 1000, StrId::SolvedInTime, "Кроссворд успешно решён за время:\n\t1 ч. 2 мин. 5 сек."},
      {"variants", [](CPuzzleDoc &d) { SetPermutationPuzzle(d, 3); }, true, 1000, StrId::SolvedWithVariants,
       "Кроссворд успешно решён за время:\n\t1 ч. 2 мин. 5 сек.\nНайдено вариантов решения:6."},
      {"limit", [](CPuzzleDoc &d) { SetPermutationPuzzle(d, 4); }, true, 5, StrId::SolvedLimitReached,
       "\tКроссворд успешно решён за время:\n\t\t1 ч. 2 мин. 5 сек.\n"
       "Достигнут верхний предел числа вариантов решения:5."},
      {"no solution",
       [](CPuzzleDoc &d) {
         SetClues(d, {{1, 1}, {}, {}}, {{}, {2}, {}});
       },
       true, 1000, StrId::NoSolution, "Кроссворд не имеет решения."},
  };
  for (const Case &c : cases) {
    f.ui.messages.clear();
    f.ui.log.clear();
    c.setup(*doc);
    doc->model().searchEnabled = c.search;
    f.env.options.variantLimit = c.limit;
    ASSERT_TRUE(doc->StartSolve(&view1)) << c.name;
    EXPECT_EQ(f.solvers.Count(), 1);
    f.env.now += 3725;
    Finish();
    EXPECT_EQ(f.solvers.Count(), 0) << c.name;
    if (!c.id) {
      EXPECT_EQ(f.ui.log, std::vector<std::string>{"dialog partially solved"}) << c.name;
      EXPECT_EQ(f.ui.partials.back().caption, "p.jcd");
      EXPECT_TRUE(doc->model().solvingMode);
      EXPECT_EQ(doc->title(), "p.jcd{Прогресс:0%}");
      continue;
    }
    ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
    EXPECT_EQ(f.ui.messages[0].id, c.id) << c.name;
    EXPECT_EQ(f.ui.messages[0].text, c.text) << c.name;
    EXPECT_EQ(f.ui.messages[0].caption, "p.jcd");
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Information);
    if (c.id == StrId::NoSolution)
      EXPECT_EQ(doc->title().rfind("p.jcd{Прогресс:", 0), 0u) << "no solution leaves it in solving mode";
    else
      EXPECT_EQ(doc->title(), "p.jcd") << c.name;
  }
}

TEST_F(SolverRuns, APartialRunCanGoOnSearchingForAllSolutions) {
  SetPicture(*doc, {"#.", ".#"});
  doc->model().searchEnabled = false;
  f.ui.partialAnswers.push_back({true, true});
  ASSERT_TRUE(doc->StartSolve(&view1));
  ASSERT_TRUE(f.queue.RunUntil([&] { return !f.ui.partials.empty(); }));
  ASSERT_TRUE(doc->solverRunning()) << "the dialog's choice continued the run";
  EXPECT_TRUE(doc->model().searchEnabled);
  Finish();
  EXPECT_EQ(f.ui.log, (std::vector<std::string>{"dialog partially solved", "message 32961"}));
  EXPECT_EQ(doc->model().variants.size(), 2u);
}

TEST_F(SolverRuns, TheTitleFollowsTheRunsVariantCount) {
  SetPermutationPuzzle(*doc, 4);
  f.env.options.variantLimit = 12;
  doc->startSolveCommand(&view1);
  EXPECT_EQ(doc->title(), "p.jcd{Прогресс:0%}");
  EXPECT_EQ(view1.prepared, 1);
  Finish();
  EXPECT_NE(std::find(frame.titles.begin(), frame.titles.end(), "p.jcd{Вариант:12}"), frame.titles.end());
  EXPECT_EQ(frame.progress.back().second, 12);
  EXPECT_EQ(doc->title(), "p.jcd");
  EXPECT_EQ(std::vector<std::string>(frame.events.begin(), frame.events.begin() + 4),
            (std::vector<std::string>{"bars before run", "progress", "solving bars run", "bars to mode"}));
}

TEST_F(SolverRuns, VariantsAreDealtToTheViewsAndBrowsedInOrder) {
  doc->addView(&view2);
  TestView view3;
  doc->addView(&view3);
  SetPicture(*doc, {".#.#", "#.#.", "#..."});  // three solutions
  ASSERT_TRUE(doc->StartSolve(&view1));
  Finish();
  ASSERT_EQ(f.ui.messages.back().text.substr(f.ui.messages.back().text.size() - 2), "3.");
  ASSERT_EQ(doc->model().variants.size(), 3u);
  EXPECT_EQ((std::vector<int>{view1.variantIndex, view2.variantIndex, view3.variantIndex}),
            (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(doc->previousVariant(&view1)) << "variant 1 is the first";
  ASSERT_TRUE(doc->nextVariant(&view1));
  EXPECT_EQ(view1.variantIndex, 2);
  EXPECT_EQ(frame.statusPanes.back(), StatusPane::Variant);
  EXPECT_EQ(frame.statusTexts.back(), "Вариант 2 из 3  ");
  ASSERT_TRUE(doc->nextVariant(&view1));
  EXPECT_FALSE(doc->nextVariant(&view1)) << "variant 3 is the last";
  ASSERT_TRUE(doc->previousVariant(&view1));
  EXPECT_EQ(frame.statusTexts.back(), "Вариант 2 из 3  ");
  EXPECT_EQ(doc->variantStatusText(&view3), "Вариант 3 из 3  ");

  // Two variants over three views wrap round to the first.
  doc->removeView(&view3);
  doc->model().variants.pop_back();
  doc->addView(&view3);
  doc->ResetVariantSelection();
  EXPECT_EQ((std::vector<int>{view1.variantIndex, view2.variantIndex, view3.variantIndex}),
            (std::vector<int>{1, 2, 1}));

  // Adopting makes the second view's variant the picture.
  const Grid second = doc->model().variants[1];
  doc->AdoptCurrentVariant(&view2);
  EXPECT_EQ(doc->model().grid, second);
  EXPECT_TRUE(doc->model().variants.empty());
  EXPECT_EQ(view1.variantIndex + view2.variantIndex + view3.variantIndex, 0);
}

TEST_F(SolverRuns, AStopDuringALongSearchShowsNothingAndKeepsTheVariants) {
  SetPermutationPuzzle(*doc, 9);
  f.env.options.variantLimit = kMaxVariantLimitForTest;
  ASSERT_TRUE(doc->StartSolve(&view1));
  ASSERT_TRUE(f.queue.RunUntil([&] { return SawVariant(); }));
  doc->stopSolveCommand(&view1);
  EXPECT_FALSE(doc->solverRunning());
  EXPECT_EQ(f.solvers.Count(), 0);
  f.queue.RunPending();
  EXPECT_TRUE(f.ui.log.empty()) << "a stopped run reports nothing";
  EXPECT_GE(doc->model().variants.size(), 1u);
  EXPECT_LT(doc->model().variants.size(), static_cast<size_t>(kMaxVariantLimitForTest)) << "the search was cut short";
  EXPECT_FALSE(doc->model().solvingMode);
  EXPECT_EQ(doc->title(), "p.jcd") << "the suffix goes with a puzzle left solved";
  EXPECT_EQ(view1.variantIndex, 1);
}

TEST_F(SolverRuns, TheWarningGuardsAGameInProgress) {
  SetPicture(*doc, {"##", "#."});
  doc->model().searchEnabled = false;
  doc->enterSolving(&view1);
  f.ui.warningAnswers = {false};
  EXPECT_FALSE(doc->StartSolve(&view1));
  EXPECT_FALSE(doc->solverRunning());
  f.ui.dontShowAgain = true;
  ASSERT_TRUE(doc->ContinueSolve(&view1));
  Finish();
  EXPECT_FALSE(f.env.options.warnBeforeAutoSolve) << "Больше не показывать это окно";
  doc->enterSolving(&view1);
  ASSERT_TRUE(doc->StartSolve(&view1));
  Finish();
  EXPECT_EQ(f.ui.log, (std::vector<std::string>{"dialog warning", "dialog warning", "message 32948", "message 32948"}));
}

TEST_F(SolverRuns, DifferentColourTotalsStopARunUnlessErrorsAreIgnored) {
  SetClues(*doc, {{2}, {2}}, {{2}, {1}});
  doc->startSolveCommand(&view1);
  EXPECT_FALSE(doc->solverRunning());
  EXPECT_EQ(f.ui.log, std::vector<std::string>{"dialog colour sums"});
  f.env.options.ignoreErroneousLines = true;
  f.ui.answers = {Answer::Yes, Answer::Yes};  // 32969, then 33020
  doc->startSolveCommand(&view1);
  EXPECT_TRUE(doc->solverRunning());
  Finish();
  EXPECT_EQ(f.ui.log, (std::vector<std::string>{"dialog colour sums", "message 32969", "dialog colour sums",
                                                "message 33020", "message 32961"}));
  // The one picture found breaks the clues it ignored; on Yes they are fitted to it.
  EXPECT_FALSE(doc->model().solvingMode);
  EXPECT_TRUE(doc->model().variants.empty()) << "the single variant became the picture";
  EXPECT_TRUE(LineSolver::CheckAllLines(doc->model(), false, true));
  EXPECT_EQ(f.ui.messages.back().text.substr(f.ui.messages.back().text.size() - 3), ":1.")
      << "the count is the run's, taken before its variant was adopted";
}

TEST_F(SolverRuns, ClosingADocumentStopsItsRunSilently) {
  SetPermutationPuzzle(*doc, 9);
  f.env.options.variantLimit = kMaxVariantLimitForTest;
  ASSERT_TRUE(doc->StartSolve(&view1));
  ASSERT_TRUE(f.queue.RunUntil([&] { return SawVariant(); }));
  EXPECT_FALSE(ConfirmMainWindowClose(f.solvers, f.ui, "Японские кроссворды"));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].id, StrId::StopSolverBeforeClose);
  EXPECT_EQ(f.ui.messages[0].caption, "Японские кроссворды");
  doc.reset();
  EXPECT_EQ(f.solvers.Count(), 0);
  f.queue.RunPending();  // reports still queued for the closed document do nothing
  EXPECT_EQ(f.ui.messages.size(), 1u);
  EXPECT_TRUE(ConfirmMainWindowClose(f.solvers, f.ui, "Японские кроссворды"));
}

TEST_F(SolverRuns, TheWorkerHasTheDeepSearchsStack) {
  SetPicture(*doc, {"##", "#."});
  int finished = 0;
  const int progressBefore = doc->model().Progress();
  SolverWorker worker(doc->model(), false, SolverOptions{}, SolverWorker::Priority::Lowest, f.queue, nullptr,
                      [&](SolveResult r) {
                        EXPECT_EQ(r, SolveResult::Finished);
                        ++finished;
                      });
  ASSERT_TRUE(worker.Start());
  EXPECT_GE(worker.StackSize(), SolverWorker::kStackBytes);
  worker.Join();
  EXPECT_TRUE(worker.Finished());
  EXPECT_EQ(worker.Model().Progress(), 100);
  EXPECT_EQ(doc->model().Progress(), progressBefore) << "the worker solved its own copy, not the document";
  f.queue.RunPending();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(f.ui.log.empty()) << "the document started no run and heard nothing";
}

// Stops at random moments while the worker's reports are in flight, waiting and not,
// with the user-interface thread sometimes handling reports in between. A deadlock would
// keep the loop from ending; the generous bound turns that into a failure.
TEST_F(SolverRuns, StoppingAtRandomMomentsNeverDeadlocks) {
  SetPermutationPuzzle(*doc, 8);
  f.env.options.variantLimit = kMaxVariantLimitForTest;
  auto loop = std::async(std::launch::async, [&] {
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
      SetPermutationPuzzle(*doc, 8);
      if (!doc->StartSolve(&view1)) return round;
      // While the worker searches, this thread reads the document's puzzle freely, as
      // the views do: the worker has a copy of its own.
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 3000);
      size_t seen = 0;
      do {
        seen += doc->model().backupGrid.size() + doc->model().variants.size() + doc->title().size();
        if (random() % 8 == 0) f.queue.RunPending();
      } while (std::chrono::steady_clock::now() < until);
      if (seen == 0) return round;  // the backup grid is drawn during the run
      doc->StopSolve(random() % 2 == 0);
      if (doc->solverRunning() || f.solvers.Count() != 0) return round;
      const size_t reports = frame.progress.size();
      f.queue.RunPending();
      if (frame.progress.size() != reports) return round;  // nothing is reported once stopped
    }
    f.queue.RunPending();
    return 300;
  });
  if (loop.wait_for(std::chrono::seconds(300)) != std::future_status::ready) {
    ADD_FAILURE() << "a stop did not return";
    std::abort();
  }
  EXPECT_EQ(loop.get(), 300);
  EXPECT_TRUE(f.ui.log.empty()) << "no stopped run reported a result";
}

}  // namespace
