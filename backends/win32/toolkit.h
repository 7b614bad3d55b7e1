// What the files of the Win32 window back end share: the native handles of window 0 and its
// controls, and the few values that more than one of them reads.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

#include "platform/window.h"

namespace win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring Wide(const std::u16string& text) { return {text.begin(), text.end()}; }
inline std::u16string Utf16(const wchar_t* text, std::size_t length) {
  return {reinterpret_cast<const char16_t*>(text), length};
}

inline constexpr wchar_t kMainWindowClass[] = L"QuillaneMainWindow";
inline constexpr wchar_t kImageViewClass[] = L"QuillaneImageView";
inline constexpr DWORD kMainWindowStyle = WS_OVERLAPPEDWINDOW;

// A control's child-window identifier: its number plus this, clear of IDOK and IDCANCEL,
// which the dialog keys send to the window.
inline constexpr int kFirstControlId = 1000;

// What a control was made as: the back end branches on this, never on its number.
enum class ControlKind : unsigned char {
  None,
  ImageView,
  StaticText,
  SpinBox,
  CheckBox,
  PushButton
};

struct Toolkit {
  HWND window = nullptr;
  HWND controls[kMaxControls] = {};  // the spin box's is its edit field
  ControlKind kinds[kMaxControls] = {};
  int spin = -1;                  // the spin box's number, once made
  HWND spinArrows = nullptr;      // the up-down control beside the spin box's field
  bool arrowTimerUnheld = false;  // dispatching the up-down's timer with no button held
  HWND statusBar = nullptr;
  HFONT font = nullptr;  // the system's message font, on every control
  // Smaller cuts of it for captions wider than their control, by control number.
  HFONT fittedFonts[kMaxControls] = {};
  SIZE smallestInner = {0, 0};
  int spinLowest = 0, spinHighest = 0;
  int spinValue = 0;                   // the value the spin box held last
  HWND lastFocus = nullptr;            // given back when the window is activated again
  bool sizing = false;                 // inside Windows' own loop of a frame drag
  void (*heldThreadStep)() = nullptr;  // the program's step while that loop lasts
  unsigned runningTimers = 0;          // bit n: timer n of window 0 runs
};
extern Toolkit toolkit;

HWND ControlWindow(int control);
// The kind of control `control` was made as; None for a number that names no control.
ControlKind KindOf(int control);
// Keeps a new child window as control `control` of that kind.
void KeepControl(int control, HWND child, ControlKind kind);
void GiveMessageFont(HWND control);
// Gives the control a smaller cut of the message font when the widest line of `text` is
// wider than `room` pixels: down to two thirds of its height, no further.
void FitCaption(int control, const std::wstring& text, int room);
void DeleteFittedFonts();

// display.cpp: how the resolution-awareness functions (IsProcessDPIAware,
// SetProcessDPIAware) are found, by name in user32.dll, null where missing. Replaceable, so
// that a test sees the declaration: Wine answers every process as aware.
using AwarenessFunction = BOOL(WINAPI*)();
AwarenessFunction User32AwarenessFunction(const char* name);
extern AwarenessFunction (*LookUpAwarenessFunction)(const char* name);

// events.cpp: the one window procedure that turns Windows' notifications into events.
LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// controls.cpp: the value the spin box holds, read afresh from its field.
int SpinValue();
std::wstring WindowText(HWND window);
// image_view.cpp
void RegisterImageViewClass(HINSTANCE instance);
// accessibility.cpp: the picture's name, what it shows, in its window text, announced
// when it changes; a new status text announced.
void NamePicture(HWND view, const std::u16string& name);
void AnnounceStatus(HWND bar, const std::wstring& text);

}  // namespace win32
