// SPDX-License-Identifier: MIT
#pragma once

// The figure test in named steps: bring the figure to unit scale, decide
// its strict convexity, number it canonically and form its bisectors, and
// compare their crossings with the allowance. The steps before the last
// build a UnitFigure, the value that the test and any later construction on
// the same figure share. They live in UnitFigure.cpp, each a function of its
// own, which the compiler folds into the one that calls them: a construction
// on the figure belongs there too, so that the figure is never copied.

#include <array>
#include <cstddef>
#include <optional>

#include "Utmypoint.h"
#include "kernel/Bisector.h"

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

// The verdict must not depend on which corner is numbered first, on which
// way the numbers run, nor on a mirror image or a quarter turn of the
// figure, yet rounding in the crossings does. So they are always taken in
// one numbering that none of those changes (UnitFigure.cpp,
// CanonicalNumbering): every presentation of one figure computes the same
// numbers, or their exact images.
struct Numbering {
  std::size_t first = 0;       // the index of the corner numbered 0
  bool runsBackwards = false;  // corner 1 is the one before it

  // The index of canonical corner k, and of the side that canonical side k
  // (from corner k to k + 1) is, turned round when the numbering runs
  // backwards: three steps forward are one back. In index arithmetic, not a
  // choice, which pays (docs/performance.md).
  [[nodiscard]] constexpr std::size_t Corner(std::size_t k) const noexcept {
    return (first + k * (1 + 2 * Backwards())) % 4;
  }
  [[nodiscard]] constexpr std::size_t Side(std::size_t k) const noexcept {
    return Corner(k + Backwards());
  }

 private:
  [[nodiscard]] constexpr std::size_t Backwards() const noexcept {
    return static_cast<std::size_t>(runsBackwards);
  }
};

// A strictly convex figure at unit scale, with what the crossings of
// its bisectors are made of. Sides, lengths and bisector directions are the
// same numbers in every numbering, only labelled and signed otherwise, and
// in every mirror image and quarter turn, only mirrored and turned (as long
// as no product is fused into a sum, which the build rules out).
struct UnitFigure {
  Sides sides;
  std::array<double, 4> lengths{};
  double perimeter = 0.0;
  // The largest coordinate magnitude, or 2^-1022 where that is larger,
  // brought to unit scale with the figure: what rounding a coordinate is
  // relative to (Allowance.h, kRoundingFloor).
  double roundingLargest = 0.0;
  Inside inside = Inside::kLeft;
  std::array<TMyPoint, 4> directions;  // along the inner bisector of each corner
  Numbering numbering;
};

// The figure test, the one entry to the steps.
[[nodiscard]] bool HasIncircle(const Corners& corners) noexcept;

// The inscribed circle: its centre where the crossings of the bisectors
// meet, its radius the mean distance from there to the four sides' lines.
struct Circle {
  TMyPoint centre;
  double radius = 0.0;
};

// The circle of a figure that the test answers yes for, from the same
// steps and the same decision; no value for every other figure. Its
// accuracy: InscribedCircle.h.
[[nodiscard]] std::optional<Circle> InscribedCircleOf(const Corners& corners) noexcept;

}  // namespace incircle::figure
