// CMainFrame: the main window with its MDI workspace, menu bar, status bar, and the frame messages.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <vector>

#include "app/qt/commands.h"
#include "document/frame_sink.h"
#include "view/qt/child_frame.h"

namespace quadrill {

class QuadrillApp;
class CPaletteBar;

// The workspace behind the puzzle windows: a picture (stretched or tiled), a colour or a gradient.
class WorkspaceArea : public QMdiArea {
  Q_OBJECT

 public:
  using QMdiArea::QMdiArea;
  void SetPicture(const QPixmap &picture, bool tiled);
  void SetFill(QColor from, QColor to, bool gradient);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QPixmap picture_;
  bool tiled_ = false;
  QColor from_, to_;
  bool gradient_ = false;
};

class CMainFrame : public QMainWindow, public FrameSink {
  Q_OBJECT

 public:
  // Status bar panes after the message pane, in order.
  static constexpr int kPanes[] = {59150, 59148, 59149, 59147, 59145, 59146, 59144};

  explicit CMainFrame(QuadrillApp &app);
  ~CMainFrame() override;

  WorkspaceArea *workspace() const { return mdi_; }
  CChildFrame *AddChildFrame(std::unique_ptr<CPuzzleDoc> doc);
  std::vector<CChildFrame *> ChildFrames() const;
  CChildFrame *ActiveChildFrame() const;
  CPuzzleView *ActiveView() const;
  CChildFrame *FrameOf(const CPuzzleDoc &doc) const;
  QAction *Action(int id) const;
  CPaletteBar *paletteBar() const { return palette_; }
  QToolBar *variantsBar() const { return variantsBar_; }
  QString PaneText(int paneId) const;

  // Runs a command as the menu would: view, document, frame, application.
  void OnCommand(int id);
  // Enables and checks every menu command from the active window's state.
  void UpdateCommandStates();
  CommandState StateOf(int id) const;
  void RebuildRecentMenu();

  // FrameSink
  void ProgressChanged(CPuzzleDoc &doc, int percent, int variants) override;
  void BarsBeforeRun() override;
  void SwitchSolvingBars(DocView *view, bool idle) override;
  void SwitchBarsToMode(CPuzzleDoc &doc) override;
  void VariantsBarChanged() override;
  int CurrentColour() const override;
  void SelectColour(int colour) override;
  void SetStatusPane(int paneId, const std::string &text) override;
  void TitleChanged(CPuzzleDoc &doc) override;
  void PathChanged(CPuzzleDoc &doc, const std::string &path) override;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void OnActiveChanged();
  void UpdateStatusPanes();
  void UpdateCaption();
  void TickTimer();
  bool DocumentCommand(CPuzzleDoc &doc, CPuzzleView *view, int id);
  // 40095 with no puzzle open: offers to open one and shows its table.
  void AchievementsWithoutPuzzle();
  void BuildVariantsBar();
  // "Включать паузу при потере фокуса": a puzzle whose window is left stops its clock.
  void PauseOnFocusLoss(CChildFrame *child);
  // Shown while the active puzzle, solved and idle, has two variants or more, unless hidden by 40101.
  bool VariantsBarWanted() const;

  QuadrillApp &app_;
  WorkspaceArea *mdi_ = nullptr;
  std::map<int, QAction *> actions_;
  QMenu *recentMenuOwner_ = nullptr;
  QAction *recentAnchor_ = nullptr;
  std::vector<QAction *> recentActions_;
  std::map<int, QLabel *> panes_;
  QTimer clock_;
  CPaletteBar *palette_ = nullptr;
  QPointer<CChildFrame> activeChild_;  // the puzzle window that was active last
  // "Варианты решения": the previous and next solution of a finished full analysis.
  QToolBar *variantsBar_ = nullptr;
};

}  // namespace quadrill
