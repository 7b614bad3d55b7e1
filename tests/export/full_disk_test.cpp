// Exports onto a real full disk: a small tmpfs, filled up. Needs root to mount it, or
// QUILLANE_FULL_DISK naming an empty folder on a small file system of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "export/png_export.h"
#include "export/svg_document.h"
#include "geometry/snowflake_image.h"
#include "english_texts.h"
#include "test_folder.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* given = std::getenv("QUILLANE_FULL_DISK"); given != nullptr && *given != '\0') {
      disk_ = std::filesystem::path(given);
    } else {
#ifdef _WIN32
      GTEST_SKIP() << "QUILLANE_FULL_DISK names no small file system to fill";
#else
      if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
      disk_ = own_.Path();
      if (mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=512k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
      }
      mounted_ = true;
#endif
    }
    filler_ = disk_ / "filler";
    FillUp();
  }

  // Fills the disk to the last byte.
  void FillUp() {
    static const char block[4096] = {};
    std::FILE* file = std::fopen(filler_.string().c_str(), "ab");
    ASSERT_NE(file, nullptr);
    while (std::fwrite(block, 1, sizeof block, file) == sizeof block) {
    }
    std::fclose(file);
    while (true) {  // the last partial block
      file = std::fopen(filler_.string().c_str(), "ab");
      const bool more = std::fwrite(block, 1, 1, file) == 1 && std::fflush(file) == 0;
      std::fclose(file);
      if (!more) break;
    }
  }

  void TearDown() override {
    if (disk_.empty()) return;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(disk_, ignored))
      std::filesystem::remove(entry.path(), ignored);
#ifndef _WIN32
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
#endif
  }

  // Gives back `bytes` of the filler's space.
  void LeaveFree(std::uintmax_t bytes) {
    std::filesystem::resize_file(filler_, std::filesystem::file_size(filler_) - bytes);
  }

  std::u16string Folder() const { return (disk_ / "").u16string(); }
  bool Exists(const char* name) const { return std::filesystem::exists(disk_ / name); }

  static RasterImage Snowflake(int client, int depth, OutlineList& outline) {
    const SnowflakePlacement p = PlaceSnowflake(client, client + 80, 1, 1);
    RasterImage image;
    EXPECT_TRUE(CreateSnowflakeImage(image, outline, p, depth));
    return image;
  }

  TestFolder own_;
  std::filesystem::path disk_, filler_;
  bool mounted_ = false;
};

// Older saves of both names, small ones, beside the filler; then the disk is full again.
const std::string kOlderSvg = "<svg>an older save</svg>\r\n";
const std::string kOlderPng = "\x89PNG an older save";

class FullDiskOverOlderFiles : public FullDisk {
 protected:
  void SetUp() override {
    FullDisk::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LeaveFree(65536);
    WriteBytes(disk_ / "Quillane_5_0280x0280.svg", kOlderSvg);
    WriteBytes(disk_ / "Quillane_5_0280x0280.png", kOlderPng);
    FillUp();
  }

  // Both files as the save writes them, one after the other; answers whether both were.
  bool SaveBoth(const OutlineList& outline, const RasterImage& image) {
    const ExportOutcome svg = ExportSvg(Folder(), u"Quillane_5_0280x0280", outline, kEnglish);
    const ExportOutcome png = ExportPng(image, Folder(), u"Quillane_5_0280x0280", kEnglish);
    if (!svg.saved) {
      EXPECT_EQ(svg.message, u"Error saving file 'Quillane_5_0280x0280.svg'.");
    }
    if (!png.saved) {
      EXPECT_EQ(png.message, u"Error saving file 'Quillane_5_0280x0280.png'.");
    }
    return svg.saved && png.saved;
  }

  // Nothing in the folder but the filler and the two saves: no file was left half-way.
  void ExpectOnlyTheSaves() {
    EXPECT_EQ(Listing(disk_), (std::vector<std::string>{"Quillane_5_0280x0280.png",
                                                        "Quillane_5_0280x0280.svg", "filler"}));
  }

  void ExpectOlderFilesWhole() {
    EXPECT_EQ(ReadBytes(disk_ / "Quillane_5_0280x0280.svg"), kOlderSvg);
    EXPECT_EQ(ReadBytes(disk_ / "Quillane_5_0280x0280.png"), kOlderPng);
    ExpectOnlyTheSaves();
  }
};

TEST_F(FullDiskOverOlderFiles, SavesThatFindNoRoomLeaveTheOlderFilesWhole) {
  OutlineList small, large, unused;
  Snowflake(300, 0, small);
  Snowflake(300, 5, large);
  const RasterImage image = Snowflake(2020, -5, unused);
  RasterImage tiny;
  ASSERT_TRUE(CreateRasterImage(tiny, 3, 3, kWhite));
  // The small files fit the streams' buffers whole, so every write succeeds and the flush
  // is the first to fail; the large ones fail at a write.
  const struct {
    const char* why;
    const OutlineList& outline;
    const RasterImage& image;
  } cases[] = {
      {"small files fail at the flush", small, tiny},
      {"large files fail at a write", large, image},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(SaveBoth(c.outline, c.image));
    ExpectOlderFilesWhole();
  }
}

TEST_F(FullDiskOverOlderFiles, SavesThatRunOutOfRoomPartWayLeaveTheOlderFilesWhole) {
  OutlineList outline, unused;
  Snowflake(300, 5, outline);
  const RasterImage image = Snowflake(2020, -5, unused);
  const std::string svg = TextFileBytes(SvgDocument(outline));
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(EncodePng(image, png));
  // Room for the start of each new file, and more than the older file took.
  LeaveFree(16384);
  ASSERT_GT(svg.size(), 2 * 16384u);
  ASSERT_GT(png.size(), 2 * 16384u);
  EXPECT_FALSE(SaveBoth(outline, image));
  ExpectOlderFilesWhole();

  // With the room, the same save succeeds: it was the space. The new files replace the
  // older ones, and nothing else stays.
  LeaveFree(200000);
  EXPECT_TRUE(SaveBoth(outline, image));
  EXPECT_EQ(ReadBytes(disk_ / "Quillane_5_0280x0280.svg"), svg);
  EXPECT_EQ(ReadBytes(disk_ / "Quillane_5_0280x0280.png"), std::string(png.begin(), png.end()));
  ExpectOnlyTheSaves();
}

TEST_F(FullDisk, SavesThatFindNoRoomCreateNoFile) {
  OutlineList outline;
  const RasterImage image = Snowflake(300, 3, outline);
  EXPECT_FALSE(ExportSvg(Folder(), u"Quillane_3_0280x0280", outline, kEnglish).saved);
  EXPECT_FALSE(ExportPng(image, Folder(), u"Quillane_3_0280x0280", kEnglish).saved);
  EXPECT_EQ(Listing(disk_), std::vector<std::string>{"filler"});
}

}  // namespace
