// SPDX-License-Identifier: MIT
#include "Utmyrectangle.h"

#include "exact/RoundToNearest.h"
#include "figure/UnitFigure.h"

// Whatever rounding mode the caller set, the figure test and the circle
// compute to nearest, as their proofs assume, and hand back the mode and the
// flags as they found them.
bool TMyRectangle::CanInscribeCircle() const noexcept {
  const incircle::exact::RoundToNearest nearest;
  return incircle::figure::HasIncircle(corners);
}

std::optional<TMyCircle> TMyRectangle::InscribedCircle() const noexcept {
  const incircle::exact::RoundToNearest nearest;
  const auto circle = incircle::figure::InscribedCircleOf(corners);
  if (!circle) {
    return std::nullopt;
  }
  return TMyCircle{circle->centre, circle->radius};
}
