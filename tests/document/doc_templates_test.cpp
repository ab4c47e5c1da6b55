// The eight puzzle templates, the prompts' filter strings and folders, and new puzzles.
#include "document/doc_templates.h"

#include <gtest/gtest.h>

#include "document/puzzle_doc_fakes.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

const std::string kEntries =
    "Японские кроссворды (*.jcd)|.jcd|"
    "Файлы кроссвордов JC (*.jc)|.jc|"
    "Файлы кроссвордов Crossword Designer (*.cwd)|.cwd|"
    "Файлы кроссвордов JCW (*.jcw)|.jcw|"
    "Компактные картинки (*.jce)|.jce|"
    "Файлы кроссвордов JCR (*.jcr)|.jcr|"
    "Файлы кроссвордов (*.jcross)|.jcross|"
    "Файлы кроссвордов DE (*.de)|.de|"
    "Файлы кроссвордов NON (*.non)|.non|";
const std::string kAllFiles = "Все файлы (*.*)|.*||";

TEST(DocTemplates, TheTemplatesInRegistrationOrderThenNon) {
  struct Want {
    int resource;
    FileKind kind;
    int formatIndex;
    const char *extension;
    const char *typeId;
  };
  const Want want[] = {
      {129, FileKind::Native, 0, ".jcd", "QDRW.Document"},         {130, FileKind::Jc, 1, ".jc", "QDRJC.Document"},
      {131, FileKind::Cwd, 2, ".cwd", "QDRCWD.Document"},          {132, FileKind::Jcw, 3, ".jcw", "QDRJCW.Document"},
      {133, FileKind::Jce, 4, ".jce", "QDRJCE.Document"},          {134, FileKind::Jcr, 8, ".jcr", "QDRJCR.Document"},
      {136, FileKind::Jcross, 9, ".jcross", "QDRJCROSS.Document"}, {135, FileKind::De, 6, ".de", "QDRDE.Document"},
      {static_cast<int>(StrId::TemplateNon), FileKind::Non, -1, ".non", "QDRNON.Document"},
  };
  const auto &templates = PuzzleTemplates();
  ASSERT_EQ(templates.size(), std::size(want));
  for (size_t i = 0; i < templates.size(); ++i) {
    const CPuzzleDocTemplate &t = templates[i];
    EXPECT_EQ(t.resourceId, want[i].resource);
    EXPECT_EQ(t.fileKind, want[i].kind);
    EXPECT_EQ(t.formatIndex, want[i].formatIndex);
    EXPECT_EQ(t.filterExtension, want[i].extension);
    EXPECT_EQ(t.fileTypeId, want[i].typeId);
    EXPECT_EQ(t.windowTitle, "");
    EXPECT_EQ(t.docName, "Puzzle");
    EXPECT_EQ(t.fileNewName, "Mosaicor Puzzle");
    EXPECT_EQ(t.solvingMenuId, 404);
    EXPECT_FALSE(t.fileTypeName.empty());
  }
  EXPECT_EQ(templates[0].fileTypeName, "Японский кроссворд");
  EXPECT_EQ(templates[4].fileTypeName, "Компактная картинка японского кроссворда");
  EXPECT_EQ(templates[6].fileTypeName, "Японский кроссворд 'JCROSS'");
}

TEST(DocTemplates, FilterStrings) {
  const auto &templates = PuzzleTemplates();
  std::string ext;
  EXPECT_EQ(BuildFilterString(templates, true, nullptr, ext),
            "Японские кроссворды (все форматы)|.jcd;.jc;.cwd;.jcw;.jce;.jcr;.jcross;.de;.non|" + kEntries + kAllFiles);
  EXPECT_EQ(ext, "jcd");
  EXPECT_EQ(BuildFilterString(templates, false, nullptr, ext), "Японские кроссворды (*.jcd)|.jcd|" + kAllFiles);
  EXPECT_EQ(ext, "jcd");
  EXPECT_EQ(BuildFilterString(templates, false, &templates[3], ext), kEntries + kAllFiles);
  EXPECT_EQ(ext, "jcd");
}

TEST(DocTemplates, ExtensionsMatchExactly) {
  const auto &templates = PuzzleTemplates();
  EXPECT_EQ(TemplateForExtension(templates, ".jcross")->fileKind, FileKind::Jcross);
  EXPECT_EQ(TemplateForExtension(templates, ".de")->fileKind, FileKind::De);
  EXPECT_EQ(TemplateForExtension(templates, ".non")->fileKind, FileKind::Non);
  for (const char *no : {".JCD", ".txt", "jcd", "", ".NON"}) EXPECT_EQ(TemplateForExtension(templates, no), nullptr);
}

TEST(DocTemplates, ProposedNamesAndInitialFolders) {
  const std::pair<const char *, const char *> names[] = {
      {"puzzle1.jcd", "puzzle1"},
      {"my puzzle.jcd", "my"},
      {"a#b.jcd", "a"},
      {"x.y.z", "x.y"},
      {"a%b", "a"},
      {"a;b", "a"},
      {"a\\b", "a"},
      {"", ""},
  };
  for (const auto &[title, name] : names) EXPECT_EQ(ProposedFileName(title), name) << title;

  std::string name = "/home/u/a.jcd";
  EXPECT_EQ(InitialFolder(name, "/remembered", "/data"), "/home/u");
  EXPECT_EQ(name, "a.jcd");
  name = "a.jcd";
  EXPECT_EQ(InitialFolder(name, "/remembered", "/data"), "/remembered");
  EXPECT_EQ(InitialFolder(name, "", "/data"), "/data/Puzzles");
  EXPECT_EQ(name, "a.jcd");
}

TEST(DocTemplates, ThePromptRemembersFolderAndFilterAndAlwaysTheSortOrder) {
  ScriptedUi ui;
  FakeEnv env;
  CPuzzleDocManager manager;
  std::string name = "x";
  ui.paths.push_back("");
  ASSERT_FALSE(manager.promptFileName(ui, env, name, StrId::SaveAsCaption, false, nullptr));
  EXPECT_EQ(ui.prompts[0].caption, "Сохранить как");
  EXPECT_EQ(ui.prompts[0].initialFolder, "/usr/share/quadrill/Puzzles");
  EXPECT_TRUE(ui.prompts[0].pathMustExist);
  EXPECT_FALSE(ui.prompts[0].fileMustExist);

  // The browser hands back its sort order and filter index.
  class SortingUi : public ScriptedUi {
   public:
    std::vector<int> incoming;
    bool PromptFileName(FilePromptDialog &d) override {
      incoming.push_back(d.sortColumn);
      d.sortColumn = 4;
      d.sortAscending = false;
      d.filterIndex = 3;
      return ScriptedUi::PromptFileName(d);
    }
  } sorting;
  sorting.paths = {"", "/home/u/b.jcd"};
  EXPECT_FALSE(manager.promptFileName(sorting, env, name, StrId::SaveAsCaption, false, nullptr));
  EXPECT_EQ(env.options.browserSortColumn, 4) << "taken back though cancelled";
  EXPECT_FALSE(env.options.browserSortAscending);
  EXPECT_EQ(manager.saveFilterIndex, 0);
  ASSERT_TRUE(manager.promptFileName(sorting, env, name, StrId::SaveAsCaption, false, nullptr));
  EXPECT_EQ(name, "/home/u/b.jcd");
  EXPECT_EQ(env.initialDir, "/home/u");
  EXPECT_EQ(manager.saveFilterIndex, 3);
  EXPECT_EQ(manager.openFilterIndex, 0);
  EXPECT_EQ(sorting.incoming, (std::vector<int>{2, 4})) << "the next prompt starts from the order taken back";
}

TEST(DocTemplates, NewPuzzlesStartAsTheDialogChooses) {
  struct Case {
    bool option;
    std::optional<NewPuzzleStart> choice;
    bool showAgain;
    bool clues;
    bool dialog;
  };
  const Case cases[] = {
      {true, NewPuzzleStart::DrawPicture, true, false, true},  {true, NewPuzzleStart::ImportPicture, true, false, true},
      {true, NewPuzzleStart::EnterClues, false, true, true},   {true, std::nullopt, false, false, true},
      {false, NewPuzzleStart::EnterClues, true, false, false},
  };
  for (const Case &c : cases) {
    DocFixture f;
    f.env.options.chooseModeForNewPuzzle = c.option;
    f.ui.newStart = c.choice;
    f.ui.newShowAgain = c.showAgain;
    std::optional<NewPuzzleStart> start;
    auto doc = f.manager.newFile(f.Services(), start);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->title(), "Безымянный");
    EXPECT_EQ(doc->fileKind, FileKind::Native);
    EXPECT_EQ(doc->editNumbers, c.clues);
    EXPECT_EQ(start, c.dialog ? c.choice : std::nullopt);
    EXPECT_EQ(f.ui.log.size(), c.dialog ? 1u : 0u);
    // The check box takes effect when a choice was made.
    EXPECT_EQ(f.env.options.chooseModeForNewPuzzle, c.dialog && c.choice ? c.showAgain : c.option);
  }
  DocFixture f;
  CPuzzleDocManager none(std::vector<CPuzzleDocTemplate>{});
  std::optional<NewPuzzleStart> start;
  EXPECT_EQ(none.newFile(f.Services(), start), nullptr);
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].id, StrId::CannotCreateDocument);
  EXPECT_EQ(f.ui.messages[0].text, "Невозможно создать пустой документ.");
}

}  // namespace
