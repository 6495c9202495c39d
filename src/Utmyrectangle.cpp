// SPDX-License-Identifier: MIT
#include "Utmyrectangle.h"

#include "exact/RoundToNearest.h"
#include "figure/UnitFigure.h"

// Whatever rounding mode the caller set, the figure test computes to
// nearest, as its proof assumes, and hands back the mode and the flags as
// it found them.
bool TMyRectangle::CanInscribeCircle() const noexcept {
  const incircle::exact::RoundToNearest nearest;
  return incircle::figure::HasIncircle(corners);
}
