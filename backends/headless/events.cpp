// The headless back end's system messages: the test's posted actions and the timers' clock.
//
// Implemented: HandleSystemMessage over the posted actions, taken by a waiting fetch; with real
// time on, timers that are due raise their events, and a wait sleeps until the next one is due. A
// wait with nothing that could ever arrive is the user closing the window: a script that has run
// out ends the program. Nothing holds the thread from the program's loop, so the
// held-thread step is only kept, never called.
#include <thread>

#include "app/event_queue.h"
#include "backends/headless/state.h"

using headless::detail::Clock;
using headless::detail::S;

namespace {

// Raises the tick of the timer due first, if it is due by `until`.
bool FireDueTimer(Clock::time_point until) {
  headless::detail::Timer* next = nullptr;
  int number = 0;
  for (auto& [n, timer] : S().timers) {
    if (timer.running && (next == nullptr || timer.due < next->due)) {
      next = &timer;
      number = n;
    }
  }
  if (next == nullptr || next->due > until) return false;
  std::this_thread::sleep_until(next->due);
  next->due += std::chrono::milliseconds(next->period);
  RaiseEvent({kTimerEvent, kMainWindow, number, 0});
  return true;
}

}  // namespace

bool HandleSystemMessage(bool wait) {
  auto& s = S();
  // The user acts once the program waits for them: the drain before the loop finds
  // nothing of theirs yet.
  if (wait && !s.posted.empty()) {
    const std::function<void()> action = std::move(s.posted.front());
    s.posted.pop_front();
    action();
    return true;
  }
  if (s.realTime && s.open && FireDueTimer(wait ? Clock::time_point::max() : Clock::now())) {
    return true;
  }
  if (!wait) return false;
  if (s.open) RaiseEvent({kCloseRequest, kMainWindow, 0, 0});
  return true;
}

namespace headless {

void Post(std::function<void()> action) { S().posted.push_back(std::move(action)); }

HeldThreadStep GivenHeldThreadStep() { return S().heldThreadStep; }

}  // namespace headless

// The system never keeps the thread from the program's loop here; the step is kept for
// the tests to see.
void SetHeldThreadStep(void (*step)()) { S().heldThreadStep = step; }
