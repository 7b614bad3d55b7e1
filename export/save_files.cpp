// One save's files, in their order.
#include "export/save_files.h"

#include "export/base_name.h"
#include "export/png_export.h"
#include "export/svg_document.h"
#include "geometry/snowflake_image.h"

int SavedSide(const RasterImage& image) {
  return RoundHalfEven(MinReal(image.width, image.height));
}

std::u16string SaveSnowflakeFiles(const std::u16string& folder, int depth, const RasterImage& image,
                                  const OutlineList& outline, const UiTextTable& texts,
                                  SaveFormats formats,
                                  const std::function<void(const ExportOutcome&)>& report) {
  const std::u16string baseName = ExportBaseName(depth, SavedSide(image));
  if (formats.svg) report(ExportSvg(folder, baseName, outline, texts));
  if (formats.png) report(ExportPng(image, folder, baseName, texts));
  return baseName;
}
