// Windows' messages turned into the program's events: the one window procedure of window 0,
// and the fetch of one system message for the event queue.
//
// Implements: control events (EN_CHANGE of the spin box's field as kChangeType, BN_CLICKED
// of the check boxes and the button), timer events (WM_TIMER), the close request (WM_CLOSE;
// the window stays), size changes (WM_SIZE, none while minimised), the smallest size
// (WM_GETMINMAXINFO), Tab and Shift+Tab among the controls (IsDialogMessageW), the focus
// kept across deactivation, the program's held-thread step inside Windows' sizing loop, and the
// arrows' step from the spin box's value (UDN_DELTAPOS), and none from the up-down's timer
// with no button held (Wine's stray step after an arrow key).
// Does not: raise events for the label, the image view, the status bar, the up-down
// control's own notifications, or the field's other notifications (EN_UPDATE and the like).
#include "app/event_queue.h"
#include "backends/win32/toolkit.h"
#include "text/spin_field.h"

using win32::toolkit;

namespace win32 {

namespace {

int ControlOfId(int id) {
  const int control = id - kFirstControlId;
  return control >= 0 && control < kMaxControls ? control : -1;
}

void RaiseControlEvent(int control, int type) {
  RaiseEvent({kControlEvent, kMainWindow, control, type});
}

void OnCommand(WPARAM wParam, LPARAM lParam) {
  const int control = ControlOfId(LOWORD(wParam));
  const int code = HIWORD(wParam);
  if (control < 0 || reinterpret_cast<HWND>(lParam) != toolkit.controls[control]) return;
  switch (KindOf(control)) {
    case ControlKind::SpinBox:
      if (code != EN_CHANGE) return;
      // The value follows every whole number in range that the field shows.
      SpinValue();
      RaiseControlEvent(control, kChangeType);
      return;
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
      if (code == BN_CLICKED) RaiseControlEvent(control, BN_CLICKED);
      return;
    default:
      return;
  }
}

// An arrow, or the Up or Down key in the field, is about to step the up-down control. It
// steps from the number it reads in the field itself, and reads an emptied field as 0, so
// the step is taken here from the spin box's value instead (the field's number when it is
// a whole number in range, else the value held last), and the step is refused to the
// control: its position is set to the result, which writes that number into the field.
LRESULT OnArrowStep(const NMUPDOWN& step) {
  if (toolkit.arrowTimerUnheld) return TRUE;
  const int to = SpinFieldStep(SpinValue(), step.iDelta, toolkit.spinLowest, toolkit.spinHighest);
  // The up-down control writes the number into the field, which reports the change.
  SendMessageW(toolkit.spinArrows, UDM_SETPOS32, 0, static_cast<LPARAM>(to));
  return TRUE;
}

// Windows' sizing loop keeps the thread until the mouse is released; without the
// program's step the picture would stay as it was for the whole drag. The step may
// not run inside itself from a WM_SIZE it causes.
void RunHeldThreadStep() {
  static bool running = false;
  if (running || toolkit.heldThreadStep == nullptr) return;
  running = true;
  toolkit.heldThreadStep();
  running = false;
}

}  // namespace

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr && header->hwndFrom == toolkit.spinArrows &&
          toolkit.spinArrows != nullptr && header->code == UDN_DELTAPOS) {
        return OnArrowStep(*reinterpret_cast<const NMUPDOWN*>(lParam));
      }
      break;
    }
    case WM_TIMER:
      RaiseEvent({kTimerEvent, kMainWindow, static_cast<int>(wParam) - 1, 0});
      return 0;
    case WM_CLOSE:
      RaiseEvent({kCloseRequest, kMainWindow, 0, 0});
      return 0;  // the window stays until the program ends
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) return 0;
      // The status bar places itself along the bottom edge when told of a size change.
      if (toolkit.statusBar != nullptr) SendMessageW(toolkit.statusBar, WM_SIZE, 0, 0);
      RaiseEvent({kSizeChange, kMainWindow, 0, 0});
      if (toolkit.sizing) RunHeldThreadStep();
      return 0;
    case WM_ENTERSIZEMOVE:
      toolkit.sizing = true;
      return 0;
    case WM_EXITSIZEMOVE:
      toolkit.sizing = false;
      return 0;
    case WM_GETMINMAXINFO: {
      if (toolkit.smallestInner.cx <= 0) break;
      RECT frame = {0, 0, toolkit.smallestInner.cx, toolkit.smallestInner.cy};
      AdjustWindowRectEx(&frame, kMainWindowStyle, FALSE, 0);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_ACTIVATE:
      // A plain window, unlike a dialog, forgets which control had the focus.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) toolkit.lastFocus = focus;
      } else if (toolkit.lastFocus != nullptr && IsWindowEnabled(toolkit.lastFocus) &&
                 HIWORD(wParam) == 0) {
        SetFocus(toolkit.lastFocus);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32

bool HandleSystemMessage(bool wait) {
  MSG message;
  if (wait) {
    // GetMessageW answers 0 only for WM_QUIT, which nothing here posts; -1 is an error.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) return true;
  } else if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  }
  // The up-down control's timers step it while its arrow is held. Wine's also steps it
  // down once when its highlight of an arrow key ends (a quarter second after the key)
  // while the pointer rests on the arrows, with no button held: that step is refused.
  toolkit.arrowTimerUnheld = message.message == WM_TIMER && message.hwnd != nullptr &&
                             message.hwnd == toolkit.spinArrows && GetKeyState(VK_LBUTTON) >= 0;
  // Tab and Shift+Tab through the controls that have WS_TABSTOP, wrapping, as in a dialog;
  // the dialog's own handling dispatches every other message of its windows.
  if (toolkit.window != nullptr && IsDialogMessageW(toolkit.window, &message)) {
    toolkit.arrowTimerUnheld = false;
    return true;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  toolkit.arrowTimerUnheld = false;
  return true;
}

void SetHeldThreadStep(void (*step)()) { toolkit.heldThreadStep = step; }
