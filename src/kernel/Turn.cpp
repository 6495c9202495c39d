// SPDX-License-Identifier: MIT
#include "kernel/Turn.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "exact/PairArithmetic.h"
#include "exact/ProductSum.h"
#include "kernel/TurnStages.h"

// The exact stage adds the turn up as six products of coordinates,
//   a.x b.y - a.y b.x + b.x c.y - b.y c.x + c.x a.y - c.y a.x,
// with no difference to round or overflow first: the exact sum of products
// is exact for any finite coordinates (docs/proofs/orientation.md).
//
// The library is compiled with -ffp-contract=off: Dekker's product and the
// two-sum of the second stage rely on each operation being rounded as
// written.

namespace incircle::kernel {
namespace {

using exact::ExactSumOfProducts;
using exact::Pair;
using exact::ProductError;
using exact::ProductTerm;
using exact::TwoSum;

[[nodiscard]] int SignOf(double value) noexcept { return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0); }

// The sign of an exact sum of products of coordinates.
[[nodiscard]] int SignOf(std::span<const ProductTerm> terms) noexcept {
  return SignOf(ExactSumOfProducts(terms).hi);
}

[[nodiscard]] bool InSecondStageRange(TMyPoint a, TMyPoint b, TMyPoint c) noexcept {
  const auto in = [](double v) { return kTurnSecondStageRange.Contains(v); };
  return in(a.x) && in(a.y) && in(b.x) && in(b.y) && in(c.x) && in(c.y);
}

}  // namespace

std::optional<TurnSecondStageParts> TurnSecondStagePartsOf(TMyPoint a, TMyPoint b,
                                                           TMyPoint c) noexcept {
  if (!InSecondStageRange(a, b, c)) {
    return std::nullopt;
  }
  // The sides as rounded, and what their rounding left out, exactly.
  const Pair x1 = TwoSum(b.x, -a.x);
  const Pair y1 = TwoSum(b.y, -a.y);
  const Pair x2 = TwoSum(c.x, -b.x);
  const Pair y2 = TwoSum(c.y, -b.y);
  // The turn of the rounded sides, exactly: h + hError + pError - qError.
  TurnSecondStageParts stage;
  stage.p = x1.hi * y2.hi;
  stage.q = y1.hi * x2.hi;
  const Pair h = TwoSum(stage.p, -stage.q);
  stage.pError = ProductError(x1.hi, y2.hi, stage.p);
  stage.qError = ProductError(y1.hi, x2.hi, stage.q);
  // What the left-out parts add, to first order; the products of two of
  // them, at most u^2 of the sides' products, are left out and bounded.
  // Where the sides are exact, all of that is 0.
  const double rest = ((h.lo + stage.pError) - stage.qError) +
                      ((x1.hi * y2.lo + x1.lo * y2.hi) - (y1.hi * x2.lo + y1.lo * x2.hi));
  stage.leading = h.hi;
  stage.rest = rest;
  stage.bounded = {h.hi + rest, kTurnSecondStageErrorFactor *
                                    (std::fabs(h.hi) + (std::fabs(stage.p) + std::fabs(stage.q)))};
  stage.sidesExact = x1.lo == 0.0 && y1.lo == 0.0 && x2.lo == 0.0 && y2.lo == 0.0;
  return stage;
}

std::optional<int> TurnSecondStage(TMyPoint a, TMyPoint b, TMyPoint c) noexcept {
  const std::optional<TurnSecondStageParts> stage = TurnSecondStagePartsOf(a, b, c);
  if (!stage) {
    return std::nullopt;
  }
  const BoundedTurn t = stage->bounded;
  if (t.TurnsLeft() || t.TurnsRight()) {
    return SignOf(t.turn);
  }
  if (stage->sidesExact) {
    // The sides are exact: their turn is p - q + pError - qError. Where the
    // two products round to one double, as they do for every three corners
    // exactly on a line, it is the difference of the two errors, whose sign
    // one rounded subtraction keeps.
    if (stage->p == stage->q) {
      return SignOf(stage->pError - stage->qError);
    }
    const TMyPoint in = b - a;
    const TMyPoint out = c - b;
    const std::array<ProductTerm, 2> exact{{{in.x, out.y, 0, false}, {in.y, out.x, 0, true}}};
    return SignOf(exact);
  }
  return std::nullopt;
}

int TurnExactStage(TMyPoint a, TMyPoint b, TMyPoint c) noexcept {
  const std::array<ProductTerm, 6> turn{{{a.x, b.y, 0, false},
                                         {a.y, b.x, 0, true},
                                         {b.x, c.y, 0, false},
                                         {b.y, c.x, 0, true},
                                         {c.x, a.y, 0, false},
                                         {c.y, a.x, 0, true}}};
  return SignOf(turn);
}

int AdaptiveTurn(TMyPoint a, TMyPoint b, TMyPoint c) noexcept {
  if (a == b || b == c || c == a) {
    return 0;
  }
  if (const std::optional<int> sign = TurnSecondStage(a, b, c)) {
    return *sign;
  }
  return TurnExactStage(a, b, c);
}

BoundedTurn TurnFilterOfCorners(TMyPoint a, TMyPoint b, TMyPoint c) noexcept {
  return TurnFilter(b - a, c - b);
}

int Turn(TMyPoint a, TMyPoint b, TMyPoint c) noexcept {
  const BoundedTurn t = TurnFilter(b - a, c - b);
  if (t.TurnsLeft() || t.TurnsRight()) {
    return SignOf(t.turn);
  }
  return AdaptiveTurn(a, b, c);
}

}  // namespace incircle::kernel
