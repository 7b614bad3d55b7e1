// The headless back end's plain state, shared by its files.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "platform/window.h"

namespace headless::detail {

using Clock = std::chrono::steady_clock;

struct Timer {
  int period = 0;
  Clock::time_point due;
  int starts = 0;
  bool running = false;
};

struct ChooserAnswer {
  std::u16string folder;
  std::function<void()> whileOpen;
};

struct State {
  int dpiX = 96, dpiY = 96;
  bool coarsePointer = false;
  int declarations = 0;
  int announcedWidth = 0, announcedHeight = 0;  // the window shown before the reading, 96 dpi
  bool failWindow = false;
  std::u16string desktop = u"/home/user/Desktop/";
  bool realTime = false;
  std::u16string language;
  std::map<std::u16string, std::string> fileTypes;

  bool open = false;
  int openings = 0;
  std::u16string title;
  int x = 0, y = 0, width = 0, height = 0;
  int smallestWidth = 0, smallestHeight = 0;
  bool minimised = false;
  bool statusBar = false;
  std::u16string status;
  int statusAnnouncements = 0;
  std::u16string address;  // the fragment, without its "#"
  int addressReplacements = 0;

  ControlState controls[kMaxControls];
  std::vector<int> creationOrder;  // the controls' numbers, as they were made
  int spin = -1;  // the spin box's number, once made
  int focused = -1;
  std::size_t caret = 0;       // in the spin box's field
  bool fieldSelected = false;  // the whole field is selected: typing replaces it

  std::map<int, Timer> timers;
  std::vector<MessageBoxShown> boxes;
  std::vector<ChooserRequest> choosers;
  std::deque<ChooserAnswer> answers;
  std::deque<std::function<void()>> posted;
  void (*heldThreadStep)() = nullptr;
};

State& S();

}  // namespace headless::detail
