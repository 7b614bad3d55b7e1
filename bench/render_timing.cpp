// render-timing: what a render of the window's image costs (a new image, its curve and its
// outline, as every redraw makes them) at sides 917 and 2000, depths 5 and -5, timed with
// the standard clock alone, so that the same program measures natively and in
// WebAssembly. Prints one line per case: "render SIDE DEPTH MICROSECONDS", the least time
// per render over the batches.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "geometry/raster_image.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"

namespace {

constexpr int kBatches = 15;

// The least time of one render, in microseconds, over batches of renders that each take a
// few milliseconds at least.
double LeastRenderMicroseconds(int side, int depth) {
  const InnerSize size = InnerSizeForImageSide(side);
  const SnowflakePlacement placement = PlaceSnowflake(size.width, size.height, 1.0f, 1.0f);
  if (placement.imageSide != side) {
    std::fprintf(stderr, "render-timing: side %d placed as %d\n", side, placement.imageSide);
    std::exit(1);
  }
  using Clock = std::chrono::steady_clock;
  const int perBatch = side <= 1000 ? 64 : 16;
  double least = 1e300;
  for (int batch = 0; batch < kBatches; ++batch) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < perBatch; ++i) {
      RasterImage image;
      OutlineList outline;
      if (!CreateSnowflakeImage(image, outline, placement, depth)) {
        std::fprintf(stderr, "render-timing: no memory for a %d-pixel image\n", side);
        std::exit(1);
      }
      // Read a pixel, so the render cannot be left out.
      if (image.pixels[static_cast<std::size_t>(side / 2) * 3] == 1) std::puts("");
    }
    const std::chrono::duration<double, std::micro> taken = Clock::now() - start;
    least = std::min(least, taken.count() / perBatch);
  }
  return least;
}

}  // namespace

int main() {
#ifdef __GLIBC__
  // As quillane-bench holds them, and as WebAssembly's heap behaves: every image comes
  // from the heap and stays mapped, as in a program redrawing at one size.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  for (int side : {917, 2000}) {
    for (int depth : {5, -5}) {
      std::printf("render %d %d %.1f\n", side, depth, LeastRenderMicroseconds(side, depth));
      std::fflush(stdout);
    }
  }
  return 0;
}
