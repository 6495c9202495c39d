// SPDX-License-Identifier: MIT
// Scaling by a power of two, for every exponent an int can hold in the
// range where results change: the product rounded once, as long double
// (whose exponent range holds every such product exactly) rounds it to a
// double; and exponents read from the bits.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "exact/PowerOfTwo.h"

namespace {

using incircle::exact::ExponentOf;
using incircle::exact::ScaledByPowerOfTwo;

TEST(PowerOfTwo, ScalesWithOneRoundingAtEveryExponent) {
  // The largest product tried, max() times 2^2300, lies below 2^3324, so any long double with a
  // binary exponent beyond 4096 holds it without overflow.
  static_assert(std::numeric_limits<long double>::max_exponent > 4096,
                "the oracle needs a wider exponent than a double's");
  std::mt19937_64 random(2099);
  std::uniform_int_distribution<std::uint64_t> bits(0, 0x7fefffffffffffffU);
  std::vector<double> values{0.0,
                             std::numeric_limits<double>::denorm_min(),
                             3 * std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             1.0,
                             1.5,
                             std::numeric_limits<double>::max()};
  // Sixty random finite magnitudes join the edge values above, and the loop below adds each one's
  // negation.
  for (int i = 0; i < 60; ++i) {
    values.push_back(std::bit_cast<double>(bits(random)));
  }
  int differing = 0;
  for (const double magnitude : values) {
    for (const double value : {magnitude, -magnitude}) {
      // Exponents up to ±2300 cover every shift that still changes the result: denorm_min reaches
      // infinity at 2^2098, and max() reaches zero at about the same distance. The loop stops
      // after ten failures to keep the log short.
      for (int exponent = -2300; exponent <= 2300 && differing < 10; ++exponent) {
        const auto expected =
            static_cast<double>(std::ldexp(static_cast<long double>(value), exponent));
        const double scaled = ScaledByPowerOfTwo(value, exponent);
        // The bits are compared, not the values, so a result of -0.0 where +0.0 is expected still
        // fails.
        if (std::bit_cast<std::uint64_t>(scaled) != std::bit_cast<std::uint64_t>(expected)) {
          ++differing;
          ADD_FAILURE() << std::hexfloat << value << " * 2^" << exponent << " gives " << scaled
                        << ", not " << expected;
        }
      }
    }
  }
  // Exponents at the ends of int must still saturate: even denorm_min scaled by 2^INT_MAX is
  // infinite, and even max() scaled by 2^INT_MIN is zero.
  for (const int exponent : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_EQ(ScaledByPowerOfTwo(std::numeric_limits<double>::max(), exponent),
              exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    EXPECT_EQ(ScaledByPowerOfTwo(std::numeric_limits<double>::denorm_min(), exponent),
              exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0);
  }
}

// The exponent is that of the leading set bit, subnormals included: 3 * denorm_min is 2^-1073 +
// 2^-1074, so it gives -1073.
TEST(PowerOfTwo, ReadsTheExponentFromTheBits) {
  EXPECT_EQ(ExponentOf(1.0), 0);
  EXPECT_EQ(ExponentOf(-1.5), 0);
  EXPECT_EQ(ExponentOf(std::numeric_limits<double>::max()), 1023);
  EXPECT_EQ(ExponentOf(std::numeric_limits<double>::min()), -1022);
  EXPECT_EQ(ExponentOf(0x0.fffffffffffffp-1022), -1023);
  EXPECT_EQ(ExponentOf(std::numeric_limits<double>::denorm_min()), -1074);
  EXPECT_EQ(ExponentOf(-3 * std::numeric_limits<double>::denorm_min()), -1073);
  // Each exponent is checked at both ends of its binade, at 2^e and at the largest double below
  // 2^(e+1).
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    ASSERT_EQ(ExponentOf(std::ldexp(1.0, exponent)), exponent);
    ASSERT_EQ(ExponentOf(std::nextafter(std::ldexp(2.0, exponent), 0.0)), exponent);
  }
}

}  // namespace
