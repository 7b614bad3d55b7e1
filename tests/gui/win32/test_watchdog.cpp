// Says why a Windows GUI test program was stopped by its time limit, which CTest would do
// without a word: once QUILLANE_WATCHDOG_SECONDS have passed, it names the test that was
// running and the program's windows that show (a dialog nobody answers is the usual cause
// of a hang under Wine), and ends the program with a failure. Linked into the GUI test
// programs; CTest sets the limit a little below its own.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex guard;
std::string running = "none yet";
auto runningSince = std::chrono::steady_clock::now();

class RunningTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::lock_guard<std::mutex> lock(guard);
    running = std::string(test.test_suite_name()) + "." + test.name();
    runningSince = std::chrono::steady_clock::now();
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::lock_guard<std::mutex> lock(guard);
    running = std::string("none; the last one was ") + test.test_suite_name() + "." + test.name();
  }
};

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

std::string Describe(HWND window) {
  wchar_t name[64] = {}, title[256] = {};
  GetClassNameW(window, name, 64);
  GetWindowTextW(window, title, 256);
  return "class '" + Narrow(name) + "', title '" + Narrow(title) + "'";
}

BOOL CALLBACK AddChildText(HWND child, LPARAM out) {
  wchar_t text[256] = {};
  if (IsWindowVisible(child) && GetWindowTextW(child, text, 256) > 0) {
    *reinterpret_cast<std::string*>(out) += "\n      " + Describe(child);
  }
  return TRUE;
}

BOOL CALLBACK AddShownWindow(HWND window, LPARAM out) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
    auto& text = *reinterpret_cast<std::string*>(out);
    text += "\n    " + Describe(window);
    // A dialog says what it is about in its children's texts.
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770") EnumChildWindows(window, AddChildText, out);
  }
  return TRUE;
}

void Watch(int seconds) {
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::string message;
  {
    std::lock_guard<std::mutex> lock(guard);
    const auto inTest = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - runningSince);
    message = "\nwatchdog: still running after " + std::to_string(seconds) +
              " seconds, the limit; the test running: " + running + " (for " +
              std::to_string(inTest.count()) + " seconds)";
  }
  std::string windows;
  EnumWindows(AddShownWindow, reinterpret_cast<LPARAM>(&windows));
  message += "\n  the program's windows that show:" + (windows.empty() ? " none" : windows);
  message += "\n  ending the program as failed\n";
  std::fputs(message.c_str(), stderr);
  std::fflush(stderr);
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 3);
}

const bool watching = [] {
  const char* limit = std::getenv("QUILLANE_WATCHDOG_SECONDS");
  const int seconds = limit != nullptr ? std::atoi(limit) : 0;
  if (seconds <= 0) return false;
  ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
  std::thread(Watch, seconds).detach();
  return true;
}();

}  // namespace
