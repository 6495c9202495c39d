// SPDX-License-Identifier: MIT
#pragma once

// Which way three points turn, decided exactly: the sign of twice the
// signed area of the triangle a, b, c,
//   (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x),
// positive when c lies to the left of the way from a through b. One ladder,
// as every filtered predicate of the kernel: a filter whose rounding error
// is bounded settles almost every triple inline; a second stage, out of
// line, takes the sides' rounding errors into account; an exact stage adds
// the six products of coordinates up exactly (docs/proofs/orientation.md).
// The stages alone, for the tests, are in TurnStages.h.

#include <cmath>

#include "Utmypoint.h"

namespace incircle::kernel {

// The filter's error, relative to the sum of its two products' magnitudes:
// 3u + 32u^2 with u = 2^-53, the three roundings of each product's factors
// and of the product itself, and what the difference and the bound's own
// evaluation add.
inline constexpr double kTurnFilterErrorFactor = 0x1.8000000000008p-52;

// What underflow can add to the filter's error, absolutely, where products
// or sides fall below the normal range: sides of a figure brought near unit
// size may be rounded once more there, by half a subnormal unit times a
// factor of at most 4, and each product once: 11 halves of that unit at
// most, and 12 here.
inline constexpr double kTurnFilterUnderflowAllowance = 0x1.8p-1072;

// A turn as the filter computes it, with the bound on its error: when
// |turn| > bound, its sign is the exact sign.
struct BoundedTurn {
  double turn = 0.0;
  double bound = 0.0;

  [[nodiscard]] constexpr bool TurnsLeft() const noexcept { return turn > bound; }
  [[nodiscard]] constexpr bool TurnsRight() const noexcept { return -turn > bound; }
};

// The filter's turn of two consecutive sides of a figure,
// in.x * out.y - in.y * out.x as rounded: `in` runs from a to b and `out`
// from b to c, each the difference of two corners rounded once, or rounded
// and then times a common power of two, as long as every coordinate of the
// result is at most 4 in magnitude. Plain differences of corners of any
// size also qualify: where they overflow, the turn is not a number or the
// bound is infinite, and neither vouches for a sign.
[[nodiscard]] inline BoundedTurn TurnFilter(TMyPoint in, TMyPoint out) noexcept {
  const double left = in.x * out.y;
  const double right = in.y * out.x;
  return {left - right, kTurnFilterErrorFactor * (std::fabs(left) + std::fabs(right)) +
                            kTurnFilterUnderflowAllowance};
}

// The ladder past the filter, for triples it cannot vouch for: the second
// stage, then the exact stage. The exact sign of the turn of a, b, c: +1
// left, -1 right, 0 when the three are on one line (two of them equal
// included). Any finite points, subnormal to the largest double.
[[nodiscard]] int AdaptiveTurn(TMyPoint a, TMyPoint b, TMyPoint c) noexcept;

}  // namespace incircle::kernel
