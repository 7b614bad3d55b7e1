// The event loop and its handlers of its own: the depth, the format boxes, the address.
#pragma once

// Drops every event the opening left waiting, so no handler runs before the user acts.
void DrainEvents();

// Hands one fetched event (its kind, as a fetch answers it) to its handler. False on a
// close request: the loop ends.
bool DispatchEvent(int kind);

// Handles each event already waiting to its end, fetching no system message: the step
// the program gives the back end for the time the system holds the thread. A close
// request is put back for the loop itself, which it ends.
void DispatchWaitingEvents();

// Drains, then waits for and dispatches one event at a time until a close request.
void RunEventLoop();

// The spin box's value becomes the depth, its text is tidied, the image is rendered, and
// a new depth is written into the address.
void OnIterationsChange();

// The depth the address names ("depth=N") goes into the field as if typed there; any
// other fragment is put back to the depth in force; an address without one is left alone.
void OnAddressChange();

// Save is enabled when at least one format's box is checked.
void OnFormatToggle();
