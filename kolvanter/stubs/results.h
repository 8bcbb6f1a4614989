// The superelement selection of the results-file interface, which is not
// in this program yet: the stand-in records its call and selects nothing,
// answering success (no superelement can be transferred in this program, so
// only tests reach it).
#pragma once

namespace velkor {
void CSEL73(int IHREF, int& ISTAT);
}  // namespace velkor
