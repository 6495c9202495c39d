// SPDX-License-Identifier: MIT
// The geometry asks for no heap memory, whatever it is given.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "Figures.h"
#include "Utmypoint.h"
#include "Utmyrectangle.h"

namespace {

using Corners = std::array<TMyPoint, 4>;

// Ordinary, tangential, concave, degenerate, non-finite, huge, tiny and
// subnormal figures: every path through the constructions, the careful ones
// for extreme input included.
std::vector<Corners> EveryKindOfFigure() {
  // kInf and kNaN feed the figures that carry a non-finite coordinate, so the paths that meet
  // infinity and NaN are measured too.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<Corners> figures = {
      {{{0, 0}, {0, 3}, {3, 3}, {3, 0}}},
      {{{0, 0}, {0, 2}, {4, 2}, {4, 0}}},
      {{{0, 3}, {1, 0}, {0, 1}, {-1, 0}}},
      {{{0, 0}, {0, 0}, {1, 1}, {1, 0}}},
      {{{0, 0}, {0, 3}, {3, kNaN}, {3, 0}}},
      {{{0, 0}, {0, 3}, {kInf, 3}, {3, 0}}},
      {{{-1.7e308, -1.7e308}, {-1.7e308, 1.7e308}, {1.7e308, 1.7e308}, {1.7e308, -1.7e308}}},
      {{{0, 0}, {0, 0x1p-1070}, {0x1p-1070, 0x1p-1070}, {0x1p-1070, 0}}},
      {{{-0x1.2p-1040, 0x1.2p-1040}, {0x1.9p-1040, -0x1.4p-1041}, {1e9, 1e9}, {1e9 + 2, 1e9 - 4}}},
  };
  // A fixed seed gives the same 2000 drawn figures on every run, two per iteration, so any
  // allocation found can be reproduced.
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 1000; ++i) {
    figures.push_back(figures::DrawnAroundTheUnitCircle(random));
    // Four corners drawn independently in [-1, 1), with no order or convexity imposed, so
    // crossing, concave and near-degenerate figures all turn up.
    figures.push_back({{{unit(random), unit(random)},
                        {unit(random), unit(random)},
                        {unit(random), unit(random)},
                        {unit(random), unit(random)}}});
  }
  return figures;
}

TEST(NoAllocation, InPointsFiguresAndConstructions) {
  // The figures are built before the count is read, so the vector's own allocations fall outside
  // the measured span.
  const std::vector<Corners> figures = EveryKindOfFigure();
  std::size_t answered = 0;

  // Only the difference of allocation::count across the loop is checked, so allocations made
  // elsewhere before the loop do not count.
  const std::size_t before = allocation::count;
  for (const Corners& c : figures) {
    TMyRectangle figure;
    figure.corners = c;
    // A copy of a corner, so that copying a point lies inside the measured span as well.
    const TMyPoint copy(c[0]);
    const TMyPoint point = BisectorPoint(copy, c[1], c[3]) + BisectorPoint(c[2], c[1], c[3]);
    const auto crossing = MeetingPoint(c[0], c[1], c[2], c[3]);
    const auto circle = figure.InscribedCircle();
    // Every result feeds answered, so none of the calls can go unused; point == point is false
    // only when a coordinate of the sum is NaN.
    answered += (figure.CanInscribeCircle() ? 1U : 0U) + (crossing ? 1U : 0U) +
                (point == point ? 1U : 0U) + (circle ? 1U : 0U);
  }
  const std::size_t allocations = allocation::count - before;

  EXPECT_EQ(allocations, 0U);
  // With 2009 figures and up to four answers each, this requires more than one answer per figure
  // on average, so a geometry that answered nothing would fail here.
  EXPECT_GT(answered, figures.size());
}

}  // namespace
