// The Win32 window toolkit on its own, under Wine in a virtual display: the window, the
// controls and their events, timers, the dialogs, through real input where a user gives it.
#include "win32_driver_parts.h"
// After windows.h, which they need.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/event_queue.h"
#include "geometry/window_layout.h"
#include "backends/win32/toolkit.h"
#include "platform/window.h"
#include "tests/platform/toolkit_window.h"

namespace {

using win32_driver::ControlWindow;
using win32_driver::MainWindow;
using win32_driver::PumpUntilIdle;

std::vector<Event> raised;

// Stands in for the program's handling: takes the waiting events and keeps them.
void KeepWaitingEvents() {
  while (PendingEventCount() > 0) {
    Event e;
    e.kind = FetchEvent();
    e.window = EventWindow();
    e.control = EventControl();
    e.type = EventType();
    raised.push_back(e);
  }
}

int Count(int kind, int control = -1, int type = -1) {
  int n = 0;
  for (const Event& e : raised) {
    n += e.kind == kind && (control < 0 || e.control == control) && (type < 0 || e.type == type);
  }
  return n;
}

int ExpectedDpi() {
  const char* dpi = std::getenv("QUILLANE_EXPECT_DPI");
  return dpi != nullptr ? std::atoi(dpi) : 96;
}

// A white image with a red "F" in its top-left corner: a flip or swapped channels show.
RasterImage MarkedImage(int side) {
  RasterImage image;
  EXPECT_TRUE(CreateRasterImage(image, side, side, kWhite));
  DrawRasterLine(image, 2, 2, 2, 12, 0xFF0000);
  DrawRasterLine(image, 2, 2, 9, 2, 0xFF0000);
  DrawRasterLine(image, 2, 7, 6, 7, 0x0000FF);
  DrawRasterLine(image, 0, side - 1, side - 1, 0, kBlack);
  return image;
}

// Window 0 with the program's six controls at the places of a 96-dpi opening.
class Win32Toolkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { DeclareResolutionAwareness(); }

  void SetUp() override {
    raised.clear();
    ClearEvents();
    SetHeldThreadStep(KeepWaitingEvents);
    image_ = MarkedImage(280);
    ASSERT_TRUE(OpenToolkitWindow(image_));
    SetStatusText(u"   status");
    FocusControl(kIterationsSpin);
    PumpUntilIdle();
    raised.clear();
  }

  void TearDown() override {
    CloseWindow(kMainWindow);
    SetHeldThreadStep(nullptr);
    ClearEvents();
  }

  RasterImage image_;
};

TEST_F(Win32Toolkit, OpensCentredAtItsInnerSizeWithTheStandardFrame) {
  HWND window = MainWindow();
  RECT inner, frame;
  GetClientRect(window, &inner);
  GetWindowRect(window, &frame);
  EXPECT_EQ(inner.right, 300);
  EXPECT_EQ(inner.bottom, 380);
  EXPECT_EQ(InnerWidth(kMainWindow), 300);
  EXPECT_EQ(InnerHeight(kMainWindow), 380);
  const int outerWidth = frame.right - frame.left, outerHeight = frame.bottom - frame.top;
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2);
  EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_FALSE(IsIconic(window) || IsZoomed(window));
  EXPECT_TRUE(IsWindowVisible(window));
  wchar_t title[64];
  GetWindowTextW(window, title, 64);
  EXPECT_STREQ(title, L"Quillane 1.00");
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

// A process that the system does not count as resolution-aware yet, as Windows starts
// one whose manifest says nothing: how often it was declared aware.
int awarenessDeclarations = 0;
BOOL WINAPI NotYetAware() { return FALSE; }
BOOL WINAPI DeclareAware() {
  ++awarenessDeclarations;
  return TRUE;
}
win32::AwarenessFunction NotYetAwareProcess(const char* name) {
  const std::string_view wanted = name;
  return wanted == "IsProcessDPIAware"    ? NotYetAware
         : wanted == "SetProcessDPIAware" ? DeclareAware
                                          : nullptr;
}

TEST_F(Win32Toolkit, DeclaresItselfResolutionAwareAndReadsTheResolution) {
  // Wine counts every process as aware, so the declaration is watched where it is made.
  awarenessDeclarations = 0;
  win32::LookUpAwarenessFunction = NotYetAwareProcess;
  DeclareResolutionAwareness();
  win32::LookUpAwarenessFunction = win32::User32AwarenessFunction;
  EXPECT_EQ(awarenessDeclarations, 1) << "a process not yet aware was not declared aware";

  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto isAware = reinterpret_cast<BOOL(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(user32, "IsProcessDPIAware")));
  ASSERT_NE(isAware, nullptr);
  EXPECT_TRUE(isAware());
  int x = 0, y = 0;
  ReadDisplayResolution(x, y);
  EXPECT_EQ(x, ExpectedDpi());
  EXPECT_EQ(y, ExpectedDpi());
}

TEST_F(Win32Toolkit, EveryControlHasTheMessageFontAndSitsWhereItWasPut) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  for (int control = kIterationsLabel; control <= kSaveButton; ++control) {
    SCOPED_TRACE(control);
    auto font = reinterpret_cast<HFONT>(SendMessageW(ControlWindow(control), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW shown = {};
    GetObjectW(font, sizeof shown, &shown);
    EXPECT_STREQ(shown.lfFaceName, metrics.lfMessageFont.lfFaceName);
    // The controls stand at their 96-dpi sizes here: at a higher resolution a caption in
    // the larger message font can outgrow its control and take a smaller cut of it.
    if (ExpectedDpi() == 96) {
      EXPECT_EQ(shown.lfHeight, metrics.lfMessageFont.lfHeight);
    } else {
      EXPECT_LE(std::abs(shown.lfHeight), std::abs(metrics.lfMessageFont.lfHeight));
      EXPECT_GE(std::abs(shown.lfHeight) * 3, std::abs(metrics.lfMessageFont.lfHeight) * 2);
    }
  }
  // The spin box is its field and arrows together, 40 wide.
  HWND arrows = win32_driver::ChildOfClass(MainWindow(), UPDOWN_CLASSW);
  RECT field, buttons;
  GetWindowRect(ControlWindow(kIterationsSpin), &field);
  GetWindowRect(arrows, &buttons);
  MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&field), 2);
  MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&buttons), 2);
  EXPECT_EQ(field.left, 70);
  EXPECT_EQ(buttons.right, 110);
  EXPECT_GE(field.right, buttons.left);  // the arrows may overlap the field's border
  EXPECT_EQ(GetWindowLongPtrW(ControlWindow(kIterationsSpin), GWL_STYLE) & ES_RIGHT, ES_RIGHT);
  // Moved, with the other values unchanged; the arrows follow the field.
  MoveControl(kIterationsSpin, 80, kUnchanged, 50, kUnchanged);
  GetWindowRect(ControlWindow(kIterationsSpin), &field);
  GetWindowRect(arrows, &buttons);
  MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&field), 2);
  MapWindowPoints(nullptr, MainWindow(), reinterpret_cast<POINT*>(&buttons), 2);
  EXPECT_EQ(field.left, 80);
  EXPECT_EQ(field.top, 310);
  EXPECT_EQ(buttons.right, 130);
  EXPECT_EQ(field.bottom - field.top, 20);
}

// The German label is wider than its 55 pixels in the message font: it gets a smaller cut
// of that font, in which both its lines fit, one below the other, within its 30 pixels.
TEST_F(Win32Toolkit, ACaptionWiderThanItsControlGetsASmallerCutOfTheFont) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const int scale = ExpectedDpi();
  const int width = 55 * scale / 96, height = 30 * scale / 96;
  DestroyWindow(ControlWindow(kIterationsLabel));  // the English one in its place
  CreateStaticText(kIterationsLabel, 10, 305, width, height, u"Iterationen\n(-5 bis +5):");
  HWND label = ControlWindow(kIterationsLabel);
  auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW shown = {};
  GetObjectW(font, sizeof shown, &shown);
  EXPECT_STREQ(shown.lfFaceName, metrics.lfMessageFont.lfFaceName);
  const LONG full = std::abs(metrics.lfMessageFont.lfHeight), cut = std::abs(shown.lfHeight);
  EXPECT_LE(cut, full);
  EXPECT_GE(cut * 3, full * 2);
  HDC dc = GetDC(label);
  HGDIOBJ previous = SelectObject(dc, font);
  RECT needed = {0, 0, width, 0};
  DrawTextW(dc, L"Iterationen\n(-5 bis +5):", -1, &needed, DT_WORDBREAK | DT_CALCRECT);
  SIZE line = {};
  GetTextExtentPoint32W(dc, L"Iterationen", 11, &line);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  EXPECT_LE(line.cx, width);
  EXPECT_LE(needed.bottom, height);  // two lines, none pushed out of sight
  EXPECT_GE(needed.bottom, 2 * line.cy);
}

TEST_F(Win32Toolkit, ArrowsAndKeysStepTheSpinBoxWithinItsRange) {
  HWND arrows = win32_driver::ChildOfClass(MainWindow(), UPDOWN_CLASSW);
  RECT area;
  GetClientRect(arrows, &area);
  win32_driver::ClickWindowAt(arrows, area.right / 2, area.bottom / 4);
  PumpUntilIdle();
  EXPECT_EQ(ControlText(kIterationsSpin), u"1");
  EXPECT_EQ(ControlValue(kIterationsSpin), 1);
  EXPECT_GE(Count(kControlEvent, kIterationsSpin, kChangeType), 1);

  win32_driver::SendKey(VK_UP, false);
  PumpUntilIdle();
  EXPECT_EQ(ControlText(kIterationsSpin), u"2");
  for (int k = 0; k < 6; ++k) win32_driver::SendKey(VK_UP, false);
  PumpUntilIdle();
  EXPECT_EQ(ControlText(kIterationsSpin), u"5");
  // The pointer still rests on the up arrow. The up-down control shows an arrow key's press
  // for a quarter second, and Wine's then stepped it down once by its timer.
  for (const DWORD keyed = GetTickCount(); GetTickCount() - keyed < 500;) {
    PumpUntilIdle(false);
    Sleep(10);
  }
  EXPECT_EQ(ControlText(kIterationsSpin), u"5") << "a step after the key's press had shown";
  for (int k = 0; k < 12; ++k) win32_driver::SendKey(VK_DOWN, false);
  PumpUntilIdle();
  EXPECT_EQ(ControlText(kIterationsSpin), u"-5");
  EXPECT_EQ(ControlValue(kIterationsSpin), -5);
  win32_driver::ClickWindowAt(arrows, area.right / 2, area.bottom * 3 / 4);
  PumpUntilIdle();
  EXPECT_EQ(ControlText(kIterationsSpin), u"-5");
}

TEST_F(Win32Toolkit, TheSpinValueIsTheFieldsNumberInRangeElseTheLastOne) {
  SetControlValue(kIterationsSpin, 2);
  struct Case {
    std::u16string text;
    int value;
  } cases[] = {
      {u"3", 3},   {u"03", 3},  {u"-", 3},   {u"7", 3},   {u"", 3},
      {u"-4", -4}, {u"+2", -4}, {u" 1", -4}, {u"1 ", -4}, {u"99999999999", -4},
      {u"-0", 0},  {u"x", 0},   {u"--1", 0}, {u"5", 5},   {u"-6", 5},
      {u"1e1", 5}, {u"-5", -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    raised.clear();
    SetControlText(kIterationsSpin, c.text);
    PumpUntilIdle();
    EXPECT_EQ(ControlText(kIterationsSpin), c.text);
    EXPECT_EQ(ControlValue(kIterationsSpin), c.value);
    // The program's own change raises the change event too.
    EXPECT_EQ(Count(kControlEvent, kIterationsSpin, kChangeType), 1);
  }
}

TEST_F(Win32Toolkit, TabAndShiftTabWalkTheFourControlsAndWrap) {
  auto focused = [] {
    HWND focus = GetFocus();
    return focus == nullptr ? -1 : GetDlgCtrlID(focus) - 1000;
  };
  EXPECT_EQ(focused(), kIterationsSpin);
  const int forward[] = {kSvgCheck, kPngCheck, kSaveButton, kIterationsSpin, kSvgCheck};
  for (int expected : forward) {
    win32_driver::SendKey(VK_TAB, false);
    PumpUntilIdle();
    EXPECT_EQ(focused(), expected);
  }
  const int backward[] = {kIterationsSpin, kSaveButton, kPngCheck};
  for (int expected : backward) {
    win32_driver::SendKey(VK_TAB, true);
    PumpUntilIdle();
    EXPECT_EQ(focused(), expected);
  }
  // A disabled button is passed over.
  EnableControl(kSaveButton, false);
  win32_driver::SendKey(VK_TAB, false);
  PumpUntilIdle();
  EXPECT_EQ(focused(), kIterationsSpin);
}

TEST_F(Win32Toolkit, ClicksOnCheckBoxesAndTheButtonRaiseOneEventEach) {
  auto click = [](int control) {
    RECT area;
    GetClientRect(ControlWindow(control), &area);
    win32_driver::ClickWindowAt(ControlWindow(control), 8, area.bottom / 2);
    PumpUntilIdle();
  };
  click(kPngCheck);
  EXPECT_EQ(ControlValue(kPngCheck), 1);
  EXPECT_EQ(Count(kControlEvent, kPngCheck), 1);
  click(kSvgCheck);
  EXPECT_EQ(ControlValue(kSvgCheck), 0);
  click(kSaveButton);
  EXPECT_EQ(Count(kControlEvent, kSaveButton), 1);
  EnableControl(kSaveButton, false);
  EXPECT_FALSE(ControlEnabled(kSaveButton));
  click(kSaveButton);
  EXPECT_EQ(Count(kControlEvent, kSaveButton), 1);
  EXPECT_EQ(Count(kControlEvent), 3);
}

TEST_F(Win32Toolkit, SizeChangesButNotWhileMinimisedAndTheSmallestSizeHolds) {
  HWND window = MainWindow();
  RECT frame = {0, 0, 500, 400};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  PumpUntilIdle();
  EXPECT_EQ(Count(kSizeChange), 1);
  EXPECT_EQ(InnerWidth(kMainWindow), 500);
  // The status bar follows the window's width.
  RECT bar;
  GetWindowRect(win32_driver::ChildOfClass(window, STATUSCLASSNAMEW), &bar);
  EXPECT_EQ(bar.right - bar.left, 500);

  raised.clear();
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpUntilIdle();
  EXPECT_EQ(Count(kSizeChange), 0);
  SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  PumpUntilIdle();
  EXPECT_EQ(Count(kSizeChange), 1);
  EXPECT_EQ(InnerWidth(kMainWindow), 500);

  SetWindowPos(window, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
  PumpUntilIdle();
  EXPECT_EQ(InnerWidth(kMainWindow), 300);
  EXPECT_EQ(InnerHeight(kMainWindow), 180);
}

TEST_F(Win32Toolkit, TheCloseBoxRequestsAndTheWindowStays) {
  PostMessageW(MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpUntilIdle();
  EXPECT_EQ(Count(kCloseRequest), 1);
  EXPECT_TRUE(IsWindow(MainWindow()));
}

TEST_F(Win32Toolkit, TimersTickRestartWithoutAStaleTickAndStop) {
  StartTimer(kMainWindow, 0, 40);
  for (int k = 0; k < 100 && Count(kTimerEvent, 0) == 0; ++k) {
    Sleep(10);
    PumpUntilIdle();
  }
  EXPECT_GE(Count(kTimerEvent, 0), 1);

  // A tick made before the restart, waiting in Windows' queue and in ours, is dropped.
  StartTimer(kMainWindow, 0, 10);
  Sleep(60);
  MSG tick;
  ASSERT_TRUE(PeekMessageW(&tick, MainWindow(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
  RaiseEvent({kTimerEvent, kMainWindow, 0, 0});
  raised.clear();
  StartTimer(kMainWindow, 0, 2000);
  EXPECT_EQ(PendingEventCount(), 0);
  PumpUntilIdle();
  EXPECT_EQ(Count(kTimerEvent), 0);

  StopTimer(kMainWindow, 0);
  Sleep(50);
  PumpUntilIdle();
  EXPECT_EQ(Count(kTimerEvent), 0);
}

TEST_F(Win32Toolkit, TheImageViewShowsTheImagePixelForPixel) {
  RasterImage other = MarkedImage(120);
  DrawRasterLine(other, 0, 0, 119, 119, 0x00FF00);
  SetImageViewImage(kImageView, other);
  PumpUntilIdle();
  RECT area;
  GetClientRect(ControlWindow(kImageView), &area);
  EXPECT_EQ(area.right, 120);
  EXPECT_EQ(area.bottom, 120);
  RasterImage shown = win32_driver::CaptureWindow(ControlWindow(kImageView), 120, 120);
  int differing = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 120; ++x) differing += RasterPixel(shown, x, y) != RasterPixel(other, x, y);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(RasterPixel(shown, 2, 12), 0xFF0000u);
}

TEST_F(Win32Toolkit, TheStatusFieldHoldsItsText) {
  SetStatusText(u"File 'Quillane_0_0280x0280.svg' saved.");
  EXPECT_EQ(StatusText(), u"File 'Quillane_0_0280x0280.svg' saved.");
}

// The bar's one part is as wide as the bar, at any width: a narrower part would cut a long
// message on the screen, though reading the text back gives all of it.
TEST_F(Win32Toolkit, TheStatusFieldIsAsWideAsTheBar) {
  HWND bar = win32_driver::ChildOfClass(MainWindow(), STATUSCLASSNAMEW);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 1);
  for (int width : {300, 700}) {
    SCOPED_TRACE(width);
    RECT frame = {0, 0, width, 380};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(MainWindow(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    PumpUntilIdle();
    RECT inside, part = {};
    GetClientRect(bar, &inside);
    ASSERT_EQ(inside.right, width);
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part)));
    EXPECT_EQ(part.right, inside.right)
        << "the status field ends at " << part.right << " of the bar's " << inside.right
        << " pixels: a longer message is cut there";
  }
}

TEST_F(Win32Toolkit, TheFolderChooserAnswersTheFolderSelectedInItsTree) {
  const std::u16string desktop = DesktopFolder();
  ASSERT_FALSE(desktop.empty());
  wchar_t shell[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, shell);
  EXPECT_EQ(std::wstring(desktop.begin(), desktop.end()), shell);

  const std::wstring folder = std::wstring(shell) + L"\\Schneeflöckchen ❄";
  CreateDirectoryW(folder.c_str(), nullptr);
  win32_driver::ChooserAnswer answer;
  // While it is open the chooser is owned by the window, which stays in front of it, and
  // the window is disabled: no click, key or close box reaches it until it is answered.
  bool enabledWhileOpen = true;
  answer.Start(folder, shell, [&] { enabledWhileOpen = IsWindowEnabled(MainWindow()); });
  const std::u16string chosen = ChooseFolder(u"Where to save the file(s)?", desktop);
  answer.Finish();
  EXPECT_TRUE(answer.Answered()) << answer.Problem();
  EXPECT_EQ(answer.Owner(), MainWindow()) << "the chooser has no owner";
  EXPECT_FALSE(enabledWhileOpen) << "the window took input while the chooser was open";
  EXPECT_TRUE(IsWindowEnabled(MainWindow()));
  // It opens with the folder it was given selected, not collapsed at the tree's top.
  const std::wstring opened = answer.InitialSelection();
  EXPECT_TRUE(opened.find(L'\\') != std::wstring::npos &&
              opened.ends_with(L"\\" + std::filesystem::path(shell).filename().wstring()))
      << "the chooser opened at '" << win32_driver::Narrow(opened) << "'";
  // Beside the tree, a path field to type or paste a folder into. (Wine keeps the field of a
  // chooser without one, hidden.)
  EXPECT_TRUE(answer.PathFieldShown()) << "the chooser shows no path field";
  EXPECT_EQ(std::wstring(chosen.begin(), chosen.end()), folder + L"\\");

  answer.Start(L"", shell);
  EXPECT_EQ(ChooseFolder(u"Where to save the file(s)?", desktop), u"");
  answer.Finish();
  RemoveDirectoryW(folder.c_str());
}

TEST_F(Win32Toolkit, TheMessageBoxIsModalWithoutOwnerAndReturnsOnOk) {
  std::wstring text;
  HWND owner = reinterpret_cast<HWND>(1);
  std::thread closer([&] {
    for (int k = 0; k < 500; ++k) {
      HWND box = FindWindowW(L"#32770", L"Quillane 1.00");
      if (box != nullptr && IsWindowVisible(box)) {
        owner = GetWindow(box, GW_OWNER);
        HWND child = nullptr;
        while ((child = FindWindowExW(box, child, L"Static", nullptr)) != nullptr) {
          wchar_t shown[128] = {};
          GetWindowTextW(child, shown, 128);
          if (shown[0] != 0) text = shown;
        }
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        return;
      }
      Sleep(20);
    }
  });
  ShowMessageBox(u"Quillane 1.00", u"Fatal error: Can't create main window.");
  closer.join();
  EXPECT_EQ(text, L"Fatal error: Can't create main window.");
  EXPECT_EQ(owner, nullptr);
}

// Another window takes the activation, and the user comes back by a click on the title bar:
// the control that had the focus has it again, and the keys reach it. (A plain window, unlike
// a dialog, would give the focus to itself, where no key does anything.)
TEST_F(Win32Toolkit, TheFocusComesBackWhenTheWindowIsActivatedAgain) {
  HWND window = MainWindow();
  win32_driver::SendKey(VK_TAB, false);
  win32_driver::SendKey(VK_TAB, false);
  PumpUntilIdle();
  ASSERT_EQ(GetFocus(), ControlWindow(kPngCheck));

  // Another program's window, as far as the activation goes: a top-level text field,
  // clear of the main window, clicked into.
  HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  PumpUntilIdle();
  RECT area;
  GetClientRect(other, &area);
  win32_driver::ClickWindowAt(other, area.right / 2, area.bottom / 2);
  PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), other) << "the other window did not take the activation";
  EXPECT_EQ(GetFocus(), other);

  // Back, by the title bar: the middle of the caption, below the frame's top edge.
  RECT frame;
  GetWindowRect(window, &frame);
  const POINT caption = {(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYFRAME) +
                                                             GetSystemMetrics(SM_CYCAPTION) / 2};
  win32_driver::ClickAt(caption);
  PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), window) << "a click on the title bar did not activate the window";
  HWND focus = GetFocus();
  wchar_t focusClass[64] = L"";
  if (focus != nullptr) GetClassNameW(focus, focusClass, 64);
  EXPECT_EQ(focus, ControlWindow(kPngCheck))
      << "the focus is on window " << focus << " of class '"
      << std::string(focusClass, focusClass + wcslen(focusClass))
      << "', not on the PNG box that had it: the keys no longer reach the program";
  raised.clear();
  win32_driver::SendKey(VK_SPACE, false);
  PumpUntilIdle();
  EXPECT_EQ(ControlValue(kPngCheck), 1) << "Space did not reach the PNG box";
  EXPECT_EQ(Count(kControlEvent, kPngCheck), 1);
  DestroyWindow(other);
  PumpUntilIdle();
}

// A drag of the frame's corner holds the thread in Windows' sizing loop until the button
// is released; the program's events must run while it lasts.
TEST_F(Win32Toolkit, EventsRunWhileTheFrameIsDragged) {
  HWND window = MainWindow();
  RECT frame;
  GetWindowRect(window, &frame);
  std::vector<int> widthsSeen;
  static std::vector<int>* seen = nullptr;
  seen = &widthsSeen;
  SetHeldThreadStep([] {
    KeepWaitingEvents();
    // The sizing loop holds the mouse while it lasts.
    if (GetCapture() != nullptr) seen->push_back(InnerWidth(kMainWindow));
  });
  std::thread hand([&] {
    const POINT corner = {frame.right - 2, frame.bottom - 2};
    SetCursorPos(corner.x, corner.y);
    Sleep(100);
    INPUT press = {};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &press, sizeof press);
    for (int step = 1; step <= 8; ++step) {
      Sleep(60);
      SetCursorPos(corner.x + 10 * step, corner.y + 5 * step);
      INPUT move = {};
      move.type = INPUT_MOUSE;
      move.mi.dwFlags = MOUSEEVENTF_MOVE;
      SendInput(1, &move, sizeof move);
    }
    Sleep(100);
    INPUT release = {};
    release.type = INPUT_MOUSE;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof release);
  });
  const auto until = GetTickCount64() + 2500;
  while (GetTickCount64() < until) {
    PumpUntilIdle();
    Sleep(10);
  }
  hand.join();
  PumpUntilIdle();
  EXPECT_EQ(InnerWidth(kMainWindow), 380);
  // Sizes seen while the mouse was still held: the runs happened during the drag.
  EXPECT_GE(widthsSeen.size(), 2u);
}

}  // namespace
