// The program's start sequence and its end.
#include "app/quillane_main.h"

#include "app/display_scale.h"
#include "app/event_loop.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/save_command.h"
#include "facts/depth.h"
#include "facts/file_formats.h"
#include "facts/ui_texts.h"
#include "platform/language.h"
#include "platform/window.h"

namespace {

bool windowOpen = false;

}  // namespace

bool StartQuillane() {
  ResetDisplayScale();
  const std::u16string language = LanguageCode();
  shell::UiTexts = ChooseUiTexts(language);
  SetTextLanguage(UiLanguageTag(language));
  for (const FileFormatFacts& format : kFileFormats) {
    DeclareFileType(std::u16string(format.extension), std::string(format.mediaType));
  }
  // The texts are chosen before the scale is measured, and both before any window.
  shell::ScaleX = DisplayScaleX();
  shell::ScaleY = DisplayScaleY();
  // A finger gets the touch layout; the pointer, like the scale, is the one at start.
  shell::Layout = PrimaryPointerIsCoarse() ? LayoutKind::kTouch : LayoutKind::kDesktop;
  shell::OutlineList.clear();
  ReleaseRasterImage(shell::SnowflakeImage);
  // The window opens at the depth its address names, if it has one: the first picture is
  // that depth's, and the address says it in its own words.
  const std::u16string fragment = AddressFragment();
  shell::Iterations = DepthFromFragment(fragment, 0);
  shell::RenderCount = 0;
  ResetSaveCommand();
  windowOpen = OpenMainWindow();
  if (windowOpen && !fragment.empty()) ReplaceAddressFragment(DepthFragment(shell::Iterations));
  return windowOpen;
}

void ShutDownQuillane() {
  // The window goes first: the view stops showing the image before it is released.
  if (windowOpen) CloseWindow(kMainWindow);
  windowOpen = false;
  ReleaseRasterImage(shell::SnowflakeImage);
  shell::OutlineList.clear();
  shell::OutlineList.shrink_to_fit();
  ResetSaveCommand();
}

int QuillaneMain() {
  // A drag of the window's frame re-renders as it goes, even where the system holds the
  // thread for the whole drag.
  SetHeldThreadStep(DispatchWaitingEvents);
  if (StartQuillane()) RunEventLoop();
  ShutDownQuillane();
  SetHeldThreadStep(nullptr);
  return 0;
}

bool StartQuillaneInSystemLoop() {
  SetHeldThreadStep(DispatchWaitingEvents);
  if (StartQuillane()) {
    DrainEvents();
    return true;
  }
  ShutDownQuillane();
  SetHeldThreadStep(nullptr);
  return false;
}
