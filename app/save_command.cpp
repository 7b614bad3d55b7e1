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

}  // namespace saving

namespace {

bool IsSeparator(char16_t c) { return c == PathSeparator() || c == u'/'; }

// An export's message: the first of a save shows at once and starts the timer; the second
// waits in LastExportMessage for the timer's first tick.
void TakeExportMessage(const ExportOutcome& outcome) {
  using namespace saving;
  LastExportMessage = outcome.message;
  if (ExportMessageCount == 0) {
    SetStatusText(LastExportMessage);
    // Starting the timer drops any tick still waiting from an earlier save's timer (one
    // that fired while the chooser was open): this save's message keeps its full time.
    StartTimer(kMainWindow, kStatusTimer, kStatusMilliseconds);
  }
  ++ExportMessageCount;
}

}  // namespace

void SaveCommand(const SaveSource& source) {
  using namespace saving;
  const std::u16string initialFolder = SpecialFolderPath(kDesktopDirectory);
  SaveFolder = ChooseFolder(source.texts[kFolderPrompt], initialFolder);
  if (SaveFolder.empty()) return;  // cancelled: a sequence under way goes on as it was
  ExportMessageCount = 0;
  ExportSide = SavedSide(source.image);
  SaveFormats formats;
  for (int format = 0; format < kFileFormatCount; ++format) {
    formats[format] = ControlValue(kFormatCheckBoxes[format]) == 1;
  }
  ExportBaseName = SaveSnowflakeFiles(SaveFolder, source.depth, source.image, source.outline,
                                      source.texts, formats, TakeExportMessage);
}

void StatusTimerStep(const std::u16string& sizeText) {
  using namespace saving;
  if (ExportMessageCount == 2) {
    SetStatusText(LastExportMessage);
    ExportMessageCount = 1;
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
}
