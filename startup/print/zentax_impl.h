// Helpers shared by the print-table sources; not part of the interface.
#pragma once

#include <string>
#include <string_view>

#include "startup/print/messages.h"
#include "startup/print/zentax.h"

namespace zentax::impl {

inline PtState& S() { return gPt; }

// Name checks of tables and devices: 0 when the name is usable, else
// `empty` for an empty text, `tooLong` above 10 characters, `blank` for an
// all-blank one.
int CheckName(std::string_view name, int empty, int tooLong, int blank);
int FindTable(std::string_view name);  // 0 when none
int FindDevice(std::string_view name);  // 0 when none
bool ValidTable(int table);

// Text buffer: a text is kept in 131-character pieces chained from their
// first line.  StoreText returns 0 or 16; `first` is 0 for a blank text.
int StoreText(std::string_view text, int& first);
std::string ReadText(int first);
void FreeText(int first);
// Name buffer.
int StoreName(std::string_view name, int& slot);
std::string NameText(int slot);
void FreeName(int slot);

int AllocDesc(int& desc);
void FreeDesc(int desc);
int& A(int desc, int attr);
std::string FieldName(int desc);

// Output side.
Device& ActiveDev();
bool IsScreen();
bool Halted();  // aborted or stopped: output calls write nothing
// Page check before `lines` lines; 0 forces a new page.
void PageCheck(int lines, int headingMode);
// The check of the output calls: kPtTableNotActive unless `table` is active.
int CheckActive(int table);
// Write one line of the active device (trailing blanks dropped, an empty
// line as one blank), cut to the device width.
void WriteOutLine(std::string_view text);
void FirstOutput(int headingMode);

}  // namespace zentax::impl
