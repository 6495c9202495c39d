// SPDX-License-Identifier: MIT
#pragma once

// The figure test in named steps: bring the figure to unit scale, order it,
// decide its convexity, form its bisectors, compare their crossings with the
// allowance. The first four build a UnitFigure, which the test and any later
// construction on the same figure share. Inline: the figure test spends its
// time here, and the steps pass arrays that a call would store and reload.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "Utmypoint.h"
#include "exact/PowerOfTwo.h"
#include "figure/Allowance.h"
#include "kernel/Bisector.h"
#include "kernel/Cross.h"
#include "kernel/Turn.h"

namespace incircle::figure {

using Corners = std::array<TMyPoint, 4>;
using Sides = std::array<TMyPoint, 4>;  // side i runs from corner i to corner i + 1
using kernel::Inside;

// Up to here no difference of two corners overflows (it is at most 2^1023),
// and 2^-exponent is a normal double; above, the corners are halved first.
inline constexpr double kLargestSidesScaled = 0x1p1022;

// How far the corners of a figure below the normal range are first brought
// up, exactly, before their sides are: 2^-exponent alone would overflow for
// exponents up to 1074. Any step from 51 to 1023 serves: the rest of the
// exponent is then at most 1023, and the step itself a finite power of two.
inline constexpr int kSubnormalExponentStep = 600;

// Step 1. Every figure is brought near unit size, its largest coordinate in
// [1, 2), by a power of two: exact, and cheap beside the test. Then no side
// overflows, and no product of up to nine sides overflows or loses bits to
// underflow where it matters: a strictly convex figure is at least a unit in
// the last place of its largest coordinate wide, else all four corners would
// share that coordinate and lie on one line. The verdict must not depend on
// the scale, and the guard on the denominators is absolute: so every figure
// is scaled, those of ordinary size too. The corners are multiplied by
// `preScale`, then their differences by `scale`: `preScale` is 1 but for the
// rarest figures, and rounds nothing for any figure whose image under a
// power of two is of ordinary size.
struct UnitScaling {
  double preScale = 1.0;
  double scale = 1.0;
  double largest = 0.0;  // the largest coordinate magnitude, scaled
};

// The largest coordinate magnitude of four corners, in a tree rather than a
// chain, which the processor would wait on, and the same for every
// numbering.
[[nodiscard]] inline double LargestCoordinate(const Corners& c) noexcept {
  const auto magnitudes = [](TMyPoint p) { return TMyPoint{std::fabs(p.x), std::fabs(p.y)}; };
  const auto larger = [](TMyPoint a, TMyPoint b) {
    return TMyPoint{std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  const TMyPoint largest = larger(larger(magnitudes(c[0]), magnitudes(c[1])),
                                  larger(magnitudes(c[2]), magnitudes(c[3])));
  return std::max(largest.x, largest.y);
}

// No value for corners all at the origin, or any corner not finite: a NaN
// gives sides that turn nowhere, whether or not std::max lets it through,
// and an infinity an infinite largest coordinate, unless a NaN hides it.
[[nodiscard]] inline std::optional<UnitScaling> UnitScalingOf(const Corners& corners) noexcept {
  using exact::ScaledByPowerOfTwo;
  const double largest = LargestCoordinate(corners);
  if (!(largest > 0.0 && largest <= std::numeric_limits<double>::max())) {
    return std::nullopt;
  }
  const int exponent = exact::UnitExponent(largest);
  if (largest >= std::numeric_limits<double>::min() && largest <= kLargestSidesScaled) {
    const double factor = ScaledByPowerOfTwo(1.0, exponent);
    return UnitScaling{1.0, factor, largest * factor};
  }
  const int preExponent = largest > kLargestSidesScaled ? -1 : kSubnormalExponentStep;
  return UnitScaling{ScaledByPowerOfTwo(1.0, preExponent),
                     ScaledByPowerOfTwo(1.0, exponent - preExponent),
                     ScaledByPowerOfTwo(largest, exponent)};
}

// The sides, not the corners, are brought to unit size, so that a figure
// gets the same sides as its image under any power of two: a corner's tiny
// coordinate survives in the side where it matters as it would at any other
// scale. No scaled copy of the corners is kept, which g++ would store and
// reload.
[[nodiscard]] inline Sides SidesAtUnitScale(const Corners& c, const UnitScaling& s) noexcept {
  const auto side = [&](std::size_t from, std::size_t to) {
    return (c[to] * s.preScale - c[from] * s.preScale) * s.scale;
  };
  return {side(0, 1), side(1, 2), side(2, 3), side(3, 0)};
}

// Step 2. The verdict must not depend on which corner is numbered first nor
// on which way the numbers run, yet rounding in the crossings does. So they
// are always taken from the lowest corner (smallest x, then smallest y),
// running towards its lower neighbour: every numbering of one figure
// computes the same numbers. (Two corners in one place leave no lowest one,
// but make a figure that answers no in every numbering.)
struct Numbering {
  std::size_t lowest = 0;      // the index of the lowest corner
  bool runsBackwards = false;  // its lower neighbour is the one before it

  // The index of canonical corner k.
  [[nodiscard]] constexpr std::size_t Corner(std::size_t k) const noexcept {
    return (runsBackwards ? lowest + 4 - k : lowest + k) % 4;
  }
};

// Whether a comes before b, for the vector a - b of finite points, whose
// coordinates are zero exactly where the points' are equal.
[[nodiscard]] inline bool ComesFirst(TMyPoint aMinusB) noexcept {
  const double leading = aMinusB.x != 0.0 ? aMinusB.x : aMinusB.y;
  return leading < 0.0;
}

// All six comparisons are made at once, from the sides and two diagonals,
// so that nothing waits on a corner chosen by an earlier comparison.
[[nodiscard]] inline Numbering CanonicalNumbering(const Corners& c, const Sides& sides) noexcept {
  const bool oneFirst = ComesFirst(sides[0]);              // 1 before 0
  const bool twoBeforeOne = ComesFirst(sides[1]);          // 2 before 1
  const bool threeBeforeTwo = ComesFirst(sides[2]);        // 3 before 2
  const bool threeBeforeZero = ComesFirst(TMyPoint{} - sides[3]);
  const bool twoBeforeZero = ComesFirst(c[2] - c[0]);
  const bool threeBeforeOne = ComesFirst(c[3] - c[1]);
  const std::size_t firstOfZeroAndOne = oneFirst ? 1 : 0;
  const std::size_t firstOfTwoAndThree = threeBeforeTwo ? 3 : 2;
  const bool secondPairFirst = oneFirst ? (threeBeforeTwo ? threeBeforeOne : twoBeforeOne)
                                        : (threeBeforeTwo ? threeBeforeZero : twoBeforeZero);
  const std::size_t lowest = secondPairFirst ? firstOfTwoAndThree : firstOfZeroAndOne;
  // The lower of the lowest corner's neighbours: of corner 0's (3 and 1),
  // 3 when it comes before 1; of corner 1's (0 and 2), 0 unless 2 comes
  // before it; of corners 2 and 3, the same pairs the other way round.
  const bool beforeIsLower = (lowest % 2 == 0) ? threeBeforeOne : !twoBeforeZero;
  return {lowest, beforeIsLower != (lowest >= 2)};
}

// Step 3. Every corner turns the same way, none straight on, decided from
// the exact sign of the turn of each three consecutive corners: then each
// side has the two other corners strictly on one side of its line, and the
// four corners are, in order, those of a strictly convex figure
// (docs/proofs/orientation.md). The filter vouches for almost every turn
// from the sides at unit scale, which are the corners' differences rounded
// and scaled by a power of two; the rest are decided exactly, out of line.
// No value when the figure is not strictly convex.
[[nodiscard]] std::optional<Inside> InsideByExactTurns(
    const Corners& c, const Sides& s, const std::array<kernel::BoundedTurn, 4>& turns) noexcept;

[[nodiscard]] inline std::optional<Inside> StrictConvexity(const Corners& c,
                                                           const Sides& s) noexcept {
  const std::array<kernel::BoundedTurn, 4> turns{
      kernel::TurnFilter(s[0], s[1]), kernel::TurnFilter(s[1], s[2]),
      kernel::TurnFilter(s[2], s[3]), kernel::TurnFilter(s[3], s[0])};
  // Bitwise, not short-circuit: whether a figure is convex is a coin toss
  // in a mixed stream of figures (docs/performance.md).
  const auto all = [&](auto holds) {
    return (static_cast<unsigned>(holds(turns[0])) & static_cast<unsigned>(holds(turns[1])) &
            static_cast<unsigned>(holds(turns[2])) & static_cast<unsigned>(holds(turns[3]))) != 0U;
  };
  const auto left = [](kernel::BoundedTurn t) { return t.TurnsLeft(); };
  const auto right = [](kernel::BoundedTurn t) { return t.TurnsRight(); };
  const auto decided = [](kernel::BoundedTurn t) {
    return (static_cast<unsigned>(t.TurnsLeft()) | static_cast<unsigned>(t.TurnsRight())) != 0U;
  };
  const auto point = [](TMyPoint side) {
    return (static_cast<unsigned>(side.x == 0.0) & static_cast<unsigned>(side.y == 0.0)) != 0U;
  };
  // A side of no length (two corners in one place, or corners that differ
  // by less than underflow leaves) makes two straight turns: such a figure
  // answers no here, without the exact stages.
  const bool aSideIsAPoint = (static_cast<unsigned>(point(s[0])) |
                              static_cast<unsigned>(point(s[1])) |
                              static_cast<unsigned>(point(s[2])) |
                              static_cast<unsigned>(point(s[3]))) != 0U;
  if (!all(decided) && !aSideIsAPoint) [[unlikely]] {
    return InsideByExactTurns(c, s, turns);
  }
  if (all(left)) {
    return Inside::kLeft;
  }
  if (all(right)) {
    return Inside::kRight;
  }
  return std::nullopt;
}

// Step 4. A strictly convex figure at unit scale, with what the crossings of
// its bisectors are made of. Sides, lengths and bisector directions are the
// same numbers in every numbering, only labelled and signed otherwise (as
// long as no product is fused into a sum, which the build rules out).
struct UnitFigure {
  Sides sides;
  std::array<double, 4> lengths{};
  double perimeter = 0.0;
  double largest = 0.0;  // the largest coordinate magnitude
  Inside inside = Inside::kLeft;
  std::array<TMyPoint, 4> directions;  // along the inner bisector of each corner
  Numbering numbering;
};

[[nodiscard]] constexpr double SquaredLength(TMyPoint v) noexcept { return v.x * v.x + v.y * v.y; }

// No value when the figure is not strictly convex, or not finite.
[[nodiscard]] inline std::optional<UnitFigure> StrictlyConvexAtUnitScale(
    const Corners& corners) noexcept {
  const std::optional<UnitScaling> scaling = UnitScalingOf(corners);
  if (!scaling) {
    return std::nullopt;
  }
  UnitFigure f;
  f.sides = SidesAtUnitScale(corners, *scaling);
  f.largest = scaling->largest;
  f.numbering = CanonicalNumbering(corners, f.sides);
  const std::optional<Inside> inside = StrictConvexity(corners, f.sides);
  if (!inside) {
    return std::nullopt;
  }
  f.inside = *inside;
  // Each side is a neighbour's distance for two corners: measured once. Near
  // unit size no square overflows, and one that underflows belongs to a side
  // too short for its bisectors' crossings to be trusted.
  for (std::size_t i = 0; i < 4; ++i) {
    f.lengths[i] = std::sqrt(SquaredLength(f.sides[i]));
  }
  // Opposite sides first: the same sum for every numbering.
  f.perimeter = (f.lengths[0] + f.lengths[2]) + (f.lengths[1] + f.lengths[3]);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t before = (i + 3) % 4;
    f.directions[i] = kernel::InwardBisectorDirection(
        f.sides[i], TMyPoint{} - f.sides[before], f.lengths[i], f.lengths[before], f.inside);
  }
  return f;
}

// Step 5. Whether the bisectors of corners 0 and 3 cross where those of
// corners 1 and 2 do, within the allowance, in the canonical numbering.
[[nodiscard]] inline bool CrossingsMeet(const UnitFigure& f) noexcept {
  using kernel::RoundedCross;
  // Canonical side k runs from canonical corner k to k + 1: run backwards,
  // that is the given side from corner k + 1 to corner k, turned round.
  // Turning every side round turns the difference of the crossings below
  // round, exactly, and changes nothing else: the sides are taken as they
  // are.
  const Numbering n = f.numbering;
  const auto side = [&](std::size_t k) {
    return f.sides[n.runsBackwards ? n.Corner(k + 1) : n.Corner(k)];
  };
  const TMyPoint d0 = f.directions[n.Corner(0)];
  const TMyPoint d1 = f.directions[n.Corner(1)];
  const TMyPoint d2 = f.directions[n.Corner(2)];
  const TMyPoint d3 = f.directions[n.Corner(3)];
  const TMyPoint s0 = side(0);
  const TMyPoint s1 = side(1);
  const TMyPoint s3 = side(3);

  // Relative to corner 0, the bisectors of corners 0 and 3 cross at
  // d0 * n1 / q1, those of corners 1 and 2 at s0 + d1 * n2 / q2. Bisectors of
  // neighbouring corners of a convex figure always cross, so q1 and q2 are
  // not zero; the two crossings are compared multiplied through by both,
  // and so is the allowance, so that nothing is divided. Their sizes matter
  // here, not their exact signs.
  const double q1 = RoundedCross(d0, d3);
  const double n1 = RoundedCross(TMyPoint{} - s3, d3);
  const double q2 = RoundedCross(d1, d2);
  const double n2 = RoundedCross(s1, d2);
  if (!(std::fabs(q1) >= kSmallestTrustedDenominator &&
        std::fabs(q2) >= kSmallestTrustedDenominator)) {
    return false;
  }
  const double q1q2 = q1 * q2;
  const TMyPoint apart = d0 * (n1 * q2) - s0 * q1q2 - d1 * (n2 * q1);
  // |d0| |d3| / |q1| is the reciprocal sine of the angle at which the
  // bisectors of corners 0 and 3 cross, and |d1| |d2| / |q2| that of the
  // other pair, whose angle adds up with it to a straight one: the same
  // sine. Multiplied through by q1 q2, the magnification is then
  // 2 |d0| |d3| |q2|, the lengths taken whole, with one square root.
  const double magnification = 2.0 * std::sqrt(SquaredLength(d0) * SquaredLength(d3)) * std::fabs(q2);
  const double allowance = Allowance(f.perimeter, f.largest, magnification);
  // Bitwise, not short-circuit: whether a figure has an incircle is a coin
  // toss in a mixed stream of figures (docs/performance.md).
  return (static_cast<unsigned>(std::fabs(apart.x) <= allowance) &
          static_cast<unsigned>(std::fabs(apart.y) <= allowance)) != 0U;
}

}  // namespace incircle::figure
