// The event queue: order of raising, and no repeat of the event that waits last.
#include "app/event_queue.h"

#include <algorithm>
#include <deque>

namespace {

std::deque<Event> waiting;
Event current;

bool SameEvent(const Event& a, const Event& b) {
  return a.kind == b.kind && a.window == b.window && a.control == b.control && a.type == b.type;
}

int TakeFront() {
  current = waiting.front();
  waiting.pop_front();
  return current.kind;
}

}  // namespace

void RaiseEvent(const Event& event) {
  // A burst of equal events (a drag's size changes, a held arrow) costs one handling.
  if (!waiting.empty() && SameEvent(waiting.back(), event)) return;
  waiting.push_back(event);
}

void DiscardTimerEvents(int window, int timer) {
  std::erase_if(waiting, [&](const Event& e) {
    return e.kind == kTimerEvent && e.window == window && e.control == timer;
  });
}

int FetchEvent() {
  if (!waiting.empty()) return TakeFront();
  current = Event{};
  if (!HandleSystemMessage(false)) return kNothingPending;
  return waiting.empty() ? kNoEvent : TakeFront();
}

int WaitEvent() {
  if (!waiting.empty()) return TakeFront();
  current = Event{};
  HandleSystemMessage(true);
  return waiting.empty() ? kNoEvent : TakeFront();
}

int EventControl() { return current.control; }
int EventType() { return current.type; }
int EventTimer() { return current.control; }
int EventWindow() { return current.window; }
int PendingEventCount() { return static_cast<int>(waiting.size()); }

void ClearEvents() {
  waiting.clear();
  current = Event{};
}
