// The black pixels of an image, as a set that tests compare and print.
#pragma once

#include <set>
#include <utility>

#include "geometry/raster_image.h"

using Pixels = std::set<std::pair<int, int>>;

inline Pixels BlackPixels(const RasterImage& image) {
  Pixels black;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (RasterPixel(image, x, y) == kBlack) black.insert({x, y});
  return black;
}
