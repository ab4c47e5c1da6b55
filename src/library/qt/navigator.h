// The navigator start page: its document (the tips and what the page shows), its template, its
// frame in the main window's workspace and its view on the page host.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "common/commands.h"
#include "common/help_topics.h"
#include "library/navigator_rules.h"
#include "library/qt/html_page_host.h"

namespace quadrill {

// What the navigator asks of the application.
class NavigatorEnvironment {
 public:
  virtual ~NavigatorEnvironment() = default;
  // An application command: new puzzle, open, options, the rules of solving, the web pages.
  virtual void RunNavigatorCommand(Command id) = 0;
  // Opens a recent file; false only when the file could not be opened (the application has
  // said why), not when the user kept another puzzle open instead.
  virtual bool OpenRecentFile(const std::string &path) = 0;
  // Drops every entry equal to `path` from the recent-file list.
  virtual void RemoveRecentFile(const std::string &path) = 0;
  virtual std::vector<RecentPageEntry> RecentFiles() const = 0;
  virtual bool OpenInGameMode() const = 0;
  virtual void SetOpenInGameMode(bool game) = 0;
  virtual bool ShowNavigatorAtStart() const = 0;
  virtual void SetShowNavigatorAtStart(bool show) = 0;
  virtual void OpenWebPage(WebPage page) = 0;
  virtual void ShowHelp(HelpTopic topic) = 0;
  virtual SettingsStore &Settings() = 0;
};

class CNavigatorView;

// The navigator's document: never saved; it knows the tips and the current one, and tells its
// view to show the recent list, the options and the tip again.
class CNavigatorDoc {
 public:
  CNavigatorDoc(NavigatorEnvironment &env, std::string tipsText);

  NavigatorEnvironment &env() { return env_; }
  // "Навигатор" and the program's name: the window's title.
  QString title() const;
  const std::vector<std::string> &tips() const { return tips_; }
  uint32_t currentTip() const { return tipsStore_.current(); }
  std::string currentTipMarkup() const;
  void nextTip();
  void previousTip();
  // The page shows everything again (recent list, check box, tip, radio buttons).
  void updateAllViews();
  void setView(CNavigatorView *view) { view_ = view; }

 private:
  NavigatorEnvironment &env_;
  std::vector<std::string> tips_;
  TipOfTheDayStore tipsStore_;
  CNavigatorView *view_ = nullptr;
};

// The page of the navigator on the host: fills it once it has loaded and carries out its links.
class CNavigatorView : public HtmlPageHost {
  Q_OBJECT

 public:
  static constexpr const char *kPage = "NAVIGATOR.HTM";
  explicit CNavigatorView(CNavigatorDoc &doc, QWidget *parent = nullptr);
  // The next start shows the next tip.
  ~CNavigatorView() override;

  // The four steps that follow the page's load; nothing while the page is not loaded.
  void fillPage();
  void showTip();
  // Runs one of the page's commands (the text after "qdrwcmd:").
  void onPageCommand(const QString &command);

 signals:
  // A page command has been carried out (tests wait for it).
  void pageCommandDone(const QString &command);

 private:
  CNavigatorDoc &doc_;
};

// The navigator's window inside the workspace: owns the document and its view.
class CNavigatorFrame : public QWidget {
  Q_OBJECT

 public:
  CNavigatorFrame(std::unique_ptr<CNavigatorDoc> doc, QWidget *parent = nullptr);
  ~CNavigatorFrame() override;
  CNavigatorDoc &document() { return *doc_; }
  CNavigatorView *view() const { return view_; }

 private:
  std::unique_ptr<CNavigatorDoc> doc_;
  CNavigatorView *view_ = nullptr;
};

// Makes the navigator: its document with the tips of the resources, its frame and view.
class CNavigatorDocTemplate {
 public:
  // The tips, one per line, among the pages' resources.
  static constexpr const char *kTipsResource = ":/pages/TIPS.TXT";
  // The file-type id of the navigator's documents.
  static constexpr const char *kDocumentId = "NQDRW.Document";
  // A new navigator frame (not yet placed in a window); its page starts loading.
  static CNavigatorFrame *OpenDocument(NavigatorEnvironment &env);
  static std::string TipsText();
};

}  // namespace quadrill
