// The one safe write: temporary file in the target's folder, fsync, rename, fsync of the folder;
// refusals of folders and read-only files; nothing left behind when any step fails.
#include "formats/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/format_text.h"
#include "common/strings.h"
#include "format_fixtures.h"
#include "formats/archive.h"
#include "formats/failing_ops.h"
#include "formats/puzzle_file.h"

using namespace quadrill;
using namespace quadrill::testing;
namespace fs = std::filesystem;

namespace {

class SafeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quadrill-safe-write-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string File(const std::string &name) const { return (dir_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static Bytes Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  FailingOps ops;
};

TEST_F(SafeWrite, WritesANewFileAndFlushesItsFolder) {
  std::string error;
  ASSERT_TRUE(WriteFileSafely(File("new.bin"), {1, 2, 3}, error, ops)) << error;
  EXPECT_EQ(Read(File("new.bin")), (Bytes{1, 2, 3}));
  ASSERT_EQ(ops.created.size(), 1u);
  EXPECT_EQ(fs::path(ops.created[0]).parent_path(), dir_) << "the temporary file is in the target's folder";
  EXPECT_EQ(ops.syncedFolders, std::vector<std::string>{dir_.string()});
  EXPECT_EQ(Names(), std::vector<std::string>{"new.bin"});
}

TEST_F(SafeWrite, AFailureAtEveryStepLeavesTheOldFileAndNoTemporaryFile) {
  std::string error;
  ASSERT_TRUE(WriteFileSafely(File("keep.bin"), {9, 9}, error, ops));
  for (FailingOps::Step step : FailingOps::kSteps) {
    ops.fail = step;
    error.clear();
    EXPECT_FALSE(WriteFileSafely(File("keep.bin"), {1, 2, 3, 4, 5, 6}, error, ops)) << static_cast<int>(step);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(Read(File("keep.bin")), (Bytes{9, 9})) << static_cast<int>(step);
    EXPECT_EQ(Names(), std::vector<std::string>{"keep.bin"}) << static_cast<int>(step);
  }
  // A folder that cannot be flushed comes after the rename: the file is saved.
  ops.fail = FailingOps::Step::SyncFolder;
  EXPECT_TRUE(WriteFileSafely(File("keep.bin"), {7}, error, ops)) << error;
  EXPECT_EQ(Read(File("keep.bin")), Bytes{7});
  EXPECT_EQ(Names(), std::vector<std::string>{"keep.bin"});
}

TEST_F(SafeWrite, SavingAPuzzleFailsCleanlyAtEveryStep) {
  PuzzleFileData data;
  data.model = Picture({"0.", ".0"});
  std::string error;
  ASSERT_TRUE(SavePuzzleFile(File("p.jcd"), data, FileKind::Native, error, ops)) << error;
  const Bytes old = Read(File("p.jcd"));
  data.model = Picture({"00", "00"});
  for (FailingOps::Step step : FailingOps::kSteps) {
    ops.fail = step;
    EXPECT_FALSE(SavePuzzleFile(File("p.jcd"), data, FileKind::Native, error, ops));
    EXPECT_EQ(error.rfind(std::string("Невозможно сохранить документ.") + " (", 0), 0u) << error;
    EXPECT_EQ(Read(File("p.jcd")), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"p.jcd"});
  }
}

TEST_F(SafeWrite, RefusesAFolderAndAReadOnlyFile) {
  std::string error;
  fs::create_directory(dir_ / "folder");
  EXPECT_FALSE(WriteFileSafely(File("folder"), {1}, error, ops));
  EXPECT_EQ(error, FormatStr(StrId::SafeWriteIsFolder, {File("folder")}));
  ASSERT_TRUE(WriteFileSafely(File("ro.bin"), {5}, error, ops));
  ::chmod(File("ro.bin").c_str(), 0444);
  EXPECT_FALSE(WriteFileSafely(File("ro.bin"), {6}, error, ops));
  EXPECT_EQ(error, FormatStr(StrId::SafeWriteReadOnly, {File("ro.bin")}));
  EXPECT_EQ(error, "файл только для чтения: " + File("ro.bin"));
  EXPECT_EQ(Read(File("ro.bin")), Bytes{5});
  EXPECT_EQ(ops.created.size(), 1u) << "nothing was written for the refusals";
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "ro.bin"}));
}

TEST_F(SafeWrite, AMissingFolderIsOneLineWithoutATemporaryFile) {
  std::string error;
  EXPECT_FALSE(WriteFileSafely(File("missing/x.bin"), {1}, error));
  EXPECT_EQ(error.rfind(FormatStr(StrId::SafeWriteNoTemporary, {File("missing")}), 0), 0u) << error;
  EXPECT_TRUE(Names().empty());
}

TEST_F(SafeWrite, KeepsPermissionsFollowsLinksAndShowsControlCharacters) {
  std::string error;
  ASSERT_TRUE(WriteFileSafely(File("real.bin"), {1}, error));
  ::chmod(File("real.bin").c_str(), 0640);
  fs::create_symlink("real.bin", dir_ / "link.bin");
  ASSERT_TRUE(WriteFileSafely(File("link.bin"), {2}, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin"));
  EXPECT_EQ(Read(File("real.bin")), Bytes{2});
  struct stat st {};
  ASSERT_EQ(::stat(File("real.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  fs::create_directory(dir_ / "a\nb");
  EXPECT_FALSE(WriteFileSafely(File("a\nb"), {1}, error));
  EXPECT_EQ(error, FormatStr(StrId::SafeWriteIsFolder, {File("a\\nb")}));
}

// A dangling link is written through, as editors do: the link stays and the file it
// names is created, also at the end of a chain of links and across folders.
TEST_F(SafeWrite, WritesThroughADanglingLink) {
  std::string error;
  fs::create_symlink("later.bin", dir_ / "link.bin");
  ASSERT_TRUE(WriteFileSafely(File("link.bin"), {1, 2}, error, ops)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bin"));
  EXPECT_EQ(fs::read_symlink(dir_ / "link.bin"), fs::path("later.bin"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "later.bin")));
  EXPECT_EQ(Read(File("later.bin")), (Bytes{1, 2}));

  fs::create_directory(dir_ / "sub");
  fs::create_symlink(dir_ / "sub" / "deep.bin", dir_ / "sub" / "inner");
  fs::create_symlink("sub/inner", dir_ / "outer");
  ASSERT_TRUE(WriteFileSafely(File("outer"), {3}, error, ops)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "outer"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "sub" / "inner"));
  EXPECT_EQ(Read((dir_ / "sub" / "deep.bin").string()), Bytes{3});
  EXPECT_EQ(fs::path(ops.created.back()).parent_path(), dir_ / "sub") << "the temporary file is beside the target";
  EXPECT_EQ(Names(), (std::vector<std::string>{"later.bin", "link.bin", "outer", "sub"}));

  // Links that go round in a circle lead to no file.
  fs::create_symlink("b", dir_ / "a");
  fs::create_symlink("a", dir_ / "b");
  EXPECT_FALSE(WriteFileSafely(File("a"), {4}, error, ops));
  EXPECT_EQ(error, FormatStr(StrId::SafeWriteLinkLoop, {File("a")}));
  EXPECT_TRUE(fs::is_symlink(dir_ / "a"));
}

// A pipe is no file to replace; nothing is written and it stays a pipe, also behind a link.
TEST_F(SafeWrite, RefusesATargetThatIsNoRegularFile) {
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0644), 0);
  fs::create_symlink("pipe", dir_ / "to-pipe");
  for (const char *name : {"pipe", "to-pipe"}) {
    std::string error;
    EXPECT_FALSE(WriteFileSafely(File(name), {1}, error, ops)) << name;
    EXPECT_EQ(error, FormatStr(StrId::SafeWriteNotRegular, {File(name)})) << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
  EXPECT_TRUE(ops.created.empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"pipe", "to-pipe"}));
}

// Names up to the longest a folder holds (255 bytes here; 252 of ASCII or of two-byte
// letters) are written with a temporary file whose name still fits.
TEST_F(SafeWrite, WritesFilesWithTheLongestNames) {
  std::string cyrillic;
  for (int i = 0; i < 126; ++i) cyrillic += "ж";
  for (const std::string &name : {std::string(248, 'n') + ".jcd", std::string(255, 'm'), cyrillic}) {
    SCOPED_TRACE(name.size());
    std::string error;
    ASSERT_TRUE(WriteFileSafely(File(name), {5}, error, ops)) << error;
    ASSERT_TRUE(WriteFileSafely(File(name), {6}, error, ops)) << error;
    EXPECT_EQ(Read(File(name)), Bytes{6});
    EXPECT_LT(fs::path(ops.created.back()).filename().string().size(), 64u);
    EXPECT_EQ(Names(), std::vector<std::string>{name});
    fs::remove(File(name));
  }
}

}  // namespace
