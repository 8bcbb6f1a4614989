// Routines of the data definitions and the results interface files that
// the program frame calls and whose work is not in this program: each
// records its call.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace velkor {
KV_VERSION_ROUTINE(VERSION_11);
// Closes the results interface files; the windup passes 0.
void CLOS73(int argument, int& status);
// Opening of a results file by name ("ERROR": not in this program) and the
// declaration of the current results files.
void OPEN73(int IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS);
void SRES73(int& INFILE, std::string_view INKIND, int& OUTFILE, std::string_view OUTKIND,
            int IPRINT, int& IERR);
}  // namespace velkor
