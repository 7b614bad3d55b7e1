// The depth range's address fragment.
#include "facts/depth.h"

#include "text/spin_field.h"

namespace {

constexpr std::u16string_view kDepthKey = u"depth=";

}  // namespace

int DepthFromFragment(std::u16string_view fragment, int held) {
  // Both "depth=" with nothing after it and any fragment not starting with the key answer `held`
  // unchanged, before any digits are read.
  if (fragment.size() <= kDepthKey.size() || !fragment.starts_with(kDepthKey)) return held;
  return SpinFieldValue(fragment.substr(kDepthKey.size()), kLowestDepth, kHighestDepth, held);
}

std::u16string DepthFragment(int depth) {
  return std::u16string(kDepthKey) + SpinFieldDecimal(depth);
}
