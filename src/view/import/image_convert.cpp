#include "view/import/image_convert.h"

#include <algorithm>
#include <cmath>

namespace quadrill {

namespace {

int ClampSide(int v) {
  return std::clamp(v, kImportMinSide, kImportMaxSide);
}

}  // namespace

CellSize ComputeDefaultSize(int selectionWidth, int selectionHeight) {
  if (selectionWidth <= kImportMaxSide && selectionHeight <= kImportMaxSide) return {selectionWidth, selectionHeight};
  const double s = 1.0 / std::max(selectionWidth * 0.0125, selectionHeight * 0.0125);
  return {static_cast<int>(selectionWidth * s), static_cast<int>(selectionHeight * s)};
}

int ProportionalHeight(int targetWidth, int selectionWidth, int selectionHeight) {
  if (selectionWidth <= 0) return ClampSide(targetWidth);
  return ClampSide(static_cast<int>(static_cast<double>(targetWidth) / selectionWidth * selectionHeight));
}

int ProportionalWidth(int targetHeight, int selectionWidth, int selectionHeight) {
  if (selectionHeight <= 0) return ClampSide(targetHeight);
  return ClampSide(static_cast<int>(static_cast<double>(targetHeight) / selectionHeight * selectionWidth));
}

PixelRect ClampRegion(const PixelRect &region, int pictureWidth, int pictureHeight) {
  const PixelRect whole{0, 0, pictureWidth - 1, pictureHeight - 1};
  PixelRect r{std::max(region.left, 0), std::max(region.top, 0), std::min(region.right, pictureWidth - 1),
              std::min(region.bottom, pictureHeight - 1)};
  if (r.Width() <= 0 || r.Height() <= 0) return whole;
  return r;
}

PixelBuffer ScaleRegion(const PixelBuffer &picture, const PixelRect &region, int width, int height) {
  PixelBuffer out{width, height, std::vector<uint32_t>(static_cast<size_t>(std::max(width, 0)) *
                                                           static_cast<size_t>(std::max(height, 0)),
                                                       0xFFFFFFu)};
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return out;
  const PixelRect r = ClampRegion(region, picture.width, picture.height);
  // Box filter: target pixel (x, y) covers [x * sx, (x + 1) * sx) of the region's columns; each
  // source column or row that it touches counts by the length it covers.
  struct Span {
    int first = 0;
    std::vector<double> weights;
  };
  const auto spans = [](int count, int length) {
    std::vector<Span> out(static_cast<size_t>(count));
    const double step = static_cast<double>(length) / count;
    for (int i = 0; i < count; ++i) {
      const double a = i * step, b = (i + 1) * step;
      Span &span = out[static_cast<size_t>(i)];
      span.first = static_cast<int>(a);
      const int last = std::min(static_cast<int>(std::ceil(b)) - 1, length - 1);
      for (int k = span.first; k <= last; ++k)
        span.weights.push_back(std::max(0.0, std::min<double>(k + 1, b) - std::max<double>(k, a)));
    }
    return out;
  };
  const std::vector<Span> cols = spans(width, r.Width()), rows = spans(height, r.Height());
  std::vector<double> sumR(static_cast<size_t>(width)), sumG(sumR.size()), sumB(sumR.size());
  for (int y = 0; y < height; ++y) {
    std::fill(sumR.begin(), sumR.end(), 0.0);
    std::fill(sumG.begin(), sumG.end(), 0.0);
    std::fill(sumB.begin(), sumB.end(), 0.0);
    const Span &rowSpan = rows[static_cast<size_t>(y)];
    double rowWeight = 0;
    for (size_t j = 0; j < rowSpan.weights.size(); ++j) {
      const double wy = rowSpan.weights[j];
      if (wy <= 0) continue;
      rowWeight += wy;
      const uint32_t *line = &picture.pixels[static_cast<size_t>(r.top + rowSpan.first + static_cast<int>(j)) *
                                                 static_cast<size_t>(picture.width) +
                                             static_cast<size_t>(r.left)];
      for (int x = 0; x < width; ++x) {
        const Span &colSpan = cols[static_cast<size_t>(x)];
        double cr = 0, cg = 0, cb = 0;
        for (size_t i = 0; i < colSpan.weights.size(); ++i) {
          const uint32_t c = line[colSpan.first + static_cast<int>(i)];
          const double wx = colSpan.weights[i];
          cr += wx * ((c >> 16) & 0xFF);
          cg += wx * ((c >> 8) & 0xFF);
          cb += wx * (c & 0xFF);
        }
        sumR[static_cast<size_t>(x)] += wy * cr;
        sumG[static_cast<size_t>(x)] += wy * cg;
        sumB[static_cast<size_t>(x)] += wy * cb;
      }
    }
    for (int x = 0; x < width; ++x) {
      double colWeight = 0;
      for (const double w : cols[static_cast<size_t>(x)].weights) colWeight += w;
      const double total = rowWeight * colWeight;
      if (total <= 0) continue;
      const auto channel = [total](double v) {
        return static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(v / total)), 0, 255));
      };
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          channel(sumR[static_cast<size_t>(x)]) << 16 | channel(sumG[static_cast<size_t>(x)]) << 8 |
          channel(sumB[static_cast<size_t>(x)]);
    }
  }
  return out;
}

int PixelLuminance(uint32_t rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  const double lum = b * 0.114 + g * 0.587 + r * 0.299;
  return static_cast<int>(lum) & 0xFF;
}

uint8_t BlackWhiteCell(uint32_t rgb, int brightness) {
  return PixelLuminance(rgb) > 255 - brightness ? uint8_t{15} : uint8_t{0};
}

uint8_t ColourCell(uint32_t rgb, const std::array<uint32_t, kPaletteSize> &palette) {
  // Pixels are 0x00RRGGBB, palette entries 0x00BBGGRR.
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  uint8_t best = 0;
  double bestDistance = 0;
  for (size_t k = 0; k < palette.size(); ++k) {
    const int rk = static_cast<int>(palette[k] & 0xFF), gk = static_cast<int>((palette[k] >> 8) & 0xFF),
              bk = static_cast<int>((palette[k] >> 16) & 0xFF);
    const double dr = 0.299 * (r - rk), db = 0.114 * (b - bk), dg = 0.587 * (g - gk);
    const double d = dr * dr + db * db + dg * dg;
    if (k == 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint8_t>(k);
    }
  }
  return best;
}

ImportCells ConvertBlackWhite(const PixelBuffer &rendered, int brightness) {
  ImportCells out{rendered.width, rendered.height, {}};
  out.cells.reserve(rendered.pixels.size());
  for (const uint32_t p : rendered.pixels) out.cells.push_back(BlackWhiteCell(p, brightness));
  return out;
}

ImportCells ConvertColour(const PixelBuffer &rendered, const std::array<uint32_t, kPaletteSize> &palette) {
  ImportCells out{rendered.width, rendered.height, {}};
  out.cells.reserve(rendered.pixels.size());
  for (const uint32_t p : rendered.pixels) out.cells.push_back(ColourCell(p, palette));
  return out;
}

ImportCells ConvertPicture(const PixelBuffer &picture, const ImportSettings &settings) {
  const int w = ClampSide(settings.target.width), h = ClampSide(settings.target.height);
  const PixelBuffer rendered = ScaleRegion(picture, settings.region, w, h);
  return settings.colour ? ConvertColour(rendered, settings.palette)
                         : ConvertBlackWhite(rendered, settings.brightness);
}

}  // namespace quadrill
