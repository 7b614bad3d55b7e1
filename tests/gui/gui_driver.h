// What the GUI behaviour suite does to the running program, through one driver per back
// end that uses the toolkit's real input on the real controls.
//
// The program runs in the suite's own process. MakeGuiDriver starts it (StartQuillane,
// then DrainEvents, app/); Settle dispatches its events with DispatchEvent
// (app/event_loop.h) as RunEventLoop would; the driver's destructor ends it
// (ShutDownQuillane). The suite reads the program's values (shell::RenderCount,
// shell::ScaleX …) itself.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/raster_image.h"

// A rectangle in pixels: a control's relative to the window's inner area, the window's
// outer frame relative to the screen.
struct DriverRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Parts of the window a screen reader reads besides the controls (AccessibleName).
inline constexpr int kUpArrow = 100, kDownArrow = 101, kStatusLine = 102;

enum class DriverKey { Up, Down, Tab, ShiftTab, Backspace, Delete, Home, End };

class GuiDriver {
 public:
  virtual ~GuiDriver() = default;

  // Lets the program handle what the input raised: system messages and the program's own
  // events, dispatched one at a time, until nothing is pending.
  virtual void Settle() = 0;

  // Input, as a user gives it; each call settles before it returns.
  virtual void Click(int control) = 0;  // a left click in the middle of the control
  virtual void ClickSpinArrow(bool up) = 0;
  // How long the last ClickSpinArrow held the arrow down, from the press the toolkit took
  // to the release, and after how long a held arrow steps again: a click steps once when
  // its hold was shorter. A busy machine can hold up the release. Zero where the driver's
  // click is one event that cannot be held.
  virtual std::chrono::milliseconds LastArrowHold() { return {}; }
  virtual std::chrono::milliseconds ArrowRepeatDelay() { return std::chrono::milliseconds::max(); }
  // Selects the field's whole text and types over it; an empty text deletes it.
  virtual void ReplaceSpinText(std::u16string_view typed) = 0;
  virtual void Type(std::u16string_view typed) = 0;  // into the focused control
  virtual void Press(DriverKey key) = 0;
  virtual void ResizeInner(int width, int height) = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  virtual void RequestClose() = 0;  // the close box, as the user clicks it

  // What the screen shows.
  virtual DriverRect ControlRect(int control) = 0;
  virtual DriverRect WindowFrame() = 0;
  virtual DriverRect Screen() = 0;
  virtual int InnerWidth() = 0;
  virtual int InnerHeight() = 0;
  virtual std::u16string Text(int control) = 0;
  virtual bool Checked(int control) = 0;
  virtual bool Enabled(int control) = 0;
  virtual int FocusedControl() = 0;  // -1 when no control of the program has the focus
  virtual std::u16string Status() = 0;
  virtual RasterImage ImageOnScreen() = 0;  // the image view's pixels as painted

  // What a screen reader reads, from the toolkit's accessibility layer: the name of a
  // control (the spin box: its field's), of an arrow (kUpArrow, kDownArrow: empty where
  // the arrows are no objects of their own) or of the status line (kStatusLine).
  virtual std::u16string AccessibleName(int part) = 0;
  // How many name changes the toolkit announced for `part` since the driver started; -1
  // where the driver cannot see them (Qt raises its events only while an assistive
  // technology listens: tests/platform/qt/atspi_test.sh hears them on the real bus).
  virtual int NameChangeEvents(int part) = 0;
  // The name an automation tool finds a control by: the page's element id, Qt's object
  // name, the headless back end's record of it (empty where there is none).
  virtual std::u16string AutomationId(int control) = 0;

  // The next folder chooser is answered with `folder` through the chooser itself
  // (an empty text cancels it). `beforeConfirming`, when given, runs while the chooser
  // is open with the folder chosen, just before it is confirmed: the suite removes the
  // folder there, or fires the status timer.
  virtual void AnswerFolderChooser(std::u16string_view folder,
                                   std::function<void()> beforeConfirming = {}) = 0;
  // The status timer fires, as the system would fire it (nothing when it is not
  // running). Called from `beforeConfirming` it only raises the tick, which waits for
  // the save command to return; otherwise the call settles.
  virtual void FireStatusTimer() = 0;
  // From now on the status timer's own ticks reach the program too. Until then a driver
  // may hold them back, so that a test stepping through the messages by FireStatusTimer
  // does not race the real timer, which comes first when a busy machine slows the test.
  virtual void LetStatusTimerTick() {}

  // Where the system differs by its nature, the suite asks the driver.
  // Why the system has no minimising and restoring of the window; empty where it has them.
  virtual std::string NoMinimise() { return {}; }
  // Why the system, not the program, places the window; empty where the program does.
  virtual std::string NoPlacement() { return {}; }
  // Why the system finds controls by something other than the names the program gives
  // them; empty where it finds them by those names.
  virtual std::string NoAutomationIds() { return {}; }
  // How many times Tab stops outside the program between its last control and its first:
  // a web page gives the keyboard to the browser's own bar there.
  virtual int TabStopsOutside() { return 0; }
  // Device pixels per pixel of the toolkit's own, by which it places controls: where it
  // is not whole (a Wayland output at 125 %), a control lies within one such pixel of the
  // program's place; the image view is exact.
  virtual double ToolkitPixel() { return 1.0; }
};

// Made by the back end's driver file: starts the program, its window open and its
// opening's events drained. One driver at a time.
std::unique_ptr<GuiDriver> MakeGuiDriver();

// What one whole run of the program showed and answered.
struct ProgramRun {
  int exitCode = -1;
  bool windowOpened = false;
  struct Box {
    std::u16string caption, text;
  };
  std::vector<Box> messageBoxes;  // every message box, in order, each closed by the driver
  long long renders = 0;
  // Why the system cannot make such a run (the test skips); empty when it was made.
  std::string notOnThisSystem;
};

// Runs QuillaneMain() (on the web, the page's entry) to its end, with no driver alive.
// With `failWindowCreation` the back end cannot create the main window; otherwise, once
// the window is open, the driver asks to close it as the user would.
ProgramRun RunWholeProgram(bool failWindowCreation);
