// Replacing a file's contents from memory, the same way on every system.
#include "platform/files.h"

bool ReplaceFileContents(const std::u16string& path, const void* bytes, std::size_t size) {
  ReplacementFile file;
  if (!BeginReplacement(path, file)) return false;
  if (size > 0 && std::fwrite(bytes, 1, size, file.stream) != size) {
    AbandonReplacement(file);
    return false;
  }
  return CommitReplacement(file);
}
