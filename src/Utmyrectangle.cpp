// SPDX-License-Identifier: MIT
#include "Utmyrectangle.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "figure/UnitFigure.h"

bool TMyRectangle::CanInscribeCircle() const noexcept {
  return incircle::figure::HasIncircle(corners);
}

std::optional<TMyCircle> TMyRectangle::InscribedCircle() const noexcept {
  if (!CanInscribeCircle()) {
    return std::nullopt;
  }
  // Worked on an image scaled by a power of two, whose coordinates are at
  // most 1, so that no difference nor product overflows or underflows.
  double largest = 0.0;
  for (const TMyPoint p : corners) {
    largest = std::fmax(largest, std::fmax(std::fabs(p.x), std::fabs(p.y)));
  }
  int exponent = 0;
  (void)std::frexp(largest, &exponent);
  std::array<TMyPoint, 4> c;
  for (std::size_t i = 0; i < c.size(); ++i) {
    c[i] = TMyPoint(std::ldexp(corners[i].x, -exponent), std::ldexp(corners[i].y, -exponent));
  }
  const std::optional<TMyPoint> centre =
      MeetingPoint(c[0], BisectorPoint(c[0], c[3], c[1]), c[1], BisectorPoint(c[1], c[0], c[2]));
  if (!centre) {
    return std::nullopt;
  }
  const TMyPoint side = c[1] - c[0];
  const double radius = std::fabs(Cross(side, *centre - c[0])) / side.Length();
  return TMyCircle{TMyPoint(std::ldexp(centre->x, exponent), std::ldexp(centre->y, exponent)),
                   std::ldexp(radius, exponent)};
}
