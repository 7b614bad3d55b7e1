// Window timers of the headless back end: fired by the test, or by the clock when asked.
//
// Implemented: starting (restarting drops the ticks waiting in the queue), stopping,
// firing by script, and by the clock while the program waits (UseRealTime).
#include "app/event_queue.h"
#include "backends/headless/state.h"

using headless::detail::Clock;
using headless::detail::S;

void StartTimer(int window, int timer, int milliseconds) {
  auto& t = S().timers[timer];
  t.running = true;
  t.period = milliseconds;
  t.due = Clock::now() + std::chrono::milliseconds(milliseconds);
  ++t.starts;
  DiscardTimerEvents(window, timer);
}

void StopTimer(int window, int timer) {
  S().timers[timer].running = false;
  DiscardTimerEvents(window, timer);
}

namespace headless {

void UseRealTime(bool on) { S().realTime = on; }

bool TimerRunning(int timer) {
  const auto found = S().timers.find(timer);
  return found != S().timers.end() && found->second.running;
}

int TimerPeriod(int timer) { return TimerRunning(timer) ? S().timers[timer].period : 0; }

int TimerStarts(int timer) {
  const auto found = S().timers.find(timer);
  return found == S().timers.end() ? 0 : found->second.starts;
}

bool FireTimer(int timer) {
  if (!TimerRunning(timer) || !S().open) return false;
  RaiseEvent({kTimerEvent, kMainWindow, timer, 0});
  return true;
}

}  // namespace headless
