// The caption rule: narrower a step at a time, down to two thirds, then cut.
#include "geometry/caption_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each probe is recorded and answered by comparing with widest, so one run checks the returned
// size and the exact sequence of sizes asked. When nothing fits (full 100, step 1), sizes 100 down
// to 67 are tried, since 67 is the last step not below two thirds (66.67), and 67 is returned.
TEST(CaptionFit, TheFirstSizeThatFitsDownToTwoThirds) {
  const struct {
    double full, step;
    double widest;  // the largest size at which the caption fits
    double size;
    const char* why;
  } cases[] = {
      {100, 1, 100, 100, "fits as it is: left alone"},
      {100, 1, 80, 80, "a stretch in per cent, narrowed to the first that fits"},
      {100, 1, 10, 67, "never fits: two thirds, the last size asked, and cut"},
      {13, 1, 0, 9, "a font height whose two thirds is no whole size: the first above it"},
      {12, 0.5, 11.5, 11.5, "half a pixel at a time"},
      {12, 0.5, 0, 8, "exactly two thirds is still allowed"},
  };
  for (const auto& c : cases) {
    std::vector<double> asked;
    const double size = FittedCaptionSize(c.full, c.step, [&](double at) {
      asked.push_back(at);
      return at <= c.widest;
    });
    EXPECT_EQ(size, c.size) << c.why;
    ASSERT_FALSE(asked.empty()) << c.why;
    EXPECT_EQ(asked.front(), c.full) << c.why;
    EXPECT_EQ(asked.back(), size) << c.why << ": the back end keeps what it measured last";
    // Probes must fall exactly on full − step·i, e.g. 12, 11.5, …, 8, skipping none.
    for (std::size_t i = 1; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i], c.full - c.step * static_cast<double>(i)) << c.why;
    }
  }
}

}  // namespace
