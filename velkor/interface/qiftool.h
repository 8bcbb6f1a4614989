// QIFTOOL, the interface-file toolkit: its start-up (QIFTOL), its version
// routine, and the array registry of the CD-arrays it and the library use.
//
// The registry has one slot per CD-array number 1 ... 99: a state (-2 not
// opened, 0 free, 1 in use, 2 kept by the library or the toolkit), an owner
// name of 6 characters ("<NONE>" when free) and a description of 50.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velkor {

inline constexpr int kRegistrySlots = 99;
inline constexpr int kMaxMdFiles = 99;

struct QifTool {
  std::array<std::int32_t, kRegistrySlots + 1> state{};  // slot s at [s]
  std::array<std::array<char, 6>, kRegistrySlots + 1> owner{};
  std::array<std::array<char, 50>, kRegistrySlots + 1> text{};
  int lastFound = 0;                    // the slot ARRFND found last
  std::vector<std::int64_t> mdUnits{0};  // [0] the MD-files, [i] the unit of MD-file i
  std::int64_t started = 0;             // -1 once the toolkit has started the library
};

inline QifTool qif;

// Restore the toolkit's initial state (tests).
void QifResetForTest();

// Version record of the toolkit (registered as VERSION_6).
void VERSION_6(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);

// Start the toolkit and the data handling system once per run: output unit
// IOUT, the library's trace unit IW (-1: no trace), NCDA CD-arrays (10 is
// raised to 30), the master-file and CD-file units MCDFU, NMD MD-files with
// their units MDUNIT (negative: opened later by name).  IERR 0 or negative.
void QIFTOL(int IOUT, int IW, int& NCDA, std::span<const int> MCDFU, int NMD,
            std::span<const int> MDUNIT, int& IERR);

// ---- array registry --------------------------------------------------------
// Take the first free slot for OWNER with the description TEXT: status 0,
// or -1 (slot unchanged) when none is free.
void ARRTAK(std::string_view OWNER, std::string_view TEXT, int& slot, int& status);
// Release slot (-1: every slot in use): 0 released, -1 no such slot, -2 kept
// by the library or the toolkit, 1 it was not in use (now free).
void ARRREL(int slot, int& status);
// Find a slot in use by OWNER whose description begins with TEXT (trailing
// blanks ignored), from slot (1 ... 99) or after the last found, wrapping
// round; TEXT receives the full description.  Status 0 found, 1 not.
void ARRFND(std::string_view OWNER, std::span<char> TEXT, int& slot, int& status);

// The names the results-file layer uses for the same routines.
inline void REGARR(std::string_view o, std::string_view t, int& s, int& st) { ARRTAK(o, t, s, st); }
inline void RELARR(int s, int& st) { ARRREL(s, st); }
inline void FNDARR(std::string_view o, std::span<char> t, int& s, int& st) { ARRFND(o, t, s, st); }

}  // namespace velkor
