// One save's files: the base name from the depth and the image's side, the SVG file,
// then the PNG file. The program's Save and the command-line exporter both save by it.
#pragma once

#include <functional>
#include <string>

#include "export/export_outcome.h"
#include "facts/file_formats.h"
#include "geometry/outline.h"
#include "geometry/raster_image.h"

// The side the names carry: the tighter of the image's two dimensions.
int SavedSide(const RasterImage& image);

// Writes the formats asked for into `folder` (which ends in the separator), in the order of
// the format table, and tells `report` each outcome as soon as its file is done; each file
// is attempted even when one before it failed. With no image (a render that found no
// memory) nothing is written and each file reports its error. Answers the base name.
std::u16string SaveSnowflakeFiles(const std::u16string& folder, int depth, const RasterImage& image,
                                  const OutlineList& outline, const UiTextTable& texts,
                                  SaveFormats formats,
                                  const std::function<void(const ExportOutcome&)>& report);
