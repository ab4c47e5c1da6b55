// CMainFrame: the main window with its MDI workspace, menu bar, status bar, and the frame messages.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <map>
#include <vector>

#include "app/qt/commands.h"
#include "common/commands.h"
#include "common/control_bars.h"
#include "common/status_panes.h"
#include "document/frame_sink.h"
#include "view/qt/child_frame.h"

namespace quadrill {

class QuadrillApp;
class CPaletteBar;
class CTableToolBar;
class CStatisticsBar;
class CSizeBar;
class SettingsStore;
class CNavigatorFrame;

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
  explicit CMainFrame(QuadrillApp &app);
  ~CMainFrame() override;

  WorkspaceArea *workspace() const { return mdi_; }
  CChildFrame *AddChildFrame(std::unique_ptr<CPuzzleDoc> doc);
  std::vector<CChildFrame *> ChildFrames() const;
  CChildFrame *ActiveChildFrame() const;
  CPuzzleView *ActiveView() const;
  CChildFrame *FrameOf(const CPuzzleDoc &doc) const;
  // The navigator's window: placed in the workspace, maximized when it is the only window.
  void AddNavigatorFrame(CNavigatorFrame *navigator);
  // The open navigator, or null.
  CNavigatorFrame *NavigatorFrame() const;
  // Closes the navigator's window, if one is open.
  void CloseNavigator();
  QAction *Action(Command id) const;
  CPaletteBar *paletteBar() const { return palette_; }
  QToolBar *variantsBar() const { return Bar(ControlBar::Variants); }
  QToolBar *drawBar() const { return Bar(ControlBar::Drawing); }
  // A bar by its id: the button bars and the statistics bar; null for the others.
  QToolBar *Bar(ControlBar bar) const;
  CStatisticsBar *statisticsBar() const { return stats_; }
  CSizeBar *sizeBar() const { return size_; }
  // A customisable bar's buttons (standard, drawing, solving); null for the others.
  CTableToolBar *ButtonBar(ControlBar bar) const;
  // Full screen from the window as it is now; leaving brings this rectangle back.
  void EnterFullScreen();
  void LeaveFullScreen();
  // Every button bar with 24 × 24 pictures, or 16 × 16.
  void SetLargeButtons(bool large);
  // The docking layout under "ControlBars": saved with the context bars hidden, restored at
  // start; a value that cannot be read leaves the default layout.
  void SaveLayout(SettingsStore &store);
  void RestoreLayout(const SettingsStore &store);
  QString PaneText(StatusPane pane) const;

  // Runs a command as the menu would, by the layer its row names: view, document, frame, application.
  void OnCommand(Command id);
  // Enables and checks every menu command from the active window's state.
  void UpdateCommandStates();
  // The rule of the command's row, or its layer's own state when the row has no rule.
  CommandState StateOf(Command id) const;
  void RebuildRecentMenu();

  // FrameSink
  void ProgressChanged(CPuzzleDoc &doc, int percent, int variants) override;
  void BarsBeforeRun() override;
  void SwitchSolvingBars(DocView *view, bool idle) override;
  void SwitchBarsToMode(CPuzzleDoc &doc) override;
  void VariantsBarChanged() override;
  int CurrentColour() const override;
  void SelectColour(int colour) override;
  void SetStatusPane(StatusPane pane, const std::string &text) override;
  using FrameSink::SetStatusPanePacked;  // the views' packed values, in the pane's format
  void TitleChanged(CPuzzleDoc &doc) override;
  void PathChanged(CPuzzleDoc &doc, const std::string &path) override;

 protected:
  void closeEvent(QCloseEvent *event) override;
  // Files dropped on the window open as if chosen in the open prompt.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void BuildMenus();
  void BuildStatusBar();
  void OnActiveChanged();
  void UpdateStatusPanes();
  void UpdateCaption();
  void TickTimer();
  // What the table's rules read, from the active puzzle window and the frame.
  CommandContext Context() const;
  bool DocumentCommand(CPuzzleDoc &doc, CPuzzleView *view, Command id);
  void FrameCommand(Command id);
  // The achievements with no puzzle open: offers to open one and shows its table.
  void AchievementsWithoutPuzzle();
  void BuildBars();
  // A first start's floating bar: the variants bar at the size bar's corner moved by (10, 20),
  // kept on the screen; once only, and not after a saved layout.
  void PlaceFloatingBars();
  // "Настроить" of the tool bars dialog: the button editor of that bar.
  void CustomizeButtons(ControlBar bar);
  // The menu's action of a command, or one of the bars' own for a command the menus lack.
  QAction *BarAction(Command id);
  // The user hid a context bar: the picture tools and the solving tools leave for clue editing,
  // the clipboard bar turns its option off.
  void BarClosedByUser(ControlBar bar);
  void UpdateContextBars();
  // "Включать паузу при потере фокуса": a puzzle whose window is left stops its clock.
  void PauseOnFocusLoss(CChildFrame *child);

  QuadrillApp &app_;
  WorkspaceArea *mdi_ = nullptr;
  std::map<Command, QAction *> actions_;
  QMenu *recentMenuOwner_ = nullptr;
  QAction *recentAnchor_ = nullptr;
  std::vector<QAction *> recentActions_;
  std::map<StatusPane, QLabel *> panes_;
  QTimer clock_;
  CPaletteBar *palette_ = nullptr;
  QPointer<CChildFrame> activeChild_;  // the puzzle window that was active last
  // The window as it was before full screen, which leaving full screen brings back.
  QByteArray beforeFullScreen_;
  // The variants bar floats where a first start puts it, placed when it first shows.
  bool floatingAtDefault_ = false;
  // Where the mail's copies of modified puzzles wait for the mail program; made on first use.
  std::unique_ptr<QTemporaryDir> mailFolder_;
  // The button bars: standard, drawing, solving, clipboard and variants.
  std::map<ControlBar, CTableToolBar *> bars_;
  // "Статистика", docked on the left while a puzzle is solved.
  CStatisticsBar *stats_ = nullptr;
  // The palette the colour commands' menu swatches show, once they are drawn.
  std::array<uint32_t, 16> menuPalette_{};
  bool menuPaletteDrawn_ = false;
  void UpdatePaletteMenu(const CPuzzleDoc *doc);
  // "Размеры и масштаб", attached to the active view.
  CSizeBar *size_ = nullptr;
  // Every bar above by its id.
  std::map<ControlBar, QToolBar *> allBars_;
};

}  // namespace quadrill
