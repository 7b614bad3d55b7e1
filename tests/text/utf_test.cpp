// UTF-16 to UTF-8 and back, with the malformed input a file name or argument can carry.
#include "text/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string text = u"Schneeflöckchen ❄ 雪 \U0001F328 end";
  const std::string bytes = Utf16ToUtf8(text);
  EXPECT_EQ(bytes,
            "Schneefl\xC3\xB6"
            "ckchen \xE2\x9D\x84 \xE9\x9B\xAA \xF0\x9F\x8C\xA8 end");
  EXPECT_EQ(Utf8ToUtf16(bytes), text);
}

// Each length's first and last character: where one sequence length ends the next begins.
TEST(Utf, EachLengthBeginsAndEndsWhereItShould) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"\x7F", "\x7F"},
      {u"\x80", "\xC2\x80"},
      {u"\x7FF", "\xDF\xBF"},
      {u"\x800", "\xE0\xA0\x80"},
      {u"\xFFFF", "\xEF\xBF\xBF"},
      {u"\xD800\xDC00", "\xF0\x90\x80\x80"},  // U+10000
      {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes) << std::hex << +c.text[0];
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text) << std::hex << +c.text[0];
  }
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");                                     // lone high surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");  // lone low surrogate
  // A high surrogate pairs only with a low one (DC00 to DFFF), not with what follows it.
  const struct {
    std::u16string text;
    std::string bytes;
  } pairs[] = {
      {u"\xD800\xDC00", "\xF0\x90\x80\x80"},         {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
      {u"\xD800\xE000", "\xEF\xBF\xBD\xEE\x80\x80"}, {u"\xD800\xFFFF", "\xEF\xBF\xBD\xEF\xBF\xBF"},
      {u"\xD800\xDBFF", "\xEF\xBF\xBD\xEF\xBF\xBD"}, {u"\xD800\xD7FF", "\xEF\xBF\xBD\xED\x9F\xBF"},
  };
  for (const auto& p : pairs) EXPECT_EQ(Utf16ToUtf8(p.text), p.bytes) << std::hex << +p.text[1];
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"a\xFF"
       "b",
       u"a\xFFFD"
       "b"},
      {"\xC3", u"\xFFFD"},  // cut short at the end
      {"\xC3"
       "A",
       u"\xFFFD"
       "A"},  // cut short by an ASCII byte
      {"\xE2\x82"
       "A",
       u"\xFFFD"
       "A"},  // a three-byte sequence cut short after its second byte: one character lost
      {"\xC0\xAF", u"\xFFFD\xFFFD"},    // overlong "/" (0xC0 is never a lead)
      {"\xE0\x80\xAF", u"\xFFFD"},      // overlong three-byte form
      {"\xED\xA0\x80", u"\xFFFD"},      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\xFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
}

}  // namespace
