// The Windows program's entry: the program's own start, as a windowed (GUI subsystem) exe.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int QuillaneMain();  // app/: start, window, event loop, end; answers the exit code

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return QuillaneMain(); }
