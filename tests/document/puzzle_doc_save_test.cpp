// The save flow: the kind from the extension, the format check, the title in prompts, and safe writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/native_format.h"
#include "common/format_text.h"
#include "document/puzzle_doc_fakes.h"
#include "formats/cfb.h"
#include "formats/archive.h"
#include "formats/failing_ops.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

class DocSave : public ::testing::Test {
 protected:
  TempFolder folder;
  DocFixture f;
  FailingOps ops;
  CPuzzleDoc doc{f.Services(&ops)};
  TestView view;

  void SetUp() override {
    doc.addView(&view);
    SetPicture(doc, {"##..", "#...", "..##"});
    doc.setTitle("x.jcd");
  }
  // Save As to `name` in the folder, the prompt answering with it.
  bool SaveAsName(const std::string &name) {
    f.ui.paths.push_back(folder.File(name));
    return doc.saveAs();
  }
  // Whether the file holds the format of `kind`: its reader takes it, and only the native
  // format is a compound file.
  bool HoldsKind(const std::string &name, FileKind kind) {
    const std::vector<uint8_t> bytes = ReadBytes(folder.File(name));
    PuzzleFileData d;
    FileKind read{};
    std::string error;
    return IsCompoundFile(bytes) == (kind == FileKind::Native) &&
           LoadPuzzleBytes(bytes, std::string("probe.") + ExtensionOf(kind), d, read, error) && read == kind;
  }
};

// A .non puzzle has no template, yet every save writes it as .non text, never as a compound
// file under the .non name: Save As by the name, and Save after edits and a game.
TEST_F(DocSave, NonPuzzlesAreSavedAsNonText) {
  ASSERT_TRUE(SaveAsName("p.non"));
  EXPECT_EQ(doc.fileKind, FileKind::Non);
  EXPECT_TRUE(HoldsKind("p.non", FileKind::Non));
  doc.fileKind = FileKind::Native;  // as a document whose kind was lost on the way
  doc.pushUndoState();
  doc.model().Cell(0, 3) = 0;
  doc.model().ComputeCluesFromPicture();
  doc.setModified();
  ASSERT_TRUE(doc.save());
  EXPECT_TRUE(HoldsKind("p.non", FileKind::Non)) << "Save keeps the path's format";
  const std::vector<uint8_t> before = ReadBytes(folder.File("p.non"));
  doc.enterSolving(&view);
  EXPECT_FALSE(doc.save()) << "a game in progress is refused, as by the other text formats";
  EXPECT_EQ(ReadBytes(folder.File("p.non")), before);
}

// A .jcd of a version newer than this program reads: the notice to update, then the
// refusal, and the document stays as it was.
TEST_F(DocSave, ANewerVersionAsksToUpdate) {
  std::vector<uint8_t> file;
  const std::vector<uint8_t> contents{6, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  ASSERT_TRUE(WriteCompoundFile({{u"Contents", contents}}, file));
  {
    std::FILE *out = std::fopen(folder.File("new.jcd").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }
  const Grid before = doc.model().grid;
  EXPECT_FALSE(doc.openDocument(folder.File("new.jcd")));
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[0].id, StrId::NewerVersionNotice);
  EXPECT_EQ(f.ui.messages[0].text, "Чтобы открыть этот файл, необходимо обновить версию программы.");
  EXPECT_EQ(f.ui.messages[0].caption, "Внимание!");
  EXPECT_EQ(f.ui.messages[1].text, "Неизвестный формат файла.");
  EXPECT_EQ(doc.model().grid, before);

  // An older version that is merely damaged gives no such notice.
  std::vector<uint8_t> damaged;
  ASSERT_TRUE(WriteCompoundFile({{u"Contents", {5, 0, 0, 0, 0, 0}}}, damaged));
  std::FILE *out = std::fopen(folder.File("bad.jcd").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(damaged.data(), 1, damaged.size(), out);
  std::fclose(out);
  f.ui.messages.clear();
  EXPECT_FALSE(doc.openDocument(folder.File("bad.jcd")));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_NE(f.ui.messages[0].id, StrId::NewerVersionNotice);
}

// A game opens with its numbers marked by the marking option: automatic marking crosses
// out what the grid satisfies, manual marking keeps the file's marks.
TEST_F(DocSave, AGameOpensMarkedByTheMarkingOption) {
  doc.enterSolving(&view);
  for (int c = 0; c < 4; ++c) doc.model().Cell(0, c) = c < 2 ? 0 : cell::Cross;  // row 0 is "2"
  doc.model().ClearMarks();
  ASSERT_TRUE(SaveAsName("game.jcd"));
  for (bool automatic : {false, true}) {
    f.env.options.autoMarkNumbers = automatic;
    CPuzzleDoc other(f.Services(&ops));
    ASSERT_TRUE(other.openDocument(folder.File("game.jcd")));
    ASSERT_TRUE(other.model().solvingMode);
    EXPECT_EQ(other.model().rowLines[0].clues[0].done, automatic) << (automatic ? "automatic" : "manual");
  }
}

// Opening shows the texts of the formats with the exclamation icon; the technical reason
// goes into the details, and a missing file gets the three-line text with its name. A
// damaged .jcd tells what is wrong inside the container.
TEST_F(DocSave, OpenErrorsShowTheirTextsAndKeepTheReasonInTheDetails) {
  struct Case {
    const char *name;
    std::vector<uint8_t> bytes;  // empty: the file does not exist
    std::string text;
    std::string details;
  };
  // A file of ours whose directory's sector chain leads back to itself.
  ASSERT_TRUE(SaveAsName("good.jcd"));
  std::vector<uint8_t> looping = ReadBytes(folder.File("good.jcd"));
  const uint32_t directory = looping[48] | looping[49] << 8 | looping[50] << 16 | looping[51] << 24;
  for (int i = 0; i < 4; ++i) looping[512 + 4 * directory + i] = static_cast<uint8_t>(directory >> (8 * i));
  const std::vector<Case> cases = {
      {"gone.jcd", {}, "gone.jcd\nНевозможно найти файл.\nПроверьте, что вы ввели верный путь и имя файла.", ""},
      {"junk.jc", {1, 2, 3}, "Неизвестный формат файла.", std::string(Str(StrId::FmtNoJcSignature))},
      {"big.non", std::vector<uint8_t>{'w', 'i', 'd', 't', 'h', ' ', '9', '0', '0', '\n'},
       "Невозможно открыть документ.", FormatStr(StrId::FmtWidthRange, {900})},
      {"loop.jcd", looping, "Невозможно открыть документ.",
       FormatStr(StrId::CfbInDirectory, {Str(StrId::CfbChainLoops)})},
      {"short.jcd",
       {5, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       "Неизвестный формат файла.",
       std::string(Str(StrId::NativeTruncated))},
  };
  for (const Case &c : cases) {
    if (!c.bytes.empty()) {
      std::FILE *out = std::fopen(folder.File(c.name).c_str(), "wb");
      ASSERT_NE(out, nullptr);
      std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
      std::fclose(out);
    }
    f.ui.messages.clear();
    EXPECT_FALSE(doc.openDocument(folder.File(c.name))) << c.name;
    ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
    const MessageRequest &m = f.ui.messages[0];
    EXPECT_EQ(m.icon, MessageIcon::Warning) << c.name;
    EXPECT_EQ(m.text, c.text) << c.name;
    EXPECT_EQ(m.details, c.details) << c.name;
  }
}

// A game finished in a format without room for best times: instead of saving the file and
// losing the new row, Save As offers the .jcd beside it, which keeps it.
TEST_F(DocSave, BestTimesOfAForeignPuzzleGoIntoAJcdBesideIt) {
  ASSERT_TRUE(SaveAsName("p.jcross"));
  ASSERT_EQ(doc.fileKind, FileKind::Jcross);
  const std::vector<uint8_t> foreign = ReadBytes(folder.File("p.jcross"));
  doc.enterSolving(&view);
  const std::vector<std::string> solution{"##..", "#...", "..##"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      doc.model().Cell(r, c) = solution[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#' ? 0 : cell::Cross;
  f.ui.addRow = true;
  f.ui.prompts.clear();
  f.ui.paths.push_back(folder.File("p.jcd"));
  ASSERT_TRUE(doc.checkCompletion(&view));
  ASSERT_EQ(f.ui.prompts.size(), 1u) << "the save is offered as Save As";
  const std::string offered = f.ui.prompts[0].initialFolder + "/" + f.ui.prompts[0].fileName;
  EXPECT_TRUE(f.ui.prompts[0].fileName == "p.jcd" || f.ui.prompts[0].fileName == folder.File("p.jcd")) << offered;
  EXPECT_EQ(ReadBytes(folder.File("p.jcross")), foreign) << "the foreign file stays as it was";
  ASSERT_TRUE(HoldsKind("p.jcd", FileKind::Native));
  PuzzleFileData back;
  FileKind kind{};
  std::string error;
  ASSERT_TRUE(LoadPuzzleFile(folder.File("p.jcd"), back, kind, error)) << error;
  ASSERT_EQ(back.achievements.size(), 1u);
  EXPECT_EQ(back.achievements[0].name, "Игрок 1");
  EXPECT_EQ(doc.pathName(), folder.File("p.jcd"));
}

TEST_F(DocSave, AColourPuzzleIsRefusedAsJceAndNothingIsWritten) {
  SetPicture(doc, {"#4..", "#...", "..44"});
  EXPECT_FALSE(SaveAsName("a.jce"));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].id, StrId::RefuseColour);
  EXPECT_EQ(f.ui.messages[0].caption, "x.jcd");
  EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::None);
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
  EXPECT_EQ(doc.fileKind, FileKind::Jce) << "the kind follows the chosen name even when refused";
  EXPECT_EQ(doc.pathName(), "");
  f.ui.messages.clear();
  f.ui.activeView = false;
  EXPECT_FALSE(SaveAsName("b.jce"));
  EXPECT_TRUE(f.ui.messages.empty()) << "without an active view the refusal is silent";
  f.ui.activeView = true;
  EXPECT_TRUE(SaveAsName("a.jcross"));
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(HoldsKind("a.jcross", FileKind::Jcross));
}

TEST_F(DocSave, SolvingModeIsRefusedAsCwdAndKeptAsJcd) {
  doc.enterSolving(&view);
  doc.model().Cell(0, 0) = 0;
  doc.model().Cell(0, 3) = cell::Cross | cell::GuessFlag;
  const Grid played = doc.model().grid;
  EXPECT_FALSE(SaveAsName("a.cwd"));
  EXPECT_EQ(f.ui.messages.at(0).id, StrId::RefuseSolvingMode);
  EXPECT_EQ(f.ui.messages.at(0).text, std::string(Str(StrId::RefuseSolvingMode)) +
                                          "\nХод решения и лучшие времена сохраняет формат .jcd (Японские кроссворды).")
      << "the refusal says which format keeps the game";
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
  ASSERT_TRUE(SaveAsName("a.jcd"));
  EXPECT_TRUE(doc.model().solvingMode);
  EXPECT_EQ(doc.model().grid, played);
  PuzzleFileData d;
  std::string error;
  ASSERT_TRUE(ReadNativePuzzle(ReadBytes(folder.File("a.jcd")), d, error)) << error;
  EXPECT_TRUE(d.model.solvingMode);
  EXPECT_EQ(d.model.grid, played);
}

TEST_F(DocSave, TheKindFollowsTheExtensionOnlyWhenItMatchesExactly) {
  struct Case {
    const char *name;
    FileKind written;
  };
  const Case cases[] = {
      {"a.txt", FileKind::Jc},  // no template: the previous kind
      {"a", FileKind::Native},  // no extension: native
      {"A.JCD", FileKind::Jc},  // compared case-sensitively
      {"b.jcd", FileKind::Native}, {"c.cwd", FileKind::Cwd},
  };
  for (const Case &c : cases) {
    doc.fileKind = FileKind::Jc;
    ASSERT_TRUE(SaveAsName(c.name)) << c.name;
    EXPECT_EQ(doc.fileKind, c.written) << c.name;
    EXPECT_TRUE(HoldsKind(c.name, c.written)) << c.name;
    EXPECT_EQ(doc.pathName(), folder.File(c.name));
  }
}

TEST_F(DocSave, AnEditKeepsTheKindAndSaveKeepsThePathsFormat) {
  doc.fileKind = FileKind::Jc;
  ASSERT_TRUE(SaveAsName("x.jc"));
  doc.pushUndoState();
  doc.model().Cell(1, 1) = 0;
  doc.model().ComputeCluesFromPicture();
  EXPECT_EQ(doc.fileKind, FileKind::Jc) << "an undo state does not decide the format";
  ASSERT_TRUE(doc.save());
  EXPECT_TRUE(HoldsKind("x.jc", FileKind::Jc));
  EXPECT_EQ(doc.fileKind, FileKind::Jc);
  doc.pushUndoState();
  f.ui.paths.push_back("");  // Save As is offered in the native format; cancel it
  EXPECT_FALSE(doc.saveAs());
  EXPECT_EQ(f.ui.prompts.back().defaultExtension, "jcd");
  EXPECT_EQ(f.ui.prompts.back().filter.rfind("Японские кроссворды (*.jcd)|.jcd|", 0), 0u);
}

TEST_F(DocSave, PromptsSeeThePlainTitleAndTheDecorationComesBack) {
  doc.enterSolving(&view);
  doc.model().SetProgress(10);
  ASSERT_EQ(doc.title(), "x.jcd{Прогресс:10%}");
  f.ui.titleProbe = [&] { return doc.title(); };
  ASSERT_TRUE(SaveAsName("y.jcd"));
  EXPECT_EQ(f.ui.titlesAtPrompt, std::vector<std::string>{"x.jcd"});
  EXPECT_EQ(f.ui.prompts[0].caption, "Сохранить как");
  EXPECT_EQ(f.ui.prompts[0].fileName, "x") << "the title less its extension is proposed";
  EXPECT_EQ(doc.title(), "y.jcd{Прогресс:10%}");
  EXPECT_FALSE(doc.timerPaused()) << "the timer paused for the save runs again";

  doc.setModified();
  f.ui.answers.push_back(Answer::No);
  EXPECT_TRUE(doc.saveModified());
  EXPECT_EQ(f.ui.messages.back().text, "Сохранить изменения в  y.jcd?");
  EXPECT_EQ(doc.title(), "y.jcd{Прогресс:10%}");
  f.ui.answers.push_back(Answer::Cancel);
  EXPECT_FALSE(doc.saveModified());
}

TEST_F(DocSave, SaveCopyAsKeepsThePathAndTheModifiedFlag) {
  ASSERT_TRUE(SaveAsName("own.jcd"));
  doc.setModified();
  f.ui.paths.push_back(folder.File("copy.jcd"));
  ASSERT_TRUE(doc.saveCopyAs());
  EXPECT_EQ(f.ui.prompts.back().caption, "Сохранить копию как");
  EXPECT_EQ(doc.pathName(), folder.File("own.jcd"));
  EXPECT_TRUE(doc.isModified()) << "the document's own file still lacks the changes";
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"copy.jcd", "own.jcd"}));
}

TEST_F(DocSave, AFailedWriteLeavesTheOldFileExactlyAsItWas) {
  ASSERT_TRUE(SaveAsName("keep.jcd"));
  const std::vector<uint8_t> original = ReadBytes(folder.File("keep.jcd"));
  ASSERT_FALSE(original.empty());
  doc.pushUndoState();
  SetPicture(doc, {"####", "####", "####"});
  doc.setModified();
  for (FailingOps::Step step : FailingOps::kSteps) {
    ops.fail = step;
    f.ui.messages.clear();
    EXPECT_FALSE(doc.save()) << static_cast<int>(step);
    EXPECT_EQ(ReadBytes(folder.File("keep.jcd")), original) << static_cast<int>(step);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"keep.jcd"}) << "no temporary file stays";
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.ui.messages[0].text, "Невозможно сохранить документ.");
    EXPECT_FALSE(f.ui.messages[0].details.empty()) << "the reason is in the details";
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.pathName(), folder.File("keep.jcd"));
  }
  ops.fail = FailingOps::Step::None;
  ASSERT_TRUE(doc.save());
  EXPECT_NE(ReadBytes(folder.File("keep.jcd")), original);
  EXPECT_EQ(ops.created.size(), 6u) << "every save went through a temporary file";
}

TEST_F(DocSave, AReadOnlyFileIsRefusedWithTheSafeWriteMessage) {
  ASSERT_TRUE(SaveAsName("ro.jcd"));
  const std::vector<uint8_t> original = ReadBytes(folder.File("ro.jcd"));
  ::chmod(folder.File("ro.jcd").c_str(), 0444);
  doc.pushUndoState();
  SetPicture(doc, {"####", "####", "####"});
  doc.setModified();
  f.ui.messages.clear();
  EXPECT_FALSE(doc.save());
  ASSERT_EQ(f.ui.messages.size(), 1u);
  // What quadrill-cli prints on one line after the file name: the message, and its reason
  // in the details.
  EXPECT_EQ(f.ui.messages[0].text, "Невозможно сохранить документ.");
  EXPECT_EQ(f.ui.messages[0].details, FormatStr(StrId::SafeWriteReadOnly, {folder.File("ro.jcd")}));
  EXPECT_EQ(ReadBytes(folder.File("ro.jcd")), original);
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"ro.jcd"});
  EXPECT_TRUE(doc.isModified());
}

TEST_F(DocSave, AFolderThatCannotBeWrittenKeepsItsFile) {
  ASSERT_TRUE(SaveAsName("keep.jcd"));
  const std::vector<uint8_t> original = ReadBytes(folder.File("keep.jcd"));
  doc.pushUndoState();
  SetPicture(doc, {"####", "####", "####"});
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  bool saved = true;
  if (::geteuid() != 0) {
    saved = doc.save();
  } else {
    // The superuser writes anywhere; the save runs as an ordinary user in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(doc.save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become an ordinary user";
    saved = WEXITSTATUS(status) == 1;
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(folder.File("keep.jcd")), original);
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"keep.jcd"});
}

TEST_F(DocSave, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
  ASSERT_TRUE(SaveAsName("real.jcd"));
  ::chmod(folder.File("real.jcd").c_str(), 0640);
  std::filesystem::create_symlink("real.jcd", folder.File("link.jcd"));
  doc.pushUndoState();
  SetPicture(doc, {"####", "####", "####"});
  f.ui.paths.push_back(folder.File("link.jcd"));
  ASSERT_TRUE(doc.saveAs());
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.jcd")));
  struct stat st {};
  ASSERT_EQ(::stat(folder.File("real.jcd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  PuzzleFileData d;
  std::string error;
  ASSERT_TRUE(ReadNativePuzzle(ReadBytes(folder.File("real.jcd")), d, error));
  EXPECT_EQ(d.model.width, 4);
  EXPECT_EQ(d.model.grid, Grid(12, 0));
}

TEST_F(DocSave, ANativeSaveStampsTheSummary) {
  doc.summary.author = "Автор";
  ASSERT_TRUE(SaveAsName("s.jcd"));
  EXPECT_EQ(doc.summary.lastAuthor, "Автор");
  EXPECT_EQ(doc.summary.lastSaved, (static_cast<uint64_t>(f.env.now) + 11644473600u) * 10000000u);
  PuzzleFileData d;
  std::string error;
  ASSERT_TRUE(ReadNativePuzzle(ReadBytes(folder.File("s.jcd")), d, error));
  EXPECT_TRUE(d.hasSummary);
  EXPECT_EQ(d.summary.lastAuthor, "Автор");
}

}  // namespace
