// The pieces of the Win32 GUI driver: finding the program's windows, real input through
// SendInput, reading the screen, and answering the folder chooser through its tree.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/event_queue.h"
#include "backends/win32/toolkit.h"
#include "win32_driver_parts.h"

namespace win32_driver {

namespace {

constexpr int kFirstControlId = 1000;  // as the back end numbers its child windows

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct ChildSearch {
  std::wstring windowClass;
  HWND found = nullptr;
};

BOOL CALLBACK FindChildOfClass(HWND child, LPARAM search) {
  auto* s = reinterpret_cast<ChildSearch*>(search);
  if (ClassOf(child) == s->windowClass) {
    s->found = child;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::u16string Utf16(const std::wstring& text) { return {text.begin(), text.end()}; }

HWND ChildOfClass(HWND parent, const wchar_t* windowClass) {
  ChildSearch search{windowClass};
  EnumChildWindows(parent, FindChildOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND MainWindow() {
  HWND window = FindWindowW(L"QuillaneMainWindow", nullptr);
  if (window == nullptr) throw std::runtime_error("the main window is not open");
  return window;
}

HWND ControlWindow(int control) {
  HWND child = GetDlgItem(MainWindow(), kFirstControlId + control);
  if (child == nullptr) throw std::runtime_error("no such control");
  return child;
}

namespace {

// Every input event the driver sends carries a number in its extra information, above a
// mark of the driver's own, and a hook on the sending thread notes the highest number the
// thread has taken from its queue: the input has been handled once the last one sent has
// been taken and the pump has run dry after it.
constexpr ULONG_PTR kInputMark = ULONG_PTR{0x5175} << 48, kMarkBits = ULONG_PTR{0xFFFF} << 48;
ULONG_PTR lastSent = 0, lastTaken = 0;
HHOOK takenHook = nullptr;
// The last press and release of the left button that an up-down control took.
std::chrono::steady_clock::time_point arrowPressed, arrowReleased;

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

LRESULT CALLBACK NoteInputTaken(int code, WPARAM removal, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && removal == PM_REMOVE && IsInput(message->message)) {
    const auto info = static_cast<ULONG_PTR>(GetMessageExtraInfo());
    if ((info & kMarkBits) == kInputMark) lastTaken = std::max(lastTaken, info & ~kMarkBits);
    if ((message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONUP) &&
        ClassOf(message->hwnd) == UPDOWN_CLASSW) {
      (message->message == WM_LBUTTONDOWN ? arrowPressed : arrowReleased) =
          std::chrono::steady_clock::now();
    }
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

// Sends the events, each numbered; the driver's thread notes what it takes.
void SendNumbered(std::vector<INPUT>& inputs) {
  if (takenHook == nullptr) {
    takenHook = SetWindowsHookExW(WH_GETMESSAGE, NoteInputTaken, nullptr, GetCurrentThreadId());
  }
  for (INPUT& input : inputs) {
    ULONG_PTR& extra = input.type == INPUT_MOUSE ? input.mi.dwExtraInfo : input.ki.dwExtraInfo;
    extra = kInputMark | ++lastSent;
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void PumpUntilIdle(bool awaitInput) {
  // Input sent through the system's queue can reach it a moment after SendInput returns,
  // later still on a busy machine: with `awaitInput` the pump goes on until the thread has
  // taken the last event sent, and then until nothing is pending. Events sent by message
  // have been handled when the call returned.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    bool any = false;
    while (HandleSystemMessage(false)) any = true;
    if (const int waiting = PendingEventCount(); waiting > 0) {
      if (win32::toolkit.heldThreadStep != nullptr) win32::toolkit.heldThreadStep();
      // Events that no runner takes stay for whoever fetches them next.
      if (PendingEventCount() >= waiting) return;
      any = true;
    }
    if (any) continue;
    if (!awaitInput || lastTaken >= lastSent) return;
    if (std::chrono::steady_clock::now() > limit) {
      std::fprintf(stderr, "win32 driver: input %llu of %llu not taken after 20 s\n",
                   static_cast<unsigned long long>(lastTaken),
                   static_cast<unsigned long long>(lastSent));
      lastTaken = lastSent;
      return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::chrono::milliseconds LastArrowHold() {
  if (arrowReleased < arrowPressed) return std::chrono::milliseconds::max();
  return std::chrono::duration_cast<std::chrono::milliseconds>(arrowReleased - arrowPressed);
}

void SendKey(WORD key, bool shift) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  if (shift) add(VK_SHIFT, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
  SendNumbered(inputs);
}

void SendCharacters(std::u16string_view text) {
  for (char16_t c : text) {
    std::vector<INPUT> inputs(2);
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendNumbered(inputs);
  }
}

void ClickAt(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  std::vector<INPUT> inputs(2);
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendNumbered(inputs);
}

void ClickWindowAt(HWND window, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(window, &point);
  ClickAt(point);
}

RasterImage CaptureWindow(HWND window, int width, int height) {
  RasterImage image;
  if (!CreateRasterImage(image, width, height, kWhite)) return image;
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  GdiFlush();
  std::memcpy(image.pixels.get(), bits, image.stride * static_cast<std::size_t>(height));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return image;
}

// --- The folder chooser, answered from a thread of its own while it is modal -----------

namespace {

// The item under `parent` whose text is `name` (compared without case, as Windows names
// files), the parent expanded first so that its children exist.
HTREEITEM ChildNamed(HWND tree, HTREEITEM parent, const std::wstring& name) {
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  for (HTREEITEM item = reinterpret_cast<HTREEITEM>(
           SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
       item != nullptr; item = reinterpret_cast<HTREEITEM>(SendMessageW(
                            tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    wchar_t text[MAX_PATH] = {};
    TVITEMW query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    const std::wstring shown = text;
    if (CompareStringOrdinal(shown.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) return item;
    // A drive shows as "Label (Z:)".
    if (name.size() == 2 && name[1] == L':' &&
        shown.find(L"(" + name + L")") != std::wstring::npos) {
      return item;
    }
  }
  return nullptr;
}

std::vector<std::wstring> PathParts(const std::wstring& path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool SelectInTree(HWND tree, const std::wstring& folder, const std::wstring& desktop) {
  // The chooser starts with the desktop folder selected; a folder below it is found from
  // there, any other from "My Computer" and its drive down.
  std::vector<std::wstring> wanted = PathParts(folder), start = PathParts(desktop);
  HTREEITEM item = nullptr;
  std::size_t from = 0;
  const bool below =
      !start.empty() && wanted.size() > start.size() &&
      std::equal(start.begin(), start.end(), wanted.begin(),
                 [](const std::wstring& a, const std::wstring& b) {
                   return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
                 });
  if (below) {
    item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    from = start.size();
  }
  if (item == nullptr) {
    HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    // "My Computer" is the root's child that holds the drives.
    for (HTREEITEM child = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
         child != nullptr && item == nullptr;
         child = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
      if (!wanted.empty()) item = ChildNamed(tree, child, wanted[0]);
    }
    if (item == nullptr) return false;
    from = 1;
  }
  for (std::size_t k = from; k < wanted.size() && item != nullptr; ++k) {
    item = ChildNamed(tree, item, wanted[k]);
  }
  if (item == nullptr) return false;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  return true;
}

// The names of the selected item and its parents, from the top down, between backslashes.
std::wstring ItemPath(HWND tree) {
  std::wstring path;
  for (auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
       item != nullptr; item = reinterpret_cast<HTREEITEM>(SendMessageW(
                            tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)))) {
    wchar_t text[MAX_PATH] = {};
    TVITEMW query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    path = path.empty() ? std::wstring(text) : std::wstring(text) + L"\\" + path;
  }
  return path;
}

struct ChooserSearch {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindChooser(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<ChooserSearch*>(search);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == s->process && IsWindowVisible(window) && ClassOf(window) == L"#32770" &&
      ChildOfClass(window, L"SysTreeView32") != nullptr) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

ChooserAnswer::~ChooserAnswer() { Finish(); }

void ChooserAnswer::Start(std::wstring folder, std::wstring desktop,
                          std::function<void()> beforeConfirming) {
  Finish();
  answered_ = false;
  givenUp_ = false;
  opened_ = false;
  pathFieldShown_ = false;
  problem_.clear();
  worker_ = std::thread([this, folder = std::move(folder), desktop = std::move(desktop),
                         beforeConfirming = std::move(beforeConfirming)] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    HWND chooser = nullptr;
    while (chooser == nullptr && !givenUp_ && std::chrono::steady_clock::now() < deadline) {
      ChooserSearch search{GetCurrentProcessId()};
      EnumWindows(FindChooser, reinterpret_cast<LPARAM>(&search));
      chooser = search.found;
      if (chooser == nullptr) Sleep(20);
    }
    if (chooser == nullptr) {
      problem_ = givenUp_ ? "the folder chooser did not open"
                          : "the folder chooser did not open within 30 seconds";
      return;
    }
    opened_ = true;
    // The chooser selects its initial folder when it reports itself initialised, which
    // comes after it shows; the tree is used once that has settled.
    Sleep(300);
    HWND field = FindWindowExW(chooser, nullptr, L"Edit", nullptr);
    pathFieldShown_ = field != nullptr && IsWindowVisible(field);
    owner_ = GetWindow(chooser, GW_OWNER);
    initialSelection_ = ItemPath(ChildOfClass(chooser, L"SysTreeView32"));
    bool chosen = false;
    if (!folder.empty()) {
      chosen = SelectInTree(ChildOfClass(chooser, L"SysTreeView32"), folder, desktop);
      if (!chosen) problem_ = "the folder '" + Narrow(folder) + "' is not in the chooser's tree";
    }
    if (chosen && beforeConfirming) beforeConfirming();
    HWND button = GetDlgItem(chooser, chosen ? IDOK : IDCANCEL);
    if (button != nullptr) {
      SendMessageW(button, BM_CLICK, 0, 0);
    } else {
      PostMessageW(chooser, WM_COMMAND, chosen ? IDOK : IDCANCEL, 0);
    }
    answered_ = chosen || folder.empty();
  });
}

void ChooserAnswer::Finish() {
  if (worker_.joinable()) worker_.join();
}

void ChooserAnswer::FinishOrGiveUp() {
  givenUp_ = true;
  Finish();
}

}  // namespace win32_driver
