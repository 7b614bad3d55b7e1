// The Windows program's entry: a windowed (GUI subsystem) exe that runs the program's own
// start, loop and end.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/quillane_main.h"

namespace {

// Runs inside Windows' sizing loop: each waiting event to its end, as the loop would. A
// close request is put back for the loop itself, which it ends.
void DispatchWaitingEvents() {
  while (PendingEventCount() > 0) {
    const int kind = FetchEvent();
    if (kind == kCloseRequest) {
      RaiseEvent({kCloseRequest, EventWindow(), 0, 0});
      return;
    }
    DispatchEvent(kind);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SetWaitingEventRunner(DispatchWaitingEvents);
  return QuillaneMain();
}
