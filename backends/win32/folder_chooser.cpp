// The shell's folder chooser and the desktop folder on Windows.
//
// Implements: ChooseFolder (SHBrowseForFolderW with BIF_NEWDIALOGSTYLE | BIF_EDITBOX, the
// prompt as its title, the initial folder selected on BFFM_INITIALIZED, the result through
// SHGetPathFromIDListW with a backslash appended), DesktopFolder
// (SHGetSpecialFolderLocation for CSIDL_DESKTOPDIRECTORY, SHGetPathFromIDListW).
// Does not: folders whose path is longer than MAX_PATH; virtual folders (answered as a
// cancel); media types for saved files, which stay where they were saved.
#include "backends/win32/toolkit.h"

#include <objbase.h>
#include <shlobj.h>

using win32::toolkit;

namespace {

int CALLBACK ChooserEvent(HWND chooser, UINT message, LPARAM, LPARAM initialFolder) {
  if (message == BFFM_INITIALIZED && initialFolder != 0) {
    SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, initialFolder);
  }
  return 0;
}

// The path of a shell item, or empty when it has none on disk.
std::wstring ItemPath(PIDLIST_ABSOLUTE item) {
  wchar_t path[MAX_PATH] = {};
  if (item == nullptr || !SHGetPathFromIDListW(item, path)) return {};
  return path;
}

}  // namespace

std::u16string ChooseFolder(const std::u16string& prompt, const std::u16string& initialFolder) {
  // The new dialog style is built of COM objects and needs the thread in a single-threaded
  // apartment; once is enough for the whole run.
  static const bool comReady = SUCCEEDED(OleInitialize(nullptr));
  (void)comReady;
  const std::wstring title = win32::Wide(prompt), initial = win32::Wide(initialFolder);
  BROWSEINFOW browse = {};
  // Owned by the main window, which the chooser disables while it is open.
  browse.hwndOwner = toolkit.window;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;  // 0x50
  browse.lpfn = ChooserEvent;
  browse.lParam = initial.empty() ? 0 : reinterpret_cast<LPARAM>(initial.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  std::wstring path = ItemPath(chosen);
  CoTaskMemFree(chosen);
  if (path.empty()) return {};
  if (path.back() != L'\\') path += L'\\';  // a drive root has its own already
  return win32::Utf16(path.data(), path.size());
}

std::u16string DesktopFolder() {
  PIDLIST_ABSOLUTE desktop = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, &desktop))) return {};
  const std::wstring path = ItemPath(desktop);
  CoTaskMemFree(desktop);
  return win32::Utf16(path.data(), path.size());
}

void DeclareFileType(const std::u16string&, const std::string&) {}
