// What the files of the web back end share: the state of window 0 and its controls, the
// calls into the page (page.js) and the codes of the browser events it hands to
// events.cpp.
//
// Everything here is in device pixels, as the program counts them; the page turns them
// into CSS pixels with the device pixel ratio in force.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window.h"

// The page's side (page.js, an emscripten JavaScript library). Texts are UTF-16 and end
// in a NUL; places and sizes are device pixels.
extern "C" {
// The window: the page's own, found in the document; 0 when it lacks its parts.
int quillane_page_open(const char16_t* title, const char16_t* language);
void quillane_page_close();
int quillane_page_width();  // the window's content box, as the page last measured it
int quillane_page_height();
void quillane_page_smallest(int width, int height);
double quillane_page_ratio();  // the device pixel ratio at this moment
// 1 when the primary pointer is coarse (a finger); the page's controls are then made for
// touch from the window's opening on.
int quillane_page_coarse_pointer();

// Controls by number; `kind` is a ControlKind.
void quillane_control_create(int control, int kind, const char16_t* text);
void quillane_control_place(int control, int x, int y, int width, int height);
void quillane_control_id(int control, const char16_t* id);
// The static text `label` becomes the <label> of the field of `field`.
void quillane_control_label(int field, int label);
void quillane_control_enable(int control, int enabled);
int quillane_control_enabled(int control);
void quillane_control_focus(int control);
void quillane_control_set_text(int control, const char16_t* text);
int quillane_control_text_length(int control);
void quillane_control_copy_text(int control, char16_t* into, int units);
void quillane_control_set_checked(int control, int checked);
// Whether the caption the page is fitting fits its room at `size` CSS pixels, set at it.
int quillane_caption_fits(double size);
int quillane_control_checked(int control);
void quillane_spin_describe(int control, int value, int lowest, int highest, const char16_t* up,
                            const char16_t* down);

void quillane_status_create();
void quillane_status_set_text(const char16_t* text);

// The picture: `rgba` holds width × height pixels, shown at (x, y) of the window.
void quillane_picture_show(const std::uint8_t* rgba, int x, int y, int width, int height);
void quillane_picture_name(const char16_t* name);  // what the picture shows, in words
void quillane_picture_clear();
int quillane_address_length();  // the address's fragment, without its "#"
void quillane_address_copy(char16_t* into, int units);
void quillane_address_set(const char16_t* fragment);

void quillane_timer_start(int timer, int milliseconds);
void quillane_timer_stop(int timer);

void quillane_message_box(const char16_t* caption, const char16_t* text);
void quillane_folder_chosen();  // a save has its folder; its files are written next
void quillane_download(const char* name, const std::uint8_t* bytes, int size, const char* type);

// events.cpp: every browser event comes in here, and nowhere else.
void quillane_browser_event(int what, int a, int b);
// controls.cpp: the caption rule for the caption the page is fitting, whose full size is
// `full` CSS pixels; the page measures through quillane_caption_fits.
double quillane_fit_caption(double full);
}

namespace web {

// The kinds of control the page makes.
enum ControlKind : int {
  kImageKind = 0,
  kTextKind = 1,
  kSpinKind = 2,
  kCheckKind = 3,
  kButtonKind = 4
};

// The browser events the page hands to quillane_browser_event (page.js has the same list).
enum BrowserEvent : int {
  kResized = 1,      // a, b: the window's new size in device pixels
  kFieldInput = 2,   // the user changed the spin field's text
  kStep = 3,         // a: +1 or -1, an arrow of the spin box or the Up or Down key
  kToggled = 4,      // a: the check box the user ticked or cleared
  kPressed = 5,      // a: the push button the user pressed
  kTimerTick = 6,    // a: the timer
  kAddressEdit = 7,  // the user changed the address's fragment
};

struct ControlPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Toolkit {
  bool open = false;
  int width = 0, height = 0;  // the inner size: the canvas's, in device pixels
  int smallestWidth = 0, smallestHeight = 0;
  bool created[kMaxControls] = {};
  ControlKind kinds[kMaxControls] = {};
  ControlPlace places[kMaxControls];
  int spin = -1;  // the spin box's number, once made
  int spinLowest = 0, spinHighest = 0;
  int spinValue = 0;                          // the value the spin box held last
  int describedValue = 0;                     // the value the field's description tells
  std::u16string upArrowName, downArrowName;  // as the program named them
  bool statusBar = false;
  std::u16string status;
  void (*step)() = nullptr;  // the program's step, run after each browser event
  // The picture in the canvas's colours, kept so that a new picture no larger needs no
  // new memory.
  std::unique_ptr<std::uint8_t[]> rgba;
  std::size_t rgbaSize = 0;
  std::u16string pictureName;  // the name the program gave the picture
};
extern Toolkit toolkit;

inline bool IsControl(int control) { return control >= 0 && control < kMaxControls; }

// controls.cpp: a new control in the page at its place; false when there is no window.
bool PlaceNewControl(int control, ControlKind kind, int x, int y, int width, int height,
                     const std::u16string& text);
bool ControlExists(int control);
// Whether `control` exists and was made as `kind`.
bool ControlIs(int control, ControlKind kind);
// The value the spin box holds, read afresh from its field.
int SpinValue();
// The text of a control in the page (a caption, or the field's text).
std::u16string PageControlText(int control);

// events.cpp: an event the program's own call raised (the field set by the program). It
// waits for the program's step, which is running or will run: no step is started for it.
void RaiseFromProgram(int kind, int control, int type);

// folder_chooser.cpp: hands the files a save committed to the browser as downloads.
void HandOverSavedFiles();

// Tells assistive technology the spin box's value, range and arrows' names.
void DescribeSpin();

}  // namespace web
