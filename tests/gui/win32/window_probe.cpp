// Tells a test script where the running program's window, its inner area and its picture
// are on the screen, and what its status line says, as NAME=value lines: from a process of
// its own, which sees the program as any other tool on the desktop does.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "geometry/window_layout.h"
#include "backends/win32/toolkit.h"

namespace {

// The child windows' identifiers, as the back end numbers them.
constexpr int kImageViewId = win32::kFirstControlId + kImageView;
constexpr int kSpinFieldId = win32::kFirstControlId + kIterationsSpin;

void PrintRect(const char* name, const RECT& r) {
  std::printf("%s_x=%ld\n%s_y=%ld\n%s_width=%ld\n%s_height=%ld\n", name, r.left, name, r.top, name,
              r.right - r.left, name, r.bottom - r.top);
}

}  // namespace

// With --repaint, the whole window is painted afresh first, as a window newly opened at
// its size would be.
int main(int argc, char** argv) {
  HWND window = FindWindowW(win32::kMainWindowClass, nullptr);
  if (window == nullptr) {
    std::printf("error='the program has no window open'\n");
    return 1;
  }
  if (argc > 1 && std::string(argv[1]) == "--repaint") {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  RECT frame, inner;
  GetWindowRect(window, &frame);
  GetClientRect(window, &inner);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&inner), 2);
  PrintRect("frame", frame);
  PrintRect("inner", inner);
  if (HWND view = GetDlgItem(window, kImageViewId)) {
    RECT image;
    GetWindowRect(view, &image);
    PrintRect("image", image);
  }
  if (HWND field = GetDlgItem(window, kSpinFieldId)) {
    RECT box;
    GetWindowRect(field, &box);
    PrintRect("field", box);
  }
  // A status bar answers its first part's text to WM_GETTEXT; GetWindowTextW would not
  // send it to another process's window.
  if (HWND bar = FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr)) {
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(bar, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        &length);
    std::string printable;
    for (const wchar_t* c = text; *c != 0; ++c) {
      printable += *c >= 32 && *c < 127 && *c != '\'' ? static_cast<char>(*c) : '?';
    }
    std::printf("status='%s'\n", printable.c_str());
  }
  return 0;
}
