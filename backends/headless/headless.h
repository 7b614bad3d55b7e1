// Scripts the headless window back end for tests: what the user and the system would do
// to the program's window, and what the program asked of them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/raster_image.h"

namespace headless {

enum class ControlKind { None, ImageView, StaticText, SpinBox, CheckBox, PushButton };

struct ControlState {
  ControlKind kind = ControlKind::None;
  int x = 0, y = 0, width = 0, height = 0;
  bool enabled = true;
  int value = 0;  // spin box: its value; check box: 1 when checked
  int lowest = 0, highest = 0;
  std::u16string text;                        // caption, or the spin box's field
  const RasterImage* image = nullptr;         // the image object the view was given
  const std::uint8_t* shownPixels = nullptr;  // its pixel memory at that moment
  int imageHandOvers = 0;                     // how often the view was given an image
  // What a screen reader is told: a caption as one line; a field named by the label the
  // program gives it; the image view by what it shows, each new name
  // announced (nameChanges).
  std::u16string name;
  int nameChanges = 0;
  std::u16string automationId;  // the name an automation tool finds the control by
  std::u16string upArrowName, downArrowName;  // a spin box's arrows, as the program named them
};

struct MessageBoxShown {
  std::u16string caption, text;
};

struct ChooserRequest {
  std::u16string prompt, initialFolder;
};

// Forgets everything: no window, no events, no timers, 96 dpi, a fine pointer, a 1920 × 1080
// screen, the desktop folder "/home/user/Desktop/", no scripted answers.
void Reset();

// --- What the system answers --------------------------------------------------------------
void SetResolution(int dotsPerInchX, int dotsPerInchY);
int ResolutionDeclarations();  // how often the program declared itself resolution-aware
// The inner size, in 96-dpi pixels, of the window the program would show before it reads the
// resolution, where a system needs one to read it; 0 × 0 when it announced none.
int AnnouncedWidth();
int AnnouncedHeight();
// The primary pointer: a finger on a touch screen when coarse, else a mouse.
void SetCoarsePointer(bool coarse);
void FailWindowCreation(bool fail);
void SetDesktopFolder(std::u16string folder);
// Timers fire by the clock while the program waits for an event (off: only FireTimer).
void UseRealTime(bool on);
// What the program handed over: the language of its texts (empty until it names one), and
// the media type of a saved file's name ending (empty for one it did not declare).
std::u16string TextLanguage();
std::string FileType(const std::u16string& extension);

// --- The window ---------------------------------------------------------------------------
bool WindowOpen();
int WindowOpenings();  // successful OpenWindow calls
std::u16string WindowTitle();
int WindowX();  // the inner area's position on the screen; there is no frame
int WindowY();
int ScreenWidth();
int ScreenHeight();
int SmallestWidth();
int SmallestHeight();
bool StatusBarExists();
int StatusAnnouncements();  // how often a status text was set, each announced
// As the user drags the frame: held at the smallest size; a size change when it changed.
void Resize(int innerWidth, int innerHeight);
void Minimise();  // raises nothing
void Restore();   // a size change
void RequestClose();
// The address, as on a web page: the user puts `fragment` after its "#" (an address
// change); what the program put there since; how often it replaced it.
void EditAddress(std::u16string fragment);
std::u16string Address();
int AddressReplacements();

// --- Controls -------------------------------------------------------------------------
const ControlState& Control(int control);
int FocusedControl();     // -1 when none
void Click(int control);  // a check box toggles, then reports; disabled controls take none
void ClickSpinArrow(bool up);
void ReplaceSpinText(std::u16string_view typed);  // select the field's text, type over it
void Type(std::u16string_view typed);             // into the focused field, at the caret
enum class Key { Up, Down, Tab, ShiftTab, Backspace, Delete, Home, End };
void Press(Key key);

// --- Timers ---------------------------------------------------------------------------
bool TimerRunning(int timer);
int TimerPeriod(int timer);  // 0 when not running
int TimerStarts(int timer);  // how often the program started it
// The timer fires as the system fires it: an event, if it runs. Answers whether it ran.
bool FireTimer(int timer);

// --- Dialogs --------------------------------------------------------------------------
const std::vector<MessageBoxShown>& MessageBoxes();
const std::vector<ChooserRequest>& ChooserRequests();
// The next chooser answers `folder` (empty: cancelled); `whileOpen` runs while it is open,
// before the answer, as what the system does meanwhile. A chooser with no answer
// scripted is cancelled.
void AnswerChooser(std::u16string folder, std::function<void()> whileOpen = {});
int UnusedChooserAnswers();

// --- The system's own queue -------------------------------------------------------------
// The user's next action: handled as one system message when the program waits for
// its next event (WaitEvent), one action per wait; a fetch that does not wait finds none.
void Post(std::function<void()> action);

// The step the program gave for the time the system holds the thread, or null.
using HeldThreadStep = void (*)();
HeldThreadStep GivenHeldThreadStep();

}  // namespace headless
