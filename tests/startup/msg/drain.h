// The lines waiting in the message buffer, taken out with MSGGET.
#pragma once

#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace msgtest {

inline std::vector<std::string> DrainMessages() {
  std::vector<std::string> lines;
  for (;;) {
    strlib::FText<80> line;
    int length = 0;
    notika::MSGGET(line.span(), length);
    if (length < 0) break;
    lines.push_back(line.str());
  }
  return lines;
}

}  // namespace msgtest
