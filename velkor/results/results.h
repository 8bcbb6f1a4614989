// The record-level interface to results files: the status texts, the
// declaration of the current input and output results file, the opening of
// a VELKOR results file by name, the close of the current files, the
// extensions of the interface-file kinds and the timing report.
//
// The routines work on VKRSLT (velkor/results/vkrslt.h).  Their trace and
// error lines go to the print unit IW of the data handling system.  A
// status of 0 is success, a positive code 7301 ... 7356 a condition of
// normal use, its negative an error.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velkor {

// Status codes of the interface (their texts: EMSG73).
enum ResultStatus : int {
  kRsEndOfResultFile = 7301,
  kRsEndOfSuperelement = 7302,
  kRsEndOfGroup = 7303,
  kRsLongerThanBuffer = 7304,
  kRsScratchNotLocated = 7311,
  kRsNoResultDatabase = 7341,
  kRsSameReference = 7342,
  kRsCloseFailed = 7349,
  kRsNoFreeSlot = 7399,
};

// The text of status ICODE (either sign): the 60-character text of codes
// 7301 ... 7356 that have one, else "ERROR MESSAGE NOT DEFINED," with ICODE
// in columns 28 ... 36 (as far as TEXT reaches).
void EMSG73(int ICODE, std::span<char> TEXT);

// Declare the current input (INFILE of kind INKIND) and output (OUTFILE of
// kind OUTKIND) results files with print switch IPRINT.  Kinds "VELKOR",
// "FORMATTED", "UNFORMATTED"; "DEFAULT" leaves a side as it is, "CURRENT"
// hands back its file number; any other kind empties the side's slot.  A
// negative file number releases its slot.  IERR 0, 7341 (a VELKOR input
// file without result database, declared all the same), 7399 (no free slot).
void SRES73(int& INFILE, std::string_view INKIND, int& OUTFILE, std::string_view OUTKIND,
            int IPRINT, int& IERR);

// Open MD-file IFILE under PREFIX + NAME + EXT and declare it: "OLD" or
// "READ" for input, any other STATUS for output.  STATUS comes back
// "RESULTS", "EMPTY", "ERROR" or as the open left it.
void OPEN73(int IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS);

// Close the current input and output results files; a negative IOPT then
// ends the program.  IERR 0, 1 (a temporary table's array was already
// free), -7311 or -7349.  UNFORMATTED files stay open in their slots.
void CLOS73(int IOPT, int& IERR);

// The extension of interface-file kind "FEM", "QIF", "QIU" or "QIN" (first
// three characters), or "SET-<kind>" to keep EXT as that kind's extension.
void QIFEXT(std::string_view KIND, std::span<char> EXT);

// Real-clock, CPU and channel times (seconds): option 0 the current ones,
// 1 the times used since the values given, 2 as 0 with the real-clock
// report, 3 and above as 1 with the time-used report; -1 the time-used
// report of the values given, -2 and below their "CPU Time:" line.
void TIME00(double& RT, double& CPU, double& CH, int IOPT);

}  // namespace velkor
