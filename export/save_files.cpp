// One save's files, in their order.
#include "export/save_files.h"

#include <array>

#include "export/base_name.h"
#include "export/png_export.h"
#include "export/svg_document.h"
#include "geometry/rounding.h"

int SavedSide(const RasterImage& image) {
  return RoundHalfEven(MinReal(image.width, image.height));
}

namespace {

struct SaveJob {
  const std::u16string& folder;
  const std::u16string& baseName;
  const RasterImage& image;
  const OutlineList& outline;
  const UiTextTable& texts;
};

ExportOutcome WriteSvg(const SaveJob& job) {
  // A render that found no memory left no image and no outline: an SVG of no polygon
  // would be reported as saved. It reports its error instead.
  if (!job.image.pixels || job.outline.empty()) {
    return ExportMessage(job.texts, false,
                         job.baseName + std::u16string(kFileFormats[kSvgFormat].extension));
  }
  return ExportSvg(job.folder, job.baseName, job.outline, job.texts);
}

ExportOutcome WritePng(const SaveJob& job) {
  return ExportPng(job.image, job.folder, job.baseName, job.texts);
}

// Each format's writer, in the format table's order.
constexpr std::array<ExportOutcome (*)(const SaveJob&), kFileFormatCount> kWriters = {WriteSvg,
                                                                                      WritePng};

}  // namespace

std::u16string SaveSnowflakeFiles(const std::u16string& folder, int depth, const RasterImage& image,
                                  const OutlineList& outline, const UiTextTable& texts,
                                  SaveFormats formats,
                                  const std::function<void(const ExportOutcome&)>& report) {
  const std::u16string baseName = SnowflakeBaseName(depth, SavedSide(image));
  const SaveJob job{folder, baseName, image, outline, texts};
  for (int format = 0; format < kFileFormatCount; ++format) {
    if (formats[format]) report(kWriters[format](job));
  }
  return baseName;
}
