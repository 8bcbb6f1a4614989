// Allocation accounts of the MD-files, the CD-array pointer table, and the
// allocation and release of file areas.
//
// Everything is kept in CD-array 10, the account array, present when
// NCDA >= 10 (M = the MD-files given to the start-up, B = NWR - 3):
//   word 1 NWR, word 2 B, word 10 T = 10M + 11;
//   words 10F+1 ... 10F+10 the account of MD-file F:
//     1 state (<= 0 no account; 1 kept here; 2 also saved in the file;
//       3 read-only copy), 2 ISAV, 3/4 IPSL1/IPSL2 the spare area
//       [IPSL1, IPSL2) (empty when IPSL1 <= 0), 5 IPL1 the first word after
//       the allocated part, 6 IPL2 the limit plus one (negative: protected),
//       7 IPLU the lowest word ever handed out, 8 IPRFI the first block of
//       the free-area list;
//   words T ... T+NCDA-1 the first free element of each CD-array;
//   list blocks of B words from the first k*B + 1 after the table: word 0
//     the next block (<= 0 none), word 1 the entries n in use, entry i at
//     words 2i, 2i+1 (start, end; start <= 0 an empty entry).
// Areas are half-open ranges [start, end) of file words, whole sectors long.
// The list blocks of different files never coincide: each is handed out
// once, from the entry of CD-array 10 in the pointer table.
#pragma once

#include <cstdint>
#include <span>

namespace velkor {

// ---- accounts -------------------------------------------------------------
// Write a fresh account array: an account for every MD-file k with
// FLAGS(k) > 0, the limit LIMITS(k) of each.
void ALOP03(std::int64_t NWR, std::span<const std::int64_t> FLAGS,
            std::span<const std::int64_t> LIMITS);
// Restart: rewrite the block length and the limits (LIMITS(k) divided by the
// file's word precision) of an existing account array.
void ALRE03(std::int64_t NWR, std::span<const std::int64_t> FLAGS,
            std::span<const std::int64_t> LIMITS);
// Print the account of MD-file IFILE.
void ALDU03(std::int64_t IFILE);

// ---- CD-array space ---------------------------------------------------------
// Hand out the next NW elements of CD-array IARR; the first one's position.
std::int64_t IACD03(std::int64_t IARR, std::int64_t NW);
// Give back [IP, IP + NW) when it is the stretch handed out last.
void RECD03(std::int64_t IARR, std::int64_t IP, std::int64_t NW);
// Elements that can still be handed out in CD-array IARR from element IP.
std::int64_t NFCD03(std::int64_t IARR, std::int64_t IP);

// ---- areas of the MD-files --------------------------------------------------
// An area of NW single-precision words (IAMS03), double-precision words
// (IAMD03) or integers (IAMI03) in MD-file IFILE; IFILE = -F also accepts a
// later file of the same kind when F fills up.  IFILE comes back as the file
// used.  The first position in the caller's units, or 0 (IERR tells).
std::int64_t IAMS03(std::int64_t& IFILE, std::int64_t NW);
std::int64_t IAMD03(std::int64_t& IFILE, std::int64_t NW);
std::int64_t IAMI03(std::int64_t& IFILE, std::int64_t NW);
// Put the free area [START, END) into the account of file IFILE.
void ALFR03(std::int64_t IFILE, std::int64_t START, std::int64_t END);
// Refill the spare area of file IFILE with the list entry of greatest start.
void ALSL03(std::int64_t IFILE);
// Give back NW units from IP of file IFILE.
void REMS03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
void REMD03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);
void REMI03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW);

}  // namespace velkor
