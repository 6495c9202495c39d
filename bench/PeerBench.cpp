// SPDX-License-Identifier: MIT
// The figure test against the tests a user would pick instead of it: CGAL's
// exact predicates with Pitot's theorem in doubles, and a plain Pitot test
// as one writes it in ten lines. All run on the same four streams of
// figures, timed in pairs with CanInscribeCircle, and each verdict is held
// against what the figure is, known from how it was made: a rounded
// tangential figure has an incircle, a figure that is not strictly convex
// (decided exactly, in rational arithmetic) has none, and nor has one whose
// opposite sides miss by more than 1e-9 of its perimeter. A figure that is
// none of these is counted neither way.
//
// Exits 1 when CanInscribeCircle gets any verdict wrong: speed is only
// measured, never asserted.

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ExactOracle.h"
#include "Figures.h"
#include "PeerMethods.h"
#include "Utmypoint.h"
#include "Utmyrectangle.h"

namespace {

using figures::Outline;
using peers::Method;
using Wide = long double;

// Set by the build: whether CGAL was found, and with it CgalPeers.cpp built.
constexpr bool kWithCgal = INCIRCLE_PEERS_WITH_CGAL != 0;

constexpr std::size_t kStreamSize = 4096;
constexpr Wide kRefusedDefect = 1e-9L;  // of the perimeter: above it, no incircle
constexpr int kDefaultBlocks = 201;

// ---- What each figure is.

enum class Truth { kYes, kNo, kNeither };

// The turn of three corners, exactly: every double is a rational.
[[nodiscard]] int ExactTurn(TMyPoint a, TMyPoint b, TMyPoint c) {
  const mpq_class abx = mpq_class(b.x) - mpq_class(a.x);
  const mpq_class aby = mpq_class(b.y) - mpq_class(a.y);
  const mpq_class bcx = mpq_class(c.x) - mpq_class(b.x);
  const mpq_class bcy = mpq_class(c.y) - mpq_class(b.y);
  return sgn(mpq_class(abx * bcy - aby * bcx));
}

[[nodiscard]] bool ExactlyStrictlyConvex(const Outline& o) {
  int left = 0;
  int right = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int turn = ExactTurn(o[i], o[(i + 1) % 4], o[(i + 2) % 4]);
    left += turn > 0 ? 1 : 0;
    right += turn < 0 ? 1 : 0;
  }
  return left == 4 || right == 4;
}

// For figures of doubles: tangential by construction (rounded once) or not.
// The defect is measured in long double, from differences exact there, some
// 10^-18 of the perimeter off: far finer than the line at 10^-9.
[[nodiscard]] Truth TruthOf(const Outline& o, bool tangential) {
  if (!ExactlyStrictlyConvex(o)) {
    return Truth::kNo;
  }
  if (tangential) {
    return Truth::kYes;
  }
  return figures::PitotDefect(o) > kRefusedDefect ? Truth::kNo : Truth::kNeither;
}

// For integer figures the oracle decides both questions exactly.
[[nodiscard]] Truth IntegerTruth(const Outline& o) {
  oracle::IntFigure f;
  for (std::size_t i = 0; i < 4; ++i) {
    f[i] = {static_cast<std::int64_t>(o[i].x), static_cast<std::int64_t>(o[i].y)};
  }
  return oracle::HasIncircle(f) ? Truth::kYes : Truth::kNo;
}

struct Stream {
  std::string name;
  std::vector<TMyRectangle> figures;
  std::vector<Truth> truths;

  void Add(const Outline& corners, Truth truth) {
    TMyRectangle figure;
    figure.corners = corners;
    figures.push_back(figure);
    truths.push_back(truth);
  }
};

// Numbered from any corner, either way round.
[[nodiscard]] Outline Renumbered(const Outline& o, std::size_t first, bool backwards) {
  Outline r;
  for (std::size_t k = 0; k < 4; ++k) {
    r[k] = o[(first + (backwards ? 4 - k : k)) % 4];
  }
  return r;
}

// Both in one order, fixed by the seed, with no pattern that branch
// prediction could learn.
void Shuffle(Stream& stream, std::mt19937_64& random) {
  std::vector<std::size_t> order(stream.figures.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::shuffle(order.begin(), order.end(), random);
  Stream shuffled{stream.name, {}, {}};
  for (const std::size_t i : order) {
    shuffled.figures.push_back(stream.figures[i]);
    shuffled.truths.push_back(stream.truths[i]);
  }
  stream = shuffled;
}

// ---- Stream 1: random integer corners in [-100, 100].

[[nodiscard]] Stream RandomIntegers() {
  std::mt19937_64 random(20261);
  std::uniform_int_distribution<int> coordinate(-100, 100);
  Stream stream{"random integers", {}, {}};
  while (stream.figures.size() < kStreamSize) {
    Outline o;
    std::generate(o.begin(), o.end(),
                  [&] { return TMyPoint(coordinate(random), coordinate(random)); });
    stream.Add(o, IntegerTruth(o));
  }
  return stream;
}

// ---- Stream 4: exactly tangential integer figures: kites (0, a), (b, 0),
// (0, -c), (-b, 0), whose sides are two pairs of equal length, and rhombi.

[[nodiscard]] Stream TangentialIntegers() {
  std::mt19937_64 random(20264);
  std::uniform_int_distribution<int> length(1, 100);
  std::uniform_int_distribution<int> shift(-100, 100);
  std::uniform_int_distribution<int> half(-50, 50);
  std::uniform_int_distribution<std::size_t> first(0, 3);
  std::bernoulli_distribution coin;
  Stream stream{"tangential integers", {}, {}};
  while (stream.figures.size() < kStreamSize) {
    const TMyPoint at(shift(random), shift(random));
    Outline o;
    if (coin(random)) {
      const double a = length(random);
      const double b = length(random);
      const double c = length(random);
      o = {TMyPoint(0, a), TMyPoint(b, 0), TMyPoint(0, -c), TMyPoint(-b, 0)};
      if (coin(random)) {  // the kite's axis along x instead
        std::transform(o.begin(), o.end(), o.begin(),
                       [](TMyPoint p) { return TMyPoint(p.y, p.x); });
      }
    } else {
      // Sides u and v of equal length: v is u mirrored or turned.
      const double p = half(random);
      const double q = half(random);
      const std::array<TMyPoint, 4> images{TMyPoint(q, p), TMyPoint(-q, p), TMyPoint(p, -q),
                                           TMyPoint(-p, q)};
      const TMyPoint u(p, q);
      const TMyPoint v = images[first(random)];
      if (u.x * v.y - u.y * v.x == 0) {
        continue;  // parallel: no figure
      }
      o = {TMyPoint(0, 0), u, u + v, v};
    }
    std::transform(o.begin(), o.end(), o.begin(), [&](TMyPoint p) { return p + at; });
    o = Renumbered(o, first(random), coin(random));
    const Truth truth = IntegerTruth(o);
    if (truth != Truth::kYes) {
      std::fprintf(stderr, "a constructed tangential figure is not: %s\n",
                   figures::Describe(o).c_str());
      std::exit(2);
    }
    stream.Add(o, truth);
  }
  return stream;
}

// ---- Streams 2 and 3: figures as a user's, drawn in long double around a
// circle of radius 1 at the origin, then placed and rounded once.

struct WidePoint {
  Wide x = 0;
  Wide y = 0;
};
using WideOutline = std::array<WidePoint, 4>;

enum class Kind {
  kTangential,
  kGeneric,         // a tangential figure with one corner moved visibly
  kOnALine,         // corner 1 on the line of corners 0 and 2, rounded
  kOnALineAtTouch,  // the same, where the incircle of 0, 2, 3 touches: Pitot holds
  kDart,            // a concave kite: Pitot holds
  kRepeatedCorner,
};

struct Drawn {
  Kind kind = Kind::kTangential;
  WideOutline corners{};
  Wide along = 0;  // where on its line corner 1 lies, for kOnALine
  WidePoint centre;
  Wide scale = 1;
  WidePoint farAway;  // the shift of the far stream
  std::size_t first = 0;
  bool backwards = false;
};

// Corner angles between 5 and 175 degrees, adding up to a full turn.
[[nodiscard]] WideOutline TangentialAroundTheUnitCircle(std::mt19937_64& random) {
  std::uniform_real_distribution<Wide> angle(10 * figures::kDegree, 170 * figures::kDegree);
  std::uniform_real_distribution<Wide> turn(0, 2 * figures::kPi);
  const std::array<Wide, 4> angles = figures::CornerAngles(angle(random), 0, random);
  WideOutline o;
  Wide tangentAt = turn(random);
  for (std::size_t i = 0; i < 4; ++i) {
    const Wide arc = figures::kPi - angles[i];
    const Wide at = tangentAt + arc / 2;
    const Wide distance = 1 / std::sin(angles[i] / 2);
    o[i] = {distance * std::cos(at), distance * std::sin(at)};
    tangentAt += arc;
  }
  return o;
}

[[nodiscard]] WideOutline Dart(std::mt19937_64& random) {
  std::uniform_real_distribution<Wide> unit(0, 1);
  const Wide a = 1 + unit(random);
  const Wide b = 0.5L + unit(random);
  const Wide c = a * (0.2L + 0.6L * unit(random));
  const Wide turn = 2 * figures::kPi * unit(random);
  const WideOutline kite{{{0, a}, {b, 0}, {0, c}, {-b, 0}}};
  WideOutline o;
  for (std::size_t i = 0; i < 4; ++i) {
    o[i] = {kite[i].x * std::cos(turn) - kite[i].y * std::sin(turn),
            kite[i].x * std::sin(turn) + kite[i].y * std::cos(turn)};
  }
  return o;
}

// Half tangential, a quarter generic convex, a quarter degenerate; at
// centres up to 2 radii from the origin, radii from 10^-3 to 10^3.
constexpr std::array<Kind, 16> kShares{
    Kind::kTangential, Kind::kTangential,     Kind::kTangential, Kind::kTangential,
    Kind::kTangential, Kind::kTangential,     Kind::kTangential, Kind::kTangential,
    Kind::kGeneric,    Kind::kGeneric,        Kind::kGeneric,    Kind::kGeneric,
    Kind::kOnALine,    Kind::kOnALineAtTouch, Kind::kDart,       Kind::kRepeatedCorner};

[[nodiscard]] std::vector<Drawn> DrawnFigures() {
  std::mt19937_64 random(20262);
  std::uniform_real_distribution<Wide> unit(0, 1);
  std::uniform_int_distribution<std::size_t> corner(0, 3);
  std::bernoulli_distribution coin;
  std::vector<Drawn> drawn;
  for (std::size_t i = 0; i < kStreamSize; ++i) {
    Drawn d;
    d.kind = kShares[i % kShares.size()];
    d.corners = d.kind == Kind::kDart ? Dart(random) : TangentialAroundTheUnitCircle(random);
    if (d.kind == Kind::kGeneric) {
      const Wide by = (0.05L + 0.15L * unit(random)) * (coin(random) ? 1 : -1);
      WidePoint& moved = d.corners[corner(random)];
      moved = {moved.x * (1 + by), moved.y * (1 + by)};
    }
    d.along = 0.2L + 0.6L * unit(random);
    d.scale = std::pow(10.0L, -3 + 6 * unit(random));
    d.centre = {d.scale * (4 * unit(random) - 2), d.scale * (4 * unit(random) - 2)};
    Wide size = 0;
    for (const WidePoint p : d.corners) {
      size = std::max(size, std::hypot(p.x, p.y));
    }
    const Wide direction = 2 * figures::kPi * unit(random);
    const Wide away = 1e6L * size * d.scale;
    d.farAway = {away * std::cos(direction), away * std::sin(direction)};
    d.first = corner(random);
    d.backwards = coin(random);
    drawn.push_back(d);
  }
  return drawn;
}

[[nodiscard]] TMyPoint Rounded(Wide x, Wide y) {
  return {static_cast<double>(x), static_cast<double>(y)};
}

[[nodiscard]] Wide Distance(TMyPoint a, TMyPoint b) {
  const figures::Wide d = figures::Difference(a, b);
  return std::hypot(d.x, d.y);
}

// The figure placed, far away or not, each corner rounded once.
[[nodiscard]] Outline Placed(const Drawn& d, bool far) {
  const WidePoint centre{d.centre.x + (far ? d.farAway.x : 0),
                         d.centre.y + (far ? d.farAway.y : 0)};
  Outline o;
  for (std::size_t i = 0; i < 4; ++i) {
    o[i] = Rounded(centre.x + d.scale * d.corners[i].x, centre.y + d.scale * d.corners[i].y);
  }
  if (d.kind == Kind::kOnALine || d.kind == Kind::kOnALineAtTouch) {
    // Corner 1 at `along` of the way from corner 0 to corner 2, from the
    // corners as rounded; at the touch point, `along` is the tangent
    // length from corner 0 over the side: (|02| + |03| - |23|) / 2 / |02|.
    Wide along = d.along;
    if (d.kind == Kind::kOnALineAtTouch) {
      const Wide side = Distance(o[0], o[2]);
      along = (side + Distance(o[0], o[3]) - Distance(o[2], o[3])) / (2 * side);
    }
    const figures::Wide span = figures::Difference(o[2], o[0]);
    o[1] = Rounded(static_cast<Wide>(o[0].x) + span.x * along,
                   static_cast<Wide>(o[0].y) + span.y * along);
  }
  if (d.kind == Kind::kRepeatedCorner) {
    o[1] = o[0];
  }
  return Renumbered(o, d.first, d.backwards);
}

[[nodiscard]] Stream Mixed(const std::vector<Drawn>& drawn, bool far) {
  std::mt19937_64 random(20263);
  Stream stream{far ? "mixed, 10^6 sizes away" : "mixed", {}, {}};
  for (const Drawn& d : drawn) {
    const Outline o = Placed(d, far);
    stream.Add(o, TruthOf(o, d.kind == Kind::kTangential));
  }
  Shuffle(stream, random);
  return stream;
}

// ---- The methods.

bool FigureTest(const TMyRectangle& figure) { return figure.CanInscribeCircle(); }

// As a user writes it: the turns from plain cross products of the sides,
// four square roots, one comparison.
bool PlainPitot(const TMyRectangle& figure) {
  const auto& c = figure.corners;
  std::array<TMyPoint, 4> s;
  for (std::size_t i = 0; i < 4; ++i) {
    s[i] = c[(i + 1) % 4] - c[i];
  }
  bool left = true;
  bool right = true;
  for (std::size_t i = 0; i < 4; ++i) {
    const double turn = s[i].x * s[(i + 1) % 4].y - s[i].y * s[(i + 1) % 4].x;
    left = left && turn > 0;
    right = right && turn < 0;
  }
  if (!left && !right) {
    return false;
  }
  std::array<double, 4> l{};
  for (std::size_t i = 0; i < 4; ++i) {
    l[i] = std::sqrt(s[i].x * s[i].x + s[i].y * s[i].y);
  }
  return std::fabs(l[0] + l[2] - l[1] - l[3]) <= 1e-9 * (l[0] + l[1] + l[2] + l[3]);
}

// ---- Timing: blocks of one pass over a stream through each method, back
// to back, the order reversed every other block, so that each pass meets
// the same state of a shared machine as its neighbours. Each method's time
// over CanInscribeCircle's in the same block is one ratio; the median of
// the blocks' ratios is the one quoted.

[[nodiscard]] double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

struct Measured {
  std::vector<std::vector<double>> ratios;   // [method][block]
  std::vector<std::vector<double>> seconds;  // [method][block]
};

[[nodiscard]] std::vector<Measured> TimeInBlocks(const std::vector<Method>& methods,
                                                 const std::vector<Stream>& streams,
                                                 const std::vector<std::vector<int>>& accepted,
                                                 int blocks, std::size_t onlyStream) {
  using Clock = std::chrono::steady_clock;
  std::vector<Measured> measured(streams.size());
  for (Measured& m : measured) {
    m.ratios.resize(methods.size());
    m.seconds.resize(methods.size());
  }
  std::vector<double> seconds(methods.size());
  for (int block = -1; block < blocks; ++block) {  // block -1 warms up, uncounted
    for (std::size_t s = 0; s < streams.size(); ++s) {
      if (onlyStream != 0 && s + 1 != onlyStream) {
        continue;
      }
      for (std::size_t k = 0; k < methods.size(); ++k) {
        const std::size_t m = block % 2 == 0 ? k : methods.size() - 1 - k;
        const Clock::time_point start = Clock::now();
        const int count = methods[m].pass(streams[s].figures);
        seconds[m] = std::chrono::duration<double>(Clock::now() - start).count();
        // The pass's result is used, so it cannot be left out; and it must
        // be the verdicts counted one by one.
        if (count != accepted[s][m]) {
          std::fprintf(stderr, "%s accepted %d figures of \"%s\" in a pass, %d one by one\n",
                       methods[m].name.c_str(), count, streams[s].name.c_str(), accepted[s][m]);
          std::exit(2);
        }
      }
      if (block < 0) {
        continue;
      }
      for (std::size_t m = 0; m < methods.size(); ++m) {
        measured[s].ratios[m].push_back(seconds[m] / seconds[0]);
        measured[s].seconds[m].push_back(seconds[m]);
      }
    }
  }
  return measured;
}

struct Verdicts {
  int accepted = 0;
  int wrong = 0;
};

[[nodiscard]] Verdicts Check(const Method& method, const Stream& stream) {
  Verdicts v;
  for (std::size_t i = 0; i < stream.figures.size(); ++i) {
    const bool yes = method.verdict(stream.figures[i]);
    v.accepted += yes ? 1 : 0;
    const Truth truth = stream.truths[i];
    v.wrong += (truth == Truth::kYes && !yes) || (truth == Truth::kNo && yes) ? 1 : 0;
  }
  return v;
}

struct Options {
  int blocks = kDefaultBlocks;
  std::size_t onlyStream = 0;  // 1 to 4: time that stream alone, for a profile of it
};

[[nodiscard]] Options OptionsFrom(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    constexpr std::string_view kBlocks = "--blocks=";
    constexpr std::string_view kStream = "--stream=";
    bool valid = false;
    if (argument.starts_with(kBlocks)) {
      options.blocks = std::atoi(argument.substr(kBlocks.size()).data());
      valid = options.blocks >= 1;
    } else if (argument.starts_with(kStream)) {
      const int stream = std::atoi(argument.substr(kStream.size()).data());
      options.onlyStream = static_cast<std::size_t>(std::clamp(stream, 0, 5));
      valid = stream >= 1 && stream <= 4;
    }
    if (!valid) {
      std::fprintf(stderr,
                   "usage: %s [--blocks=N] [--stream=K]\n"
                   "  N >= 1 blocks of passes (%d unless given); K from 1 to 4: time that "
                   "stream alone\n",
                   argv[0], kDefaultBlocks);
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = OptionsFrom(argc, argv);

  std::vector<Method> methods{{"CanInscribeCircle", peers::OnePass<FigureTest>, FigureTest}};
  if constexpr (kWithCgal) {
    const std::vector<Method> cgal = peers::CgalMethods();
    methods.insert(methods.end(), cgal.begin(), cgal.end());
  }
  methods.push_back({"plain Pitot, 1e-9", peers::OnePass<PlainPitot>, PlainPitot});

  const std::vector<Drawn> drawn = DrawnFigures();
  const std::vector<Stream> streams{RandomIntegers(), Mixed(drawn, false), Mixed(drawn, true),
                                    TangentialIntegers()};

  std::vector<std::vector<Verdicts>> verdicts(streams.size());
  std::vector<std::vector<int>> accepted(streams.size());
  for (std::size_t s = 0; s < streams.size(); ++s) {
    for (const Method& m : methods) {
      verdicts[s].push_back(Check(m, streams[s]));
      accepted[s].push_back(verdicts[s].back().accepted);
    }
  }
  const std::vector<Measured> measured =
      TimeInBlocks(methods, streams, accepted, options.blocks, options.onlyStream);

  std::printf("%d blocks of one pass over each stream of %zu figures through each method.\n",
              options.blocks, kStreamSize);
  if constexpr (!kWithCgal) {
    std::printf(
        "Left out: CGAL Epick + Pitot, 1e-12 and 1e-9; CGAL was not found when the build was "
        "configured.\n");
  }
  std::printf("\nWhat the figures are (yes / no / neither):\n");
  for (const Stream& stream : streams) {
    const auto count = [&](Truth t) {
      return std::count(stream.truths.begin(), stream.truths.end(), t);
    };
    std::printf("  %-24s %5td / %5td / %5td\n", stream.name.c_str(), count(Truth::kYes),
                count(Truth::kNo), count(Truth::kNeither));
  }

  std::printf(
      "\nTime as a share of CanInscribeCircle's (the median of the blocks' ratios), and wrong "
      "verdicts:\n\n");
  std::printf("| method |");
  for (const Stream& stream : streams) {
    std::printf(" %s |", stream.name.c_str());
  }
  std::printf("\n|---|");
  for (std::size_t s = 0; s < streams.size(); ++s) {
    std::printf("---|");
  }
  std::printf("\n");
  for (std::size_t m = 0; m < methods.size(); ++m) {
    std::printf("| %s |", methods[m].name.c_str());
    for (std::size_t s = 0; s < streams.size(); ++s) {
      if (measured[s].ratios[m].empty()) {
        std::printf(" not timed, %d wrong |", verdicts[s][m].wrong);
      } else {
        std::printf(" %.0f %%, %d wrong |", 100 * Median(measured[s].ratios[m]),
                    verdicts[s][m].wrong);
      }
    }
    std::printf("\n");
  }
  std::printf("\nCanInscribeCircle per figure (median of the blocks):");
  for (std::size_t s = 0; s < streams.size(); ++s) {
    const std::vector<double>& seconds = measured[s].seconds[0];
    std::printf(" %.1f ns%s", seconds.empty() ? 0.0 : Median(seconds) * 1e9 / kStreamSize,
                s + 1 < streams.size() ? "," : "\n");
  }

  // CanInscribeCircle must be right on every figure whose verdict is known;
  // and most figures' verdicts must be known, so that this says something.
  int status = 0;
  for (std::size_t s = 0; s < streams.size(); ++s) {
    if (verdicts[s][0].wrong != 0) {
      std::printf("FAILED: CanInscribeCircle gave %d wrong verdicts on \"%s\"\n",
                  verdicts[s][0].wrong, streams[s].name.c_str());
      status = 1;
    }
    const auto neither =
        std::count(streams[s].truths.begin(), streams[s].truths.end(), Truth::kNeither);
    if (10 * neither > static_cast<std::ptrdiff_t>(kStreamSize)) {
      std::printf("FAILED: the verdict of %td figures of \"%s\" is not known\n", neither,
                  streams[s].name.c_str());
      status = 1;
    }
  }
  return status;
}
