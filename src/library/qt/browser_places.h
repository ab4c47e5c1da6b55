// The places of the browser's "Папка:" list: the home folder, documents and desktop, the file
// system's root and the mounted volumes, and the current folder with the folders above it.
#pragma once

#include <QString>
#include <vector>

namespace quadrill {

struct BrowserPlace {
  QString path;   // absolute, without a trailing "/" except for the root
  QString label;  // what the list shows
  int level = 0;  // indentation
  bool current = false;
};

// The fixed places, in list order. Asking the mounted volumes may wait on a slow network mount,
// so this runs off the window's thread.
std::vector<BrowserPlace> FixedPlaces();
// The fixed places as last found: at first those without the volumes. Each call also starts a
// search in the background whose result the next call returns.
std::vector<BrowserPlace> KnownPlaces();
// The fixed places with `folder` and the folders above it placed under the deepest place that
// holds it (or under the root); the entry of `folder` itself is marked current.
std::vector<BrowserPlace> PlacesFor(const QString &folder, std::vector<BrowserPlace> fixed = KnownPlaces());

}  // namespace quadrill
