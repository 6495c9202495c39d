// SPDX-License-Identifier: MIT
#pragma once

// A method the peer benchmark times and checks: a name, one pass over a
// stream of figures (the count of those it accepts), and the verdict on one
// figure. The pass holds its loop, so that each method's test is inlined
// into it, as a user's own loop would have it.

#include <string>
#include <vector>

#include "Utmyrectangle.h"

namespace peers {

using Pass = int (*)(const std::vector<TMyRectangle>& figures);
using Verdict = bool (*)(const TMyRectangle& figure);

struct Method {
  std::string name;
  Pass pass = nullptr;
  Verdict verdict = nullptr;
};

template <bool (*Test)(const TMyRectangle&)>
int OnePass(const std::vector<TMyRectangle>& figures) {
  int accepted = 0;
  for (const TMyRectangle& figure : figures) {
    accepted += Test(figure) ? 1 : 0;
  }
  return accepted;
}

// CGAL's exact predicates with Pitot's theorem in doubles, at two
// tolerances; defined in CgalPeers.cpp, which is built only where CGAL is
// found.
[[nodiscard]] std::vector<Method> CgalMethods();

}  // namespace peers
