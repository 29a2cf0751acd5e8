// bench-layer: platform
// CPU bitmap work the software path and the loaders do: blending a sprite
// frame into a camera-sized buffer, filling it, colour-transforming a frame,
// reading pixels premultiplied for upload, and decoding a PNG.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/BitmapData.h"
#include "platform/PngCodec.h"

using platform::BitmapData;
using platform::ColorTransform;
using platform::Point;
using platform::Rectangle;

namespace {

// A frame with a soft alpha ramp, so that merging really blends.
Ref<BitmapData> frame(int w, int h) {
  auto b = make<BitmapData>(w, h, true, 0);
  // Alpha rises with x from 0 in the first column to 254 in the last (at w = 256, x = 128 gives
  // 127 and x = 255 gives 254), so no pixel is fully opaque.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y, uint32_t((x * 255 / w) << 24) | (uint32_t(x * 7 + y * 3) & 0xFFFFFF));
  return b;
}

void BM_CopyPixelsMerge256(benchmark::State& state) {
  BitmapData camera(1280, 720, true, 0xFF202020);
  auto sprite = frame(256, 256);
  for (auto _ : state) {
    // At (100, 100) the 256 × 256 frame ends at 356, inside 1280 × 720, so nothing is clipped and
    // the item count below holds. The camera isn't refilled between passes: each one blends over
    // the previous result.
    camera.copyPixels(*sprite, sprite->rect(), Point(100, 100), nullptr, nullptr, true);
    benchmark::DoNotOptimize(camera.data());
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_CopyPixelsMerge256);

void BM_CopyPixelsPlain256(benchmark::State& state) {
  BitmapData camera(1280, 720, true, 0xFF202020);
  auto sprite = frame(256, 256);
  for (auto _ : state) {
    // Same frame and position as the merging benchmark, so the gap between the two is the cost of
    // blending.
    camera.copyPixels(*sprite, sprite->rect(), Point(100, 100));
    benchmark::DoNotOptimize(camera.data());
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_CopyPixelsPlain256);

void BM_FillRectCamera(benchmark::State& state) {
  BitmapData camera(1280, 720, true, 0);
  for (auto _ : state) {
    camera.fillRect(camera.rect(), 0xFF000000);
    benchmark::DoNotOptimize(camera.data());
  }
  state.SetItemsProcessed(state.iterations() * 1280 * 720);
}
BENCHMARK(BM_FillRectCamera);

void BM_ColorTransform256(benchmark::State& state) {
  auto sprite = frame(256, 256);
  ColorTransform tint(1, 0.5, 0.5, 0.8);
  for (auto _ : state) {
    // Works in place on a frame built once, so each pass starts from the last one's output: an
    // alpha of 200 becomes about 160, then 128.
    sprite->colorTransform(sprite->rect(), tint);
    benchmark::DoNotOptimize(sprite->data());
  }
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_ColorTransform256);

void BM_ReadPremultipliedCamera(benchmark::State& state) {
  auto camera = frame(1280, 720);
  // Four bytes a pixel, allocated once so that the loop times only the conversion.
  std::vector<uint8_t> out(size_t(1280) * 720 * 4);
  for (auto _ : state) {
    camera->readPremultipliedRGBA(out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1280 * 720);
}
BENCHMARK(BM_ReadPremultipliedCamera);

void BM_PngDecode1024(benchmark::State& state) {
  // Encoded outside the loop; only decoding is timed.
  std::vector<uint8_t> png = platform::PngCodec::encode(*frame(1024, 1024));
  for (auto _ : state) {
    auto b = BitmapData::fromBytes(png);
    benchmark::DoNotOptimize(b.get());
  }
  // Throughput counts compressed PNG bytes, not decoded pixels, so it shifts if the test picture
  // compresses differently.
  state.SetBytesProcessed(state.iterations() * int64_t(png.size()));
}
BENCHMARK(BM_PngDecode1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
