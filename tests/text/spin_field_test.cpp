// The spin field's rule over the texts a user can leave in it.
#include "text/spin_field.h"

#include <gtest/gtest.h>

#include <climits>

#include "text/utf.h"

namespace {

// The rule takes any range; the cases are written for this one, the program's today.
constexpr int kLowest = -5, kHighest = 5;

struct FieldCase {
  std::u16string_view text;
  int held;
  int value;                 // what the field holds afterwards
  std::u16string_view tidy;  // what the program sets the field to
};

TEST(SpinField, ReadsWholeNumbersInRangeElseKeepsTheValueHeld) {
  const FieldCase cases[] = {
      {u"3", 0, 3, u"3"},
      {u"-5", 0, -5, u"-5"},
      {u"5", -2, 5, u"5"},
      {u"0", 4, 0, u"0"},
      {u"-0", 4, 0, u"0"},  // a minus zero is zero, and shown as it
      {u"03", 0, 3, u"3"},  // leading zeros read, then tidied away
      {u"-004", 1, -4, u"-4"},
      {u"", 3, 3, u""},    // emptied: the depth stays, the field stays empty
      {u"-", 3, 3, u"3"},  // a lone minus is no number
      {u"--1", 2, 2, u"2"},
      {u"+3", 1, 1, u"1"},  // only the minus is a sign
      {u" 3", 1, 1, u"1"},
      {u"3 ", 1, 1, u"1"},
      {u"2a", 4, 4, u"4"},
      {u"x", -1, -1, u"-1"},
      {u"6", 2, 2, u"2"},  // one past either end is out of range
      {u"-6", 2, 2, u"2"},
      {u"10", 1, 1, u"1"},
      {u"\uff13", 0, 0, u"0"},  // a full-width three is no ASCII digit
      {u"\u0663", 0, 0, u"0"},  // nor is an Arabic-Indic three
      // Twenty digits: read without overflow, far out of range, never wrapped into it.
      {u"18446744073709551619", 2, 2, u"2"},
      {u"-99999999999999999999999", 2, 2, u"2"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    const int value = SpinFieldValue(c.text, kLowest, kHighest, c.held);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(TidySpinField(c.text, value), c.tidy);
  }
}

TEST(SpinField, TheRangeIsTheOneGiven) {
  EXPECT_EQ(SpinFieldValue(u"7", 0, 9, 1), 7);
  EXPECT_EQ(SpinFieldValue(u"-1", 0, 9, 1), 1);
  EXPECT_EQ(SpinFieldValue(u"2147483647", INT_MIN, INT_MAX, 0), INT_MAX);
  EXPECT_EQ(SpinFieldValue(u"-2147483648", INT_MIN, INT_MAX, 0), INT_MIN);
  EXPECT_EQ(SpinFieldValue(u"2147483648", INT_MIN, INT_MAX, 0), 0);
}

TEST(SpinField, StepsStopAtTheEnds) {
  struct StepCase {
    int value, delta, stepped;
  };
  const StepCase cases[] = {
      {0, 1, 1}, {0, -1, -1}, {5, 1, 5}, {-5, -1, -5}, {4, 1, 5}, {-4, -1, -5}, {3, 10, 5},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(SpinFieldStep(c.value, c.delta, kLowest, kHighest), c.stepped)
        << c.value << " by " << c.delta;
  }
  EXPECT_EQ(SpinFieldStep(INT_MAX, 1, INT_MIN, INT_MAX), INT_MAX);
  EXPECT_EQ(SpinFieldStep(INT_MIN, -1, INT_MIN, INT_MAX), INT_MIN);
}

}  // namespace
