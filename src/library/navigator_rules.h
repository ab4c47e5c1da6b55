// The start page's rules without windows: its command links, the recent-file list it shows, the
// tip of the day and where that tip is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace quadrill {

// The commands of the start page's links ("qdrwcmd:" + the command's text).
enum class NavigatorCommand {
  Create,         // "create": a new puzzle
  Open,           // "open": the open prompt
  Options,        // "options": the options dialog
  Help,           // "help": the overview help topic
  HelpGame,       // "helpgame"
  HelpAutoSolve,  // "helpasolve"
  HelpImport,     // "helpimport"
  HelpForPuzzle,  // "helpforpuzzle": the rules of solving
  Download,       // "download": the puzzle download web page
  TipPrevious,    // "tipprev"
  TipNext,        // "tipnext"
  OpenMode,       // "openmode": the open mode follows the page's radio buttons
  ShowAtStartup,  // "shownavigatoratstartup": the start-up option follows the check box
  Guestbook,      // "guestbook": the guest-book web page
  HomePage,       // "homepage": the program's home page
  Recent,         // "recent:" + a path: open that puzzle
};

struct NavigatorRequest {
  NavigatorCommand command;
  std::string recentPath;  // for Recent: the path, percent escapes decoded
};

// The request of a command text (what follows "qdrwcmd:"); trailing white space is ignored.
// Nothing for a text that is no command of the page.
std::optional<NavigatorRequest> ParseNavigatorCommand(std::string_view text);

// Every "%" followed by two hexadecimal digits becomes the byte they denote, once, from left to
// right ("%2541" gives "%41"); any other "%" stays as it is.
std::string PercentDecodeOnce(std::string_view text);

// One entry of the recent-file list as the page shows it.
struct RecentPageEntry {
  std::string path;         // the full path, as the recent-file list holds it
  std::string displayName;  // the shortened name the menu shows too
};

// The markup of the page's recent list: one link per entry with a display name, "<BR>" between
// them. Names and paths are HTML-escaped; in the link's address "%" and the bytes a browser
// would rewrite are percent-encoded, so that decoding once gives back the path exactly.
// `openThisFile` is the status text the links show on hover.
std::string RecentListMarkup(const std::vector<RecentPageEntry> &entries, std::string_view openThisFile);

// The script that hands the list to the page: "UpdateRecentList(null);" for empty markup, else
// "UpdateRecentList(" + the markup as a script string + ");".
std::string RecentListScript(const std::string &markup);

// The tips, one per line (CR LF or LF between lines). An empty text gives no tips.
std::vector<std::string> SplitTips(std::string_view text);

// A tip's line as page markup: HTML-escaped, with "**text**" shown in bold.
std::string TipMarkup(std::string_view tip);

// The next and the previous tip of `tipCount` tips, wrapping at both ends. A current index past
// the end counts as 0.
uint32_t NextTipIndex(uint32_t current, size_t tipCount);
uint32_t PreviousTipIndex(uint32_t current, size_t tipCount);

// Where the tip of the day is kept: section "TipOfTheDay", "TipsSize" (the size in bytes of the
// tips text last seen) and "TipsCount" (the current tip).
class TipOfTheDayStore {
 public:
  static constexpr std::string_view kSection = "TipOfTheDay";
  static constexpr std::string_view kSizeEntry = "TipsSize";
  static constexpr std::string_view kCountEntry = "TipsCount";

  explicit TipOfTheDayStore(SettingsStore &store) : store_(store) {}

  // Reads the tips of a text of `textSize` bytes: a first size is stored; a size that differs
  // from the stored one is stored and starts the tips again at 0. Returns the current index.
  uint32_t Open(size_t textSize);
  uint32_t current() const;
  void setCurrent(uint32_t index);

 private:
  SettingsStore &store_;
};

}  // namespace quadrill

namespace quadrill {

// The program's web pages, opened in the system's browser.
enum class WebPage { HomePage, Guestbook, Download };

// Where they are kept: section "WebPages", one text entry each ("HomePage", "Guestbook",
// "Download"); a missing entry, or one that is not an http or https address, gives the
// project's own address.
inline constexpr std::string_view kWebPagesSection = "WebPages";
std::string WebPageAddress(const SettingsStore &store, WebPage page);
// The project's own address of a page.
std::string DefaultWebPageAddress(WebPage page);

}  // namespace quadrill
