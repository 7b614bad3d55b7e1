// The program's event queue: events in the order they were raised, each back end feeding
// it from one place (the Win32 window procedure, the Qt signal hookup).
#pragma once

// Event kinds, as a fetch answers them.
inline constexpr int kControlEvent = 13100;   // a control reports a click, toggle or change
inline constexpr int kTimerEvent = 13110;     // a window timer fired
inline constexpr int kCloseRequest = 13116;   // the user asks to close the window
inline constexpr int kSizeChange = 13118;     // the window's inner size changed
inline constexpr int kAddressChange = 13120;  // the user edited the address's fragment
// The event type of a spin box whose field text changed: Windows' number for an edit
// control's change (EN_CHANGE, 0x300), which every back end raises.
inline constexpr int kChangeType = 768;
// The non-waiting fetch's answer when neither an event nor a system message is waiting.
inline constexpr int kNothingPending = -1;
// A fetch that handled a system message which raised no event of the program's.
inline constexpr int kNoEvent = 0;

struct Event {
  int kind = kNoEvent;
  int window = 0;
  int control = 0;  // the control of a control event, the timer of a timer event
  int type = 0;     // the event type of a control event
};

// Queues the event, unless it is identical to the last event still waiting.
void RaiseEvent(const Event& event);

// Drops the waiting timer events of that window's timer (a timer that restarts or stops).
void DiscardTimerEvents(int window, int timer);

// Answers the next waiting event's kind and makes it the current event. When none is
// waiting, handles one waiting system message (painting, focus, Tab) and answers the
// event it raised, or kNoEvent; kNothingPending when no system message waits either.
int FetchEvent();

// The same, but waits for a system message when nothing is waiting.
int WaitEvent();

// The current event's fields.
int EventControl();
int EventType();
int EventTimer();
int EventWindow();

// How many events wait.
int PendingEventCount();

// Drops every waiting event and the current one: a run of the program that starts
// afresh in the same process finds none of an earlier run's.
void ClearEvents();

// Supplied by the back end: handles one waiting system message and answers true, or,
// with nothing waiting, answers false at once (wait = false) or waits for one (wait = true).
bool HandleSystemMessage(bool wait);
