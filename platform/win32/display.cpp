// What the program asks of the Windows display at start: the resolution-aware declaration
// and the logical resolution of the screen.
//
// Implements: DeclareResolutionAwareness (IsProcessDPIAware / SetProcessDPIAware, looked up
// in user32.dll at run time), ReadDisplayResolution (GetDeviceCaps of the screen's DC).
// Does not: per-monitor awareness, nor follow a change of resolution while running.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/window.h"

void DeclareResolutionAwareness() {
  // Looked up, not linked: the program must still start where either function is missing.
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  if (user32 == nullptr) return;
  using AwarenessQuery = BOOL(WINAPI*)();
  BOOL aware = FALSE;
  if (auto isAware = reinterpret_cast<AwarenessQuery>(
          reinterpret_cast<void*>(GetProcAddress(user32, "IsProcessDPIAware")))) {
    aware = isAware();
  }
  if (!aware) {
    if (auto declare = reinterpret_cast<AwarenessQuery>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")))) {
      declare();
    }
  }
  FreeLibrary(user32);
}

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = dotsPerInchY = 0;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  dotsPerInchX = GetDeviceCaps(screen, LOGPIXELSX);
  dotsPerInchY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
}
