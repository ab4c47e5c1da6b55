// CMainFrame: menus from the command table, command routing and enabling, status panes and the clock pane.
#include "app/qt/main_frame.h"

#include "app/qt/about_dialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeySequence>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

#include "app/qt/buttons_dialog.h"
#include "app/qt/command_icons.h"
#include "app/qt/palette_bar.h"
#include "app/qt/quadrill_app.h"
#include "app/qt/size_bar.h"
#include "app/qt/statistics_bar.h"
#include "app/qt/tool_bars.h"
#include "app/qt/tool_bars_dialog.h"
#include "common/strings.h"
#include "common/format_text.h"
#include "document/doc_mail.h"
#include "platform/mail.h"
#include "platform/settings_store.h"
#include "library/qt/navigator.h"
#include "library/qt/players_dialog.h"
#include "platform/qt/qt_text.h"
#include "view/qt/puzzle_printing.h"
#include "view/qt/qpainter_canvas.h"

namespace quadrill {

namespace {

// The value of the docking layout in the "ControlBars" section.
constexpr std::string_view kLayoutSection = "ControlBars";
constexpr std::string_view kLayoutValue = "State";
constexpr int kLayoutVersion = 1;
// The main window's rectangle (the one before full screen while in it), beside the layout.
constexpr std::string_view kWindowValue = "Window";
// The buttons of the customisable bars, one value each.
constexpr std::string_view kButtonsSection = "ControlBarsState";
constexpr ControlBar kCustomisable[] = {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving};

}  // namespace

void WorkspaceArea::SetPicture(const QPixmap &picture, bool tiled) {
  picture_ = picture;
  tiled_ = tiled;
  viewport()->update();
}

void WorkspaceArea::SetFill(QColor from, QColor to, bool gradient) {
  picture_ = QPixmap();
  from_ = from;
  to_ = to;
  gradient_ = gradient;
  viewport()->update();
}

void WorkspaceArea::paintEvent(QPaintEvent *) {
  QPainter p(viewport());
  const QRect r = viewport()->rect();
  if (!picture_.isNull()) {
    if (tiled_)
      p.drawTiledPixmap(r, picture_);
    else
      p.drawPixmap(r, picture_);
  } else if (gradient_) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, from_);
    g.setColorAt(1, to_);
    p.fillRect(r, g);
  } else {
    p.fillRect(r, from_);
  }
}

CMainFrame::CMainFrame(QuadrillApp &app) : app_(app) {
  setWindowTitle(ToQString(Str(StrId::AppTitle)));
  mdi_ = new WorkspaceArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  setAcceptDrops(true);
  BuildMenus();
  BuildStatusBar();
  palette_ = new CPaletteBar(this);
  palette_->SetColourPickHint([this] { return app_.options().showColourPickHint; },
                              [this](bool show) { app_.options().showColourPickHint = show; });
  connect(palette_, &CPaletteBar::styleRequested, this, [this] { OnCommand(Command::Style); });
  BuildBars();
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *) { OnActiveChanged(); });
  // Going to another program leaves the puzzle window too.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) PauseOnFocusLoss(ActiveChildFrame());
  });
  clock_.setInterval(250);
  connect(&clock_, &QTimer::timeout, this, &CMainFrame::TickTimer);
  clock_.start();
  resize(1024, 720);
  UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
  // Child frames close their documents, which may still talk to this frame, so they go while it
  // is whole. Their signals to it are cut first: windows closed but not yet deleted would
  // otherwise report their end to a frame already torn down.
  const auto windows = mdi_->findChildren<QMdiSubWindow *>();
  for (QMdiSubWindow *w : windows) {
    disconnect(w, nullptr, this, nullptr);
    if (auto *child = qobject_cast<CChildFrame *>(w->widget())) {
      disconnect(child, nullptr, this, nullptr);
      disconnect(child->splitter(), nullptr, this, nullptr);
    }
  }
  palette_->Attach(nullptr);
  stats_->Attach(nullptr);
  size_->Attach(nullptr);
  for (QMdiSubWindow *w : windows) delete w;
}

void CMainFrame::BuildMenus() {
  std::vector<QMenu *> stack;
  for (const MenuEntry &e : MenuTable()) {
    switch (e.kind) {
      case MenuEntryKind::Submenu: {
        const QString caption = ToQString(Str(e.caption));
        QMenu *menu = stack.empty() ? menuBar()->addMenu(caption) : stack.back()->addMenu(caption);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        stack.push_back(menu);
        break;
      }
      case MenuEntryKind::EndSubmenu:
        stack.pop_back();
        break;
      case MenuEntryKind::Separator:
        stack.back()->addSeparator();
        break;
      case MenuEntryKind::RecentFiles:
        recentMenuOwner_ = stack.back();
        recentAnchor_ = stack.back()->addSeparator();
        recentAnchor_->setVisible(false);
        break;
      case MenuEntryKind::Command: {
        const CommandInfo *row = FindCommand(e.command);
        if (!row) break;
        QAction *a = stack.back()->addAction(CommandIcon(row->command), ToQString(Str(row->caption)));
        a->setCheckable(row->checkable);
        if (*row->shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(row->shortcut), QKeySequence::PortableText));
        const Command id = row->command;
        a->setData(CommandId(id));
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions_[id] = a;
        break;
      }
    }
  }
  RebuildRecentMenu();
}

void CMainFrame::RebuildRecentMenu() {
  if (!recentMenuOwner_) return;
  for (QAction *a : recentActions_) {
    recentMenuOwner_->removeAction(a);
    delete a;
  }
  recentActions_.clear();
  const auto &entries = app_.recentFiles().entries();
  for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(kRecentFilesShown); ++i) {
    const QString text =
        QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(RecentFileList::MenuName(entries[i])));
    auto *a = new QAction(text, recentMenuOwner_);
    const Command id = RecentFileCommand(static_cast<int>(i));
    a->setData(CommandId(id));
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    recentMenuOwner_->insertAction(recentAnchor_, a);
    recentActions_.push_back(a);
  }
}

void CMainFrame::BuildStatusBar() {
  QStatusBar *bar = statusBar();
  for (const StatusPaneInfo &pane : StatusPaneTable()) {
    auto *label = new QLabel;
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(pane.minWidth);
    label->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(label);
    panes_[pane.pane] = label;
  }
}

QAction *CMainFrame::Action(Command id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QString CMainFrame::PaneText(StatusPane pane) const {
  const auto it = panes_.find(pane);
  return it == panes_.end() ? QString() : it->second->text();
}

CChildFrame *CMainFrame::AddChildFrame(std::unique_ptr<CPuzzleDoc> doc) {
  auto *child = new CChildFrame(std::move(doc), [this] { return app_.renderOptions(); });
  // A puzzle fills the workspace: the first one, and every one after a maximized window, as
  // MDI programs do; a window the user made smaller leaves the next ones small too.
  const QMdiSubWindow *active = mdi_->activeSubWindow();
  const bool maximize = app_.options().startMaximized || !active || active->isMaximized();
  QMdiSubWindow *sub = mdi_->addSubWindow(child);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(child->windowTitle());
  connect(child, &CChildFrame::activeViewChanged, this, [this] { UpdateCommandStates(); });
  connect(child->splitter(), &CSplitterWin::zoomChanged, this, [this] {
    UpdateStatusPanes();
    size_->Reload();
  });
  const CPuzzleDoc *shown = &child->document();
  connect(sub, &QObject::destroyed, this, [this, shown] {
    // The palette must not keep a document that is gone.
    if (palette_->Attached() == shown) palette_->Attach(nullptr);
    if (stats_->Attached() == shown) stats_->Attach(nullptr);
    if (size_->Attached() && &size_->Attached()->document() == shown) size_->Attach(nullptr);
    // Destroyed children are still listed while they go; look again once they are gone.
    QTimer::singleShot(0, this, [this] { OnActiveChanged(); });
  });
  sub->resize(std::max(400, mdi_->width() * 3 / 4), std::max(300, mdi_->height() * 3 / 4));
  sub->show();
  if (maximize) sub->showMaximized();
  if (child->document().model().solvingMode) child->splitter()->FollowSketchOption(app_.options().alwaysShowSketch);
  mdi_->setActiveSubWindow(sub);
  if (CPuzzleView *view = child->ActiveView()) view->setFocus();
  OnActiveChanged();
  return child;
}

void CMainFrame::AddNavigatorFrame(CNavigatorFrame *navigator) {
  const bool alone = mdi_->subWindowList().isEmpty();
  QMdiSubWindow *sub = mdi_->addSubWindow(navigator);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(navigator->windowTitle());
  sub->setWindowIcon(QApplication::windowIcon());
  connect(sub, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { OnActiveChanged(); }); });
  sub->resize(std::max(560, mdi_->width() * 3 / 4), std::max(420, mdi_->height() * 3 / 4));
  sub->show();
  // Alone it fills the workspace; beside a puzzle it is a window among the others.
  if (alone) sub->showMaximized();
  mdi_->setActiveSubWindow(sub);
  navigator->setFocus();
  OnActiveChanged();
}

CNavigatorFrame *CMainFrame::NavigatorFrame() const {
  for (QMdiSubWindow *w : mdi_->subWindowList())
    if (auto *n = qobject_cast<CNavigatorFrame *>(w->widget())) return n;
  return nullptr;
}

void CMainFrame::CloseNavigator() {
  if (CNavigatorFrame *n = NavigatorFrame())
    if (auto *sub = qobject_cast<QMdiSubWindow *>(n->parentWidget())) {
      sub->close();
      UpdateCommandStates();
    }
}

std::vector<CChildFrame *> CMainFrame::ChildFrames() const {
  std::vector<CChildFrame *> out;
  for (QMdiSubWindow *w : mdi_->subWindowList())
    if (auto *c = qobject_cast<CChildFrame *>(w->widget())) out.push_back(c);
  return out;
}

CChildFrame *CMainFrame::ActiveChildFrame() const {
  QMdiSubWindow *w = mdi_->activeSubWindow();
  if (!w) w = mdi_->currentSubWindow();
  if (!w) {
    const auto all = mdi_->subWindowList();
    if (all.size() == 1) w = all.front();
  }
  return w ? qobject_cast<CChildFrame *>(w->widget()) : nullptr;
}

CPuzzleView *CMainFrame::ActiveView() const {
  CChildFrame *c = ActiveChildFrame();
  return c ? c->ActiveView() : nullptr;
}

CChildFrame *CMainFrame::FrameOf(const CPuzzleDoc &doc) const {
  for (CChildFrame *c : ChildFrames())
    if (&c->document() == &doc) return c;
  return nullptr;
}

CommandContext CMainFrame::Context() const {
  CommandContext c;
  CChildFrame *child = ActiveChildFrame();
  if (child) {
    const CPuzzleDoc &doc = child->document();
    c.puzzle = true;
    c.solverRunning = doc.solverRunning();
    c.solvingMode = doc.model().solvingMode;
    c.split = child->splitter()->IsSplit();
    c.variantsBarAllowed = doc.commandState(Command::VariantsBar).enabled;
  }
  c.statusBarShown = statusBar()->isVisible();
  c.sizeBarShown = size_ && !size_->isHidden();
  c.paletteEnabled = palette_ && palette_->IsActive();
  c.currentColour = palette_ ? palette_->CurrentColour() : 0;
  if (palette_)
    for (int colour : palette_->ShownColours()) c.offeredColours |= 1u << colour;
  c.toolBarShown = Bar(ControlBar::Standard) && !Bar(ControlBar::Standard)->isHidden();
  c.paletteBarShown = palette_ && palette_->isVisible();
  c.fullScreen = isFullScreen();
  const AppOptions &o = app_.options();
  c.severalPuzzles = o.severalPuzzles;
  c.autoJump = o.autoJump;
  c.showVariantsBar = o.showVariantsBar;
  c.showStatisticsBar = o.showStatisticsBar;
  c.showClipboardBar = o.showClipboardBar;
  c.navigatorOpen = NavigatorFrame() != nullptr;
  return c;
}

CommandState CMainFrame::StateOf(Command id) const {
  if (RecentFileIndex(id) >= 0) return {true, false};
  const CommandInfo *row = FindCommand(id);
  if (!row) return {};
  if (row->rule) return row->rule(Context());
  CPuzzleView *view = ActiveView();
  CChildFrame *child = ActiveChildFrame();
  switch (row->layer) {
    case CommandLayer::View:
      return view ? view->ViewCommandState(id) : CommandState{};
    case CommandLayer::Document:
      return child ? child->document().commandState(id, view) : CommandState{};
    case CommandLayer::Frame:
    case CommandLayer::Application:
      break;
  }
  // The frame and the application keep no rules of their own: their rows carry them.
  return {};
}

void CMainFrame::UpdatePaletteMenu(const CPuzzleDoc *doc) {
  // The colour commands show a swatch of the puzzle's colour (the default palette without one).
  const auto &palette = doc ? doc->model().palette : kDefaultPalette;
  std::array<uint32_t, 16> now{};
  std::copy(palette.begin(), palette.end(), now.begin());
  if (menuPaletteDrawn_ && now == menuPalette_) return;
  menuPalette_ = now;
  menuPaletteDrawn_ = true;
  for (int c = 0; c < 15; ++c) {
    QAction *a = Action(PaletteColourCommand(c));
    if (!a) continue;
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setPen(QColor(0x2c, 0x3e, 0x50));
    p.setBrush(ToQColor(palette[static_cast<size_t>(c)]));
    p.drawRect(1, 1, 13, 13);
    p.end();
    a->setIcon(QIcon(swatch));
  }
}

void CMainFrame::UpdateCommandStates() {
  // The palette follows the active puzzle and its mode.
  CChildFrame *active = ActiveChildFrame();
  const CPuzzleDoc *doc = active ? &active->document() : nullptr;
  if (palette_->Attached() != doc)
    palette_->Attach(doc);
  else if (doc)
    palette_->Refresh();
  UpdatePaletteMenu(doc);
  CPuzzleView *view = ActiveView();
  if (size_->Attached() != view)
    size_->Attach(view);
  else
    size_->Reload();
  UpdateContextBars();
  for (auto &[id, action] : actions_) {
    const CommandState s = StateOf(id);
    action->setEnabled(s.enabled);
    if (action->isCheckable()) action->setChecked(s.checked);
  }
  UpdateStatusPanes();
  UpdateCaption();
}

bool CMainFrame::DocumentCommand(CPuzzleDoc &doc, CPuzzleView *view, Command id) {
  switch (id) {
    case Command::FileSave:
      doc.save();
      return true;
    case Command::FileSaveAs:
      doc.saveAs();
      return true;
    case Command::FileSaveCopyAs:
      doc.saveCopyAs();
      return true;
    case Command::Properties:
      doc.editProperties();
      return true;
    case Command::FileSend:
      // The copies of modified puzzles go into a folder of this run's own, gone at exit.
      if (!mailFolder_) mailFolder_ = std::make_unique<QTemporaryDir>();
      SendDocumentByMail(doc, (mailFolder_->isValid() ? mailFolder_->path() : QDir::tempPath()).toStdString(),
                         SendFileByMail);
      return true;
    case Command::SolveByHand:
      doc.enterSolving(view);
      // A game shows the clue areas and the sketch in panes of their own when the option says
      // so; the panes may be made anew, so nothing uses `view` after this.
      if (CChildFrame *c = FrameOf(doc); c && doc.model().solvingMode)
        c->splitter()->FollowSketchOption(app_.options().alwaysShowSketch);
      return true;
    case Command::EditPicture:
      doc.enterPictureEditing();
      return true;
    case Command::EditNumbers:
      doc.enterNumbersEditing();
      return true;
    case Command::RestartGame:
      doc.restartGameCommand();
      return true;
    case Command::Pause:
      doc.toggleTimerPause();
      return true;
    case Command::Undo:
    case Command::Redo:
      for (DocView *v : doc.views()) v->CancelToolOperation();
      if (id == Command::Undo)
        doc.undo();
      else
        doc.redo();
      if (doc.model().solvingMode) {
        doc.model().ComputeFillPercent(true);
        doc.updateTitle();
      }
      if (view) view->ShareCrossHair(view->state().lastCellRow, view->state().lastCellCol);
      return true;
    case Command::Hint:
      doc.stepHint(view);
      return true;
    case Command::CrossOut:
      doc.crossOutUnknownCommand(view);
      return true;
    case Command::AcceptGuesses:
      doc.acceptGuessesCommand(view);
      return true;
    case Command::CancelGuesses:
      doc.cancelGuessesCommand();
      return true;
    case Command::GuessMode:
      doc.toggleGuessMode();
      return true;
    case Command::StartSolve:
      doc.startSolveCommand(view);
      return true;
    case Command::ContinueSolve:
      doc.continueSolveCommand(view);
      return true;
    case Command::StopSolve:
      doc.stopSolveCommand(view);
      return true;
    case Command::FullAnalysis:
      doc.toggleFullAnalysis();
      return true;
    case Command::NextVariant:
      doc.nextVariant(view);
      return true;
    case Command::PrevVariant:
      doc.previousVariant(view);
      return true;
    default:
      return false;
  }
}

void CMainFrame::OnCommand(Command id) {
  if (!StateOf(id).enabled) return;
  CChildFrame *child = ActiveChildFrame();
  CPuzzleView *view = ActiveView();
  const CommandInfo *row = FindCommand(id);
  if (RecentFileIndex(id) >= 0) {
    app_.OnCommand(id);
  } else if (row) {
    switch (row->layer) {
      case CommandLayer::View:
        if (view) view->OnCommand(id);
        break;
      case CommandLayer::Document:
        // The document redraws its views itself; the frame follows its title.
        if (child && DocumentCommand(child->document(), view, id) && FrameOf(child->document()) == child)
          child->UpdateCaption();
        break;
      case CommandLayer::Frame:
        FrameCommand(id);
        break;
      case CommandLayer::Application:
        app_.OnCommand(id);
        break;
    }
  }
  UpdateCommandStates();
}

void CMainFrame::FrameCommand(Command id) {
  CChildFrame *child = ActiveChildFrame();
  if (const int colour = PaletteColourIndex(id); colour >= 0) {
    palette_->SelectColour(colour);
    return;
  }
  switch (id) {
    case Command::FileClose:
      if (QMdiSubWindow *w = mdi_->activeSubWindow()) w->close();
      break;
    case Command::FilePrint:
    case Command::FilePrintDirect:
    case Command::FilePrintPreview:
    case Command::SaveMetafile:
    case Command::SaveBmp:
      if (CPuzzleView *view = ActiveView()) RunPrintCommand(this, *view, app_.store(), id);
      break;
    case Command::Exit:
      close();
      break;
    case Command::Players: {
      PlayersDialog dialog(app_.players(), this);
      dialog.exec();
      break;
    }
    case Command::Achievements:
      if (child)
        child->document().showAchievements();
      else
        AchievementsWithoutPuzzle();
      break;
    case Command::About: {
      CAboutDlg about(this);
      about.exec();
      break;
    }
    case Command::StatusBar:
      statusBar()->setVisible(!statusBar()->isVisible());
      break;
    case Command::PaletteBar:
      palette_->setVisible(palette_->isHidden());
      break;
    case Command::SizeBar:
      size_->setVisible(size_->isHidden());
      break;
    case Command::CustomizeToolBars: {
      CToolBarsDlg dialog(
          app_.options().largeToolbarButtons, [this] { SetLargeButtons(app_.options().largeToolbarButtons); },
          [this](int row, QWidget *) {
            if (row >= 0 && row < static_cast<int>(std::size(kCustomisable))) CustomizeButtons(kCustomisable[row]);
          },
          this);
      dialog.exec();
      break;
    }
    case Command::ToolBar:
      if (QToolBar *bar = Bar(ControlBar::Standard)) bar->setVisible(bar->isHidden());
      break;
    case Command::FullScreen:
      if (isFullScreen())
        LeaveFullScreen();
      else
        EnterFullScreen();
      break;
    case Command::WindowCascade:
      mdi_->cascadeSubWindows();
      break;
    case Command::WindowTile:
      mdi_->tileSubWindows();
      break;
    case Command::WindowSplit:
      if (child) {
        CSplitterWin *s = child->splitter();
        s->Split(s->IsSplit() ? 1 : 2, s->IsSplit() ? 1 : 2);
      }
      break;
    default:
      break;
  }
}

void CMainFrame::BuildBars() {
  const auto make = [this](ControlBar id) {
    auto *bar = new CTableToolBar(id, this, [this](Command c) { return BarAction(c); });
    connect(bar, &CTableToolBar::closedByUser, this, [this, id] { BarClosedByUser(id); });
    bars_[id] = bar;
    allBars_[id] = bar;
    return bar;
  };
  // The places of a first start, kept until a saved layout replaces them: every bar docked at
  // the top on a row of its own, in this order, but the clipboard bar, which shares the size
  // bar's row just after it, the variants bar, which floats near the size bar (placed when it
  // first shows, see PlaceFloatingBars), and the statistics bar. That one is a column of
  // groups some 500 pixels tall: as a row at the top it would leave the puzzle a strip, so it
  // docks on the left.
  addToolBar(Qt::TopToolBarArea, make(ControlBar::Standard));
  addToolBarBreak(Qt::TopToolBarArea);
  size_ = new CSizeBar(this);
  addToolBar(Qt::TopToolBarArea, size_);
  allBars_[ControlBar::Size] = size_;
  addToolBar(Qt::TopToolBarArea, make(ControlBar::Clipboard));
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, palette_);
  addToolBarBreak(Qt::TopToolBarArea);
  stats_ = new CStatisticsBar(app_.options(), this);
  connect(stats_, &CStatisticsBar::optionsChanged, this, [this] { app_.applyOptionsToViews(); });
  connect(stats_, &CStatisticsBar::commandRequested, this, [this](Command id) { OnCommand(id); });
  connect(stats_->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (!shown) BarClosedByUser(ControlBar::Statistics);
  });
  addToolBar(Qt::LeftToolBarArea, stats_);
  allBars_[ControlBar::Statistics] = stats_;
  addToolBar(Qt::TopToolBarArea, make(ControlBar::Drawing));
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, make(ControlBar::Solving));
  QToolBar *variants = make(ControlBar::Variants);
  addToolBar(Qt::TopToolBarArea, variants);
  // Floating as a drag off the dock leaves a bar: a frameless tool window that docks again. It
  // takes its place when it first shows, by the main window as it stands then.
  variants->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  floatingAtDefault_ = true;
  connect(variants, &QToolBar::visibilityChanged, this, [this](bool shown) {
    if (shown) PlaceFloatingBars();
  });
  for (auto &[id, bar] : allBars_)
    if (IsContextBar(id)) bar->hide();
  SetLargeButtons(app_.options().largeToolbarButtons);
}

QAction *CMainFrame::BarAction(Command id) {
  if (QAction *a = Action(id)) return a;
  const CommandInfo *row = FindCommand(id);
  if (!row) return nullptr;
  auto *a = new QAction(CommandIcon(id), ToQString(Str(row->caption)), this);
  a->setCheckable(row->checkable);
  a->setData(CommandId(id));
  connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  actions_[id] = a;
  return a;
}

CTableToolBar *CMainFrame::ButtonBar(ControlBar bar) const {
  if (!IsCustomisableBar(bar)) return nullptr;
  const auto it = bars_.find(bar);
  return it == bars_.end() ? nullptr : it->second;
}

void CMainFrame::CustomizeButtons(ControlBar id) {
  CTableToolBar *bar = ButtonBar(id);
  if (!bar) return;
  ButtonSet set = bar->buttons();
  // The bar follows every change at once, and the frame lays out again.
  // Over the frame: the tool bars dialog waits disabled, and a disabled parent would disable this one too.
  CButtonsDlg dialog(set, [bar, &set] { bar->SetButtons(set); bar->updateGeometry(); }, this);
  dialog.exec();
}

void CMainFrame::EnterFullScreen() {
  if (isFullScreen()) return;
  beforeFullScreen_ = saveGeometry();
  app_.options().fullScreen = true;
  showFullScreen();
}

void CMainFrame::LeaveFullScreen() {
  app_.options().fullScreen = false;
  if (!isFullScreen()) return;
  showNormal();
  // The rectangle of before, maximized or not as it was.
  if (!beforeFullScreen_.isEmpty()) restoreGeometry(beforeFullScreen_);
}

QToolBar *CMainFrame::Bar(ControlBar bar) const {
  const auto it = allBars_.find(bar);
  return it == allBars_.end() ? nullptr : it->second;
}

void CMainFrame::SetLargeButtons(bool large) {
  for (auto &[id, bar] : bars_) {
    // A floating bar is a window of its own: it takes the size of its new buttons where it is.
    const QPoint at = bar->pos();
    bar->SetLargeButtons(large);
    if (!bar->isWindow()) continue;
    bar->setGeometry(QRect(at, bar->sizeHint()));  // in one step, which X keeps in place
  }
}

void CMainFrame::UpdateContextBars() {
  ContextBarState s;
  if (CChildFrame *child = ActiveChildFrame()) {
    const CPuzzleDoc &doc = child->document();
    s.attached = true;
    s.solverRunning = doc.solverRunning();
    s.solvingMode = doc.model().solvingMode;
    s.editNumbers = doc.editNumbers;
    s.variants = static_cast<int>(doc.model().variants.size());
  }
  const AppOptions &o = app_.options();
  s.clipboardBarOption = o.showClipboardBar;
  s.statisticsBarOption = o.showStatisticsBar;
  s.variantsBarOption = o.showVariantsBar;
  for (auto &[id, bar] : allBars_) {
    if (!IsContextBar(id)) continue;
    const bool shown = ContextBarShown(id, s);
    if (bar->isHidden() == shown) bar->setVisible(shown);
  }
  CChildFrame *child = ActiveChildFrame();
  const CPuzzleDoc *doc = child && !stats_->isHidden() ? &child->document() : nullptr;
  if (stats_->Attached() != doc)
    stats_->Attach(doc);
  else if (doc)
    stats_->Refresh();
}

void CMainFrame::BarClosedByUser(ControlBar bar) {
  switch (bar) {
    case ControlBar::Drawing:
    case ControlBar::Solving:
      OnCommand(Command::EditNumbers);
      break;
    case ControlBar::Clipboard:
      app_.options().showClipboardBar = false;
      break;
    case ControlBar::Statistics:
      app_.options().showStatisticsBar = false;
      break;
    default:
      break;
  }
  UpdateCommandStates();
}

void CMainFrame::SaveLayout(SettingsStore &store) {
  // A floating bar that never showed is kept where it would have.
  PlaceFloatingBars();
  // Context bars start hidden at every run, whatever they showed at the end of this one.
  std::vector<QToolBar *> shown;
  for (auto &[id, bar] : allBars_)
    if (IsContextBar(id) && !bar->isHidden()) {
      shown.push_back(bar);
      bar->hide();
    }
  const QByteArray state = saveState(kLayoutVersion);
  for (QToolBar *bar : shown) bar->show();
  const std::string key = ProfileSection(kLayoutSection);
  if (store.CreateKey(key)) {
    store.WriteBinary(key, kLayoutValue, std::vector<uint8_t>(state.begin(), state.end()));
    const QByteArray window = isFullScreen() && !beforeFullScreen_.isEmpty() ? beforeFullScreen_ : saveGeometry();
    store.WriteBinary(key, kWindowValue, std::vector<uint8_t>(window.begin(), window.end()));
  }
  const std::string buttons = ProfileSection(kButtonsSection);
  if (!store.CreateKey(buttons)) return;
  for (ControlBar id : kCustomisable)
    if (CTableToolBar *bar = ButtonBar(id)) store.WriteText(buttons, ButtonSetValueName(id), bar->buttons().Encode());
}

void CMainFrame::RestoreLayout(const SettingsStore &store) {
  // The buttons first, so that the docking layout places bars of their final size. A set
  // that cannot be read leaves the bar's whole table.
  for (ControlBar id : kCustomisable) {
    const auto text = store.ReadText(ProfileSection(kButtonsSection), ButtonSetValueName(id));
    if (!text) continue;
    if (const auto set = ButtonSet::Decode(id, *text); set && ButtonBar(id)) ButtonBar(id)->SetButtons(*set);
  }
  if (const auto window = store.ReadBinary(ProfileSection(kLayoutSection), kWindowValue); window && !window->empty())
    restoreGeometry(QByteArray(reinterpret_cast<const char *>(window->data()), static_cast<qsizetype>(window->size())));
  const auto bytes = store.ReadBinary(ProfileSection(kLayoutSection), kLayoutValue);
  if (!bytes || bytes->empty()) return;
  // A value Qt cannot read leaves the layout as it was: the defaults.
  if (restoreState(QByteArray(reinterpret_cast<const char *>(bytes->data()), static_cast<qsizetype>(bytes->size())),
                   kLayoutVersion))
    floatingAtDefault_ = false;
  for (auto &[id, bar] : allBars_)
    if (IsContextBar(id)) bar->hide();
  UpdateCommandStates();
}

void CMainFrame::AchievementsWithoutPuzzle() {
  MessageRequest ask;
  ask.id = StrId::AchievementsNeedPuzzle;
  ask.text = Str(StrId::AchievementsNeedPuzzle);
  ask.caption = Str(StrId::AppTitle);
  ask.icon = MessageIcon::Information;
  ask.buttons = MessageButtons::YesNo;
  ask.defaultAnswer = Answer::No;
  if (app_.ui().ShowMessage(ask) != Answer::Yes) return;
  const size_t before = ChildFrames().size();
  app_.openPrompt();
  // Only a puzzle that was chosen and opened shows its table.
  CChildFrame *child = ActiveChildFrame();
  if (ChildFrames().size() > before && child) child->document().showAchievements();
}

void CMainFrame::OnActiveChanged() {
  // Another pane of the same window does not count as leaving it.
  CChildFrame *now = ActiveChildFrame();
  if (activeChild_ && activeChild_ != now) PauseOnFocusLoss(activeChild_);
  activeChild_ = now;
  UpdateCommandStates();
}

void CMainFrame::PauseOnFocusLoss(CChildFrame *child) {
  if (!child || !app_.options().pauseOnFocusLoss) return;
  CPuzzleDoc &doc = child->document();
  if (!doc.solverRunning() && doc.model().solvingMode && !doc.timerPaused()) doc.toggleTimerPause();
}

void CMainFrame::UpdateStatusPanes() {
  CChildFrame *child = ActiveChildFrame();
  CPuzzleView *view = ActiveView();
  if (!child || !view) {
    for (auto &[pane, label] : panes_)
      if (pane != StatusPane::Player) label->clear();
  } else {
    const CPuzzleDoc &doc = child->document();
    panes_[StatusPane::PuzzleSize]->setText(ToQString(FormatStr(StrId::PaneSize, {doc.model().width, doc.model().height})));
    panes_[StatusPane::Variant]->setText(QString::fromStdString(doc.variantStatusText(view)));
  }
  const PlayerRecord *player = app_.players().current();
  panes_[StatusPane::Player]->setText(player ? QString::fromStdString(player->name) : QString());
}

void CMainFrame::UpdateCaption() {
  CChildFrame *child = ActiveChildFrame();
  const QString app = ToQString(Str(StrId::AppTitle));
  QWidget *active = mdi_->activeSubWindow() ? mdi_->activeSubWindow()->widget() : nullptr;
  if (!child && qobject_cast<CNavigatorFrame *>(active)) {
    setWindowTitle(QStringLiteral("%1 - [%2]").arg(app, active->windowTitle()));
    return;
  }
  setWindowTitle(child ? QStringLiteral("%1 - [%2]").arg(app, child->windowTitle()) : app);
}

void CMainFrame::TickTimer() {
  CChildFrame *child = ActiveChildFrame();
  QLabel *pane = panes_[StatusPane::Clock];
  // The clock runs while the player or the solver works on the puzzle.
  if (!child || !(child->document().solverRunning() || child->document().model().solvingMode)) {
    if (!pane->text().isEmpty()) pane->clear();
    return;
  }
  pane->setText(ToQString(DurationText(child->document().elapsedSeconds())));
  if (stats_->Attached()) stats_->Refresh();
}

void CMainFrame::ProgressChanged(CPuzzleDoc &doc, int, int) {
  if (CChildFrame *c = FrameOf(doc)) c->UpdateCaption();
  UpdateCommandStates();
}

void CMainFrame::BarsBeforeRun() {
  UpdateCommandStates();
}
void CMainFrame::SwitchSolvingBars(DocView *, bool) {
  UpdateCommandStates();
}
void CMainFrame::SwitchBarsToMode(CPuzzleDoc &) {
  UpdateCommandStates();
}
void CMainFrame::VariantsBarChanged() {
  UpdateCommandStates();
}

int CMainFrame::CurrentColour() const {
  return palette_->CurrentColour();
}

void CMainFrame::SelectColour(int colour) {
  palette_->SelectColour(colour);
}

void CMainFrame::SetStatusPane(StatusPane pane, const std::string &text) {
  const auto it = panes_.find(pane);
  if (it != panes_.end()) it->second->setText(QString::fromStdString(text));
}

void CMainFrame::TitleChanged(CPuzzleDoc &doc) {
  if (CChildFrame *c = FrameOf(doc)) c->UpdateCaption();
  UpdateCaption();
}

void CMainFrame::PathChanged(CPuzzleDoc &, const std::string &path) {
  app_.recentFiles().Add(path);
  RebuildRecentMenu();
  app_.updateNavigator();
}

namespace {

QStringList DroppedFiles(const QMimeData *data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl &url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent *event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event) {
  const QStringList paths = DroppedFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  for (const QString &path : paths) app_.openFile(path.toStdString());
  activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent *event) {
  if (app_.solvers().Count() > 0) {
    app_.ui().RefuseCloseWhileSolving(std::string(Str(StrId::AppTitle)));
    event->ignore();
    return;
  }
  for (QMdiSubWindow *w : mdi_->subWindowList()) {
    if (!w->close()) {
      event->ignore();
      return;
    }
  }
  // From here on the program is closing: a later start opens its file on its own.
  app_.StopReceivingFiles();
  event->accept();
}

void CMainFrame::PlaceFloatingBars() {
  QToolBar *variants = Bar(ControlBar::Variants);
  if (!floatingAtDefault_ || !variants || !variants->isWindow()) return;
  floatingAtDefault_ = false;
  QPoint at = (size_->isVisible() ? size_->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, 0))) + QPoint(10, 20);
  // A small screen may not hold the bar there: it moves in just as far as it must.
  const QSize want = variants->sizeHint();
  if (const QScreen *s = screen()) {
    const QRect area = s->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - want.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - want.height())));
  }
  variants->move(at);
}

void CMainFrame::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && !isFullScreen() && isVisible())
    app_.options().startMaximized = isMaximized();
}

}  // namespace quadrill
