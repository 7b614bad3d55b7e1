// The caption rule every back end follows: the window's sizes are made for the Windows
// message font, and a caption wider than its control in another font or language is set
// smaller, one step at a time, down to two thirds of its full size; beyond that it is cut.
// The back end only measures.
#pragma once

#include <functional>

// The size to set a caption in: `full` when it fits as it is, else the first size below
// `full`, `step` by `step`, at which `fits` says it fits, and the smallest size of two
// thirds or more when none does. Sizes are the back end's own (a font's height in pixels,
// its stretch in per cent, a CSS size); the last size `fits` is asked about is the one
// answered.
double FittedCaptionSize(double full, double step, const std::function<bool(double size)>& fits);
