// The controls of window 0 and its status bar, as Windows' own controls.
//
// Implements: the static text, the spin box (an ES_RIGHT edit with an up-down control,
// UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS), check boxes
// (BS_AUTOCHECKBOX), the push button, moving, enabling, focusing, values and texts; the
// status bar (STATUSCLASSNAMEW) with one part as wide as the bar. Every control has the
// system's message font and the focusable ones WS_TABSTOP, in creation order.
// Does not: the image view (image_view.cpp); a size grip; the window's own title; an
// automation id of the program's (the control's number is its id); names for the
// up-down control's arrows, which Windows' accessibility layer names itself.
#include <algorithm>

#include "backends/win32/toolkit.h"
#include "geometry/caption_fit.h"
#include "text/spin_field.h"

namespace win32 {

HWND ControlWindow(int control) {
  return control >= 0 && control < kMaxControls ? toolkit.controls[control] : nullptr;
}

ControlKind KindOf(int control) {
  return control >= 0 && control < kMaxControls ? toolkit.kinds[control] : ControlKind::None;
}

void KeepControl(int control, HWND child, ControlKind kind) {
  if (control < 0 || control >= kMaxControls || child == nullptr) return;
  toolkit.controls[control] = child;
  toolkit.kinds[control] = kind;
  if (kind == ControlKind::SpinBox) toolkit.spin = control;
}

void GiveMessageFont(HWND control) {
  if (control != nullptr && toolkit.font != nullptr) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(toolkit.font), TRUE);
  }
}

namespace {

// The width of the widest line of `text` in `font`.
int WidestLine(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ previous = SelectObject(dc, font);
  int widest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(end - start), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
    start = end + 1;
  }
  SelectObject(dc, previous);
  return widest;
}

}  // namespace

void FitCaption(int control, const std::wstring& text, int room) {
  HWND window = ControlWindow(control);
  if (window == nullptr || toolkit.font == nullptr || room <= 0) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  // The layout's sizes are made for the message font of an English Windows; a German
  // caption in it can be wider than its control, and a static control would then break
  // the word itself and push the second line out of sight.
  LOGFONTW cut = {};
  GetObjectW(toolkit.font, sizeof cut, &cut);
  const LONG full = cut.lfHeight < 0 ? -cut.lfHeight : cut.lfHeight;
  const LONG sign = cut.lfHeight < 0 ? -1 : 1;
  cut.lfWidth = 0;  // the width follows the height, not the message font's own width
  // A pixel of height at a time; the font last measured is the one kept.
  HFONT fitted = nullptr;
  FittedCaptionSize(static_cast<double>(full), 1, [&](double height) {
    if (height >= static_cast<double>(full)) return WidestLine(dc, toolkit.font, text) <= room;
    if (fitted != nullptr) DeleteObject(fitted);
    cut.lfHeight = sign * static_cast<LONG>(height);
    fitted = CreateFontIndirectW(&cut);
    // A cut that cannot be made ends the search: the message font stays.
    return fitted == nullptr || WidestLine(dc, fitted, text) <= room;
  });
  if (fitted != nullptr) {
    if (toolkit.fittedFonts[control] != nullptr) DeleteObject(toolkit.fittedFonts[control]);
    toolkit.fittedFonts[control] = fitted;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fitted), TRUE);
  }
  ReleaseDC(window, dc);
}

void DeleteFittedFonts() {
  for (HFONT& font : toolkit.fittedFonts) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

int SpinValue() {
  HWND field = ControlWindow(toolkit.spin);
  if (field == nullptr) return toolkit.spinValue;
  const std::wstring text = WindowText(field);
  toolkit.spinValue = SpinFieldValue(Utf16(text.data(), text.size()), toolkit.spinLowest,
                                     toolkit.spinHighest, toolkit.spinValue);
  return toolkit.spinValue;
}

namespace {

HWND CreateChild(int control, ControlKind kind, const wchar_t* windowClass,
                 const std::wstring& text, DWORD style, DWORD extendedStyle, int x, int y,
                 int width, int height) {
  HWND child = CreateWindowExW(
      extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
      toolkit.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + control)),
      GetModuleHandleW(nullptr), nullptr);
  GiveMessageFont(child);
  KeepControl(control, child, kind);
  return child;
}

// Puts the up-down control at the field's right end. Given the field, it narrows the field
// by its own width but overlaps the field's border, so the two end short of the width the
// spin box was given; field and arrows are moved right by what is missing.
void PlaceSpinArrows(HWND field, int right) {
  SendMessageW(toolkit.spinArrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  RECT arrows, place;
  GetWindowRect(toolkit.spinArrows, &arrows);
  GetWindowRect(field, &place);
  MapWindowPoints(nullptr, toolkit.window, reinterpret_cast<POINT*>(&arrows), 2);
  MapWindowPoints(nullptr, toolkit.window, reinterpret_cast<POINT*>(&place), 2);
  const int missing = right - arrows.right;
  if (missing == 0) return;
  SetWindowPos(field, nullptr, 0, 0, place.right - place.left + missing, place.bottom - place.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(toolkit.spinArrows, nullptr, arrows.left + missing, arrows.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

}  // namespace win32

using win32::toolkit;

void CreateStaticText(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  // A static control breaks its line at a line feed of its own accord.
  const std::wstring caption = win32::Wide(text);
  win32::CreateChild(control, win32::ControlKind::StaticText, L"STATIC", caption, SS_LEFT, 0, x, y,
                     width, height);
  win32::FitCaption(control, caption, width);
}

void CreateSpinBox(int control, int x, int y, int width, int height, int lowest, int highest) {
  HWND field = win32::CreateChild(control, win32::ControlKind::SpinBox, L"EDIT", L"",
                                  ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, x, y,
                                  width, height);
  toolkit.spinLowest = lowest;
  toolkit.spinHighest = highest;
  toolkit.spinValue = std::clamp(0, lowest, highest);
  // The up-down control takes its width from the field's right end (UDS_ALIGNRIGHT), writes
  // the number into it (UDS_SETBUDDYINT) and steps it on the Up and Down keys.
  toolkit.spinArrows = CreateWindowExW(
      0, UPDOWN_CLASSW, L"",
      WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
      0, 0, 0, toolkit.window, nullptr, GetModuleHandleW(nullptr), nullptr);
  win32::PlaceSpinArrows(field, x + width);
  SendMessageW(toolkit.spinArrows, UDM_SETRANGE32, static_cast<WPARAM>(lowest),
               static_cast<LPARAM>(highest));
}

void CreateCheckBox(int control, int x, int y, int width, int height, const std::u16string& text) {
  const std::wstring caption = win32::Wide(text);
  win32::CreateChild(control, win32::ControlKind::CheckBox, L"BUTTON", caption,
                     BS_AUTOCHECKBOX | WS_TABSTOP, 0, x, y, width, height);
  // The box itself and the gap after it come before the caption.
  win32::FitCaption(control, caption, width - GetSystemMetrics(SM_CXMENUCHECK) - 4);
}

void CreatePushButton(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  const std::wstring caption = win32::Wide(text);
  win32::CreateChild(control, win32::ControlKind::PushButton, L"BUTTON", caption,
                     BS_PUSHBUTTON | WS_TABSTOP, 0, x, y, width, height);
  win32::FitCaption(control, caption, width - 6);  // inside the button's edges
}

void MoveControl(int control, int x, int y, int width, int height) {
  HWND child = win32::ControlWindow(control);
  if (child == nullptr) return;
  RECT place;
  GetWindowRect(child, &place);
  MapWindowPoints(nullptr, toolkit.window, reinterpret_cast<POINT*>(&place), 2);
  if (control == toolkit.spin && toolkit.spinArrows != nullptr) {
    // The field and its arrows together are the spin box.
    RECT arrows;
    GetWindowRect(toolkit.spinArrows, &arrows);
    MapWindowPoints(nullptr, toolkit.window, reinterpret_cast<POINT*>(&arrows), 2);
    place.right = std::max(place.right, arrows.right);
  }
  const int newX = x == kUnchanged ? place.left : x;
  const int newY = y == kUnchanged ? place.top : y;
  const int newWidth = width == kUnchanged ? place.right - place.left : width;
  const int newHeight = height == kUnchanged ? place.bottom - place.top : height;
  SetWindowPos(child, nullptr, newX, newY, newWidth, newHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  if (control == toolkit.spin && toolkit.spinArrows != nullptr) {
    // Given the field again, the up-down control takes its place at the field's new right
    // end and narrows the field by its own width.
    win32::PlaceSpinArrows(child, newX + newWidth);
  }
}

void EnableControl(int control, bool enabled) {
  HWND child = win32::ControlWindow(control);
  if (child == nullptr) return;
  EnableWindow(child, enabled ? TRUE : FALSE);
  if (control == toolkit.spin && toolkit.spinArrows != nullptr) {
    EnableWindow(toolkit.spinArrows, enabled ? TRUE : FALSE);
  }
}

bool ControlEnabled(int control) {
  HWND child = win32::ControlWindow(control);
  return child != nullptr && IsWindowEnabled(child);
}

void FocusControl(int control) {
  if (HWND child = win32::ControlWindow(control)) {
    SetFocus(child);
    toolkit.lastFocus = child;
  }
}

void SetAutomationId(int, const std::u16string&) {}

void SetControlValue(int control, int value) {
  HWND child = win32::ControlWindow(control);
  if (child == nullptr) return;
  if (control == toolkit.spin) {
    value = std::clamp(value, toolkit.spinLowest, toolkit.spinHighest);
    toolkit.spinValue = value;
    // The up-down control writes the number into the field, which reports the change.
    SendMessageW(toolkit.spinArrows, UDM_SETPOS32, 0, value);
  } else if (win32::KindOf(control) == win32::ControlKind::CheckBox) {
    SendMessageW(child, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

int ControlValue(int control) {
  HWND child = win32::ControlWindow(control);
  if (child == nullptr) return 0;
  if (control == toolkit.spin) return win32::SpinValue();
  if (win32::KindOf(control) == win32::ControlKind::CheckBox) {
    return SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  }
  return 0;
}

void SetControlText(int control, const std::u16string& text) {
  if (HWND child = win32::ControlWindow(control)) {
    SetWindowTextW(child, win32::Wide(text).c_str());
  }
}

std::u16string ControlText(int control) {
  HWND child = win32::ControlWindow(control);
  if (child == nullptr) return {};
  const std::wstring text = win32::WindowText(child);
  return win32::Utf16(text.data(), text.size());
}

void CreateStatusBar(int window) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  toolkit.statusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                      toolkit.window, nullptr, GetModuleHandleW(nullptr), nullptr);
  win32::GiveMessageFont(toolkit.statusBar);
  // One part whose right edge is -1: it reaches the bar's end however wide the window.
  int rightEdges[1] = {-1};
  SendMessageW(toolkit.statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(rightEdges));
}

void SetStatusText(const std::u16string& text) {
  if (toolkit.statusBar == nullptr) return;
  const std::wstring wide = win32::Wide(text);
  SendMessageW(toolkit.statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  win32::AnnounceStatus(toolkit.statusBar, wide);
}

std::u16string StatusText() {
  if (toolkit.statusBar == nullptr) return {};
  const auto length = LOWORD(SendMessageW(toolkit.statusBar, SB_GETTEXTLENGTHW, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(toolkit.statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return win32::Utf16(text.data(), text.size());
}

void NameSpinArrows(int, const std::u16string&, const std::u16string&) {}
