// The modal message box on Windows.
//
// Implements: ShowMessageBox (MessageBoxW, MB_OK, no icon, no owner window).
// Does not: other buttons or icons.
#include "backends/win32/toolkit.h"

void ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  const std::wstring wideCaption = win32::Wide(caption), wideText = win32::Wide(text);
  MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_OK);
}
