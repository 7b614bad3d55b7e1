// Files by name: replacing contents through a temporary file, refusing what cannot be
// written, keeping the old file until the new one is complete, names beyond ASCII.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Names = std::vector<std::string>;

// Hands over the path in UTF-16 and the string's bytes with their count, so an empty string writes
// zero bytes rather than nothing at all.
bool Replace(const std::filesystem::path& file, const std::string& bytes) {
  return ReplaceFileContents(file.u16string(), bytes.data(), bytes.size());
}

// Each content is shorter than the last, so the file must be cut to the new length. Had "short"
// been written over "a longer first content" in place, the read would give "shortger first
// content".
TEST(Files, ReplaceCreatesAndReplacesLeavingNothingElse) {
  TestFolder folder;
  const auto file = folder.Path() / "a.txt";
  ASSERT_TRUE(Replace(file, "a longer first content"));
  EXPECT_EQ(ReadBytes(file), "a longer first content");
  ASSERT_TRUE(Replace(file, "short"));
  EXPECT_EQ(ReadBytes(file), "short");
  ASSERT_TRUE(Replace(file, ""));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(Listing(folder.Path()), Names{"a.txt"});
}

TEST(Files, TheOldFileStaysWholeUntilTheCommit) {
  TestFolder folder;
  const auto file = folder.Path() / "Quillane_0_0280x0280.png";
  WriteBytes(file, "the older save");

  // The same ReplacementFile is reused below for a second replacement after the commit, so Begin
  // must accept one that was already committed.
  ReplacementFile replacement;
  ASSERT_TRUE(BeginReplacement(file.u16string(), replacement));
  ASSERT_NE(replacement.stream, nullptr);
  EXPECT_EQ(std::filesystem::path(replacement.temporary).parent_path(), folder.Path());
  ASSERT_EQ(std::fwrite("new", 1, 3, replacement.stream), 3u);
  // The flush puts "new" on disk first, so the next read can show that the writes reach only the
  // temporary file and not the one being replaced.
  std::fflush(replacement.stream);
  EXPECT_EQ(ReadBytes(file), "the older save");
  EXPECT_EQ(Listing(folder.Path()).size(), 2u);  // the temporary file beside it
  ASSERT_TRUE(CommitReplacement(replacement));
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(Listing(folder.Path()), Names{"Quillane_0_0280x0280.png"});

  // Abandoned half-way: the file keeps what it had, and the temporary file goes.
  ASSERT_TRUE(BeginReplacement(file.u16string(), replacement));
  ASSERT_EQ(std::fwrite("lost", 1, 4, replacement.stream), 4u);
  // Abandoning leaves the stream null, as the next line checks. The listing then shows the
  // temporary file gone and the named file untouched.
  AbandonReplacement(replacement);
  EXPECT_EQ(replacement.stream, nullptr);
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(Listing(folder.Path()), Names{"Quillane_0_0280x0280.png"});
}

// The folder is made only after BeginReplacement succeeds, so Begin sees a free name and only the
// commit can fail. The listing holding just "a.svg" shows the temporary file was removed on that
// failure.
TEST(Files, ACommitThatFailsRemovesTheNewContents) {
  TestFolder folder;
  const auto file = folder.Path() / "a.svg";
  ReplacementFile replacement;
  ASSERT_TRUE(BeginReplacement(file.u16string(), replacement));
  ASSERT_EQ(std::fwrite("new", 1, 3, replacement.stream), 3u);
  // A folder that took the name meanwhile cannot be replaced by a file.
  std::filesystem::create_directory(file);
  EXPECT_FALSE(CommitReplacement(replacement));
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_EQ(Listing(folder.Path()), Names{"a.svg"});
}

// Each refusal must change nothing on disk. The final listing holds only what the test made
// itself: no "missing" folder and no temporary files.
TEST(Files, WhatCannotBeWrittenIsLeftAsItWas) {
  TestFolder folder;
  EXPECT_FALSE(Replace(folder.Path() / "missing" / "a.txt", "x"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));

  const auto locked = folder.Path() / "read-only.txt";
  WriteBytes(locked, "keep me");
  MakeReadOnly(locked);
  EXPECT_FALSE(Replace(locked, "lost"));  // also when the tests run as root
  ReplacementFile replacement;
  EXPECT_FALSE(BeginReplacement(locked.u16string(), replacement));
  EXPECT_EQ(replacement.stream, nullptr);
  EXPECT_EQ(ReadBytes(locked), "keep me");

  const auto sub = folder.Path() / "a folder";
  std::filesystem::create_directory(sub);
  EXPECT_FALSE(Replace(sub, "a folder is not a file"));
  EXPECT_TRUE(std::filesystem::is_directory(sub));
  // An empty name is refused.
  EXPECT_FALSE(ReplaceFileContents(u"", "x", 1));
  const std::u16string cut = (folder.Path() / "name").u16string();
  // A name with a NUL inside it is refused as a whole. The listing below holds no file called
  // "name", so nothing was written under the part before the NUL.
  EXPECT_FALSE(ReplaceFileContents(cut + u'\0' + u"tail.png", "x", 1));

  EXPECT_EQ(Listing(folder.Path()), (Names{"a folder", "read-only.txt"}));
}

TEST(Files, NamesBeyondAsciiWork) {
  TestFolder folder;
  // The folder's name comes from a UTF-16 literal and mixes umlauts, a symbol and CJK characters.
  // The file name is joined in UTF-16 with PathSeparator, the form ReplaceFileContents takes.
  const std::filesystem::path sub = folder.Path() / std::filesystem::path(u"Schneeflöckchen ❄ 雪");
  std::filesystem::create_directory(sub);
  const std::u16string name = sub.u16string() + PathSeparator() + u"Flocke.txt";
  ASSERT_TRUE(ReplaceFileContents(name, "snow", 4));
  EXPECT_EQ(ReadBytes(sub / "Flocke.txt"), "snow");
  ASSERT_TRUE(ReplaceFileContents(name, "flake", 5));
  EXPECT_EQ(ReadBytes(sub / "Flocke.txt"), "flake");
  EXPECT_EQ(Listing(sub), Names{"Flocke.txt"});
}

#ifndef _WIN32
// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits.
mode_t Mode(const std::filesystem::path& file) {
  struct stat status;
  EXPECT_EQ(::stat(file.c_str(), &status), 0);
  return status.st_mode & 07777;
}

TEST(Files, AReplacedFileKeepsItsModeAndANewOneGetsThePlainOne) {
  TestFolder folder;
  // umask can only be read by setting it, so it is set to 0 and then restored at once. With a mask
  // of 022 the new file is expected at 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_TRUE(Replace(folder.Path() / "new.svg", "x"));
  EXPECT_EQ(Mode(folder.Path() / "new.svg"), 0666 & ~mask);

  // Private, group-writable, executable: each survives being replaced.
  for (const mode_t mode : {0600, 0660, 0644, 0755, 0640}) {
    SCOPED_TRACE(mode);
    const auto file = folder.Path() / "kept.png";
    WriteBytes(file, "old");
    // The mode is set with chmod after the file is written, so the umask has no part in it.
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(Replace(file, "new contents"));
    EXPECT_EQ(Mode(file), mode);
    EXPECT_EQ(ReadBytes(file), "new contents");
  }
}

TEST(Files, RootReplacingAnotherUsersFileLeavesItTheirs) {
  // Giving a file another owner needs an effective user id of 0, so the test is skipped for anyone
  // else.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TestFolder folder;
  const auto file = folder.Path() / "theirs.png";
  WriteBytes(file, "old");
  // The file is given to user and group 65534, which are not root's, so the test can see whether
  // the replacement gives it back to root.
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  ASSERT_TRUE(Replace(file, "new"));
  struct stat status;
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadBytes(file), "new");
}

TEST(Files, ALinkIsFollowedToTheFileItLeadsTo) {
  TestFolder folder;
  std::filesystem::create_directory(folder.Path() / "real");
  const auto real = folder.Path() / "real" / "picture.png";
  WriteBytes(real, "old");
  const auto link = folder.Path() / "link.png";
  std::filesystem::create_symlink(real, link);
  // Replacing through the link must leave the link a link and change the file it leads to. The
  // listing of "real" shows no file left beside the target.
  ASSERT_TRUE(Replace(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
  EXPECT_EQ(Listing(folder.Path() / "real"), Names{"picture.png"});

  // A link that leads nowhere makes no file at its end.
  const auto dangling = folder.Path() / "dangling.png";
  std::filesystem::create_symlink(folder.Path() / "nowhere" / "x.png", dangling);
  // The replacement fails, and the listing shows that neither a "nowhere" folder nor any other
  // file was created.
  EXPECT_FALSE(Replace(dangling, "new"));
  EXPECT_EQ(Listing(folder.Path()), (Names{"dangling.png", "link.png", "real"}));
}
#endif

}  // namespace
