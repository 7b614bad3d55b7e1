// The GUI suite's driver for the web back end: the page's real elements in the headless
// Chromium that runs the suite's test page (run_suite.mjs), the program running in the
// page's module as the page itself runs it.
//
// The program starts through the page's own entry (backends/web/main.cpp, compiled here
// under another name), so each browser event runs the program's step inside the back end
// (events.cpp), as on the page. Input reaches the page's real handlers as a user's does
// (driver.js): clicks and key presses as the browser's real input, through the runner;
// typing as the keystroke events a text field gets, around the edit at the caret; a new
// window size as the frame's new size, which the page's ResizeObserver measures when the
// browser lays out.
// Settle gives the browser's loop one turn, so that whatever is due arrives, then runs
// the program's step and the files' hand-over as events.cpp does after an event.
//
// The browser delivers its observers' notifications, timers and a blob's bytes only while
// no script runs, so the suite, which is synchronous, is built with ASYNCIFY: the driver
// stops in driver.js's asynchronous imports while the browser's loop runs, and the
// page's handlers call into the program meanwhile, as they do on the page.
//
// The folder chooser is the browser's download. The back end writes a save's files into
// its folder in memory (/home/web_user/Downloads) and hands each committed file to the
// browser as a download. The driver answers the chooser with the suite's folder by making
// that folder the save folder (a symbolic link to it), so the files are written there and
// a file that cannot be written there fails there; each download the page then offers is
// put into the folder, as the browser puts a download where its user tells it to. The only
// way the web chooser answers nothing is a save folder it cannot make: a cancel is a file
// in its place. The page tells when a save has its folder (quillane-folder-chosen), and
// `beforeConfirming` runs then, before the files are written. An answer stands until the
// next one, and none outlives the driver.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "app/save_command.h"
#include "geometry/window_layout.h"
#include "backends/web/toolkit.h"
#include "platform/window.h"
#include "tests/gui/gui_driver.h"

// driver.js; texts are UTF-16, places and sizes device pixels unless said otherwise.
extern "C" {
int driver_control_rect(int control, int* out);
int driver_automation_id(int control);
void driver_inner_size(int* out);
void driver_frame(int* out);
void driver_screen(int* out);
int driver_take_text(int what, int control);
int driver_accessible_name(int part);
int driver_name_changes(int what);  // 0: the picture's name, 1: the status region's text
void driver_copy_text(char16_t* into, int units);
int driver_checked(int control);
int driver_enabled(int control);
int driver_focused();
int driver_picture(int* out);
void driver_copy_picture(std::uint8_t* into);
int driver_type(const char16_t* text, int replace);
int driver_fire_timer(int timer);
// The hold of the next arrow press as the page handles it, from its press to its release,
// in ms (0 until a release), and the page's delay before a held arrow steps again.
void driver_watch_arrow_hold();
double driver_last_arrow_hold();
int driver_arrow_repeat_delay();
void driver_fresh_page();
int driver_download_count();
int driver_take_download(int index, int* size);  // the name's length; size -1: no file
void driver_forget_downloads();
int driver_alert_count();
int driver_take_alert(int index);
int driver_click_point(int control, int arrow, int* out);
// Asynchronous: the browser's loop runs until they return.
int driver_read_download(int index, std::uint8_t* into);
int driver_yield();
int driver_resize_frame(int width, int height);
int driver_settle_layout();
int driver_user_input(int kind, int x, int y, const char* key, int shift);
}

// The page's entry, backends/web/main.cpp.
int quillane_web_entry();

namespace {

namespace fs = std::filesystem;

const fs::path kSaveFolder = "/home/web_user/Downloads";

std::u16string TakenText(int length) {
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  if (length > 0) driver_copy_text(text.data(), length);
  return text;
}

std::u16string PageText(int what, int control) {
  return TakenText(driver_take_text(what, control));
}

// The save folder as the suite's answer left it: nothing there, so the chooser makes its own.
void ClearSaveFolder() {
  std::error_code ignored;
  if (fs::is_symlink(fs::symlink_status(kSaveFolder, ignored)) ||
      fs::is_regular_file(fs::symlink_status(kSaveFolder, ignored))) {
    fs::remove(kSaveFolder, ignored);
  }
}

class WebDriver;
WebDriver* current = nullptr;

class WebDriver : public GuiDriver {
 public:
  WebDriver() {
    current = this;
    ClearSaveFolder();
    // As a fresh load of the page: its plain address, the frame the viewport's size, and
    // the window measured at it before the program opens its window there.
    driver_fresh_page();
    driver_settle_layout();
    if (quillane_web_entry() != 0 || !web::toolkit.open) {
      ADD_FAILURE() << "the page's program did not open its window";
    }
  }
  ~WebDriver() override {
    ShutDownQuillane();
    SetHeldThreadStep(nullptr);
    ClearEvents();
    ClearSaveFolder();
    current = nullptr;
  }

  void Settle() override {
    if (insideChooser_) {
      ADD_FAILURE() << "Settle while the folder chooser is open";
      return;
    }
    // One turn of the browser's loop, so that whatever is due arrives; not after a burst
    // of typing, whose keystrokes were the browser's events already (the random texts type
    // 10,000 of them, and each turn costs a millisecond).
    if (!held_) driver_yield();
    // Each browser event ran the program's step in the back end, unless the driver held it
    // for a burst of typing: nothing else may be left waiting.
    if (!held_ && PendingEventCount() > 0) {
      ADD_FAILURE() << PendingEventCount()
                    << " events wait after the browser's events: the page ran no step for them";
    }
    // What events.cpp does after each browser event: the program's step, then the files a
    // save committed go to the browser.
    if (web::toolkit.step != nullptr) web::toolkit.step();
    web::HandOverSavedFiles();
    TakeDownloads();
  }

  void Click(int control) override {
    ClickAt(control, 0);
    Settle();
  }
  void ClickSpinArrow(bool up) override {
    driver_watch_arrow_hold();
    ClickAt(kIterationsSpin, up ? 1 : -1);
    Settle();
  }
  std::chrono::milliseconds LastArrowHold() override {
    return std::chrono::milliseconds(static_cast<long long>(driver_last_arrow_hold()));
  }
  std::chrono::milliseconds ArrowRepeatDelay() override {
    return std::chrono::milliseconds(driver_arrow_repeat_delay());
  }
  void ReplaceSpinText(std::u16string_view typed) override { TypeBurst(typed, true); }
  void Type(std::u16string_view typed) override { TypeBurst(typed, false); }
  void Press(DriverKey key) override {
    static constexpr const char* names[] = {"ArrowUp",   "ArrowDown", "Tab",  "Tab",
                                            "Backspace", "Delete",    "Home", "End"};
    if (driver_user_input(1, 0, 0, names[static_cast<int>(key)], key == DriverKey::ShiftTab) == 0) {
      ADD_FAILURE() << "no key press reached the browser";
    }
    Settle();
  }
  void ResizeInner(int width, int height) override {
    driver_resize_frame(width, height);
    Settle();
  }
  // Neither has a meaning on the web: the tests that use them skip there (NoMinimise).
  void Minimise() override { ADD_FAILURE() << "a page cannot be minimised"; }
  void Restore() override { ADD_FAILURE() << "a page cannot be restored"; }
  void RequestClose() override { ADD_FAILURE() << "a page has no close box"; }

  DriverRect ControlRect(int control) override {
    int r[4] = {};
    if (driver_control_rect(control, r) == 0)
      ADD_FAILURE() << "control " << control << " shows nowhere";
    return {r[0], r[1], r[2], r[3]};
  }
  DriverRect WindowFrame() override {
    int r[4] = {};
    driver_frame(r);
    return {r[0], r[1], r[2], r[3]};
  }
  DriverRect Screen() override {
    int r[4] = {};
    driver_screen(r);
    return {r[0], r[1], r[2], r[3]};
  }
  int InnerWidth() override { return InnerSize()[0]; }
  int InnerHeight() override { return InnerSize()[1]; }
  std::u16string Text(int control) override { return PageText(0, control); }
  bool Checked(int control) override { return driver_checked(control) != 0; }
  bool Enabled(int control) override { return driver_enabled(control) != 0; }
  int FocusedControl() override { return driver_focused(); }
  std::u16string Status() override { return PageText(1, 0); }
  std::u16string AccessibleName(int part) override {
    return TakenText(driver_accessible_name(part));
  }
  std::u16string AutomationId(int control) override {
    return TakenText(driver_automation_id(control));
  }
  int NameChangeEvents(int part) override {
    if (part == kImageView) return driver_name_changes(0);
    return part == kStatusLine ? driver_name_changes(1) : 0;
  }
  RasterImage ImageOnScreen() override {
    RasterImage image;
    int place[4] = {};
    if (driver_picture(place) == 0) return image;
    const int width = place[2], height = place[3];
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    driver_copy_picture(rgba.data());
    if (!CreateRasterImage(image, width, height, kWhite)) return image;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(y) * width * 4;
      std::uint8_t* to = image.Row(y);
      for (int x = 0; x < width; ++x, from += 4, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    }
    return image;
  }

  void AnswerFolderChooser(std::u16string_view folder,
                           std::function<void()> beforeConfirming) override {
    ClearSaveFolder();
    std::error_code error;
    if (folder.empty()) {
      // A file where the chooser makes its folder: it cannot, and answers nothing.
      std::ofstream(kSaveFolder) << "not a folder";
      answer_.clear();
    } else {
      answer_ = fs::path(std::u16string(folder));
      fs::create_symlink(answer_, kSaveFolder, error);
      if (error) ADD_FAILURE() << "no save folder for " << answer_ << ": " << error.message();
    }
    beforeConfirming_ = std::move(beforeConfirming);
  }

  void FireStatusTimer() override {
    driver_fire_timer(kStatusTimer);
    if (!insideChooser_) Settle();
  }

  std::string NoMinimise() override {
    return "a page is not minimised: a hidden tab keeps its canvas and the back end draws "
           "nothing anew when it shows again";
  }
  // Past its last control a page gives the keyboard to the browser's own bar (controls.cpp).
  int TabStopsOutside() override { return 1; }

  // The page's chooser has its folder: the save's files are written next.
  void FolderChosen() {
    downloadFolder_ = answer_;
    insideChooser_ = true;
    if (beforeConfirming_) beforeConfirming_();
    insideChooser_ = false;
    beforeConfirming_ = nullptr;
  }

 private:
  std::array<int, 2> InnerSize() {
    std::array<int, 2> size{};
    driver_inner_size(size.data());
    return size;
  }

  // Typed text is a burst, as the suite takes it on every system: the page's handlers see
  // each keystroke (the spin box's value follows each whole number the field shows), and
  // the program handles what they raised once the text is typed, as a desktop program
  // handles the keys that came while it was busy. The web back end runs the program's step
  // inside each browser event, so the step (the one the program gave the back end) is held
  // for the burst, and Settle runs it.
  void TypeBurst(std::u16string_view typed, bool replace) {
    const std::u16string text(typed);
    void (*step)() = web::toolkit.step;
    web::toolkit.step = nullptr;
    held_ = true;
    const int typedIn = driver_type(text.c_str(), replace ? 1 : 0);
    web::toolkit.step = step;
    Settle();
    held_ = false;
    if (typedIn == 0) ADD_FAILURE() << "the focus is on no text field";
  }

  void ClickAt(int control, int arrow) {
    int point[2] = {};
    if (driver_click_point(control, arrow, point) == 0) {
      ADD_FAILURE() << "control " << control << " has nothing to click";
      return;
    }
    if (driver_user_input(0, point[0], point[1], "", 0) == 0) {
      ADD_FAILURE() << "no click reached the browser";
    }
  }

  // The downloads the page offered land in the folder the chooser answered, as the browser
  // puts them where its user said.
  void TakeDownloads() {
    const int count = driver_download_count();
    for (int i = 0; i < count; ++i) {
      int size = 0;
      const std::u16string name = TakenText(driver_take_download(i, &size));
      if (size < 0) {
        ADD_FAILURE() << "a download with nothing behind its link";
        continue;
      }
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
      if (driver_read_download(i, bytes.data()) == 0) {
        ADD_FAILURE() << "a download whose bytes cannot be read";
        continue;
      }
      if (downloadFolder_.empty()) {
        ADD_FAILURE() << "a download without a folder chosen";
        continue;
      }
      std::ofstream file(downloadFolder_ / fs::path(name), std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), size);
      if (!file) ADD_FAILURE() << "a download that cannot land in " << downloadFolder_;
    }
    driver_forget_downloads();
  }

  fs::path answer_;          // the folder the next chooser answers; empty: none
  fs::path downloadFolder_;  // the folder the last chooser answered
  std::function<void()> beforeConfirming_;
  bool insideChooser_ = false;
  bool held_ = false;  // the program's step is held for a burst of typing
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void web_driver_folder_chosen() {
  if (current != nullptr) current->FolderChosen();
}

std::unique_ptr<GuiDriver> MakeGuiDriver() { return std::make_unique<WebDriver>(); }

ProgramRun RunWholeProgram(bool failWindowCreation) {
  ProgramRun run;
  if (!failWindowCreation) {
    run.notOnThisSystem =
        "the page has no close request: closing its tab ends the page at once, and the "
        "program's own loop never runs in the browser, whose loop holds the thread";
    return run;
  }
  // The page's window cannot open while a window of the back end's stands: the program sees
  // the refusal a page without its canvas gives. The standing one is the back end's own.
  ClearSaveFolder();
  driver_fresh_page();
  driver_settle_layout();
  const bool standing = OpenWindow(kMainWindow, 1, 1, u"");
  EXPECT_TRUE(standing);
  run.exitCode = quillane_web_entry();
  // The program's controls are in the page only while its window is open.
  int box[4];
  run.windowOpened = driver_control_rect(kSaveButton, box) != 0;
  // Each message box was the browser's alert, closed by the runner as a user closes it.
  for (int i = 0; i < driver_alert_count(); ++i) {
    const std::u16string shown = TakenText(driver_take_alert(i));
    const std::size_t gap = shown.find(u"\n\n");
    run.messageBoxes.push_back(
        {shown.substr(0, gap), gap == std::u16string::npos ? u"" : shown.substr(gap + 2)});
  }
  run.renders = shell::RenderCount;
  if (standing) CloseWindow(kMainWindow);
  return run;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int code = RUN_ALL_TESTS();
  // The runner learns the end from the page.
  EM_ASM(
      {
        if (typeof window.quillaneSuiteEnded == 'function') window.quillaneSuiteEnded($0);
      },
      code);
  return code;
}
