// The help pages: the page that shows each help topic, and the table of contents and plain
// text read from the pages' own markup.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/help_topics.h"

namespace quadrill {

// The folder of the help pages among the program's resources.
inline constexpr std::string_view kHelpFolder = "help/";

// A topic and the page (a file name in kHelpFolder) that shows it.
struct HelpTopicPage {
  HelpTopic topic;
  std::string_view page;
};

// Every topic the program opens, one row each.
std::span<const HelpTopicPage> HelpTopicPages();
// The page of a topic; the contents page for a number without a row.
std::string_view HelpPageOf(HelpTopic topic);
// The topic a page shows, if it is one of the topics' pages.
std::optional<HelpTopic> HelpTopicOf(std::string_view page);

// One line of the table of contents: its depth (0 at the top), the page it links and its title.
struct HelpContentsEntry {
  int depth = 0;
  std::string page;
  std::string title;
  bool operator==(const HelpContentsEntry &) const = default;
};

// The links of the contents page's list `<ul class="contents">` and the lists nested in it, in
// order; empty when the page has no such list.
std::vector<HelpContentsEntry> ParseHelpContents(std::string_view html);

// The text a reader sees: tags dropped, the entities the pages use decoded, runs of white space
// made one space.
std::string HtmlToText(std::string_view html);

// The values of every `name="..."` attribute of the markup, in order (for the links and the
// pictures a page refers to).
std::vector<std::string> HtmlAttributeValues(std::string_view html, std::string_view name);

// The text of the first element `<tag ...>...</tag>`, as HtmlToText gives it; empty when none.
std::string HtmlElementText(std::string_view html, std::string_view tag);

// The pages the help window has shown, for its back and forward buttons: a visit drops the
// pages ahead of the current one, as a web browser does; visiting the current page again
// changes nothing.
class HelpHistory {
 public:
  void Visit(std::string page);
  bool CanGoBack() const { return current_ > 0; }
  bool CanGoForward() const { return current_ + 1 < pages_.size(); }
  // Step back or forward and return the page there; the current page when there is none.
  const std::string &Back();
  const std::string &Forward();
  // The page shown; empty before the first visit.
  const std::string &Current() const;

 private:
  std::vector<std::string> pages_;
  size_t current_ = 0;
};

}  // namespace quadrill
