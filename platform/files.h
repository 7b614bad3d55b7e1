// Files by name. Names are UTF-16; each back end hands them to its system in its own form.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A file's new contents, written under a temporary name in the file's own folder. The file
// of the name keeps its old contents until the new ones are complete and on the disk, and
// then the new file takes its place in one step: a save that fails half-way (a full disk)
// destroys nothing.
struct ReplacementFile {
  std::FILE* stream = nullptr;  // the new contents go here, as bytes
  std::u16string target;        // the file that the commit replaces or creates
  std::u16string temporary;     // the new contents' name until the commit
};

// Creates the temporary file beside `path`, with the permissions (on Windows the
// attributes) the file of `path` has, or those of a plain new file. False, with nothing
// created, when `path` names a folder or an existing file that cannot be written (a
// read-only one is refused even for root, as Windows refuses it), or when no file can be
// made in its folder. On POSIX systems a symbolic link is followed: the file it leads
// to is the one replaced.
bool BeginReplacement(const std::u16string& path, ReplacementFile& file);

// Flushes the new contents to the disk, closes them and puts them in the target's place.
// False when any of that fails; the temporary file is removed then and the target is as
// it was. The stream is closed either way.
bool CommitReplacement(ReplacementFile& file);

// Closes and removes the temporary file; the target stays as it was.
void AbandonReplacement(ReplacementFile& file);

// Makes `size` bytes the contents of the file, through a replacement. Answers true when
// the file holds exactly them; false leaves an existing file as it was and no new one.
bool ReplaceFileContents(const std::u16string& path, const void* bytes, std::size_t size);

// The separator between a folder and a name on this system.
char16_t PathSeparator();
