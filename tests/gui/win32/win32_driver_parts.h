// The pieces of the Win32 GUI driver that the back end's own tests use as well.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "geometry/raster_image.h"

namespace win32_driver {

HWND MainWindow();
HWND ControlWindow(int control);
HWND ChildOfClass(HWND parent, const wchar_t* windowClass);

// A window's text, and Windows' wide text as the program's.
std::wstring TextOf(HWND window);
std::u16string Utf16(const std::wstring& text);

// Handles system messages and runs the program's waiting events until both stay empty;
// with `awaitInput`, not before the thread has taken all the input it sent.
void PumpUntilIdle(bool awaitInput = true);

// How long an up-down control's arrow was last held, from the press it took to the
// release (the longest time there is while the release is still to come). Held past the
// control's repeat delay, the arrow steps again.
std::chrono::milliseconds LastArrowHold();
inline constexpr std::chrono::milliseconds kArrowRepeatDelay{500};  // comctl32's, and Wine's

// Real input through SendInput; the caller pumps.
void SendKey(WORD key, bool shift);
void SendCharacters(std::u16string_view text);
void ClickAt(POINT screen);
void ClickWindowAt(HWND window, int x, int y);

// The window's pixels as painted, top-left width × height.
RasterImage CaptureWindow(HWND window, int width, int height);

// Answers the next folder chooser of this process from a thread of its own: selects
// `folder` in its tree and confirms, or cancels when `folder` is empty or not found.
// (The tree, since Wine's chooser ignores a folder typed into its path field.)
std::string Narrow(const std::wstring& text);  // non-ASCII characters as '?'

class ChooserAnswer {
 public:
  ~ChooserAnswer();
  // `beforeConfirming` runs on the answering thread, the folder selected, before OK.
  void Start(std::wstring folder, std::wstring desktop,
             std::function<void()> beforeConfirming = {});
  void Finish();  // waits until the chooser was answered (or never came)
  // The same, called by the program's thread outside any modal loop: a chooser that has
  // not opened by then never will (it is modal to that thread), so there is no waiting
  // out the half minute for it.
  void FinishOrGiveUp();
  bool Answered() const { return answered_; }
  // After Finish: whether the chooser opened and showed its path field (an edit box), and
  // what went wrong, if anything, in words for a test's failure message.
  bool Opened() const { return opened_; }
  bool PathFieldShown() const { return pathFieldShown_; }
  HWND Owner() const { return owner_; }
  // The tree's selection as the chooser opened, its items' names from the top down,
  // separated by backslashes.
  const std::wstring& InitialSelection() const { return initialSelection_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::thread worker_;
  std::atomic<bool> answered_{false};
  std::atomic<bool> givenUp_{false};
  bool opened_ = false;
  bool pathFieldShown_ = false;
  HWND owner_ = nullptr;
  std::wstring initialSelection_;
  std::string problem_;
};

}  // namespace win32_driver
