// The main window: its opening, its layout and its status line.
#include "app/main_window.h"

#include "app/program_state.h"
#include "app/render.h"
#include "facts/depth.h"
#include "geometry/window_layout.h"
#include "platform/language.h"
#include "platform/window.h"
#include "text/format.h"

namespace {

std::u16string Decimal(int value) { return FormatInteger(value, 0, u"0", u"", 3); }

}  // namespace

bool OpenMainWindow() {
  const float sx = shell::ScaleX, sy = shell::ScaleY;
  if (!OpenWindow(kMainWindow, OpeningInnerWidth(sx), OpeningInnerHeight(sy),
                  std::u16string(kProgramTitle))) {
    ShowMessageBox(std::u16string(kProgramTitle), std::u16string(kFatalWindowError));
    return false;
  }
  SetSmallestInnerSize(kMainWindow, SmallestClientWidth(sx), SmallestClientHeight(sy));
  // The first image comes before any control: the view is created with it.
  shell::SnowflakeImage = RenderSnowflake(shell::Iterations);

  const auto layout = MainWindowLayout(InnerWidth(kMainWindow), InnerHeight(kMainWindow), sx, sy);
  const auto& view = layout[kImageView];
  CreateImageView(kImageView, view.x, view.y, view.width, view.height, shell::SnowflakeImage);
  NameSnowflake();
  const auto& label = layout[kIterationsLabel];
  CreateStaticText(kIterationsLabel, label.x, label.y, label.width, label.height,
                   shell::UiTexts[kIterationsCaption]);
  const auto& spin = layout[kIterationsSpin];
  CreateSpinBox(kIterationsSpin, spin.x, spin.y, spin.width, spin.height, kLowestDepth,
                kHighestDepth);
  NameSpinArrows(kIterationsSpin, ArrowName(LanguageCode(), true),
                 ArrowName(LanguageCode(), false));
  SetControlValue(kIterationsSpin, shell::Iterations);
  for (int format = 0; format < kFileFormatCount; ++format) {
    const ControlNumber box = kFormatCheckBoxes[format];
    const auto& place = layout[box];
    CreateCheckBox(box, place.x, place.y, place.width, place.height,
                   shell::UiTexts[kFileFormats[format].caption]);
  }
  SetControlValue(kFormatCheckBoxes[kSvgFormat], 1);
  const auto& save = layout[kSaveButton];
  CreatePushButton(kSaveButton, save.x, save.y, save.width, save.height,
                   shell::UiTexts[kSaveCaption]);
  for (int control = 0; control < kControlCount; ++control) {
    SetAutomationId(control, std::u16string(kAutomationIds[control]));
  }
  CreateStatusBar(kMainWindow);
  SetStatusText(SizeText());
  FocusControl(kIterationsSpin);
  return true;
}

void RelayoutMainWindow() {
  const auto layout = MainWindowLayout(InnerWidth(kMainWindow), InnerHeight(kMainWindow),
                                       shell::ScaleX, shell::ScaleY);
  // The label and the boxes keep their sizes, the spin box's width is applied afresh,
  // and the image view never moves.
  const auto& label = layout[kIterationsLabel];
  MoveControl(kIterationsLabel, label.x, label.y, kUnchanged, kUnchanged);
  const auto& spin = layout[kIterationsSpin];
  MoveControl(kIterationsSpin, spin.x, spin.y, spin.width, kUnchanged);
  for (const ControlNumber box : kFormatCheckBoxes) {
    MoveControl(box, layout[box].x, layout[box].y, kUnchanged, kUnchanged);
  }
  const auto& save = layout[kSaveButton];
  MoveControl(kSaveButton, save.x, save.y, kUnchanged, kUnchanged);
  const auto& view = layout[kImageView];
  MoveControl(kImageView, kUnchanged, kUnchanged, view.width, view.height);
  ShowNewSnowflake();
  // Whatever the status line showed, a save message too: the save's timer goes on.
  SetStatusText(SizeText());
}

std::u16string SizeText() {
  const std::u16string fields =
      Decimal(shell::SnowflakeImage.width) + u"|" + Decimal(shell::SnowflakeImage.height);
  return FormatFields(StatusTemplate, fields, u"|");
}
