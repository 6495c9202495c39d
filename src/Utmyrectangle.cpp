// SPDX-License-Identifier: MIT
#include "Utmyrectangle.h"

#include "figure/UnitFigure.h"

bool TMyRectangle::CanInscribeCircle() const noexcept {
  return incircle::figure::HasIncircle(corners);
}

std::optional<TMyCircle> TMyRectangle::InscribedCircle() const noexcept {
  const auto circle = incircle::figure::InscribedCircleOf(corners);
  if (!circle) {
    return std::nullopt;
  }
  return TMyCircle{circle->centre, circle->radius};
}
