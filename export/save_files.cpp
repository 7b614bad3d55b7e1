// One save's files, in their order.
#include "export/save_files.h"

#include "export/base_name.h"
#include "export/png_export.h"
#include "export/svg_document.h"
#include "geometry/window_layout.h"

int SavedSide(const RasterImage& image) {
  return RoundHalfEven(MinReal(image.width, image.height));
}

std::u16string SaveSnowflakeFiles(const std::u16string& folder, int depth, const RasterImage& image,
                                  const OutlineList& outline, const UiTextTable& texts,
                                  SaveFormats formats,
                                  const std::function<void(const ExportOutcome&)>& report) {
  const std::u16string baseName = ExportBaseName(depth, SavedSide(image));
  // A render that found no memory left no image and no outline: an SVG of no polygon
  // would be reported as saved. Each file asked for reports its error instead.
  const bool rendered = image.pixels && !outline.empty();
  if (formats.svg) {
    report(rendered ? ExportSvg(folder, baseName, outline, texts)
                    : ExportMessage(texts, false, baseName + u".svg"));
  }
  if (formats.png) report(ExportPng(image, folder, baseName, texts));
  return baseName;
}
