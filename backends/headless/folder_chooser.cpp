// The folder chooser and the desktop folder of the headless back end.
//
// Implemented: a chooser that records its prompt and initial folder and answers what the
// test scripted (a cancel when nothing is), running the test's action while it is open.
// Not implemented: any look of a chooser; the folder is never checked on disk.
#include "backends/headless/state.h"
#include "platform/files.h"

using headless::detail::S;

std::u16string ChooseFolder(const std::u16string& prompt, const std::u16string& initialFolder) {
  auto& s = S();
  s.choosers.push_back({prompt, initialFolder});
  if (s.answers.empty()) return u"";
  headless::detail::ChooserAnswer answer = std::move(s.answers.front());
  s.answers.pop_front();
  if (answer.whileOpen) answer.whileOpen();
  std::u16string folder = std::move(answer.folder);
  // The chooser's answer ends in the separator.
  if (!folder.empty() && folder.back() != u'/' && folder.back() != PathSeparator()) {
    folder += PathSeparator();
  }
  return folder;
}

std::u16string DesktopFolder() { return S().desktop; }

void DeclareFileType(const std::u16string& extension, const std::string& mediaType) {
  S().fileTypes[extension] = mediaType;
}

namespace headless {

void SetDesktopFolder(std::u16string folder) { S().desktop = std::move(folder); }

std::string FileType(const std::u16string& extension) {
  const auto found = S().fileTypes.find(extension);
  return found == S().fileTypes.end() ? std::string() : found->second;
}
const std::vector<ChooserRequest>& ChooserRequests() { return S().choosers; }

void AnswerChooser(std::u16string folder, std::function<void()> whileOpen) {
  S().answers.push_back({std::move(folder), std::move(whileOpen)});
}

int UnusedChooserAnswers() { return static_cast<int>(S().answers.size()); }

}  // namespace headless
