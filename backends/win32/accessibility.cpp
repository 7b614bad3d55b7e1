// What a screen reader is given on Windows, by the conventions Windows' own accessibility
// layer reads from the windows themselves.
//
// Implements: the picture's name, as the program gives it, as its window's text; the
// view paints only the image, so the text shows nowhere. Each new name raises
// EVENT_OBJECT_NAMECHANGE for the view, so a screen reader that follows the picture
// hears it. A new status text raises EVENT_OBJECT_NAMECHANGE for
// the status bar and, where the system has UI Automation's notifications
// (UiaRaiseNotificationEvent, looked up at run time: Windows 10 1709 and later), a
// polite notification with the text: it waits for what is being read.
// A field is named by its label (SetControlLabel): Windows names an edit control by the
// static text just before it in z-order, so the label is put there. The check boxes and
// the button are named by their captions.
#include "backends/win32/toolkit.h"
// After windows.h, which it needs.
#include <unknwn.h>

namespace win32 {

namespace {

// UI Automation's entries, as UIAutomationCore.dll exports them; null where it has none.
struct Automation {
  using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
  using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int, int, wchar_t*, wchar_t*);
  using ClientsListening = BOOL(WINAPI*)();
  using AllocString = wchar_t*(WINAPI*)(const wchar_t*);
  using FreeString = void(WINAPI*)(wchar_t*);
  HostProvider hostProvider = nullptr;
  RaiseNotification raiseNotification = nullptr;
  ClientsListening clientsListening = nullptr;
  AllocString allocString = nullptr;
  FreeString freeString = nullptr;
};

// NotificationKind_ActionCompleted; NotificationProcessing_CurrentThenMostRecent: what
// is being read is finished first, and of several messages meanwhile the latest follows.
constexpr int kActionCompleted = 2;
constexpr int kCurrentThenMostRecent = 4;

template <typename Entry>
Entry Find(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Automation& FindAutomation() {
  static const Automation found = [] {
    Automation a;
    HMODULE core = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE strings = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    a.hostProvider = Find<Automation::HostProvider>(core, "UiaHostProviderFromHwnd");
    a.raiseNotification = Find<Automation::RaiseNotification>(core, "UiaRaiseNotificationEvent");
    a.clientsListening = Find<Automation::ClientsListening>(core, "UiaClientsAreListening");
    a.allocString = Find<Automation::AllocString>(strings, "SysAllocString");
    a.freeString = Find<Automation::FreeString>(strings, "SysFreeString");
    return a;
  }();
  return found;
}

// A polite notification of `text` from the status bar, where the system has them and a
// client listens.
void NotifyPolitely(HWND bar, const std::wstring& text) {
  const Automation& uia = FindAutomation();
  if (uia.hostProvider == nullptr || uia.raiseNotification == nullptr ||
      uia.allocString == nullptr || uia.freeString == nullptr) {
    return;
  }
  if (uia.clientsListening != nullptr && !uia.clientsListening()) return;
  IUnknown* provider = nullptr;
  if (FAILED(uia.hostProvider(bar, &provider)) || provider == nullptr) return;
  wchar_t* shown = uia.allocString(text.c_str());
  wchar_t* activity = uia.allocString(L"QuillaneStatus");
  if (shown != nullptr && activity != nullptr) {
    uia.raiseNotification(provider, kActionCompleted, kCurrentThenMostRecent, shown, activity);
  }
  uia.freeString(shown);
  uia.freeString(activity);
  provider->Release();
}

}  // namespace

void NamePicture(HWND view, const std::u16string& text) {
  if (view == nullptr) return;
  const std::wstring name = Wide(text);
  if (WindowText(view) == name) return;
  SetWindowTextW(view, name.c_str());
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, view, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceStatus(HWND bar, const std::wstring& text) {
  // The bar's one part is its child 1.
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, bar, OBJID_CLIENT, 1);
  NotifyPolitely(bar, text);
}

}  // namespace win32

void SetControlLabel(int field, int label) {
  const HWND fieldWindow = win32::ControlWindow(field);
  const HWND labelWindow = win32::ControlWindow(label);
  if (fieldWindow == nullptr || labelWindow == nullptr || fieldWindow == labelWindow) return;
  const HWND before = GetWindow(fieldWindow, GW_HWNDPREV);
  if (before == labelWindow) return;
  // After the window before the field, which puts it just before the field; the label
  // takes no focus, so Tab's order stays as it was.
  SetWindowPos(labelWindow, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
