// SPDX-License-Identifier: MIT
#include "Utmyrectangle.h"

#include <optional>

#include "figure/UnitFigure.h"

bool TMyRectangle::CanInscribeCircle() const noexcept {
  // Brought to unit scale, ordered, found strictly convex, its bisectors
  // formed: then their crossings compared within the allowance
  // (docs/proofs/figure-test.md).
  const std::optional<incircle::figure::UnitFigure> figure =
      incircle::figure::StrictlyConvexAtUnitScale(corners);
  return figure && incircle::figure::CrossingsMeet(*figure);
}
