// SPDX-License-Identifier: MIT
#pragma once

// How far apart the figure test lets the two crossings of bisectors lie and
// still answer yes, and what that allowance guarantees: every constant of
// the figure test, and every bound that follows from them, defined once
// here. docs/proofs/figure-test.md proves each; the tests read them from
// here, and check that the documents state the numbers these give.

#include <algorithm>
#include <limits>
#include <numbers>

namespace incircle::figure {

inline constexpr double kEpsilon = std::numeric_limits<double>::epsilon();  // 2^-52

// From here up, rounding moves a coordinate by at most 2^-53 of its
// magnitude; below, by up to 2^-1075 whatever its size, which is 2^-53 of
// this: the rounding of a coordinate is relative to max(L, kRoundingFloor).
inline constexpr double kRoundingFloor = std::numeric_limits<double>::min();  // 2^-1022

// The L of the allowance and of the bounds: the largest coordinate
// magnitude, or kRoundingFloor where that is larger.
[[nodiscard]] constexpr double RoundingLargest(double largest) noexcept {
  return std::max(largest, kRoundingFloor);
}

// The crossings, multiplied through by both denominators, are the same point
// when each coordinate of their difference is at most
//   (kBisectorRoundingUlps * P + kRoundedCornerUlps * L) * kEpsilon * m,
// P the perimeter, L the largest coordinate (kRoundingFloor where that is
// larger), m the magnification (below); the figure test brings all three to
// unit scale by one power of two.
// The first term covers the test's own rounding, at most kOwnRoundingUlps;
// the second the rounding of the corners, at most kRoundedCornerRoundingUlps.
// The margins above those pay for the rounding of the magnification and of
// the allowance itself (docs/proofs/figure-test.md, Theorems 1 and 3).
inline constexpr double kBisectorRoundingUlps = 16.5;
inline constexpr double kRoundedCornerUlps = 1.0625;

// The allowance, multiplied through by both denominators as the crossings
// are. The magnification m = 2 |d0| |d3| |q2| is the sum of the reciprocal
// sines of the two angles at which the pairs of bisectors cross, times
// |q1 q2|.
[[nodiscard]] constexpr double Allowance(double perimeter, double largest,
                                         double magnification) noexcept {
  return (kBisectorRoundingUlps * perimeter + kRoundedCornerUlps * largest) * magnification *
         kEpsilon;
}

// Below this, a crossing's denominator may have lost bits to underflow, and
// with it the product of both denominators, which the crossings and their
// allowance are multiplied by: the figure then has a side shorter than about
// 2^-200 of its extent, and either no incircle or corners too sharp for
// rounding to confirm one (docs/proofs/figure-test.md, section 8).
inline constexpr double kSmallestTrustedDenominator = 0x1p-450;

// What the proof bounds, in the units of the allowance's terms (of
// kEpsilon times the perimeter, or the largest coordinate, times the sum of
// the reciprocal sines): the test's own rounding of the crossings'
// difference, and how far the crossings of a tangential figure move when
// its corners are rounded once.
inline constexpr double kOwnRoundingUlps = 16.25;
inline constexpr double kRoundedCornerRoundingUlps = 1.0077;
// The relative error of the magnification, and that of the allowance's own
// three roundings.
inline constexpr double kMagnificationError = 0x1p-7;
inline constexpr double kAllowanceRoundingError = 3 * 0x1p-53;
// The share of the crossings' distance over sqrt(2) that the computed
// difference keeps in its larger coordinate, whatever its own rounding.
inline constexpr double kKeptDistanceShare = 0.9895;

// The finest Pitot defect |a + c - b - d| / P that answers Nel'zya, for a
// strictly convex figure whose bisectors cross at a sine of at least
// kSmallestCrossingSine, as a function of L/P (L = RoundingLargest):
//   4 sqrt(2) kEpsilon (kRefusedPerimeterUlps + kRefusedLargestUlps L/P).
// Nothing in it depends on the figure's angles (Theorem 2). The two
// coefficients are the derivation's, below, rounded up.
inline constexpr double kRefusedPerimeterUlps = 33.25;
inline constexpr double kRefusedLargestUlps = 1.09;

[[nodiscard]] constexpr double FinestRefusedDefect(double largestOverPerimeter) noexcept {
  return 4 * std::numbers::sqrt2 * kEpsilon *
         (kRefusedPerimeterUlps + kRefusedLargestUlps * largestOverPerimeter);
}

// The coefficients as Theorem 2 derives them from the allowance: what the
// allowance can reach, at most, plus the test's own rounding, over what the
// computed difference keeps.
[[nodiscard]] constexpr double DerivedRefusedPerimeterUlps() noexcept {
  return (kBisectorRoundingUlps * (1 + kMagnificationError) * (1 + kAllowanceRoundingError) +
          kOwnRoundingUlps) /
         kKeptDistanceShare;
}

[[nodiscard]] constexpr double DerivedRefusedLargestUlps() noexcept {
  return kRoundedCornerUlps * (1 + kMagnificationError) * (1 + kAllowanceRoundingError) /
         kKeptDistanceShare;
}

// The least the allowance's terms are worth after its own rounding, which
// Theorems 1 and 3 need to cover kOwnRoundingUlps and
// kRoundedCornerRoundingUlps.
[[nodiscard]] constexpr double LeastAllowanceUlps(double ulps) noexcept {
  return ulps * (1 - kMagnificationError) * (1 - kAllowanceRoundingError);
}

// The hypotheses of the theorems: the bisectors cross at a sine of at least
// kSmallestCrossingSine (every corner of at least kSmallestCornerDegrees
// gives one); an exactly tangential figure has sides of at least
// kShortestExactSide of its largest coordinate, a rounded one at least
// kShortestRoundedSide of RoundingLargest.
inline constexpr double kSmallestCrossingSine = 0x1p-40;
inline constexpr double kSmallestCornerDegrees = 1e-8;
inline constexpr double kShortestExactSide = 0x1p-100;
inline constexpr double kShortestRoundedSide = 0x1p-40;

}  // namespace incircle::figure
