// SPDX-License-Identifier: MIT
// The library's answers do not depend on the rounding mode its caller has
// set, and it hands the mode and the exception flags back as it found them.
// Every input is drawn from a seeded generator and kept in memory before a
// mode is set, and every result is stored and compared only after the mode
// is back to nearest: nothing the compiler could fold across fesetround.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include "FigureSearch.h"
#include "Figures.h"
#include "Utmypoint.h"
#include "Utmyrectangle.h"

namespace {

using figures::Outline;

struct Mode {
  int mode;
  const char* name;
};

constexpr std::array<Mode, 4> kModes{{{FE_TONEAREST, "to nearest"},
                                      {FE_UPWARD, "upward"},
                                      {FE_DOWNWARD, "downward"},
                                      {FE_TOWARDZERO, "towards zero"}}};

// The flags a caller may have raised before a call: none, the one nearly
// every computation raises, and all of them.
constexpr std::array<int, 3> kPresetFlags{0, FE_INEXACT, FE_ALL_EXCEPT};

// Runs `call` in `mode` with `preset` raised, and checks that it left the
// mode and exactly those flags behind.
template <typename Call>
auto InMode(const Mode& mode, int preset, const std::string& what, Call call) {
  EXPECT_EQ(std::fesetround(mode.mode), 0) << mode.name;
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(preset);
  const auto result = call();
  const int flags = std::fetestexcept(FE_ALL_EXCEPT);
  const int round = std::fegetround();
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(round, mode.mode) << what << ": the mode was changed from " << mode.name;
  EXPECT_EQ(flags, preset) << what << " in mode " << mode.name << ": flags " << flags
                           << " where the caller had " << preset;
  return result;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// A coordinate of any kind: ordinary, at any scale from subnormal to the
// largest double, subnormal, a small integer, or zero.
double AnyCoordinate(std::mt19937_64& random) {
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_real_distribution<double> digits(-2.0, 2.0);
  std::uniform_int_distribution<int> exponent(-1074, 1022);
  switch (kind(random)) {
    case 0:
      return 0.0;
    case 1:
      return std::round(digits(random) * 8);
    case 2:
      return std::ldexp(digits(random), -1040);
    case 3:
    case 4:
      return std::ldexp(digits(random), exponent(random));
    default:
      return digits(random);
  }
}

// Four points: at random, or nearly on one line, or two nearly parallel
// lines, so that the exact stages are taken too.
std::array<TMyPoint, 4> AnyPoints(std::mt19937_64& random) {
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::array<TMyPoint, 4> p{};
  std::generate(p.begin(), p.end(),
                [&] { return TMyPoint(AnyCoordinate(random), AnyCoordinate(random)); });
  if (kind(random) == 0) {
    const TMyPoint d(unit(random), unit(random));
    const double k = unit(random);
    p[1] = p[0] + d;
    p[2] = p[0] + d * k;
    p[3] = p[2] + TMyPoint(d.x, std::nextafter(d.y, 2.0));
  }
  return p;
}

// Cross, MeetingPoint, BisectorPoint, Length and DistanceTo give the same
// bits in every mode, and leave mode and flags as they were.
TEST(RoundingMode, EveryConstructionGivesTheSameBitsInEveryMode) {
  std::mt19937_64 random(4096);
  std::vector<std::array<TMyPoint, 4>> inputs(3000);
  for (auto& p : inputs) {
    p = AnyPoints(random);
  }
  struct Results {
    std::uint64_t cross = 0;
    std::optional<TMyPoint> meeting;
    TMyPoint bisector;
    std::uint64_t length = 0;
    std::uint64_t distance = 0;
  };
  std::vector<Results> nearest(inputs.size());
  std::size_t differing = 0;
  for (const Mode& mode : kModes) {
    for (std::size_t i = 0; i < inputs.size() && differing < 10; ++i) {
      const auto& p = inputs[i];
      const int preset = kPresetFlags[i % kPresetFlags.size()];
      Results r;
      r.cross = Bits(InMode(mode, preset, "Cross", [&] { return Cross(p[0], p[1]); }));
      r.meeting = InMode(mode, preset, "MeetingPoint",
                         [&] { return MeetingPoint(p[0], p[1], p[2], p[3]); });
      r.bisector =
          InMode(mode, preset, "BisectorPoint", [&] { return BisectorPoint(p[0], p[1], p[2]); });
      r.length = Bits(InMode(mode, preset, "Length", [&] { return p[3].Length(); }));
      r.distance = Bits(InMode(mode, preset, "DistanceTo", [&] { return p[1].DistanceTo(p[2]); }));
      if (mode.mode == FE_TONEAREST) {
        nearest[i] = r;
        continue;
      }
      const Results& n = nearest[i];
      const bool sameMeeting = r.meeting.has_value() == n.meeting.has_value() &&
                               (!r.meeting || (Bits(r.meeting->x) == Bits(n.meeting->x) &&
                                               Bits(r.meeting->y) == Bits(n.meeting->y)));
      const bool same = r.cross == n.cross && sameMeeting &&
                        Bits(r.bisector.x) == Bits(n.bisector.x) &&
                        Bits(r.bisector.y) == Bits(n.bisector.y) && r.length == n.length &&
                        r.distance == n.distance;
      if (!same) {
        ++differing;
        ADD_FAILURE() << "rounding " << mode.name << " changes a result for "
                      << figures::Describe({p[0], p[1], p[2], p[3]}) << "(Cross "
                      << (r.cross == n.cross) << ", MeetingPoint " << sameMeeting
                      << ", BisectorPoint "
                      << (Bits(r.bisector.x) == Bits(n.bisector.x) &&
                          Bits(r.bisector.y) == Bits(n.bisector.y))
                      << ", Length " << (r.length == n.length) << ", DistanceTo "
                      << (r.distance == n.distance) << "; 1 = the same)";
      }
    }
  }
}

// A tangential figure, one corner slid along a side, bisected to the slide
// where the verdict turns (as FigureSearch.h does): the figures on either
// side of that edge, found to nearest, are where a different rounding would
// first show. Each gets the same verdict in every mode, at scales from
// 1e-300 to 1e300 and up to 10^3 of its sizes from the origin.
TEST(RoundingMode, FiguresAtTheEdgeOfTheVerdictGetItInEveryMode) {
  std::mt19937_64 random(2048);
  std::uniform_int_distribution<std::size_t> corner(0, 3);
  std::uniform_int_distribution<int> decade(-300, 300);
  std::uniform_real_distribution<long double> away(0, 1000);
  std::uniform_real_distribution<long double> direction(0, 2 * figures::kPi);
  constexpr long double kFar = 1e-6L;
  std::vector<Outline> edges;
  while (edges.size() < 800) {
    const Outline tangential = figures::DrawnAroundTheUnitCircle(random);
    const std::size_t slid = corner(random);
    const std::size_t towards = (slid + 1 + 2 * (edges.size() / 2 % 2)) % 4;
    const figures::Placement placement{away(random), direction(random), decade(random)};
    const search::SlidFigure figure = [&](long double by) {
      return figures::Placed(figures::SlidBy(tangential, slid, towards, by), placement);
    };
    if (!figures::Verdict(figure(0)) || figures::Verdict(figure(kFar))) {
      continue;
    }
    long double yes = 0;
    long double no = kFar;
    for (int step = 0; step < 64; ++step) {
      const long double middle = (yes + no) / 2;
      (figures::Verdict(figure(middle)) ? yes : no) = middle;
    }
    edges.push_back(figure(yes));
    edges.push_back(figure(no));
  }
  // The verdicts to nearest, then in every mode, the nearest one too.
  std::vector<bool> verdicts(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    verdicts[i] = figures::Verdict(edges[i]);
  }
  std::size_t yeses = 0;
  for (const Mode& mode : kModes) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
      TMyRectangle figure;
      figure.corners = edges[i];
      const int preset = kPresetFlags[i % kPresetFlags.size()];
      const bool verdict =
          InMode(mode, preset, "CanInscribeCircle", [&] { return figure.CanInscribeCircle(); });
      EXPECT_EQ(verdict, verdicts[i])
          << "rounding " << mode.name << " turns the verdict of " << figures::Describe(edges[i]);
      yeses += verdict ? 1U : 0U;
    }
  }
  // Half the figures lie on each side of the edge.
  EXPECT_EQ(yeses, 4 * edges.size() / 2);
}

// The processor's own ways to drop subnormals, which a program may turn on
// for speed: on x86-64 flush-to-zero and denormals-are-zero (MXCSR bits 15
// and 6), on ARM64 flush-to-zero (FPCR bit 24). Returns the state before.
#if defined(__x86_64__) || defined(_M_X64)
constexpr unsigned kDropSubnormals = 0x8040U;
unsigned SubnormalState() { return _mm_getcsr(); }
void SetSubnormalState(unsigned state) { _mm_setcsr(state); }
#elif defined(__aarch64__)
constexpr unsigned long kDropSubnormals = 1UL << 24U;
unsigned long SubnormalState() {
  unsigned long fpcr = 0;
  asm volatile("mrs %0, fpcr" : "=r"(fpcr));
  return fpcr;
}
void SetSubnormalState(unsigned long state) { asm volatile("msr fpcr, %0" : : "r"(state)); }
#endif

#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
// Figures and points where a subnormal matters: each construction and the
// figure test give the bits they give by default with subnormals dropped,
// and leave the setting as they found it.
TEST(RoundingMode, DroppingSubnormalsChangesNothing) {
  std::mt19937_64 random(1024);
  std::uniform_real_distribution<double> unit(0.5, 2.0);
  constexpr double kTiny = 0x1p-1070;  // a few units of the smallest subnormal
  std::vector<Outline> outlines;
  for (int i = 0; i < 200; ++i) {
    const double a = unit(random);
    const double b = unit(random);
    // A kite of subnormal size, and a rectangle whose width underflows.
    outlines.push_back({TMyPoint(0, a * kTiny * 64), TMyPoint(b * kTiny * 16, 0),
                        TMyPoint(0, -kTiny * 32), TMyPoint(-b * kTiny * 16, 0)});
    outlines.push_back(
        {TMyPoint(0, 0), TMyPoint(a, 0), TMyPoint(a, b * 0x1p-1030), TMyPoint(0, b * 0x1p-1030)});
  }
  const auto everything = [](const Outline& o) {
    TMyRectangle figure;
    figure.corners = o;
    const std::optional<TMyCircle> circle = figure.InscribedCircle();
    const std::optional<TMyPoint> meeting = MeetingPoint(o[0], o[2], o[1], o[3]);
    const TMyPoint bisector = BisectorPoint(o[0], o[1], o[3]);
    return std::vector<std::uint64_t>{
        figure.CanInscribeCircle() ? 1U : 0U, circle ? Bits(circle->centre.x) : 2U,
        circle ? Bits(circle->radius) : 2U,   meeting ? Bits(meeting->x) ^ Bits(meeting->y) : 3U,
        Bits(bisector.x) ^ Bits(bisector.y),  Bits(Cross(o[1], o[2])),
        Bits(o[1].DistanceTo(o[2]))};
  };
  const auto before = SubnormalState();
  std::size_t yeses = 0;
  for (const Outline& o : outlines) {
    const std::vector<std::uint64_t> expected = everything(o);
    yeses += expected[0];
    SetSubnormalState(before | kDropSubnormals);
    const std::vector<std::uint64_t> dropped = everything(o);
    const auto after = SubnormalState();
    SetSubnormalState(before);
    EXPECT_EQ(after, before | kDropSubnormals) << "the setting was not handed back";
    EXPECT_EQ(dropped, expected) << figures::Describe(o);
  }
  // The subnormal kites have their incircle: the test sees them answer.
  EXPECT_GE(yeses, outlines.size() / 2);
}
#endif

}  // namespace
