// The GUI driver for the Win32 back end: real input on the real controls of window 0 (the
// mouse and keys through SendInput, text through the field's own messages), the real folder
// chooser answered through its tree, the status timer fired as Windows fires it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "backends/win32/toolkit.h"
#include "facts/ui_texts.h"
#include "gui_driver.h"
#include "text/format.h"
#include "win32_driver_parts.h"

namespace win32_driver {

namespace {

constexpr int kFirstControlId = 1000;  // as the back end numbers its child windows

DWORD programThread = 0;  // the thread the program runs on
bool closeRequested = false;

// The program's handling of what waits, one event at a time, as its loop does it.
void DispatchNotingClose() {
  while (PendingEventCount() > 0) {
    if (!DispatchEvent(FetchEvent())) closeRequested = true;
  }
}

bool StatusTimerRunning() { return (win32::toolkit.runningTimers & 1u) != 0; }

// The status timer's own ticks are held back (made WM_NULL as the thread takes them) until
// the suite lets them through; one tick passes for each the driver fired.
std::atomic<int> ticksFired{0};
bool realTicks = false;

LRESULT CALLBACK HoldBackStatusTicks(int code, WPARAM removal, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_TIMER &&
      message->wParam == 1 && !realTicks &&
      message->hwnd == FindWindowW(L"QuillaneMainWindow", nullptr)) {
    if (ticksFired > 0) {
      --ticksFired;
    } else {
      message->message = WM_NULL;
    }
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

// The name changes the program announced, as a screen reader's WinEvent hook sees them:
// the window and the object of each.
struct NameChange {
  HWND window;
  LONG object;
};
std::vector<NameChange> nameChanges;

void CALLBACK SeeNameChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD,
                            DWORD) {
  if (event == EVENT_OBJECT_NAMECHANGE) nameChanges.push_back({window, object});
}

class Win32Driver final : public GuiDriver {
 public:
  Win32Driver() {
    programThread = GetCurrentThreadId();
    closeRequested = false;
    SetHeldThreadStep(DispatchNotingClose);
    // In context: the hook runs inside NotifyWinEvent (a screen reader's runs in its own
    // process). Out of context, in this thread, its calls wait for the thread's message
    // loop, and under Wine a later arrow test then saw a stray step of the up-down control.
    nameChanges.clear();
    hook_ =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, GetModuleHandleW(nullptr),
                        SeeNameChange, GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
    ticksFired = 0;
    realTicks = false;
    ticks_ = SetWindowsHookExW(WH_GETMESSAGE, HoldBackStatusTicks, nullptr, programThread);
    StartQuillane();
    DrainEvents();
  }
  ~Win32Driver() override {
    FinishChooser();
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    if (ticks_ != nullptr) UnhookWindowsHookEx(ticks_);
    ShutDownQuillane();
    SetHeldThreadStep(nullptr);
    ClearEvents();
  }

  void Settle() override { PumpUntilIdle(); }

  void Click(int control) override {
    HWND child = ControlWindow(control);
    RECT area;
    GetClientRect(child, &area);
    ClickWindowAt(child, area.right / 2, area.bottom / 2);
    Settle();
    FinishChooser();  // a chooser the click opened has been answered
  }

  void ClickSpinArrow(bool up) override {
    HWND arrows = ChildOfClass(MainWindow(), UPDOWN_CLASSW);
    RECT area;
    GetClientRect(arrows, &area);
    ClickWindowAt(arrows, area.right / 2, up ? area.bottom / 4 : area.bottom * 3 / 4);
    Settle();
  }
  std::chrono::milliseconds LastArrowHold() override { return win32_driver::LastArrowHold(); }
  std::chrono::milliseconds ArrowRepeatDelay() override { return kArrowRepeatDelay; }

  void ReplaceSpinText(std::u16string_view typed) override {
    HWND field = ControlWindow(2);
    SetFocus(field);
    // Everything selected, then each character typed over it, as the keyboard delivers
    // it to the field; an empty text deletes the selection.
    SendMessageW(field, EM_SETSEL, 0, -1);
    if (typed.empty()) {
      SendMessageW(field, WM_KEYDOWN, VK_DELETE, 0);
      SendMessageW(field, WM_KEYUP, VK_DELETE, 0);
    }
    for (char16_t c : typed) SendMessageW(field, WM_CHAR, c, 1);
    // Typed by message, all has arrived: the program handles it at once.
    PumpUntilIdle(false);
  }

  void Type(std::u16string_view typed) override {
    SendCharacters(typed);
    Settle();
  }

  void Press(DriverKey key) override {
    switch (key) {
      case DriverKey::Up:
        SendKey(VK_UP, false);
        break;
      case DriverKey::Down:
        SendKey(VK_DOWN, false);
        break;
      case DriverKey::Tab:
        SendKey(VK_TAB, false);
        break;
      case DriverKey::ShiftTab:
        SendKey(VK_TAB, true);
        break;
      case DriverKey::Backspace:
        SendKey(VK_BACK, false);
        break;
      case DriverKey::Delete:
        SendKey(VK_DELETE, false);
        break;
      case DriverKey::Home:
        SendKey(VK_HOME, false);
        break;
      case DriverKey::End:
        SendKey(VK_END, false);
        break;
    }
    Settle();
  }

  void ResizeInner(int width, int height) override {
    HWND window = MainWindow();
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Settle();
  }

  // As the title bar's boxes do it.
  void Minimise() override {
    SendMessageW(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Settle();
  }
  void Restore() override {
    SendMessageW(MainWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Settle();
  }
  void RequestClose() override {
    PostMessageW(MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
  }

  DriverRect ControlRect(int control) override {
    HWND child = ControlWindow(control);
    RECT place;
    GetWindowRect(child, &place);
    if (control == 2) {
      // The spin box is its field and the arrows beside it.
      RECT arrows;
      GetWindowRect(ChildOfClass(MainWindow(), UPDOWN_CLASSW), &arrows);
      UnionRect(&place, &place, &arrows);
    }
    MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
  }

  DriverRect WindowFrame() override {
    RECT frame;
    GetWindowRect(MainWindow(), &frame);
    return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
  }

  DriverRect Screen() override {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }

  int InnerWidth() override {
    RECT inner;
    GetClientRect(MainWindow(), &inner);
    return inner.right;
  }
  int InnerHeight() override {
    RECT inner;
    GetClientRect(MainWindow(), &inner);
    return inner.bottom;
  }

  std::u16string Text(int control) override { return Utf16(TextOf(ControlWindow(control))); }
  bool Checked(int control) override {
    return SendMessageW(ControlWindow(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  bool Enabled(int control) override { return IsWindowEnabled(ControlWindow(control)) != FALSE; }

  int FocusedControl() override {
    HWND focus = GetFocus();
    if (focus == nullptr || GetParent(focus) != MainWindow()) return -1;
    const int control = GetDlgCtrlID(focus) - kFirstControlId;
    return control >= 0 && control < 6 ? control : -1;
  }

  std::u16string Status() override {
    HWND bar = ChildOfClass(MainWindow(), STATUSCLASSNAMEW);
    const auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return Utf16(text);
  }

  // What Windows' accessibility layer reads: an edit control is named by the static text
  // just before it in z-order (its lines said as one), a button or a static window by its
  // own text, the status bar's part by its text. The arrows are the up-down control, one
  // object with the system's own parts.
  std::u16string AccessibleName(int part) override {
    if (part == kUpArrow || part == kDownArrow) return {};
    if (part == kStatusLine) return Status();
    HWND window = ControlWindow(part);
    if (part == 2) {
      HWND before = GetWindow(window, GW_HWNDPREV);
      wchar_t name[16] = {};
      GetClassNameW(before, name, 16);
      if (before == nullptr || lstrcmpiW(name, L"Static") != 0) return u"(no static text before)";
      return OneLine(Utf16(TextOf(before)));
    }
    return Utf16(TextOf(window));
  }
  std::u16string AutomationId(int) override { return {}; }
  std::string NoAutomationIds() override {
    return "Windows' automation finds a control by its number, not by a name it is given";
  }
  int NameChangeEvents(int part) override {
    PumpUntilIdle();
    HWND window =
        part == kStatusLine ? ChildOfClass(MainWindow(), STATUSCLASSNAMEW) : ControlWindow(part);
    int seen = 0;
    for (const NameChange& change : nameChanges) {
      if (change.window == window && change.object == OBJID_CLIENT) ++seen;
    }
    return seen;
  }

  RasterImage ImageOnScreen() override {
    HWND view = ControlWindow(0);
    // What a paint puts on the screen now, not what an earlier one left.
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT area;
    GetClientRect(view, &area);
    return CaptureWindow(view, area.right, area.bottom);
  }

  void AnswerFolderChooser(std::u16string_view folder,
                           std::function<void()> beforeConfirming) override {
    wchar_t desktop[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop);
    FinishChooser();
    chooser_.Start(std::wstring(folder.begin(), folder.end()), desktop,
                   std::move(beforeConfirming));
    chooserAwaited_ = true;
  }

  void FireStatusTimer() override {
    if (!StatusTimerRunning()) return;
    // The tick Windows posts for the status timer (its identifier 1 of window 0). From the
    // chooser's answering thread it waits, as a real one would, until the save returns.
    ++ticksFired;
    PostMessageW(MainWindow(), WM_TIMER, 1, 0);
    if (GetCurrentThreadId() == programThread) Settle();
  }
  void LetStatusTimerTick() override { realTicks = true; }

 private:
  // A chooser that never opened is what some tests expect (a disabled Save); one that
  // opened and could not be answered is the driver's failure, said as such.
  void FinishChooser() {
    if (!chooserAwaited_) return;
    chooserAwaited_ = false;
    chooser_.FinishOrGiveUp();
    if (chooser_.Problem().empty()) return;
    if (chooser_.Opened()) {
      ADD_FAILURE() << "the driver could not answer the folder chooser: " << chooser_.Problem();
    } else {
      std::fprintf(stderr, "win32 driver: %s\n", chooser_.Problem().c_str());
    }
  }

  ChooserAnswer chooser_;
  bool chooserAwaited_ = false;
  HWINEVENTHOOK hook_ = nullptr;
  HHOOK ticks_ = nullptr;
};

}  // namespace

}  // namespace win32_driver

std::unique_ptr<GuiDriver> MakeGuiDriver() { return std::make_unique<win32_driver::Win32Driver>(); }

namespace {

// The seam that makes the main window's creation fail: a hook on the program's thread
// that refuses that window class, as a system out of resources would.
LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    const auto name = reinterpret_cast<ULONG_PTR>(create->lpszClass);
    if (name > 0xFFFF && std::wstring(create->lpszClass) == L"QuillaneMainWindow") return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct BoxSearch {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<BoxSearch*>(search);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (process == s->process && IsWindowVisible(window) && std::wstring(name) == L"#32770") {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

ProgramRun RunWholeProgram(bool failWindowCreation) {
  ProgramRun run;
  HHOOK hook = failWindowCreation
                   ? SetWindowsHookExW(WH_CBT, RefuseMainWindow, nullptr, GetCurrentThreadId())
                   : nullptr;
  std::atomic<bool> ended{false};
  std::mutex boxesGuard;
  std::thread user([&] {
    DWORD lastClose = 0;
    while (!ended) {
      BoxSearch search{GetCurrentProcessId()};
      EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&search));
      if (HWND box = search.found) {
        ProgramRun::Box seen;
        seen.caption = win32_driver::Utf16(win32_driver::TextOf(box));
        for (HWND child = nullptr; (child = FindWindowExW(box, child, L"Static", nullptr));) {
          const std::wstring text = win32_driver::TextOf(child);
          if (!text.empty()) seen.text = win32_driver::Utf16(text);
        }
        {
          std::lock_guard<std::mutex> lock(boxesGuard);
          run.messageBoxes.push_back(seen);
        }
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        while (IsWindow(box) && !ended) Sleep(10);
      }
      HWND window = FindWindowW(L"QuillaneMainWindow", nullptr);
      if (window != nullptr && IsWindowVisible(window)) {
        run.windowOpened = true;
        // The close box, again now and then: a request made before the loop waits is
        // one of the opening's events, which the loop drops.
        if (GetTickCount() - lastClose > 500) {
          PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
          lastClose = GetTickCount();
        }
      }
      Sleep(20);
    }
  });
  run.exitCode = QuillaneMain();
  ended = true;
  user.join();
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  run.renders = shell::RenderCount;
  ClearEvents();
  return run;
}
