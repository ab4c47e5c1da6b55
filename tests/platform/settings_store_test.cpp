// The in-memory settings tree and the length-prefixed blob helpers.
#include "platform/settings_store.h"

#include <gtest/gtest.h>

using namespace quadrill;

namespace {

const std::string kKey(kProfileKey);

TEST(SettingsStore, KeysAreCreatedWithTheirParentsAndValuesNeedTheirKey) {
  InMemorySettingsStore s;
  EXPECT_FALSE(s.WriteUInt32(kKey, "x", 1));
  ASSERT_TRUE(s.CreateKey(ProfileSection("Document")));
  EXPECT_TRUE(s.KeyExists("Software"));
  EXPECT_TRUE(s.KeyExists(kCompanyKey));
  EXPECT_TRUE(s.KeyExists(kKey));
  EXPECT_TRUE(s.WriteText(ProfileSection("Document"), "InitialDir", "/home/игрок"));
  EXPECT_EQ(s.ReadText(ProfileSection("Document"), "InitialDir"), "/home/игрок");
}

TEST(SettingsStore, AValueOfAnotherTypeReadsAsNothing) {
  InMemorySettingsStore s;
  ASSERT_TRUE(s.CreateKey(kKey));
  ASSERT_TRUE(s.WriteUInt32(kKey, "n", 7));
  EXPECT_FALSE(s.ReadBinary(kKey, "n"));
  EXPECT_FALSE(s.ReadText(kKey, "n"));
  EXPECT_EQ(s.ReadUInt32(kKey, "n"), 7u);
  EXPECT_FALSE(s.ReadUInt32(kKey, "missing"));
  EXPECT_FALSE(s.ReadUInt32("Software/Other", "n"));
}

TEST(SettingsStore, DeletingAKeyTakesItsSubkeysButNotItsNeighbours) {
  InMemorySettingsStore s;
  ASSERT_TRUE(s.CreateKey(ProfileSection("SaveOpt")));
  ASSERT_TRUE(s.CreateKey(std::string(kKey) + "2"));
  ASSERT_TRUE(s.DeleteKey(kKey));
  EXPECT_FALSE(s.KeyExists(kKey));
  EXPECT_FALSE(s.KeyExists(ProfileSection("SaveOpt")));
  EXPECT_TRUE(s.KeyExists(std::string(kKey) + "2"));
  EXPECT_TRUE(s.KeyExists(kCompanyKey));
  EXPECT_FALSE(s.DeleteKey(kKey));
}

TEST(SettingsStore, AReadOnlyTreeRefusesEveryChange) {
  InMemorySettingsStore s;
  ASSERT_TRUE(s.CreateKey(kKey));
  s.SetReadOnly(true);
  EXPECT_FALSE(s.CreateKey(ProfileSection("Settings")));
  EXPECT_FALSE(s.WriteUInt32(kKey, "n", 1));
  EXPECT_FALSE(s.DeleteKey(kKey));
  EXPECT_FALSE(WriteLengthBlob(s, kKey, "Blob", "BlobLen", {1, 2, 3}));
}

TEST(LengthBlob, RoundTripsAndRefusesWhatItCannotTrust) {
  InMemorySettingsStore s;
  std::vector<uint8_t> out;
  EXPECT_FALSE(ReadLengthBlob(s, kKey, "Blob", "BlobLen", out));
  ASSERT_TRUE(WriteLengthBlob(s, kKey, "Blob", "BlobLen", {1, 2, 3}));
  EXPECT_EQ(s.ReadUInt32(kKey, "BlobLen"), 3u);
  ASSERT_TRUE(ReadLengthBlob(s, kKey, "Blob", "BlobLen", out));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));

  struct Case {
    uint32_t length;
    size_t stored;
    bool readable;
  };
  for (const Case c : {Case{3, 2, true}, Case{2, 3, false}, Case{kMaxBlobBytes + 1, 2, false}, Case{0, 0, true}}) {
    ASSERT_TRUE(s.WriteUInt32(kKey, "BlobLen", c.length));
    ASSERT_TRUE(s.WriteBinary(kKey, "Blob", std::vector<uint8_t>(c.stored, 9)));
    out = {42};
    EXPECT_EQ(ReadLengthBlob(s, kKey, "Blob", "BlobLen", out), c.readable) << c.length << " " << c.stored;
    EXPECT_EQ(out, c.readable ? std::vector<uint8_t>(c.stored, 9) : std::vector<uint8_t>{42});
  }
  ASSERT_TRUE(s.WriteText(kKey, "BlobLen", "3"));
  EXPECT_FALSE(ReadLengthBlob(s, kKey, "Blob", "BlobLen", out));
}

}  // namespace
