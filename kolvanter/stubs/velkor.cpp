/*
 * Logs the results-file calls; opening answers with an error text, while SRES73 and CLOS73 answer
 * with a zero status.
 */
#include "kolvanter/stubs/velkor.h"

#include <string>

namespace velkor {

KV_VERSION_ROUTINE(VERSION_11) {
  stubs::FillVersion({"VERSION_11", "RECDEF", "QUELM data definitions", "5.5-04", ""},
                     module, subtitle, version, update, fifth, date);
}

void OPEN73(int IFILE, std::string_view, std::string_view NAME, std::string_view,
            std::span<char> STATUS) {
  stubs::RecordCall("OPEN73(" + std::to_string(IFILE) + "," + std::string(NAME) + ")");
  // Blanks the whole field first, as the copy below adds no terminator: eight characters end as
  // ERROR and three blanks, three characters as ERR.
  for (char& c : STATUS) c = ' ';
  const std::string_view error = "ERROR";
  for (std::size_t i = 0; i < error.size() && i < STATUS.size(); ++i) STATUS[i] = error[i];
}

// INFILE is only read and the output file number is left as the caller set it.
void SRES73(int& INFILE, std::string_view, int&, std::string_view, int, int& IERR) {
  stubs::RecordCall("SRES73(" + std::to_string(INFILE) + ")");
  IERR = 0;
}

void CLOS73(int argument, int& status) {
  stubs::RecordCall("CLOS73(" + std::to_string(argument) + ")");
  status = 0;
}

}  // namespace velkor
