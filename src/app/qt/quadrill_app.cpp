// The application object: start-up in its fixed order, the command line, opening files, options and exit.
#include "app/qt/quadrill_app.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/data_folder.h"
#include "app/open_rules.h"
#include "library/qt/help.h"
#include "app/qt/keep_puzzle_dialog.h"
#include "library/qt/help_window.h"
#include "library/qt/navigator.h"
#include "library/qt/statistics_page_dialog.h"
#include "app/qt/main_frame.h"
#include "app/qt/options_dialog.h"
#include "common/format_text.h"
#include "common/printable_text.h"
#include "common/strings.h"
#include "document/qt/style_dialog.h"
#include "formats/file_formats.h"
#include "platform/login_name.h"
#include "platform/qt/help_request.h"
#include "platform/qt/qt_text.h"
#include "tutorial/qt/rules_dialog.h"

#include "view/qt/child_frame.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/qt/qpainter_canvas.h"
#include "view/qt/puzzle_printing.h"

// The program's pictures are compiled into this static library; nothing else refers to
// them, so the linker would drop them without this call.
static void InitProgramResources() { Q_INIT_RESOURCE(quadrill); }

namespace quadrill {

CommandLine ParseCommandLine(const QStringList &arguments) {
  CommandLine c;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QStringLiteral("--settings") && i + 1 < arguments.size()) {
      c.settingsFile = arguments[++i];
    } else if (a == QStringLiteral("--no-single-instance")) {
      c.noSingleInstance = true;
    } else if (a == QStringLiteral("--zoom") && i + 1 < arguments.size()) {
      c.zoom = arguments[++i].toInt();
    } else if (a == QStringLiteral("--split")) {
      c.split = true;
    } else if (a == QStringLiteral("--timing")) {
      c.timing = true;
    } else if (a == QStringLiteral("--no-navigator")) {
      c.noNavigator = true;
    } else if (a == QStringLiteral("/UnregTypes") || a == QStringLiteral("-UnregTypes")) {
      // Compared exactly, before the framework's switches.
      c.unregTypes = true;
    } else if (a == QStringLiteral("/p") || a == QStringLiteral("-p")) {
      c.print = true;
    } else if (a == QStringLiteral("/pt") || a == QStringLiteral("-pt")) {
      // The file and the printer follow; the shell's driver and port arguments after them are ignored.
      c.print = true;
      if (i + 1 < arguments.size()) c.file = arguments[++i];
      if (i + 1 < arguments.size()) c.printer = arguments[++i];
    } else if (a.startsWith(QLatin1Char('/')) && !QFileInfo::exists(a) && !a.contains(QLatin1Char('.'))) {
      // The framework's other switches (/dde, /Embedding, /Automation, /Register, /Unregister).
      c.unknown << a;
    } else if (a.startsWith(QStringLiteral("--"))) {
      c.unknown << a;
    } else if (c.file.isEmpty()) {
      c.file = a;
    }
  }
  return c;
}

std::vector<FileTypeEntry> TemplateFileTypes(const std::vector<CPuzzleDocTemplate> &templates) {
  std::vector<FileTypeEntry> out;
  for (const CPuzzleDocTemplate &t : templates) {
    FileTypeEntry e;
    e.formatIndex = t.formatIndex;
    e.extension = t.filterExtension;
    e.typeId = t.fileTypeId;
    e.typeName = t.fileTypeName.empty() ? t.fileTypeId : t.fileTypeName;
    const FileFormat *format = FormatOf(t.fileKind);
    e.subClassOf = format ? format->mimeSubClassOf : "application/octet-stream";
    out.push_back(std::move(e));
  }
  return out;
}

void QuadrillApp::InitResources() { InitProgramResources(); }

QuadrillApp::QuadrillApp(const CommandLine &commandLine) : cmd_(commandLine) {
  InitResources();
  // The dialogs below the application's layers send their "Справка" here.
  SetHelpHandler(&ShowHelpTopic);
}

QuadrillApp::~QuadrillApp() {
  SetHelpHandler({});
  delete HelpWindow::Existing();
  frame_.reset();
  env_.reset();
}

DocServices QuadrillApp::services() {
  DocServices s{*env_, *ui_, *frame_, queue_, solvers_, &manager_, nullptr};
  return s;
}

RenderOptions QuadrillApp::renderOptions() const {
  RenderOptions r;
  r.hideSolutionErrors = options_.hideSolutionErrors;
  r.showNumbersAtEdges = options_.showNumbersAtEdges;
  r.showCrosshair = options_.showCrosshair;
  r.crosshairOnNumbersOnly = options_.crosshairOnNumbersOnly;
  r.underlineFocusedNumbers = options_.underlineFocusedNumbers;
  r.useGradients = options_.useGradients;
  return r;
}

std::optional<int> QuadrillApp::Start() {
  // 2. The program folder; shipped files (Puzzles, Backgrounds) are looked for beside it.
  programFolder_ = QCoreApplication::applicationDirPath();
  // 4. The settings tree: the user's, or the file the command line names.
  store_ = cmd_.settingsFile.isEmpty() ? std::make_unique<QSettingsStore>()
                                       : std::make_unique<QSettingsStore>(cmd_.settingsFile);
  // A file for a running program goes to it at once, before anything of this one is built.
  if (!cmd_.noSingleInstance) {
    QString name = SingleInstance::DefaultServerName();
    if (!cmd_.settingsFile.isEmpty())
      name += QStringLiteral("-") +
              QString::fromLatin1(
                  QCryptographicHash::hash(cmd_.settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const bool plainOpen = !cmd_.file.isEmpty() && !cmd_.print && !cmd_.unregTypes && cmd_.unknown.isEmpty();
    if (plainOpen && SingleInstance::SendToRunning(name, {QFileInfo(cmd_.file).absoluteFilePath()}, 1000)) return 0;
    instance_ = std::make_unique<SingleInstance>(name);
  }
  // 5, 6. Recent files and the preview page count.
  recent_.Read(*store_);
  previewPages_ = static_cast<int>(store_->ReadUInt32(ProfileSection("Settings"), "PreviewPages").value_or(0));
  // 7. The document manager holds the eight puzzle templates.
  manager_ = CPuzzleDocManager();
  // 9. The default player.
  players_ = PlayerList();
  players_.addPlayer(players_.makeDefaultName());
  // 10. The options. The shipped files are in the installation's data folder, or beside
  // the program of a build run.
  const ProgramData data = FindProgramData(programFolder_.toStdString());
  dataFolder_ = QString::fromStdString(data.folder);
  installed_ = data.installed;
  LoadOptions(*store_, data.folder, options_, players_);
  env_ = std::make_unique<AppDocEnvironment>(options_, players_, *store_, LoginName(), PuzzlesHome(false));
  ui_ = std::make_unique<QtDocumentUi>([this]() -> QWidget * { return frame_.get(); },
                                       [this] { return frame_ && frame_->ActiveView() != nullptr; },
                                       [this]() -> PlayerList & { return players_; });
  ui_->SetOptionsOpener([this] { optionsDialog(); });
  ui_->SetDownloadAddress([this] { return QString::fromStdString(WebPageAddress(*store_, WebPage::Download)); });
  // 12. The main frame, then 11. its workspace.
  frame_ = std::make_unique<CMainFrame>(*this);
  frame_->RestoreLayout(*store_);
  buildWorkspaceBrush();

  // 13. File types: removed, then registered again unless the command line says UnregTypes.
  const std::string dataHome = XdgDataHome();
  if (cmd_.unregTypes) {
    if (!dataHome.empty()) UnregisterFileTypes(dataHome, true);
    return 0;
  }
  registerFileTypes();

  // 14. There is no object server to embed or automate the program on this system: such a start
  // (and any other switch the program does not know) is refused on standard error.
  if (!cmd_.unknown.isEmpty()) {
    for (const QString &a : cmd_.unknown)
      std::fprintf(stderr, "quadrill: %s\n", PrintableText(FormatStr(StrId::UnsupportedSwitch, {a.toStdString()})).c_str());
    return 2;
  }

  // A later start with a file hands it to this one.
  if (instance_) {
    instance_->Listen();
    QObject::connect(instance_.get(), &SingleInstance::filesReceived, frame_.get(), [this](const QStringList &paths) {
      for (const QString &p : paths)
        if (p.size() <= kMaxHandedOffPath) openFile(p.toStdString());
      frame_->raise();
      frame_->activateWindow();
    });
  }

  // 16. The command line's file, opened before the window shows.
  if (!cmd_.file.isEmpty()) {
    if (cmd_.print) {
      // Printed without a window: the reason of a failure is one line on standard error.
      std::string error;
      if (PrintFileFromCommandLine(QFileInfo(cmd_.file).absoluteFilePath().toStdString(), cmd_.printer.toStdString(),
                                   *store_, error))
        return 0;
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    if (!openFile(QFileInfo(cmd_.file).absoluteFilePath().toStdString())) return 1;
    if (CChildFrame *child = frame_->ActiveChildFrame()) {
      if (cmd_.split) child->splitter()->Split(2, 2);
      if (cmd_.zoom > 0) child->splitter()->ShareZoom(child->ActiveView(), std::clamp(cmd_.zoom, 1, 500));
    }
  } else if (options_.showNavigatorAtStart && !cmd_.noNavigator) {
    // Otherwise the start page, when the options ask for it.
    openNavigator();
  }

  // 17. The window.
  if (options_.fullScreen)
    frame_->EnterFullScreen();
  else if (options_.startMaximized)
    frame_->showMaximized();
  else
    frame_->show();
  frame_->UpdateCommandStates();
  // 18. Start-up is finished; the puzzle information cache is read.
  started_ = true;
  puzzleIndex_ = std::make_shared<SharedPuzzleIndex>();
  puzzleIndex_->index.loadFile(PuzzleIndexPath());
  ui_->SetPuzzleIndex(puzzleIndex_);
  return std::nullopt;
}

void QuadrillApp::StopReceivingFiles() {
  if (instance_) instance_->StopListening();
}

void QuadrillApp::Exit() {
  StopReceivingFiles();
  if (!store_) return;
  if (frame_) frame_->SaveLayout(*store_);
  recent_.Write(*store_);
  saveOptions();
  if (started_ && puzzleIndex_ && store_->ReadUInt32(ProfileSection(kSaveOptSection), kSaveOptionsEntry) == 1u) {
    std::lock_guard<std::mutex> lock(puzzleIndex_->lock);
    std::string error;
    puzzleIndex_->index.saveFile(PuzzleIndexPath(), error);  // a cache that cannot be written is only lost
  }
  CleanUpSettingsAtExit(*store_);
}

void QuadrillApp::saveOptions() {
  if (store_) SaveOptions(*store_, options_, players_);
}

std::string QuadrillApp::PuzzlesHome(bool refreshSamples) {
  // The shipped samples are read-only; the user plays copies of them, which keep their best
  // times. The first start makes the copies; the samples command brings back missing ones.
  const std::string shipped = dataFolder_.toStdString() + "/" + std::string(Str(StrId::PuzzlesFolder));
  const std::string dataHome = XdgDataHome();
  const std::string user = UserPuzzlesFolder(dataHome);
  if (user.empty() || !QFileInfo(QString::fromStdString(shipped)).isDir()) return dataFolder_.toStdString();
  const bool firstStart = !QFileInfo::exists(QString::fromStdString(user));
  if ((firstStart || refreshSamples) && !CopyMissingSamples(shipped, user) && firstStart)
    return dataFolder_.toStdString();
  if (firstStart) firstStart_ = true;
  return dataHome + "/quadrill";
}

void QuadrillApp::openSamples() {
  const std::string folder = PuzzlesHome(true) + "/" + std::string(Str(StrId::PuzzlesFolder)) + "/";
  // The prompt opens in the folder a name with a folder part names.
  std::string name = folder;
  if (!manager_.promptFileName(*ui_, *env_, name, StrId::SamplesCaption, true, nullptr)) return;
  openFile(name);
}

void QuadrillApp::registerFileTypes() {
  // An installed program's types are registered for the whole system by its package.
  if (installed_) return;
  const std::string dataHome = XdgDataHome();
  if (dataHome.empty()) return;
  const auto types = EnabledFileTypes(TemplateFileTypes(manager_.templates()), options_.registerFileTypes);
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  RegisterFileTypes(dataHome, types, program, false);
  // The system's caches are rebuilt off the user-interface thread: start-up must not wait for them.
  std::thread([dataHome] {
    RunFromPath("update-mime-database", {dataHome + "/mime"});
    RunFromPath("update-desktop-database", {dataHome + "/applications"});
  }).detach();
}

void QuadrillApp::buildWorkspaceBrush() {
  WorkspaceArea *area = frame_->workspace();
  if (options_.workspacePicture) {
    QPixmap picture(QString::fromStdString(options_.workspacePicturePath));
    if (picture.isNull()) {
      options_.workspacePicturePath = DefaultWorkspacePicturePath(dataFolder_.toStdString());
      picture.load(QString::fromStdString(options_.workspacePicturePath));
    }
    // The default picture ships inside the program when the data folder has none.
    if (picture.isNull()) picture.load(QStringLiteral(":/backgrounds/Default.jpg"));
    if (!picture.isNull()) {
      area->SetPicture(picture, options_.workspacePictureMode == 1);
      return;
    }
    options_.workspacePicture = false;
  }
  area->SetFill(ToQColor(options_.workspaceColor1), ToQColor(options_.workspaceColor2), options_.workspaceGradient);
}

bool QuadrillApp::singlePuzzleRule() {
  std::vector<CPuzzleDoc *> docs;
  for (CChildFrame *c : frame_->ChildFrames()) docs.push_back(&c->document());
  return ApplySinglePuzzleRule(options_.severalPuzzles, docs, [this](CPuzzleDoc &doc) {
    if (CChildFrame *c = frame_->FrameOf(doc)) {
      c->ForceClose();
      if (auto *sub = qobject_cast<QMdiSubWindow *>(c->parentWidget())) {
        sub->close();
        delete sub;
      }
    }
  });
}

bool QuadrillApp::openFile(const std::string &path) {
  if (!singlePuzzleRule()) return false;
  const std::string ext = path.rfind('.') == std::string::npos ? std::string() : path.substr(path.rfind('.'));
  const CPuzzleDocTemplate *t = TemplateForExtension(manager_.templates(), ext);
  // Without a matching template the native reader tries the file, which rejects what it cannot read.
  auto doc = std::make_unique<CPuzzleDoc>(services(), t ? t->fileKind : FileKind::Native);
  if (!doc->openDocument(path)) return false;
  doc->setPathName(path);
  CPuzzleDoc &ref = *doc;
  frame_->AddChildFrame(std::move(doc));
  ApplyOpenOptions(ref, options_);
  ref.updateTitle();
  if (CChildFrame *c = frame_->FrameOf(ref)) {
    if (ref.model().solvingMode) c->splitter()->FollowSketchOption(options_.alwaysShowSketch);
    c->UpdateCaption();
  }
  recent_.Add(path);
  frame_->RebuildRecentMenu();
  frame_->UpdateCommandStates();
  updateNavigator();
  return true;
}

void QuadrillApp::newFile() {
  if (!singlePuzzleRule()) return;
  std::optional<NewPuzzleStart> start;
  auto doc = manager_.newFile(services(), start);
  if (!doc) return;
  CPuzzleDoc &ref = *doc;
  frame_->AddChildFrame(std::move(doc));
  frame_->UpdateCommandStates();
  // "Импортировать картинку из файла": the new puzzle's first view imports at once.
  if (start == NewPuzzleStart::ImportPicture)
    if (CChildFrame *c = frame_->FrameOf(ref))
      if (CPuzzleView *view = c->ActiveView()) view->OnCommand(Command::ImportPicture);
}

void QuadrillApp::openPrompt() {
  std::string name;
  if (!manager_.promptFileName(*ui_, *env_, name, std::nullopt, true, nullptr)) return;
  openFile(name);
}

int QuadrillApp::solvingRules(bool samples) {
  RulesDialogContext context{
      TestPageContext{ExampleServices{*env_, *ui_, queue_, solvers_, [this] { return renderOptions(); }},
                      [this] { return options_.showColourPickHint; },
                      [this](bool show) { options_.showColourPickHint = show; }},
      options_.showRulesAtStart,
      [this](bool show) {
        options_.showRulesAtStart = show;
        saveOptions();
      }};
  const int result = runRulesDialog(context, frame_.get());
  if (result != RulesDialog::kPlayNow) return result;
  options_.openInGameMode = true;
  if (samples)
    openSamples();
  else
    openPrompt();
  return result;
}

void QuadrillApp::startupPrompts() {
  // 19. There is no news service to offer a subscription to; the rules come first.
  if (!cmd_.file.isEmpty()) return;
  if (options_.showRulesAtStart && solvingRules(firstStart_) == RulesDialog::kPlayNow) return;
  if (firstStart_) openSamples();
}

void QuadrillApp::OnCommand(Command id) {
  if (const int recent = RecentFileIndex(id); recent >= 0) {
    if (static_cast<size_t>(recent) < recent_.entries().size()) {
      const std::string path = recent_.entries()[static_cast<size_t>(recent)];
      openFile(path);
    }
    return;
  }
  switch (id) {
    case Command::FileNew:
      newFile();
      break;
    case Command::FileOpen:
      openPrompt();
      break;
    case Command::OpenSamples:
      openSamples();
      break;
    case Command::SolvingRules:
      solvingRules();
      break;
    case Command::Options:
      optionsDialog();
      break;
    case Command::DefaultStyle:
      defaultStyleDialog();
      break;
    case Command::Style:
      if (CChildFrame *child = frame_->ActiveChildFrame()) styleDialog(child->document());
      break;
    case Command::SeveralPuzzles:
      toggleSeveralPuzzles();
      break;
    case Command::AutoJump:
      options_.autoJump = !options_.autoJump;
      break;
    case Command::VariantsBar:
      options_.showVariantsBar = !options_.showVariantsBar;
      break;
    case Command::StatisticsBar:
      options_.showStatisticsBar = !options_.showStatisticsBar;
      break;
    case Command::ClipboardBar:
      options_.showClipboardBar = !options_.showClipboardBar;
      break;
    case Command::NavigatorWindow:
      toggleNavigator();
      break;
    case Command::TipOfTheDay:
      tipOfTheDay();
      break;
    case Command::PlayerStatistics:
      statisticsPage();
      break;
    case Command::HotKeys:
      ShowHelpTopic(frame_.get(), HelpTopic::HotKeys);
      break;
    case Command::HelpTopics:
      ShowHelpTopic(frame_.get(), HelpTopic::Contents);
      break;
    case Command::HomePage:
      openWebPage(WebPage::HomePage);
      break;
    case Command::DownloadPuzzles:
      openWebPage(WebPage::Download);
      break;
    default:
      break;
  }
  // A dialog (the options, the open prompt) may have changed what the start page shows.
  updateNavigator();
}

void QuadrillApp::openNavigator() {
  if (frame_->NavigatorFrame()) return;
  frame_->AddNavigatorFrame(CNavigatorDocTemplate::OpenDocument(*this));
  frame_->UpdateCommandStates();
}

void QuadrillApp::toggleNavigator() {
  if (frame_->NavigatorFrame())
    frame_->CloseNavigator();
  else
    openNavigator();
}

void QuadrillApp::updateNavigator() {
  if (frame_)
    if (CNavigatorFrame *n = frame_->NavigatorFrame()) n->document().updateAllViews();
}

void QuadrillApp::tipOfTheDay() {
  CNavigatorFrame *n = frame_->NavigatorFrame();
  if (!n) {
    openNavigator();  // it shows the current tip
    return;
  }
  if (auto *sub = qobject_cast<QMdiSubWindow *>(n->parentWidget())) frame_->workspace()->setActiveSubWindow(sub);
  n->document().nextTip();
  n->view()->showTip();
}

void QuadrillApp::statisticsPage() {
  StatisticsPageDialog dlg(players_, frame_.get());
  dlg.exec();
}

void QuadrillApp::openWebPage(WebPage page) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(WebPageAddress(*store_, page)), QUrl::StrictMode));
}

void QuadrillApp::RunNavigatorCommand(Command id) { frame_->OnCommand(id); }

bool QuadrillApp::OpenRecentFile(const std::string &path) {
  // Keeping another puzzle open is the user's choice, not a fault of the file.
  if (!singlePuzzleRule()) return true;
  return openFile(path);
}

void QuadrillApp::RemoveRecentFile(const std::string &path) {
  for (size_t i = recent_.entries().size(); i-- > 0;)
    if (recent_.entries()[i] == path) recent_.Remove(i);
  frame_->RebuildRecentMenu();
}

std::vector<RecentPageEntry> QuadrillApp::RecentFiles() const {
  std::vector<RecentPageEntry> out;
  for (const std::string &path : recent_.entries()) out.push_back({path, RecentFileList::MenuName(path)});
  return out;
}

void QuadrillApp::ShowHelp(HelpTopic topic) { ShowHelpTopic(frame_.get(), topic); }

void QuadrillApp::toggleSeveralPuzzles() {
  if (!options_.severalPuzzles) {
    options_.severalPuzzles = true;
    return;
  }
  const auto frames = frame_->ChildFrames();
  if (frames.size() <= 1) {
    options_.severalPuzzles = false;
    return;
  }
  // The user chooses the puzzle to keep; every other one is asked to save and closed.
  QStringList titles;
  int active = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    titles << QString::fromStdString(frames[i]->document().plainTitle());
    if (frames[i] == frame_->ActiveChildFrame()) active = static_cast<int>(i);
  }
  CKeepPuzzleDlg choice(titles, active, frame_.get());
  if (choice.exec() != QDialog::Accepted || choice.chosen() < 0) return;
  CChildFrame *keep = frames[static_cast<size_t>(choice.chosen())];
  bool allClosed = true;
  for (CChildFrame *c : frames) {
    if (c == keep) continue;
    if (!c->document().saveModified()) {
      allClosed = false;
      break;
    }
    c->ForceClose();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(c->parentWidget())) delete sub;
  }
  if (allClosed) {
    options_.severalPuzzles = false;
  } else {
    QMessageBox::information(frame_.get(), ToQString(Str(StrId::AppTitle)),
                             ToQString(Str(StrId::ForbidSeveralPuzzles)));
  }
}

void QuadrillApp::applyOptionsToViews() {
  // The views read the options each time they paint, so a stale picture is all they need.
  frame_->SetLargeButtons(options_.largeToolbarButtons);
  // The sketch option may split or join a game's panes: the panes are looked up after it.
  for (CChildFrame *c : frame_->ChildFrames())
    if (!c->document().solverRunning() && c->document().model().solvingMode)
      c->splitter()->FollowSketchOption(options_.alwaysShowSketch);
  CPuzzleView *active = frame_->ActiveView();
  for (CChildFrame *c : frame_->ChildFrames()) {
    c->document().refreshMarks();  // the marking option may have changed
    for (CPuzzleView *v : c->splitter()->Panes())
      if (v != active) v->Refresh(false);
    if (!c->document().solverRunning() && c->document().model().solvingMode)
      for (DocView *v : c->document().views()) v->SplitPanesFollow();
  }
  if (active) active->Refresh(false);
}

void QuadrillApp::optionsDialog() {
  // The "Файлы" page may change which kinds are the program's: the old registration goes
  // while the dialog is open and the chosen one is written afterwards. The caches are
  // rebuilt once, by the registration that follows.
  const std::string dataHome = XdgDataHome();
  if (!dataHome.empty()) UnregisterFileTypes(dataHome, false);
  {
    COptionsDlg dlg(options_, kGradientAvailable, frame_.get());
    QObject::connect(&dlg, &COptionsDlg::helpRequested, &dlg, [&dlg] { ShowHelpTopic(&dlg, HelpTopic::Options); });
    // There is no cancel: however it is closed, the dialog has written the pages back.
    dlg.exec();
  }
  registerFileTypes();
  buildWorkspaceBrush();
  applyOptionsToViews();
  saveOptions();
}

void QuadrillApp::styleDialog(CPuzzleDoc &doc) {
  bool defaultNext = false;
  {
    CStyleDlg dlg(doc, kGradientAvailable, frame_.get());
    dlg.exec();
    defaultNext = dlg.openDefaultStyleNext();
  }
  // "Настроить" and "На основе текущего" close this dialog first, then the default style opens.
  if (defaultNext) defaultStyleDialog();
  doc.updateAllViews();
  // Edits mark the document modified, which its window's caption shows.
  if (CChildFrame *c = frame_->FrameOf(doc)) c->UpdateCaption();
}

void QuadrillApp::defaultStyleDialog() {
  const CPuzzleDocTemplate *native = manager_.templateForKind(FileKind::Native);
  // The scratch document's constructor loads the default style (or stores the built-in one);
  // it has no window and is never shown.
  auto scratch = std::make_unique<CPuzzleDoc>(services(), native ? native->fileKind : FileKind::Native);
  {
    CDefaultStyleDlg dlg(
        *scratch, options_.applyDefaultStyleMono, options_.applyDefaultStyleColour,
        [this] {
          // The open puzzles no longer match the default style once it is edited.
          for (CChildFrame *c : frame_->ChildFrames()) c->document().styleIsDefault = false;
        },
        kGradientAvailable, frame_.get());
    QObject::connect(&dlg, &CDefaultStyleDlg::helpRequested, &dlg, [&dlg] { ShowHelpTopic(&dlg, HelpTopic::DefaultStyle); });
    dlg.exec();
  }
  // done() has saved the default style; the scratch document only has to go.
  scratch->closeDocument();
}

}  // namespace quadrill
