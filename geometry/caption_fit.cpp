// The caption rule.
#include "geometry/caption_fit.h"

double FittedCaptionSize(double full, double step, const std::function<bool(double size)>& fits) {
  if (fits(full)) return full;
  double size = full;
  // Stops below two thirds: with full 12 and step 1 it tries 11, 10, 9, 8.
  for (double next = full - step; next * 3 >= full * 2; next -= step) {
    size = next;
    if (fits(size)) break;
  }
  return size;
}
