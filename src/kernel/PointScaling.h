// SPDX-License-Identifier: MIT
#pragma once

// Points brought near unit size and back by a power of two, coordinate by
// coordinate, which rounds nothing but a coordinate pushed into the
// subnormal range, negligible next to the largest one.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Utmypoint.h"
#include "exact/PowerOfTwo.h"

namespace incircle::kernel {

[[nodiscard]] inline TMyPoint ScaledByPowerOfTwo(TMyPoint p, int exponent) noexcept {
  return {exact::ScaledByPowerOfTwo(p.x, exponent), exact::ScaledByPowerOfTwo(p.y, exponent)};
}

// The largest coordinate magnitude; finite points are assumed.
[[nodiscard]] inline double LargestMagnitude(std::initializer_list<TMyPoint> points) noexcept {
  double largest = 0.0;
  for (const TMyPoint p : points) {
    largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  }
  return largest;
}

}  // namespace incircle::kernel
