// SPDX-License-Identifier: MIT
#pragma once

// Multiplying by a power of two changes only the exponent of a double, so
// numbers can be brought near unit size, worked on without overflow or
// underflow, and brought back without rounding. (The exception, a number
// pushed into the subnormal range, is rounded once, as the product by the
// exact power of two would be.) No call of the C library: nothing here can
// write errno.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace incircle::exact {

// The exponents of the normal powers of two, 2^-1022 to 2^1023.
inline constexpr int kLowestNormalExponent = std::numeric_limits<double>::min_exponent - 1;
inline constexpr int kHighestNormalExponent = std::numeric_limits<double>::max_exponent - 1;

// 2^exponent, for an exponent of a normal power of two.
[[nodiscard]] constexpr double NormalPowerOfTwo(int exponent) noexcept {
  return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + kHighestNormalExponent)
                               << 52U);
}

// Beyond these, every non-zero finite double is scaled to beyond the range
// (2^-1074 · 2^2098 = 2^1024) or to below half the smallest subnormal (a
// magnitude below 2^1024 times 2^-2099 is below 2^-1075): larger exponents
// give the same results.
inline constexpr int kHighestScaling = 2098;
inline constexpr int kLowestScaling = -2099;

// value · 2^exponent, rounded once (to nearest), for any exponent.
// Within the normal powers, one multiplication. Beyond them, steps of
// normal powers: upwards each step is exact or overflows, and an overflow
// stays infinite; downwards the first step takes what is left over beyond
// whole steps of 2^-1022, and each later step is by 2^-1022: a step that
// rounds leaves a magnitude at most 2^-1022, which the steps after it
// (2^-1022 at least) take below 2^-1075, to zero, as they take the exact
// value. So only the last step ever rounds what matters.
[[nodiscard]] constexpr double ScaledByPowerOfTwo(double value, int exponent) noexcept {
  if (exponent >= kLowestNormalExponent && exponent <= kHighestNormalExponent) {
    return value * NormalPowerOfTwo(exponent);
  }
  if (exponent > 0) {
    int left = std::min(exponent, kHighestScaling);
    while (left > kHighestNormalExponent) {
      value *= NormalPowerOfTwo(kHighestNormalExponent);
      left -= kHighestNormalExponent;
    }
    return value * NormalPowerOfTwo(left);
  }
  int left = std::max(exponent, kLowestScaling);
  int steps = 0;
  while (left < kLowestNormalExponent) {
    left -= kLowestNormalExponent;
    ++steps;
  }
  value *= NormalPowerOfTwo(left);
  for (; steps > 0; --steps) {
    value *= NormalPowerOfTwo(kLowestNormalExponent);
  }
  return value;
}

// The exponent e with 2^e <= |value| < 2^(e + 1), for finite non-zero
// values, from the bits: the exponent field of a normal double, the highest
// set bit of a subnormal one's.
[[nodiscard]] constexpr int ExponentOf(double value) noexcept {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63U);
  const auto field = static_cast<int>(bits >> 52U);
  if (field != 0) {
    return field - kHighestNormalExponent;
  }
  return static_cast<int>(std::bit_width(bits)) - 1 + kLowestNormalExponent - 52;
}

// The exponent that takes a non-zero finite magnitude into [1, 2).
[[nodiscard]] constexpr int UnitExponent(double magnitude) noexcept {
  return -ExponentOf(magnitude);
}

}  // namespace incircle::exact
