// The file formats a save writes, in the order it writes them: each one's name ending, the
// exporter's option, its media type, and its check box's caption, name and first state.
// The Save command, the exporter, the check boxes and the web page's downloads all go
// through this table; export/save_files.cpp pairs each format with its writer.
#pragma once

#include <array>
#include <string_view>

#include "facts/ui_texts.h"

enum FileFormat : int { kSvgFormat = 0, kPngFormat = 1 };
inline constexpr int kFileFormatCount = 2;

struct FileFormatFacts {
  std::u16string_view extension;  // with its dot: ".svg"
  std::u16string_view option;     // the exporter's option that asks for it: "--svg"
  std::string_view mediaType;     // what a download is offered as
  UiText caption;                 // its check box's caption
  std::u16string_view boxId;      // its check box's name for whoever drives the window
  bool checkedAtStart;            // its check box is checked when the window opens
};

inline constexpr std::array<FileFormatFacts, kFileFormatCount> kFileFormats = {{
    {u".svg", u"--svg", "image/svg+xml", kSvgCaption, u"svg", true},
    {u".png", u"--png", "image/png", kPngCaption, u"png", false},
}};

// Which formats a save writes, by format.
using SaveFormats = std::array<bool, kFileFormatCount>;

// Every format: what the exporter writes when no option names one.
constexpr SaveFormats AllFormats() {
  SaveFormats all{};
  all.fill(true);
  return all;
}
