// SPDX-License-Identifier: MIT
// The incircle test a CGAL user writes: strict convexity from CGAL's exact
// orientation of each three consecutive corners, then Pitot's theorem,
// |a + c - b - d| <= tolerance * perimeter, in doubles. Alone in its file,
// so that CGAL's compile options (-frounding-math) reach only this.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "PeerMethods.h"

namespace peers {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

constexpr double kTight = 1e-12;
constexpr double kLoose = 1e-9;

template <const double& kTolerance>
bool CgalPitot(const TMyRectangle& figure) {
  const auto& c = figure.corners;
  const std::array<Point, 4> p{Point(c[0].x, c[0].y), Point(c[1].x, c[1].y), Point(c[2].x, c[2].y),
                               Point(c[3].x, c[3].y)};
  const CGAL::Orientation first = CGAL::orientation(p[0], p[1], p[2]);
  if (first == CGAL::COLLINEAR) {
    return false;
  }
  for (std::size_t i = 1; i < 4; ++i) {
    if (CGAL::orientation(p[i], p[(i + 1) % 4], p[(i + 2) % 4]) != first) {
      return false;
    }
  }
  std::array<double, 4> sides{};
  for (std::size_t i = 0; i < 4; ++i) {
    sides[i] = std::sqrt(CGAL::squared_distance(p[i], p[(i + 1) % 4]));
  }
  const double perimeter = sides[0] + sides[1] + sides[2] + sides[3];
  return std::fabs(sides[0] + sides[2] - sides[1] - sides[3]) <= kTolerance * perimeter;
}

}  // namespace

std::vector<Method> CgalMethods() {
  return {{"CGAL Epick + Pitot, 1e-12", OnePass<CgalPitot<kTight>>, CgalPitot<kTight>},
          {"CGAL Epick + Pitot, 1e-9", OnePass<CgalPitot<kLoose>>, CgalPitot<kLoose>}};
}

}  // namespace peers
