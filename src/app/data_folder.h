// Where the program's shipped files are: the installed data folder, or the program's own folder in a build.
#pragma once

#include <string>
#include <string_view>

namespace quadrill {

struct ProgramData {
  std::string folder;      // holds Backgrounds/ and Puzzles/
  bool installed = false;  // the program runs from an installation, not from its build folder
};

// An installed program finds its data at `relativeDataFolder` from its own folder
// ("../share/quadrill" from /usr/bin); a program without such a folder runs from its build,
// which keeps the data beside the program.
ProgramData FindProgramData(const std::string &programFolder, std::string_view relativeDataFolder);

// The same with the layout this build installs.
ProgramData FindProgramData(const std::string &programFolder);

// The folder where the program keeps the user's copies of the sample puzzles:
// "<data home>/quadrill/Puzzles"; empty without a data home.
std::string UserPuzzlesFolder(const std::string &dataHome);

// Copies every sample puzzle of `samplesFolder` that `userFolder` lacks into it (creating
// it), so that best times and games in progress can be saved with them; a file the user
// already has is never replaced. False when the folder could not be made or a copy failed.
bool CopyMissingSamples(const std::string &samplesFolder, const std::string &userFolder);

}  // namespace quadrill
