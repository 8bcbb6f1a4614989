/*
 * Records the trimmed device name, since CallCount compares whole strings, and reports success.
 */
#include "kolvanter/stubs/prints.h"

#include <string>

#include "startup/text/ftext.h"

namespace kolvanter {

void PRTOPN(std::string_view device, int& status) {
  stubs::RecordCall("PRTOPN(" + std::string(strlib::Trimmed(device)) + ")");
  status = 0;
}

}  // namespace kolvanter
