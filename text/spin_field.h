// The spin field's number rule: which text is a depth, and what the field shows after a
// change. Every back end's spin box and the program's change handler ask here, so the
// field reads the same text the same way on every system.
#pragma once

#include <string>
#include <string_view>

// The value a field showing `text` holds: the number when the text is a whole number (an
// optional "-" and ASCII digits, nothing else: "03" is 3, "+3", " 3", "-" and "" are none)
// within lowest … highest, else `held`, the value it held last.
int SpinFieldValue(std::u16string_view text, int lowest, int highest, int held);

// The value one step of an arrow or an arrow key gives, held at the range's ends.
int SpinFieldStep(int value, int delta, int lowest, int highest);

// The value's plain decimal, as an arrow writes it into the field.
std::u16string SpinFieldDecimal(int value);

// The text the field should show once it holds `value`: a non-empty text that differs
// from the value's decimal becomes it; an empty one stays empty, so that the user can
// clear the field before typing.
std::u16string TidySpinField(std::u16string_view text, int value);
