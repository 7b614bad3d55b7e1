// Window timers by number, each a repeating QTimer that the window owns.
//
// Implemented: start (a running timer restarts its period, and its ticks already waiting
// in the program's queue are dropped: Qt itself keeps no tick of a stopped timer) and
// stop. Timers belong to window 0 and end with it.
#include <QTimer>

#include "app/event_queue.h"
#include "backends/qt/toolkit.h"

using namespace qt;

void StartTimer(int window, int timer, int milliseconds) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  QTimer*& entry = toolkit.timers[timer];
  if (entry == nullptr) {
    entry = new QTimer(toolkit.window);
    // A save message is timed to the millisecond, not to Qt's 5 % coarse slack.
    entry->setTimerType(Qt::PreciseTimer);
    HookTimer(entry, window, timer);
  }
  entry->start(std::max(milliseconds, 0));
  DiscardTimerEvents(window, timer);
}

void StopTimer(int window, int timer) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  const auto found = toolkit.timers.find(timer);
  if (found == toolkit.timers.end()) return;
  delete found->second;
  toolkit.timers.erase(found);
  DiscardTimerEvents(window, timer);
}
