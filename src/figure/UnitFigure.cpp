// SPDX-License-Identifier: MIT
#include "figure/UnitFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "exact/PowerOfTwo.h"
#include "figure/Allowance.h"
#include "figure/VerdictStages.h"
#include "kernel/Bisector.h"
#include "kernel/Cross.h"
#include "kernel/Turn.h"

namespace incircle::figure {
namespace {

// Step 1. Every figure is brought near unit size, its largest coordinate in
// [1, 2), by a power of two: exact, and cheap beside the test. Then no side
// overflows, and no product of up to nine sides overflows or loses bits to
// underflow where it matters: a strictly convex figure is at least a unit in
// the last place of its largest coordinate wide, else all four corners would
// share that coordinate and lie on one line. The verdict must not depend on
// the scale, and the guard on the denominators is absolute: so every figure
// is scaled, those of ordinary size too. The corners are multiplied by
// `preScale`, then their differences by `scale`: `preScale` is 1 but for the
// rarest figures, and rounds nothing for any figure whose image under a
// power of two is of ordinary size.
struct UnitScaling {
  double preScale = 1.0;
  double scale = 1.0;
  // The largest coordinate magnitude, or 2^-1022 where that is larger,
  // scaled: for a figure below 2^-1022 the power of two, at least 2.
  double roundingLargest = 0.0;
};

// The largest coordinate magnitude of four corners, in a tree rather than a
// chain, which the processor would wait on, and the same for every
// numbering.
[[nodiscard]] double LargestCoordinate(const Corners& c) noexcept {
  const auto magnitudes = [](TMyPoint p) { return TMyPoint{std::fabs(p.x), std::fabs(p.y)}; };
  const auto larger = [](TMyPoint a, TMyPoint b) {
    return TMyPoint{std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  const TMyPoint largest = larger(larger(magnitudes(c[0]), magnitudes(c[1])),
                                  larger(magnitudes(c[2]), magnitudes(c[3])));
  return std::max(largest.x, largest.y);
}

// No value for corners all at the origin, or any corner not finite: a NaN
// gives sides that turn nowhere, whether or not std::max lets it through,
// and an infinity an infinite largest coordinate, unless a NaN hides it.
[[nodiscard]] std::optional<UnitScaling> UnitScalingOf(const Corners& corners) noexcept {
  using exact::ScaledByPowerOfTwo;
  const double largest = LargestCoordinate(corners);
  if (!(largest > 0.0 && largest <= std::numeric_limits<double>::max())) {
    return std::nullopt;
  }
  const int exponent = exact::UnitExponent(largest);
  // From 2^-1022 up the largest coordinate is the allowance's L, and
  // 2^exponent a normal double.
  if (largest >= kRoundingFloor && largest <= kLargestSidesScaled) {
    const double factor = ScaledByPowerOfTwo(1.0, exponent);
    return UnitScaling{1.0, factor, largest * factor};
  }
  // Below 2^-1022 rounding is absolute, and the allowance for the corners'
  // rounding is of 2^-1022, brought to unit scale with the figure: exact,
  // for the power of two is at most 2^52. Above 2^1022 the larger is the
  // largest coordinate itself, as on the common path.
  const int preExponent = largest > kLargestSidesScaled ? -1 : kSubnormalExponentStep;
  return UnitScaling{ScaledByPowerOfTwo(1.0, preExponent),
                     ScaledByPowerOfTwo(1.0, exponent - preExponent),
                     ScaledByPowerOfTwo(RoundingLargest(largest), exponent)};
}

// The sides, not the corners, are brought to unit size, so that a figure
// gets the same sides as its image under any power of two: a corner's tiny
// coordinate survives in the side where it matters as it would at any other
// scale. No scaled copy of the corners is kept, which g++ would store and
// reload.
[[nodiscard]] Sides SidesAtUnitScale(const Corners& c, const UnitScaling& s) noexcept {
  const auto side = [&](std::size_t from, std::size_t to) {
    return (c[to] * s.preScale - c[from] * s.preScale) * s.scale;
  };
  return {side(0, 1), side(1, 2), side(2, 3), side(3, 0)};
}

// The verdict must not depend on which corner is numbered first, on which
// way the numbers run, nor on a mirror image or a quarter turn (the eight
// maps (x, y) -> (+-x, +-y), (+-y, +-x)), yet rounding in the crossings
// does. Every step but this one computes, for any of those, the same
// numbers or their exact images (docs/proofs/figure-test.md, section 9); so
// the crossings are always taken in a numbering that none of them changes.
// Each corner's key (max(|x|, |y|), min(|x|, |y|)), compared exactly, is the
// same in every image; the numbering starts at the corner of the largest
// key and runs towards its neighbour of the larger key.
struct CornerKey {
  double major = 0.0;
  double minor = 0.0;
};

[[nodiscard]] CornerKey KeyOf(TMyPoint p) noexcept {
  const double x = std::fabs(p.x);
  const double y = std::fabs(p.y);
  return {std::max(x, y), std::min(x, y)};
}

[[nodiscard]] bool Larger(CornerKey a, CornerKey b) noexcept {
  return a.major > b.major || (a.major == b.major && a.minor > b.minor);
}

// The image of a point under one of the eight symmetries of the square
// lattice: bit 2 swaps x and y, then bit 0 mirrors x and bit 1 mirrors y.
// Exact: each is a swap or a change of sign.
[[nodiscard]] TMyPoint ImageUnder(TMyPoint p, unsigned symmetry) noexcept {
  const TMyPoint swapped = (symmetry & 4U) != 0 ? TMyPoint{p.y, p.x} : p;
  return {(symmetry & 1U) != 0 ? -swapped.x : swapped.x,
          (symmetry & 2U) != 0 ? -swapped.y : swapped.y};
}

// One presentation of a figure, its image under `symmetry` in numbering
// `n`, as its eight coordinates in order.
[[nodiscard]] std::array<double, 8> Presentation(const Corners& c, Numbering n,
                                                 unsigned symmetry) noexcept {
  std::array<double, 8> shown{};
  for (std::size_t k = 0; k < 4; ++k) {
    const TMyPoint p = ImageUnder(c[n.Corner(k)], symmetry);
    shown[2 * k] = p.x;
    shown[2 * k + 1] = p.y;
  }
  return shown;
}

// The least, in the order of doubles, of the figure's 64 presentations
// (8 images, each in 8 numberings), as 8 coordinates: every presentation of
// the figure has the same least one, and its numbering computes the same
// numbers or their exact images. For figures whose keys tie, which no key
// can number: symmetric ones, or those with corners on the diagonals or the
// axes at one distance. Rare on the whole, but every kite and rhombus about
// the origin takes it, so it looks only where the least can lie: an image
// puts a corner at (-major, -minor) at best, so the least starts at a
// corner of the largest key, in an image that puts it there; only those
// images and both directions from those corners are compared.
[[nodiscard]] Numbering LeastPresentation(const Corners& c, const std::array<CornerKey, 4>& keys,
                                          std::size_t largestKeyed) noexcept {
  const CornerKey top = keys[largestKeyed];
  const TMyPoint least{-top.major, -top.minor};
  std::array<double, 8> leastShown{};
  Numbering chosen;
  bool any = false;
  for (std::size_t first = 0; first < 4; ++first) {
    if (Larger(top, keys[first])) {
      continue;
    }
    for (unsigned symmetry = 0; symmetry < 8; ++symmetry) {
      if (ImageUnder(c[first], symmetry) != least) {
        continue;
      }
      for (const bool backwards : {false, true}) {
        const Numbering n{first, backwards};
        const std::array<double, 8> shown = Presentation(c, n, symmetry);
        if (!any || std::lexicographical_compare(shown.begin(), shown.end(), leastShown.begin(),
                                                 leastShown.end())) {
          leastShown = shown;
          chosen = n;
          any = true;
        }
      }
    }
  }
  return chosen;
}

// The numbering by whole keys, for figures where two corners share a
// major: starting at the corner of the largest key, towards its neighbour
// of the larger key; where keys tie there too, the least presentation's.
// Rare, and out of the way of the common path.
[[nodiscard]] Numbering NumberingByWholeKeys(const Corners& c) noexcept {
  const std::array<CornerKey, 4> keys{KeyOf(c[0]), KeyOf(c[1]), KeyOf(c[2]), KeyOf(c[3])};
  // Bit j of larger[i]: corner i's key is larger than corner j's.
  std::array<unsigned, 4> larger{};
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 4; ++j) {
      larger[i] |= static_cast<unsigned>(Larger(keys[i], keys[j])) << j;
    }
  }
  const auto largest = [&](std::size_t i) {
    return static_cast<std::size_t>(larger[i] == (0xFU ^ (1U << i)));
  };
  const std::size_t first = largest(1) + 2 * largest(2) + 3 * largest(3);
  const std::size_t next = (first + 1) % 4;
  const std::size_t before = (first + 3) % 4;
  const unsigned nextLarger = (larger[next] >> before) & 1U;
  const unsigned beforeLarger = (larger[before] >> next) & 1U;
  // No corner larger than all others, or two neighbours of one key.
  if ((largest(0) | largest(1) | largest(2) | largest(3)) == 0 || nextLarger == beforeLarger) {
    std::size_t top = 0;
    for (std::size_t i = 1; i < 4; ++i) {
      top = Larger(keys[i], keys[top]) ? i : top;
    }
    return LeastPresentation(c, keys, top);
  }
  return {first, beforeLarger != 0};
}

// Where the four majors differ, they alone order the keys: the common path
// compares them only, all six comparisons at once, and chooses the corner
// in index arithmetic, so that nothing waits on a corner chosen by an
// earlier comparison: which corner it is, is a coin toss.
[[nodiscard]] Numbering CanonicalNumbering(const Corners& c) noexcept {
  const std::array<double, 4> m{KeyOf(c[0]).major, KeyOf(c[1]).major, KeyOf(c[2]).major,
                                KeyOf(c[3]).major};
  const bool allDiffer =
      m[0] != m[1] && m[0] != m[2] && m[0] != m[3] && m[1] != m[2] && m[1] != m[3] && m[2] != m[3];
  if (!allDiffer) [[unlikely]] {
    return NumberingByWholeKeys(c);
  }
  const bool oneOverZero = m[1] > m[0];
  const bool threeOverTwo = m[3] > m[2];
  const bool twoOverZero = m[2] > m[0];
  const bool threeOverZero = m[3] > m[0];
  const bool twoOverOne = m[2] > m[1];
  const bool threeOverOne = m[3] > m[1];
  const std::size_t largerOfZeroAndOne = oneOverZero ? 1 : 0;
  const std::size_t largerOfTwoAndThree = threeOverTwo ? 3 : 2;
  const bool secondPairLarger = oneOverZero ? (threeOverTwo ? threeOverOne : twoOverOne)
                                            : (threeOverTwo ? threeOverZero : twoOverZero);
  const std::size_t first = secondPairLarger ? largerOfTwoAndThree : largerOfZeroAndOne;
  // The larger of the first corner's neighbours: of corner 0's (3 and 1),
  // 3 when it is larger than 1; of corner 1's (0 and 2), 0 unless 2 is
  // larger; of corners 2 and 3, the same pairs the other way round.
  const bool beforeIsLarger = (first % 2 == 0) ? threeOverOne : !twoOverZero;
  return {first, beforeIsLarger != (first >= 2)};
}

// Step 2. Every corner turns the same way, none straight on, decided from
// the exact sign of the turn of each three consecutive corners: then each
// side has the two other corners strictly on one side of its line, and the
// four corners are, in order, those of a strictly convex figure
// (docs/proofs/orientation.md). The filter vouches for almost every turn
// from the sides at unit scale, which are the corners' differences rounded
// and scaled by a power of two; the rest are decided exactly, out of line.
// No value when the figure is not strictly convex.
// The turns the filter cannot vouch for, decided exactly: rare, and out of
// the way of the common path.
[[nodiscard]] std::optional<Inside> InsideByExactTurns(
    const Corners& c, const Sides& s, const std::array<kernel::BoundedTurn, 4>& turns) noexcept {
  // A turn that the sides show as straight because underflow took a
  // coordinate of a side whose corners differ there: the figure is thinner
  // than 2^-1074 of its size, and the sides, which the rest of the test
  // works on, no longer order its corners as they lie.
  for (std::size_t i = 0; i < 4; ++i) {
    const TMyPoint from = c[i];
    const TMyPoint to = c[(i + 1) % 4];
    if ((s[i].x == 0.0 && from.x != to.x) || (s[i].y == 0.0 && from.y != to.y)) {
      return std::nullopt;
    }
  }
  // The turns the filter vouched for stand; the others are decided exactly
  // from the corners, unless those already turn both ways.
  std::array<int, 4> signs{};
  bool anyLeft = false;
  bool anyRight = false;
  for (std::size_t k = 0; k < 4; ++k) {
    signs[k] = turns[k].TurnsLeft() ? 1 : (turns[k].TurnsRight() ? -1 : 0);
    anyLeft = anyLeft || signs[k] > 0;
    anyRight = anyRight || signs[k] < 0;
  }
  for (std::size_t k = 0; k < 4 && !(anyLeft && anyRight); ++k) {
    if (signs[k] == 0) {
      const int sign = kernel::AdaptiveTurn(c[k], c[(k + 1) % 4], c[(k + 2) % 4]);
      if (sign == 0) {
        return std::nullopt;
      }
      anyLeft = anyLeft || sign > 0;
      anyRight = anyRight || sign < 0;
    }
  }
  if (anyLeft == anyRight) {
    return std::nullopt;
  }
  return anyLeft ? Inside::kLeft : Inside::kRight;
}

using Turns = std::array<kernel::BoundedTurn, 4>;  // turn k from side k into side k + 1

[[nodiscard]] Turns TurnsOf(const Sides& s) noexcept {
  return {kernel::TurnFilter(s[0], s[1]), kernel::TurnFilter(s[1], s[2]),
          kernel::TurnFilter(s[2], s[3]), kernel::TurnFilter(s[3], s[0])};
}

[[nodiscard]] std::optional<Inside> StrictConvexity(const Corners& c, const Sides& s,
                                                    const Turns& turns) noexcept {
  // Bit k of each: turn k vouched for as left, as right. Gathered without a
  // branch: which way a figure runs round is a coin toss.
  const auto mask = [&](auto turnsThatWay) {
    return static_cast<unsigned>(turnsThatWay(turns[0])) |
           static_cast<unsigned>(turnsThatWay(turns[1])) << 1U |
           static_cast<unsigned>(turnsThatWay(turns[2])) << 2U |
           static_cast<unsigned>(turnsThatWay(turns[3])) << 3U;
  };
  const unsigned left = mask([](kernel::BoundedTurn t) { return t.TurnsLeft(); });
  const unsigned right = mask([](kernel::BoundedTurn t) { return t.TurnsRight(); });
  const auto point = [](TMyPoint side) {
    return static_cast<unsigned>(side.x == 0.0) & static_cast<unsigned>(side.y == 0.0);
  };
  // A side of no length (two corners in one place, or corners that differ
  // by less than underflow leaves) makes two straight turns: such a figure
  // answers no here, without the exact stages.
  const unsigned aSideIsAPoint = point(s[0]) | point(s[1]) | point(s[2]) | point(s[3]);
  constexpr unsigned kAll = 0xFU;
  if ((left | right) != kAll && aSideIsAPoint == 0) [[unlikely]] {
    return InsideByExactTurns(c, s, turns);
  }
  if (left != kAll && right != kAll) {
    return std::nullopt;
  }
  return left == kAll ? Inside::kLeft : Inside::kRight;
}

[[nodiscard]] constexpr double SquaredLength(TMyPoint v) noexcept { return v.x * v.x + v.y * v.y; }

// Step 3. The sides' lengths, each a neighbour's distance for two corners:
// measured once, with their squares, and what Pitot's theorem reads of them.
// Near unit size no square overflows, and one that underflows belongs to a
// side too short for its bisectors' crossings to be trusted.
using Squares = std::array<double, 4>;

[[nodiscard]] Squares SquaresOf(const Sides& s) noexcept {
  return {SquaredLength(s[0]), SquaredLength(s[1]), SquaredLength(s[2]), SquaredLength(s[3])};
}

struct Lengths {
  std::array<double, 4> lengths{};
  // Opposite sides first: the same sums for every numbering.
  double perimeter = 0.0;
  double defect = 0.0;  // (a + c) - (b + d)
};

[[nodiscard]] Lengths LengthsOf(const Squares& q) noexcept {
  const std::array<double, 4> lengths{std::sqrt(q[0]), std::sqrt(q[1]), std::sqrt(q[2]),
                                      std::sqrt(q[3])};
  const double evenSides = lengths[0] + lengths[2];
  const double oddSides = lengths[1] + lengths[3];
  return {lengths, evenSides + oddSides, evenSides - oddSides};
}

// Step 4. Pitot's theorem in front of the crossings, where it is proven to
// give their verdict (docs/proofs/figure-test.md, section 10): cheaper by
// the bisectors, the numbering and the crossings, which most figures that
// users bring never need.
//
// No, where the defect the lengths show is so far above the finest defect
// that answers no (Theorem 2) that their rounding cannot bring it below,
// and no corner is so sharp that the bisectors could cross at a smaller
// sine than Theorem 2 asks for.
[[nodiscard]] bool DefectAboveTheFinestRefused(const Lengths& m, double roundingLargest) noexcept {
  return std::fabs(m.defect) >
         (kPitotPerimeterUlps * m.perimeter + kPitotLargestUlps * roundingLargest) * kEpsilon;
}

// Yes, where the defect is so far below what the allowance covers that the
// crossings meet for all their rounding (Theorem 4): for a figure far from
// the origin, the rounding of its corners leaves it a defect of up to
// about 4 kEpsilon L, and the allowance takes that in. Again where no
// corner is too sharp, and where no side is so short that a crossing's
// denominator could fall below the guard.
[[nodiscard]] bool DefectBelowTheCoarsestAccepted(const Lengths& m,
                                                  double roundingLargest) noexcept {
  return std::fabs(m.defect) <=
         (kPitotAcceptedLargestUlps * roundingLargest - kPitotAcceptedPerimeterUlps * m.perimeter) *
             kEpsilon;
}

// A corner is blunt enough where its sides run on at a right angle or less
// (their dot product not negative), or where its turn, less the turn's
// bound, is at least kPitotSmallestSine times its sides' lengths: the
// turns' bounds and the lengths carry what rounding could hide. Every side
// is to be at least `shortest` long. All of it evaluated, with no branch:
// which of the two holds at a corner is a coin toss, and a mistaken branch
// cost more than the work (docs/performance.md).
[[nodiscard]] bool NoCornerTooSharp(const Lengths& m, const Sides& s, const Turns& turns,
                                    double shortest) noexcept {
  const std::array<double, 4>& l = m.lengths;
  const auto blunt = [&](std::size_t k) {
    const TMyPoint in = s[k];
    const TMyPoint out = s[(k + 1) % 4];
    const bool rightAngleOrLess = in.x * out.x + in.y * out.y >= 0.0;
    const bool turnsEnough =
        std::fabs(turns[k].turn) - turns[k].bound >= kPitotSmallestSine * (l[k] * l[(k + 1) % 4]);
    return static_cast<unsigned>(rightAngleOrLess) | static_cast<unsigned>(turnsEnough);
  };
  const auto longEnough =
      static_cast<unsigned>(std::min(std::min(l[0], l[1]), std::min(l[2], l[3])) >= shortest);
  return (blunt(0) & blunt(1) & blunt(2) & blunt(3) & longEnough) != 0;
}

// Yes, for a kite or a rhombus on a grid coarse enough that its sides are
// exact and their squares too: two pairs of neighbouring sides of one length
// exactly make Pitot's defect exactly 0, and the grid keeps every corner
// blunt enough for Theorem 1, which proves the crossings meet. Integer
// figures below 2^18 are on it, the program's own square among them.
//
// First the squares, computed anyway: two pairs of neighbours equal. Bit
// for bit, which a rounded tangential figure almost never has, though its
// computed defect is often exactly 0; all four compared at once, so that
// the one branch on them is never mistaken.
[[nodiscard]] bool PairedLengths(const Squares& q) noexcept {
  const auto same = [&](std::size_t i, std::size_t j) {
    return static_cast<unsigned>(q[i] == q[j]);
  };
  return ((same(0, 1) & same(2, 3)) | (same(0, 3) & same(1, 2))) != 0;
}

// Then whether the corners are on the grid, where those squares are exact.
[[nodiscard]] bool OnTheKiteGrid(const Corners& c, const UnitScaling& scaling) noexcept {
  if (scaling.preScale != 1.0 || !(scaling.scale >= 1.0 / kKiteGrid)) {
    return false;
  }
  // At unit scale times the grid every coordinate is below 2^18, where
  // adding and taking away 1.5 * 2^52 rounds it to an integer, to nearest.
  // Brought there in two steps, each a power of two that rounds nothing:
  // the grid's, which only grows a coordinate below 2^18, then the
  // scaling's, at most 2^17 down, back to no less than the coordinate. The
  // two powers multiplied first would overflow for figures below 2^-1006.
  const auto onTheGrid = [&](double v) {
    constexpr double kRoundsToInteger = 0x1.8p52;
    const double g = (v * kKiteGrid) * scaling.scale;
    return (g + kRoundsToInteger) - kRoundsToInteger == g;
  };
  return std::all_of(c.begin(), c.end(),
                     [&](TMyPoint p) { return onTheGrid(p.x) && onTheGrid(p.y); });
}

// Step 5. The strictly convex figure at unit scale, numbered canonically,
// with its bisectors: built whole, as the value that the last step reads.
[[nodiscard]] UnitFigure UnitFigureOf(const Corners& corners, const UnitScaling& scaling,
                                      const Sides& s, const Lengths& m, Inside inside) noexcept {
  const auto direction = [&](std::size_t i) {
    const std::size_t before = (i + 3) % 4;
    return kernel::InwardBisectorDirection(s[i], TMyPoint{} - s[before], m.lengths[i],
                                           m.lengths[before], inside);
  };
  return UnitFigure{.sides = s,
                    .lengths = m.lengths,
                    .perimeter = m.perimeter,
                    .roundingLargest = scaling.roundingLargest,
                    .inside = inside,
                    .directions = {direction(0), direction(1), direction(2), direction(3)},
                    .numbering = CanonicalNumbering(corners)};
}

// The bisector directions and the sides in the canonical numbering: side k
// from canonical corner k to k + 1, as measured, so turned round where the
// numbering runs backwards. What the crossings are made of, read once here
// for the test and for the circle.
struct CanonicalView {
  std::array<TMyPoint, 4> directions;
  std::array<TMyPoint, 4> sides;
};

[[nodiscard]] CanonicalView CanonicalViewOf(const UnitFigure& f) noexcept {
  const Numbering n = f.numbering;
  return {{f.directions[n.Corner(0)], f.directions[n.Corner(1)], f.directions[n.Corner(2)],
           f.directions[n.Corner(3)]},
          {f.sides[n.Side(0)], f.sides[n.Side(1)], f.sides[n.Side(2)], f.sides[n.Side(3)]}};
}

// Step 6. Whether the bisectors of corners 0 and 3 cross where those of
// corners 1 and 2 do, within the allowance, in the canonical numbering.
[[nodiscard]] bool CrossingsMeet(const UnitFigure& f) noexcept {
  using kernel::RoundedCross;
  // Turning every side round turns the difference of the crossings below
  // round, exactly, and changes nothing else: the sides are taken as they
  // are, in either direction.
  const CanonicalView v = CanonicalViewOf(f);
  const TMyPoint d0 = v.directions[0];
  const TMyPoint d1 = v.directions[1];
  const TMyPoint d2 = v.directions[2];
  const TMyPoint d3 = v.directions[3];
  const TMyPoint s0 = v.sides[0];
  const TMyPoint s1 = v.sides[1];
  const TMyPoint s3 = v.sides[3];

  // Relative to corner 0, the bisectors of corners 0 and 3 cross at
  // d0 * n1 / q1, those of corners 1 and 2 at s0 + d1 * n2 / q2. Bisectors of
  // neighbouring corners of a convex figure always cross, so q1 and q2 are
  // not zero; the two crossings are compared multiplied through by both,
  // and so is the allowance, so that nothing is divided. Their sizes matter
  // here, not their exact signs.
  const double q1 = RoundedCross(d0, d3);
  const double n1 = RoundedCross(TMyPoint{} - s3, d3);
  const double q2 = RoundedCross(d1, d2);
  const double n2 = RoundedCross(s1, d2);
  if (!(std::fabs(q1) >= kSmallestTrustedDenominator &&
        std::fabs(q2) >= kSmallestTrustedDenominator)) {
    return false;
  }
  const double q1q2 = q1 * q2;
  const TMyPoint apart = d0 * (n1 * q2) - s0 * q1q2 - d1 * (n2 * q1);
  // |d0| |d3| / |q1| is the reciprocal sine of the angle at which the
  // bisectors of corners 0 and 3 cross, and |d1| |d2| / |q2| that of the
  // other pair, whose angle adds up with it to a straight one: the same
  // sine. Multiplied through by q1 q2, the magnification is then
  // 2 |d0| |d3| |q2|, the lengths taken whole, with one square root.
  const double magnification =
      2.0 * std::sqrt(SquaredLength(d0) * SquaredLength(d3)) * std::fabs(q2);
  const double allowance = Allowance(f.perimeter, f.roundingLargest, magnification);
  return std::fabs(apart.x) <= allowance && std::fabs(apart.y) <= allowance;
}

// A figure that one of the eight maps takes onto itself (a square or
// rhombus about the origin, a kite or rectangle about an axis or a
// diagonal) is numbered by its least presentation, which more than one
// image of it attains: each of them computes the image of one centre, and
// only a centre that the map fixes is the same from both. The exact
// incircle's centre is fixed by it, so the computed one is moved onto the
// fixed points, by formulas that the eight maps carry into one another
// exactly: the coordinate across a mirror axis set to zero, the two
// coordinates across a diagonal averaged, both zero for a turn or two
// mirrors (docs/proofs/inscribed-circle.md, section 4).
[[nodiscard]] TMyPoint OnTheFixedPointsOfItsSymmetries(const Corners& c, TMyPoint centre) noexcept {
  // The corners of a strictly convex figure differ, and their set fixes
  // their order round it.
  const auto fixes = [&](unsigned symmetry) {
    return std::all_of(c.begin(), c.end(), [&](TMyPoint p) {
      const TMyPoint q = ImageUnder(p, symmetry);
      return std::find(c.begin(), c.end(), q) != c.end();
    });
  };
  constexpr unsigned kMirrorX = 1;   // (x, y) -> (-x, y)
  constexpr unsigned kMirrorY = 2;   // (x, y) -> (x, -y)
  constexpr unsigned kSwap = 4;      // (x, y) -> (y, x)
  constexpr unsigned kAntiSwap = 7;  // (x, y) -> (-y, -x)
  const bool acrossY = fixes(kMirrorX);
  const bool acrossX = fixes(kMirrorY);
  const bool acrossDiagonal = fixes(kSwap);
  const bool acrossAntiDiagonal = fixes(kAntiSwap);
  // The half turn, the two quarter turns, or two mirrors: the origin alone.
  const bool turns = fixes(kMirrorX | kMirrorY) || fixes(kSwap | kMirrorX) ||
                     fixes(kSwap | kMirrorY) || (acrossY && acrossX) ||
                     (acrossDiagonal && acrossAntiDiagonal);
  if (turns) {
    return TMyPoint{};
  }
  if (acrossY) {
    return TMyPoint{0.0, centre.y};
  }
  if (acrossX) {
    return TMyPoint{centre.x, 0.0};
  }
  if (acrossDiagonal) {
    const double t = (centre.x + centre.y) * 0.5;
    return TMyPoint{t, t};
  }
  if (acrossAntiDiagonal) {
    const double t = (centre.x - centre.y) * 0.5;
    return TMyPoint{t, -t};
  }
  return centre;
}

// The inscribed circle of a figure whose crossings meet, in the canonical
// numbering, so that every presentation computes the same numbers or their
// exact images (docs/proofs/inscribed-circle.md). At unit scale, relative to
// corner 0, the centre is the midpoint of the two crossings; the radius is
// the mean of its distances to the four sides' lines. The sides are taken
// as they run in the canonical numbering: a numbering that runs the other
// way has them turned round, exactly.
[[nodiscard]] Circle CircleOf(const Corners& corners, const UnitScaling& scaling,
                              const UnitFigure& f) noexcept {
  using kernel::RoundedCross;
  const Numbering n = f.numbering;
  const CanonicalView v = CanonicalViewOf(f);
  const double turned = n.runsBackwards ? -1.0 : 1.0;
  const auto side = [&](std::size_t k) { return v.sides[k] * turned; };
  const auto length = [&](std::size_t k) { return f.lengths[n.Side(k)]; };
  const TMyPoint d0 = v.directions[0];
  const TMyPoint d1 = v.directions[1];
  const TMyPoint d2 = v.directions[2];
  const TMyPoint d3 = v.directions[3];
  const TMyPoint s0 = side(0);
  const TMyPoint s1 = side(1);
  const TMyPoint s2 = side(2);
  const TMyPoint s3 = side(3);
  // The test has checked both denominators against the guard.
  const double t1 = RoundedCross(TMyPoint{} - s3, d3) / RoundedCross(d0, d3);
  const double t2 = RoundedCross(s1, d2) / RoundedCross(d1, d2);
  const TMyPoint x1 = d0 * t1;
  const TMyPoint x2 = s0 + d1 * t2;
  const TMyPoint middle = (x1 + x2) * 0.5;
  // Side k's line passes through corner k or k + 1; corners 1 and 3 are
  // one rounded side from corner 0, corner 2 two.
  const TMyPoint corner3 = TMyPoint{} - s3;
  const auto distance = [&](TMyPoint along, TMyPoint through, std::size_t k) {
    return std::fabs(RoundedCross(along, middle - through)) / length(k);
  };
  const double radius = ((distance(s0, TMyPoint{}, 0) + distance(s2, corner3, 2)) +
                         (distance(s1, s0, 1) + distance(s3, corner3, 3))) *
                        0.25;
  // Back to the figure's scale by the same powers of two, the corner added
  // at unit scale: only a result below 2^-1022 rounds there.
  const auto atUnitScale = [&](TMyPoint p) { return p * scaling.preScale * scaling.scale; };
  const TMyPoint origin = atUnitScale(corners[n.Corner(0)]);
  // The incircle lies inside the figure, and so inside the box that holds
  // its corners: a centre outside it, or a radius above half its narrower
  // side, can only be rounding, magnified where the bisectors cross at an
  // angle too sharp for the theorems, and brought back to the figure's scale
  // it could overflow. Moved into the box, each is no farther from the exact
  // one; the box is the same for every presentation, mapped.
  TMyPoint low = atUnitScale(corners[0]);
  TMyPoint high = low;
  for (std::size_t i = 1; i < 4; ++i) {
    const TMyPoint p = atUnitScale(corners[i]);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const TMyPoint inBox{std::clamp(origin.x + middle.x, low.x, high.x),
                       std::clamp(origin.y + middle.y, low.y, high.y)};
  const double largestRadius = std::min(high.x - low.x, high.y - low.y) * 0.5;
  // Onto the fixed points at unit scale, where no sum overflows and none
  // rounds below the normal range; the powers of two commute with the maps.
  const TMyPoint centre = OnTheFixedPointsOfItsSymmetries(corners, inBox);
  return Circle{centre / scaling.scale / scaling.preScale,
                std::min(radius, largestRadius) / scaling.scale / scaling.preScale};
}

}  // namespace

// Each entry has every step folded into it: g++ folds a function called
// from one place alone into its caller, and with the steps in the figure
// test only, that is what made it fast (docs/performance.md); called from
// two places, it would keep them out of line.
[[gnu::flatten]] bool HasIncircle(const Corners& corners) noexcept {
  const std::optional<UnitScaling> scaling = UnitScalingOf(corners);
  if (!scaling) {
    return false;
  }
  const Sides sides = SidesAtUnitScale(corners, *scaling);
  const Turns turns = TurnsOf(sides);
  const std::optional<Inside> inside = StrictConvexity(corners, sides, turns);
  if (!inside) {
    return false;
  }
  // Where Pitot's theorem may decide, it does; where it then cannot, the
  // crossings do, all over again out of line: rare, and so what the common
  // path keeps in registers is not saved around a call that it never makes.
  const Squares squares = SquaresOf(sides);
  if (PairedLengths(squares)) [[unlikely]] {
    return OnTheKiteGrid(corners, *scaling) || CrossingsVerdict(corners);
  }
  const Lengths lengths = LengthsOf(squares);
  if (DefectAboveTheFinestRefused(lengths, scaling->roundingLargest)) {
    return !NoCornerTooSharp(lengths, sides, turns, kPitotShortestSide) &&
           CrossingsVerdict(corners);
  }
  if (DefectBelowTheCoarsestAccepted(lengths, scaling->roundingLargest)) {
    return NoCornerTooSharp(lengths, sides, turns, kPitotAcceptedShortestSide) ||
           CrossingsVerdict(corners);
  }
  return CrossingsMeet(UnitFigureOf(corners, *scaling, sides, lengths, *inside));
}

// The steps before Pitot's, and then Pitot's alone.
[[gnu::flatten]] std::optional<bool> PitotVerdict(const Corners& corners) noexcept {
  const std::optional<UnitScaling> scaling = UnitScalingOf(corners);
  if (!scaling) {
    return std::nullopt;
  }
  const Sides sides = SidesAtUnitScale(corners, *scaling);
  const Turns turns = TurnsOf(sides);
  if (!StrictConvexity(corners, sides, turns)) {
    return std::nullopt;
  }
  const Squares squares = SquaresOf(sides);
  if (PairedLengths(squares)) {
    return OnTheKiteGrid(corners, *scaling) ? std::optional<bool>(true) : std::nullopt;
  }
  const Lengths lengths = LengthsOf(squares);
  if (DefectAboveTheFinestRefused(lengths, scaling->roundingLargest)) {
    return NoCornerTooSharp(lengths, sides, turns, kPitotShortestSide) ? std::optional<bool>(false)
                                                                       : std::nullopt;
  }
  if (DefectBelowTheCoarsestAccepted(lengths, scaling->roundingLargest)) {
    return NoCornerTooSharp(lengths, sides, turns, kPitotAcceptedShortestSide)
               ? std::optional<bool>(true)
               : std::nullopt;
  }
  return std::nullopt;
}

// The verdict of the crossings, for every figure: each step but Pitot's.
// Out of line, for the figure test calls it only where Pitot's theorem
// could not decide after all.
[[gnu::noinline]] [[gnu::flatten]] bool CrossingsVerdict(const Corners& corners) noexcept {
  const std::optional<UnitScaling> scaling = UnitScalingOf(corners);
  if (!scaling) {
    return false;
  }
  const Sides sides = SidesAtUnitScale(corners, *scaling);
  const std::optional<Inside> inside = StrictConvexity(corners, sides, TurnsOf(sides));
  if (!inside) {
    return false;
  }
  return CrossingsMeet(
      UnitFigureOf(corners, *scaling, sides, LengthsOf(SquaresOf(sides)), *inside));
}

// The same steps and the same decision, folded in as well; a kite on the
// grid needs its crossings all the same, for the circle.
[[gnu::flatten]] std::optional<Circle> InscribedCircleOf(const Corners& corners) noexcept {
  const std::optional<UnitScaling> scaling = UnitScalingOf(corners);
  if (!scaling) {
    return std::nullopt;
  }
  const Sides sides = SidesAtUnitScale(corners, *scaling);
  const Turns turns = TurnsOf(sides);
  const std::optional<Inside> inside = StrictConvexity(corners, sides, turns);
  if (!inside) {
    return std::nullopt;
  }
  const Lengths lengths = LengthsOf(SquaresOf(sides));
  if (DefectAboveTheFinestRefused(lengths, scaling->roundingLargest) &&
      NoCornerTooSharp(lengths, sides, turns, kPitotShortestSide)) {
    return std::nullopt;
  }
  const UnitFigure f = UnitFigureOf(corners, *scaling, sides, lengths, *inside);
  if (!CrossingsMeet(f)) {
    return std::nullopt;
  }
  return CircleOf(corners, *scaling, f);
}

}  // namespace incircle::figure
