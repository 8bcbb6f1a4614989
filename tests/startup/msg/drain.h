// The lines waiting in the message buffer, taken out with MSGGET.
#pragma once

#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace msgtest {

inline std::vector<std::string> DrainMessages() { return notika::MsgTakeLines(); }

}  // namespace msgtest
