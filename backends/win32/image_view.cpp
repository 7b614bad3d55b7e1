// The image view on Windows: a child window that paints the program's raster image, one
// image pixel to one screen pixel, straight from its memory.
//
// Implements: CreateImageView, SetImageViewImage. The memory is handed to
// SetDIBitsToDevice as a top-down DIB (a negative height): our rows run top-down in
// blue-green-red with rows padded to 4 bytes, as a 24-bit DIB's do, so nothing is copied
// or converted per paint.
// Its window text is the picture's name, which it does not draw (accessibility.cpp).
// Does not: scale, scroll or border the image; raise events (clicks on it do nothing).
#include "backends/win32/toolkit.h"

namespace win32 {

namespace {

const RasterImage* shownImage = nullptr;

void PaintImage(HWND view) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(view, &paint);
  const RasterImage* image = shownImage;
  if (image != nullptr && image->pixels != nullptr && image->width > 0) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image->width;
    info.bmiHeader.biHeight = -image->height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(image->width), static_cast<DWORD>(image->height),
                      0, 0, 0, static_cast<UINT>(image->height), image->pixels.get(), &info,
                      DIB_RGB_COLORS);
  }
  EndPaint(view, &paint);
}

LRESULT CALLBACK ImageViewProcedure(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintImage(view);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the image covers the whole view; erasing first would flicker
    default:
      return DefWindowProcW(view, message, wParam, lParam);
  }
}

}  // namespace

void RegisterImageViewClass(HINSTANCE instance) {
  WNDCLASSEXW viewClass = {};
  viewClass.cbSize = sizeof viewClass;
  viewClass.lpfnWndProc = ImageViewProcedure;
  viewClass.hInstance = instance;
  viewClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  viewClass.lpszClassName = kImageViewClass;
  RegisterClassExW(&viewClass);  // already registered in a second window of a test: fine
}

}  // namespace win32

using win32::toolkit;

void CreateImageView(int control, int x, int y, int width, int height, const RasterImage& image) {
  win32::shownImage = &image;
  HWND view = CreateWindowExW(
      0, win32::kImageViewClass, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, toolkit.window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(win32::kFirstControlId + control)),
      GetModuleHandleW(nullptr), nullptr);
  win32::KeepControl(control, view, win32::ControlKind::ImageView);
}

void SetImageViewImage(int control, const RasterImage& image) {
  HWND view = win32::ControlWindow(control);
  if (view == nullptr) return;
  win32::shownImage = &image;
  SetWindowPos(view, nullptr, 0, 0, image.width, image.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(view, nullptr, FALSE);
}

void SetImageViewName(int control, const std::u16string& name) {
  if (win32::KindOf(control) == win32::ControlKind::ImageView) {
    win32::NamePicture(win32::ControlWindow(control), name);
  }
}
