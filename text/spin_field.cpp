// The spin field's number rule.
#include "text/spin_field.h"

#include <algorithm>

#include "text/format.h"

int SpinFieldValue(std::u16string_view text, int lowest, int highest, int held) {
  const bool negative = !text.empty() && text[0] == u'-';
  std::size_t at = negative ? 1 : 0;
  if (at == text.size()) return held;
  // Past the larger end of the range no digit brings the number back into it, so a
  // number of any length is read without overflowing.
  const long long beyond =
      std::max(-static_cast<long long>(lowest), static_cast<long long>(highest)) + 1;
  long long number = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < u'0' || text[at] > u'9') return held;
    number = std::min(number * 10 + (text[at] - u'0'), beyond);
  }
  if (negative) number = -number;
  return number >= lowest && number <= highest ? static_cast<int>(number) : held;
}

int SpinFieldStep(int value, int delta, int lowest, int highest) {
  return static_cast<int>(std::clamp(static_cast<long long>(value) + delta,
                                     static_cast<long long>(lowest),
                                     static_cast<long long>(highest)));
}

std::u16string SpinFieldDecimal(int value) { return FormatInteger(value, 0, u"0", u"", 3); }

std::u16string TidySpinField(std::u16string_view text, int value) {
  if (text.empty()) return std::u16string();
  return SpinFieldDecimal(value);
}
