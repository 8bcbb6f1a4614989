// Internal to the wind module.  The handlers of the module's commands and
// the model-input helpers whose work is not in this program yet: each
// records its call, tells the user that it is not in this build and counts
// as a refused command; a handler then reports its command done, so that
// no dialog waits.
#pragma once

#include <string_view>

namespace zephran {

// Command handlers (action text, status) not in this build.
void KWASNC(std::string_view action, int& status);
void KWSCFA(std::string_view action, int& status);
void KWSCFT(std::string_view action, int& status);
void KWFCLO(std::string_view action, int& status);

// The members' local axes of the wind model, set up after the geometry.
void KWMLOC(int& status);
// The element end forces of result case ICASE (type ITYPE) of file IFILE.
void KWRFRC(int ifile, int icase, int iref2, int iref3, int itype, int& status);

}  // namespace zephran
