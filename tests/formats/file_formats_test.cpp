// The table of formats: one entry per kind, the stored registration layout, the save rules.
#include "formats/file_formats.h"

#include <gtest/gtest.h>

#include <set>

#include "format_fixtures.h"

using namespace quadrill;
using quadrill::testing::Picture;

namespace {

// Checks the format table from three sides: its entries are unique and found again by kind and
// extension, their order and registration numbers match a fixed list, and its save flags agree
// with SaveRefusal. The loops run over FileFormats() itself, so a new entry is checked as well,
// but the fixed counts and lists must then be extended by hand.
TEST(FileFormats, OneEntryPerKindAndExtension) {
  std::set<FileKind> kinds;
  std::set<std::string> extensions;
  std::set<int> templates, registrations;
  for (const FileFormat &f : FileFormats()) {
    EXPECT_TRUE(kinds.insert(f.kind).second) << f.extension;
    EXPECT_TRUE(extensions.insert(f.extension).second) << f.extension;
    if (f.templateString) {
      EXPECT_TRUE(templates.insert(static_cast<int>(*f.templateString)).second) << f.extension;
    }
    // A negative index means the format has no registration, so several such entries would not
    // count as duplicates.
    if (f.registrationIndex >= 0) {
      EXPECT_TRUE(registrations.insert(f.registrationIndex).second) << f.extension;
    }
    EXPECT_NE(f.read, nullptr);
    EXPECT_NE(f.write, nullptr);
    // Compares addresses: the lookups must return the entry in the table itself, not a copy.
    EXPECT_EQ(FormatOf(f.kind), &f);
    EXPECT_EQ(FormatForExtension(f.extension), &f);
  }
  EXPECT_EQ(kinds.size(), 9u);
  EXPECT_EQ(templates, (std::set<int>{129, 130, 131, 132, 133, 134, 135, 136, static_cast<int>(StrId::TemplateNon)}));
  EXPECT_EQ(FormatOf(static_cast<FileKind>(1)), nullptr);
  // Extensions match regardless of case, but a trailing space is not trimmed.
  EXPECT_EQ(FormatForExtension("JCROSS")->kind, FileKind::Jcross);
  EXPECT_EQ(FormatForExtension("jcd "), nullptr);
  EXPECT_EQ(FormatForExtension(""), nullptr);
}

TEST(FileFormats, TemplateOrderAndStoredRegistrationLayout) {
  struct Want {
    FileKind kind;
    StrId templateString;
    int registrationIndex;
  };
  // Rows stand in table order, which differs from the registration index: De is at position 7 with
  // index 6, while Jcr at position 5 has index 8. Indexes 5 and 7 are used by no format.
  const Want want[] = {
      {FileKind::Native, StrId::TemplateJcd, 0},    {FileKind::Jc, StrId::TemplateJc, 1},
      {FileKind::Cwd, StrId::TemplateCwd, 2},       {FileKind::Jcw, StrId::TemplateJcw, 3},
      {FileKind::Jce, StrId::TemplateJce, 4},       {FileKind::Jcr, StrId::TemplateJcr, 8},
      {FileKind::Jcross, StrId::TemplateJcross, 9}, {FileKind::De, StrId::TemplateDe, 6},
  };
  const auto formats = FileFormats();
  // Must stop the test on a mismatch, as the loop below indexes formats by the length of want.
  ASSERT_EQ(formats.size(), std::size(want) + 1);
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(formats[i].kind, want[i].kind);
    EXPECT_EQ(formats[i].templateString, want[i].templateString);
    EXPECT_EQ(formats[i].registrationIndex, want[i].registrationIndex);
  }
  EXPECT_EQ(formats.back().kind, FileKind::Non);
  EXPECT_EQ(formats.back().templateString, StrId::TemplateNon) << ".non is offered in the prompts too";
  EXPECT_EQ(formats.back().registrationIndex, -1);
}

// Each model breaks one rule, and plain breaks none, so a refusal can be traced to a single flag
// of the format.
TEST(FileFormats, SaveRulesGiveTheRefusals) {
  const PuzzleModel colour = Picture({"04", "0."});
  PuzzleModel solving = Picture({"00", "0."});
  solving.solvingMode = true;
  const PuzzleModel clues = Picture({"00", "0."}, false);
  const PuzzleModel plain = Picture({"00", "0."});
  PuzzleModel unfit = plain;
  // Only the clues change; the row is 2 cells wide, and 1 + gap + 1 = 3.
  unfit.rowLines[1].clues = {{1, 0, false}, {1, 0, false}};  // 1 and 1 of one colour need 3 cells
  ASSERT_TRUE(colour.IsMultiColour());
  ASSERT_FALSE(clues.HasGrid());
  for (const FileFormat &f : FileFormats()) {
    const auto expect = [](bool refused, StrId text) {
      // An allowed save must equal the default reason, so a leftover text without a refusal fails
      // too.
      return refused ? SaveRefusalReason{true, text} : SaveRefusalReason{};
    };
    EXPECT_EQ(SaveRefusal(colour, f.kind), expect(f.save.refusesColour, StrId::RefuseColour)) << f.extension;
    EXPECT_EQ(SaveRefusal(solving, f.kind), expect(f.save.refusesSolving, StrId::RefuseSolvingMode)) << f.extension;
    EXPECT_EQ(SaveRefusal(clues, f.kind), expect(f.save.refusesNoPicture, StrId::RefuseNoPicture)) << f.extension;
    EXPECT_EQ(SaveRefusal(unfit, f.kind), expect(f.save.refusesUnfitClues, StrId::RefuseUnfitClues)) << f.extension;
    EXPECT_EQ(SaveRefusal(plain, f.kind), SaveRefusalReason{}) << f.extension;
  }
  const SaveRefusalReason noFormat{true, std::nullopt};
  EXPECT_EQ(SaveRefusal(plain, static_cast<FileKind>(1)), noFormat) << "a kind that is no format is refused silently";
}

}  // namespace
