// The program on the headless back end, started afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "backends/headless/headless.h"
#include "platform/window.h"
#include "text/format.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override {
    ShutDownQuillane();
    headless::Reset();
  }

  // The start sequence at a resolution, then the drain the event loop begins with.
  void Start(int dpiX = 96, int dpiY = 96) {
    headless::SetResolution(dpiX, dpiY);
    ASSERT_TRUE(StartQuillane());
    DrainEvents();
  }

  // Dispatches the waiting events one at a time, as the loop would; how many there were.
  int Pump() {
    int handled = 0;
    for (int kind = FetchEvent(); kind != kNothingPending; kind = FetchEvent()) {
      DispatchEvent(kind);
      ++handled;
    }
    return handled;
  }

  static std::u16string Decimal(long long value) { return FormatInteger(value, 0, u"0", u"", 3); }
  static std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
  }
};
