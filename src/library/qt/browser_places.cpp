// The browser's places: XDG folders and mounted volumes, and the chain of the current folder.
#include "library/qt/browser_places.h"

#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

#include <mutex>
#include <thread>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

QString Clean(const QString &path) {
  return QDir::cleanPath(path);
}

bool Holds(const QString &outer, const QString &inner) {
  if (outer == inner) return true;
  const QString prefix = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
  return inner.startsWith(prefix);
}

// Volumes a user keeps files on: real devices mounted outside the system's own folders.
bool IsUserVolume(const QStorageInfo &v) {
  if (!v.isValid() || !v.isReady() || v.isRoot()) return false;
  const QString root = v.rootPath();
  for (const char *system : {"/proc", "/sys", "/dev", "/run/user", "/snap", "/boot", "/var", "/tmp"})
    if (Holds(QString::fromLatin1(system), root)) return false;
  return v.device().startsWith("/dev/") || v.fileSystemType().startsWith("nfs") ||
         v.fileSystemType().startsWith("cifs") || v.fileSystemType().startsWith("fuse.sshfs");
}

}  // namespace

namespace {

std::vector<BrowserPlace> PlacesWithoutVolumes() {
  std::vector<BrowserPlace> places;
  const QString home = Clean(QDir::homePath());
  places.push_back({home, ToQString(Str(StrId::BrowserHomeFolder)), 0, false});
  const auto add = [&](QStandardPaths::StandardLocation where, StrId label) {
    const QString path = Clean(QStandardPaths::writableLocation(where));
    if (!path.isEmpty() && path != home && QDir(path).exists())
      places.push_back({path, ToQString(Str(label)), 1, false});
  };
  add(QStandardPaths::DocumentsLocation, StrId::BrowserDocumentsFolder);
  add(QStandardPaths::DesktopLocation, StrId::BrowserDesktopFolder);
  places.push_back({QStringLiteral("/"), ToQString(Str(StrId::BrowserRootFolder)), 0, false});
  return places;
}

// What the searches found. Never destroyed: a search held up by a dead mount may outlive main(),
// and the program's exit must not wait for it.
struct KnownState {
  std::mutex lock;
  std::vector<BrowserPlace> places;
  bool searching = false;
};
KnownState &Known() {
  static auto *state = new KnownState;
  return *state;
}

}  // namespace

std::vector<BrowserPlace> KnownPlaces() {
  KnownState &k = Known();
  std::lock_guard<std::mutex> lock(k.lock);
  if (!k.searching) {
    k.searching = true;
    std::thread([&k] {
      std::vector<BrowserPlace> found = FixedPlaces();
      std::lock_guard<std::mutex> done(k.lock);
      k.places = std::move(found);
      k.searching = false;
    }).detach();
  }
  return k.places.empty() ? PlacesWithoutVolumes() : k.places;
}

std::vector<BrowserPlace> FixedPlaces() {
  std::vector<BrowserPlace> places = PlacesWithoutVolumes();
  const QString home = Clean(QDir::homePath());
  for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
    if (!IsUserVolume(v) || Holds(home, v.rootPath())) continue;
    const QString name = v.displayName().isEmpty() ? v.rootPath() : v.displayName();
    places.push_back({Clean(v.rootPath()), name, 1, false});
  }
  return places;
}

std::vector<BrowserPlace> PlacesFor(const QString &folder, std::vector<BrowserPlace> fixed) {
  const QString path = Clean(folder);
  // The deepest place that holds the folder; the root holds every absolute path.
  int best = -1;
  for (int i = 0; i < static_cast<int>(fixed.size()); ++i)
    if (Holds(fixed[i].path, path) && (best < 0 || fixed[i].path.size() > fixed[best].path.size())) best = i;
  if (best < 0) {
    fixed.push_back({QStringLiteral("/"), ToQString(Str(StrId::BrowserRootFolder)), 0, false});
    best = static_cast<int>(fixed.size()) - 1;
  }
  if (fixed[best].path == path) {
    fixed[best].current = true;
    return fixed;
  }
  // The folders between the place and the current folder, outermost first.
  QStringList chain;
  for (QString p = path; p != fixed[best].path && p.size() > fixed[best].path.size(); p = Clean(p + "/.."))
    chain.prepend(p);
  std::vector<BrowserPlace> out(fixed.begin(), fixed.begin() + best + 1);
  int level = fixed[best].level;
  for (const QString &p : chain) out.push_back({p, QDir(p).dirName(), ++level, p == path});
  out.insert(out.end(), fixed.begin() + best + 1, fixed.end());
  return out;
}

}  // namespace quadrill
