// The save command and its status timer.
#include "app/save_command.h"

#include "app/main_window.h"
#include "export/save_files.h"
#include "platform/files.h"
#include "platform/window.h"

namespace saving {

std::u16string SaveFolder;
int ExportSide = 0;
std::u16string ExportBaseName;
std::u16string LastExportMessage;
int ExportMessageCount = 0;
std::deque<std::u16string> WaitingExportMessages;

}  // namespace saving

namespace {

bool IsSeparator(char16_t c) { return c == PathSeparator() || c == u'/'; }

void TakeExportOutcome(const ExportOutcome& outcome) { TakeExportMessage(outcome.message); }

}  // namespace

void TakeExportMessage(const std::u16string& message) {
  using namespace saving;
  LastExportMessage = message;
  if (ExportMessageCount == 0) {
    SetStatusText(LastExportMessage);
    // Starting the timer drops any tick still waiting from an earlier save's timer (one
    // that fired while the chooser was open): this save's message keeps its full time.
    StartTimer(kMainWindow, kStatusTimer, kStatusMilliseconds);
  } else {
    WaitingExportMessages.push_back(message);
  }
  ++ExportMessageCount;
}

void SaveCommand(const SaveSource& source) {
  using namespace saving;
  const std::u16string initialFolder = SpecialFolderPath(kDesktopDirectory);
  SaveFolder = ChooseFolder(source.texts[kFolderPrompt], initialFolder);
  if (SaveFolder.empty()) return;  // cancelled: a sequence under way goes on as it was
  ExportMessageCount = 0;
  WaitingExportMessages.clear();
  ExportSide = SavedSide(source.image);
  SaveFormats formats;
  for (int format = 0; format < kFileFormatCount; ++format) {
    formats[format] = ControlValue(FormatCheckBoxOf(format)) == 1;
  }
  ExportBaseName = SaveSnowflakeFiles(SaveFolder, source.depth, source.image, source.outline,
                                      source.texts, formats, TakeExportOutcome);
}

void StatusTimerStep(const std::u16string& sizeText) {
  using namespace saving;
  // A message still waits while two or more are not yet retired: the one showing and it.
  if (ExportMessageCount >= 2 && !WaitingExportMessages.empty()) {
    SetStatusText(WaitingExportMessages.front());
    WaitingExportMessages.pop_front();
    --ExportMessageCount;
    return;
  }
  SetStatusText(sizeText);
  StopTimer(kMainWindow, kStatusTimer);
}

std::u16string SpecialFolderPath(int folder) {
  if (folder != kDesktopDirectory) return u"";
  std::u16string path = DesktopFolder();
  // A root alone keeps its separator: without it, it would name no folder.
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  return path;
}

void ResetSaveCommand() {
  using namespace saving;
  SaveFolder.clear();
  ExportSide = 0;
  ExportBaseName.clear();
  LastExportMessage.clear();
  ExportMessageCount = 0;
  WaitingExportMessages.clear();
}
