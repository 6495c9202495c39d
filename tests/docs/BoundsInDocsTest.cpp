// SPDX-License-Identifier: MIT
// The documents state the numbers the code computes. Each bound below is
// written from the constant it comes from, as the documents write it, and
// must stand in each place that states it; and no Markdown file writes one
// of these numbers anywhere else, so that a constant changed in the code
// leaves no stale copy behind in prose that nothing reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "figure/Allowance.h"
#include "figure/InscribedCircle.h"
#include "kernel/Crossing.h"
#include "kernel/Turn.h"
#include "kernel/TurnStages.h"

namespace {

namespace figure = incircle::figure;
namespace kernel = incircle::kernel;

// --- Numbers written as the documents write them ---------------------------

constexpr std::array<std::string_view, 10> kSuperscriptDigits{"⁰", "¹", "²", "³", "⁴",
                                                              "⁵", "⁶", "⁷", "⁸", "⁹"};

std::string Superscript(int exponent) {
  std::string digits = std::to_string(std::abs(exponent));
  std::string written = exponent < 0 ? "⁻" : "";
  for (const char digit : digits) {
    written += kSuperscriptDigits.at(static_cast<std::size_t>(digit - '0'));
  }
  return written;
}

// The exponent of an exact power of two; anything else is a fault of the
// constant or of the row that formats it.
int ExponentOfPowerOfTwo(double value) {
  const int exponent = std::ilogb(value);
  EXPECT_EQ(std::ldexp(1.0, exponent), value) << value << " is not a power of two";
  return exponent;
}

// 2⁻⁴⁵⁰, as the overviews write powers of two.
std::string PowerOfTwo(double value) { return "2" + Superscript(ExponentOfPowerOfTwo(value)); }

// 2^-450, as the proofs of the kernel write them.
std::string AsciiPowerOfTwo(double value) {
  return "2^" + std::to_string(ExponentOfPowerOfTwo(value));
}

// The shortest decimal that reads back as the double: 16.5, 1.0625.
std::string Decimal(double value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  EXPECT_EQ(error, std::errc{});
  return {buffer.data(), end};
}

// 0x1.8p-1072, as the proofs give a constant's bits: normalized, as a C
// literal is written, subnormal or not.
std::string HexFloat(double value) {
  int exponent = 0;
  const double significand = 2 * std::frexp(value, &exponent);  // in [1, 2)
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), significand,
                                          std::chars_format::hex);
  EXPECT_EQ(error, std::errc{});
  const std::string digits(buffer.data(), end);
  return "0x" + digits.substr(0, digits.find('p')) + "p" + std::to_string(exponent - 1);
}

// A bound is rounded the way that keeps it true: a lower bound down, an
// upper bound (such as the defect above which the test is proven to refuse)
// up.
enum class Rounding { kDown, kUp };

// value to `digits` significant digits, rounded as asked; with the power of
// ten it was scaled by.
struct Significand {
  long long digits = 0;
  int exponent = 0;  // value ≈ digits · 10^exponent
};

Significand Rounded(double value, int digits, Rounding rounding) {
  const int exponent = static_cast<int>(std::floor(std::log10(value))) - (digits - 1);
  const long double scaled = static_cast<long double>(value) / std::pow(10.0L, exponent);
  auto rounded =
      static_cast<long long>(rounding == Rounding::kUp ? std::ceil(scaled) : std::floor(scaled));
  return {rounded, exponent};
}

// 16.37, 1.0709: a few significant digits, in plain decimals.
std::string Digits(double value, int digits, Rounding rounding) {
  const Significand s = Rounded(value, digits, rounding);
  std::string text = std::to_string(s.digits);
  if (s.exponent >= 0) {
    return text + std::string(static_cast<std::size_t>(s.exponent), '0');
  }
  const auto decimals = static_cast<std::size_t>(-s.exponent);
  if (text.size() <= decimals) {
    text.insert(0, decimals - text.size() + 1, '0');
  }
  text.insert(text.size() - decimals, ".");
  return text;
}

// 4.25 · 10⁻¹⁴: three significant digits and a power of ten.
std::string Scientific(double value, Rounding rounding) {
  Significand s = Rounded(value, 3, rounding);
  if (s.digits == 1000) {  // rounded up to the next power of ten
    s = {100, s.exponent + 1};
  }
  const std::string text = std::to_string(s.digits);
  return text.substr(0, 1) + "." + text.substr(1) + " · 10" + Superscript(s.exponent + 2);
}

// 3u + 32u²: a constant that is a whole number of u plus a whole number of
// u², u = 2⁻⁵³.
std::string InUnitRoundoffs(double value) {
  constexpr double u = 0x1p-53;
  const double first = std::floor(value / u);
  const double second = (value - first * u) / (u * u);
  EXPECT_EQ(second, std::floor(second)) << value << " is not a whole number of u²";
  const std::string squares = Decimal(second) + "u²";
  return first == 0.0 ? squares : Decimal(first) + "u + " + squares;
}

// --- The documents ------------------------------------------------------------

const std::filesystem::path kSource{INCIRCLE_SOURCE_DIR};

// Every Markdown file users and contributors read, as paths from the source
// directory.
std::vector<std::string> MarkdownFiles() {
  std::vector<std::string> files{"README.md", "CHANGELOG.md", "CONTRIBUTING.md"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "docs")) {
    if (entry.is_regular_file() && entry.path().extension() == ".md") {
      files.push_back(entry.path().lexically_relative(kSource).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A document's text with every run of white space made one space, so that
// a phrase reads the same wherever the lines break.
const std::string& Text(const std::string& document) {
  static std::map<std::string, std::string> texts;
  const auto found = texts.find(document);
  if (found != texts.end()) {
    return found->second;
  }
  std::ifstream in(kSource / document, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << document;
  std::string text;
  bool space = false;
  for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it) {
    const char c = *it;
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      space = true;
      continue;
    }
    if (space && !text.empty()) {
      text += ' ';
    }
    space = false;
    text += c;
  }
  return texts.emplace(document, std::move(text)).first->second;
}

// --- The bounds ------------------------------------------------------------

constexpr const char* kReadme = "README.md";
constexpr const char* kChangelog = "CHANGELOG.md";
constexpr const char* kGeometry = "docs/geometry.md";
constexpr const char* kApi = "docs/api.md";
constexpr const char* kFigureProof = "docs/proofs/figure-test.md";
constexpr const char* kCircleProof = "docs/proofs/inscribed-circle.md";
constexpr const char* kTurnProof = "docs/proofs/orientation.md";
constexpr const char* kMeetingProof = "docs/proofs/meeting-point.md";

struct Place {
  std::string document;
  std::string phrase;
};

// A bound: the ways its number is written, and every place that states it.
struct Bound {
  std::string name;
  std::vector<std::string> numbers;
  std::vector<Place> places;
};

// The Pitot defect above which the figure test is proven to refuse, for the
// families of figures the documents name by how far from the origin they
// lie: L/P at most (A + 1) / 2 at A sizes away (docs/proofs/figure-test.md,
// Corollary).
std::string Frontier(double sizesAway) {
  return Scientific(figure::FinestRefusedDefect((sizesAway + 1) / 2), Rounding::kUp);
}

// The smallest size of the subnormal figures the documents name, and the
// most their L/P can be there: L = 2^-1022 and a perimeter of at least
// twice their size (docs/proofs/figure-test.md, Corollary).
constexpr double kSmallestSubnormalSize = 1e-318;

double SubnormalLargestOverPerimeter() {
  return figure::kRoundingFloor / (2 * kSmallestSubnormalSize);
}

std::vector<Bound> Bounds() {
  using figure::kMagnificationError;
  const std::string perimeterUlps = Decimal(figure::kBisectorRoundingUlps);
  const std::string largestUlps = Decimal(figure::kRoundedCornerUlps);
  const std::string refusedPerimeter = Decimal(figure::kRefusedPerimeterUlps);
  const std::string refusedLargest = Decimal(figure::kRefusedLargestUlps);
  const std::string ownRounding = Decimal(figure::kOwnRoundingUlps);
  const std::string cornerRounding = Decimal(figure::kRoundedCornerRoundingUlps);
  const std::string kept = Decimal(figure::kKeptDistanceShare);
  const std::string magnificationError = PowerOfTwo(kMagnificationError);
  const std::string epsilon = PowerOfTwo(figure::kEpsilon);
  // What the allowance's terms are worth at least and at most after its own
  // rounding (§3, §6, §7), and the sum that Theorem 2 divides by the share
  // kept: the derivation's numerators.
  const std::string leastPerimeter =
      Digits(figure::LeastAllowanceUlps(figure::kBisectorRoundingUlps), 4, Rounding::kDown);
  const std::string leastLargest =
      Digits(figure::LeastAllowanceUlps(figure::kRoundedCornerUlps), 4, Rounding::kDown);
  const double mostWithOwnUlps = figure::DerivedRefusedPerimeterUlps() * figure::kKeptDistanceShare;
  const std::string mostWithOwn = Digits(mostWithOwnUlps, 4, Rounding::kUp);
  const std::string mostPerimeter =
      Digits(mostWithOwnUlps - figure::kOwnRoundingUlps, 4, Rounding::kUp);
  const std::string mostLargest =
      Digits(figure::DerivedRefusedLargestUlps() * figure::kKeptDistanceShare, 5, Rounding::kUp);

  const std::string refusedDotted =
      "4√2 · " + epsilon + " · (" + refusedPerimeter + " + " + refusedLargest + " · L/P)";
  const std::string refusedInEpsilon =
      "4√2 · ε · (" + refusedPerimeter + " + " + refusedLargest + " · L/P)";
  const std::string refusedTerse = "4√2 ε (" + refusedPerimeter + " + " + refusedLargest + " L/P)";
  const std::string allowanceTerse = "(" + perimeterUlps + " P + " + largestUlps + " L)";

  const std::string subnormalFrontier =
      Scientific(figure::FinestRefusedDefect(SubnormalLargestOverPerimeter()), Rounding::kUp);
  const std::string subnormalRatio = Scientific(SubnormalLargestOverPerimeter(), Rounding::kUp);
  const std::string roundingFloor = PowerOfTwo(figure::kRoundingFloor);

  const std::string sine = PowerOfTwo(figure::kSmallestCrossingSine);
  const std::string roundedSide = PowerOfTwo(figure::kShortestRoundedSide);
  const std::string exactSide = PowerOfTwo(figure::kShortestExactSide);
  const int cornerExponent =
      static_cast<int>(std::lround(std::log10(figure::kSmallestCornerDegrees)));
  EXPECT_EQ(std::pow(10.0, cornerExponent), figure::kSmallestCornerDegrees);
  const std::string corner = "10" + Superscript(cornerExponent) + "°";
  const std::string denominator = PowerOfTwo(figure::kSmallestTrustedDenominator);
  const std::string smallestDenominatorOfTheorem1 =
      PowerOfTwo(4 * std::pow(figure::kShortestExactSide, 4) * figure::kSmallestCrossingSine);

  const std::string move = PowerOfTwo(kernel::kCrossingMoveUlps);
  const std::string moveAscii = AsciiPowerOfTwo(kernel::kCrossingMoveUlps);

  const std::string filterFactor = InUnitRoundoffs(kernel::kTurnFilterErrorFactor);
  // In halves of the smallest subnormal, 2⁻¹⁰⁷⁵, which is no double.
  const std::string underflow = Decimal(std::ldexp(kernel::kTurnFilterUnderflowAllowance, 1075)) +
                                " · 2" + Superscript(-1075);
  const std::string secondFactor = InUnitRoundoffs(kernel::kTurnSecondStageErrorFactor);
  const std::string secondSmallest = PowerOfTwo(kernel::kTurnSecondStageRange.smallest);
  const std::string secondLargest = PowerOfTwo(kernel::kTurnSecondStageRange.largest);

  const std::string pitotPerimeter = Decimal(figure::kPitotPerimeterUlps);
  const std::string pitotLargest = Decimal(figure::kPitotLargestUlps);
  const std::string pitotSine = PowerOfTwo(figure::kPitotSmallestSine);
  const std::string pitotSide = PowerOfTwo(figure::kPitotShortestSide);
  const std::string acceptedLargest = Decimal(figure::kPitotAcceptedLargestUlps);
  const std::string acceptedPerimeter = Decimal(figure::kPitotAcceptedPerimeterUlps);
  const std::string acceptedSide = PowerOfTwo(figure::kPitotAcceptedShortestSide);
  const std::string coveredPerimeter = Digits(figure::CoveredPerimeterUlps(), 4, Rounding::kDown);
  const std::string coveredLargest = Digits(figure::CoveredLargestUlps(), 5, Rounding::kDown);
  const std::string grid = PowerOfTwo(1 / figure::kKiteGrid);
  const std::string refusedSum =
      Digits(4 * std::sqrt(2.0) * figure::kRefusedPerimeterUlps, 4, Rounding::kUp);
  const std::string refusedSumLargest =
      Digits(4 * std::sqrt(2.0) * figure::kRefusedLargestUlps, 4, Rounding::kUp);

  const std::string centreP = Decimal(figure::kCentrePerimeterUlps);
  const std::string centreL = Decimal(figure::kCentreLargestUlps);
  const std::string radiusP = Decimal(figure::kRadiusPerimeterUlps);
  const std::string radiusL = Decimal(figure::kRadiusLargestUlps);
  const std::string centreBound = "ε · Σ · (" + centreP + " · P + " + centreL + " · L)";
  const std::string radiusBound = "ε · Σ · (" + radiusP + " · P + " + radiusL + " · L)";

  return {
      {"the inscribed circle's centre, kCentrePerimeterUlps and kCentreLargestUlps",
       {centreP, centreL},
       {{kReadme, centreBound},
        {kApi, centreBound},
        {kChangelog, centreBound},
        {kCircleProof, "lies within " + centreBound}}},
      {"the inscribed circle's radius, kRadiusPerimeterUlps and kRadiusLargestUlps",
       {radiusP, radiusL},
       {{kReadme, radiusBound},
        {kApi, radiusBound},
        {kChangelog, radiusBound},
        {kCircleProof, "within " + radiusBound + " of the mean distance"}}},
      {"the allowance's term of the perimeter, kBisectorRoundingUlps",
       {perimeterUlps},
       {{kChangelog,
         "Its allowance is " + perimeterUlps + " units in the last place of the perimeter"},
        {kGeometry,
         "within " + perimeterUlps + " units in the last place of the figure's perimeter"},
        {kFigureProof, "allowance = (" + perimeterUlps + " · P + " + largestUlps + " · L) · ε · m"},
        {kFigureProof, "The term " + perimeterUlps + " · P · ε · m alone covers it"},
        {kFigureProof, allowanceTerse},
        {kFigureProof, "| `kBisectorRoundingUlps` | " + perimeterUlps + " |"}}},
      {"the allowance's term of the largest coordinate, kRoundedCornerUlps",
       {largestUlps},
       {{kChangelog, "and " + largestUlps + " of the largest coordinate"},
        {kGeometry, "plus " + largestUlps + " units in the last place of its largest coordinate"},
        {kFigureProof, "This is why the second term is " + largestUlps},
        {kFigureProof, "the allowance's " + largestUlps + " · ε L Σ"},
        {kFigureProof, "there it is " + largestUlps + "/" + refusedLargest},
        {kFigureProof, "| `kRoundedCornerUlps` | " + largestUlps + " |"}}},
      {"the coefficients of the finest defect refused, kRefusedPerimeterUlps and "
       "kRefusedLargestUlps",
       {refusedPerimeter, refusedLargest},
       {{kReadme, refusedDotted},
        {kChangelog, refusedDotted},
        {kGeometry, refusedInEpsilon + ", ε = " + epsilon},
        {kFigureProof, "D > " + refusedInEpsilon},
        {kFigureProof, "which D > " + refusedTerse + " ensures"},
        {kFigureProof, "the finest defect told apart, " + refusedTerse},
        {kFigureProof, refusedPerimeter + " units of ε against"},
        {kFigureProof, refusedLargest + " · 4√2 ε L/P on"},
        {kFigureProof, "≥ 4√2 ε (" + refusedPerimeter + " P + " + refusedLargest + " L) = (" +
                           refusedSum + " P + " + refusedSumLargest + " L) ε"}}},
      {"the test's own rounding, kOwnRoundingUlps",
       {ownRounding},
       {{kFigureProof, "≤ " + ownRounding + " ε P Σ < " + leastPerimeter + " ε P Σ"},
        {kFigureProof, "≥ " + kept + " S / √2 − " + ownRounding + " ε P Σ"},
        {kFigureProof, "ε Σ′ (" + cornerRounding + " L + " + ownRounding + " P)"},
        {kFigureProof, "≤ 1.0074 S + " + ownRounding + " ε P Σ"}}},
      {"the rounding of the corners, kRoundedCornerRoundingUlps",
       {cornerRounding},
       {{kFigureProof, "ε Σ′ (" + cornerRounding + " L + " + ownRounding + " P)"}}},
      {"the share of the distance kept, kKeptDistanceShare",
       {kept},
       {{kFigureProof, "≥ " + kept + " S / √2 − " + ownRounding + " ε P Σ"},
        {kFigureProof, "(" + mostWithOwn + " P + " + mostLargest + " L) / " + kept}}},
      {"the magnification's error, kMagnificationError",
       {magnificationError},
       {{kFigureProof, "η < " + magnificationError + " (§2)"},
        {kFigureProof, "η ≤ 36u + 30u / sin φ < " + magnificationError},
        {kFigureProof, allowanceTerse + " Σ (1 + " + magnificationError + ")(1 + 3u)"},
        {kFigureProof, allowanceTerse + "(1 − " + magnificationError + ")(1 − 3u)"}}},
      {"what the allowance's terms are worth at least and at most",
       {leastPerimeter, leastLargest, mostPerimeter, mostLargest, mostWithOwn},
       {{kFigureProof, "> ε · " + leastPerimeter + " P Σ"},
        {kFigureProof, "< " + leastPerimeter + " ε P Σ"},
        {kFigureProof, "> ε Σ′ (" + leastPerimeter + " P + " + leastLargest + " L)"},
        {kFigureProof, "≤ ε (" + mostPerimeter + " P + " + mostLargest + " L) Σ"},
        {kFigureProof, "(" + mostWithOwn + " P + " + mostLargest + " L) / " + kept}}},
      {"the finest defect refused, family by family",
       {Frontier(0.0), Frontier(1e3), Frontier(1e6), Frontier(1e9), Frontier(1e12),
        subnormalFrontier, subnormalRatio},
       {{kReadme, "above " + Frontier(0.0) + " for a figure containing the origin"},
        {kReadme, Frontier(1e3) + " up to 10³ of its sizes away"},
        {kReadme, Frontier(1e9) + " at 10⁹"},
        {kGeometry, "contains the origin, above " + Frontier(0.0) + " of the perimeter"},
        {kGeometry, "from the incircle's centre) above " + Frontier(1e3)},
        {kGeometry, "up to 10⁶ sizes above " + Frontier(1e6)},
        {kGeometry, "at 10⁹ sizes above " + Frontier(1e9)},
        {kGeometry, "at 10¹² sizes above " + Frontier(1e12)},
        {kFigureProof, "| ½ | " + Frontier(0.0) + " |"},
        {kFigureProof, "| 500.5 | " + Frontier(1e3) + " |"},
        {kFigureProof, "| 500,000.5 | " + Frontier(1e6) + " |"},
        {kFigureProof, "| 5 · 10⁸ | " + Frontier(1e9) + " |"},
        {kFigureProof, "| 5 · 10¹¹ | " + Frontier(1e12) + " |"},
        {kFigureProof, Frontier(0.0) + " proven"},
        {kGeometry, "size 10⁻³¹⁸ or more, above " + subnormalFrontier},
        {kFigureProof, "| " + subnormalRatio + " | " + subnormalFrontier + " |"},
        {kFigureProof, "has L/P below " + subnormalRatio}}},
      // The smallest normal double, which the documents also name as the
      // edge of other ranges (Length's, the scaling's): its places here are
      // checked, the digits are not scanned for.
      {"where rounding becomes absolute, kRoundingFloor",
       {},
       {{kReadme, "L the largest coordinate or " + roundingFloor + " where that is larger"},
        {kChangelog, "L = max(largest coordinate, " + roundingFloor + ")"},
        {kGeometry, "L the largest coordinate, or " + roundingFloor + " where that is larger"},
        {kFigureProof, "L = max(largest coordinate magnitude, " + roundingFloor + ")"},
        {kFigureProof, "(L = max(largest coordinate, " + roundingFloor + ")) answers no"},
        {kFigureProof, "| `kRoundingFloor` | " + roundingFloor + " |"}}},
      {"the smallest denominator trusted, kSmallestTrustedDenominator",
       {denominator},
       {{kFigureProof,
         "The test refuses |q₁| or |q₂| below " + denominator + " (`kSmallestTrustedDenominator`)"},
        {kFigureProof, "| `kSmallestTrustedDenominator` | " + denominator + " |"}}},
      {"the smallest sine of the bisectors' crossings, kSmallestCrossingSine, and the "
       "shortest side of a rounded tangential figure, kShortestRoundedSide",
       {sine, roundedSide},
       {{kReadme, "no side under " + roundedSide + " of L"},
        {kGeometry, "sin φ ≥ " + sine},
        {kGeometry, "sides at least " + roundedSide + " of the largest coordinate"},
        {kGeometry, "(sides at least " + roundedSide + " of L)"},
        {kFigureProof, "sin φ ≥ " + sine},
        {kFigureProof, "sides at least " + roundedSide + " of L = max(its largest coordinate"},
        {kFigureProof, "for sides of at least " + roundedSide + " L"},
        {kFigureProof, "4 (" + exactSide + ")⁴ " + sine + " = " + smallestDenominatorOfTheorem1},
        {kFigureProof, "every corner has sin(θ/2) ≥ " + sine},
        {kFigureProof, "sin(θ/2) ≥ sin θ / 2 > " + sine},
        {kFigureProof, "by Lemma 3, sin φ > " + sine}}},
      {"the smallest corner, kSmallestCornerDegrees",
       {corner},
       {{kReadme, "no corner under " + corner},
        {kGeometry, "every corner of at least " + corner + " has that"},
        {kGeometry, "corner angles from " + corner + " to"},
        {kGeometry, "one extreme corner (" + corner + " to"},
        {kFigureProof, "least " + corner + " gives"}}},
      {"the shortest side of an exactly tangential figure, kShortestExactSide",
       {exactSide},
       {{kGeometry, "sides at least " + exactSide + " of the largest coordinate"},
        {kFigureProof, "at least " + exactSide + " of its largest coordinate"},
        {kFigureProof, "4 (" + exactSide + ")⁴ " + sine + " = " + smallestDenominatorOfTheorem1},
        {kFigureProof, "far above " + exactSide + " of the largest coordinate"}}},
      {"Pitot's no, kPitotPerimeterUlps and kPitotLargestUlps",
       {pitotPerimeter, pitotLargest},
       {{kFigureProof, "fl((" + pitotPerimeter + " p + " + pitotLargest + " L) ε)"},
        {kFigureProof,
         "> (" + pitotPerimeter + " (1 − 9u) − 2) ε P + " + pitotLargest + " (1 − 9u) ε L"},
        {kFigureProof, "| `kPitotPerimeterUlps` | " + pitotPerimeter + " |"},
        {kFigureProof, "| `kPitotLargestUlps` | " + pitotLargest + " |"}}},
      {"the sharpest corner and the shortest side Pitot's theorem decides, kPitotSmallestSine "
       "and kPitotShortestSide",
       {pitotSine, pitotSide},
       {{kFigureProof, "is at least " + pitotSine + " lₖ lₖ₊₁ (`kPitotSmallestSine`)"},
        {kFigureProof, "sin θ ≥ " + pitotSine + " (1 − 3u)² (1 − 2u)"},
        {kFigureProof, "at least " + pitotSide + " at unit scale (`kPitotShortestSide`)"},
        {kFigureProof, "| `kPitotSmallestSine` | " + pitotSine + " |"},
        {kFigureProof, "| `kPitotShortestSide` | " + pitotSide + " |"}}},
      {"Pitot's yes, kPitotAcceptedLargestUlps, kPitotAcceptedPerimeterUlps and "
       "kPitotAcceptedShortestSide",
       {acceptedLargest, acceptedPerimeter, acceptedSide},
       {{kFigureProof, "fl((" + acceptedLargest + " L − " + acceptedPerimeter + " p) ε)"},
        {kFigureProof,
         "(" + acceptedLargest + " (1 + 8u) L − " + acceptedPerimeter + " (1 − 2.5ε) P + 2 P) ε"},
        {kFigureProof, "every length at least " + acceptedSide + " at unit scale"},
        {kFigureProof, "| `kPitotAcceptedLargestUlps` | " + acceptedLargest + " |"},
        {kFigureProof, "| `kPitotAcceptedPerimeterUlps` | " + acceptedPerimeter + " |"},
        {kFigureProof, "| `kPitotAcceptedShortestSide` | " + acceptedSide + " |"}}},
      {"what the allowance covers beside the test's own rounding, CoveredPerimeterUlps and "
       "CoveredLargestUlps",
       {coveredPerimeter, coveredLargest},
       {{kFigureProof, "= ε (" + coveredPerimeter + " P + " + coveredLargest + " L)"}}},
      {"the grid of the kites decided from their sides, kKiteGrid",
       {grid},
       {{kFigureProof, "multiples of h = " + grid + " (1 / `kKiteGrid`)"},
        {kGeometry, "multiples of " + grid + " times the power of two"},
        {kFigureProof, "| `kKiteGrid` | " + PowerOfTwo(figure::kKiteGrid) + " |"}}},
      {"how far MeetingPoint moves a coordinate before rounding it, kCrossingMoveUlps",
       {move, moveAscii},
       {{kReadme, "within ½ + " + move + " units in the last place"},
        {kChangelog, "moved by less than " + move + " units in the last place at every scale"},
        {kChangelog, "within ½ + " + move + " units, subnormal coordinates included"},
        {kApi, "within ½ + " + move + " units in the last place"},
        {kGeometry, "moved by less than " + move + " units in the last place"},
        {kGeometry, "within " + move + " units of a midpoint"},
        {kGeometry, "within ½ + " + move + " units always (subnormal coordinates included)"},
        {kMeetingProof, "|η| < " + moveAscii + " ulp(M)"},
        {kMeetingProof, "lies within " + moveAscii + " ulp(M) of the"},
        {kMeetingProof, "(½ + " + moveAscii + ") ulp(M)"},
        {kMeetingProof, "instead of " + moveAscii},
        {kMeetingProof, moveAscii + " ulp(M) in magnitude"},
        {kMeetingProof, "a margin of " + moveAscii + " units"},
        {kMeetingProof, "below the " + moveAscii + " of Theorem 1"}}},
      {"the turn filter's relative error, kTurnFilterErrorFactor",
       {filterFactor, HexFloat(kernel::kTurnFilterErrorFactor)},
       {{kTurnProof, "C = " + filterFactor + " = " + HexFloat(kernel::kTurnFilterErrorFactor)},
        {kTurnProof, "(1 − u)³(" + filterFactor + ")"},
        {kTurnProof, "| `kTurnFilterErrorFactor` (C) | " + filterFactor + " |"}}},
      {"the turn filter's absolute part, kTurnFilterUnderflowAllowance",
       {underflow, HexFloat(kernel::kTurnFilterUnderflowAllowance)},
       {{kTurnProof, "A = " + underflow + " = " + HexFloat(kernel::kTurnFilterUnderflowAllowance)},
        {kTurnProof, "(1 − u)(" + underflow + " − 2⁻¹⁰⁷⁵)"},
        {kTurnProof, "| `kTurnFilterUnderflowAllowance` (A) | " + underflow + " |"}}},
      {"the second stage's relative error, kTurnSecondStageErrorFactor",
       {secondFactor},
       {{kTurnProof, "B₂ = fl(" + secondFactor + " ·"},
        {kTurnProof, "B₂ ≥ " + secondFactor + "(1 − u)³"},
        {kTurnProof, "| `kTurnSecondStageErrorFactor` | " + secondFactor + " |"}}},
      {"the second stage's range, kTurnSecondStageRange",
       {secondSmallest, secondLargest},
       {{kTurnProof, "0 or in [" + secondSmallest + ", " + secondLargest + "] in magnitude"},
        {kTurnProof, "smallest coordinate | " + secondSmallest + " |"},
        {kTurnProof, "largest coordinate | " + secondLargest + " |"}}},
  };
}

// Places where the same digits stand for another quantity, which no
// constant of the code gives: each is named so that the scan below lets it
// pass, and must still stand where it says.
const std::vector<Place> kSameDigitsOtherQuantity{
    // §2's coefficient of the crossings' distance: 33u of the test's own
    // rounding, which happens to be kBisectorRoundingUlps units of ε.
    {kFigureProof, "ε S (16.5 + 15 Σ"},
    {kFigureProof, "ε (16.5 + 15 Σ) < 0.0074"},
    // The range of MeetingPoint's pair filter, private to Crossing.cpp.
    {kMeetingProof, "within [2^-450, 2^450] in magnitude"},
    {kMeetingProof, "0 or within [2^-450, 2^450]"},
};

// --- The checks ------------------------------------------------------------

bool StartsWithAny(std::string_view text, std::size_t at, std::string_view chars) {
  return at < text.size() && chars.find(text[at]) != std::string_view::npos;
}

bool StartsWithSuperscriptDigit(std::string_view text, std::size_t at) {
  return std::any_of(kSuperscriptDigits.begin(), kSuperscriptDigits.end(),
                     [&](std::string_view digit) { return text.substr(at).starts_with(digit); });
}

// Where `number` stands in `text` as a number of its own: not the start or
// the end of a longer one (2⁻¹⁰ in 2⁻¹⁰⁰, 1.09 in 11.09 or 1.095).
std::vector<std::size_t> Occurrences(std::string_view text, std::string_view number) {
  std::vector<std::size_t> found;
  for (std::size_t at = text.find(number); at != std::string_view::npos;
       at = text.find(number, at + 1)) {
    const std::size_t after = at + number.size();
    const bool longerBefore = at > 0 && StartsWithAny(text, at - 1, "0123456789.");
    const bool longerAfter =
        StartsWithAny(text, after, "0123456789") ||
        (StartsWithAny(text, after, ".") && StartsWithAny(text, after + 1, "0123456789")) ||
        StartsWithSuperscriptDigit(text, after);
    if (!longerBefore && !longerAfter) {
      found.push_back(at);
    }
  }
  return found;
}

TEST(BoundsInDocs, EachStandsWhereTheDocumentsStateIt) {
  for (const Bound& bound : Bounds()) {
    for (const Place& place : bound.places) {
      EXPECT_NE(Text(place.document).find(place.phrase), std::string::npos)
          << place.document << " does not state " << bound.name << " as \"" << place.phrase << "\"";
    }
  }
  for (const Place& place : kSameDigitsOtherQuantity) {
    EXPECT_NE(Text(place.document).find(place.phrase), std::string::npos)
        << place.document << " no longer has \"" << place.phrase << "\": drop it from the list";
  }
}

TEST(BoundsInDocs, NoMarkdownFileWritesOneAnywhereElse) {
  const std::vector<Bound> bounds = Bounds();
  std::map<std::string, std::vector<std::string>> checked;  // document -> phrases
  for (const Bound& bound : bounds) {
    for (const Place& place : bound.places) {
      checked[place.document].push_back(place.phrase);
    }
  }
  for (const Place& place : kSameDigitsOtherQuantity) {
    checked[place.document].push_back(place.phrase);
  }
  const std::vector<std::string> files = MarkdownFiles();
  ASSERT_GE(files.size(), 8U) << "the documents were not found under " << kSource;
  for (const std::string& document : files) {
    const std::string& text = Text(document);
    // The spans that the checked phrases cover.
    std::vector<std::pair<std::size_t, std::size_t>> covered;
    for (const std::string& phrase : checked[document]) {
      for (std::size_t at = text.find(phrase); at != std::string::npos;
           at = text.find(phrase, at + 1)) {
        covered.emplace_back(at, at + phrase.size());
      }
    }
    for (const Bound& bound : bounds) {
      for (const std::string& number : bound.numbers) {
        for (const std::size_t at : Occurrences(text, number)) {
          const bool isCovered = std::any_of(covered.begin(), covered.end(), [&](auto span) {
            return span.first <= at && at + number.size() <= span.second;
          });
          EXPECT_TRUE(isCovered) << document << " writes " << number << " (" << bound.name
                                 << ") where no check reads it: \""
                                 << text.substr(at < 50 ? 0 : at - 50, 100 + number.size()) << "\"";
        }
      }
    }
  }
}

// The proof's inequalities (docs/proofs/figure-test.md, §3, §6, §7): the
// coefficients stated cover what the allowance is derived to need, and the
// allowance covers the roundings it is there for.
TEST(BoundsInDocs, TheStatedCoefficientsCoverTheirDerivation) {
  EXPECT_GE(figure::kRefusedPerimeterUlps, figure::DerivedRefusedPerimeterUlps());
  EXPECT_GE(figure::kRefusedLargestUlps, figure::DerivedRefusedLargestUlps());
  EXPECT_GE(figure::LeastAllowanceUlps(figure::kBisectorRoundingUlps), figure::kOwnRoundingUlps);
  EXPECT_GE(figure::LeastAllowanceUlps(figure::kRoundedCornerUlps),
            figure::kRoundedCornerRoundingUlps);
}

// The theorems' hypotheses against the guards: every corner of at least
// kSmallestCornerDegrees keeps the crossings' sine at kSmallestCrossingSine
// or more, and no tangential figure of Theorem 1 has a denominator the test
// refuses (§8).
TEST(BoundsInDocs, TheHypothesesKeepClearOfTheGuards) {
  EXPECT_GE(std::sin(figure::kSmallestCornerDegrees * std::numbers::pi / 180),
            figure::kSmallestCrossingSine);
  EXPECT_GE(4 * std::pow(figure::kShortestExactSide, 4) * figure::kSmallestCrossingSine,
            figure::kSmallestTrustedDenominator);
}

// The formatting itself, on numbers whose written form is known.
TEST(BoundsInDocs, WritesNumbersAsTheDocumentsDo) {
  EXPECT_EQ(PowerOfTwo(0x1p-450), "2⁻⁴⁵⁰");
  EXPECT_EQ(PowerOfTwo(0x1p500), "2⁵⁰⁰");
  EXPECT_EQ(AsciiPowerOfTwo(0x1p-10), "2^-10");
  EXPECT_EQ(Scientific(4.2449e-14, Rounding::kUp), "4.25 · 10⁻¹⁴");
  EXPECT_EQ(Scientific(4.2449e-14, Rounding::kDown), "4.24 · 10⁻¹⁴");
  EXPECT_EQ(Scientific(9.9951e-4, Rounding::kUp), "1.00 · 10⁻³");
  EXPECT_EQ(Scientific(6.8456e-7, Rounding::kUp), "6.85 · 10⁻⁷");
  EXPECT_EQ(Digits(1.070800781, 5, Rounding::kUp), "1.0709");
  EXPECT_EQ(Digits(16.37109375, 4, Rounding::kDown), "16.37");
  EXPECT_EQ(InUnitRoundoffs(0x1.8000000000008p-52), "3u + 32u²");
  EXPECT_EQ(InUnitRoundoffs(0x1p-102), "16u²");
  EXPECT_EQ(HexFloat(0x1.8p-1072), "0x1.8p-1072");
  EXPECT_EQ(std::vector<std::size_t>{0}, Occurrences("2⁻¹⁰ 2⁻¹⁰⁰ 12⁻¹⁰", "2⁻¹⁰"));
  EXPECT_EQ(std::vector<std::size_t>{6}, Occurrences("11.09 1.09 1.095", "1.09"));
}

}  // namespace
