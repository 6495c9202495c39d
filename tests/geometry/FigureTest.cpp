// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "Renumbering.h"
#include "Symmetry.h"
#include "Utmyrectangle.h"

namespace {

TMyRectangle Figure(TMyPoint c0, TMyPoint c1, TMyPoint c2, TMyPoint c3) {
  TMyRectangle figure;
  figure.corners = {c0, c1, c2, c3};
  return figure;
}

// Every numbering of the corners is the same figure and gets the same answer.
void ExpectEveryNumberingToAnswer(const TMyRectangle& figure, bool expected) {
  for (const figures::Numbering& numbering : figures::EveryNumbering(figure.corners)) {
    TMyRectangle renumbered;
    renumbered.corners = numbering.corners;
    EXPECT_EQ(renumbered.CanInscribeCircle(), expected) << numbering;
  }
}

struct Case {
  std::string name;
  TMyRectangle figure;
  bool inscribable = false;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = 0x1p-1070;
constexpr double kLeast = std::numeric_limits<double>::denorm_min();

class FigureVerdict : public testing::TestWithParam<Case> {};

TEST_P(FigureVerdict, MatchesTheGeometry) {
  EXPECT_EQ(GetParam().figure.CanInscribeCircle(), GetParam().inscribable);
}

TEST_P(FigureVerdict, DoesNotDependOnWhereTheNumberingStartsOrWhichWayItRuns) {
  ExpectEveryNumberingToAnswer(GetParam().figure, GetParam().inscribable);
}

// Mirrored, swapped or turned a quarter, the figure is the same figure.
TEST_P(FigureVerdict, DoesNotDependOnMirrorImagesOrQuarterTurns) {
  for (const figures::Presentation& p : figures::EveryPresentation(GetParam().figure.corners)) {
    TMyRectangle image;
    image.corners = p.numbering.corners;
    EXPECT_EQ(image.CanInscribeCircle(), GetParam().inscribable) << p;
  }
}

// The inscribed circle is there exactly when the figure answers yes, finite,
// and in every presentation the image of the figure's own, bit for bit. (The
// smallest square's radius, 2^-1075, rounds to zero.)
TEST_P(FigureVerdict, HasTheImageOfOneInscribedCircleInEveryPresentation) {
  const std::optional<TMyCircle> circle = GetParam().figure.InscribedCircle();
  ASSERT_EQ(circle.has_value(), GetParam().inscribable);
  if (!circle) {
    return;
  }
  EXPECT_TRUE(IsFinite(circle->centre) && std::isfinite(circle->radius) && circle->radius >= 0);
  for (const figures::Presentation& p : figures::EveryPresentation(GetParam().figure.corners)) {
    TMyRectangle image;
    image.corners = p.numbering.corners;
    EXPECT_EQ(image.InscribedCircle(),
              (TMyCircle{figures::ImageOf(circle->centre, p.symmetry), circle->radius}))
        << p;
  }
}

// A tangential figure with one corner slid by about 1e-14 of its size: its
// crossings lie about as far apart as the tolerance allows, so that rounding
// alone would decide, differently for different numberings, were the
// constructions not always done in one numbering.
TEST(FigureVerdict, OnTheEdgeOfTheToleranceIsStillOneAnswer) {
  const TMyRectangle figure = Figure(
      {0x1.2b4f90a4084b6p+1, 0x1.0e3434c951e1p+2}, {0x1.3c917e80d404ap+3, 0x1.88af51fd13dp-4},
      {0x1.f099cae4baap-2, 0x1.143d091b09debp+3}, {0x1.0fbe67fa7a3c7p+1, 0x1.1fea9511d74e6p+2});
  ExpectEveryNumberingToAnswer(figure, figure.CanInscribeCircle());
}

// A figure at the edge of the allowance whose crossings, taken from the
// corner with the smallest x, came out within the allowance for the figure
// and not for its image with x and y swapped: every image in every
// numbering must get one answer, whichever it is.
TEST(FigureVerdict, AtTheEdgeEveryImageInEveryNumberingIsOneAnswer) {
  const TMyRectangle figure = Figure({0x1.241f3495bb33fp+19, 0x1.7029e2382a6abp+18},
                                     {0x1.241f348ac16a4p+19, 0x1.7029e28087be2p+18},
                                     {0x1.241f344d9e27fp+19, 0x1.7029e1e55d066p+18},
                                     {0x1.241f348e04c9dp+19, 0x1.7029e227608ddp+18});
  const bool verdict = figure.CanInscribeCircle();
  for (const figures::Presentation& p : figures::EveryPresentation(figure.corners)) {
    TMyRectangle image;
    image.corners = p.numbering.corners;
    EXPECT_EQ(image.CanInscribeCircle(), verdict) << p;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureVerdict,
    testing::Values(
        Case{"the_3_by_3_square", Figure({0, 0}, {0, 3}, {3, 3}, {3, 0}), true},
        Case{"the_4_by_4_square", Figure({0, 0}, {0, 4}, {4, 4}, {4, 0}), true},
        Case{"a_square_off_the_origin", Figure({1, 1}, {1, 3}, {3, 3}, {3, 1}), true},
        Case{"a_4_by_2_rectangle", Figure({0, 0}, {0, 2}, {4, 2}, {4, 0}), false},
        // Exact equality of the two computed crossings fails here by one unit.
        Case{"a_tilted_square", Figure({0, 0}, {3, 1}, {2, 4}, {-1, 3}), true},
        Case{"a_rhombus", Figure({0, 0}, {3, 4}, {8, 4}, {5, 0}), true},
        Case{"a_kite", Figure({0, 5}, {3, 0}, {0, -1}, {-3, 0}), true},
        Case{"a_kite_with_sides_3_and_4", Figure({0, 0}, {3, 0}, {3, 4}, {-0.84, 2.88}), true},
        Case{"an_isosceles_trapezoid_with_sides_2_8_5_5", Figure({0, 0}, {8, 0}, {5, 4}, {3, 4}),
             true},
        Case{"a_parallelogram", Figure({0, 0}, {1, 2}, {4, 2}, {3, 0}), false},
        Case{"a_generic_convex_figure", Figure({0, 0}, {7, 1}, {6, 5}, {1, 3}), false},
        // Bisector lines that meet in one point do not make a concave or
        // self-intersecting outline tangential.
        Case{"a_dart", Figure({0, 3}, {1, 0}, {0, 1}, {-1, 0}), false},
        Case{"a_bow_tie", Figure({0, 0}, {2, 2}, {2, 0}, {0, 2}), false},
        Case{"a_crossed_square", Figure({0, 0}, {3, 3}, {0, 3}, {3, 0}), false},
        Case{"the_default_figure", TMyRectangle{}, false},
        Case{"two_corners_in_one_place", Figure({0, 0}, {0, 0}, {1, 1}, {1, 0}), false},
        Case{"opposite_corners_in_one_place", Figure({0, 0}, {1, 1}, {0, 0}, {1, 0}), false},
        Case{"a_triangle_with_a_corner_on_a_side", Figure({0, 0}, {0, 4}, {3, 0}, {1.5, 0}), false},
        Case{"all_corners_on_one_line", Figure({0, 0}, {1, 1}, {2, 2}, {3, 3}), false},
        Case{"a_NaN_corner", Figure({0, 0}, {0, 3}, {3, kNaN}, {3, 0}), false},
        Case{"an_infinite_corner", Figure({0, 0}, {0, 3}, {kInf, 3}, {3, 0}), false},
        Case{"a_square_spanning_all_doubles",
             Figure({-kMax, -kMax}, {-kMax, kMax}, {kMax, kMax}, {kMax, -kMax}), true},
        Case{"a_subnormal_square", Figure({0, 0}, {0, kTiny}, {kTiny, kTiny}, {kTiny, 0}), true},
        Case{"a_huge_rectangle", Figure({0, 0}, {0, 2e300}, {4e300, 2e300}, {4e300, 0}), false},
        Case{"a_tiny_rhombus", Figure({0, 0}, {3e-300, 4e-300}, {8e-300, 4e-300}, {5e-300, 0}),
             true},
        // A tangential figure rounded once to subnormal coordinates, where
        // rounding moves a coordinate by up to 2^-1075 whatever its size:
        // angles of 145, 19.6, 175.5 and 19.6 degrees.
        Case{"a_rounded_tangential_subnormal_figure",
             Figure({0x0p+0, 0x0p+0}, {0x0.00000032b6d92p-1022, -0x0.0000009c7267p-1022},
                    {0x0.0000003752706p-1022, 0x0.000000008cec6p-1022},
                    {0x0.0000002f97506p-1022, 0x0.0000009d6cd18p-1022}),
             true},
        // Symmetric about the diagonal near the largest double: its centre's
        // two coordinates are averaged, which must not overflow.
        Case{"a_huge_kite_about_the_diagonal",
             Figure({0x1.8p1023, 0x1.8p1023}, {kMax, 0x1.cp1023}, {kMax, kMax}, {0x1.cp1023, kMax}),
             true},
        Case{"the_smallest_square", Figure({0, 0}, {0, kLeast}, {kLeast, kLeast}, {kLeast, 0}),
             true},
        // Corners at the top of the range, whose sides would overflow unless
        // the corners were halved first.
        Case{"a_square_from_minus_to_plus_2_to_the_1023",
             Figure({-0x1p1023, -0x1p1023}, {-0x1p1023, 0x1p1023}, {0x1p1023, 0x1p1023},
                    {0x1p1023, -0x1p1023}),
             true},
        // Its bisectors' crossings multiplied through by their denominators,
        // about 2^-600 each, underflow to 0, and so does the allowance.
        Case{"a_rectangle_of_1_by_2_to_the_minus_300",
             Figure({0, 0}, {1, 0}, {1, 0x1p-300}, {0, 0x1p-300}), false},
        // Kites with sides of about 2^-151 of their length, the sharpest
        // whose crossings' denominators are still trusted (just above
        // 2^-450) and the bluntest whose are not.
        Case{"the_sharpest_trusted_kite",
             Figure({0, 0}, {0x1.8ace5422aa0dbp-152, 0x1.8ace5422aa0dbp-152}, {1, 0},
                    {0x1.8ace5422aa0dbp-152, -0x1.8ace5422aa0dbp-152}),
             true},
        Case{"the_bluntest_untrusted_kite",
             Figure({0, 0}, {0x1.6a09e667f3bcdp-152, 0x1.6a09e667f3bcdp-152}, {1, 0},
                    {0x1.6a09e667f3bcdp-152, -0x1.6a09e667f3bcdp-152}),
             false}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

// Corners with coordinates that are not small integers, whose products
// round. A CPU with a fused multiply-add, where compilers may fuse a product
// into a subtraction, must give the answers that one without gives.

// Three corners on one line make no strictly convex figure, in any
// numbering; the figure otherwise is a triangle with an incircle.
TEST(FigureVerdict, NoCircleWhenThreeCornersWithFractionalCoordinatesAreCollinear) {
  for (int i = 1; i < 400; ++i) {
    const TMyPoint A(0.3 * i, 0.65 * i);
    const TMyPoint B = A * 2;
    const TMyPoint C = A * 4;
    const TMyPoint apex = B + TMyPoint(-A.y, A.x) * 1.5;
    const std::array<TMyPoint, 4> corners{A, B, C, apex};
    for (const figures::Numbering& numbering : figures::EveryNumbering(corners)) {
      TMyRectangle figure;
      figure.corners = numbering.corners;
      EXPECT_FALSE(figure.CanInscribeCircle()) << i << ", " << numbering;
    }
  }
}

}  // namespace
