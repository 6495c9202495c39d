// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "exact/ProductSum.h"

namespace {

// The exact sum under Cross and MeetingPoint, at its limit: sixteen equal
// products of the largest significands, whose sum needs four bits more than
// each, at every alignment of their top bit to the sum's digits, of either
// sign.
TEST(ExactSumOfProducts, KeepsTheSignOfSixteenLargestProducts) {
  using incircle::exact::ProductTerm;
  for (int exponent = -60; exponent < 0; ++exponent) {
    const double x = std::ldexp(1 - 0x1p-53, exponent);
    for (const bool negative : {false, true}) {
      std::array<ProductTerm, 16> terms{};
      terms.fill({x, x, 0, negative});
      const incircle::exact::ScaledPair sum = incircle::exact::ExactSumOfProducts(terms);
      const double value = std::ldexp(sum.hi, sum.exponent);
      const double expected = (negative ? -16 : 16) * x * x;
      ASSERT_NEAR(value, expected, 0x1p-50 * std::fabs(expected)) << exponent;
    }
  }
}

}  // namespace
