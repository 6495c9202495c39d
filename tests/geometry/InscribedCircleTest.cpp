// SPDX-License-Identifier: MIT
// The inscribed circle: there exactly when the figure test answers yes, the
// same circle in every presentation of a figure, and within its proven
// bounds of the exact one (src/figure/InscribedCircle.h,
// docs/proofs/inscribed-circle.md), which a seeded search attacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CircleOracle.h"
#include "FigureSearch.h"
#include "Figures.h"
#include "Symmetry.h"
#include "Utmypoint.h"
#include "Utmyrectangle.h"

namespace {

using figures::kDegree;
using figures::kPi;
using figures::Outline;

std::optional<TMyCircle> CircleOf(const Outline& corners) {
  TMyRectangle figure;
  figure.corners = corners;
  return figure.InscribedCircle();
}

bool VerdictOf(const Outline& corners) { return figures::Verdict(corners); }

TEST(InscribedCircle, OfTheProgramsSquareIsExact) {
  const std::optional<TMyCircle> circle = CircleOf({{{0, 0}, {0, 3}, {3, 3}, {3, 0}}});
  ASSERT_TRUE(circle.has_value());
  EXPECT_EQ(*circle, (TMyCircle{TMyPoint(1.5, 1.5), 1.5}));
}

// A sliver spanning nearly the whole range, found by the fuzzer: its
// bisectors cross at an angle far too sharp for the theorems, and its
// rounded centre lay so far outside it that it overflowed when brought back
// to the figure's scale. The incircle lies inside the figure's box, and so
// does its centre now, with a radius of at most half the box's narrower side.
TEST(InscribedCircle, OfASliverNearTheLargestDoubleStaysInsideItsBox) {
  const Outline sliver{{{-0x1.e42d130773b76p+1023, 0x1.13b42ff773976p+878},
                        {-0x1.73976ffee42d1p+1016, 0x1.730ee76d13b42p-248},
                        {-0x1.73976ffee40d1p+1016, -0x1.0d1307730eep+741},
                        {0x1.000ff773976ffp+33, -0x1.07730ee76d13bp+276}}};
  const std::optional<TMyCircle> circle = CircleOf(sliver);
  ASSERT_TRUE(circle.has_value());
  EXPECT_TRUE(std::isfinite(circle->centre.x) && std::isfinite(circle->centre.y));
  EXPECT_GE(circle->centre.x, sliver[0].x);
  EXPECT_LE(circle->centre.x, sliver[3].x);
  EXPECT_GE(circle->centre.y, sliver[2].y);
  EXPECT_LE(circle->centre.y, sliver[0].y);
  EXPECT_TRUE(std::isfinite(circle->radius));
  EXPECT_LE(circle->radius, (sliver[0].y - sliver[2].y) / 2);
}

TEST(InscribedCircle, OfAFigureWithoutOneIsNoValue) {
  EXPECT_FALSE(CircleOf({{{0, 0}, {0, 2}, {4, 2}, {4, 0}}}).has_value());
  EXPECT_FALSE(CircleOf({}).has_value());
  EXPECT_FALSE(CircleOf({{{0, 3}, {1, 0}, {0, 1}, {-1, 0}}}).has_value());  // a dart
}

// Every presentation of the figure (each of the eight images, in each of
// the eight numberings) gives the image of the figure's circle, bit for
// bit; and a power of two gives the scaled circle, wherever the corners,
// the centre and the radius stay normal (below, rounding is absolute).
void ExpectTheSameCircleEverywhere(const Outline& corners) {
  const std::optional<TMyCircle> circle = CircleOf(corners);
  ASSERT_EQ(circle.has_value(), VerdictOf(corners)) << figures::Describe(corners);
  if (!circle) {
    return;
  }
  EXPECT_TRUE(IsFinite(circle->centre) && std::isfinite(circle->radius));
  for (const figures::Presentation& p : figures::EveryPresentation(corners)) {
    const std::optional<TMyCircle> seen = CircleOf(p.numbering.corners);
    ASSERT_TRUE(seen.has_value()) << figures::Describe(corners) << p;
    EXPECT_EQ(*seen, (TMyCircle{figures::ImageOf(circle->centre, p.symmetry), circle->radius}))
        << figures::Describe(corners) << p;
  }
  const auto normal = [](double v) {
    return v == 0.0 || (std::fabs(v) >= 0x1p-1022 && std::fabs(v) <= 0x1p1000);
  };
  for (const int exponent : {-1000, -600, -60, -1, 1, 60, 600, 1000}) {
    Outline scaled;
    bool exact = true;
    for (std::size_t i = 0; i < 4; ++i) {
      scaled[i] = TMyPoint(std::ldexp(corners[i].x, exponent), std::ldexp(corners[i].y, exponent));
      exact = exact && normal(scaled[i].x) && normal(scaled[i].y) && normal(corners[i].x) &&
              normal(corners[i].y);
    }
    const TMyCircle expected{
        TMyPoint(std::ldexp(circle->centre.x, exponent), std::ldexp(circle->centre.y, exponent)),
        std::ldexp(circle->radius, exponent)};
    if (!exact || !normal(expected.centre.x) || !normal(expected.centre.y) ||
        !normal(expected.radius) || !normal(circle->centre.x) || !normal(circle->centre.y) ||
        !normal(circle->radius)) {
      continue;
    }
    const std::optional<TMyCircle> seen = CircleOf(scaled);
    ASSERT_TRUE(seen.has_value()) << figures::Describe(corners) << " times 2^" << exponent;
    EXPECT_EQ(*seen, expected) << figures::Describe(corners) << " times 2^" << exponent;
  }
}

TEST(InscribedCircle, IsThereExactlyWhenTheTestSaysYesAndTheSameInEveryPresentation) {
  std::mt19937_64 random(2101);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_real_distribution<long double> slide(-1e-13L, 1e-13L);
  int circles = 0;
  int none = 0;
  for (int i = 0; i < 400; ++i) {
    const Outline tangential = figures::DrawnAroundTheUnitCircle(random);
    // Near the edge of the verdict, either side of it.
    const Outline slid = figures::SlidBy(tangential, 0, 1, slide(random));
    const Outline any{{{unit(random), unit(random)},
                       {unit(random), unit(random)},
                       {unit(random), unit(random)},
                       {unit(random), unit(random)}}};
    // Integer kites and rhombi, whose keys tie, and far from the origin.
    const double a = std::floor(1 + 9 * (unit(random) + 1));
    const double b = std::floor(1 + 9 * (unit(random) + 1));
    const double c = i % 2 == 0 ? a : std::floor(1 + 9 * (unit(random) + 1));
    const Outline kite{{{0, a}, {b, 0}, {0, -c}, {-b, 0}}};
    const Outline far =
        figures::Placed(tangential, {.away = 1e6L, .direction = 1, .decimalExponent = 3});
    for (const Outline& figure : {tangential, slid, any, kite, far}) {
      ExpectTheSameCircleEverywhere(figure);
      (VerdictOf(figure) ? circles : none) += 1;
    }
  }
  // Both answers are met, so that neither half is checked in vain.
  EXPECT_GT(circles, 800);
  EXPECT_GT(none, 400);
}

// Tangential figures around the unit circle, rounded once wherever they are
// put, are Theorem 3's: their circle lies within the bounds of their own
// exact crossings, and close to the circle they were drawn around.
TEST(InscribedCircle, OfRoundedTangentialFiguresIsWithinItsBoundsAtEveryScale) {
  std::mt19937_64 random(2102);
  std::uniform_real_distribution<long double> unit(0, 1);
  long double worst = 0;
  for (const int exponent : {-318, -312, -309, -300, -150, 0, 150, 300}) {
    for (const long double away : {0.0L, 1.0L, 1e3L, 1e6L}) {
      for (int i = 0; i < 40; ++i) {
        const Outline unplaced = figures::DrawnAroundTheUnitCircle(random);
        const figures::Placement placement{
            .away = away, .direction = 2 * kPi * unit(random), .decimalExponent = exponent};
        const Outline figure = figures::Placed(unplaced, placement);
        const std::optional<TMyCircle> circle = CircleOf(figure);
        ASSERT_TRUE(circle.has_value()) << figures::Describe(figure);
        const figures::CircleError error = figures::ErrorOf(figure, *circle);
        EXPECT_LT(error.centreUnits, 1) << figures::Describe(figure);
        EXPECT_LT(error.radiusUnits, 1) << figures::Describe(figure);
        worst = std::max({worst, error.centreUnits, error.radiusUnits});
        // The circle it was drawn around, of radius 1 at the origin, placed
        // as the corners were: the radius is within a few units of rounding
        // of the placed one (the figures are blunt enough for that).
        const long double scale = std::pow(10.0L, static_cast<long double>(exponent));
        if (exponent >= -300) {
          EXPECT_LT(std::fabs(static_cast<long double>(circle->radius) / scale - 1), 1e-9L)
              << figures::Describe(figure);
        }
      }
    }
  }
  std::printf("rounded tangential figures: worst %.3Lf of the bound\n", worst);
}

// The seeded climb towards the largest error of the circle, in units of its
// bound, over the corner angles (one of them from the sharp or the blunt
// end), turn, direction, distance and scale: the rounded tangential figures
// of Theorem 3, and among them, where every corner rounds to itself, the
// exactly tangential ones of Theorem 1.
struct Family {
  std::string name;
  long double sharpest = 0;  // degrees, of the extreme corner
  long double bluntest = 0;
  long double farthest = 0;  // sizes from the origin
  int smallestScale = 0;     // decimal exponents
  int largestScale = 0;
};

std::ostream& operator<<(std::ostream& out, const Family& f) { return out << f.name; }

class Search : public testing::TestWithParam<Family> {};

TEST_P(Search, ClimbsTowardsTheWorstCircleAndStaysWithinTheBounds) {
  const Family& f = GetParam();
  const auto figureOf = [&](const std::vector<long double>& p) -> std::optional<Outline> {
    const long double first =
        f.bluntest <= 90 ? search::Logarithmic(p[0], f.sharpest, f.bluntest)
                         : 180 - search::Logarithmic(p[0], 180 - f.bluntest, 180 - f.sharpest);
    std::array<long double, 4> angles{first * kDegree, (5 + 170 * p[1]) * kDegree,
                                      (5 + 170 * p[2]) * kDegree, 0};
    angles[3] = 2 * kPi - angles[0] - angles[1] - angles[2];
    if (angles[3] < 1e-2L * kDegree || angles[3] > 179.99L * kDegree) {
      return std::nullopt;
    }
    const long double away = f.farthest == 0 ? 0 : search::Logarithmic(p[5], 1e-3L, f.farthest);
    const int exponent =
        static_cast<int>(std::lround(f.smallestScale + (f.largestScale - f.smallestScale) * p[6]));
    return figures::Placed(
        figures::AroundTheUnitCircle(angles, 2 * kPi * p[3]),
        {.away = away, .direction = 2 * kPi * p[4], .decimalExponent = exponent});
  };
  long double worstCentre = 0;
  long double worstRadius = 0;
  const search::Peak peak = search::Climb(
      7,
      [&](const std::vector<long double>& p) -> long double {
        const std::optional<Outline> figure = figureOf(p);
        if (!figure) {
          return std::numeric_limits<long double>::quiet_NaN();
        }
        const std::optional<TMyCircle> circle = CircleOf(*figure);
        if (!circle) {  // outside the theorem's hypotheses as rounded
          return std::numeric_limits<long double>::quiet_NaN();
        }
        const figures::CircleError error = figures::ErrorOf(*figure, *circle);
        worstCentre = std::max(worstCentre, error.centreUnits);
        worstRadius = std::max(worstRadius, error.radiusUnits);
        return std::max(error.centreUnits, error.radiusUnits);
      },
      2103, 4, 500);
  std::printf("%s: worst centre %.3Lf, radius %.3Lf of the bound (%ld figures)\n", f.name.c_str(),
              worstCentre, worstRadius, peak.evaluations);
  EXPECT_LT(worstCentre, 1);
  EXPECT_LT(worstRadius, 1);
  EXPECT_GT(peak.value, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Circles, Search,
    testing::Values(Family{"ordinary", 5, 90, 0, -3, 3}, Family{"sharp", 0.01L, 5, 0, -3, 3},
                    Family{"blunt", 170, 179.9L, 0, -3, 3}, Family{"far", 5, 90, 1e6L, -3, 3},
                    Family{"huge", 1, 90, 1e3L, 290, 300}, Family{"tiny", 1, 90, 1e3L, -300, -290},
                    Family{"subnormal", 5, 90, 1e3L, -318, -309}),
    [](const testing::TestParamInfo<Family>& family) { return family.param.name; });

}  // namespace
