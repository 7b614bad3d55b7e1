// The controls of window 0 and its status line, as the browser's own elements.
//
// Implemented: the static text (a field's label, when the program makes it one: its text
// names the field), the
// spin box (a text field that takes any text, a spinbutton to assistive technology, with
// two arrow buttons that take no focus; the arrows and the Up and Down keys step in
// events.cpp), the check boxes, the push button, each placed where the program says;
// moving, enabling, focusing (the program's focus selects the field, as Tab does), values
// and texts; the element ids the program names its controls by; the status line along the
// bottom edge, a polite live region. Tab and Shift+Tab go through the controls that take
// the focus in the order of their creation, which is the page's order. A caption wider
// than its control is set in a smaller font, down to two thirds, by the caption rule
// every back end follows (page.js measures).
// Not implemented: Tab after the last control goes on to the browser's own bar before it
// comes back to the first: a page does not keep the keyboard to itself.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "app/event_queue.h"
#include "backends/web/toolkit.h"
#include "geometry/caption_fit.h"
#include "text/spin_field.h"

namespace web {

void DescribeSpin() {
  toolkit.describedValue = toolkit.spinValue;
  quillane_spin_describe(toolkit.spin, toolkit.spinValue, toolkit.spinLowest, toolkit.spinHighest,
                         toolkit.upArrowName.c_str(), toolkit.downArrowName.c_str());
}

std::u16string PageControlText(int control) {
  const int length = quillane_control_text_length(control);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  quillane_control_copy_text(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int SpinValue() {
  if (!ControlExists(toolkit.spin)) return toolkit.spinValue;
  toolkit.spinValue = SpinFieldValue(PageControlText(toolkit.spin), toolkit.spinLowest,
                                     toolkit.spinHighest, toolkit.spinValue);
  // Assistive technology reads the value from the field's description.
  if (toolkit.spinValue != toolkit.describedValue) DescribeSpin();
  return toolkit.spinValue;
}

bool PlaceNewControl(int control, ControlKind kind, int x, int y, int width, int height,
                     const std::u16string& text) {
  if (!toolkit.open || !IsControl(control)) return false;
  quillane_control_create(control, kind, text.c_str());
  toolkit.created[control] = true;
  toolkit.kinds[control] = kind;
  if (kind == kSpinKind) toolkit.spin = control;
  toolkit.places[control] = {x, y, width, height};
  quillane_control_place(control, x, y, width, height);
  return true;
}

bool ControlExists(int control) {
  return toolkit.open && IsControl(control) && toolkit.created[control];
}

bool ControlIs(int control, ControlKind kind) {
  return ControlExists(control) && toolkit.kinds[control] == kind;
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE double quillane_fit_caption(double full) {
  return FittedCaptionSize(full, 0.5, [](double size) { return quillane_caption_fits(size) != 0; });
}

using web::ControlExists;
using web::toolkit;

namespace {

// The field's new text from the program: like every change of it, a change event.
void SetSpinField(const std::u16string& text) {
  quillane_control_set_text(toolkit.spin, text.c_str());
  web::SpinValue();
  web::RaiseFromProgram(kControlEvent, toolkit.spin, kChangeType);
}

}  // namespace

void CreateStaticText(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  web::PlaceNewControl(control, web::kTextKind, x, y, width, height, text);
}

void CreateSpinBox(int control, int x, int y, int width, int height, int lowest, int highest) {
  if (!web::PlaceNewControl(control, web::kSpinKind, x, y, width, height, u"")) return;
  toolkit.spinLowest = lowest;
  toolkit.spinHighest = highest;
  toolkit.spinValue = std::clamp(0, lowest, highest);
  web::DescribeSpin();
}

void NameSpinArrows(int control, const std::u16string& up, const std::u16string& down) {
  if (!web::ControlIs(control, web::kSpinKind)) return;
  toolkit.upArrowName = up;
  toolkit.downArrowName = down;
  web::DescribeSpin();
}

void CreateCheckBox(int control, int x, int y, int width, int height, const std::u16string& text) {
  web::PlaceNewControl(control, web::kCheckKind, x, y, width, height, text);
}

void CreatePushButton(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  web::PlaceNewControl(control, web::kButtonKind, x, y, width, height, text);
}

void SetControlLabel(int field, int label) {
  if (web::ControlIs(label, web::kTextKind) && ControlExists(field)) {
    quillane_control_label(field, label);
  }
}

void MoveControl(int control, int x, int y, int width, int height) {
  if (!ControlExists(control)) return;
  web::ControlPlace& place = toolkit.places[control];
  if (x != kUnchanged) place.x = x;
  if (y != kUnchanged) place.y = y;
  if (width != kUnchanged) place.width = width;
  if (height != kUnchanged) place.height = height;
  quillane_control_place(control, place.x, place.y, place.width, place.height);
}

void EnableControl(int control, bool enabled) {
  if (ControlExists(control)) quillane_control_enable(control, enabled ? 1 : 0);
}

bool ControlEnabled(int control) {
  return ControlExists(control) && quillane_control_enabled(control) != 0;
}

void FocusControl(int control) {
  if (ControlExists(control)) quillane_control_focus(control);
}

void SetAutomationId(int control, const std::u16string& id) {
  if (ControlExists(control)) quillane_control_id(control, id.c_str());
}

void SetControlValue(int control, int value) {
  if (!ControlExists(control)) return;
  if (control == toolkit.spin) {
    toolkit.spinValue = std::clamp(value, toolkit.spinLowest, toolkit.spinHighest);
    SetSpinField(SpinFieldDecimal(toolkit.spinValue));
  } else {
    // Setting the state is no click: no event.
    quillane_control_set_checked(control, value != 0 ? 1 : 0);
  }
}

int ControlValue(int control) {
  if (!ControlExists(control)) return 0;
  if (control == toolkit.spin) return web::SpinValue();
  return quillane_control_checked(control);
}

void SetControlText(int control, const std::u16string& text) {
  if (!ControlExists(control)) return;
  if (control == toolkit.spin) {
    SetSpinField(text);
  } else {
    quillane_control_set_text(control, text.c_str());
  }
}

std::u16string ControlText(int control) {
  return ControlExists(control) ? web::PageControlText(control) : std::u16string();
}

void CreateStatusBar(int window) {
  if (window != kMainWindow || !toolkit.open) return;
  quillane_status_create();
  toolkit.statusBar = true;
  quillane_status_set_text(toolkit.status.c_str());
}

void SetStatusText(const std::u16string& text) {
  toolkit.status = text;
  if (toolkit.statusBar) quillane_status_set_text(text.c_str());
}

std::u16string StatusText() { return toolkit.statusBar ? toolkit.status : std::u16string(); }
