// The image view on the web: the picture in the page's canvas, one image pixel to one
// device pixel, and what it shows in its name.
//
// Implemented: the RasterImage's blue-green-red rows turned into the canvas's
// red-green-blue-alpha pixels and put at the view's place as they are (putImageData: no
// scaling, no smoothing, no colour conversion); the canvas's accessible name, as the
// program gives it, changed only when it changes.
// Not implemented: clicks on the picture (they do nothing).
#include <cstdint>
#include <cstring>
#include <new>

#include "backends/web/toolkit.h"

using web::toolkit;

void CreateImageView(int control, int x, int y, int width, int height, const RasterImage& image) {
  if (!web::PlaceNewControl(control, web::kImageKind, x, y, width, height, u"")) return;
  SetImageViewImage(control, image);
}

void SetImageViewImage(int control, const RasterImage& image) {
  if (!web::ControlExists(control)) return;
  const web::ControlPlace& place = toolkit.places[control];
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    quillane_picture_show(nullptr, place.x, place.y, 0, 0);
    return;
  }
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t height = static_cast<std::size_t>(image.height);
  const std::size_t size = width * height * 4;
  if (size > toolkit.rgbaSize) {
    // A picture the memory cannot take twice is left out, as a render that finds no
    // memory leaves it out: the name still tells what it shows.
    toolkit.rgba.reset(new (std::nothrow) std::uint8_t[size]);
    toolkit.rgbaSize = toolkit.rgba ? size : 0;
  }
  if (!toolkit.rgba) {
    quillane_picture_show(nullptr, place.x, place.y, 0, 0);
    return;
  }
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* from = image.pixels.get() + y * image.stride;
    std::uint8_t* to = toolkit.rgba.get() + y * width * 4;
    // A pixel a store: red, green, blue and an opaque alpha in the memory's byte order,
    // which is little-endian in WebAssembly.
    for (std::size_t x = 0; x < width; ++x, from += 3, to += 4) {
      const std::uint32_t pixel = 0xFF000000u | std::uint32_t{from[0]} << 16 |
                                  std::uint32_t{from[1]} << 8 | from[2];
      std::memcpy(to, &pixel, sizeof pixel);
    }
  }
  quillane_picture_show(toolkit.rgba.get(), place.x, place.y, image.width, image.height);
}

void SetImageViewName(int control, const std::u16string& name) {
  if (!web::ControlExists(control) || toolkit.pictureName == name) return;
  toolkit.pictureName = name;
  quillane_picture_name(name.c_str());
}
