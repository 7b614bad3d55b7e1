// Draws the program's icon with its own renderer: a snowflake at each icon size, written
// as one .ico file of 32-bit images. Run by the build; takes the output path.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geometry/snowflake_image.h"

namespace {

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
// the white reached from the border without crossing a black pixel is the outside.
IconImage DrawIcon(int side, int depth) {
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
    if (seen || RasterPixel(image, x, y) != kWhite) return;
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
    for (int x = 0; x < side; ++x) {
      const bool out_ = outside[static_cast<std::size_t>(y) * side + x];
      const bool line = RasterPixel(image, x, y) != kWhite;
      const std::uint32_t bgra = out_ ? 0x00000000 : line ? 0xFF103080 : 0xFFD8E8F8;
      Put32(out, bgra);
    }
  }
  for (int y = side - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    for (int x = 0; x < side; ++x) {
      if (outside[static_cast<std::size_t>(y) * side + x]) row[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.ico\n");
    return 2;
  }
  const IconImage icons[] = {DrawIcon(16, 1), DrawIcon(32, 2), DrawIcon(48, 2), DrawIcon(256, 4)};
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
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
