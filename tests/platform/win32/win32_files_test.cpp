// The Windows file back end where Windows differs: hidden and system files, files held
// open by another program, read-only files, names beyond ASCII, and byte streams; and
// that no temporary file stays behind.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

// Copies each UTF-16 unit into a wchar_t; on Windows wchar_t is 16 bits, so a surrogate pair
// passes through as its two units.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::optional<std::string> ReadFileBytes(const std::u16string& path) {
  // Shares read, write and delete so the file can still be read while the test itself holds it
  // open with FILE_SHARE_READ.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // An unopenable file gives nullopt, so comparing it with an expected string fails rather than
  // matching empty contents.
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void WriteFileBytes(const std::u16string& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file, so the old contents never show through the new ones.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
  ASSERT_TRUE(CloseHandle(file));
}

bool Exists(const std::u16string& path) {
  // True for folders as well as files: any path whose attributes can be read.
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each test gets an empty folder of its own under the temporary folder.
class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    // The returned length excludes the terminating null and the path ends in a backslash; zero
    // means failure.
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(length, 0u);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process ID and the test's name keep folders apart across processes and tests, e.g.
    // quillane-1234-LeavesAReadOnlyFileAsItWas.
    std::wstring name =
        std::wstring(temp, length) + L"quillane-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    // Test names are ASCII identifiers, so widening each char is enough.
    for (const char* c = info->name(); *c != '\0'; ++c) name += static_cast<wchar_t>(*c);
    folder_.assign(name.begin(), name.end());
    // Fails if the folder already exists, so a leftover folder from an earlier run with the same
    // process ID stops the test here.
    ASSERT_TRUE(CreateDirectoryW(name.c_str(), nullptr)) << GetLastError();
  }

  // Removes only one level: files directly inside, and subfolders only if they are empty, since
  // RemoveDirectoryW refuses one that is not.
  void TearDown() override {
    const std::wstring folder = Wide(folder_);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring entry = folder + L"\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..") {
            RemoveDirectoryW(entry.c_str());
          }
          continue;
        }
        // Clearing read-only, hidden and system lets DeleteFileW remove files the tests marked
        // that way.
        SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(entry.c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    // Removed last; if anything is left inside, this fails silently.
    RemoveDirectoryW(folder.c_str());
  }

  // folder_ has no trailing separator, so one is added here.
  std::u16string Path(const std::u16string& name) const { return folder_ + u'\\' + name; }

  // The names of the files in the folder, as Windows lists them.
  std::vector<std::u16string> Listing() const {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Wide(folder_) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      // Skips every folder, "." and ".." included, so only files count; a temporary file left
      // behind by a save shows up here.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::wstring name = found.cFileName;
      names.emplace_back(name.begin(), name.end());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  // Set once in SetUp and read by Path, Listing and TearDown.
  std::u16string folder_;
};

const std::string kNew = "new contents";
// Longer than kNew, so a replacement that overwrote without truncating would leave old bytes after
// the new ones and fail the contents check.
const std::string kOld = "the old contents, longer than the new ones";

TEST_F(Win32Files, ReplacesHiddenAndSystemFilesAndKeepsTheirAttributes) {
  const struct {
    const char16_t* name;
    DWORD attributes;
  } cases[] = {
      {u"hidden.png", FILE_ATTRIBUTE_HIDDEN},
      {u"system.png", FILE_ATTRIBUTE_SYSTEM},
      {u"both.png", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  for (const auto& c : cases) {
    // The case names are ASCII, so cutting each char16_t to a char keeps them readable.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const std::u16string path = Path(c.name);
    WriteFileBytes(path, kOld);
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), c.attributes));

    EXPECT_TRUE(ReplaceFileContents(path, kNew.data(), kNew.size()));
    EXPECT_EQ(ReadFileBytes(path), kNew);
    // Masked to the case's bits because Windows may add others, such as the archive bit.
    EXPECT_EQ(GetFileAttributesW(Wide(path).c_str()) & c.attributes, c.attributes);
    EXPECT_EQ(Listing(), std::vector<std::u16string>{c.name});
    // Attributes are cleared first so the delete succeeds and the next case starts with an empty
    // folder.
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Wide(path).c_str());
  }
  // A plain file stays plain, and a new one is plain, though the new contents were
  // written under a name that starts with a dot.
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "replaced" : "new");
    const std::u16string path = Path(u"plain.svg");
    if (existed) WriteFileBytes(path, kOld);
    ASSERT_TRUE(ReplaceFileContents(path, kNew.data(), kNew.size()));
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u) << attributes;
    DeleteFileW(Wide(path).c_str());
  }
}

TEST_F(Win32Files, LeavesAReadOnlyFileAsItWas) {
  const std::u16string path = Path(u"read-only.svg");
  WriteFileBytes(path, kOld);
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));

  EXPECT_FALSE(ReplaceFileContents(path, kNew.data(), kNew.size()));
  ReplacementFile replacement;
  // Refused at the start, so there is no replacement to commit or abandon.
  EXPECT_FALSE(BeginReplacement(path, replacement));
  EXPECT_EQ(ReadFileBytes(path), kOld);
  EXPECT_EQ(Listing(), std::vector<std::u16string>{u"read-only.svg"});
}

TEST_F(Win32Files, LeavesAFileAnotherProgramHoldsAsItWas) {
  const std::u16string path = Path(u"held.png");
  WriteFileBytes(path, kOld);
  // Held the way an image viewer holds it: reading, and letting nobody write or delete.
  HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  // The holder allows only reading, so replacing the file must fail while it is held.
  EXPECT_FALSE(ReplaceFileContents(path, kNew.data(), kNew.size()));
  // Taken hold of between the start of a save and its commit: the move is refused.
  CloseHandle(held);
  ReplacementFile replacement;
  ASSERT_TRUE(BeginReplacement(path, replacement));
  // The replacement exposes a C stream, written with fwrite like any FILE.
  ASSERT_EQ(std::fwrite(kNew.data(), 1, kNew.size(), replacement.stream), kNew.size());
  held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The reopened holder again forbids write and delete, so moving the new contents into place is
  // refused.
  EXPECT_FALSE(CommitReplacement(replacement));
  CloseHandle(held);

  EXPECT_EQ(ReadFileBytes(path), kOld);
  // A single name shows the refused commit left no temporary file behind.
  EXPECT_EQ(Listing(), std::vector<std::u16string>{u"held.png"});
}

TEST_F(Win32Files, CreatesNothingWhereNoFileCanBe) {
  const std::u16string missing_folder = Path(u"no such folder");
  ASSERT_TRUE(CreateDirectoryW(Wide(Path(u"a folder")).c_str(), nullptr));
  const std::u16string cut_short = Path(u"name");
  // Holds a NUL after the name. Wide(...).c_str() would stop there and reach Windows as just
  // "…\name", which is why that name is checked afterwards.
  const std::u16string with_nul = cut_short + u'\0' + u"tail.png";

  for (const std::u16string& path : {missing_folder + u"\\file.png", Path(u"a folder"), with_nul}) {
    EXPECT_FALSE(ReplaceFileContents(path, kNew.data(), kNew.size()));
  }
  EXPECT_FALSE(Exists(missing_folder));
  EXPECT_FALSE(Exists(cut_short));
  // Replacing at a folder's path must leave it a folder.
  EXPECT_NE(GetFileAttributesW(Wide(Path(u"a folder")).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // Listing ignores folders, so "a folder" does not count; empty means no file was created
  // anywhere.
  EXPECT_TRUE(Listing().empty());
}

TEST_F(Win32Files, NamesReachWindowsAsTheyAre) {
  const std::u16string names[] = {
      u"Schneeflocke äöüß.png",
      u"雪の結晶.svg",
      u"snow \U0001F328 cloud.png",  // beyond the BMP: a surrogate pair
      u"Ωmega ≈ ‰.svg",
  };
  for (const std::u16string& name : names) {
    const std::u16string path = Path(name);
    // The first call creates the file and the second replaces it, covering both paths for each
    // name.
    ASSERT_TRUE(ReplaceFileContents(path, kOld.data(), kOld.size()));
    ASSERT_TRUE(ReplaceFileContents(path, kNew.data(), kNew.size()));
    EXPECT_EQ(Listing(), std::vector<std::u16string>{name});
    EXPECT_EQ(ReadFileBytes(path), kNew);
    // Deleting each file keeps the folder empty, so the next name's listing holds only that name.
    EXPECT_TRUE(DeleteFileW(Wide(path).c_str()));
  }
}

TEST_F(Win32Files, StreamsWriteBytesUntranslated) {
  // Text mode would turn \n into \r\n and might stop at Ctrl-Z.
  const std::string bytes("\x89PNG\r\n\x1a\n\0line\nend\r\n", 18);
  const std::u16string path = Path(u"stream.png");
  WriteFileBytes(path, kOld);

  ReplacementFile replacement;
  ASSERT_TRUE(BeginReplacement(path, replacement));
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), replacement.stream), bytes.size());
  EXPECT_TRUE(CommitReplacement(replacement));
  EXPECT_EQ(ReadFileBytes(path), bytes);

  // The same bytes again through the one-call path, this time over the file the committed stream
  // just wrote.
  ASSERT_TRUE(ReplaceFileContents(path, bytes.data(), bytes.size()));
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

}  // namespace
