// SPDX-License-Identifier: MIT
#pragma once

// What the inscribed circle is measured against: the exact crossings of the
// bisectors of the figure as given (its corners as doubles), in long double,
// which carries 11 bits more than the library's doubles, and the bounds of
// src/figure/InscribedCircle.h in units of which the error is stated. The
// library crosses the bisectors in one of two pairings, corners 0 and 3 with
// 1 and 2, or 0 and 1 with 2 and 3, whichever its canonical numbering
// gives; the bound holds for that one, so an error is measured in the
// pairing that does better, the most that can be claimed without reading
// the library's numbering.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "Utmypoint.h"
#include "Utmyrectangle.h"
#include "figure/InscribedCircle.h"

namespace figures {

struct WidePoint {
  long double x = 0;
  long double y = 0;
};

[[nodiscard]] inline long double WideCross(WidePoint a, WidePoint b) {
  return a.x * b.y - a.y * b.x;
}

// How far the computed circle lies from the exact one, in units of the
// proven bounds (below 1 where the bounds hold), and the figure's measures.
struct CircleError {
  long double centreUnits = 0;
  long double radiusUnits = 0;
  long double perimeter = 0;
  long double largest = 0;  // L: the largest coordinate, or 2^-1022
  long double sigma = 0;    // of the pairing measured
};

// The figure's corners relative to corner 0: the differences of doubles are
// exact in long double up to a span of 2^11, and rounded once beyond, far
// below the bounds.
struct WideFigure {
  std::array<WidePoint, 4> corners{};
  std::array<long double, 4> angles{};
  long double perimeter = 0;
  long double largest = 0;
};

[[nodiscard]] inline WideFigure WideFigureOf(const std::array<TMyPoint, 4>& c) {
  WideFigure f;
  for (std::size_t i = 0; i < 4; ++i) {
    f.corners[i] = {static_cast<long double>(c[i].x) - static_cast<long double>(c[0].x),
                    static_cast<long double>(c[i].y) - static_cast<long double>(c[0].y)};
    f.largest = std::max({f.largest, std::fabs(static_cast<long double>(c[i].x)),
                          std::fabs(static_cast<long double>(c[i].y))});
  }
  f.largest = std::max(f.largest, static_cast<long double>(std::numeric_limits<double>::min()));
  for (std::size_t i = 0; i < 4; ++i) {
    const WidePoint p = f.corners[i];
    const WidePoint next = f.corners[(i + 1) % 4];
    const WidePoint before = f.corners[(i + 3) % 4];
    const WidePoint toNext{next.x - p.x, next.y - p.y};
    const WidePoint toBefore{before.x - p.x, before.y - p.y};
    f.perimeter += std::hypot(toNext.x, toNext.y);
    f.angles[i] = std::atan2(std::fabs(WideCross(toNext, toBefore)),
                             toNext.x * toBefore.x + toNext.y * toBefore.y);
  }
  return f;
}

// The inner bisector's direction at corner i: the sum of the unit vectors
// along its two sides.
[[nodiscard]] inline WidePoint BisectorDirection(const WideFigure& f, std::size_t i) {
  const WidePoint p = f.corners[i];
  const WidePoint next = f.corners[(i + 1) % 4];
  const WidePoint before = f.corners[(i + 3) % 4];
  const long double a = std::hypot(next.x - p.x, next.y - p.y);
  const long double b = std::hypot(before.x - p.x, before.y - p.y);
  return {(next.x - p.x) / a + (before.x - p.x) / b, (next.y - p.y) / a + (before.y - p.y) / b};
}

// Where the bisectors of corners i and j cross.
[[nodiscard]] inline WidePoint BisectorsCross(const WideFigure& f, std::size_t i, std::size_t j) {
  const WidePoint di = BisectorDirection(f, i);
  const WidePoint dj = BisectorDirection(f, j);
  const WidePoint pi = f.corners[i];
  const WidePoint pj = f.corners[j];
  const long double t = WideCross({pj.x - pi.x, pj.y - pi.y}, dj) / WideCross(di, dj);
  return {pi.x + di.x * t, pi.y + di.y * t};
}

[[nodiscard]] inline long double DistanceToSide(const WideFigure& f, std::size_t k, WidePoint p) {
  const WidePoint from = f.corners[k];
  const WidePoint to = f.corners[(k + 1) % 4];
  const WidePoint along{to.x - from.x, to.y - from.y};
  return std::fabs(WideCross(along, {p.x - from.x, p.y - from.y})) / std::hypot(along.x, along.y);
}

// The proven bounds of the centre's coordinates and of the radius for the
// figure `f` whose bisectors cross at Sigma = `sigma`, read from
// InscribedCircle.h. In long double, whose range holds the bounds of
// subnormal figures too.
struct CircleBounds {
  long double centre = 0;
  long double radius = 0;
};

[[nodiscard]] inline CircleBounds CircleBoundsOf(const WideFigure& f, long double sigma) {
  const long double epsilonSigma = static_cast<long double>(incircle::figure::kEpsilon) * sigma;
  const auto bound = [&](double perimeterUlps, double largestUlps) {
    return (static_cast<long double>(perimeterUlps) * f.perimeter +
            static_cast<long double>(largestUlps) * f.largest) *
           epsilonSigma;
  };
  return {bound(incircle::figure::kCentrePerimeterUlps, incircle::figure::kCentreLargestUlps),
          bound(incircle::figure::kRadiusPerimeterUlps, incircle::figure::kRadiusLargestUlps)};
}

// The error of `circle`, the library's circle of the figure `c`, in units of
// its bounds: the centre against both crossings of a pairing, the radius
// against the mean distance from their midpoint to the four sides' lines.
[[nodiscard]] inline CircleError ErrorOf(const std::array<TMyPoint, 4>& c,
                                         const TMyCircle& circle) {
  const WideFigure f = WideFigureOf(c);
  const WidePoint centre{
      static_cast<long double>(circle.centre.x) - static_cast<long double>(c[0].x),
      static_cast<long double>(circle.centre.y) - static_cast<long double>(c[0].y)};
  CircleError best{std::numeric_limits<long double>::infinity(), 0, f.perimeter, f.largest, 0};
  // Pairing 0: corners 0 and 3 with 1 and 2; pairing 1: 0 and 1 with 2 and 3.
  for (std::size_t pairing = 0; pairing < 2; ++pairing) {
    const WidePoint x1 = pairing == 0 ? BisectorsCross(f, 0, 3) : BisectorsCross(f, 0, 1);
    const WidePoint x2 = pairing == 0 ? BisectorsCross(f, 1, 2) : BisectorsCross(f, 2, 3);
    const long double halfTurn =
        pairing == 0 ? (f.angles[0] + f.angles[3]) / 2 : (f.angles[0] + f.angles[1]) / 2;
    const long double sigma = 2 / std::sin(halfTurn);
    const CircleBounds bounds = CircleBoundsOf(f, sigma);
    const long double centreOff =
        std::max({std::fabs(centre.x - x1.x), std::fabs(centre.y - x1.y),
                  std::fabs(centre.x - x2.x), std::fabs(centre.y - x2.y)});
    const WidePoint middle{(x1.x + x2.x) / 2, (x1.y + x2.y) / 2};
    long double meanDistance = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      meanDistance += DistanceToSide(f, k, middle) / 4;
    }
    const long double centreUnits = centreOff / bounds.centre;
    const long double radiusUnits =
        std::fabs(static_cast<long double>(circle.radius) - meanDistance) / bounds.radius;
    if (std::max(centreUnits, radiusUnits) < std::max(best.centreUnits, best.radiusUnits)) {
      best = {centreUnits, radiusUnits, f.perimeter, f.largest, sigma};
    }
  }
  return best;
}

}  // namespace figures
