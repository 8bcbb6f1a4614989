// Internal to the wind module.  The handlers of the module's input
// commands, reached through KWFCOM with the whole action text, each
// testing the text itself: "Upd" puts the values held in the module state
// into the dialog, "Acc" reads, checks and stores them.  An input error is
// reported at level 1 and clears the command's input-given flag while the
// status stays 0, so that the dialog closes; status 1 when a value-store
// call fails.
#pragma once

#include <string_view>

namespace zephran {

// Stress print options of the run's dump ("Ass+Wnd+Str").
void KWFASP(std::string_view action, int& status);

}  // namespace zephran
