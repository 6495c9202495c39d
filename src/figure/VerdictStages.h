// SPDX-License-Identifier: MIT
#pragma once

// The figure test's two deciders one by one: Pitot's theorem, where it is
// proven to give the crossings' verdict (docs/proofs/figure-test.md,
// section 10), and the crossings alone. The test itself uses the second for
// the rare figures that the first leaves to it; the tests and the fuzzer
// hold the two to one verdict.

#include <optional>

#include "figure/UnitFigure.h"

namespace incircle::figure {

// What Pitot's theorem decides, in front of the crossings: no value for a
// figure it leaves to them, and for one decided before it (not strictly
// convex, or not finite).
[[nodiscard]] std::optional<bool> PitotVerdict(const Corners& corners) noexcept;

// The verdict of the crossings of the bisectors alone, for every figure.
[[nodiscard]] bool CrossingsVerdict(const Corners& corners) noexcept;

}  // namespace incircle::figure
