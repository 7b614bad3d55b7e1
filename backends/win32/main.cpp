// The Windows program's entry: a windowed (GUI subsystem) exe that runs the program's own
// start, loop and end.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "app/quillane_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return QuillaneMain(); }
