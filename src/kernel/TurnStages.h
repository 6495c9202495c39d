// SPDX-License-Identifier: MIT
#pragma once

// The stages of the turn of three points one by one, and the whole ladder
// for callers with no sides of their own: for the tests and the fuzzer,
// which hold each stage to its bound. The library itself needs only
// Turn.h.

#include <optional>

#include "Utmypoint.h"
#include "exact/MagnitudeRange.h"
#include "kernel/Turn.h"

namespace incircle::kernel {

// The second stage's error, relative to the sum of the magnitudes of the
// rounded sides' turn and of its two products: 16u^2. Its part of first
// order is exact; what it leaves out or rounds is of order u^2.
inline constexpr double kTurnSecondStageErrorFactor = 0x1p-102;

// Where every coordinate is in this range, every difference, product and
// error term of the second stage is a multiple of 2^-904 and at most
// 2^1003: nothing overflows, nothing non-zero is subnormal, and each
// operation is rounded relatively, by at most u = 2^-53.
inline constexpr exact::MagnitudeRange kTurnSecondStageRange{0x1p-400, 0x1p500};

// What the second stage works out for a, b, c: its turn, that of the
// rounded sides plus, to first order, what their rounding left out, with its
// bound, and the two parts it is the rounded sum of; the two products of the
// rounded sides and their exact errors; and whether the sides are exact.
struct TurnSecondStageParts {
  BoundedTurn bounded;
  double leading = 0.0;  // the rounded difference of the two products
  double rest = 0.0;     // what is added to it
  double p = 0.0;
  double q = 0.0;
  double pError = 0.0;
  double qError = 0.0;
  bool sidesExact = false;
};

// No value outside kTurnSecondStageRange.
[[nodiscard]] std::optional<TurnSecondStageParts> TurnSecondStagePartsOf(TMyPoint a, TMyPoint b,
                                                                         TMyPoint c) noexcept;

// The second stage's sign of the turn of a, b, c, or no value when it
// cannot vouch for one (or outside kTurnSecondStageRange).
[[nodiscard]] std::optional<int> TurnSecondStage(TMyPoint a, TMyPoint b, TMyPoint c) noexcept;

// The exact stage alone: the six products of coordinates, added up by the
// exact sum of products. Exact for any finite points.
[[nodiscard]] int TurnExactStage(TMyPoint a, TMyPoint b, TMyPoint c) noexcept;

// The filter's turn of b - a and c - b, as the figure test computes it on
// its sides, compiled with the library.
[[nodiscard]] BoundedTurn TurnFilterOfCorners(TMyPoint a, TMyPoint b, TMyPoint c) noexcept;

// The whole ladder: the filter on the rounded differences b - a and c - b,
// then AdaptiveTurn. The exact sign for any finite points.
[[nodiscard]] int Turn(TMyPoint a, TMyPoint b, TMyPoint c) noexcept;

}  // namespace incircle::kernel
