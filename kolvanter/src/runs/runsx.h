// Internal to the runs library: the resets of the state each module keeps
// between calls.
#pragma once

namespace kolvanter::runs {

void RunResetForTest();
void DeleteResetForTest();
void CommandResetForTest();

}  // namespace kolvanter::runs
