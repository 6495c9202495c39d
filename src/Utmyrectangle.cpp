// SPDX-License-Identifier: MIT
#include "Utmyrectangle.h"

#include "figure/UnitFigure.h"

bool TMyRectangle::CanInscribeCircle() const noexcept {
  return incircle::figure::HasIncircle(corners);
}
