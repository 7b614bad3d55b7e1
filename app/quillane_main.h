// The program: its start, its run and its end. Each back end's entry point calls
// QuillaneMain.
#pragma once

// The start sequence: the texts in the user's language, the display scale, the empty
// state at the depth the window's address names (0 where it names none), then the main
// window. False when the window could not be opened (its fatal
// error already shown).
bool StartQuillane();

// Releases the window, the image, the outline and the save's state.
void ShutDownQuillane();

// Starts, runs the event loop until a close request, shuts down. The exit code is 0,
// after a close request and after the fatal error alike.
int QuillaneMain();

// For a system whose own loop holds the thread for good (the browser's), where the
// program's loop never runs: starts as QuillaneMain does, drops what the opening left
// waiting, and leaves the step to the back end, which runs it after each event it raises.
// False when the window could not be opened; the program has shut down then.
bool StartQuillaneInSystemLoop();
