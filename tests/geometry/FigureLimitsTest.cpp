// SPDX-License-Identifier: MIT
// The figure test at the limits of double precision: corners from nearly
// zero to nearly straight, figures from 10^-50 to 10^50 in size and up to
// 10^12 of their sizes from the origin, and defects down to what the
// coordinates can tell.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "Figures.h"
#include "Renumbering.h"
#include "Utmyrectangle.h"
#include "figure/Allowance.h"

namespace {

using figures::Describe;
using figures::kDegree;
using figures::kPi;
using figures::Outline;
using figures::Placement;
using figures::SlidBy;
using figures::Verdict;

// Starting at each corner, in either direction.
bool EveryNumberingAgrees(const Outline& corners) {
  const bool verdict = Verdict(corners);
  const auto numberings = figures::EveryNumbering(corners);
  return std::all_of(numberings.begin(), numberings.end(),
                     [&](const figures::Numbering& n) { return Verdict(n.corners) == verdict; });
}

class FigureLimits : public testing::Test {
 protected:
  long double Uniform(long double low, long double high) {
    return std::uniform_real_distribution<long double>(low, high)(random_);
  }
  std::size_t AnyCorner() { return std::uniform_int_distribution<std::size_t>(0, 3)(random_); }

  // Placed as the placement says, in a random direction: moved `away` of
  // its sizes (its largest distance from its centre) and scaled by
  // 10^decimalExponent, worked out in long double and rounded once.
  Outline Placed(const Outline& o, Placement placement) {
    placement.direction = Uniform(0, 2 * kPi);
    return figures::Placed(o, placement);
  }

  // Up to `farthest` sizes from the origin, spread evenly over the decades
  // from a thousandth of a size on, and at any scale between 10^-50 and
  // 10^50.
  Placement AnyPlacement(long double farthest) {
    return {.away = std::pow(10.0L, Uniform(-3, std::log10(farthest))),
            .decimalExponent = std::uniform_int_distribution<int>(-50, 50)(random_)};
  }

  // A corner slid along one of its sides until the figure's defect is about
  // `defect`: the defect grows in proportion to a short slide.
  Outline Slid(const Outline& o, long double defect) {
    const std::size_t corner = AnyCorner();
    const std::size_t towards = (corner + (random_() % 2 == 0 ? 1 : 3)) % 4;
    const auto slide = [&](long double by) { return SlidBy(o, corner, towards, by); };
    constexpr long double kTrial = 1e-3L;
    const long double perUnitSlide = figures::PitotDefect(slide(kTrial)) / kTrial;
    return slide(defect / perUnitSlide);
  }

  Outline Tangential(long double angle, std::size_t at) {
    return figures::AroundTheUnitCircle(figures::CornerAngles(angle, at, random_),
                                        Uniform(0, 2 * kPi));
  }

  Outline Ordinary() { return Tangential(Uniform(5 * kDegree, 175 * kDegree), 0); }

  // Counts the figures tried and those answered wrongly, and shows the first
  // few; every numbering of every tenth figure must agree too.
  void Expect(const Outline& figure, bool expected, const std::string& what) {
    ++tried_;
    const bool verdict = Verdict(figure);
    if (tried_ % 10 == 0 && !EveryNumberingAgrees(figure)) {
      ADD_FAILURE() << what << ": the numbering changes the verdict for " << Describe(figure);
    }
    if (verdict != expected && ++wrong_ <= 5) {
      ADD_FAILURE() << what << ": expected " << expected << " for " << Describe(figure)
                    << "(defect " << static_cast<double>(figures::PitotDefect(figure)) << ")";
    }
  }

  void TearDown() override {
    EXPECT_EQ(wrong_, 0) << "of " << tried_ << " figures";
    EXPECT_GT(tried_, 0);
  }

  std::mt19937_64 random_{20261210};
  long tried_ = 0;
  long wrong_ = 0;
};

// The sharpest and the most nearly straight corners promised within a size
// of the origin, and up to 10^6 sizes from it; some between.
constexpr std::array<long double, 14> kExtremeDegreesNearTheOrigin{
    1e-8L,     1e-7L,       1e-6L,        1e-4L,         1e-2L,         1, 5, 175, 179.99L,
    179.9999L, 179.999999L, 179.9999999L, 179.99999999L, 179.999999999L};
constexpr std::array<long double, 11> kExtremeDegreesFarAway{
    1e-6L, 1e-5L, 1e-4L, 1e-2L, 1, 5, 175, 179.99L, 179.9999L, 179.99999L, 179.999999L};

std::string DegreesText(long double degrees) {
  std::ostringstream text;
  text.precision(12);
  text << "a corner of " << static_cast<double>(degrees) << " degrees";
  return text.str();
}

TEST_F(FigureLimits, TangentialFiguresWithOneExtremeCornerNearTheOriginHaveAnIncircle) {
  for (const long double degrees : kExtremeDegreesNearTheOrigin) {
    for (int i = 0; i < 2000; ++i) {
      const Outline figure = Placed(Tangential(degrees * kDegree, AnyCorner()), AnyPlacement(1));
      Expect(figure, true, DegreesText(degrees) + " near the origin");
    }
  }
}

TEST_F(FigureLimits, TangentialFiguresWithOneExtremeCornerHaveAnIncircle) {
  for (const long double degrees : kExtremeDegreesFarAway) {
    for (int i = 0; i < 4000; ++i) {
      const Outline figure = Placed(Tangential(degrees * kDegree, AnyCorner()), AnyPlacement(1e6L));
      Expect(figure, true, DegreesText(degrees));
    }
  }
}

TEST_F(FigureLimits, SlidFiguresWithOneExtremeCornerLoseIt) {
  for (const long double degrees : kExtremeDegreesFarAway) {
    for (int i = 0; i < 4000; ++i) {
      const long double defect = std::pow(10.0L, Uniform(-8, -2));
      const Outline figure =
          Placed(Slid(Tangential(degrees * kDegree, AnyCorner()), defect), AnyPlacement(1e6L));
      if (figures::PitotDefect(figure) >= 1e-8L) {
        Expect(figure, false, DegreesText(degrees));
      }
    }
  }
}

// The defects the tests here slide figures by, for each distance from the
// origin, lie above the finest defect that the allowance proves to answer
// no there (Theorem 2: a figure A sizes away has L/P at most (A + 1) / 2),
// so that every figure they expect to answer no must.
TEST(FigureFamilies, EachDefectTestedLiesAboveItsProvenBound) {
  struct Row {
    long double defect;
    long double sizesAway;
  };
  for (const Row row : {Row{1e-12L, 1e3L}, Row{1e-8L, 1e6L}, Row{1e-4L, 1e9L}, Row{1e-2L, 1e12L}}) {
    const double bound =
        incircle::figure::FinestRefusedDefect(static_cast<double>((row.sizesAway + 1) / 2));
    EXPECT_LT(bound, row.defect) << row.sizesAway << " sizes away";
  }
}

TEST_F(FigureLimits, SlidOrdinaryFiguresLoseItDownToATrillionth) {
  for (int i = 0; i < 60000; ++i) {
    const long double defect = std::pow(10.0L, Uniform(-12, -6));
    const Outline figure = Placed(Slid(Ordinary(), defect), AnyPlacement(1e3L));
    if (figures::PitotDefect(figure) >= 1e-12L) {
      Expect(figure, false, "ordinary corners");
    }
  }
}

// At the frontier itself, 10^3 sizes from the origin, where the rounding of
// the corners is some 6 times finer than the defect: defects of 1 to 2
// parts in 10^12 of the perimeter.
TEST_F(FigureLimits, SlidOrdinaryFiguresAt1e3SizesLoseItAtATrillionth) {
  for (int i = 0; i < 30000; ++i) {
    const long double defect = std::pow(10.0L, Uniform(-12, std::log10(2e-12L)));
    const Outline figure = Placed(
        Slid(Ordinary(), defect),
        {.away = 1e3L, .decimalExponent = std::uniform_int_distribution<int>(-50, 50)(random_)});
    if (figures::PitotDefect(figure) >= 1e-12L) {
      Expect(figure, false, "ordinary corners 1e3 sizes away");
    }
  }
}

// Far from the origin the corners' own rounding is the limit: a figure
// cannot be told more exactly than its coordinates, but it keeps that much.
TEST_F(FigureLimits, RoundedFarFromTheOriginTangentialFiguresHaveAnIncircle) {
  for (int i = 0; i < 20000; ++i) {
    Expect(Placed(Ordinary(), AnyPlacement(1e12L)), true, "far from the origin");
  }
}

TEST_F(FigureLimits, FarFromTheOriginSlidFiguresLoseIt) {
  for (int i = 0; i < 10000; ++i) {
    const bool farthest = i % 2 == 0;
    const long double defect = farthest ? 1e-2L : 1e-4L;
    const Outline figure =
        Placed(Slid(Ordinary(), defect),
               {.away = farthest ? 1e12L : 1e9L, .decimalExponent = static_cast<int>(i % 21) - 10});
    Expect(figure, false,
           farthest ? "a defect of 1e-2, 1e12 sizes away" : "a defect of 1e-4, 1e9 sizes away");
  }
}

// Rounding decides for a figure whose crossings lie right at the edge of the
// allowance, and it must decide alike for every numbering of the corners.
// Each figure is a tangential one slid by just so much, found by bisection
// on the slide in one numbering.
TEST_F(FigureLimits, EveryNumberingAgreesAtTheEdgeOfTheAllowance) {
  int disagreements = 0;
  for (int i = 0; i < 300; ++i) {
    const Outline tangential = Placed(Ordinary(), AnyPlacement(i % 2 == 0 ? 1 : 1e6L));
    const std::size_t corner = AnyCorner();
    const std::size_t towards = (corner + 1) % 4;
    long double inscribable = 0;
    long double notInscribable = 1e-6L;
    if (!Verdict(tangential) || Verdict(SlidBy(tangential, corner, towards, notInscribable))) {
      continue;
    }
    for (int step = 0; step < 80; ++step) {
      const long double middle = (inscribable + notInscribable) / 2;
      (Verdict(SlidBy(tangential, corner, towards, middle)) ? inscribable : notInscribable) =
          middle;
    }
    for (const long double by : {inscribable, notInscribable}) {
      const Outline figure = SlidBy(tangential, corner, towards, by);
      if (!EveryNumberingAgrees(figure) && ++disagreements <= 5) {
        ADD_FAILURE() << "the numbering changes the verdict for " << Describe(figure);
      }
    }
    ++tried_;
  }
  EXPECT_EQ(disagreements, 0);
  EXPECT_GT(tried_, 250);
}

// Rectangles of exact integer corners have no rounding at all: unequal
// sides are told apart wherever they are, equal ones are a square.
TEST_F(FigureLimits, ExactRectanglesAnywhereUpTo1e13FromTheOrigin) {
  const auto rectangle = [](long double x, long double y, long double width, long double height) {
    return Outline{TMyPoint(static_cast<double>(x), static_cast<double>(y)),
                   TMyPoint(static_cast<double>(x), static_cast<double>(y + height)),
                   TMyPoint(static_cast<double>(x + width), static_cast<double>(y + height)),
                   TMyPoint(static_cast<double>(x + width), static_cast<double>(y))};
  };
  Expect(rectangle(1e13L, 1e13L, 4, 2), false, "4 by 2 at (1e13, 1e13)");
  Expect(rectangle(1e13L, 1e13L, 1e6L, 1e6L + 1), false, "1e6 by 1e6 + 1 at (1e13, 1e13)");
  Expect(rectangle(-1e13L, 1e13L, 3, 3), true, "3 by 3 at (-1e13, 1e13)");
  std::uniform_int_distribution<std::int64_t> place(-10'000'000'000'000, 10'000'000'000'000);
  std::uniform_int_distribution<std::int64_t> side(1, 1'000'000);
  for (int i = 0; i < 20000; ++i) {
    const auto x = static_cast<long double>(place(random_));
    const auto y = static_cast<long double>(place(random_));
    const auto width = static_cast<long double>(side(random_));
    const long double height = i % 3 == 0 ? width : static_cast<long double>(side(random_));
    Expect(rectangle(x, y, width, height), width == height, "an exact rectangle");
  }
}

}  // namespace

// A power of two changes only the exponents of the corners, so it must not
// change the verdict. Kites are tangential whatever their shape; these are
// so sharp, with sides 2^-100 to 2^-240 of their length, that the test may
// answer either way (it refuses those whose bisectors' crossings it cannot
// trust), but it must answer alike at every scale.
TEST(FigureScale, APowerOfTwoNeverChangesTheVerdict) {
  for (int sharpness = 100; sharpness <= 240; sharpness += 10) {
    const double t = std::ldexp(1.0, -sharpness);
    const Outline kite{TMyPoint(0, 0), TMyPoint(t, t), TMyPoint(1, 0), TMyPoint(t, -t)};
    const bool verdict = Verdict(kite);
    for (int exponent = -700; exponent <= 900; ++exponent) {
      Outline scaled = kite;
      for (TMyPoint& corner : scaled) {
        corner = TMyPoint(std::ldexp(corner.x, exponent), std::ldexp(corner.y, exponent));
      }
      EXPECT_EQ(Verdict(scaled), verdict)
          << "the kite with sides of 2^-" << sharpness << " scaled by 2^" << exponent;
    }
  }
}

// Coordinates from subnormal to near the largest double: a tiny coordinate
// that survives in a side at one scale must survive at every other, so
// scaling the corners themselves to unit size would not do. Whatever the
// verdict is, it must be one answer at every scale.
TEST(FigureScale, AFigureSpanningTheWholeRangeAnswersAlikeAtEveryScale) {
  const Outline figure{TMyPoint(0x0.000f4ffp-1022, 0x1.8p+1),
                       TMyPoint(0x1.e422bp+1023, 0x1.3333b8909ee76p-204),
                       TMyPoint(0x1.7343333333333p-248, -0x1.4d130773b42d1p+961),
                       TMyPoint(-0x1.2d1304142ffffp+741, -0x1.22b30773b76ffp+741)};
  const bool verdict = Verdict(figure);
  for (const int exponent : {-1, -2, -21, -60}) {
    Outline scaled = figure;
    for (TMyPoint& corner : scaled) {
      corner = TMyPoint(std::ldexp(corner.x, exponent), std::ldexp(corner.y, exponent));
    }
    EXPECT_EQ(Verdict(scaled), verdict) << "scaled by 2^" << exponent;
  }
}

// Rectangles 1 wide and 1 + k units in the last place high, at 1.5 * 2^40,
// where that unit is 2^-12: far from the origin, the allowance is the
// rounding of the corners, and the perimeter's part of it is 10^-10 of a
// unit. Their crossings lie k units apart. Rounding a square once moves
// each coordinate by at most half a unit, which leaves its sides at most 2
// units apart; the allowance covers moves of up to 2^-53 of the largest
// coordinate, three quarters of a unit here, which leave them 3 units apart
// (the bound of the corners' rounding, reached), and no more than that.
// Scaled by 2^-1062, the same rectangles lie at 1.5 * 2^-1022, just above
// where rounding becomes absolute, and must answer as they do here.
TEST(Allowance, CoversTheRoundingOfTheCornersAndNoMore) {
  struct Row {
    int unitsTaller;
    bool verdict;
  };
  constexpr double kFar = 0x1.8p40;
  constexpr double kUnit = 0x1p-12;
  for (const Row row : {Row{0, true}, Row{1, true}, Row{2, true}, Row{3, true}, Row{4, false},
                        Row{6, false}, Row{-3, true}, Row{-4, false}}) {
    const double height = 1.0 + row.unitsTaller * kUnit;
    for (const double x : {kFar, -kFar - 1.0}) {
      const Outline rectangle{TMyPoint(x, kFar), TMyPoint(x + 1.0, kFar),
                              TMyPoint(x + 1.0, kFar + height), TMyPoint(x, kFar + height)};
      for (const int exponent : {0, -1062, 900}) {
        Outline scaled = rectangle;
        for (TMyPoint& corner : scaled) {
          corner = TMyPoint(std::ldexp(corner.x, exponent), std::ldexp(corner.y, exponent));
        }
        EXPECT_EQ(Verdict(scaled), row.verdict)
            << row.unitsTaller << " units taller, scaled by 2^" << exponent;
      }
    }
  }
}

// Below 2^-1022 rounding moves a coordinate by up to half of 2^-1074
// whatever its size, so a subnormal square rounded once can come out a
// rectangle 1 unit (of 2^-1074) narrower and 1 taller: its crossings 2
// units apart. The allowance covers moves of 2^-53 of 2^-1022, half a unit,
// and so such rectangles, and no more: a rectangle 3 units taller answers
// no. Its perimeter's part is below 2^-40 of a unit.
TEST(Allowance, CoversTheRoundingOfSubnormalCornersAndNoMore) {
  struct Row {
    int unitsTaller;
    bool verdict;
  };
  constexpr double kUnit = std::numeric_limits<double>::denorm_min();
  constexpr double kWidth = 0x1p-1060;
  for (const Row row : {Row{0, true}, Row{1, true}, Row{2, true}, Row{3, false}, Row{5, false},
                        Row{-2, true}, Row{-3, false}}) {
    const double height = kWidth + row.unitsTaller * kUnit;
    for (const double x : {0.0, -kWidth, 0x1p-1040}) {
      const Outline rectangle{TMyPoint(x, 0), TMyPoint(x + kWidth, 0), TMyPoint(x + kWidth, height),
                              TMyPoint(x, height)};
      EXPECT_EQ(Verdict(rectangle), row.verdict)
          << row.unitsTaller << " units taller at " << x << ": " << Describe(rectangle);
    }
  }
}

// Rectangles turned by 45 degrees near the origin, (0, 0), (a, a),
// (a - b, a + b), (-b, b) with a = 2^20: their crossings lie |a - b| apart
// in each coordinate, which the allowance measures in units of
// 2^-52 P Sigma = 2^-32 * 11.3 here. The proof allows the test's own
// rounding up to 16.25 such units, so the allowance must cover that much
// (a figure 12 units apart answers yes); and at 30 units the figure must
// answer no, as it does, though the bound proves it only from 33.6.
TEST(Allowance, CoversTheTestsOwnRoundingNearTheOriginAndNoMore) {
  struct Row {
    int unitsApart;
    bool verdict;
  };
  constexpr double kA = 0x1p20;
  const long double unit = 0x1p-52L * 4 * std::sqrt(2.0L) * 2 * static_cast<long double>(kA);
  for (const Row row : {Row{0, true}, Row{12, true}, Row{30, false}, Row{40, false}}) {
    // b a multiple of 2^-31, so that every corner is a double.
    const double b =
        kA -
        std::ldexp(static_cast<double>(std::round(std::ldexp(row.unitsApart * unit, 31))), -31);
    const Outline turned{TMyPoint(0, 0), TMyPoint(kA, kA), TMyPoint(kA - b, kA + b),
                         TMyPoint(-b, b)};
    // And its mirror image, whose crossings lie along the other diagonal.
    Outline mirrored = turned;
    for (TMyPoint& corner : mirrored) {
      corner.x = -corner.x;
    }
    EXPECT_EQ(Verdict(turned), row.verdict) << row.unitsApart << " units apart";
    EXPECT_EQ(Verdict(mirrored), row.verdict) << row.unitsApart << " units apart";
  }
}
