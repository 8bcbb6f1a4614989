// STAND-IN FOR THE TESTS ONLY: the two routines of the call-by-name
// library that the file layer uses, declared while that library is not in
// this tree.  Used only when startup/registry/invoka.h does not exist.
#pragma once

#include "startup/text/ftext.h"

namespace invoka {
int VelkorInitCount();
strlib::Logical VelkorInitForce();
}  // namespace invoka
