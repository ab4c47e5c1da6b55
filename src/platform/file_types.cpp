// File-type registration under the XDG data home: file contents, safe writing, cache updates without a shell.
#include "platform/file_types.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "common/markup_escape.h"
#include "common/strings.h"

extern char **environ;

namespace quadrill {

namespace fs = std::filesystem;

namespace {

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<uint8_t>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

std::string XmlText(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Apostrophes stay as they are: every value here sits in double quotes or in text.
    if (c != '\'' && AppendMarkupEntity(out, c)) continue;
    // XML 1.0 has no way to carry other control characters.
    if (static_cast<uint8_t>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
  }
  return out;
}

// Replaces the file whole: a reader sees the old or the new contents, never a part.
bool WriteFileAtomically(const fs::path &path, const std::string &contents) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return false;
  std::string temp = path.string() + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  for (size_t done = 0; ok && done < contents.size();) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

void UpdateCaches(const std::string &dataHome) {
  // Only speeds up the desktop's lookups; the files are valid without it.
  const fs::path home(dataHome);
  std::error_code ec;
  if (fs::is_directory(home / "mime" / "packages", ec)) RunFromPath("update-mime-database", {(home / "mime").string()});
  if (fs::is_directory(home / "applications", ec))
    RunFromPath("update-desktop-database", {(home / "applications").string()});
}

}  // namespace

std::vector<FileTypeEntry> EnabledFileTypes(const std::vector<FileTypeEntry> &all,
                                            const std::array<uint8_t, 10> &flags) {
  std::vector<FileTypeEntry> out;
  for (const FileTypeEntry &e : all) {
    if (e.formatIndex < 0 || e.formatIndex >= static_cast<int>(flags.size())) continue;
    if (flags[static_cast<size_t>(e.formatIndex)] != 0 && !e.typeId.empty()) out.push_back(e);
  }
  return out;
}

std::string MimeTypeName(const FileTypeEntry &entry) {
  std::string name = "application/x-quadrill-";
  for (char c : entry.extension) {
    if (c >= 'A' && c <= 'Z')
      name += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      name += c;
  }
  return name;
}

std::string DesktopExecArgument(std::string_view argument) {
  if (!IsUtf8(argument)) return {};
  // Step one, the Exec quoting: inside double quotes, " ` $ \ take a backslash, and a
  // literal % is doubled because it would start a field code.
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '\0') return {};
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // Step two, the string-value escapes, which a reader undoes before the quoting.
  std::string out;
  for (char c : quoted) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return {};
        out += c;
    }
  }
  return out;
}

std::string MimePackageXml(const std::vector<FileTypeEntry> &types) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const FileTypeEntry &t : types) {
    xml += "  <mime-type type=\"" + XmlText(MimeTypeName(t)) + "\">\n";
    xml += "    <comment>" + XmlText(t.typeName.empty() ? t.typeId : t.typeName) + "</comment>\n";
    // The subclass keeps the glob's answer when the content also matches the generic type.
    if (!t.subClassOf.empty()) xml += "    <sub-class-of type=\"" + XmlText(t.subClassOf) + "\"/>\n";
    xml += "    <glob pattern=\"*" + XmlText(t.extension) + "\"/>\n";
    xml += "  </mime-type>\n";
  }
  xml += "</mime-info>\n";
  return xml;
}

std::string DesktopEntry(const std::vector<FileTypeEntry> &types, std::string_view programPath) {
  const std::string program = DesktopExecArgument(programPath);
  if (program.empty()) return {};
  std::string mimeTypes;
  for (const FileTypeEntry &t : types) mimeTypes += MimeTypeName(t) + ';';
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.4\n"
         "Name=Quadrill\n"
         "GenericName=" +
         std::string(Str(StrId::AppTitle)) +
         "\n"
         "Comment=" +
         std::string(Str(StrId::DesktopComment)) +
         "\n"
         "Exec=" +
         program +
         " %F\n"
         "Terminal=false\n"
         "Categories=Game;LogicGame;\n"
         "MimeType=" +
         mimeTypes + "\n";
}

std::string XdgDataHome() {
  const char *xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, by the base directory rules.
  if (xdg && xdg[0] == '/') return xdg;
  const char *home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}

bool RegisterFileTypes(const std::string &dataHome, const std::vector<FileTypeEntry> &types,
                       std::string_view programPath, bool updateCaches) {
  if (types.empty()) return UnregisterFileTypes(dataHome, updateCaches);
  if (dataHome.empty() || dataHome[0] != '/') return false;
  const std::string desktop = DesktopEntry(types, programPath);
  if (desktop.empty()) return false;
  const fs::path home(dataHome);
  const bool ok = WriteFileAtomically(home / kMimePackagePath, MimePackageXml(types)) &&
                  WriteFileAtomically(home / kDesktopEntryPath, desktop);
  if (updateCaches) UpdateCaches(dataHome);
  return ok;
}

bool UnregisterFileTypes(const std::string &dataHome, bool updateCaches) {
  if (dataHome.empty() || dataHome[0] != '/') return false;
  const fs::path home(dataHome);
  bool ok = true;
  bool removed = false;
  for (std::string_view file : {kMimePackagePath, kDesktopEntryPath}) {
    std::error_code ec;
    removed = fs::remove(home / file, ec) || removed;
    ok = ok && !ec;
  }
  if (updateCaches && removed) UpdateCaches(dataHome);
  return ok;
}

bool RunFromPath(const std::string &program, const std::vector<std::string> &args) {
  if (program.empty() || program.find('/') != std::string::npos) return false;
  const char *pathVar = std::getenv("PATH");
  std::string found;
  for (std::string_view rest = pathVar ? pathVar : ""; found.empty();) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty or relative entry would mean the current folder: never run from there.
    if (!dir.empty() && dir[0] == '/') {
      const std::string candidate = std::string(dir) + '/' + program;
      struct stat st {};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        found = candidate;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  if (found.empty()) return false;

  std::vector<char *> argv;
  std::string arg0 = found;
  argv.push_back(arg0.data());
  std::vector<std::string> copies(args);
  for (std::string &a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, found.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quadrill
