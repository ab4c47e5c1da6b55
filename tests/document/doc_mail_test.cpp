// Which file a mail carries: the saved file itself, or a fresh copy of the current state.
#include "document/doc_mail.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "puzzle_doc_fakes.h"

using namespace quadrill;
using namespace quadrill::testing;

TEST(DocMail, AttachesTheSavedFileOrAFreshCopy) {
  DocFixture f;
  TempFolder files, temp;
  CPuzzleDoc doc(f.Services());
  doc.newDocument();
  SetPicture(doc, {"#.#", ".#.", "#.#"});
  std::string attachment, error;
  bool temporary = false;

  // Never saved: a copy in the document's kind, named after the title.
  ASSERT_TRUE(PrepareMailAttachment(doc, temp.Path().string(), attachment, temporary, error)) << error;
  EXPECT_TRUE(temporary);
  EXPECT_EQ(std::filesystem::path(attachment).parent_path(), temp.Path());
  EXPECT_EQ(std::filesystem::path(attachment).filename().string(), std::string("Безымянный.jcd"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(doc.serialize(bytes, error));
  EXPECT_EQ(ReadBytes(attachment), bytes);

  // Saved and unchanged: the file itself.
  const std::string path = files.File("cross.jcd");
  ASSERT_TRUE(doc.doSave(path, true));
  ASSERT_FALSE(doc.isModified());
  ASSERT_TRUE(PrepareMailAttachment(doc, temp.Path().string(), attachment, temporary, error)) << error;
  EXPECT_FALSE(temporary);
  EXPECT_EQ(attachment, path);

  // Changed since: a copy again, so the mail carries what the user sees.
  doc.model().Cell(0, 1) = 0;
  doc.setModified();
  ASSERT_TRUE(PrepareMailAttachment(doc, temp.Path().string(), attachment, temporary, error)) << error;
  EXPECT_TRUE(temporary);
  EXPECT_EQ(std::filesystem::path(attachment).filename().string(), "cross.jcd");
  EXPECT_NE(ReadBytes(attachment), ReadBytes(path));
}

TEST(DocMail, TitlesCannotLeaveTheFolder) {
  DocFixture f;
  TempFolder temp;
  CPuzzleDoc doc(f.Services());
  doc.newDocument();
  doc.setTitle("../../etc/passwd");
  std::string attachment, error;
  bool temporary = false;
  ASSERT_TRUE(PrepareMailAttachment(doc, temp.Path().string(), attachment, temporary, error)) << error;
  EXPECT_EQ(std::filesystem::path(attachment).parent_path(), temp.Path());
  EXPECT_EQ(std::filesystem::path(attachment).filename().string(), "_.._etc_passwd.jcd");
}
