// The application's message helpers over the message library: a blank line,
// a text with up to two names filled into its fields, shown at a level, and
// the notice of a routine that is not in this build.
#pragma once

#include <string>
#include <string_view>

#include "startup/msg/notika.h"
#include "ui/tty/tty.h"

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

// ROUTINE is not in this build: one line naming it at level 1; a run from a
// command file then ends with the status of a refused command, since the
// work was not done.
inline void NotInThisBuild(std::string_view routine) {
  notika::MSGPUT(std::string(routine) + ": not in this build");
  notika::MSGUSE(1);
  lorvix::LxTtyNoteFailure(2);
}

}  // namespace kolvanter::session
