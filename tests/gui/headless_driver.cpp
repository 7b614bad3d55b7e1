// The GUI suite's driver for the headless back end: the scripted user of headless.h.
// QUILLANE_TEST_DPI sets the display's resolution (96 when unset).
#include <algorithm>
#include <cstdlib>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "geometry/window_layout.h"
#include "backends/headless/headless.h"
#include "platform/window.h"
#include "tests/gui/gui_driver.h"

namespace {

// Called by both the driver's constructor and RunWholeProgram, so every run starts from a freshly
// reset headless system with the same resolution and clock.
void ScriptTheSystem() {
  headless::Reset();
  const char* dpi = std::getenv("QUILLANE_TEST_DPI");
  // atoi gives 0 for text that is not a number; "120" sets 120 dots per inch on both axes.
  const int dotsPerInch = dpi != nullptr ? std::atoi(dpi) : 96;
  headless::SetResolution(dotsPerInch, dotsPerInch);
  // The status timer ticks by the clock, as a real one does, besides FireStatusTimer.
  headless::UseRealTime(true);
}

// The back end's key for the driver's: the two lists name the same keys.
headless::Key HeadlessKey(DriverKey key) {
  switch (key) {
    case DriverKey::Up:
      return headless::Key::Up;
    case DriverKey::Down:
      return headless::Key::Down;
    case DriverKey::Tab:
      return headless::Key::Tab;
    case DriverKey::ShiftTab:
      return headless::Key::ShiftTab;
    case DriverKey::Backspace:
      return headless::Key::Backspace;
    case DriverKey::Delete:
      return headless::Key::Delete;
    case DriverKey::Home:
      return headless::Key::Home;
    case DriverKey::End:
      return headless::Key::End;
  }
  // Reached only for a value outside DriverKey, since the switch returns for each of its eight
  // keys.
  return headless::Key::Up;
}

class HeadlessDriver : public GuiDriver {
 public:
  // The system is scripted before StartQuillane so the window opens at the chosen resolution, and
  // DrainEvents leaves no opening events for the first Settle.
  HeadlessDriver() {
    ScriptTheSystem();
    StartQuillane();
    DrainEvents();
  }
  ~HeadlessDriver() override { ShutDownQuillane(); }

  // Fetches and dispatches one event at a time until kNothingPending; a dispatch that returns
  // false sets closed_, and the loop still drains whatever remains.
  void Settle() override {
    for (int kind = FetchEvent(); kind != kNothingPending; kind = FetchEvent()) {
      if (!DispatchEvent(kind)) closed_ = true;
    }
  }

  void Click(int control) override {
    // These lambdas capture by reference because Then runs them before it returns.
    Then([&] { headless::Click(control); });
  }
  void ClickSpinArrow(bool up) override {
    Then([&] { headless::ClickSpinArrow(up); });
  }
  void ReplaceSpinText(std::u16string_view typed) override {
    Then([&] {
      // An empty text is given as an empty replacement followed by Delete, so the field ends with
      // no text.
      if (typed.empty()) {
        headless::ReplaceSpinText(u"");
        headless::Press(headless::Key::Delete);
      } else {
        headless::ReplaceSpinText(typed);
      }
    });
  }
  void Type(std::u16string_view typed) override {
    Then([&] { headless::Type(typed); });
  }
  void Press(DriverKey key) override {
    Then([&] { headless::Press(HeadlessKey(key)); });
  }
  void ResizeInner(int width, int height) override {
    Then([&] { headless::Resize(width, height); });
  }
  void Minimise() override {
    Then([] { headless::Minimise(); });
  }
  void Restore() override {
    Then([] { headless::Restore(); });
  }
  void RequestClose() override {
    Then([] { headless::RequestClose(); });
  }

  DriverRect ControlRect(int control) override {
    const headless::ControlState& c = headless::Control(control);
    return {c.x, c.y, c.width, c.height};
  }
  DriverRect WindowFrame() override {
    // The headless frame is reported at the inner area's size, placed at the window's screen
    // position.
    return {headless::WindowX(), headless::WindowY(), ::InnerWidth(kMainWindow),
            ::InnerHeight(kMainWindow)};
  }
  DriverRect Screen() override { return {0, 0, headless::ScreenWidth(), headless::ScreenHeight()}; }
  int InnerWidth() override { return ::InnerWidth(kMainWindow); }
  int InnerHeight() override { return ::InnerHeight(kMainWindow); }
  std::u16string Text(int control) override { return headless::Control(control).text; }
  // Only a value of exactly 1 counts as checked; 0 or 2 read as unchecked.
  bool Checked(int control) override { return headless::Control(control).value == 1; }
  bool Enabled(int control) override { return headless::Control(control).enabled; }
  int FocusedControl() override { return headless::FocusedControl(); }
  std::u16string Status() override { return StatusText(); }
  // The headless spin box is one object: no arrows of their own.
  std::u16string AccessibleName(int part) override {
    if (part == kStatusLine) return StatusText();
    // Parts at or above kControlCount other than the status line, such as kUpArrow (100), get an
    // empty name.
    return part < kControlCount ? headless::Control(part).name : std::u16string();
  }
  std::u16string AutomationId(int control) override {
    return headless::Control(control).automationId;
  }
  int NameChangeEvents(int part) override {
    if (part == kStatusLine) return headless::StatusAnnouncements();
    // Arrows report 0 rather than -1, because the headless back end counts its announcements
    // itself.
    return part < kControlCount ? headless::Control(part).nameChanges : 0;
  }
  RasterImage ImageOnScreen() override {
    RasterImage copy;
    const headless::ControlState& view = headless::Control(kImageView);
    const RasterImage* shown = view.image;
    // A view shows the memory it was given; once the image is replaced without the view
    // being told, there is nothing of it to see.
    if (shown == nullptr || !shown->pixels || shown->pixels.get() != view.shownPixels) {
      return copy;
    }
    // The copy is created at the shown image's size and then overwritten row by row.
    CreateRasterImage(copy, shown->width, shown->height, kWhite);
    for (int y = 0; y < shown->height; ++y) {
      // Each row holds three values per pixel, so a row 4 pixels wide copies 12 values.
      std::copy(shown->Row(y), shown->Row(y) + 3 * shown->width, copy.Row(y));
    }
    return copy;
  }

  void AnswerFolderChooser(std::u16string_view folder,
                           std::function<void()> beforeConfirming) override {
    // beforeConfirming is copied into the lambda, which can run after this call returns;
    // insideChooser_ is set around it so FireStatusTimer skips its Settle.
    headless::AnswerChooser(std::u16string(folder), [this, beforeConfirming] {
      insideChooser_ = true;
      if (beforeConfirming) beforeConfirming();
      insideChooser_ = false;
    });
  }
  void FireStatusTimer() override {
    headless::FireTimer(0);
    if (!insideChooser_) Settle();
  }

 private:
  // Every input goes through here, so each one is followed by a Settle, as the interface's input
  // methods require.
  template <typename Input>
  void Then(Input input) {
    input();
    Settle();
  }

  bool closed_ = false;
  bool insideChooser_ = false;
};

}  // namespace

std::unique_ptr<GuiDriver> MakeGuiDriver() { return std::make_unique<HeadlessDriver>(); }

ProgramRun RunWholeProgram(bool failWindowCreation) {
  ScriptTheSystem();
  headless::FailWindowCreation(failWindowCreation);
  // Once the loop waits with nothing scripted, the headless user closes the window.
  ProgramRun run;
  // QuillaneMain runs its own loop here with no driver alive; its return value becomes exitCode.
  run.exitCode = QuillaneMain();
  // A window that was opened at least once counts as opened.
  run.windowOpened = headless::WindowOpenings() > 0;
  for (const auto& box : headless::MessageBoxes())
    run.messageBoxes.push_back({box.caption, box.text});
  // Read after the run, so it holds the renders of the whole run.
  run.renders = shell::RenderCount;
  return run;
}
