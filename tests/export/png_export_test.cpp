// The PNG export, read back with libpng and zlib: chunks, settings, rows and pixels.
#include "export/png_export.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/snowflake_image.h"
#include "english_texts.h"
#include "test_folder.h"

namespace {

// Reads four bytes most significant first, the order PNG uses for its lengths and sizes; for
// example the bytes 0, 0, 3, 149 give 3 × 256 + 149 = 917.
std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// One chunk as Chunks cuts it out: the four-character type and its payload, without the length and
// checksum around it.
struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png) {
  // The eight bytes every PNG file must start with; the chunks follow straight after them.
  static const std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  EXPECT_GE(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0);
  std::vector<Chunk> chunks;
  // Each chunk takes 12 bytes besides its data (four of length, four of type, four of checksum,
  // which is skipped unchecked), so a tail shorter than 12 bytes ends the walk.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian(&png[at]);
    const std::uint8_t* data = &png[at + 8];
    chunks.push_back(
        {std::string(reinterpret_cast<const char*>(&png[at + 4]), 4), {data, data + length}});
    at += 12 + length;
  }
  return chunks;
}

// The picture as libpng reads it back: rows of red, green, blue.
std::vector<std::vector<std::uint8_t>> DecodeRgbRows(const std::vector<std::uint8_t>& png,
                                                     int& width, int& height) {
  png_image decoded{};
  decoded.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&decoded, png.data(), png.size()));
  // The format is set only after the header is read, so libpng converts whatever the file holds to
  // RGB; PNG_IMAGE_SIZE must come after it, since the buffer size depends on the channel count.
  decoded.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(decoded));
  // A row stride of 0 asks for packed rows, so row y is the 3 × width bytes from 3 × width × y;
  // with width 5, row 1 is bytes 15 to 29.
  EXPECT_TRUE(png_image_finish_read(&decoded, nullptr, pixels.data(), 0, nullptr));
  width = static_cast<int>(decoded.width);
  height = static_cast<int>(decoded.height);
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < height; ++y)
    rows.emplace_back(pixels.begin() + 3 * width * y, pixels.begin() + 3 * width * (y + 1));
  return rows;
}

// An asymmetric "F", red on blue, in a width whose rows need padding: a flipped row
// order, a mirrored row or swapped channels all show at once.
RasterImage PictureOfF() {
  RasterImage image;
  EXPECT_TRUE(CreateRasterImage(image, 5, 7, 0x0000FF));
  DrawRasterLine(image, 1, 1, 1, 5, 0xFF0000);
  DrawRasterLine(image, 1, 1, 3, 1, 0xFF0000);
  DrawRasterLine(image, 1, 3, 2, 3, 0xFF0000);
  DrawRasterLine(image, 4, 6, 4, 6, 0x00FF00);  // one green corner pixel
  return image;
}

TEST(PngExport, PixelsComeBackUprightInRedGreenBlue) {
  const RasterImage image = PictureOfF();
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(EncodePng(image, png));
  int width, height;
  const auto rows = DecodeRgbRows(png, width, height);
  ASSERT_EQ(width, 5);
  ASSERT_EQ(height, 7);
  // Each source pixel is read as 0xRRGGBB, and its three bytes are compared with the decoded
  // channels at the same place.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::uint32_t colour = RasterPixel(image, x, y);
      EXPECT_EQ(rows[y][3 * x], colour >> 16) << x << "," << y;
      EXPECT_EQ(rows[y][3 * x + 1], (colour >> 8) & 0xFF) << x << "," << y;
      EXPECT_EQ(rows[y][3 * x + 2], colour & 0xFF) << x << "," << y;
    }
  }
  // Index 3 is 3 × 1 + 0, the first channel of pixel x = 1; index 14 is 3 × 4 + 2, the third
  // channel of pixel x = 4 in the last row.
  EXPECT_EQ(rows[1][3], 0xFF);   // the F's top-left is red in the first channel
  EXPECT_EQ(rows[6][14], 0x00);  // the green corner has no blue
}

TEST(PngExport, OnlyCriticalChunksUnfilteredRgbAtLevelNine) {
  RasterImage image;
  OutlineList outline;
  const SnowflakePlacement p = PlaceSnowflake(937, 1017, 1, 1);
  // The side is asserted before drawing because the sizes below are written as literals and must
  // match the image.
  ASSERT_EQ(p.imageSide, 917);
  ASSERT_TRUE(CreateSnowflakeImage(image, outline, p, 5));
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(EncodePng(image, png));
  const std::vector<Chunk> chunks = Chunks(png);
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(chunks.back().type, "IEND");
  EXPECT_TRUE(chunks.back().data.empty());
  std::vector<std::uint8_t> stream;
  // Every chunk between the header and the end chunk must be image data of at most 8192 bytes;
  // their payloads joined in order form one zlib stream.
  for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].type, "IDAT");
    EXPECT_LE(chunks[i].data.size(), 8192u);
    stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
  }
  const std::vector<std::uint8_t>& header = chunks.front().data;
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(BigEndian(&header[0]), 917u);
  EXPECT_EQ(BigEndian(&header[4]), 917u);
  EXPECT_EQ(header[8], 8);   // bit depth
  EXPECT_EQ(header[9], 2);   // truecolour
  EXPECT_EQ(header[10], 0);  // deflate
  EXPECT_EQ(header[11], 0);  // adaptive filtering method
  EXPECT_EQ(header[12], 0);  // not interlaced
  ASSERT_GE(stream.size(), 2u);
  EXPECT_EQ(stream[1] >> 6, 3);  // the zlib header tells the highest compression level

  // Uncompressed, each row is one filter-type byte and then three bytes per pixel: 917 × (1 +
  // 2751) = 2,523,584 bytes, and uncompress must give exactly that many.
  std::vector<std::uint8_t> raw(917 * (1 + 3 * 917));
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, stream.data(), stream.size()), Z_OK);
  ASSERT_EQ(rawSize, raw.size());
  for (int y = 0; y < 917; ++y) {
    const std::uint8_t* row = &raw[y * (1 + 3 * 917)];
    // Filter type 0 leaves the bytes unchanged, which is why they can be compared with the image's
    // pixels directly.
    ASSERT_EQ(row[0], 0) << "row " << y << " is filtered";
    for (int x = 0; x < 917; ++x) {
      const std::uint32_t colour = RasterPixel(image, x, y);
      ASSERT_EQ(row[1 + 3 * x], colour >> 16) << x << "," << y;
      ASSERT_EQ(row[2 + 3 * x], (colour >> 8) & 0xFF) << x << "," << y;
      ASSERT_EQ(row[3 + 3 * x], colour & 0xFF) << x << "," << y;
    }
  }
  EXPECT_EQ(RasterPixel(image, 0, 0), kWhite);
}

TEST(PngExport, FileHoldsTheEncodedBytesAndReplacesAnOldOne) {
  TestFolder folder;
  const RasterImage image = PictureOfF();
  std::vector<std::uint8_t> expected;
  ASSERT_TRUE(EncodePng(image, expected));
  const auto file = folder.Path() / "Quillane_0_0280x0280.png";
  // The old file is far longer than the new one, so comparing the whole file shows it was replaced
  // and not written over from its start with old bytes left at the end.
  WriteBytes(file, std::string(100000, 'x'));
  const ExportOutcome outcome =
      ExportPng(image, folder.Prefix(), u"Quillane_0_0280x0280", kEnglish);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, u"File 'Quillane_0_0280x0280.png' saved.");
  EXPECT_EQ(ReadBytes(file), std::string(expected.begin(), expected.end()));
  // Only the one name is left, so the save leaves no extra file behind in the folder.
  EXPECT_EQ(Listing(folder.Path()), std::vector<std::string>{"Quillane_0_0280x0280.png"});
}

TEST(PngExport, FailuresSayErrorAndCreateNothing) {
  TestFolder folder;
  const RasterImage image = PictureOfF();
  // Appending an empty element ends the path with a separator, so the file name would go inside
  // the missing folder.
  const std::u16string missing = (folder.Path() / "gone" / "").u16string();
  ExportOutcome outcome = ExportPng(image, missing, u"Quillane_0_0280x0280", kEnglish);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, u"Error saving file 'Quillane_0_0280x0280.png'.");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone"));

  const auto locked = folder.Path() / "Quillane_2_0280x0280.png";
  WriteBytes(locked, "old");
  // A read-only file of the same name must make the save fail and keep its old bytes.
  MakeReadOnly(locked);
  outcome = ExportPng(image, folder.Prefix(), u"Quillane_2_0280x0280", kEnglish);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(ReadBytes(locked), "old");

  // No image: no file either.
  outcome = ExportPng(RasterImage{}, folder.Prefix(), u"Quillane_3_0280x0280", kEnglish);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, u"Error saving file 'Quillane_3_0280x0280.png'.");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Quillane_3_0280x0280.png"));
  EXPECT_FALSE(WritePngFile(image, u""));

  // A folder where the file would go.
  std::filesystem::create_directory(folder.Path() / "Quillane_4_0280x0280.png");
  outcome = ExportPng(image, folder.Prefix(), u"Quillane_4_0280x0280", kEnglish);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, u"Error saving file 'Quillane_4_0280x0280.png'.");
  // The folder of the file's name must stay empty: nothing was written into it in place of the
  // file.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "Quillane_4_0280x0280.png"));

  // An image the encoder refuses (a width of 0 in its header): its file is not kept half
  // made, nor is it said to be saved.
  RasterImage refused;
  ASSERT_TRUE(CreateRasterImage(refused, 2, 2, kWhite));
  // The pixels stay allocated for 2 × 2, but the width field now says 0.
  refused.width = 0;
  outcome = ExportPng(refused, folder.Prefix(), u"Quillane_5_0280x0280", kEnglish);
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, u"Error saving file 'Quillane_5_0280x0280.png'.");

  // No failure left a file of its own behind.
  EXPECT_EQ(Listing(folder.Path()),
            (std::vector<std::string>{"Quillane_2_0280x0280.png", "Quillane_4_0280x0280.png"}));
}

}  // namespace
