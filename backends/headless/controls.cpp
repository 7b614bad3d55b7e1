// The controls of the headless back end, and the user's input on them.
//
// Implemented: every control operation of the toolkit header; clicks, the spin box's
// arrows and keys, typing at a caret, Tab and Shift+Tab among the enabled controls that
// take the focus, in creation order.
// A screen reader's names as the model of what the window systems give (ControlState).
// Not implemented: fonts, painting, the mouse anywhere but on a control's middle.
#include <algorithm>
#include <array>

#include "app/event_queue.h"
#include "backends/headless/state.h"
#include "text/format.h"
#include "text/spin_field.h"

using headless::ControlKind;
using headless::ControlState;
using headless::detail::S;

namespace {

// Answers null both for a number outside the table and for a slot whose kind is None, which covers
// numbers never created and those cleared by CloseWindow, so every caller needs only the one null
// check.
ControlState* Find(int control) {
  if (control < 0 || control >= kMaxControls) return nullptr;
  ControlState& state = S().controls[control];
  return state.kind == ControlKind::None ? nullptr : &state;
}

// Puts a control event for the main window on the program's queue, carrying the control's number
// and the notification type.
void Report(int control, int type) { RaiseEvent({kControlEvent, kMainWindow, control, type}); }

// Every change of the field's text is a change event, whoever made it; the value
// follows the text as every system's spin box reads it.
void SetField(ControlState& spin, std::u16string text) {
  spin.text = std::move(text);
  // The value is recomputed from the new text, the range and the old value, so a direct text
  // change and the typing below update both together.
  spin.value = SpinFieldValue(spin.text, spin.lowest, spin.highest, spin.value);
  Report(S().spin, kChangeType);
}

// Moves the single spin box's value by `by` steps through SpinFieldStep, rewrites its field, and
// leaves the caret at the end with nothing selected.
void Step(int by) {
  ControlState* spin = Find(S().spin);
  if (spin == nullptr || !spin->enabled) return;
  const int next = SpinFieldStep(spin->value, by, spin->lowest, spin->highest);
  // When the step leaves the value unchanged and the field already shows that value, returning
  // here raises no change event and keeps the caret where it was.
  if (next == spin->value && spin->text == SpinFieldDecimal(next)) return;  // at the range's end
  spin->value = next;
  SetField(*spin, SpinFieldDecimal(next));
  S().caret = spin->text.size();
  S().fieldSelected = false;
}

// Numbers outside the table, and any call while the window is closed, create nothing.
void Create(int control, ControlKind kind, int x, int y, int width, int height,
            std::u16string text) {
  if (control < 0 || control >= kMaxControls || !S().open) return;
  ControlState& state = S().controls[control];
  // Resetting the slot keeps a re-created number from inheriting the old control's value, focus
  // flags or image.
  state = ControlState{};
  std::vector<int>& order = S().creationOrder;
  // Erasing before appending keeps each number in the order once; a re-created control moves to
  // the end of the Tab order.
  std::erase(order, control);
  order.push_back(control);
  state.kind = kind;
  state.x = x;
  state.y = y;
  state.width = width;
  state.height = height;
  state.text = std::move(text);
  state.name = OneLine(state.text);
}

// Only enabled spin boxes, check boxes and push buttons take the focus; image views and static
// texts never do.
bool TakesFocus(int control) {
  const ControlState* state = Find(control);
  return state != nullptr && state->enabled &&
         (state->kind == ControlKind::SpinBox || state->kind == ControlKind::CheckBox ||
          state->kind == ControlKind::PushButton);
}

// Tab goes through the controls in the order they were made, as a window system's does.
void MoveFocus(int direction) {
  const std::vector<int>& order = S().creationOrder;
  const int count = static_cast<int>(order.size());
  if (count == 0) return;
  const auto at = std::find(order.begin(), order.end(), S().focused);
  // With no focused control, or one missing from the order, the search starts from the first
  // created control.
  const int start = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  for (int k = 1; k <= count; ++k) {
    // The extra `+ count` keeps the index non-negative for Shift+Tab. With order [3, 5, 7] and 3
    // focused, direction -1 and k = 1 give ((0 - 1) % 3 + 3) % 3 = 2, which is control 7.
    const int next = order[((start + direction * k) % count + count) % count];
    // The loop tries all `count` positions and ends at the start itself, so when nothing else
    // takes the focus it stays where it was.
    if (TakesFocus(next)) {
      FocusControl(next);
      return;
    }
  }
}

}  // namespace

void CreateImageView(int control, int x, int y, int width, int height, const RasterImage& image) {
  Create(control, ControlKind::ImageView, x, y, width, height, u"");
  // Runs after Create, so the view's size becomes the image's size. If Create refused, Find fails
  // and nothing is recorded.
  SetImageViewImage(control, image);
}

void SetImageViewImage(int control, const RasterImage& image) {
  ControlState* view = Find(control);
  if (view == nullptr || view->kind != ControlKind::ImageView) return;
  // The view keeps the image's address and a separate record of its pixel buffer at this moment,
  // so a test can tell whether the same image object later points at other pixel memory.
  view->image = &image;
  view->shownPixels = image.pixels.get();
  ++view->imageHandOvers;
  view->width = image.width;
  view->height = image.height;
}

void SetImageViewName(int control, const std::u16string& name) {
  ControlState* view = Find(control);
  // Setting the name it already has is no change: nameChanges counts only real announcements.
  if (view == nullptr || view->kind != ControlKind::ImageView || view->name == name) return;
  view->name = name;
  ++view->nameChanges;
}

void CreateStaticText(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  Create(control, ControlKind::StaticText, x, y, width, height, text);
}

void CreateSpinBox(int control, int x, int y, int width, int height, int lowest, int highest) {
  Create(control, ControlKind::SpinBox, x, y, width, height, u"");
  // The state remembers one spin box, so a later spin box takes over the keys, the typing and the
  // arrows.
  if (ControlState* spin = Find(control)) {
    S().spin = control;
    spin->lowest = lowest;
    spin->highest = highest;
    // Zero clamped into the range: lowest 5 and highest 20 give 5, while -10 and 10 give 0. The
    // field stays empty and no event is raised.
    spin->value = std::clamp(0, lowest, highest);
  }
}

void SetControlLabel(int field, int label) {
  ControlState* named = Find(field);
  const ControlState* text = Find(label);
  if (named == nullptr || text == nullptr || text->kind != ControlKind::StaticText) return;
  // The label's name is copied once; a later change to the label's text does not follow.
  named->name = text->name;
}

void NameSpinArrows(int control, const std::u16string& up, const std::u16string& down) {
  ControlState* spin = Find(control);
  if (spin == nullptr || spin->kind != ControlKind::SpinBox) return;
  spin->upArrowName = up;
  spin->downArrowName = down;
}

void CreateCheckBox(int control, int x, int y, int width, int height, const std::u16string& text) {
  Create(control, ControlKind::CheckBox, x, y, width, height, text);
}

void CreatePushButton(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  Create(control, ControlKind::PushButton, x, y, width, height, text);
}

void MoveControl(int control, int x, int y, int width, int height) {
  ControlState* state = Find(control);
  if (state == nullptr) return;
  // kUnchanged leaves that one coordinate or size as it is, so a caller can move a control without
  // resizing it.
  if (x != kUnchanged) state->x = x;
  if (y != kUnchanged) state->y = y;
  if (width != kUnchanged) state->width = width;
  if (height != kUnchanged) state->height = height;
}

void EnableControl(int control, bool enabled) {
  ControlState* state = Find(control);
  if (state == nullptr) return;
  state->enabled = enabled;
  // Disabling the focused control leaves no control focused; the focus does not move on to the
  // next one.
  if (!enabled && S().focused == control) S().focused = -1;
}

bool ControlEnabled(int control) {
  const ControlState* state = Find(control);
  return state != nullptr && state->enabled;
}

void FocusControl(int control) {
  // The TakesFocus check means Find below cannot fail.
  if (!TakesFocus(control)) return;
  S().focused = control;
  if (control == S().spin) {
    // Focus by the program or by Tab selects the field, as an edit field does.
    S().caret = Find(control)->text.size();
    S().fieldSelected = true;
  }
}

// Kept as an automation tool would find it (ControlState::automationId).
void SetAutomationId(int control, const std::u16string& id) {
  if (ControlState* state = Find(control)) state->automationId = id;
}

void SetControlValue(int control, int value) {
  ControlState* state = Find(control);
  if (state == nullptr) return;
  if (state->kind == ControlKind::SpinBox) {
    // A spin box's value is clamped, its field is rewritten and a change event is raised through
    // SetField. The caret goes to the end, but an existing selection is kept.
    state->value = std::clamp(value, state->lowest, state->highest);
    SetField(*state, SpinFieldDecimal(state->value));
    S().caret = state->text.size();
  } else if (state->kind == ControlKind::CheckBox) {
    state->value = value != 0 ? 1 : 0;  // setting the state is no click: no event
  }
}

int ControlValue(int control) {
  const ControlState* state = Find(control);
  // A missing control reads as 0, the same as an unchecked box.
  return state == nullptr ? 0 : state->value;
}

void SetControlText(int control, const std::u16string& text) {
  ControlState* state = Find(control);
  if (state == nullptr) return;
  if (state->kind == ControlKind::SpinBox) {
    SetField(*state, text);
    S().caret = state->text.size();
    S().fieldSelected = false;
  } else {
    // For the other kinds only the text changes; the screen reader's name stays the one taken at
    // creation.
    state->text = text;
  }
}

std::u16string ControlText(int control) {
  const ControlState* state = Find(control);
  return state == nullptr ? std::u16string() : state->text;
}

namespace headless {

const ControlState& Control(int control) {
  // Unknown numbers get a shared empty state of kind None, so callers always receive a reference.
  static const ControlState none;
  const ControlState* state = Find(control);
  return state == nullptr ? none : *state;
}

int FocusedControl() { return S().focused; }

void Click(int control) {
  ControlState* state = Find(control);
  if (state == nullptr || !state->enabled) return;
  // The focus moves before the click's event, so the program sees the clicked control already
  // focused. A spin box's click selects its field and reports nothing.
  if (TakesFocus(control)) FocusControl(control);
  switch (state->kind) {
    case ControlKind::CheckBox:
      // Toggles 0 and 1.
      state->value = 1 - state->value;
      Report(control, 0);
      break;
    case ControlKind::PushButton:
      Report(control, 0);
      break;
    default:  // the image view and the label report nothing the program handles
      break;
  }
}

void ClickSpinArrow(bool up) {
  ControlState* spin = Find(S().spin);
  if (spin == nullptr || !spin->enabled) return;
  FocusControl(S().spin);
  // The arrow's notification is raised before the step, so it reaches the program even at the end
  // of the range, where Step changes nothing.
  Report(S().spin, 1);  // the arrow's own notification, not a change of the field
  Step(up ? 1 : -1);
}

void ReplaceSpinText(std::u16string_view typed) {
  if (Find(S().spin) == nullptr) return;
  FocusControl(S().spin);
  S().fieldSelected = true;
  Type(typed);
}

// Only the focused spin box takes typing. Each character is its own edit: typing "12" over a
// selected "5" gives "1" and then "12", which raises two change events.
void Type(std::u16string_view typed) {
  auto& s = S();
  ControlState* spin = Find(S().spin);
  if (spin == nullptr || s.focused != s.spin) return;
  for (char16_t c : typed) {
    std::u16string text = spin->text;
    if (s.fieldSelected) {
      text.clear();
      s.caret = 0;
      s.fieldSelected = false;
    }
    // The clamp keeps the insertion position inside the text even if the caret was left past its
    // end.
    s.caret = std::min(s.caret, text.size());
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(s.caret), c);
    // The new caret is computed before SetField and stored after it, so the caret ends just after
    // the inserted character.
    const std::size_t caret = s.caret + 1;
    SetField(*spin, std::move(text));
    s.caret = caret;
  }
}

void Press(Key key) {
  auto& s = S();
  // Tab and Shift+Tab work whatever has the focus; the other keys act only on a focused spin box.
  if (key == Key::Tab || key == Key::ShiftTab) {
    MoveFocus(key == Key::Tab ? 1 : -1);
    return;
  }
  ControlState* spin = Find(S().spin);
  if (spin == nullptr || s.focused != s.spin) return;
  std::u16string text = spin->text;
  s.caret = std::min(s.caret, text.size());
  switch (key) {
    case Key::Up:
    case Key::Down:
      Step(key == Key::Up ? 1 : -1);
      return;
    case Key::Home:
      s.caret = 0;
      s.fieldSelected = false;
      return;
    case Key::End:
      s.caret = text.size();
      s.fieldSelected = false;
      return;
    case Key::Backspace:
    // With "123" and the caret at 1, Backspace gives "23" with the caret at 0, and Delete gives
    // "13" with the caret at 1. A selected field is emptied whole.
    case Key::Delete: {
      std::size_t caret = s.caret;
      if (s.fieldSelected) {
        text.clear();
        caret = 0;
      } else if (key == Key::Backspace && caret > 0) {
        text.erase(--caret, 1);
      } else if (key == Key::Delete && caret < text.size()) {
        text.erase(caret, 1);
      } else {
        return;  // nothing to delete: the field does not change
      }
      s.fieldSelected = false;
      SetField(*spin, std::move(text));
      s.caret = caret;
      return;
    }
    default:
      return;
  }
}

}  // namespace headless
