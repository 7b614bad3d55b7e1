// The folder chooser and the desktop folder on the web, where the browser's download is
// the chooser.
//
// Implemented: ChooseFolder answers at once the page's save folder in emscripten's file
// system in memory (made when first needed); the save writes each file there through the
// core's file contract, under a temporary name that a rename commits. Once the program's
// step has handled the Save, each file committed there is handed to the browser as a
// download (a Blob and a link with a download name, in page.js), in the order of the
// commits, and is removed from memory. A file whose writing failed was never committed,
// so neither it nor any part of it is offered. The page tells whoever drives it when the
// folder is chosen, before the files are written (the event quillane-folder-chosen). The
// desktop folder is the user's home in that file system.
// Not implemented: a choice of folder (the browser puts a download where its user told
// it to, asking or not), the prompt, which no download shows.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "backends/web/toolkit.h"
#include "text/utf.h"

namespace {

constexpr char kHome[] = "/home/web_user";
constexpr char kSaveFolder[] = "/home/web_user/Downloads";

bool chosen = false;  // a save may have committed files since the last hand-over

// Each saved file's media type by its name's ending, as the program declared them.
std::map<std::string, std::string> mediaTypes;

bool MakeFolder(const char* path) {
  struct stat found;
  if (::stat(path, &found) == 0) return S_ISDIR(found.st_mode);
  return ::mkdir(path, 0777) == 0;
}

std::string MediaType(const std::string& name) {
  for (const auto& [extension, mediaType] : mediaTypes) {
    if (name.ends_with(extension)) return mediaType;
  }
  return "application/octet-stream";
}

// The whole file, or false when it cannot be read whole.
bool ReadWholeFile(const std::string& path, std::unique_ptr<std::uint8_t[]>& bytes, long& size) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0 && (size = std::ftell(file)) >= 0 &&
            std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.reset(new (std::nothrow) std::uint8_t[size > 0 ? size : 1]);
    ok = bytes != nullptr && std::fread(bytes.get(), 1, static_cast<std::size_t>(size), file) ==
                                 static_cast<std::size_t>(size);
  }
  std::fclose(file);
  return ok;
}

}  // namespace

std::u16string ChooseFolder(const std::u16string&, const std::u16string&) {
  if (!MakeFolder(kHome) || !MakeFolder(kSaveFolder)) return u"";
  // Before the hand-over is due: whatever the page's listeners do then hands over nothing.
  quillane_folder_chosen();
  chosen = true;
  return Utf8ToUtf16(kSaveFolder) + u"/";
}

std::u16string DesktopFolder() { return Utf8ToUtf16(kHome); }

void DeclareFileType(const std::u16string& extension, const std::string& mediaType) {
  mediaTypes[Utf16ToUtf8(extension)] = mediaType;
}

namespace web {

void HandOverSavedFiles() {
  if (!chosen) return;
  chosen = false;
  DIR* folder = ::opendir(kSaveFolder);
  if (folder == nullptr) return;
  // The file system in memory lists a folder's names in the order they were made, and a
  // commit makes the name: the files come in the order they were saved.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    // Dot names are the temporary files of saves under way, and the folder's own.
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  for (const std::string& name : names) {
    const std::string path = std::string(kSaveFolder) + "/" + name;
    struct stat found;
    if (::stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) continue;
    std::unique_ptr<std::uint8_t[]> bytes;
    long size = 0;
    if (ReadWholeFile(path, bytes, size)) {
      quillane_download(name.c_str(), bytes.get(), static_cast<int>(size), MediaType(name).c_str());
    }
    ::unlink(path.c_str());
  }
}

}  // namespace web
