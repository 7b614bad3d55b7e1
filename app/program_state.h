// The shell's program-wide values: the depth, the image and its outline, the interface
// texts, the display scale and the layout. The start sequence sets them; the handlers change the
// depth and the image.
#pragma once

#include "facts/ui_texts.h"
#include "geometry/outline.h"
#include "geometry/raster_image.h"
#include "geometry/window_layout.h"

namespace shell {

extern int Iterations;              // the depth, -5 … +5
extern RasterImage SnowflakeImage;  // the image the view shows; empty before the first render
extern ::OutlineList OutlineList;   // the outline of SnowflakeImage, for the SVG file
extern UiTextTable UiTexts;         // in the language chosen at start
extern LayoutKind Layout;           // the touch layout for a coarse pointer, fixed at start
extern float ScaleX;                // logical dots per inch / 96, fixed at start
extern float ScaleY;
extern long long RenderCount;  // renders since the start, for tests and measurements

}  // namespace shell
