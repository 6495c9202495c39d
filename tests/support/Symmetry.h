// SPDX-License-Identifier: MIT
#pragma once

// The eight symmetries of the square lattice: mirroring x, mirroring y,
// swapping x and y, and their combinations, the quarter and half turns
// among them. Each maps every double to a double exactly, so a figure's
// image is the same figure seen otherwise, and must get the same verdict;
// so must every numbering of every image.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <vector>

#include "Renumbering.h"
#include "Utmypoint.h"

namespace figures {

struct Symmetry {
  bool swap = false;  // x and y swapped first
  bool mirrorX = false;
  bool mirrorY = false;
};

inline std::ostream& operator<<(std::ostream& out, const Symmetry& s) {
  return out << "(" << (s.mirrorX ? "-" : "") << (s.swap ? "y" : "x") << ", "
             << (s.mirrorY ? "-" : "") << (s.swap ? "x" : "y") << ")";
}

// The eight, the identity first.
[[nodiscard]] inline std::array<Symmetry, 8> EverySymmetry() {
  std::array<Symmetry, 8> symmetries{};
  for (std::size_t k = 0; k < 8; ++k) {
    symmetries[k] = {(k & 4U) != 0, (k & 1U) != 0, (k & 2U) != 0};
  }
  return symmetries;
}

[[nodiscard]] inline TMyPoint ImageOf(TMyPoint p, Symmetry s) {
  const TMyPoint swapped = s.swap ? TMyPoint(p.y, p.x) : p;
  return {s.mirrorX ? -swapped.x : swapped.x, s.mirrorY ? -swapped.y : swapped.y};
}

[[nodiscard]] inline std::array<TMyPoint, 4> ImageOf(const std::array<TMyPoint, 4>& corners,
                                                     Symmetry s) {
  std::array<TMyPoint, 4> image;
  for (std::size_t i = 0; i < 4; ++i) {
    image[i] = ImageOf(corners[i], s);
  }
  return image;
}

// A figure as the test may be given it: an image, numbered somehow.
struct Presentation {
  Symmetry symmetry;
  Numbering numbering;  // of the image's corners
};

inline std::ostream& operator<<(std::ostream& out, const Presentation& p) {
  return out << "the image " << p.symmetry << ", " << p.numbering;
}

// The 64: every image in every numbering, the figure as given first.
[[nodiscard]] inline std::vector<Presentation> EveryPresentation(
    const std::array<TMyPoint, 4>& corners) {
  std::vector<Presentation> presentations;
  for (const Symmetry s : EverySymmetry()) {
    const auto numberings = EveryNumbering(ImageOf(corners, s));
    std::transform(numberings.begin(), numberings.end(), std::back_inserter(presentations),
                   [&](const Numbering& n) {
                     return Presentation{s, n};
                   });
  }
  return presentations;
}

}  // namespace figures
