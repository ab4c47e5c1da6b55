// File-type registration under the XDG data home: the shared-mime-info package and the desktop entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quadrill {

// One file kind to associate with the program, from its document template.
struct FileTypeEntry {
  int formatIndex = 0;     // its flag in the options' registerFileTypes
  std::string extension;   // with the dot: ".jcd"
  std::string typeId;      // "QDRW.Document"; a kind without one is never registered
  std::string typeName;    // the comment shown for such files: "Японский кроссворд"
  std::string subClassOf;  // the generic type its content also is, e.g. "application/x-ole-storage"
};

// The entries whose formatIndex is enabled in `flags` and that have a type id, in order.
std::vector<FileTypeEntry> EnabledFileTypes(const std::vector<FileTypeEntry> &all,
                                            const std::array<uint8_t, 10> &flags);

// "application/x-quadrill-jcd" for ".jcd".
std::string MimeTypeName(const FileTypeEntry &entry);

// One argument of a desktop entry's Exec key, quoted by the Desktop Entry rules and then
// escaped as a string value: "\"/opt/my \\\\\"q\\\\\" app\"". Empty when the argument
// holds a NUL or a byte sequence that is not UTF-8.
std::string DesktopExecArgument(std::string_view argument);

std::string MimePackageXml(const std::vector<FileTypeEntry> &types);
// Empty when the program path cannot be written into an Exec key.
std::string DesktopEntry(const std::vector<FileTypeEntry> &types, std::string_view programPath);

// The files registration writes, relative to the data home.
inline constexpr std::string_view kMimePackagePath = "mime/packages/quadrill.xml";
inline constexpr std::string_view kDesktopEntryPath = "applications/quadrill.desktop";

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty when
// neither is known.
std::string XdgDataHome();

// Writes the mime package and the desktop entry under `dataHome` (each replaced whole,
// never half-written); with `updateCaches`, runs update-mime-database and
// update-desktop-database when they are found on PATH. No types writes nothing and
// removes an earlier registration instead. False when a file could not be written.
bool RegisterFileTypes(const std::string &dataHome, const std::vector<FileTypeEntry> &types,
                       std::string_view programPath, bool updateCaches);
// Removes the two files (if present) and nothing else; false when one stays behind.
bool UnregisterFileTypes(const std::string &dataHome, bool updateCaches);

// Runs `program` (searched in the absolute folders of PATH) with `args`, without a
// shell, and waits for it; false when it was not found or did not exit with 0.
bool RunFromPath(const std::string &program, const std::vector<std::string> &args);

}  // namespace quadrill
