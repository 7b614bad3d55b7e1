// What the program asks of the Windows display at start: the resolution-aware declaration
// and the logical resolution of the screen.
//
// Implements: DeclareResolutionAwareness (IsProcessDPIAware / SetProcessDPIAware, looked up
// in user32.dll at run time), ReadDisplayResolution (GetDeviceCaps of the screen's DC).
// Does not: show the window before reading (AnnounceWindow: the screen's resolution is
// known at once), per-monitor awareness, nor follow a change of resolution while running;
// nor tell a touch screen's pointer (PrimaryPointerIsCoarse answers false: the desktop
// layout).
#include "backends/win32/toolkit.h"

namespace win32 {

// Looked up, not linked: the program must still start where either function is missing.
AwarenessFunction User32AwarenessFunction(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr ? nullptr
                           : reinterpret_cast<AwarenessFunction>(
                                 reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

AwarenessFunction (*LookUpAwarenessFunction)(const char* name) = User32AwarenessFunction;

}  // namespace win32

void DeclareResolutionAwareness() {
  BOOL aware = FALSE;
  if (auto isAware = win32::LookUpAwarenessFunction("IsProcessDPIAware")) aware = isAware();
  if (!aware) {
    if (auto declare = win32::LookUpAwarenessFunction("SetProcessDPIAware")) declare();
  }
}

void AnnounceWindow(int, int, int) {}

bool PrimaryPointerIsCoarse() { return false; }

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = dotsPerInchY = 0;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  dotsPerInchX = GetDeviceCaps(screen, LOGPIXELSX);
  dotsPerInchY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
}
