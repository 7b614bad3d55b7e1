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
  SetSmallestInnerSize(kMainWindow, SmallestClientWidth(sx, shell::Layout),
                       SmallestClientHeight(sy, shell::Layout));
  // The first image comes before any control: the view is created with it.
  shell::SnowflakeImage = RenderSnowflake(shell::Iterations);

  const auto layout =
      MainWindowLayout(InnerWidth(kMainWindow), InnerHeight(kMainWindow), sx, sy, shell::Layout);
  for (const WindowControl& control : kMainWindowControls) {
    const ControlGeometry& place = layout[control.number];
    const std::u16string text =
        control.text == kNoText ? std::u16string() : shell::UiTexts[control.text];
    switch (control.kind) {
      case ControlKind::kImageView:
        CreateImageView(control.number, place.x, place.y, place.width, place.height,
                        shell::SnowflakeImage);
        NameSnowflake();
        break;
      case ControlKind::kStaticText:
        CreateStaticText(control.number, place.x, place.y, place.width, place.height, text);
        break;
      case ControlKind::kSpinBox:
        CreateSpinBox(control.number, place.x, place.y, place.width, place.height, kLowestDepth,
                      kHighestDepth);
        NameSpinArrows(control.number, ArrowName(LanguageCode(), true),
                       ArrowName(LanguageCode(), false));
        SetControlValue(control.number, shell::Iterations);
        break;
      case ControlKind::kCheckBox:
        CreateCheckBox(control.number, place.x, place.y, place.width, place.height, text);
        break;
      case ControlKind::kPushButton:
        CreatePushButton(control.number, place.x, place.y, place.width, place.height, text);
        break;
    }
    // The label that names this control, made before it, is told to the toolkit now that
    // both exist.
    for (const WindowControl& label : kMainWindowControls) {
      if (label.names == control.number) SetControlLabel(control.number, label.number);
    }
  }
  for (const WindowControl& control : kMainWindowControls) {
    if (control.checkedAtStart) SetControlValue(control.number, 1);
  }
  for (const WindowControl& control : kMainWindowControls) {
    SetAutomationId(control.number, std::u16string(control.id));
  }
  CreateStatusBar(kMainWindow);
  SetStatusText(SizeText());
  FocusControl(MainWindowControl(ControlJob::kSetsDepth));
  return true;
}

void RelayoutMainWindow() {
  const auto layout = MainWindowLayout(InnerWidth(kMainWindow), InnerHeight(kMainWindow),
                                       shell::ScaleX, shell::ScaleY, shell::Layout);
  // Each control takes what the table says of its new place and keeps the rest: the label
  // and the boxes keep their sizes, the spin box's width is applied afresh, and the image
  // view never moves. The picture's view comes last, right before its new image.
  const auto relayout = [&](const WindowControl& control) {
    const ControlGeometry& place = layout[control.number];
    const bool moves = (control.relayout & kPlace) != 0;
    MoveControl(control.number, moves ? place.x : kUnchanged, moves ? place.y : kUnchanged,
                (control.relayout & kWidth) != 0 ? place.width : kUnchanged,
                (control.relayout & kHeight) != 0 ? place.height : kUnchanged);
  };
  for (const WindowControl& control : kMainWindowControls) {
    if (control.job != ControlJob::kShowsPicture) relayout(control);
  }
  for (const WindowControl& control : kMainWindowControls) {
    if (control.job == ControlJob::kShowsPicture) relayout(control);
  }
  ShowNewSnowflake();
  // Whatever the status line showed, a save message too: the save's timer goes on.
  SetStatusText(SizeText());
}

int MainWindowControl(ControlJob job) {
  for (const WindowControl& control : kMainWindowControls) {
    if (control.job == job) return control.number;
  }
  return kNoControl;
}

int FormatCheckBoxOf(int format) {
  for (const WindowControl& control : kMainWindowControls) {
    if (control.job == ControlJob::kSelectsFormat && control.format == format) {
      return control.number;
    }
  }
  return kNoControl;
}

std::u16string SizeText() {
  const std::u16string fields =
      Decimal(shell::SnowflakeImage.width) + u"|" + Decimal(shell::SnowflakeImage.height);
  return FormatFields(StatusTemplate, fields, u"|");
}
