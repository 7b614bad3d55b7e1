// The command-line exporter: its arguments, and the run that writes the files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "facts/file_formats.h"
#include "facts/ui_texts.h"
#include "geometry/window_layout.h"

struct ExportRequest {
  int depth = 0;
  int clientWidth = OpeningInnerWidth(1.0f);  // the window as it opens at 96 dpi
  int clientHeight = OpeningInnerHeight(1.0f);
  int dpiX = 96;
  int dpiY = 96;
  LayoutKind layout = LayoutKind::kDesktop;  // --touch: the window laid out for a finger
  SaveFormats formats = AllFormats();        // every format unless some are named
  std::u16string outputFolder = u".";
  bool help = false;
};

// Reads the arguments (without the program's name). False, with a one-line reason,
// when they are not usable: nothing may be written then.
bool ParseExportArguments(const std::vector<std::u16string>& arguments, ExportRequest& request,
                          std::u16string& reason);

// The text that --help prints.
std::u16string ExportUsage();

// Renders and writes the files of the request, printing one message per file to
// stdout. Answers the exit code: 0 when every file was written, 1 when one was not,
// 2 (with the reason on stderr) when the image cannot be made.
int RunExport(const ExportRequest& request, const UiTextTable& texts);

// --batch: the exports that `input` lists, one per line, each line the options of one run as
// the command line takes them (words apart by blanks; double quotes keep blanks in a word),
// run one after the other in this one process. Blank lines and lines that begin with '#'
// are skipped. Every line is read and checked first: one that is not usable is named with
// its number on stderr and nothing is written (2). Otherwise answers the highest of the
// runs' exit codes.
int RunExportBatch(std::FILE* input, const UiTextTable& texts);

// The whole program: arguments in, exit code out.
int ExportMain(const std::vector<std::u16string>& arguments);
