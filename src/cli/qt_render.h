// The formats quadrill-cli draws through Qt (PNG, SVG, PDF); implemented in cli/qt when the Qt
// build is on. No Qt type crosses this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/picture_export.h"

namespace quadrill {

// The printed form at `zoom` as PNG, SVG or PDF bytes, laid out with `measurer` like the other
// exports: the inner area plus the main-frame pen's width, in screen pixels (points for PDF).
bool RenderWithQt(const PrintSource &source, PictureFormat format, int zoom, const TextMeasurer &measurer,
                  std::vector<uint8_t> &bytes, std::string &error);

}  // namespace quadrill
