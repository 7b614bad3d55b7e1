// The one place where the browser's events become the program's events, and where the
// program's step runs for them.
//
// Implemented: a new size of the window (the viewport's, or the smallest window's) as a
// size change; every change of the spin field's text, typed or set by the program
// (kChangeType); the arrows' and the Up and Down keys' step, taken from the spin box's value;
// a check box's toggle and the push button's press (type 0, after the toggle); a timer's
// tick; an edit of the address's fragment as an address change. The
// browser's own loop holds the thread for good, so the program's loop never runs here:
// after each browser event, the step the program gave (SetHeldThreadStep) handles what
// was raised, and then the files a save committed go to the browser. Nothing waits and
// nothing blocks.
// Not raised: a close request (closing the tab ends the page at once, and the program
// keeps nothing that would need saving), anything of the label, the picture or the
// status line.
#include <emscripten/emscripten.h>

#include "app/event_queue.h"
#include "backends/web/toolkit.h"
#include "text/spin_field.h"

using web::toolkit;

namespace {

bool stepping = false;  // the program's step is running

// Runs the program's step for the events raised, unless it runs already: then it is
// handling them in its own loop.
void RunStep() {
  if (stepping || toolkit.step == nullptr) return;
  stepping = true;
  toolkit.step();
  stepping = false;
}

// One step of an arrow or an arrow key, from the value the spin box holds; at an end of
// the range a field that already shows the number is left alone.
void StepSpinBox(int delta) {
  if (!web::ControlExists(toolkit.spin) || !ControlEnabled(toolkit.spin)) return;
  const int to =
      SpinFieldStep(web::SpinValue(), delta < 0 ? -1 : 1, toolkit.spinLowest, toolkit.spinHighest);
  if (web::PageControlText(toolkit.spin) != SpinFieldDecimal(to)) {
    SetControlValue(toolkit.spin, to);
  }
}

}  // namespace

namespace web {

void RaiseFromProgram(int kind, int control, int type) {
  RaiseEvent({kind, kMainWindow, control, type});
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void quillane_browser_event(int what, int a, int b) {
  if (!toolkit.open) return;
  switch (what) {
    case web::kResized:
      if (a == toolkit.width && b == toolkit.height) return;
      toolkit.width = a;
      toolkit.height = b;
      RaiseEvent({kSizeChange, kMainWindow, 0, 0});
      break;
    case web::kFieldInput:
      // The value follows every whole number in range that the field shows.
      web::SpinValue();
      RaiseEvent({kControlEvent, kMainWindow, toolkit.spin, kChangeType});
      break;
    case web::kStep:
      StepSpinBox(a);
      break;
    case web::kToggled:
    case web::kPressed:
      if (!web::ControlIs(a, what == web::kToggled ? web::kCheckKind : web::kButtonKind)) return;
      RaiseEvent({kControlEvent, kMainWindow, a, 0});
      break;
    case web::kTimerTick:
      RaiseEvent({kTimerEvent, kMainWindow, a, 0});
      break;
    case web::kAddressEdit:
      RaiseEvent({kAddressChange, kMainWindow, 0, 0});
      break;
    default:
      return;
  }
  RunStep();
  web::HandOverSavedFiles();
}

bool HandleSystemMessage(bool) {
  // The browser's loop is the only loop: nothing waits here. The program never asks to
  // wait on this back end, as its step runs from the browser's events.
  return false;
}

void SetHeldThreadStep(void (*step)()) { toolkit.step = step; }
