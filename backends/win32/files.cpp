// Files by name on Windows: UTF-16 names go to the wide Windows calls as they are.
//
// Implemented: replacing a file through a temporary file in its folder, written through
// the C library's stream, `FlushFileBuffers` and `MoveFileExW` with write-through; the
// replaced file's hidden, system, archive and not-indexed attributes carry over. Refused,
// as an open for writing refuses them: read-only files, files another program holds
// against writing, folders. Not kept: the replaced file's own security descriptor (the
// new file takes the folder's inherited one), its creation time and its alternate streams.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files.h"

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// The name as Windows wants it; empty when it cannot name a file (a NUL inside would
// cut the name short and name another file).
std::wstring NativeName(const std::u16string& path) {
  if (path.find(u'\0') != std::u16string::npos) return {};
  return std::wstring(path.begin(), path.end());
}

std::u16string ProgramName(const std::wstring& name) {
  return std::u16string(name.begin(), name.end());
}

// The folder part of a name, with its separator ("C:" for "C:name"); empty for a bare name.
std::wstring FolderOf(const std::wstring& name) {
  const std::size_t end = name.find_last_of(L"\\/:");
  return end == std::wstring::npos ? std::wstring() : name.substr(0, end + 1);
}

// A name in `folder` that no save of ours or the user's is likely to use, shorter than the
// program's own file names so that it fits wherever they fit. Six letters and digits from
// the process, the clock and a counter keep two saves apart; the creation is exclusive,
// so a clash only costs another try.
std::wstring TemporaryName(const std::wstring& folder) {
  static std::uint64_t counter = 0;
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  std::uint64_t mix = static_cast<std::uint64_t>(now.QuadPart) ^
                      (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40) ^ (++counter << 20);
  // splitmix64's finaliser spreads every input bit over the letters.
  mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9u;
  mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBu;
  mix ^= mix >> 31;
  static const wchar_t kLetters[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::wstring name = folder + L".quillane-";
  for (int i = 0; i < 6; ++i, mix /= 62) name += kLetters[mix % 62];
  return name;
}

// The attributes that say how a file is shown and kept, which the new contents take over.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Whether an existing file may be replaced, asked the way an open for writing asks it.
// Wine run as root opens a read-only file for writing, as its permission bits do not hold
// root back, so the attribute is asked first.
bool MayReplace(const std::wstring& name, DWORD attributes) {
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  // Another program that holds the file against writing (an image viewer, say) keeps it.
  HANDLE probe = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  CloseHandle(probe);
  return true;
}

}  // namespace

bool BeginReplacement(const std::u16string& path, ReplacementFile& file) {
  file = ReplacementFile{};
  const std::wstring target = NativeName(path);
  if (target.empty()) return false;

  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  const DWORD old = GetFileAttributesW(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES) {
    if (!MayReplace(target, old)) return false;
    if ((old & kKeptAttributes) != 0) attributes = old & kKeptAttributes;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;
  }

  const std::wstring folder = FolderOf(target);
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryName(folder);
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The stream takes over the handle: closing the stream closes it. Binary, so that no
  // byte is translated.
  const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
  if (descriptor == -1) CloseHandle(handle);
  std::FILE* stream = descriptor == -1 ? nullptr : _fdopen(descriptor, "wb");
  if (stream == nullptr) {
    if (descriptor != -1) _close(descriptor);
    DeleteFileW(temporary.c_str());
    return false;
  }
  file.stream = stream;
  file.target = ProgramName(target);
  file.temporary = ProgramName(temporary);
  return true;
}

bool CommitReplacement(ReplacementFile& file) {
  if (file.stream == nullptr) return false;
  // The flush is asked on its own: the msvcrt of Wine lets fclose report success after its
  // own flush failed. A full disk can show at the flush, at the flush of Windows' buffers
  // or as late as the close, and each answers.
  bool ok = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
  if (ok) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.stream)));
    ok = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
  }
  if (std::fclose(file.stream) != 0) ok = false;
  file.stream = nullptr;
  const std::wstring temporary = NativeName(file.temporary);
  if (ok) {
    ok = MoveFileExW(temporary.c_str(), NativeName(file.target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  file.temporary.clear();
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

void AbandonReplacement(ReplacementFile& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (!file.temporary.empty()) DeleteFileW(NativeName(file.temporary).c_str());
  file.temporary.clear();
}

char16_t PathSeparator() { return u'\\'; }
