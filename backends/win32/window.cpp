// Window 0 on Windows: a standard overlapped window opened by its inner size and centred,
// its smallest inner size, its inner size, and its end.
//
// Implements: OpenWindow (WS_OVERLAPPEDWINDOW, AdjustWindowRectEx, COLOR_BTNFACE, the
// icon of the exe's resources), SetSmallestInnerSize (held in WM_GETMINMAXINFO, in
// events.cpp), InnerWidth/InnerHeight (GetClientRect), CloseWindow.
// Does not: more than one window; a largest size; remember a position between runs; an
// address (a desktop window has none); a language of its own for the texts (Windows' own
// dialogs speak the system's).
#include <algorithm>

#include "backends/win32/toolkit.h"

namespace win32 {

Toolkit toolkit;

namespace {

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // Redrawn whole after every size change: the controls move with the size, and what they
  // leave behind must not stay on the screen.
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProcedure;
  windowClass.hInstance = instance;
  // The exe's icon is resource 1; a test program without one gets Windows' default.
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  if (RegisterClassExW(&windowClass) != 0) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;  // a second window in one test run
}

HFONT MakeMessageFont() {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace

}  // namespace win32

using win32::toolkit;

bool OpenWindow(int window, int innerWidth, int innerHeight, const std::u16string& title) {
  if (window != kMainWindow || toolkit.window != nullptr) return false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX classes = {sizeof classes,
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&classes);
  if (!win32::RegisterMainWindowClass(instance)) return false;
  win32::RegisterImageViewClass(instance);

  // The frame goes around the inner size; a frame larger than the screen counts as the
  // screen, so the window's top-left corner stays on it.
  RECT frame = {0, 0, innerWidth, innerHeight};
  AdjustWindowRectEx(&frame, win32::kMainWindowStyle, FALSE, 0);
  const int outerWidth = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int x = (screenWidth - std::min(outerWidth, screenWidth)) / 2;
  const int y = (screenHeight - std::min(outerHeight, screenHeight)) / 2;

  toolkit.font = win32::MakeMessageFont();
  const std::wstring caption = win32::Wide(title);
  HWND created =
      CreateWindowExW(0, win32::kMainWindowClass, caption.c_str(), win32::kMainWindowStyle, x, y,
                      outerWidth, outerHeight, nullptr, nullptr, instance, nullptr);
  if (created == nullptr) {
    if (toolkit.font != nullptr) DeleteObject(toolkit.font);
    toolkit.font = nullptr;
    return false;
  }
  toolkit.window = created;
  ShowWindow(created, SW_SHOWNORMAL);
  UpdateWindow(created);
  SetForegroundWindow(created);
  return true;
}

void SetSmallestInnerSize(int window, int innerWidth, int innerHeight) {
  if (window != kMainWindow) return;
  toolkit.smallestInner = {innerWidth, innerHeight};
  // Applies at once to a window already smaller, as a drag would.
  if (toolkit.window == nullptr) return;
  RECT inner;
  GetClientRect(toolkit.window, &inner);
  if (inner.right < innerWidth || inner.bottom < innerHeight) {
    RECT frame = {0, 0, std::max<int>(inner.right, innerWidth),
                  std::max<int>(inner.bottom, innerHeight)};
    AdjustWindowRectEx(&frame, win32::kMainWindowStyle, FALSE, 0);
    SetWindowPos(toolkit.window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int InnerWidth(int window) {
  RECT inner = {};
  if (window == kMainWindow && toolkit.window != nullptr) GetClientRect(toolkit.window, &inner);
  return inner.right;
}

int InnerHeight(int window) {
  RECT inner = {};
  if (window == kMainWindow && toolkit.window != nullptr) GetClientRect(toolkit.window, &inner);
  return inner.bottom;
}

void CloseWindow(int window) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  DestroyWindow(toolkit.window);  // its controls and timers go with it
  if (toolkit.font != nullptr) DeleteObject(toolkit.font);
  win32::DeleteFittedFonts();
  toolkit = {};
}

std::u16string AddressFragment() { return {}; }
void ReplaceAddressFragment(const std::u16string&) {}

void SetTextLanguage(const std::u16string&) {}
