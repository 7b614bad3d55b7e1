// Draws the program's icon with its own renderer: a snowflake at each icon size, written
// as one .ico file of 32-bit images, or as PNG files of one size each (the web page's
// manifest asks for 192 and 512 pixels). Run by the build.
//
//   make_icon OUT.ico
//   make_icon --png SIDE OUT.png [SIDE OUT.png ...]
#include <png.h>

#include <csetjmp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/picture_colours.h"
#include "geometry/snowflake_image.h"

namespace {

// One drawn size: each pixel as 0xAARRGGBB, the top row first.
struct IconPixels {
  int side;
  std::vector<std::uint32_t> argb;
  bool Transparent(int x, int y) const {
    return (argb[static_cast<std::size_t>(y) * side + x] >> 24) == 0;
  }
};

struct IconImage {
  int side;
  std::vector<std::uint8_t> bytes;  // BITMAPINFOHEADER, BGRA rows bottom-up, the AND mask
};

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Outside the outline is transparent, the outline dark blue and its inside pale blue:
// the picture's paper reached from the border without crossing its outline is the outside.
IconPixels DrawIcon(int side, int depth) {
  const int triangle = static_cast<int>(std::lround(0.8 * side));
  const int originX = static_cast<int>(std::lround((side - triangle) / 2.0));
  const int originY = static_cast<int>(std::lround(side / 2.0 + triangle * std::sqrt(3.0) / 6));
  RasterImage image;
  OutlineList outline;
  SnowflakePlacement placement{};
  placement.imageSide = side;
  placement.side = triangle;
  placement.originX = originX;
  placement.originY = originY;
  if (!CreateSnowflakeImage(image, outline, placement, depth)) {
    std::fprintf(stderr, "make_icon: no memory for a %d-pixel image\n", side);
    std::exit(1);
  }
  std::vector<char> outside(static_cast<std::size_t>(side) * side, 0);
  std::vector<std::pair<int, int>> todo;
  auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= side || y >= side) return;
    char& seen = outside[static_cast<std::size_t>(y) * side + x];
    if (seen || RasterPixel(image, x, y) != kPaperColour) return;
    seen = 1;
    todo.push_back({x, y});
  };
  for (int k = 0; k < side; ++k) {
    reach(k, 0), reach(k, side - 1), reach(0, k), reach(side - 1, k);
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
  }

  IconPixels pixels{side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side)};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool out_ = outside[static_cast<std::size_t>(y) * side + x];
      const bool line = RasterPixel(image, x, y) != kPaperColour;
      pixels.argb[static_cast<std::size_t>(y) * side + x] =
          out_ ? 0x00000000 : line ? 0xFF103080 : 0xFFD8E8F8;
    }
  }
  return pixels;
}

// The .ico entry of one size: 32-bit BGRA rows bottom-up, then the AND mask.
IconImage IcoImage(const IconPixels& pixels) {
  const int side = pixels.side;
  IconImage icon{side, {}};
  std::vector<std::uint8_t>& out = icon.bytes;
  const std::size_t maskRow = (static_cast<std::size_t>(side) + 31) / 32 * 4;
  Put32(out, 40);
  Put32(out, side);
  Put32(out, 2 * side);  // the colour rows and the mask's
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(side * side * 4 + maskRow * side));
  for (int k = 0; k < 4; ++k) Put32(out, 0);
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) Put32(out, pixels.argb[static_cast<std::size_t>(y) * side + x]);
  }
  for (int y = side - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    for (int x = 0; x < side; ++x) {
      if (pixels.Transparent(x, y)) row[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return icon;
}

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* out = std::fopen(path, "wb");
  bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) std::fprintf(stderr, "make_icon: cannot write %s\n", path);
  return written;
}

[[noreturn]] void LongJumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}
void FlushNothing(png_structp) {}

// One size as an 8-bit RGBA PNG file, compressed as the export's files are.
bool EncodePng(const IconPixels& pixels, std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(pixels.argb.size() * 4);
  for (const std::uint32_t argb : pixels.argb) {
    for (const int shift : {16, 8, 0, 24}) rgba.push_back((argb >> shift) & 0xFF);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LongJumpOnError,
                                            IgnoreWarning);
  if (png == nullptr) return false;
  png_infop volatile info = nullptr;  // volatile: read after the jump
  if (setjmp(png_jmpbuf(png))) {
    png_infop infoToDestroy = info;
    png_destroy_write_struct(&png, &infoToDestroy);
    return false;
  }
  png_set_write_fn(png, &bytes, Append, FlushNothing);
  info = png_create_info_struct(png);
  if (info == nullptr) png_error(png, "out of memory");
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.side),
               static_cast<png_uint_32>(pixels.side), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < pixels.side; ++y) {
    png_write_row(png, &rgba[static_cast<std::size_t>(y) * pixels.side * 4]);
  }
  png_write_end(png, info);
  png_infop infoToDestroy = info;
  png_destroy_write_struct(&png, &infoToDestroy);
  return true;
}

// The depth that shows at a size: more corners as the icon grows.
int DepthForSide(int side) { return side >= 400 ? 5 : side >= 128 ? 4 : side >= 32 ? 2 : 1; }

int WritePngIcons(int count, char** args) {
  if (count == 0 || count % 2 != 0) return 2;
  for (int k = 0; k < count; k += 2) {
    char* end = nullptr;
    const long side = std::strtol(args[k], &end, 10);
    if (end == args[k] || *end != '\0' || side < 16 || side > 1024) return 2;
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(DrawIcon(static_cast<int>(side), DepthForSide(static_cast<int>(side))), bytes)) {
      std::fprintf(stderr, "make_icon: libpng failed at %ld pixels\n", side);
      return 1;
    }
    if (!WriteFile(args[k + 1], bytes)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--png") == 0) {
    const int result = WritePngIcons(argc - 2, argv + 2);
    if (result == 2) std::fprintf(stderr, "usage: make_icon --png SIDE OUT.png [SIDE OUT.png ...]\n");
    return result;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.ico\n       make_icon --png SIDE OUT.png [SIDE OUT.png ...]\n");
    return 2;
  }
  const IconImage icons[] = {IcoImage(DrawIcon(16, DepthForSide(16))),
                             IcoImage(DrawIcon(32, DepthForSide(32))),
                             IcoImage(DrawIcon(48, DepthForSide(48))),
                             IcoImage(DrawIcon(256, DepthForSide(256)))};
  std::vector<std::uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, std::size(icons));
  std::uint32_t offset = 6 + 16 * std::size(icons);
  for (const IconImage& icon : icons) {
    file.push_back(icon.side == 256 ? 0 : icon.side);  // 0 stands for 256
    file.push_back(icon.side == 256 ? 0 : icon.side);
    file.push_back(0);
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<std::uint32_t>(icon.bytes.size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(icon.bytes.size());
  }
  for (const IconImage& icon : icons) file.insert(file.end(), icon.bytes.begin(), icon.bytes.end());
  return WriteFile(argv[1], file) ? 0 : 1;
}
