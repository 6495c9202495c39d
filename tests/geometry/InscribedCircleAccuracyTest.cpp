// SPDX-License-Identifier: MIT
// The inscribed circle of exactly tangential figures against their exact
// incircle, in rational arithmetic: kites whose sides are the hypotenuses
// of Pythagorean triples, rhombi among them, turned by the similarities of
// Pythagorean triples, moved by whole units and scaled by powers of two,
// have an incircle whose centre and radius are rational. A seeded climb over
// them looks for the worst error in units of the proven bounds.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "CircleOracle.h"
#include "FigureSearch.h"
#include "Figures.h"
#include "Utmypoint.h"
#include "Utmyrectangle.h"
#include "figure/InscribedCircle.h"

namespace {

using figures::Outline;

// Legs a, b with a whole hypotenuse, for one b.
struct Leg {
  long a = 0;
  long hypotenuse = 0;
};

std::vector<Leg> LegsWith(long b) {
  std::vector<Leg> legs;
  for (long a = 1; a <= 20000; ++a) {
    const auto h = std::lround(std::sqrt(static_cast<double>(a * a + b * b)));
    if (h * h == a * a + b * b) {
      legs.push_back({a, h});
    }
  }
  return legs;
}

// The similarities z -> (p + q i) z of whole norm.
struct Similarity {
  long p = 1;
  long q = 0;
  long norm = 1;
};
constexpr std::array<Similarity, 6> kSimilarities{
    {{1, 0, 1}, {0, 1, 1}, {3, 4, 5}, {-5, 12, 13}, {8, -15, 17}, {-20, -21, 29}}};

mpq_class PowerOfTwo(int exponent) {
  const mpz_class one = 1;
  return exponent >= 0 ? mpq_class(one << static_cast<mp_bitcnt_t>(exponent))
                       : mpq_class(one, one << static_cast<mp_bitcnt_t>(-exponent));
}

struct Kite {
  Outline corners;
  mpq_class centreX;
  mpq_class centreY;
  mpq_class radius;
};

// The kite (0, a), (b, 0), (0, -c), (-b, 0): its incentre lies on the axis
// at (0, a - r h_a / b), r = b (a + c) / (h_a + h_c), its area over its
// semiperimeter. Then turned, moved and scaled, all exact.
Kite KiteOf(long b, Leg top, Leg bottom, Similarity s, long moveX, long moveY, int exponent) {
  const mpq_class r(mpz_class(b * (top.a + bottom.a)),
                    mpz_class(top.hypotenuse + bottom.hypotenuse));
  const mpq_class y = mpq_class(top.a) - r * top.hypotenuse / b;
  const mpq_class scale = PowerOfTwo(exponent);
  const std::array<std::array<long, 2>, 4> plain{{{0, top.a}, {b, 0}, {0, -bottom.a}, {-b, 0}}};
  Kite kite;
  for (std::size_t i = 0; i < 4; ++i) {
    const long x = s.p * plain[i][0] - s.q * plain[i][1] + moveX;
    const long yy = s.q * plain[i][0] + s.p * plain[i][1] + moveY;
    kite.corners[i] = TMyPoint(std::ldexp(static_cast<double>(x), exponent),
                               std::ldexp(static_cast<double>(yy), exponent));
  }
  kite.centreX = (-s.q * y + moveX) * scale;
  kite.centreY = (s.p * y + moveY) * scale;
  kite.radius = r * s.norm * scale;
  return kite;
}

// The error in units of the bounds, from the exact circle; the bounds'
// perimeter, largest coordinate and Sigma from the oracle.
struct Units {
  long double centre = 0;
  long double radius = 0;
};

Units ErrorInUnits(const Kite& kite) {
  TMyRectangle figure;
  figure.corners = kite.corners;
  const std::optional<TMyCircle> circle = figure.InscribedCircle();
  EXPECT_TRUE(circle.has_value()) << figures::Describe(kite.corners);
  if (!circle) {
    return {std::numeric_limits<long double>::infinity(), 0};
  }
  const figures::WideFigure f = figures::WideFigureOf(kite.corners);
  // The larger Sigma of the two pairings: the library's is one of them.
  const long double sigma = 2 / std::min(std::sin((f.angles[0] + f.angles[3]) / 2),
                                         std::sin((f.angles[0] + f.angles[1]) / 2));
  const figures::CircleBounds bounds = figures::CircleBoundsOf(f, sigma);
  const auto off = [](double computed, const mpq_class& exact) {
    const mpq_class difference = mpq_class(computed) - exact;
    return std::fabs(static_cast<long double>(difference.get_d()));
  };
  const long double centreOff =
      std::max(off(circle->centre.x, kite.centreX), off(circle->centre.y, kite.centreY));
  return {centreOff / bounds.centre, off(circle->radius, kite.radius) / bounds.radius};
}

TEST(ExactIncircle, OfASquareKiteAndRhombusIsRecoveredWithinTheBounds) {
  const Leg three{3, 5};
  const Leg five{5, 13};
  const Leg nine{9, 15};
  for (const Kite& kite : {KiteOf(4, three, three, kSimilarities[0], 0, 0, 0),
                           KiteOf(12, five, nine, kSimilarities[2], 7, -3, 0),
                           KiteOf(12, nine, nine, kSimilarities[3], 1000, 1000, -40),
                           KiteOf(12, five, nine, kSimilarities[5], -123456, 654321, 900),
                           KiteOf(12, five, nine, kSimilarities[4], 3, 5, -1000)}) {
    const Units units = ErrorInUnits(kite);
    EXPECT_LT(units.centre, 1) << figures::Describe(kite.corners);
    EXPECT_LT(units.radius, 1) << figures::Describe(kite.corners);
  }
}

// The climb: over the legs of both halves (sharp and blunt kites among
// them), the turn, how far the kite is moved, and the power of two.
TEST(ExactIncircle, SearchClimbsTowardsTheWorstKiteAndStaysWithinTheBounds) {
  const std::array<long, 3> shortLegs{12, 60, 840};
  std::array<std::vector<Leg>, 3> legs;
  for (std::size_t i = 0; i < shortLegs.size(); ++i) {
    legs[i] = LegsWith(shortLegs[i]);
  }
  const auto pick = [](long double parameter, std::size_t count) {
    return std::min(count - 1,
                    static_cast<std::size_t>(parameter * static_cast<long double>(count)));
  };
  long double worstCentre = 0;
  long double worstRadius = 0;
  const search::Peak peak = search::Climb(
      7,
      [&](const std::vector<long double>& p) -> long double {
        const std::size_t which = pick(p[0], legs.size());
        const std::vector<Leg>& these = legs[which];
        const Leg top = these[pick(p[1], these.size())];
        const Leg bottom = these[pick(p[2], these.size())];
        const Similarity s = kSimilarities[pick(p[3], kSimilarities.size())];
        // Moved up to 2^30 of whole units, in either direction.
        const auto move = [](long double parameter) {
          const long double magnitude =
              std::floor(std::pow(2.0L, 60 * std::fabs(parameter - 0.5L)));
          return static_cast<long>(parameter < 0.5L ? -magnitude : magnitude);
        };
        const int exponent = static_cast<int>(std::lround(-990 + 1980 * p[6]));
        const Kite kite =
            KiteOf(shortLegs[which], top, bottom, s, move(p[4]), move(p[5]), exponent);
        const Units units = ErrorInUnits(kite);
        EXPECT_LT(units.centre, 1) << figures::Describe(kite.corners);
        EXPECT_LT(units.radius, 1) << figures::Describe(kite.corners);
        worstCentre = std::max(worstCentre, units.centre);
        worstRadius = std::max(worstRadius, units.radius);
        return std::max(units.centre, units.radius);
      },
      2104, 4, 400);
  std::printf(
      "exactly tangential kites: worst centre %.3Lf, radius %.3Lf of the bound (%ld kites)\n",
      worstCentre, worstRadius, peak.evaluations);
  EXPECT_GT(peak.value, 0);
}

}  // namespace
