// The snowflake image: where the triangle goes in the window, and the image drawn from it.
#pragma once

#include "geometry/outline.h"
#include "geometry/picture_colours.h"
#include "geometry/raster_image.h"
#include "geometry/window_layout.h"

// Where the snowflake goes for a client area of the given size at the given scale.
struct SnowflakePlacement {
  double room;       // the room the window leaves for the square image, before rounding
  int imageSide;     // the image's side: `room` rounded
  double exactSide;  // the triangle's side, before rounding
  int side;          // the triangle's side: `exactSide` rounded
  int originX;       // the triangle's bottom-left corner, placed from the unrounded sides
  int originY;
};

// The image fills the room the window's layout leaves it (ImageRoom), and the triangle
// sits centred in the image.
SnowflakePlacement PlaceSnowflake(int clientWidth, int clientHeight, float scaleX, float scaleY,
                                  LayoutKind layout = LayoutKind::kDesktop);

// Creates the square image of the placement's side in the paper colour and draws the three
// sides of its triangle in the outline colour as Koch curves of |depth| steps, bumps outward for
// depth >= 0 and inward below 0. `outline` is emptied and refilled. Answers false, with `image`
// empty, when the image memory cannot be had.
bool CreateSnowflakeImage(RasterImage& image, OutlineList& outline,
                          const SnowflakePlacement& placement, int depth);
