// Opening, start-up, flush and close of the storage files of the data
// handling system.
//
// MD-file control records.  Every MD-file begins with a chain of records in
// single positions (NSPI = 2 to a file word; an integer takes NSPI
// positions, low half first): a packed 8-character name (3 positions,
// count word 2051), a length word L that counts itself, then L-1 values.
// A new file opened NEW holds, from position 1:
//
//    1- 3 "VELKOR"     4 L = 7     5 0     6 precision     7 NSPI
//    8- 9 end of written data (file words, low half first)   10 0
//   11-13 "FILENAME"  14 L = 22   15-35 the name packed (at most 80 chars)
//   36-38 "ALLOCATE"  39 L = 21   40-59 the account, 10 integers
//   60-62 "IEND"      63 L = 5    64-67 zeros
//
// (without "FILENAME" and with the keyword as the first name for SCRATCH,
// UNKNOWN and EMPTY; without "ALLOCATE" when the unit is not positive).
// Files of integer data type 1 (identification L = 3, or word 4 = 1) keep
// one-word integers and are converted on reading.
//
// Invariants: a file counts as open while its file limit (word 14) and its
// written length (word 18) are both non-zero; a negative limit protects it
// against writing; the control records lie within the first NWR words (the
// control area); the file holds every word up to its written length; an
// account saved in the file lies in the control area, its save position
// (ISAV) is the position of its own first word, after the "ALLOCATE" name
// and length word, and its areas lie above the control area and within the
// file limit, which is not below the written length.  An existing file that breaks one of these is damaged:
// MAOP02 refuses it with kMdDamaged before anything is written and leaves
// it closed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velkor {

// Status of MAOP02 (and ALMD03) for a damaged existing file.
inline constexpr std::int64_t kMdDamaged = -209;

// ---- MD-file open --------------------------------------------------------
// Open MD-file IFILE (modulo 2^30) with block size NWS (1 the header's,
// negative: no control records) on unit |IUNIT| under the keyword STATUS
// ("NEW", "OLD", "ANY", "UNKNOWN", "RESTART", "EXTEND", "SCRATCH", "READ",
// "EMPTY").  STATUS comes back "EMPTY", "RESULTS", "ERROR" or unchanged;
// NAME receives the extension file's name when one is opened.
void MAOP02(std::int64_t IFILE, std::int64_t& NWS, std::int64_t IUNIT, std::span<char> NAME,
            std::span<char> STATUS);
// The "ALLOCATE" record and the account of MD-file IFILE by STATUS, at the
// record position IPOS (advanced past it).  MAXLEN is the file limit.
void ALMD03(std::int64_t IFILE, std::int64_t NWR, std::int64_t IUNIT, std::int64_t& MAXLEN,
            std::string_view STATUS, std::int64_t& IPOS);

// ---- flush and close -----------------------------------------------------
// Bring the written length and the account of MD-file IFILE (and of its
// extension files) up to date in the file, write its modified buffers and
// commit it.
void FLSH02(std::int64_t IFILE);
// Write back every modified buffer of the pool and return every buffer,
// cleared, to the free chain.
void CLOS02();

// ---- start-up of the storage files ---------------------------------------
// Set up the control blocks of NMDF MD-files (unit 0: a reserved IO packet
// for a later MAOP02) and the buffer count; LIMITS receives each file limit.
void MDOP00(std::int64_t NMDF, std::int64_t& NWR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MMDFU, std::span<std::int64_t> LIMITS);
// The same for the save-files; MNWSR receives the block sizes in use.
void SAOP00(std::int64_t NSF, std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MSFU);
// The master file and the CD-file on the units MCDFU and the control blocks
// of NCDA CD-arrays (negative: a restart on the existing files).
void CDOP00(std::int64_t NCDA, std::int64_t NWR, std::span<const std::int64_t> MCDFU);
// The start-up control records of every MD-file opened by MDOP00.
void MDST00();

}  // namespace velkor
