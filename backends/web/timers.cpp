// Window timers by number, each the browser's repeating interval.
//
// Implemented: start (a running timer's interval is cleared first, so no tick of the
// earlier start arrives, and its ticks waiting in the program's queue are dropped) and
// stop. The ticks come to events.cpp. Timers belong to window 0 and end with it.
#include "app/event_queue.h"
#include "backends/web/toolkit.h"

using web::toolkit;

void StartTimer(int window, int timer, int milliseconds) {
  if (window != kMainWindow || !toolkit.open) return;
  quillane_timer_start(timer, milliseconds > 0 ? milliseconds : 0);
  DiscardTimerEvents(window, timer);
}

void StopTimer(int window, int timer) {
  if (window != kMainWindow || !toolkit.open) return;
  quillane_timer_stop(timer);
  DiscardTimerEvents(window, timer);
}
