// SPDX-License-Identifier: MIT
#include "Utmypoint.h"

#include <cmath>
#include <limits>
#include <optional>

#include "kernel/Bisector.h"
#include "kernel/Cross.h"
#include "kernel/Crossing.h"
#include "kernel/PointScaling.h"

namespace {

template <typename... Points>
[[nodiscard]] bool AllFinite(Points... points) noexcept {
  return (IsFinite(points) && ...);
}

// From a corner to its bisector point, measuring the two lengths itself. No
// value when a difference, a length or the sum of the two overflows.
[[nodiscard]] std::optional<TMyPoint> MeasuredTowardsBisectorPoint(TMyPoint toB,
                                                                   TMyPoint toC) noexcept {
  const double dAB = toB.Length();
  const double dAC = toC.Length();
  if (!std::isfinite(dAB + dAC)) {
    return std::nullopt;
  }
  return incircle::kernel::TowardsBisectorPoint(toB, toC, dAB, dAC);
}

}  // namespace

TMyPoint BisectorPoint(TMyPoint A, TMyPoint B, TMyPoint C) noexcept {
  using incircle::kernel::ScaledByPowerOfTwo;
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
  const double squares = x * x + y * y;
  if (squares >= 0x1p-968 && squares <= std::numeric_limits<double>::max()) {
    return std::sqrt(squares);
  }
  return std::hypot(x, y);
}

double TMyPoint::DistanceTo(TMyPoint b) const noexcept { return (b - *this).Length(); }

std::optional<TMyPoint> MeetingPoint(TMyPoint P0, TMyPoint P1, TMyPoint P2, TMyPoint P3) noexcept {
  if (!AllFinite(P0, P1, P2, P3) || P0 == P1 || P2 == P3) {
    return std::nullopt;
  }
  return incircle::kernel::Crossing(P0, P1, P2, P3);
}
