// SPDX-License-Identifier: MIT
// Pitot's theorem in front of the crossings: where it decides, it must give
// the crossings' verdict, and the figure test must give that verdict for
// every figure, decided either way (docs/proofs/figure-test.md, section 10).
// - Streams of figures as users bring them, at every scale: one verdict,
//   and the theorem deciding most of the figures that it is meant for.
// - Its edges under a search for their worst case: a climb over families of
//   rounded tangential figures, each step bisecting a slide of one corner to
//   the edge where the theorem stops deciding. Its no never starts below
//   Theorem 2's bound, nor far above it; its yes never reaches past what the
//   allowance covers, nor stops far short of it.
// - The figures at each of its guards, on either side.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "FigureSearch.h"
#include "Figures.h"
#include "figure/Allowance.h"
#include "figure/VerdictStages.h"

namespace {

namespace figure = incircle::figure;
using figures::kDegree;
using figures::kPi;
using figures::Outline;
using figures::Placed;
using figures::Placement;
using Parameters = std::vector<long double>;

constexpr auto kEpsilon = static_cast<long double>(figure::kEpsilon);

long double RoundingLargest(const Outline& o) {
  long double largest = 0;
  for (const TMyPoint p : o) {
    largest = std::max({largest, static_cast<long double>(std::fabs(p.x)),
                        static_cast<long double>(std::fabs(p.y))});
  }
  return std::max(largest, static_cast<long double>(figure::kRoundingFloor));
}

long double Perimeter(const Outline& o) {
  long double perimeter = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    perimeter += figures::SideLength(o, k);
  }
  return perimeter;
}

// Theorem 2's finest defect that answers no, and the coarsest that the
// allowance covers beside the test's own rounding, both of the perimeter.
long double RefusedFrom(const Outline& o) {
  return static_cast<long double>(
      figure::FinestRefusedDefect(static_cast<double>(RoundingLargest(o) / Perimeter(o))));
}

long double CoveredTo(const Outline& o) {
  return kEpsilon * (static_cast<long double>(figure::CoveredLargestUlps()) * RoundingLargest(o) /
                         Perimeter(o) +
                     static_cast<long double>(figure::CoveredPerimeterUlps()));
}

std::string Shown(std::optional<bool> v) {
  return v ? (*v ? "yes" : "no") : "left to the crossings";
}

// ---- Streams of figures, as users bring them.

struct Stream {
  std::string name;
  std::function<Outline(std::mt19937_64&)> draw;
  double leastDecided = 0;  // the share of figures that the theorem must decide
};

std::ostream& operator<<(std::ostream& out, const Stream& s) { return out << s.name; }

// A tangential figure with corners between 5 and 175 degrees, and one of
// `extreme` degrees, rounded once where `placement` puts it.
Outline RoundedTangential(std::mt19937_64& random, long double extreme, Placement placement) {
  std::uniform_real_distribution<long double> unit(0, 1);
  const auto angles = figures::CornerAngles(extreme * kDegree, 0, random);
  placement.direction = 2 * kPi * unit(random);
  return Placed(figures::AroundTheUnitCircle(angles, 2 * kPi * unit(random)), placement);
}

int Decimal(std::mt19937_64& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

long double Between(std::mt19937_64& random, long double low, long double high) {
  return std::uniform_real_distribution<long double>(low, high)(random);
}

const std::vector<Stream>& UsersStreams() {
  static const std::vector<Stream> streams{
      {"random_integers",
       [](std::mt19937_64& r) {
         std::uniform_int_distribution<int> c(-100, 100);
         Outline o;
         std::generate(o.begin(), o.end(), [&] { return TMyPoint(c(r), c(r)); });
         return o;
       },
       0.1},
      {"rounded_tangential_near_the_origin",
       [](std::mt19937_64& r) {
         return RoundedTangential(r, Between(r, 5, 175), {0, 0, Decimal(r, -300, 300)});
       },
       0.0},
      {"rounded_tangential_1e3_to_1e9_sizes_away",
       [](std::mt19937_64& r) {
         return RoundedTangential(r, Between(r, 5, 175),
                                  {std::pow(10.0L, Between(r, 3, 9)), 0, Decimal(r, -300, 290)});
       },
       0.95},
      {"rounded_tangential_subnormal",
       [](std::mt19937_64& r) {
         return RoundedTangential(r, Between(r, 5, 175), {1e3L, 0, Decimal(r, -316, -313)});
       },
       0.9},
      {"one_corner_moved_by_a_hundredth_to_a_tenth",
       [](std::mt19937_64& r) {
         Outline o = RoundedTangential(r, Between(r, 5, 175), {Between(r, 0, 1e6L), 0, 0});
         const std::size_t corner = std::uniform_int_distribution<std::size_t>(0, 3)(r);
         return figures::SlidBy(o, corner, (corner + 1) % 4, Between(r, 0.01L, 0.1L));
       },
       0.95},
      {"moved_by_a_millionth_far_from_the_origin",
       [](std::mt19937_64& r) {
         Outline o = RoundedTangential(r, Between(r, 5, 175), {1e6L, 0, Decimal(r, -300, 290)});
         return figures::SlidBy(o, 0, 1, Between(r, -1e-6L, 1e-6L));
       },
       0.0},
      {"a_sharp_corner_of_1e_minus_12_to_1e_minus_6_degrees",
       [](std::mt19937_64& r) {
         Outline o = RoundedTangential(r, std::pow(10.0L, Between(r, -12, -6)), {0, 0, 0});
         return figures::SlidBy(o, 1, 2, Between(r, -0.1L, 0.1L));
       },
       0.0},
      {"a_nearly_straight_corner",
       [](std::mt19937_64& r) {
         Outline o = RoundedTangential(r, 180 - std::pow(10.0L, Between(r, -6, -1)),
                                       {Between(r, 0, 1e3L), 0, 0});
         return figures::SlidBy(o, 0, 1, Between(r, -0.1L, 0.1L));
       },
       0.9},
      {"integer_kites_and_rhombi",
       [](std::mt19937_64& r) {
         std::uniform_int_distribution<int> length(1, 100000);
         std::uniform_int_distribution<int> shift(-100000, 100000);
         const double a = length(r);
         const double b = length(r);
         const double c = std::bernoulli_distribution()(r) ? a : length(r);
         const TMyPoint at(shift(r), shift(r));
         return Outline{TMyPoint(0, a) + at, TMyPoint(b, 0) + at, TMyPoint(0, -c) + at,
                        TMyPoint(-b, 0) + at};
       },
       1.0},
  };
  return streams;
}

class Streams : public testing::TestWithParam<Stream> {};

TEST_P(Streams, TheTheoremDecidesOnlyAsTheCrossingsDo) {
  const Stream& stream = GetParam();
  std::mt19937_64 random(20261213);
  constexpr int kFigures = 4000;
  int decided = 0;
  int disagreements = 0;
  for (int i = 0; i < kFigures; ++i) {
    const Outline o = stream.draw(random);
    const bool crossings = figure::CrossingsVerdict(o);
    const std::optional<bool> pitot = figure::PitotVerdict(o);
    decided += pitot ? 1 : 0;
    if (figures::Verdict(o) != crossings || (pitot && *pitot != crossings)) {
      if (++disagreements <= 3) {
        ADD_FAILURE() << "crossings " << crossings << ", Pitot's theorem " << Shown(pitot)
                      << ", the figure test " << figures::Verdict(o) << ": "
                      << figures::Describe(o);
      }
    }
  }
  std::printf("%s: Pitot's theorem decided %d of %d figures\n", stream.name.c_str(), decided,
              kFigures);
  EXPECT_EQ(disagreements, 0);
  EXPECT_GE(decided, stream.leastDecided * kFigures);
}

INSTANTIATE_TEST_SUITE_P(Pitot, Streams, testing::ValuesIn(UsersStreams()),
                         [](const testing::TestParamInfo<Stream>& row) { return row.param.name; });

// ---- Its edges, under a climb towards their worst case.

// A family of rounded tangential figures: corner angles from 5 to 175
// degrees (the first from a range), sizes from the origin from a range,
// decimal scales from a range. Parameters: first angle, two more angles,
// turn, direction, distance, scale, corner slid, towards which neighbour.
struct Family {
  std::string name;
  long double sharpest = 5;  // degrees
  long double bluntest = 175;
  long double nearest = 0;  // sizes from the origin
  long double farthest = 0;
  int smallestScale = -300;
  int largestScale = 300;
};

std::ostream& operator<<(std::ostream& out, const Family& f) { return out << f.name; }

struct Drawn {
  Outline unplaced;
  Placement placement;
  std::size_t corner = 0;
  std::size_t towards = 0;
};

std::optional<Drawn> Draw(const Family& f, const Parameters& p) {
  const auto ordinary = [](long double q) { return (5 + 170 * q) * kDegree; };
  std::array<long double, 4> angles{(f.sharpest + (f.bluntest - f.sharpest) * p[0]) * kDegree,
                                    ordinary(p[1]), ordinary(p[2]), 0};
  angles[3] = 2 * kPi - angles[0] - angles[1] - angles[2];
  if (angles[3] < 5 * kDegree || angles[3] > 175 * kDegree) {
    return std::nullopt;
  }
  const long double away =
      f.nearest == f.farthest ? f.nearest : search::Logarithmic(p[5], f.nearest, f.farthest);
  const int scale =
      static_cast<int>(std::lround(f.smallestScale + (f.largestScale - f.smallestScale) * p[6]));
  const std::size_t corner = std::min<std::size_t>(3, static_cast<std::size_t>(4 * p[7]));
  return Drawn{figures::AroundTheUnitCircle(angles, 2 * kPi * p[3]),
               {.away = away, .direction = 2 * kPi * p[4], .decimalExponent = scale},
               corner,
               p[8] < 0.5L ? (corner + 1) % 4 : (corner + 3) % 4};
}

constexpr std::size_t kFamilyParameters = 9;

// A figure as a function of how far one of its corners is slid.
using Slid = std::function<Outline(long double)>;

// The first figure along a slide, from 0 to `far`, at which `holds` turns
// from what it is at 0, by bisection; none when it does not turn by `far`.
std::optional<Outline> Turning(const Slid& slid, long double far,
                               const std::function<bool(const Outline&)>& holds) {
  const bool atStart = holds(slid(0));
  if (holds(slid(far)) == atStart) {
    return std::nullopt;
  }
  long double same = 0;
  long double turned = far;
  for (int step = 0; step < 64; ++step) {
    const long double middle = (same + turned) / 2;
    (holds(slid(middle)) == atStart ? same : turned) = middle;
  }
  return slid(turned);
}

// The last figure along a slide at which `holds` still holds.
std::optional<Outline> LastHolding(const Slid& slid, long double far,
                                   const std::function<bool(const Outline&)>& holds) {
  if (!holds(slid(0)) || holds(slid(far))) {
    return std::nullopt;
  }
  long double yes = 0;
  long double no = far;
  for (int step = 0; step < 64; ++step) {
    const long double middle = (yes + no) / 2;
    (holds(slid(middle)) ? yes : no) = middle;
  }
  return slid(yes);
}

// A slide of the drawn figure's corner, outwards for negative `by`, that
// reaches a defect of about `defect` of the perimeter at 1.
Slid SlideTowards(const Drawn& d, long double defect) {
  constexpr long double kTrial = 1e-3L;
  const long double perUnit =
      figures::PitotDefect(figures::SlidBy(d.unplaced, d.corner, d.towards, kTrial)) / kTrial;
  const long double reach = defect / perUnit;
  return [d, reach](long double by) {
    return Placed(figures::SlidBy(d.unplaced, d.corner, d.towards, by * reach), d.placement);
  };
}

struct EdgeSeen {
  long double least = std::numeric_limits<long double>::infinity();
  long double most = 0;
  int edges = 0;
  int disagreements = 0;

  // An edge where the theorem and the crossings disagree: the first few
  // named, every one counted.
  void Disagreement(const char* what, const Outline& edge) {
    if (++disagreements <= 3) {
      ADD_FAILURE() << what << figures::Describe(edge);
    }
  }
};

class RefusedEdges : public testing::TestWithParam<Family> {};
class AcceptedEdges : public testing::TestWithParam<Family> {};

// A climb over a family towards its worst edge: each drawn figure slid far
// enough to reach a defect of four times `reach` of it, the edge that
// `edgeOf` finds along that slide, and `score` of the edge as what is
// climbed (where `score` records what it sees).

search::Peak ClimbToTheEdges(const Family& family, std::uint64_t seed,
                             const std::function<long double(const Outline&)>& reach,
                             const std::function<std::optional<Outline>(const Slid&)>& edgeOf,
                             const std::function<long double(const Outline&)>& score) {
  return search::Climb(
      kFamilyParameters,
      [&](const Parameters& p) {
        const auto drawn = Draw(family, p);
        if (!drawn) {
          return std::numeric_limits<long double>::quiet_NaN();
        }
        const Outline unslid = Placed(drawn->unplaced, drawn->placement);
        const std::optional<Outline> edge = edgeOf(SlideTowards(*drawn, 4 * reach(unslid)));
        return edge ? score(*edge) : std::numeric_limits<long double>::quiet_NaN();
      },
      seed, 10, 120);
}

// The theorem's no starts where the defect crosses Theorem 2's bound, with
// room for the lengths' rounding: never below it, and not far above. The
// climb seeks the figure whose no starts lowest against its own bound.
TEST_P(RefusedEdges, NoStartsJustAboveTheoremTwo) {
  const Family& family = GetParam();
  EdgeSeen seen;
  const auto refused = [](const Outline& o) {
    const std::optional<bool> v = figure::PitotVerdict(o);
    return v && !*v;
  };
  const search::Peak peak = ClimbToTheEdges(
      family, 20261213, RefusedFrom, [&](const Slid& slid) { return Turning(slid, 1, refused); },
      [&](const Outline& edge) {
        const long double defect = figures::PitotDefect(edge);
        const long double ofBound = defect / RefusedFrom(edge);
        seen.least = std::min(seen.least, ofBound);
        // The slide moves the corner by a unit in its last place at a time,
        // which far from the origin changes the defect by a good share of
        // the bound: the edge lies within one such step of the threshold.
        const long double step = 2 * search::PhysicalLimit(edge);
        seen.most = std::max(seen.most, (defect - step) / RefusedFrom(edge));
        ++seen.edges;
        if (figure::CrossingsVerdict(edge) || figures::Verdict(edge)) {
          seen.Disagreement("refused by the theorem, yes by the crossings: ", edge);
        }
        return -ofBound;
      });
  std::printf("%s: no from %.4Lg of Theorem 2's bound, and within a step of %.4Lg, over %d edges\n",
              family.name.c_str(), seen.least, seen.most, seen.edges);
  ASSERT_FALSE(peak.parameters.empty());
  EXPECT_EQ(seen.disagreements, 0);
  EXPECT_GE(seen.least, 1);
  EXPECT_LE(seen.most, 1.05);
}

// The theorem's yes ends before what the allowance covers, and not far
// before it where the corners' rounding sets the allowance. The climb seeks
// the figure whose yes reaches furthest against what is covered.
TEST_P(AcceptedEdges, YesEndsWithinWhatTheAllowanceCovers) {
  const Family& family = GetParam();
  EdgeSeen seen;
  const auto accepted = [](const Outline& o) {
    const std::optional<bool> v = figure::PitotVerdict(o);
    return v && *v;
  };
  const search::Peak peak = ClimbToTheEdges(
      family, 20261214, CoveredTo, [&](const Slid& slid) { return LastHolding(slid, 1, accepted); },
      [&](const Outline& edge) {
        const long double ofCovered = figures::PitotDefect(edge) / CoveredTo(edge);
        seen.least = std::min(seen.least, ofCovered);
        seen.most = std::max(seen.most, ofCovered);
        ++seen.edges;
        if (!figure::CrossingsVerdict(edge) || !figures::Verdict(edge)) {
          seen.Disagreement("accepted by the theorem, no by the crossings: ", edge);
        }
        return ofCovered;
      });
  std::printf("%s: yes up to %.4Lg to %.4Lg of what the allowance covers over %d edges\n",
              family.name.c_str(), seen.least, seen.most, seen.edges);
  ASSERT_FALSE(peak.parameters.empty());
  EXPECT_EQ(seen.disagreements, 0);
  EXPECT_LT(seen.most, 1);
  EXPECT_GT(seen.most, 0.95);
}

INSTANTIATE_TEST_SUITE_P(Pitot, RefusedEdges,
                         testing::Values(Family{"near_the_origin", 5, 175, 0, 0},
                                         Family{"up_to_1e3_sizes_away", 5, 175, 1, 1e3L},
                                         Family{"1e6_to_1e12_sizes_away", 5, 175, 1e6L, 1e12L},
                                         Family{"sharp_corner", 1e-6L, 1, 1e-3L, 1e6L},
                                         Family{"blunt_corner", 179, 179.9999L, 1e-3L, 1e6L},
                                         Family{"subnormal", 5, 175, 1e-3L, 1e3L, -316, -310},
                                         Family{"huge", 5, 175, 1e-3L, 1e6L, 280, 290}),
                         [](const testing::TestParamInfo<Family>& row) { return row.param.name; });

// Near the origin the test's own rounding leaves the allowance no room for
// the lengths' rounding: the theorem's yes starts some sizes away.
INSTANTIATE_TEST_SUITE_P(Pitot, AcceptedEdges,
                         testing::Values(Family{"up_to_1e3_sizes_away", 5, 175, 1, 1e3L},
                                         Family{"1e6_to_1e12_sizes_away", 5, 175, 1e6L, 1e12L},
                                         Family{"sharp_corner_far_away", 1e-6L, 1, 1e3L, 1e9L},
                                         Family{"blunt_corner_far_away", 179, 179.9999L, 1e3L,
                                                1e9L},
                                         Family{"subnormal", 5, 175, 1e-3L, 1e3L, -316, -310},
                                         Family{"huge_far_away", 5, 175, 1e3L, 1e6L, 280, 290}),
                         [](const testing::TestParamInfo<Family>& row) { return row.param.name; });

// ---- The figures at its guards, on either side.

struct Guarded {
  std::string name;
  Outline corners;
  std::optional<bool> pitot;  // what the theorem decides
  bool crossings = false;
};

std::ostream& operator<<(std::ostream& out, const Guarded& g) { return out << g.name; }

// A thin figure whose sharpest corner, at (0, 0), has a sine of 4 h / 2:
// every other corner's sine is larger, or its sides run on at less than a
// right angle. Its defect is about 2 of its perimeter of about 5.
Outline Thin(double h) {
  return {TMyPoint(0, 0), TMyPoint(1, -h), TMyPoint(2.5, 0), TMyPoint(2, 2 * h)};
}

// A figure with one side of length h, between two corners of 135 degrees.
Outline ShortSided(double h) {
  return {TMyPoint(0, 0), TMyPoint(h, 0), TMyPoint(1, 1), TMyPoint(-1, 1)};
}

// A kite whose corners at unit scale (largest coordinate 1.5) are odd
// multiples of `step`.
Outline KiteOnGrid(double step) {
  return {TMyPoint(0, 1.5), TMyPoint(1 + step, 0), TMyPoint(0, -(0.75 + step)),
          TMyPoint(-(1 + step), 0)};
}

Outline IntegerKite(double top) {
  return {TMyPoint(0, top), TMyPoint(3, 0), TMyPoint(0, -5), TMyPoint(-3, 0)};
}

// Each coordinate times 2^exponent: exact for the figures here.
Outline Scaled(const Outline& o, int exponent) {
  Outline scaled;
  std::transform(o.begin(), o.end(), scaled.begin(), [&](TMyPoint p) {
    return TMyPoint(std::ldexp(p.x, exponent), std::ldexp(p.y, exponent));
  });
  return scaled;
}

// Below 2^-1006 the grid's power of two times the scaling's overflows: a
// figure there whose squared sides pair up as computed, though it is no
// kite and its corners lie on no grid.
const Outline kPairedButNoKiteBelow2ToTheMinus1006{
    TMyPoint(-0x1.6520ba9d4807ep-1013, -0x1.618de133ea8a5p-1014),
    TMyPoint(0x1.a82a0277a0154p-1014, -0x1.abce68fff0bd2p-1013),
    TMyPoint(0x1.677f33adebc76p-1013, 0x1.6129a74b47c66p-1014),
    TMyPoint(-0x1.a36d105658967p-1014, 0x1.ab9c4c0b9f5b5p-1013)};

class Guards : public testing::TestWithParam<Guarded> {};

TEST_P(Guards, DecideOnTheirSide) {
  const Guarded& g = GetParam();
  EXPECT_EQ(figure::PitotVerdict(g.corners), g.pitot)
      << "decided " << Shown(figure::PitotVerdict(g.corners)) << ": "
      << figures::Describe(g.corners);
  EXPECT_EQ(figure::CrossingsVerdict(g.corners), g.crossings);
  EXPECT_EQ(figures::Verdict(g.corners), g.crossings);
}

INSTANTIATE_TEST_SUITE_P(
    Pitot, Guards,
    testing::Values(
        // kPitotSmallestSine: a corner's sine of 1.5 and of 0.75 times it.
        Guarded{"sine_of_1_5_times_the_least_trusted", Thin(0x1.8p-39), false, false},
        Guarded{"sine_of_0_75_times_the_least_trusted", Thin(0x1.8p-40), std::nullopt, false},
        // kPitotShortestSide: a side of 1.5 and of 0.75 times it.
        Guarded{"side_of_1_5_times_the_shortest", ShortSided(0x1.8p-500), false, false},
        Guarded{"side_of_0_75_times_the_shortest", ShortSided(0x1.8p-501), std::nullopt, false},
        // kKiteGrid: a kite on the grid, and one on the grid twice as fine.
        Guarded{"kite_on_the_grid", KiteOnGrid(0x1p-17), true, true},
        Guarded{"kite_on_a_grid_twice_as_fine", KiteOnGrid(0x1p-18), std::nullopt, true},
        Guarded{"integer_kite_below_2_to_the_18", IntegerKite(262143), true, true},
        Guarded{"integer_kite_above_2_to_the_18", IntegerKite(262145), std::nullopt, true},
        Guarded{"kite_on_the_grid_below_2_to_the_minus_1006", Scaled(KiteOnGrid(0x1p-17), -1010),
                true, true},
        Guarded{"kite_with_zeros_below_2_to_the_minus_1006", Scaled(IntegerKite(7), -1015), true,
                true},
        Guarded{"paired_but_no_kite_below_2_to_the_minus_1006",
                kPairedButNoKiteBelow2ToTheMinus1006, std::nullopt, true},
        Guarded{"the_programs_own_square",
                {TMyPoint(0, 0), TMyPoint(0, 3), TMyPoint(3, 3), TMyPoint(3, 0)},
                true,
                true}),
    [](const testing::TestParamInfo<Guarded>& row) { return row.param.name; });

// The grid is relative to the figure's own scale: an integer kite keeps
// its yes from its squared sides under every power of two that leaves its
// largest coordinate from 2^-1022 up and below 2^18, and is left to the
// crossings beyond; the crossings answer yes at every scale.
TEST(PitotFilter, DecidesKitesOnTheGridUnderEveryPowerOfTwo) {
  const Outline kite = IntegerKite(262143);  // largest coordinate just below 2^18
  for (int exponent = -1050; exponent <= 1000; ++exponent) {
    const Outline o = Scaled(kite, exponent);
    const long double largest = 262143.0L * std::pow(2.0L, exponent);
    // From the smallest normal double up, the scaling takes no first step.
    const bool onTheGrid = largest >= 0x1p-1022L && largest < 0x1p18L;
    EXPECT_EQ(figure::PitotVerdict(o), onTheGrid ? std::optional<bool>(true) : std::nullopt)
        << "2^" << exponent;
    EXPECT_TRUE(figure::CrossingsVerdict(o)) << "2^" << exponent;
  }
}

// Where the corners' rounding and the perimeter both weigh in, L about P:
// rounded tangential figures whose own defect is 1.2 to 1.6 units of
// kEpsilon L are taken in by the theorem, whose yes reaches up to
// (4.125 L - 1.625 P) kEpsilon less the lengths' rounding.
TEST(PitotFilter, TakesInRoundedTangentialFiguresWhereLargestAndPerimeterWeighAlike) {
  std::mt19937_64 random(20261215);
  int found = 0;
  for (int attempt = 0; attempt < 200000 && found < 20; ++attempt) {
    const Outline o = RoundedTangential(random, Between(random, 30, 150),
                                        {Between(random, 3, 8), 0, Decimal(random, -20, 20)});
    const long double largestOverPerimeter = RoundingLargest(o) / Perimeter(o);
    const long double units =
        figures::PitotDefect(o) / (kEpsilon * largestOverPerimeter);  // of kEpsilon L
    if (largestOverPerimeter < 0.9L || largestOverPerimeter > 1.1L || units < 1.2L ||
        units > 1.6L) {
      continue;
    }
    ++found;
    EXPECT_EQ(figure::PitotVerdict(o), std::optional<bool>(true)) << figures::Describe(o);
    EXPECT_TRUE(figures::Verdict(o));
  }
  EXPECT_EQ(found, 20);
}

// The inequalities of the proof: the no's constants cover Theorem 2's bound
// and the lengths' rounding; the yes's stay below what the allowance covers
// with that rounding; the grid keeps sines of Theorem 1's size; and the
// shortest side accepted passes the guard of the denominators.
TEST(PitotFilter, ConstantsCoverTheProof) {
  const double sqrt8 = 4 * std::sqrt(2.0);
  const double u = figure::kEpsilon / 2;
  // A defect computed above the threshold is, exactly, above the bound.
  EXPECT_GE(figure::kPitotPerimeterUlps * (1 - 9 * u) - figure::kDefectErrorUlps,
            sqrt8 * figure::kRefusedPerimeterUlps);
  EXPECT_GE(figure::kPitotLargestUlps * (1 - 9 * u), sqrt8 * figure::kRefusedLargestUlps);
  // Computed below the threshold, it is within what is covered.
  EXPECT_LE(figure::kPitotAcceptedLargestUlps * (1 + 8 * u), figure::CoveredLargestUlps());
  EXPECT_LE(figure::kDefectErrorUlps - figure::kPitotAcceptedPerimeterUlps,
            figure::CoveredPerimeterUlps());
  // Every corner's sine at least 2^-39 (its half angle's 2^-40), after the
  // lengths' and the bound's rounding.
  EXPECT_GE(figure::kPitotSmallestSine * (1 - 16 * u), 2 * figure::kSmallestCrossingSine);
  // On the grid: sides below 4 sqrt(2), turns of at least a grid step
  // squared, half angles' sines at least half the angles'.
  const double step = 1 / figure::kKiteGrid;
  EXPECT_GE(step * step / 32 / 2, figure::kSmallestCrossingSine);
  // Sides' coordinates below 4 / step steps: their squares' sums exact.
  const double steps = 4 * figure::kKiteGrid;
  EXPECT_LE(2 * steps * steps, 0x1p53);
  EXPECT_GE(4 * std::pow(figure::kShortestExactSide, 4) * figure::kSmallestCrossingSine,
            figure::kSmallestTrustedDenominator);
  EXPECT_GE(figure::kPitotAcceptedShortestSide, 2 * figure::kShortestExactSide);
}

}  // namespace
