// The application's message helpers over the message library: a blank line,
// and a text with up to two names filled into its fields, shown at a level.
#pragma once

#include <string_view>

#include "startup/msg/notika.h"

namespace kolvanter::session {

// One blank line of output.
inline void Blank() { notika::MSGPUT(" "); }

// TEXT at LEVEL, with the names A and B filled into its fields when given.
inline void Say(std::string_view text, std::string_view a = {}, std::string_view b = {},
                int level = 1) {
  notika::MSGPUT(text);
  if (!a.empty()) notika::MSGFTX(a);
  if (!b.empty()) notika::MSGFTX(b);
  notika::MSGUSE(level);
}

}  // namespace kolvanter::session
