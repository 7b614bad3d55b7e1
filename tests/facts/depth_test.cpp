// The address fragment that names a depth, read and written.
#include "facts/depth.h"

#include <gtest/gtest.h>

#include "text/spin_field.h"
#include "text/utf.h"

namespace {

TEST(DepthFragment, NamesADepthOnlyInTheFieldsOwnTermsAndRange) {
  // kHeld is the depth DepthFromFragment answers with when the fragment does not name a depth it
  // accepts.
  constexpr int kHeld = 2;
  const std::u16string key = u"depth=";
  const struct {
    std::u16string fragment;
    int depth;
    const char* why;
  } cases[] = {
      {u"depth=3", 3, "a depth in range"},
      {key + SpinFieldDecimal(kLowestDepth), kLowestDepth, "the lowest depth"},
      {key + SpinFieldDecimal(kHighestDepth), kHighestDepth, "the highest depth"},
      {u"depth=03", 3, "leading zeros read as the field reads them"},
      {key + SpinFieldDecimal(kHighestDepth + 1), kHeld, "one past the top"},
      {key + SpinFieldDecimal(kLowestDepth - 1), kHeld, "one past the bottom"},
      {u"depth=99999999999999999999", kHeld, "a number too large for any integer"},
      {u"depth=+3", kHeld, "only the minus is a sign"},
      {u"depth=abc", kHeld, "no number"},
      {u"depth=3&x=1", kHeld, "more after the number"},
      {u"depth=", kHeld, "the key alone"},
      {u"Depth=3", kHeld, "the key is written in lower case"},
      {u"xdepth=3", kHeld, "the key starts the fragment"},
      {u"", kHeld, "no fragment"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DepthFromFragment(c.fragment, kHeld), c.depth) << c.why;
  }
}

TEST(DepthFragment, WrittenFragmentsReadBackAsTheirDepth) {
  for (int depth = kLowestDepth; depth <= kHighestDepth; ++depth) {
    const std::u16string fragment = DepthFragment(depth);
    // The held value is 1 for depth 0 and 0 for every other depth, so it never equals the depth,
    // and only a real reading of the fragment can pass.
    EXPECT_EQ(DepthFromFragment(fragment, depth == 0 ? 1 : 0), depth) << Utf16ToUtf8(fragment);
  }
  EXPECT_EQ(DepthFragment(-3), u"depth=-3");
}

}  // namespace
