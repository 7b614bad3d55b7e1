// The save command: a folder from the user, the files, and their messages in the status
// line, each for the status time, before the size text returns.
#pragma once

#include <deque>
#include <string>

#include "facts/ui_texts.h"
#include "geometry/outline.h"
#include "geometry/raster_image.h"

// The status timer: timer 0 of the main window, ticking every kStatusMilliseconds (how
// long each save message stays) until removed.
inline constexpr int kStatusTimer = 0;
inline constexpr int kStatusMilliseconds = 2000;

// The shell folder number of the user's desktop folder: Windows' own number for it
// (CSIDL_DESKTOPDIRECTORY).
inline constexpr int kDesktopDirectory = 16;

// The save command's own program-wide state; empty or zero at start.
namespace saving {

extern std::u16string SaveFolder;         // ends in the separator; empty after a cancel
extern int ExportSide;                    // the side in the last save's names
extern std::u16string ExportBaseName;     // the last save's base name
extern std::u16string LastExportMessage;  // the message of the last export
extern int ExportMessageCount;            // this save's messages not yet retired
// This save's messages after the first that the status line has not shown yet, in order.
extern std::deque<std::u16string> WaitingExportMessages;

}  // namespace saving

// What a save takes from the program at the moment the user saves.
struct SaveSource {
  int depth;
  const RasterImage& image;
  const OutlineList& outline;
  const UiTextTable& texts;
};

// Asks for a folder (starting at the desktop) and writes the files the format boxes
// select; the first message shows at once and the status timer starts afresh. A cancel
// changes nothing.
void SaveCommand(const SaveSource& source);

// One written file's message into the status sequence: the first of a save shows at once
// and starts the status timer afresh; each later one waits its turn.
void TakeExportMessage(const std::u16string& message);

// A tick of the status timer: the next waiting message of a save, else the size text and
// the timer removed.
void StatusTimerStep(const std::u16string& sizeText);

// The path of a shell folder without trailing separators, or empty; only the desktop
// folder (kDesktopDirectory) is known.
std::u16string SpecialFolderPath(int folder);

// Everything empty or zero, as at start.
void ResetSaveCommand();
