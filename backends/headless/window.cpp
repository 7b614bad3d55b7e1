// Window 0 of the headless back end: plain state in place of a screen.
//
// Implemented: opening (centred on a scripted 1920 × 1080 screen, or failing when told),
// the smallest size, resizing, minimising and restoring, the close request, the status
// bar, an address that tests edit as a user would (none until they do). The display's
// resolution is in display.cpp.
// Not implemented: a frame (the window's outer size is its inner size), painting.
#include <algorithm>
#include <utility>

#include "app/event_queue.h"
#include "backends/headless/state.h"

namespace headless {
namespace detail {

State& S() {
  static State state;
  return state;
}

}  // namespace detail

using detail::S;

}  // namespace headless

void SetTextLanguage(const std::u16string& tag) { headless::detail::S().language = tag; }

namespace headless {

void Reset() {
  S() = detail::State{};
  ClearEvents();
}

void FailWindowCreation(bool fail) { S().failWindow = fail; }
bool WindowOpen() { return S().open; }
int WindowOpenings() { return S().openings; }
std::u16string WindowTitle() { return S().title; }
int WindowX() { return S().x; }
int WindowY() { return S().y; }
int ScreenWidth() { return 1920; }
int ScreenHeight() { return 1080; }
int SmallestWidth() { return S().smallestWidth; }
int SmallestHeight() { return S().smallestHeight; }
bool StatusBarExists() { return S().statusBar; }
int StatusAnnouncements() { return S().statusAnnouncements; }
std::u16string TextLanguage() { return S().language; }

void Resize(int innerWidth, int innerHeight) {
  auto& s = S();
  if (!s.open) return;
  innerWidth = std::max(innerWidth, s.smallestWidth);
  innerHeight = std::max(innerHeight, s.smallestHeight);
  const bool changed = innerWidth != s.width || innerHeight != s.height || s.minimised;
  s.width = innerWidth;
  s.height = innerHeight;
  s.minimised = false;
  if (changed) RaiseEvent({kSizeChange, kMainWindow, 0, 0});
}

void Minimise() {
  if (S().open) S().minimised = true;
}

void Restore() {
  if (!S().open || !S().minimised) return;
  S().minimised = false;
  RaiseEvent({kSizeChange, kMainWindow, 0, 0});
}

void RequestClose() {
  if (S().open) RaiseEvent({kCloseRequest, kMainWindow, 0, 0});
}

void EditAddress(std::u16string fragment) {
  S().address = std::move(fragment);
  if (S().open) RaiseEvent({kAddressChange, kMainWindow, 0, 0});
}
std::u16string Address() { return S().address; }
int AddressReplacements() { return S().addressReplacements; }

}  // namespace headless

using headless::detail::S;

bool OpenWindow(int window, int innerWidth, int innerHeight, const std::u16string& title) {
  auto& s = S();
  if (window != kMainWindow || s.open || s.failWindow) return false;
  s.open = true;
  ++s.openings;
  s.title = title;
  s.width = innerWidth;
  s.height = innerHeight;
  // Centred as the program asks: a window larger than the screen counts as the screen.
  s.x = (headless::ScreenWidth() - std::min(innerWidth, headless::ScreenWidth())) / 2;
  s.y = (headless::ScreenHeight() - std::min(innerHeight, headless::ScreenHeight())) / 2;
  // A real window reports its first size, as the program's queue then holds it.
  RaiseEvent({kSizeChange, kMainWindow, 0, 0});
  return true;
}

void SetSmallestInnerSize(int, int innerWidth, int innerHeight) {
  S().smallestWidth = innerWidth;
  S().smallestHeight = innerHeight;
}

int InnerWidth(int) { return S().width; }
int InnerHeight(int) { return S().height; }

void CloseWindow(int) {
  auto& s = S();
  s.open = false;
  s.statusBar = false;
  s.status.clear();
  for (auto& control : s.controls) control = headless::ControlState{};
  s.creationOrder.clear();
  s.focused = -1;
  for (auto& [number, timer] : s.timers) timer.running = false;
}

void CreateStatusBar(int) { S().statusBar = true; }
void SetStatusText(const std::u16string& text) {
  S().status = text;
  ++S().statusAnnouncements;
}
std::u16string StatusText() { return S().status; }

std::u16string AddressFragment() { return S().address; }

void ReplaceAddressFragment(const std::u16string& fragment) {
  if (S().address == fragment) return;
  S().address = fragment;
  ++S().addressReplacements;
}
