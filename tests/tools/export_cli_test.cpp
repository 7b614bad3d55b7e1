// The command-line exporter: its arguments, its exit codes and the files it writes.
#include "tools/export_cli.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "export/base_name.h"
#include "export/png_export.h"
#include "export/svg_document.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"
#include "test_folder.h"
#include "text/utf.h"

namespace {

std::u16string FormatSide(int side) {
  const std::string text = std::to_string(side);
  return {text.begin(), text.end()};
}

unsigned long Crc32(const std::string& bytes) {
  return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

std::vector<std::u16string> Words(std::initializer_list<const char16_t*> words) {
  return {words.begin(), words.end()};
}

TEST(ExportArguments, GoodOnesFillTheRequest) {
  const struct {
    std::vector<std::u16string> args;
    int depth, w, h, dpiX, dpiY;
    bool svg, png;
  } cases[] = {
      {{}, 0, 300, 380, 96, 96, true, true},
      {Words({u"--depth", u"-5", u"--svg"}), -5, 300, 380, 96, 96, true, false},
      {Words({u"--depth=5", u"--png"}), 5, 300, 380, 96, 96, false, true},
      {Words({u"--side", u"280"}), 0, 300, 380, 96, 96, true, true},
      {Words({u"--side", u"80"}), 0, 300, 180, 96, 96, true, true},
      {Words({u"--side", u"6000"}), 0, 6020, 6100, 96, 96, true, true},
      {Words({u"--client", u"375x475", u"--dpi", u"120"}), 0, 375, 475, 120, 120, true, true},
      {Words({u"--client=800x600", u"--dpi-x", u"110", u"--dpi-y", u"96", u"--svg", u"--png"}), 0,
       800, 600, 110, 96, true, true},
  };
  for (const auto& c : cases) {
    ExportRequest request;
    std::u16string reason;
    ASSERT_TRUE(ParseExportArguments(c.args, request, reason))
        << std::string(reason.begin(), reason.end());
    EXPECT_EQ(request.depth, c.depth);
    EXPECT_EQ(request.clientWidth, c.w);
    EXPECT_EQ(request.clientHeight, c.h);
    EXPECT_EQ(request.dpiX, c.dpiX);
    EXPECT_EQ(request.dpiY, c.dpiY);
    EXPECT_EQ(request.formats[kSvgFormat], c.svg);
    EXPECT_EQ(request.formats[kPngFormat], c.png);
  }
}

TEST(ExportArguments, SideNMeansAnImageOfSideN) {
  for (int side : {80, 81, 279, 280, 281, 917, 4000, 6000, 26000}) {
    ExportRequest request;
    std::u16string reason;
    ASSERT_TRUE(ParseExportArguments({u"--side", FormatSide(side)}, request, reason)) << side;
    EXPECT_EQ(PlaceSnowflake(request.clientWidth, request.clientHeight, 1, 1).imageSide, side);
  }
}

// --touch lays the window out for a finger: its smallest window, its --side and its image
// room are the touch layout's, in either order of the options.
TEST(ExportArguments, TouchTakesTheTouchLayout) {
  const struct {
    std::vector<std::u16string> args;
    int w, h, side;
  } cases[] = {
      {Words({u"--touch", u"--client", u"1170x2532", u"--dpi", u"288"}), 1170, 2532, 1110},
      {Words({u"--client=2532x1170", u"--dpi=288", u"--touch"}), 2532, 1170, 1038},
      {Words({u"--side", u"80", u"--touch"}), kTouchSmallestWidth, kTouchSmallestHeight, 80},
      {Words({u"--touch", u"--side", u"280"}), kTouchSmallestWidth, 280 + kTouchMarginsDown, 280},
  };
  for (const auto& c : cases) {
    ExportRequest request;
    std::u16string reason;
    ASSERT_TRUE(ParseExportArguments(c.args, request, reason))
        << std::string(reason.begin(), reason.end());
    EXPECT_EQ(request.layout, LayoutKind::kTouch);
    EXPECT_EQ(request.clientWidth, c.w);
    EXPECT_EQ(request.clientHeight, c.h);
    const float scaleX = ScaleFromDpi(request.dpiX), scaleY = ScaleFromDpi(request.dpiY);
    EXPECT_EQ(PlaceSnowflake(c.w, c.h, scaleX, scaleY, request.layout).imageSide, c.side);
  }
  ExportRequest request;
  std::u16string reason;
  ASSERT_TRUE(ParseExportArguments({}, request, reason));
  EXPECT_EQ(request.layout, LayoutKind::kDesktop);
}

TEST(ExportArguments, BadOnesAreRefusedWithAReason) {
  const std::vector<std::u16string> cases[] = {
      Words({u"--depth", u"6"}),
      Words({u"--depth", u"-6"}),
      Words({u"--depth", u"1.5"}),
      Words({u"--depth", u"+1"}),
      Words({u"--depth", u""}),
      Words({u"--depth"}),
      Words({u"--client", u"299x380"}),
      Words({u"--client", u"300x179"}),
      Words({u"--client", u"300"}),
      Words({u"--client", u"x380"}),
      Words({u"--client", u"300x380", u"--dpi", u"120"}),  // below 375x225
      Words({u"--side", u"79"}),
      Words({u"--side", u"280", u"--dpi", u"120"}),
      Words({u"--side", u"280", u"--client", u"300x380"}),
      Words({u"--dpi", u"47"}),
      Words({u"--dpi", u"961"}),
      Words({u"--dpi", u"96", u"--dpi-x", u"96"}),
      // One direction alone, at a client area large enough for any resolution.
      Words({u"--client", u"3000x3000", u"--dpi-x", u"120"}),
      Words({u"--client", u"3000x3000", u"--dpi-y", u"120"}),
      Words({u"--client", u"1000000x1000000"}),  // no memory for such an image
      // Scales far apart: the margins take the whole of a window the program allows.
      Words({u"--client", u"3000x90", u"--dpi-x", u"960", u"--dpi-y", u"48"}),
      Words({u"--side", u"30000"}),
      // The touch layout's smallest window is wider than the desktop's.
      Words({u"--touch", u"--client", u"300x380"}),
      Words({u"--client", u"1000x235", u"--touch"}),
      Words({u"--touch=yes"}),
      Words({u"--side", u"79", u"--touch"}),
      Words({u"--frobnicate"}),
      Words({u"--svg=yes"}),
      Words({u"--out", u""}),
      Words({u"280"}),
  };
  for (const auto& args : cases) {
    ExportRequest request;
    std::u16string reason;
    EXPECT_FALSE(ParseExportArguments(args, request, reason))
        << std::string(args[0].begin(), args[0].end());
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find(u'\n'), std::u16string::npos);
  }
}

// The files of the exporter for windows across depths, sizes and resolutions, held to
// the bytes of the exact figure: the size and CRC-32 of each file. A fault in the
// placement, the curve, the sines or the exports changes them.
TEST(ExportMain, WritesTheFilesOfTheExactFigure) {
  const struct {
    std::vector<std::u16string> window;
    const char* base;
    std::size_t svgSize;
    unsigned long svgCrc;
    std::size_t pngSize;
    unsigned long pngCrc;
  } cases[] = {
      // The opening window; its third side ends on row 198, a hair above 199.
      {Words({u"--depth", u"0", u"--client", u"300x380"}), "Quillane_0_0280x0280", 316, 0x36173cb7,
       1083, 0x84871f69},
      {Words({u"--depth", u"-1", u"--client", u"300x380"}), "Quillane_-1_0280x0280", 462,
       0xb457d7ca, 1172, 0x7fddc2fe},
      {Words({u"--depth", u"5", u"--client", u"300x180"}), "Quillane_5_0080x0080", 84352,
       0x13267aaf, 395, 0x649b1c87},
      {Words({u"--depth", u"-5", u"--client", u"300x180"}), "Quillane_-5_0080x0080", 84364,
       0x5ba0337b, 349, 0x379f307e},
      {Words({u"--depth", u"3", u"--client", u"1000x777", u"--dpi", u"120"}),
       "Quillane_3_0652x0652", 5613, 0x1a353e3d, 4901, 0x1cf0f361},
      {Words({u"--depth", u"-2", u"--client", u"700x500", u"--dpi-x", u"110", u"--dpi-y", u"144"}),
       "Quillane_-2_0357x0357", 1508, 0x1fcc99fb, 1991, 0x3bb1d0df},
      {Words({u"--depth", u"5", u"--client", u"1940x1017"}), "Quillane_5_0917x0917", 89581,
       0xf950d8f2, 10937, 0xb9ca6441},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    std::vector<std::u16string> arguments = c.window;
    arguments.insert(arguments.end(), {u"--out", folder.Path().u16string()});
    ASSERT_EQ(ExportMain(arguments), 0) << c.base;
    const std::string svg = ReadBytes(folder.Path() / (std::string(c.base) + ".svg"));
    const std::string png = ReadBytes(folder.Path() / (std::string(c.base) + ".png"));
    EXPECT_EQ(svg.size(), c.svgSize) << c.base;
    EXPECT_EQ(Crc32(svg), c.svgCrc) << c.base;
    EXPECT_EQ(png.size(), c.pngSize) << c.base;
    EXPECT_EQ(Crc32(png), c.pngCrc) << c.base;
  }
}

TEST(ExportMain, SideGivesTheTriangleAndLargeSizes) {
  TestFolder folder;
  ASSERT_EQ(ExportMain({u"--side", u"280", u"--out", folder.Path().u16string()}), 0);
  const std::string svg = ReadBytes(folder.Path() / "Quillane_0_0280x0280.svg");
  EXPECT_EQ(svg.size(), 316u);
  EXPECT_NE(svg.find("points=\"38,199 242,199 140,22.330817628\""), std::string::npos);

  // What no window can show: an image of 6000 pixels a side.
  ASSERT_EQ(ExportMain({u"--side", u"6000", u"--depth", u"5", u"--png", u"--out",
                        folder.Path().u16string()}),
            0);
  const std::string png = ReadBytes(folder.Path() / "Quillane_5_6000x6000.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x17\x70\0\0\x17\x70", 8));  // 6000 × 6000
}

TEST(ExportMain, WritesWhatTheExportsWriteAndAnswersByOutcome) {
  TestFolder folder;
  const std::u16string out = folder.Path().u16string();
  ASSERT_EQ(
      ExportMain({u"--depth", u"-2", u"--client", u"500x420", u"--dpi", u"110", u"--out", out}), 0);

  // The same window rendered here: the files must be the exports of it.
  const SnowflakePlacement p = PlaceSnowflake(500, 420, ScaleFromDpi(110), ScaleFromDpi(110));
  RasterImage image;
  OutlineList outline;
  ASSERT_TRUE(CreateSnowflakeImage(image, outline, p, -2));
  const std::string base =
      "Quillane_-2_0" + std::to_string(p.imageSide) + "x0" + std::to_string(p.imageSide);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(EncodePng(image, png));
  EXPECT_EQ(ReadBytes(folder.Path() / (base + ".png")), std::string(png.begin(), png.end()));
  TestFolder reference;
  ExportSvg(reference.Prefix(), std::u16string(base.begin(), base.end()), outline,
            ChooseUiTexts(u""));
  EXPECT_EQ(ReadBytes(folder.Path() / (base + ".svg")),
            ReadBytes(reference.Path() / (base + ".svg")));

  // The touch layout's window: its own picture, written as the program's Save writes it.
  TestFolder touch;
  ASSERT_EQ(ExportMain({u"--depth", u"3", u"--client", u"1170x2532", u"--dpi", u"288", u"--touch",
                        u"--png", u"--out", touch.Path().u16string()}),
            0);
  const SnowflakePlacement t = PlaceSnowflake(1170, 2532, 3.0f, 3.0f, LayoutKind::kTouch);
  ASSERT_TRUE(CreateSnowflakeImage(image, outline, t, 3));
  ASSERT_TRUE(EncodePng(image, png));
  EXPECT_EQ(ReadBytes(touch.Path() / "Quillane_3_1110x1110.png"),
            std::string(png.begin(), png.end()));

  // A file that cannot be written: exit 1, the other one is still written.
  MakeReadOnly(folder.Path() / (base + ".svg"));
  std::filesystem::remove(folder.Path() / (base + ".png"));
  EXPECT_EQ(ExportMain({u"--depth=-2", u"--client=500x420", u"--dpi=110", u"--out", out}), 1);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / (base + ".png")));

  // Bad arguments: exit 2 and nothing written.
  TestFolder empty;
  EXPECT_EQ(ExportMain({u"--depth", u"9", u"--out", empty.Path().u16string()}), 2);
  EXPECT_EQ(ExportMain({u"--out", (empty.Path() / "missing").u16string()}), 1);
  EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
  EXPECT_EQ(ExportMain({u"--help"}), 0);
}

// A batch's list, written as a file in `folder` and opened for reading.
struct BatchList {
  BatchList(const TestFolder& folder, const std::u16string& text) {
    const std::filesystem::path path = folder.Path() / "list.txt";
    {
      std::ofstream file(path, std::ios::binary);
      file << Utf16ToUtf8(text);
    }
    input = std::fopen(path.string().c_str(), "rb");
  }
  ~BatchList() { std::fclose(input); }
  std::FILE* input;
};

// Each line of a batch writes what that line alone on the command line writes, whatever
// the lines' ends, blanks, quotes and comments; a line whose file cannot be written
// makes the answer 1 without stopping the others.
TEST(ExportBatch, RunsEachLineAsItsOwnCommand) {
  TestFolder lists, batch, alone;
  const std::filesystem::path blank = batch.Path() / "two words", first = batch.Path() / "first";
  std::filesystem::create_directories(blank);
  std::filesystem::create_directories(first);
  const UiTextTable& texts = ChooseUiTexts(u"");

  // CR LF and LF; the last line without its end.
  const std::u16string lines[] = {
      u"\uFEFF# the windows of a test",
      u"--depth 3 --side 280 --out " + first.u16string() + u"\r",
      u"",
      u"   \t--depth=-2\t--client 500x420  --dpi 110 --png --out \"" + blank.u16string() + u"\"",
      u"--depth 1 --out " + (batch.Path() / "missing").u16string(),
      u"--touch --client 640x700 --svg --out " + batch.Path().u16string(),
  };
  std::u16string text;
  for (const auto& line : lines) text += (text.empty() ? u"" : u"\n") + line;
  BatchList all(lists, text);
  EXPECT_EQ(RunExportBatch(all.input, texts), 1);

  ASSERT_EQ(ExportMain({u"--depth", u"3", u"--side", u"280", u"--out", alone.Path().u16string()}),
            0);
  ASSERT_EQ(ExportMain({u"--depth=-2", u"--client=500x420", u"--dpi=110", u"--png", u"--out",
                        alone.Path().u16string()}),
            0);
  ASSERT_EQ(ExportMain({u"--touch", u"--client", u"640x700", u"--svg", u"--out",
                        alone.Path().u16string()}),
            0);
  std::vector<std::filesystem::path> written;
  for (const auto& folder : {first, blank, batch.Path()}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) written.push_back(entry.path());
    }
  }
  std::vector<std::filesystem::path> expected;
  for (const auto& entry : std::filesystem::directory_iterator(alone.Path()))
    expected.push_back(entry.path().filename());
  ASSERT_EQ(written.size(), expected.size());
  ASSERT_EQ(written.size(), 4u);
  for (const auto& file : written) {
    EXPECT_EQ(ReadBytes(file), ReadBytes(alone.Path() / file.filename())) << file;
  }
}

// One line that is not usable: its number and reason, and nothing written, not even by
// the lines before it.
TEST(ExportBatch, ABadLineWritesNothing) {
  const struct {
    const char16_t* line;
    const char* reason;
  } cases[] = {
      {u"--depth 9", "line 2: --depth must be a whole number from -5 to 5, not '9'"},
      {u"--out \"an unclosed folder", "line 2: a double quote is not closed"},
      {u"--help", "line 2: --help has no place in a batch"},
      {u"--batch", "line 2: unknown option '--batch'"},
      {u"--side 280 --client 300x380", "line 2: --side and --client cannot be combined"},
  };
  for (const auto& c : cases) {
    TestFolder lists, out;
    BatchList list(lists, u"--depth 2 --out " + out.Path().u16string() + u"\n" + c.line +
                              u"\n--depth 3 --out " + out.Path().u16string() + u"\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunExportBatch(list.input, ChooseUiTexts(u"")), 2) << c.reason;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.reason), std::string::npos) << c.reason;
    EXPECT_TRUE(std::filesystem::is_empty(out.Path())) << c.reason;
  }
  // --batch stands alone: the lines give the options.
  EXPECT_EQ(ExportMain({u"--batch", u"--depth", u"3"}), 2);
}

}  // namespace
