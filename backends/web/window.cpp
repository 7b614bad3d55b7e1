// Window 0 on the web: the page itself, its inner area the element that covers the viewport.
//
// Implemented: OpenWindow (the title, the page's language; the inner size is the
// viewport's in device pixels, whatever size the program asks for, as a window the user
// has maximised), the smallest inner size (a smaller viewport keeps the smallest layout
// and the page scrolls), InnerWidth/InnerHeight (the window element's content box as the page
// measured it), CloseWindow; the address's fragment, read and replaced in place (the
// history keeps no entry for it).
// Not implemented: a frame, a place on the screen, a close box (closing the page's tab
// ends everything at once; nothing of the program's is left to save), more than one window.
#include "backends/web/toolkit.h"

namespace web {

Toolkit toolkit;

}  // namespace web

using web::toolkit;

namespace {

// The page's language, as the program tells it before the window opens.
std::u16string pageLanguage = u"en";

}  // namespace

void SetTextLanguage(const std::u16string& tag) { pageLanguage = tag; }

bool OpenWindow(int window, int innerWidth, int innerHeight, const std::u16string& title) {
  if (window != kMainWindow || toolkit.open || innerWidth <= 0 || innerHeight <= 0) return false;
  if (quillane_page_open(title.c_str(), pageLanguage.c_str()) == 0) return false;
  void (*step)() = toolkit.step;
  toolkit = web::Toolkit{};
  toolkit.step = step;
  toolkit.open = true;
  toolkit.width = quillane_page_width();
  toolkit.height = quillane_page_height();
  return true;
}

void SetSmallestInnerSize(int window, int innerWidth, int innerHeight) {
  if (window != kMainWindow || !toolkit.open) return;
  toolkit.smallestWidth = innerWidth;
  toolkit.smallestHeight = innerHeight;
  // The page grows to it; the window's new size comes back as a size change.
  quillane_page_smallest(innerWidth, innerHeight);
}

int InnerWidth(int window) { return window == kMainWindow && toolkit.open ? toolkit.width : 0; }

int InnerHeight(int window) { return window == kMainWindow && toolkit.open ? toolkit.height : 0; }

void CloseWindow(int window) {
  if (window != kMainWindow || !toolkit.open) return;
  // The controls, the status line, the picture and the timers go with the page's window.
  quillane_page_close();
  void (*step)() = toolkit.step;
  toolkit = web::Toolkit{};
  toolkit.step = step;
}

std::u16string AddressFragment() {
  const int length = quillane_address_length();
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  quillane_address_copy(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void ReplaceAddressFragment(const std::u16string& fragment) {
  if (AddressFragment() != fragment) quillane_address_set(fragment.c_str());
}
