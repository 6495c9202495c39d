// SPDX-License-Identifier: MIT
#pragma once

// Tangential figures, drawn around a known circle of radius 1 at the
// origin: four tangent points, a corner where the tangents of neighbouring
// points meet. Two ways to draw them: from random arcs in double, for
// ordinary corners; and from the corner angles in long double, with one
// corner at the limits, sharp or nearly straight, so that neither kind
// loses its angle to cancellation. And what the tests do with them: place
// them anywhere at any scale, slide a corner, measure the Pitot defect in
// long double, ask the figure test, and describe the corners exactly.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <random>
#include <span>
#include <string>

#include "Utmypoint.h"
#include "Utmyrectangle.h"

namespace figures {

using Outline = std::array<TMyPoint, 4>;

inline constexpr long double kPi = std::numbers::pi_v<long double>;
inline constexpr long double kDegree = kPi / 180;

// The angle at a corner is 180 degrees less the arc between its two tangent
// points, so arcs between 10 and 170 degrees give corners between 170 and 10.
// Drawn in double, from the degree rounded to double: the seeded tests
// depend on exactly these figures.
[[nodiscard]] inline Outline DrawnAroundTheUnitCircle(std::mt19937_64& random) {
  constexpr auto degree = static_cast<double>(kDegree);
  std::uniform_real_distribution<double> arc(10 * degree, 170 * degree);
  std::array<double, 4> arcs{};
  do {
    arcs = {arc(random), arc(random), arc(random), 0.0};
    arcs[3] = 2 * std::numbers::pi - arcs[0] - arcs[1] - arcs[2];
  } while (arcs[3] < 10 * degree || arcs[3] > 170 * degree);

  double tangentAt = std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(random);
  Outline outline;
  for (std::size_t i = 0; i < 4; ++i) {
    const double cornerAt = tangentAt + arcs[i] / 2;
    const double distance = 1 / std::cos(arcs[i] / 2);
    outline[i] = TMyPoint(distance * std::cos(cornerAt), distance * std::sin(cornerAt));
    tangentAt += arcs[i];
  }
  return outline;
}

// Four corner angles (radians) that add up to a full turn: the one at
// `extreme` is given, the others drawn between 5 and 175 degrees.
[[nodiscard]] inline std::array<long double, 4> CornerAngles(long double extremeAngle,
                                                             std::size_t extreme,
                                                             std::mt19937_64& random) {
  std::uniform_real_distribution<long double> ordinary(5 * kDegree, 175 * kDegree);
  std::array<long double, 4> angles{};
  for (;;) {
    long double rest = 2 * kPi - extremeAngle;
    for (std::size_t k = 1; k < 3; ++k) {
      angles[(extreme + k) % 4] = ordinary(random);
      rest -= angles[(extreme + k) % 4];
    }
    if (rest >= 5 * kDegree && rest <= 175 * kDegree) {
      angles[(extreme + 3) % 4] = rest;
      angles[extreme] = extremeAngle;
      return angles;
    }
  }
}

// The figure around the circle of radius 1 at the origin with these corner
// angles, turned by `turn`. Corner i sits where the tangents at two points
// an arc of pi - angle apart meet: on the bisector of that arc, at distance
// 1 / sin(angle / 2), which stays exact for the sharpest corner.
[[nodiscard]] inline Outline AroundTheUnitCircle(const std::array<long double, 4>& angles,
                                                 long double turn) {
  Outline outline;
  long double tangentAt = turn;
  for (std::size_t i = 0; i < 4; ++i) {
    const long double arc = kPi - angles[i];
    const long double at = tangentAt + arc / 2;
    const long double distance = 1 / std::sin(angles[i] / 2);
    outline[i] = TMyPoint(static_cast<double>(distance * std::cos(at)),
                          static_cast<double>(distance * std::sin(at)));
    tangentAt += arc;
  }
  return outline;
}

struct Wide {
  long double x = 0;
  long double y = 0;
};

[[nodiscard]] inline Wide Difference(TMyPoint a, TMyPoint b) {
  return {static_cast<long double>(a.x) - static_cast<long double>(b.x),
          static_cast<long double>(a.y) - static_cast<long double>(b.y)};
}

[[nodiscard]] inline long double SideLength(const Outline& o, std::size_t i) {
  const Wide side = Difference(o[(i + 1) % 4], o[i]);
  return std::hypot(side.x, side.y);
}

// |a + c - b - d| / (a + b + c + d) of the corners as given, in long double:
// the differences of doubles of one size are exact there, so the measure
// is that of the figure itself, not of its rounding.
[[nodiscard]] inline long double PitotDefect(const Outline& o) {
  const long double a = SideLength(o, 0);
  const long double b = SideLength(o, 1);
  const long double c = SideLength(o, 2);
  const long double d = SideLength(o, 3);
  return std::fabs(a + c - b - d) / (a + b + c + d);
}

// Where a figure is put: moved `away` of its sizes (its largest distance of
// a corner from the origin) from the origin, in the direction `direction`,
// and scaled by 10^decimalExponent.
struct Placement {
  long double away = 0;
  long double direction = 0;  // radians
  int decimalExponent = 0;
};

// Moved and scaled in long double, rounded once.
[[nodiscard]] inline Outline Placed(const Outline& o, const Placement& placement) {
  long double size = 0;
  for (const TMyPoint p : o) {
    size = std::max(size, std::hypot(static_cast<long double>(p.x), static_cast<long double>(p.y)));
  }
  const long double shiftX = placement.away * size * std::cos(placement.direction);
  const long double shiftY = placement.away * size * std::sin(placement.direction);
  const long double scale = std::pow(10.0L, static_cast<long double>(placement.decimalExponent));
  Outline placed;
  for (std::size_t i = 0; i < 4; ++i) {
    placed[i] = TMyPoint(static_cast<double>((static_cast<long double>(o[i].x) + shiftX) * scale),
                         static_cast<double>((static_cast<long double>(o[i].y) + shiftY) * scale));
  }
  return placed;
}

// One corner slid along the line to one of its neighbours by `by` of that
// side, in long double, and rounded once.
[[nodiscard]] inline Outline SlidBy(const Outline& o, std::size_t corner, std::size_t towards,
                                    long double by) {
  Outline moved = o;
  const Wide side = Difference(o[towards], o[corner]);
  moved[corner] =
      TMyPoint(static_cast<double>(static_cast<long double>(o[corner].x) + side.x * by),
               static_cast<double>(static_cast<long double>(o[corner].y) + side.y * by));
  return moved;
}

// The figure test's answer for these corners.
[[nodiscard]] inline bool Verdict(const Outline& corners) {
  TMyRectangle figure;
  figure.corners = corners;
  return figure.CanInscribeCircle();
}

// The points in hexadecimal, exactly: a figure or an input that fails can
// be copied from the message into a test, bit for bit.
[[nodiscard]] inline std::string Describe(std::span<const TMyPoint> points) {
  std::string text;
  for (const TMyPoint p : points) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "(%a, %a) ", p.x, p.y);
    text += buffer.data();
  }
  return text;
}

[[nodiscard]] inline std::string Describe(std::initializer_list<TMyPoint> points) {
  return Describe(std::span<const TMyPoint>(points.begin(), points.size()));
}

}  // namespace figures
