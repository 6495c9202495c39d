// SPDX-License-Identifier: MIT
// Draws the figure test's construction as an SVG picture on standard output,
// for docs/; the drawing itself is src/check/Svg.cpp, which incircle-check
// --svg shares. A test redraws the pictures and compares.
//
//   incircle_pictures square     the 3 by 3 square of the program
//   incircle_pictures rectangle  the 4 by 2 rectangle
//
// Sixty pixels to a unit, so that the committed pictures stay as they are.

#include <incircle/Utmypoint.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "Svg.h"

namespace {

int Draw(const std::array<TMyPoint, 4>& corners, std::string_view title) {
  const std::string svg = incircle::check::DrawConstruction(
      corners, title, incircle::check::Framing::kSixtyPixelsPerUnit);
  return std::fputs(svg.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view which = argc == 2 ? argv[1] : "";
  if (which == "square") {
    return Draw({TMyPoint(0, 0), TMyPoint(0, 3), TMyPoint(3, 3), TMyPoint(3, 0)},
                "The 3 by 3 square: four bisectors, one crossing, the inscribed circle");
  }
  if (which == "rectangle") {
    return Draw({TMyPoint(0, 0), TMyPoint(0, 2), TMyPoint(4, 2), TMyPoint(4, 0)},
                "The 4 by 2 rectangle: the crossings of the bisectors lie apart");
  }
  std::fprintf(stderr, "usage: incircle_pictures square|rectangle\n");
  return 2;
}
