// The depths the program draws, and the address fragment that names one. The field, the
// captions, the exporter, the web page's address and the tests all take the range from
// here.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kLowestDepth = -5;
inline constexpr int kHighestDepth = 5;

// The depth an address fragment names: "depth=N" (the text after the "#"), N read by the
// field's own rule within the range; any other fragment names none and answers `held`.
int DepthFromFragment(std::u16string_view fragment, int held);

// The fragment that names `depth`: "depth=3".
std::u16string DepthFragment(int depth);
