// The main window: its opening, its re-layout after a size change, and the size text of
// the status line. Where its controls go is the window's layout (geometry/window_layout.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/version.h"
#include "facts/file_formats.h"
#include "geometry/window_layout.h"

inline constexpr std::u16string_view kProgramTitle = u"Quillane " QUILLANE_VERSION;
inline constexpr std::u16string_view kFatalWindowError = u"Fatal error: Can't create main window.";

// Three blanks, the maker's notice, fourteen blanks, then the image's width and height.
inline constexpr std::u16string_view StatusTemplate =
    u"   \u00A9 2026 the Quillane authors              %s x %s";

// The check box of each file format, in the format table's order.
inline constexpr std::array<ControlNumber, kFileFormatCount> kFormatCheckBoxes = {kSvgCheck,
                                                                                  kPngCheck};

// Each control's name for whoever drives the window from outside, by number: the web
// page's element ids ("depth" is the field), Qt's object names.
inline constexpr std::array<std::u16string_view, kControlCount> kAutomationIds = {
    u"picture", u"label", u"depth", u"svg", u"png", u"save"};

// Opens window 0 with its controls and status line, the first image shown and the spin
// box focused. False, after the fatal-error box, when the window cannot be created.
bool OpenMainWindow();

// After a size change: the controls to their new places, a new image, the size text.
void RelayoutMainWindow();

// StatusTemplate with the width and height of SnowflakeImage.
std::u16string SizeText();
