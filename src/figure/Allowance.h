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

// Pitot's theorem as a filter in front of the crossings, where it is proven
// to give their verdict (docs/proofs/figure-test.md, section 10). The
// defect a + c - b - d that the lengths give lies within kDefectErrorUlps
// kEpsilon P of the figure's own, to first order, and a unit roundoff of
// itself.
inline constexpr double kDefectErrorUlps = 2.0;

// No, where the lengths' defect exceeds
//   (kPitotPerimeterUlps * P + kPitotLargestUlps * L) * kEpsilon,
// Theorem 2's bound, 4 sqrt(2) (33.25 P + 1.09 L) kEpsilon, with room for
// that error; and where no corner is sharper than Theorem 2 allows: each
// corner's sides run on at a right angle or less, or its turn, less the
// turn's bound, is at least kPitotSmallestSine times its two sides'
// lengths, each at least kPitotShortestSide at unit scale. Then every
// corner's half angle has a sine of at least 2^-40, and so do the angles
// at which the bisectors cross.
inline constexpr double kPitotPerimeterUlps = 192.0;
inline constexpr double kPitotLargestUlps = 6.25;
inline constexpr double kPitotSmallestSine = 0x1p-38;
inline constexpr double kPitotShortestSide = 0x1p-500;

// How far the bisectors' crossings may grow apart under the test's own
// rounding, relative to their distance: eps (16.5 + 15 Sigma) for sines of
// at least 2^-40 (section 2).
inline constexpr double kCrossingsDistanceGrowth = 0.0074;

// The largest defect, in units of kEpsilon times L and P, that the
// allowance takes in beside the test's own rounding: the crossings of a
// figure of defect E lie |E| Sigma / 4 apart (Lemma 1), and the allowance
// exceeds the rounding by these, times Sigma / 4.
[[nodiscard]] constexpr double CoveredLargestUlps() noexcept {
  return 4 * LeastAllowanceUlps(kRoundedCornerUlps) / (1 + kCrossingsDistanceGrowth);
}

[[nodiscard]] constexpr double CoveredPerimeterUlps() noexcept {
  return 4 * (LeastAllowanceUlps(kBisectorRoundingUlps) - kOwnRoundingUlps) /
         (1 + kCrossingsDistanceGrowth);
}

// Yes, where the lengths' defect is at most
//   (kPitotAcceptedLargestUlps * L - kPitotAcceptedPerimeterUlps * P) * kEpsilon,
// which with its error stays below what the allowance covers; where no
// corner is too sharp, as above; and where every side is at least
// kPitotAcceptedShortestSide (below) at unit scale, so that no crossing's
// denominator falls below the guard.
inline constexpr double kPitotAcceptedLargestUlps = 4.125;
inline constexpr double kPitotAcceptedPerimeterUlps = 1.625;

// Yes, for a kite or rhombus whose corners at unit scale are multiples of
// 1 / kKiteGrid: its sides and their squares are exact, and every corner's
// sine at least 2^-39, as Theorem 1 asks.
inline constexpr double kKiteGrid = 0x1p17;

// The hypotheses of the theorems: the bisectors cross at a sine of at least
// kSmallestCrossingSine (every corner of at least kSmallestCornerDegrees
// gives one); an exactly tangential figure has sides of at least
// kShortestExactSide of its largest coordinate, a rounded one at least
// kShortestRoundedSide of RoundingLargest.
inline constexpr double kSmallestCrossingSine = 0x1p-40;
inline constexpr double kSmallestCornerDegrees = 1e-8;
inline constexpr double kShortestExactSide = 0x1p-100;
inline constexpr double kShortestRoundedSide = 0x1p-40;

// At unit scale, where the largest coordinate is below 2, a side of this
// is at least kShortestExactSide of it: the guard of the crossings'
// denominators passes (docs/proofs/figure-test.md, section 8).
inline constexpr double kPitotAcceptedShortestSide = 2 * kShortestExactSide;

}  // namespace incircle::figure
