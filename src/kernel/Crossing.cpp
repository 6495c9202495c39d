// SPDX-License-Identifier: MIT
#include "kernel/Crossing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "exact/MagnitudeRange.h"
#include "exact/PairArithmetic.h"
#include "exact/PowerOfTwo.h"
#include "exact/ProductSum.h"

// The crossing is P0 + d1 * t, t = Cross(v, d2) / Cross(d1, d2), from the
// exact differences d1 = P1 - P0, d2 = P3 - P2 and v = P2 - P0 and the exact
// cross products: t to about 100 bits, d1 * t to about 100 bits, and the sum
// rounded once (docs/proofs/meeting-point.md).

namespace incircle::kernel {
namespace {

using exact::Pair;
using exact::ProductTerm;
using exact::ScaledByPowerOfTwo;
using exact::ScaledPair;
using exact::UnitExponent;

// a - b for finite doubles, exactly: (hi + lo) * 2^exponent. The difference
// of two doubles overflows only when both are beyond 2^970 in magnitude,
// where halving them is exact.
struct ExactDifference {
  double hi = 0.0;
  double lo = 0.0;
  int exponent = 0;
};

[[nodiscard]] ExactDifference DifferenceOf(double a, double b) noexcept {
  if (std::isfinite(a - b)) {
    const Pair d = exact::TwoSum(a, -b);
    return {d.hi, d.lo, 0};
  }
  const Pair d = exact::TwoSum(a * 0.5, -(b * 0.5));
  return {d.hi, d.lo, 1};
}

// A vector of exact differences.
struct ExactVector {
  ExactDifference x;
  ExactDifference y;
};

[[nodiscard]] ExactVector DifferenceOf(TMyPoint a, TMyPoint b) noexcept {
  return {DifferenceOf(a.x, b.x), DifferenceOf(a.y, b.y)};
}

// The cross product of two vectors of exact differences, its exact value as
// a pair: one ladder, a filter and an exact stage.

// Coordinates in this range have differences whose parts are multiples of
// 2^-502, so that every product of two of them is exact as a pair and none
// overflows.
constexpr exact::MagnitudeRange kPairCrossFilterRange{0x1p-450, 0x1p450};

// The share of the sum of the two products below which the filter does not
// vouch for its pair: its error, 21 u^2 of that sum, is then no longer below
// 2^-66 of the pair itself.
constexpr double kPairCrossFilterShare = 0x1p-35;

// The filter: the pair within 21 u^2 (|u.x w.y| + |u.y w.x|), u = 2^-53, for
// differences of coordinates in kPairCrossFilterRange; no value unless that
// is below 2^-66 of the pair itself, as for lines at an angle above about
// 2^-35 radians.
[[nodiscard]] std::optional<ScaledPair> PairCrossFilter(const ExactVector& u,
                                                        const ExactVector& w) noexcept {
  INCIRCLE_UNFUSED_PRODUCTS
  const Pair left = exact::TwoProduct(u.x.hi, w.y.hi);
  const Pair right = exact::TwoProduct(u.y.hi, w.x.hi);
  const Pair lead = exact::TwoSum(left.hi, -right.hi);
  const double parts = ((u.x.hi * w.y.lo + u.x.lo * w.y.hi) - (u.y.hi * w.x.lo + u.y.lo * w.x.hi)) +
                       (u.x.lo * w.y.lo - u.y.lo * w.x.lo);
  const Pair value = exact::TwoSum(lead.hi, ((lead.lo + left.lo) - right.lo) + parts);
  const double size = std::fabs(left.hi) + std::fabs(right.hi);
  if (!(std::fabs(value.hi) >= kPairCrossFilterShare * size)) {
    return std::nullopt;
  }
  if (value.hi == 0.0) {
    return ScaledPair{};
  }
  const int unit = UnitExponent(std::fabs(value.hi));
  return ScaledPair{ScaledByPowerOfTwo(value.hi, unit), ScaledByPowerOfTwo(value.lo, unit), -unit};
}

// The exact stage: each part of one factor times each part of the other,
// added up exactly, for any finite differences.
[[nodiscard]] ScaledPair PairCrossExactStage(const ExactVector& u, const ExactVector& w) noexcept {
  const int left = u.x.exponent + w.y.exponent;
  const int right = u.y.exponent + w.x.exponent;
  const std::array<ProductTerm, 8> terms{{{u.x.hi, w.y.hi, left, false},
                                          {u.x.hi, w.y.lo, left, false},
                                          {u.x.lo, w.y.hi, left, false},
                                          {u.x.lo, w.y.lo, left, false},
                                          {u.y.hi, w.x.hi, right, true},
                                          {u.y.hi, w.x.lo, right, true},
                                          {u.y.lo, w.x.hi, right, true},
                                          {u.y.lo, w.x.lo, right, true}}};
  return exact::ExactSumOfProducts(terms);
}

// The ladder, given whether the coordinates the differences come from lie in
// the filter's range.
[[nodiscard]] ScaledPair PairCross(const ExactVector& u, const ExactVector& w,
                                   bool inFilterRange) noexcept {
  if (inFilterRange) {
    if (const std::optional<ScaledPair> filtered = PairCrossFilter(u, w)) {
      return *filtered;
    }
  }
  return PairCrossExactStage(u, w);
}

[[nodiscard]] bool InPairCrossFilterRange(TMyPoint p) noexcept {
  return kPairCrossFilterRange.Contains(p.x) && kPairCrossFilterRange.Contains(p.y);
}

// A sum rounded + dropped at unit scale (dropped exact, the part that
// rounding it to 53 bits left out), whose value at scale 2^top, result, is
// at most 2^-1022 in magnitude: rounded once onto the grid of 2^-1074.
// Scaling back rounded `rounded` to the nearest point of that grid; only
// where it lay exactly halfway between two, on the side of the one it did
// not choose, does the dropped part, when it points that way, make the other
// one the nearer.
[[nodiscard]] double OnTheSubnormalGrid(double rounded, double dropped, double result,
                                        int top) noexcept {
  // How far scaling back moved it, exactly: the grid at unit scale is
  // 2^(-1074 - top), coarser than the spacing of `rounded` there.
  const double moved = rounded - ScaledByPowerOfTwo(result, -top);
  const double halfGrid = ScaledByPowerOfTwo(std::numeric_limits<double>::denorm_min(), -top) / 2;
  if (moved == 0.0 || std::fabs(moved) != halfGrid || dropped == 0.0 ||
      std::signbit(dropped) != std::signbit(moved)) {
    return result;
  }
  return ScaledByPowerOfTwo(rounded + moved, top);
}

// origin + q * 2^exponent, rounded once: both are brought by a power of two
// to the size of the larger near 1, added as a pair, rounded to 53 bits,
// and brought back, which makes a sum beyond the range of a double
// infinite. Brought back into the subnormal range, the sum is rounded a
// second time, onto the grid of 2^-1074; where the first rounding left it
// exactly halfway between two points of that grid, that second rounding
// goes by the even one, and the part the first rounding dropped decides
// instead (docs/proofs/meeting-point.md, Lemma 6).
[[nodiscard]] double RoundedSum(double origin, Pair q, int exponent) noexcept {
  const int qTop = exponent + exact::ExponentOf(q.hi);
  const int top = origin == 0.0 ? qTop : std::max(qTop, exact::ExponentOf(origin));
  const double o = ScaledByPowerOfTwo(origin, -top);
  const double high = ScaledByPowerOfTwo(q.hi, exponent - top);
  const double low = ScaledByPowerOfTwo(q.lo, exponent - top);
  const Pair sum = exact::TwoSum(o, high);
  const double tail = sum.lo + low;
  const double rounded = sum.hi + tail;
  const double result = ScaledByPowerOfTwo(rounded, top);
  if (std::fabs(result) <= std::numeric_limits<double>::min()) [[unlikely]] {
    return OnTheSubnormalGrid(rounded, exact::TwoSum(sum.hi, tail).lo, result, top);
  }
  return result;
}

// The crossing's coordinate origin + d * t, t = tPair * 2^tExponent.
[[nodiscard]] double CrossingCoordinate(double origin, const ExactDifference& d, Pair t,
                                        int tExponent) noexcept {
  if (d.hi == 0.0) {
    return origin;
  }
  const int unit = UnitExponent(std::fabs(d.hi));
  const Pair digits{ScaledByPowerOfTwo(d.hi, unit), ScaledByPowerOfTwo(d.lo, unit)};
  return RoundedSum(origin, exact::Times(digits, t), d.exponent - unit + tExponent);
}

}  // namespace

std::optional<TMyPoint> Crossing(TMyPoint p0, TMyPoint p1, TMyPoint p2, TMyPoint p3) noexcept {
  const ExactVector d1 = DifferenceOf(p1, p0);
  const ExactVector d2 = DifferenceOf(p3, p2);
  const ExactVector v = DifferenceOf(p2, p0);
  const bool inFilterRange = InPairCrossFilterRange(p0) && InPairCrossFilterRange(p1) &&
                             InPairCrossFilterRange(p2) && InPairCrossFilterRange(p3);
  const ScaledPair denominator = PairCross(d1, d2, inFilterRange);
  if (denominator.hi == 0.0) {
    return std::nullopt;  // parallel, or the same line
  }
  const ScaledPair numerator = PairCross(v, d2, inFilterRange);
  if (numerator.hi == 0.0) {
    return p0;
  }
  const Pair t = exact::DividedBy({numerator.hi, numerator.lo}, {denominator.hi, denominator.lo});
  const int tExponent = numerator.exponent - denominator.exponent;
  const TMyPoint crossing(CrossingCoordinate(p0.x, d1.x, t, tExponent),
                          CrossingCoordinate(p0.y, d1.y, t, tExponent));
  if (!IsFinite(crossing)) {
    return std::nullopt;
  }
  return crossing;
}

}  // namespace incircle::kernel
