// The render of the shell: the snowflake for the main window's present size.
#pragma once

#include "geometry/raster_image.h"

// A new image of the snowflake at `depth` for window 0's inner size and the display
// scale; OutlineList is refilled. The caller releases the old image first and shows the
// new one. Empty when the image memory cannot be had.
RasterImage RenderSnowflake(int depth);

// Releases SnowflakeImage, renders at Iterations and gives the image to the view, named.
void ShowNewSnowflake();

// Names the image view by what it shows: the snowflake at Iterations, in the user's words.
void NameSnowflake();
