// SPDX-License-Identifier: MIT
#pragma once

// Multiplying by a power of two changes only the exponent of a double, so
// numbers can be brought near unit size, worked on without overflow or
// underflow, and brought back without rounding. (The exception, a number
// pushed into the subnormal range, is one that is negligible next to the
// largest one anyway.)

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace incircle::exact {

[[nodiscard]] inline double ScaledByPowerOfTwo(double value, int exponent) noexcept {
  // Where 2^exponent is itself a normal double, a multiplication rounds
  // exactly as scalbn does, without the call.
  if (exponent >= std::numeric_limits<double>::min_exponent - 1 &&
      exponent < std::numeric_limits<double>::max_exponent) {
    const auto bits =
        static_cast<std::uint64_t>(exponent + std::numeric_limits<double>::max_exponent - 1) << 52U;
    return value * std::bit_cast<double>(bits);
  }
  return std::scalbn(value, exponent);
}

// The exponent that takes a non-zero finite magnitude into [1, 2). A normal
// double carries it in its exponent field, read here without a call.
[[nodiscard]] inline int UnitExponent(double magnitude) noexcept {
  if (magnitude >= std::numeric_limits<double>::min()) {
    const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52U);
    return std::numeric_limits<double>::max_exponent - 1 - biased;
  }
  return -std::ilogb(magnitude);
}

// The exponent e with 2^e <= |value| < 2^(e + 1), for finite non-zero values.
[[nodiscard]] inline int ExponentOf(double value) noexcept {
  return -UnitExponent(std::fabs(value));
}

}  // namespace incircle::exact
