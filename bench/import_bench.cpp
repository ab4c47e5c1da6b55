// The import's conversion of a camera-sized picture to the largest puzzle: 4000 x 3000 pixels
// scaled to 80 x 60 cells, in black and white and in colour (target: 50 ms each).
#include <benchmark/benchmark.h>

#include "view/import/image_convert.h"

using namespace quadrill;

namespace {

PixelBuffer Camera() {
  PixelBuffer p{4000, 3000, {}};
  p.pixels.resize(4000u * 3000u);
  for (int y = 0; y < 3000; ++y)
    for (int x = 0; x < 4000; ++x)
      p.pixels[static_cast<size_t>(y) * 4000 + static_cast<size_t>(x)] =
          static_cast<uint32_t>((x * 255 / 4000) << 16 | (y * 255 / 3000) << 8 | ((x + y) & 0xFF));
  return p;
}

void Convert(benchmark::State &state, bool colour) {
  const PixelBuffer picture = Camera();
  ImportSettings s;
  s.region = {0, 0, 3999, 2999};
  s.target = ComputeDefaultSize(4000, 3000);
  s.colour = colour;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertPicture(picture, s));
}

void BM_ImportBlackWhite(benchmark::State &state) {
  Convert(state, false);
}
void BM_ImportColour(benchmark::State &state) {
  Convert(state, true);
}

}  // namespace

BENCHMARK(BM_ImportBlackWhite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportColour)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
