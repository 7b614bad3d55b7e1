// The main window: where its six controls go, its opening, its re-layout after a size
// change, and the size text of the status line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/window.h"

inline constexpr std::u16string_view kProgramTitle = u"Quillane 1.00";
inline constexpr std::u16string_view kFatalWindowError = u"Fatal error: Can't create main window.";

// Three blanks, the maker's notice, fourteen blanks, then the image's width and height.
inline constexpr std::u16string_view StatusTemplate =
    u"   \u00A9 2026 the Quillane authors              %s x %s";

struct ControlGeometry {
  int x, y, width, height;
  bool operator==(const ControlGeometry&) const = default;
};

// The controls' places for an inner size at a scale, by control number. Every term is a
// real, the 32-bit scale widened; each value is rounded once, half to even.
std::array<ControlGeometry, kControlCount> MainWindowLayout(int innerWidth, int innerHeight,
                                                            float scaleX, float scaleY);

// The inner size the window opens with, and the smallest it may be dragged to.
int OpeningInnerWidth(float scaleX);
int OpeningInnerHeight(float scaleY);

// Opens window 0 with its controls and status line, the first image shown and the spin
// box focused. False, after the fatal-error box, when the window cannot be created.
bool OpenMainWindow();

// After a size change: the controls to their new places, a new image, the size text.
void RelayoutMainWindow();

// StatusTemplate with the width and height of SnowflakeImage.
std::u16string SizeText();
