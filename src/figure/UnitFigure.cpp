// SPDX-License-Identifier: MIT
#include "figure/UnitFigure.h"

#include <array>
#include <cstddef>
#include <optional>

#include "kernel/Turn.h"

namespace incircle::figure {

std::optional<Inside> InsideByExactTurns(const Corners& c, const Sides& s,
                                         const std::array<kernel::BoundedTurn, 4>& turns) noexcept {
  // A turn that the sides show as straight because underflow took a
  // coordinate of a side whose corners differ there: the figure is thinner
  // than 2^-1074 of its size, and the sides, which the rest of the test
  // works on, no longer order its corners as they lie.
  for (std::size_t i = 0; i < 4; ++i) {
    const TMyPoint from = c[i];
    const TMyPoint to = c[(i + 1) % 4];
    if ((s[i].x == 0.0 && from.x != to.x) || (s[i].y == 0.0 && from.y != to.y)) {
      return std::nullopt;
    }
  }
  // The turns the filter vouched for stand; the others are decided exactly
  // from the corners, unless those already turn both ways.
  std::array<int, 4> signs{};
  bool anyLeft = false;
  bool anyRight = false;
  for (std::size_t k = 0; k < 4; ++k) {
    signs[k] = turns[k].TurnsLeft() ? 1 : (turns[k].TurnsRight() ? -1 : 0);
    anyLeft = anyLeft || signs[k] > 0;
    anyRight = anyRight || signs[k] < 0;
  }
  for (std::size_t k = 0; k < 4 && !(anyLeft && anyRight); ++k) {
    if (signs[k] == 0) {
      const int sign = kernel::AdaptiveTurn(c[k], c[(k + 1) % 4], c[(k + 2) % 4]);
      if (sign == 0) {
        return std::nullopt;
      }
      anyLeft = anyLeft || sign > 0;
      anyRight = anyRight || sign < 0;
    }
  }
  if (anyLeft == anyRight) {
    return std::nullopt;
  }
  return anyLeft ? Inside::kLeft : Inside::kRight;
}

}  // namespace incircle::figure
