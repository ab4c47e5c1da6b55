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

// The fixed places, in list order.
std::vector<BrowserPlace> FixedPlaces();
// The fixed places with `folder` and the folders above it placed under the deepest place that
// holds it (or under the root); the entry of `folder` itself is marked current.
std::vector<BrowserPlace> PlacesFor(const QString &folder, std::vector<BrowserPlace> fixed = FixedPlaces());

}  // namespace quadrill
