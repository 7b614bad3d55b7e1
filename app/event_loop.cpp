// The event loop: one event at a time, each handled to its end.
#include "app/event_loop.h"

#include "app/event_queue.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/render.h"
#include "app/save_command.h"
#include "facts/depth.h"
#include "platform/window.h"
#include "text/spin_field.h"

namespace {

// A control's event goes to the handler of what the control does in the window's table.
void DispatchControlEvent() {
  const int number = EventControl();
  if (number < 0 || number >= kControlCount) return;
  switch (kMainWindowControls[number].job) {
    case ControlJob::kSetsDepth:
      // The arrows raise other types as well; only a change of the field counts.
      if (EventType() == kChangeType) OnIterationsChange();
      break;
    case ControlJob::kSelectsFormat:
      OnFormatToggle();
      break;
    case ControlJob::kSaves:
      SaveCommand({shell::Iterations, shell::SnowflakeImage, shell::OutlineList, shell::UiTexts});
      break;
    case ControlJob::kShowsPicture:
    case ControlJob::kNamesField:
      break;
  }
}

}  // namespace

void DrainEvents() {
  while (FetchEvent() != kNothingPending) {
  }
}

bool DispatchEvent(int kind) {
  switch (kind) {
    case kControlEvent:
      DispatchControlEvent();
      return true;
    case kTimerEvent:
      if (EventTimer() == kStatusTimer) StatusTimerStep(SizeText());
      return true;
    case kSizeChange:
      RelayoutMainWindow();
      return true;
    case kAddressChange:
      OnAddressChange();
      return true;
    case kCloseRequest:
      return false;
    default:  // a system message that raised nothing of ours
      return true;
  }
}

void DispatchWaitingEvents() {
  while (PendingEventCount() > 0) {
    const int kind = FetchEvent();
    if (kind == kCloseRequest) {
      RaiseEvent({kCloseRequest, EventWindow(), 0, 0});
      return;
    }
    DispatchEvent(kind);
  }
}

void RunEventLoop() {
  DrainEvents();
  while (DispatchEvent(WaitEvent())) {
  }
}

void OnIterationsChange() {
  const int before = shell::Iterations;
  shell::Iterations = ControlValue(kIterationsSpin);
  // Setting the field raises one more change, which finds the text in order.
  const std::u16string text = ControlText(kIterationsSpin);
  const std::u16string tidy = TidySpinField(text, shell::Iterations);
  if (text != tidy) SetControlText(kIterationsSpin, tidy);
  ShowNewSnowflake();
  // The address follows the depth as it changes; until then it stays as it came, as the
  // user may have written it.
  if (shell::Iterations != before) ReplaceAddressFragment(DepthFragment(shell::Iterations));
}

void OnAddressChange() {
  const std::u16string fragment = AddressFragment();
  const int held = ControlValue(kIterationsSpin);
  const int depth = DepthFromFragment(fragment, held);
  if (depth != held || ControlText(kIterationsSpin) != SpinFieldDecimal(depth)) {
    // As if typed into the field: its change draws the depth.
    SetControlValue(kIterationsSpin, depth);
  }
  // The address says the depth in force in its own words, whatever the fragment said.
  if (!fragment.empty()) ReplaceAddressFragment(DepthFragment(depth));
}

void OnFormatToggle() {
  // Every box is read afresh: the button's state follows them, never its own past.
  bool anyChecked = false;
  for (const WindowControl& control : kMainWindowControls) {
    if (control.job == ControlJob::kSelectsFormat) {
      anyChecked = anyChecked || ControlValue(control.number) == 1;
    }
  }
  EnableControl(MainWindowControl(ControlJob::kSaves), anyChecked);
}
