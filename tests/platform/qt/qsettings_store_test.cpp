// The settings tree on QSettings: value round trips, keys, and what survives a reopen.
#include "platform/qt/qsettings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace quadrill;

namespace {

const std::string kKey(kProfileKey);

class QSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path() const { return dir_.filePath("Quadrill.conf"); }
  std::unique_ptr<QSettingsStore> Open() const { return std::make_unique<QSettingsStore>(Path()); }

  QTemporaryDir dir_;
};

std::vector<uint8_t> AllByteValues() {
  std::vector<uint8_t> v;
  for (int i = 0; i < 256; ++i) v.push_back(static_cast<uint8_t>(i));
  return v;
}

std::vector<uint8_t> StyleSizedBlob() {
  std::vector<uint8_t> v(223);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 37 % 251);
  v[0] = v[100] = v[222] = 0;
  return v;
}

TEST_F(QSettingsStoreTest, ValuesRoundTripBeforeAndAfterReopening) {
  const std::vector<std::vector<uint8_t>> blobs = {
      {}, AllByteValues(), {0, 0, 0}, {'@', 'B', 0, '\n', '\\', '%'}, StyleSizedBlob()};
  const std::vector<uint32_t> numbers = {0, 1, 223, 0x80000000u, 0xFFFFFFFFu};
  const std::vector<std::string> texts = {"",
                                          "/home/игрок/Кроссворды",
                                          "Японский кроссворд 'JCROSS'",
                                          "  spaces around  ",
                                          "a;b,c=d \"q\" \\ @x",
                                          "line\nbreak\ttab",
                                          std::string("nul\0inside", 10),
                                          "007"};
  {
    auto s = Open();
    ASSERT_TRUE(s->CreateKey(kKey));
    for (size_t i = 0; i < blobs.size(); ++i) ASSERT_TRUE(s->WriteBinary(kKey, "Blob" + std::to_string(i), blobs[i]));
    for (size_t i = 0; i < numbers.size(); ++i) ASSERT_TRUE(s->WriteUInt32(kKey, "N" + std::to_string(i), numbers[i]));
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(s->WriteText(kKey, "Текст" + std::to_string(i), texts[i]));
  }
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass reads through a fresh object, the second after one more write.
    auto s = Open();
    for (size_t i = 0; i < blobs.size(); ++i) EXPECT_EQ(s->ReadBinary(kKey, "Blob" + std::to_string(i)), blobs[i]) << i;
    for (size_t i = 0; i < numbers.size(); ++i)
      EXPECT_EQ(s->ReadUInt32(kKey, "N" + std::to_string(i)), numbers[i]) << i;
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(s->ReadText(kKey, "Текст" + std::to_string(i)), texts[i]) << i;
    ASSERT_TRUE(s->WriteUInt32(kKey, "Extra", 1));
  }
}

TEST_F(QSettingsStoreTest, BinaryIsStoredAsAByteArrayAndNumbersAsNumbers) {
  {
    auto s = Open();
    ASSERT_TRUE(s->CreateKey(kKey));
    ASSERT_TRUE(s->WriteBinary(kKey, "DefStyle", {1, 2}));
    ASSERT_TRUE(s->WriteUInt32(kKey, "Length", 223));
  }
  QSettings raw(Path(), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Software/Kelvarin/Quadrill/DefStyle").typeId(), QMetaType::QByteArray);
  EXPECT_EQ(raw.value("Software/Kelvarin/Quadrill/Length").toString(), "223");
}

TEST_F(QSettingsStoreTest, TypesStayApartWhereTheFileKeepsThemApart) {
  auto s = Open();
  ASSERT_TRUE(s->CreateKey(kKey));
  ASSERT_TRUE(s->WriteBinary(kKey, "b", {'7'}));
  ASSERT_TRUE(s->WriteUInt32(kKey, "n", 7));
  ASSERT_TRUE(s->WriteText(kKey, "t", "seven"));
  ASSERT_TRUE(s->WriteText(kKey, "padded", "07"));
  const auto reopened = Open();
  for (SettingsStore *store : {static_cast<SettingsStore *>(s.get()), static_cast<SettingsStore *>(reopened.get())}) {
    EXPECT_FALSE(store->ReadText(kKey, "b"));
    EXPECT_FALSE(store->ReadUInt32(kKey, "b"));
    EXPECT_FALSE(store->ReadBinary(kKey, "n"));
    EXPECT_FALSE(store->ReadBinary(kKey, "t"));
    EXPECT_FALSE(store->ReadUInt32(kKey, "t"));
    EXPECT_FALSE(store->ReadUInt32(kKey, "padded"));
    // A number and its decimal text are the same entry in the file.
    EXPECT_EQ(store->ReadText(kKey, "n"), "7");
  }
}

TEST_F(QSettingsStoreTest, NamesWithSeparatorsAndTheDefaultValueStayDistinct) {
  auto s = Open();
  ASSERT_TRUE(s->CreateKey(kKey));
  const std::vector<std::string> names = {"", "a/b", "a\\b", "a%2Fb", "%key", "%@", "General", "a"};
  for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(s->WriteUInt32(kKey, names[i], static_cast<uint32_t>(i)));
  auto reopened = Open();
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(reopened->ReadUInt32(kKey, names[i]), i) << names[i];
  EXPECT_FALSE(reopened->KeyExists(kKey + "/a"));
}

TEST_F(QSettingsStoreTest, KeysAreCreatedWithParentsAndDeletedWithSubkeys) {
  const std::string settings = ProfileSection("Settings");
  const std::string deep = settings + "/Нижний/Ключ";
  {
    auto s = Open();
    EXPECT_FALSE(s->KeyExists(kKey));
    EXPECT_FALSE(s->WriteUInt32(kKey, "x", 1));
    ASSERT_TRUE(s->CreateKey(deep));
    ASSERT_TRUE(s->CreateKey(kKey + "2"));
    ASSERT_TRUE(s->WriteText(settings, "v", "value"));
  }
  auto s = Open();
  for (const std::string &k : {std::string("Software"), std::string(kCompanyKey), kKey, settings, deep})
    EXPECT_TRUE(s->KeyExists(k)) << k;
  EXPECT_FALSE(s->KeyExists(kKey + "/Set"));
  EXPECT_FALSE(s->KeyExists(""));
  EXPECT_FALSE(s->CreateKey("Software//Kelvarin"));

  ASSERT_TRUE(s->DeleteKey(settings));
  EXPECT_FALSE(s->DeleteKey(settings));
  auto reopened = Open();
  EXPECT_FALSE(reopened->KeyExists(settings));
  EXPECT_FALSE(reopened->KeyExists(deep));
  EXPECT_FALSE(reopened->ReadText(settings, "v"));
  // An emptied parent and a neighbour whose name shares a prefix remain.
  EXPECT_TRUE(reopened->KeyExists(kKey));
  EXPECT_TRUE(reopened->KeyExists(kKey + "2"));
}

TEST_F(QSettingsStoreTest, LengthBlobHelpersWorkOnTheFile) {
  ASSERT_TRUE(WriteLengthBlob(*Open(), kKey, "DefStyle", "Length", StyleSizedBlob()));
  std::vector<uint8_t> out;
  ASSERT_TRUE(ReadLengthBlob(*Open(), kKey, "DefStyle", "Length", out));
  EXPECT_EQ(out, StyleSizedBlob());
}

TEST_F(QSettingsStoreTest, AFileThatCannotBeWrittenRefusesChanges) {
  {
    auto s = Open();
    ASSERT_TRUE(s->CreateKey(kKey));
  }
  ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner));
  if (QFile(Path()).open(QIODevice::WriteOnly)) GTEST_SKIP() << "running with rights that ignore file modes";
  auto s = Open();
  EXPECT_TRUE(s->KeyExists(kKey));
  EXPECT_FALSE(s->CreateKey(ProfileSection("Settings")));
  EXPECT_FALSE(s->WriteUInt32(kKey, "n", 1));
  EXPECT_FALSE(s->DeleteKey(kKey));
}

}  // namespace
