// The picture formats drawn through Qt (PNG, PDF), for the export dialog and quadrill-cli.
// No Qt type crosses this header, so the command-line tool's own code can call it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/picture_export.h"

namespace quadrill {

// The printed form at `zoom` as PNG or PDF bytes (any other format fails), laid out with `measurer` like the other
// exports: the inner area plus the main-frame pen's width, in screen pixels (points for PDF).
// Without an application object (the command-line tool) one is made on the off-screen platform.
bool RenderWithQt(const PrintSource &source, PictureFormat format, int zoom, const TextMeasurer &measurer,
                  std::vector<uint8_t> &bytes, std::string &error);

}  // namespace quadrill
