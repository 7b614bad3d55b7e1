// Window timers on Windows: SetTimer and KillTimer on window 0, their ticks raised as timer
// events by the window procedure (events.cpp).
//
// Implements: StartTimer (a restart drops the ticks already waiting, Windows' and ours),
// StopTimer. Does not: timers of other windows, or one-shot timers.
#include "app/event_queue.h"
#include "backends/win32/toolkit.h"

using win32::toolkit;

namespace {

// Windows' timer identifiers of window 0 are the timer numbers plus one, clear of zero.
UINT_PTR TimerId(int timer) { return static_cast<UINT_PTR>(timer) + 1; }

// A tick Windows already made for the window stays in its queue after SetTimer or KillTimer;
// it must not reach the program as a tick of the new period.
void DropWaitingTicks(int window, int timer) {
  MSG tick;
  while (PeekMessageW(&tick, toolkit.window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    // Another timer's tick goes on as it would have.
    if (tick.wParam != TimerId(timer)) DispatchMessageW(&tick);
  }
  DiscardTimerEvents(window, timer);
}

}  // namespace

void StartTimer(int window, int timer, int milliseconds) {
  if (window != kMainWindow || toolkit.window == nullptr || timer < 0) return;
  SetTimer(toolkit.window, TimerId(timer), static_cast<UINT>(milliseconds), nullptr);
  if (timer < 32) toolkit.runningTimers |= 1u << timer;
  DropWaitingTicks(window, timer);
}

void StopTimer(int window, int timer) {
  if (window != kMainWindow || toolkit.window == nullptr || timer < 0) return;
  KillTimer(toolkit.window, TimerId(timer));
  if (timer < 32) toolkit.runningTimers &= ~(1u << timer);
  DropWaitingTicks(window, timer);
}
