// QuadrillApp: the application object — start-up, options, the document manager, opening files, exit.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

#include "app/app_doc_environment.h"
#include "app/app_options.h"
#include "app/qt/qt_document_ui.h"
#include "app/qt/recent_files.h"
#include "common/commands.h"
#include "document/doc_templates.h"
#include "document/puzzle_doc.h"
#include "library/player_list.h"
#include "library/puzzle_index.h"
#include "library/qt/navigator.h"
#include "platform/file_types.h"
#include "platform/qt/qsettings_store.h"
#include "platform/qt/single_instance.h"
#include "view/puzzle_renderer.h"

namespace quadrill {

class CMainFrame;
class CChildFrame;

// What the command line asks for.
struct CommandLine {
  QString settingsFile;  // --settings FILE: the settings tree lives there instead of the user's
  QString file;          // a file to open (or print)
  bool print = false;    // /p or /pt
  QString printer;       // /pt FILE PRINTER: the printer named, else the default one
  bool unregTypes = false;
  bool noSingleInstance = false;  // --no-single-instance: never hand the file to a running program
  bool timing = false;            // --timing: report the time to the shown window on standard error
  bool noNavigator = false;       // --no-navigator: no start page at start-up, whatever the option says
  int zoom = 0;                   // --zoom PCT and --split: how the command line's puzzle is first shown
  bool split = false;
  QStringList unknown;
};
CommandLine ParseCommandLine(const QStringList &arguments);

// The file kinds the templates offer for association with the program.
std::vector<FileTypeEntry> TemplateFileTypes(const std::vector<CPuzzleDocTemplate> &templates);

class QuadrillApp : public NavigatorEnvironment {
 public:
  // The longest path a later start may hand over; a longer request is ignored, as the
  // program's exchange with the shell always did.
  static constexpr int kMaxHandedOffPath = 519;

  // Links the pictures compiled into the program (workspace background, icons); the constructor does it too.
  static void InitResources();
  explicit QuadrillApp(const CommandLine &commandLine);
  ~QuadrillApp() override;

  // Start-up up to the shown window. Returns the exit code when the program must end now
  // (UnregTypes, a failed command-line file, a hand-off to a running instance).
  std::optional<int> Start();
  // The exit sequence: options, recent files, and the settings clean-up of the "SaveOpt" rule.
  void Exit();
  // The program is closing: files of later starts are no longer taken.
  void StopReceivingFiles();

  // Opens a file through the document manager; false when refused or unreadable.
  bool openFile(const std::string &path);
  void newFile();
  void openPrompt();
  // The samples command: the open prompt in the folder of the user's sample puzzles.
  void openSamples();
  // "Правила решения": the rules dialog; when its play link closed it, files open in game mode
  // and the open prompt follows (`samples`: the one in the folder of the sample puzzles).
  // Returns the dialog's result.
  int solvingRules(bool samples = false);
  // What follows the shown window when no file was given: the rules dialog under its option,
  // and for a new user the sample puzzles to choose one from.
  void startupPrompts();
  // The single-puzzle rule; false when a prompt was cancelled.
  bool singlePuzzleRule();
  void toggleSeveralPuzzles();
  void applyOptionsToViews();
  void buildWorkspaceBrush();
  void registerFileTypes();
  // The options blob, written at exit and whenever the options dialog closes.
  void saveOptions();
  // The commands of the application layer (the main frame routes them here).
  void OnCommand(Command id);
  // The options, the style and the default style: the modal dialogs over the main frame.
  void optionsDialog();
  void styleDialog(CPuzzleDoc &doc);
  void defaultStyleDialog();
  // The navigator: opened (at most one), closed, told to show the recent list, the options and
  // the tip again; the tip of the day.
  void openNavigator();
  void toggleNavigator();
  void updateNavigator();
  void tipOfTheDay();
  // The statistics page of the players (command 40097).
  void statisticsPage();
  void openWebPage(WebPage page);

  // NavigatorEnvironment
  void RunNavigatorCommand(Command id) override;
  bool OpenRecentFile(const std::string &path) override;
  void RemoveRecentFile(const std::string &path) override;
  std::vector<RecentPageEntry> RecentFiles() const override;
  bool OpenInGameMode() const override { return options_.openInGameMode; }
  void SetOpenInGameMode(bool game) override { options_.openInGameMode = game; }
  bool ShowNavigatorAtStart() const override { return options_.showNavigatorAtStart; }
  void SetShowNavigatorAtStart(bool show) override { options_.showNavigatorAtStart = show; }
  void OpenWebPage(WebPage page) override { openWebPage(page); }
  void ShowHelp(HelpTopic topic) override;
  SettingsStore &Settings() override { return *store_; }

  // QPainter fills gradients on every platform Qt runs on, so the dialogs never lock them out.
  static constexpr bool kGradientAvailable = true;

  AppOptions &options() { return options_; }
  PlayerList &players() { return players_; }
  SettingsStore &store() { return *store_; }
  RecentFileList &recentFiles() { return recent_; }
  CPuzzleDocManager &manager() { return manager_; }
  QtDocumentUi &ui() { return *ui_; }
  CMainFrame *frame() const { return frame_.get(); }
  SolverCounter &solvers() { return solvers_; }
  DocServices services();
  RenderOptions renderOptions() const;
  bool startupFinished() const { return started_; }
  // The puzzle information cache, loaded when start-up finishes.
  const std::shared_ptr<SharedPuzzleIndex> &puzzleIndex() const { return puzzleIndex_; }
  const QString &programFolder() const { return programFolder_; }
  // The shipped files (Backgrounds, Puzzles): the installation's data folder or the build's.
  const QString &dataFolder() const { return dataFolder_; }
  bool installed() const { return installed_; }
  // This run made the user's copies of the samples: the user starts the program for the first time.
  bool firstStart() const { return firstStart_; }
  int previewPages() const { return previewPages_; }

 private:
  CommandLine cmd_;
  QString programFolder_;
  QString dataFolder_;
  bool installed_ = false;
  bool firstStart_ = false;
  std::unique_ptr<QSettingsStore> store_;
  AppOptions options_;
  PlayerList players_;
  RecentFileList recent_;
  int previewPages_ = 0;
  CPuzzleDocManager manager_;
  std::unique_ptr<AppDocEnvironment> env_;
  std::unique_ptr<QtDocumentUi> ui_;
  QtUiQueue queue_;
  SolverCounter solvers_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<SingleInstance> instance_;
  // The folder that holds the Puzzles the open prompt starts in: the user's copies of the
  // samples, or the shipped ones when no copies can be made.
  std::string PuzzlesHome(bool refreshSamples);
  bool started_ = false;
  std::shared_ptr<SharedPuzzleIndex> puzzleIndex_;
};

}  // namespace quadrill
