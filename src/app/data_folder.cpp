// Finding the shipped files of an installed program or of a build run, and the user's copies of the samples.
#include "app/data_folder.h"

#include <filesystem>

#include "common/strings.h"

#ifndef QUADRILL_RELATIVE_DATA_DIR
#define QUADRILL_RELATIVE_DATA_DIR "../share/quadrill"
#endif

namespace quadrill {

namespace fs = std::filesystem;

ProgramData FindProgramData(const std::string &programFolder, std::string_view relativeDataFolder) {
  std::error_code ec;
  if (!relativeDataFolder.empty()) {
    const fs::path installed = (fs::path(programFolder) / relativeDataFolder).lexically_normal();
    if (fs::is_directory(installed, ec)) {
      std::string folder = installed.string();
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      return {folder, true};
    }
  }
  return {programFolder, false};
}

ProgramData FindProgramData(const std::string &programFolder) {
  return FindProgramData(programFolder, QUADRILL_RELATIVE_DATA_DIR);
}

std::string UserPuzzlesFolder(const std::string &dataHome) {
  if (dataHome.empty()) return {};
  return dataHome + "/quadrill/" + std::string(Str(StrId::PuzzlesFolder));
}

bool CopyMissingSamples(const std::string &samplesFolder, const std::string &userFolder) {
  std::error_code ec;
  fs::create_directories(userFolder, ec);
  if (ec || !fs::is_directory(userFolder, ec)) return false;
  bool ok = true;
  for (const auto &entry : fs::directory_iterator(samplesFolder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path target = fs::path(userFolder) / entry.path().filename();
    if (fs::exists(target, ec)) continue;
    // skip_existing: a file that appeared meanwhile stays the user's.
    fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec);
    if (ec) {
      ok = false;
      continue;
    }
    // The shipped files are read-only; the user's copies are theirs to save.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  }
  return ok && !ec;
}

}  // namespace quadrill
