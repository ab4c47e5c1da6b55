// Finding the shipped files of an installation or a build, and copying the samples to the user.
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/puzzle_doc_fakes.h"

namespace quadrill {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataFolder, AnInstalledProgramFindsItsShareFolder) {
  testing::TempFolder root;
  const fs::path bin = fs::path(root.Path()) / "usr/bin";
  fs::create_directories(bin);
  fs::create_directories(fs::path(root.Path()) / "usr/share/quadrill");
  const ProgramData data = FindProgramData(bin.string(), "../share/quadrill");
  EXPECT_TRUE(data.installed);
  EXPECT_EQ(data.folder, (fs::path(root.Path()) / "usr/share/quadrill").string()) << "without the ..";
}

TEST(DataFolder, ABuildRunKeepsItsDataBesideTheProgram) {
  testing::TempFolder root;
  const fs::path app = fs::path(root.Path()) / "build/src/app";
  fs::create_directories(app / "Puzzles");
  for (const char *relative : {"../share/quadrill", ""}) {
    const ProgramData data = FindProgramData(app.string(), relative);
    EXPECT_FALSE(data.installed) << relative;
    EXPECT_EQ(data.folder, app.string()) << relative;
  }
}

TEST(DataFolder, TheUsersPuzzlesLiveUnderTheDataHome) {
  EXPECT_EQ(UserPuzzlesFolder("/home/u/.local/share"), "/home/u/.local/share/quadrill/Puzzles");
  EXPECT_EQ(UserPuzzlesFolder(""), "");
}

TEST(DataFolder, MissingSamplesAreCopiedAndTheUsersFilesStay) {
  testing::TempFolder root;
  const fs::path shipped = fs::path(root.Path()) / "share/Puzzles";
  WriteText(shipped / "01 a.jcd", "shipped a");
  WriteText(shipped / "02 b.jcd", "shipped b");
  // The shipped files are read-only, as a package installs them for a user.
  fs::permissions(shipped / "01 a.jcd", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const fs::path user = fs::path(root.Path()) / "home/quadrill/Puzzles";
  WriteText(user / "02 b.jcd", "solved by the user");

  ASSERT_TRUE(CopyMissingSamples(shipped.string(), user.string()));
  EXPECT_EQ(ReadText(user / "01 a.jcd"), "shipped a");
  EXPECT_EQ(ReadText(user / "02 b.jcd"), "solved by the user") << "a user's file is never replaced";
  EXPECT_NE(fs::status(user / "01 a.jcd").permissions() & fs::perms::owner_write, fs::perms::none)
      << "the copy can be saved after solving";

  fs::remove(user / "01 a.jcd");
  ASSERT_TRUE(CopyMissingSamples(shipped.string(), user.string()));
  EXPECT_EQ(ReadText(user / "01 a.jcd"), "shipped a") << "a sample the user deleted comes back on request";
}

TEST(DataFolder, NoFolderForTheCopiesIsAFailure) {
  testing::TempFolder root;
  const fs::path shipped = fs::path(root.Path()) / "Puzzles";
  WriteText(shipped / "01 a.jcd", "a");
  WriteText(fs::path(root.Path()) / "file", "in the way");
  EXPECT_FALSE(CopyMissingSamples(shipped.string(), (fs::path(root.Path()) / "file/Puzzles").string()));
}

}  // namespace
}  // namespace quadrill
