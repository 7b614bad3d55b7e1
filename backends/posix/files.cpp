// Files by name on POSIX systems: UTF-16 names become UTF-8 on disk.
//
// Implemented: replacing a file through a temporary file in its folder, `fsync` and
// `rename`; the replaced file's permission bits and owner carry over (the owner where the
// system lets us). An existing read-only file is refused and left as it was, as on
// Windows, even for root. Not kept: further hard links to the replaced file, which keep
// the old contents, and its extended attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "text/utf.h"

namespace {

// The name on disk; empty when the text cannot name a file (a NUL inside would cut the
// name short and name another file).
std::string NativeName(const std::u16string& path) {
  if (path.find(u'\0') != std::u16string::npos) return {};
  return Utf16ToUtf8(path);
}

// The folder part of a name, with its trailing slash; empty for a bare name.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A name in `folder` that no save of ours or the user's is likely to use: a dot hides it
// from listings while it exists, and six letters and digits from the process, the clock
// and a counter keep two saves apart. The creation is exclusive, so a clash only costs
// another try.
std::string TemporaryName(const std::string& folder) {
  static std::uint64_t counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++counter << 20);
  // splitmix64's finaliser spreads every input bit over the letters.
  mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9u;
  mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBu;
  mix ^= mix >> 31;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = folder + ".quillane-";
  for (int i = 0; i < 6; ++i, mix /= 62) name += kLetters[mix % 62];
  return name;
}

// fsync that a file system without it (some FUSE ones) does not turn into a failure.
bool SyncToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

// Makes the rename itself durable. Not every file system can sync a folder, and the file
// is in place already, so the answer is not examined.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool BeginReplacement(const std::u16string& path, ReplacementFile& file) {
  file = ReplacementFile{};
  std::string target = NativeName(path);
  if (target.empty()) return false;

  // Saving over a link writes the file it leads to, as opening the name would; a link
  // that leads nowhere is not followed into a new file.
  struct stat old;
  if (::lstat(target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
    char* resolved = ::realpath(target.c_str(), nullptr);
    if (resolved == nullptr) return false;
    target = resolved;
    std::free(resolved);
  }
  bool exists = false;
  if (::stat(target.c_str(), &old) == 0) {
    // A file nobody may write is the read-only file of Windows: root would be let
    // through by the system, so the mode is asked here.
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 ||
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return false;
    }
    exists = true;
  } else if (errno != ENOENT) {
    return false;
  }
  // The target's UTF-16 name, for the commit; a resolved link's name must survive the
  // round trip to name the same file.
  const std::u16string targetName = Utf8ToUtf16(target);
  if (Utf16ToUtf8(targetName) != target) return false;

  const std::string folder = FolderOf(target);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryName(folder);
    // 0666 as a plain create gives: the umask and the folder's default ACL apply.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  if (exists) {
    // The owner first: a change of owner clears the set-user-ID bits that the mode sets.
    // Only root may give a file away; for anyone else the new file is their own.
    struct stat mine;
    if (::fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, -1, old.st_gid);
    }
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  std::FILE* stream = ok ? ::fdopen(fd, "wb") : nullptr;
  if (stream == nullptr) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  file.stream = stream;
  file.target = targetName;
  file.temporary = Utf8ToUtf16(temporary);
  return true;
}

bool CommitReplacement(ReplacementFile& file) {
  if (file.stream == nullptr) return false;
  // The last buffered bytes reach the file system only at the flush, and the disk only at
  // the sync: a full disk can show at either, or as late as the close (on network file
  // systems), and each answers.
  bool ok = std::fflush(file.stream) == 0 && !std::ferror(file.stream) &&
            SyncToDisk(::fileno(file.stream));
  if (std::fclose(file.stream) != 0) ok = false;
  file.stream = nullptr;
  const std::string temporary = Utf16ToUtf8(file.temporary);
  const std::string target = Utf16ToUtf8(file.target);
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
  file.temporary.clear();
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

void AbandonReplacement(ReplacementFile& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (!file.temporary.empty()) ::unlink(Utf16ToUtf8(file.temporary).c_str());
  file.temporary.clear();
}

char16_t PathSeparator() { return u'/'; }
