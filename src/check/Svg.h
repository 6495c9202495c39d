// SPDX-License-Identifier: MIT
#pragma once

#include <incircle/Utmypoint.h>

#include <array>
#include <string>
#include <string_view>

// The figure test's construction as an SVG picture: a figure, the inner
// bisector of each corner, the two crossings that the test compares and,
// when they are one point, the inscribed circle. Every point comes from the
// library's own constructions (BisectorPoint, MeetingPoint, InscribedCircle)
// and the verdict from CanInscribeCircle, so a picture shows what the code
// does. Shared by incircle_pictures (docs/) and incircle-check --svg.
namespace incircle::check {

enum class Framing {
  // 60 pixels to a unit and a margin of one unit: for the small figures of
  // docs/, whose pictures must stay byte for byte as committed.
  kSixtyPixelsPerUnit,
  // The figure's bounding box fitted into about 480 pixels, at any scale
  // and any distance from the origin.
  kFitted,
};

// Coordinates are written with one decimal and never as "-0.0", "nan" or
// "inf": the pictures come out byte for byte alike from every compiler and
// CPU, since a last-bit difference cannot reach the first decimal of a
// pixel. What cannot be constructed (a crossing of parallel bisectors, say)
// is left out; a point far outside the picture is drawn at its edge, far
// off. The title is written as given, and must be XML text.
[[nodiscard]] std::string DrawConstruction(const std::array<TMyPoint, 4>& corners,
                                           std::string_view title, Framing framing);

}  // namespace incircle::check
