// SPDX-License-Identifier: MIT
#include "Utmypoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "exact/PowerOfTwo.h"
#include "exact/RoundToNearest.h"
#include "kernel/Bisector.h"
#include "kernel/Cross.h"
#include "kernel/Crossing.h"
#include "kernel/PointScaling.h"

// Each public function computes inside a RoundToNearest: whatever rounding
// mode its caller set, it computes what its proofs assume, and hands back
// the mode and the exception flags as it found them.

namespace {

using incircle::exact::RoundToNearest;

// Where the plain sum of squares is trusted: from 2^-968 the smaller
// square's underflow is negligible, and up to the largest double the sum
// did not overflow (docs/proofs/cross.md).
constexpr double kSmallestPlainSumOfSquares = 0x1p-968;

// The length, as Length promises it. Outside the plain range the vector is
// brought by a power of two to a largest coordinate in [1, 2), measured
// there, and brought back: no overflow, no underflow but of a coordinate
// negligible beside the other, and a rounding only of a subnormal length.
// No hypot, which may write errno.
[[nodiscard]] double VectorLength(TMyPoint p) noexcept {
  const double squares = p.x * p.x + p.y * p.y;
  if (squares >= kSmallestPlainSumOfSquares && squares <= std::numeric_limits<double>::max()) {
    return std::sqrt(squares);
  }
  if (!IsFinite(p)) {
    // As hypot: infinite for an infinite coordinate, even beside a NaN.
    return std::isinf(p.x) || std::isinf(p.y) ? std::numeric_limits<double>::infinity() : squares;
  }
  const double largest = std::max(std::fabs(p.x), std::fabs(p.y));
  if (largest == 0.0) {
    return 0.0;
  }
  const int exponent = incircle::exact::UnitExponent(largest);
  const TMyPoint unit = incircle::kernel::ScaledByPowerOfTwo(p, exponent);
  return incircle::exact::ScaledByPowerOfTwo(std::sqrt(unit.x * unit.x + unit.y * unit.y),
                                             -exponent);
}

template <typename... Points>
[[nodiscard]] bool AllFinite(Points... points) noexcept {
  return (IsFinite(points) && ...);
}

// From a corner to its bisector point, measuring the two lengths itself. No
// value when a difference, a length or the sum of the two overflows.
[[nodiscard]] std::optional<TMyPoint> MeasuredTowardsBisectorPoint(TMyPoint toB,
                                                                   TMyPoint toC) noexcept {
  const double dAB = VectorLength(toB);
  const double dAC = VectorLength(toC);
  if (!std::isfinite(dAB + dAC)) {
    return std::nullopt;
  }
  return incircle::kernel::TowardsBisectorPoint(toB, toC, dAB, dAC);
}

}  // namespace

TMyPoint BisectorPoint(TMyPoint A, TMyPoint B, TMyPoint C) noexcept {
  using incircle::kernel::ScaledByPowerOfTwo;
  const RoundToNearest nearest;
  if (A == B || A == C || B == C) {
    return B;
  }
  if (!AllFinite(A, B, C)) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {kNaN, kNaN};
  }
  if (const auto offset = MeasuredTowardsBisectorPoint(B - A, C - A)) {
    if (const TMyPoint point = A + *offset; IsFinite(point)) {
      return point;
    }
  }
  // Corners far apart overflow a difference or a length; the point itself
  // lies between B and C and is an ordinary double. Near unit size nothing
  // overflows, and the two lengths cannot both vanish.
  const int exponent = incircle::exact::UnitExponent(incircle::kernel::LargestMagnitude({A, B, C}));
  const TMyPoint a = ScaledByPowerOfTwo(A, exponent);
  const TMyPoint offset = MeasuredTowardsBisectorPoint(ScaledByPowerOfTwo(B, exponent) - a,
                                                       ScaledByPowerOfTwo(C, exponent) - a)
                              .value_or(TMyPoint{});
  return ScaledByPowerOfTwo(a + offset, -exponent);
}

double Cross(TMyPoint a, TMyPoint b) noexcept {
  using incircle::kernel::kExactSignCrossRange;
  const RoundToNearest nearest;
  if (kExactSignCrossRange.Contains(a.x) && kExactSignCrossRange.Contains(a.y) &&
      kExactSignCrossRange.Contains(b.x) && kExactSignCrossRange.Contains(b.y)) {
    return incircle::kernel::ExactSignCross(a, b);
  }
  if (!IsFinite(a) || !IsFinite(b)) {
    return incircle::kernel::RoundedCross(a, b);
  }
  return incircle::kernel::FaithfulCross(a, b);
}

double TMyPoint::Length() const noexcept {
  const RoundToNearest nearest;
  return VectorLength(*this);
}

double TMyPoint::DistanceTo(TMyPoint b) const noexcept {
  const RoundToNearest nearest;
  return VectorLength(b - *this);
}

std::optional<TMyPoint> MeetingPoint(TMyPoint P0, TMyPoint P1, TMyPoint P2, TMyPoint P3) noexcept {
  const RoundToNearest nearest;
  if (!AllFinite(P0, P1, P2, P3) || P0 == P1 || P2 == P3) {
    return std::nullopt;
  }
  return incircle::kernel::Crossing(P0, P1, P2, P3);
}
