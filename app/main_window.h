// The main window: the table of its controls, its opening, its re-layout after a size
// change, and the size text of the status line. Where its controls go is the window's
// layout (geometry/window_layout.h).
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

// The kind a control is made as, which is all the window toolkit learns of it.
enum class ControlKind { kImageView, kStaticText, kSpinBox, kCheckBox, kPushButton };

// What the program does with a control: the event loop dispatches by it.
enum class ControlJob { kShowsPicture, kNamesField, kSetsDepth, kSelectsFormat, kSaves };

// What the re-layout applies of a control's place; it keeps the rest.
enum RelayoutPart : unsigned { kPlace = 1, kWidth = 2, kHeight = 4 };

inline constexpr int kNoText = -1;
inline constexpr int kNoControl = -1;

// One control of the main window.
struct WindowControl {
  ControlNumber number;
  ControlKind kind;
  ControlJob job;
  int text;                     // its caption (a UiText), or kNoText
  std::u16string_view id;       // its name for whoever drives the window from outside: the
                                // page's element id ("depth" is the field), Qt's object name
  unsigned relayout;            // the RelayoutParts a size change applies
  int names = kNoControl;       // a label: the field it names
  int format = -1;              // a format's check box: the format
  bool checkedAtStart = false;  // a check box: checked when the window opens
};

// The main window's table, in the order its controls are made, which is their numbers'
// order and the order Tab goes through them: the picture, the depth's label and field, a
// check box per format of the format table (facts/file_formats.h), and Save. Opening,
// re-layout, dispatch, enabling Save and the automation ids all come from it.
constexpr std::array<WindowControl, kControlCount> MainWindowTable() {
  using enum ControlJob;
  std::array<WindowControl, kControlCount> table{};
  table[kImageView] = {.number = kImageView,
                       .kind = ControlKind::kImageView,
                       .job = kShowsPicture,
                       .text = kNoText,
                       .id = u"picture",
                       .relayout = kWidth | kHeight};
  table[kIterationsLabel] = {.number = kIterationsLabel,
                             .kind = ControlKind::kStaticText,
                             .job = kNamesField,
                             .text = kIterationsCaption,
                             .id = u"label",
                             .relayout = kPlace,
                             .names = kIterationsSpin};
  table[kIterationsSpin] = {.number = kIterationsSpin,
                            .kind = ControlKind::kSpinBox,
                            .job = kSetsDepth,
                            .text = kNoText,
                            .id = u"depth",
                            .relayout = kPlace | kWidth};
  for (int format = 0; format < kFileFormatCount; ++format) {
    const FileFormatFacts& facts = kFileFormats[format];
    table[FormatCheckBox(format)] = {.number = FormatCheckBox(format),
                                     .kind = ControlKind::kCheckBox,
                                     .job = kSelectsFormat,
                                     .text = facts.caption,
                                     .id = facts.boxId,
                                     .relayout = kPlace,
                                     .format = format,
                                     .checkedAtStart = facts.checkedAtStart};
  }
  table[kSaveButton] = {.number = kSaveButton,
                        .kind = ControlKind::kPushButton,
                        .job = kSaves,
                        .text = kSaveCaption,
                        .id = u"save",
                        .relayout = kPlace};
  return table;
}
inline constexpr std::array<WindowControl, kControlCount> kMainWindowControls = MainWindowTable();

// The number of the control that does `job` (the first, where several do), or kNoControl.
int MainWindowControl(ControlJob job);

// The check box of a format of the format table, or kNoControl.
int FormatCheckBoxOf(int format);

// Opens window 0 with its controls and status line, the first image shown and the spin
// box focused. False, after the fatal-error box, when the window cannot be created.
bool OpenMainWindow();

// After a size change: the controls to their new places, a new image, the size text.
void RelayoutMainWindow();

// StatusTemplate with the width and height of SnowflakeImage.
std::u16string SizeText();
