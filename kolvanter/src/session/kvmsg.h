// The application's message helpers over the message library: a blank line,
// a text with up to two names filled into its fields, shown at a level, a
// message of several lines, and the notice of a routine that is not in this
// build.  Every command, print and run of the application reports through
// these.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "startup/msg/notika.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::session {

// One blank line of output.
inline void Blank() { notika::MSGPUT(" "); }

// A text filled into a field of a message; {} for none.
using SayField = std::optional<std::string_view>;

// TEXT at LEVEL, with the names A and B filled into its fields when given.
// A name that is given but empty still fills its field (with blanks), so
// that no field is shown as its "$" characters.
inline void Say(std::string_view text, SayField a = {}, SayField b = {}, int level = 1) {
  notika::MSGPUT(text);
  if (a) notika::MSGFTX(*a);
  if (b) notika::MSGFTX(*b);
  notika::MSGUSE(level);
}

// LINES as one message at LEVEL.
inline void Say(std::initializer_list<std::string_view> lines, int level) {
  for (std::string_view line : lines) notika::MSGPUT(line);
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

// A command that the menu offers but that has no work in this version: the
// screen says so, and the command is refused (STATUS 1), so that a command
// file does not count it as carried out.
inline void DoesNothing(int& status) {
  notika::MSGPUT("This command does nothing in this version of the program.");
  notika::MSGUSE(1);
  status = 1;
}

}  // namespace kolvanter::session
