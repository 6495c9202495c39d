// SPDX-License-Identifier: MIT
#include "kernel/Cross.h"

#include <array>
#include <cmath>
#include <limits>

#include "exact/PowerOfTwo.h"
#include "exact/ProductSum.h"

namespace incircle::kernel {

double FaithfulCross(TMyPoint a, TMyPoint b) noexcept {
  // The commonest tie, a side between two equal corners: a zero vector is
  // parallel to every vector, and no exact sum need say so.
  if ((a.x == 0.0 && a.y == 0.0) || (b.x == 0.0 && b.y == 0.0)) {
    return 0.0;
  }
  const std::array<exact::ProductTerm, 2> terms{{{a.x, b.y, 0, false}, {a.y, b.x, 0, true}}};
  const exact::ScaledPair sum = exact::ExactSumOfProducts(terms);
  if (sum.hi == 0.0) {
    return 0.0;
  }
  const double value = exact::ScaledByPowerOfTwo(sum.hi, sum.exponent);
  if (value == 0.0) {
    return std::copysign(std::numeric_limits<double>::denorm_min(), sum.hi);
  }
  return value;
}

}  // namespace incircle::kernel
