// The picture's colours, 0xRRGGBB: its paper and its outline. The image (and so the PNG
// file and the window), the SVG file's style and the icon maker all take them from here.
#pragma once

#include "geometry/raster_image.h"

inline constexpr std::uint32_t kPaperColour = kWhite;
inline constexpr std::uint32_t kOutlineColour = kBlack;
