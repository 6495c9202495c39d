// SPDX-License-Identifier: MIT
#pragma once

// How near the inscribed circle that the library gives lies to the exact
// one: each bound defined once here, proven in
// docs/proofs/inscribed-circle.md, and read by the tests. Both are in units
// of kEpsilon times Sigma (the sum of the reciprocal sines of the angles at
// which the two pairs of bisectors cross, as in the allowance) times the
// perimeter P, or L (the largest coordinate, or 2^-1022 where that is
// larger).

#include "figure/Allowance.h"

namespace incircle::figure {

// Each coordinate of the centre lies within
//   (kCentrePerimeterUlps * P + kCentreLargestUlps * L) * kEpsilon * Sigma
// of both exact crossings of the bisectors: of the incentre, for a figure
// exactly tangential as doubles; of each of the two, at most
// kEpsilon * L * Sigma apart, for a tangential figure rounded once (of
// their images on the figure's axis or centre of symmetry, for one that a
// mirror or a turn of the eight takes onto itself).
inline constexpr double kCentrePerimeterUlps = 8.25;
inline constexpr double kCentreLargestUlps = 1.375;

// The radius lies within
//   (kRadiusPerimeterUlps * P + kRadiusLargestUlps * L) * kEpsilon * Sigma
// of the mean distance from the crossings' midpoint to the four sides'
// lines: of the inradius, for a figure exactly tangential as doubles.
inline constexpr double kRadiusPerimeterUlps = 12.5;
inline constexpr double kRadiusLargestUlps = 0.4375;

}  // namespace incircle::figure
