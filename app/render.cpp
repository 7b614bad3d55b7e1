// The shell's render: placement from the window's inner size, then the image.
#include "app/render.h"

#include "app/program_state.h"
#include "facts/ui_texts.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"
#include "platform/language.h"
#include "platform/window.h"

RasterImage RenderSnowflake(int depth) {
  const SnowflakePlacement placement =
      PlaceSnowflake(InnerWidth(kMainWindow), InnerHeight(kMainWindow), shell::ScaleX,
                     shell::ScaleY, shell::Layout);
  RasterImage image;
  CreateSnowflakeImage(image, shell::OutlineList, placement, depth);
  ++shell::RenderCount;
  return image;
}

void ShowNewSnowflake() {
  // The old image goes first, so two never exist at once; the view is not painted
  // before it is given the new one.
  ReleaseRasterImage(shell::SnowflakeImage);
  shell::SnowflakeImage = RenderSnowflake(shell::Iterations);
  SetImageViewImage(kImageView, shell::SnowflakeImage);
  NameSnowflake();
}

void NameSnowflake() {
  SetImageViewName(kImageView, PictureName(LanguageCode(), shell::Iterations));
}
