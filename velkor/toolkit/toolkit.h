// Helpers of the interface-file toolkit for the application: the list of
// the superelements below a superelement and the route up to the top of
// the hierarchy (from the "HIERARCH" records), the values of a concept's
// property records, one kind of element reference of an element, the open
// of an FE input file in the format it really has; and the toolkit's small
// integer stack.
//
// The records are read from the current input results file through GNRC73,
// GRES73 and GREM73.  A results file is outside input: a hierarchy deeper
// than the stack holds, a cycle of parent links or a list longer than the
// caller's array ends the walk with a status, never the program.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace velkor {

inline constexpr int kStackEntries = 200;
// A hierarchy is walked at most this many levels deep (two stack entries a
// level).
inline constexpr int kMaxLevels = kStackEntries / 2;

// The integer stack of the toolkit, and the record that QIFGF1 read last.
struct Kvtool {
  std::array<int, kStackEntries> stack{};
  int depth = 0;
  std::array<float, 420> gelref{};  // "GELREF1" record of element `element`
  int gelrefWords = 0;
  int element = 0;                  // 0: nothing read yet
  int nodes = -1;                   // its node count; -1 not known yet
};
inline Kvtool kvtool;
void KvtoolResetForTest();

// The stack: ICLEAR empties it; IPUSH and IPOP end the program through
// the system-error exit when it is full or empty (a misuse); IEMPTY gives
// -1 when it is empty, else 0.
void ICLEAR();
void IPUSH(int value);
void IPOP(int& value);
int IEMPTY();

// The superelements below IHA whose "HIERARCH" value 5 is 1, depth first
// in the order of their places (pre-order), into LIST (N of them).  A file
// with at most one "HIERARCH" record gives N of that count and LIST(1) 1.
// IERR 0; the record reader's status when a record could not be read (N 0);
// 7304 when LIST is full (the list is cut there); -1 for a hierarchy deeper
// than the stack or with a cycle (N 0).
void GESLST(int IHA, std::span<int> LIST, int& N, int& IERR);

// The route from the top of the hierarchy down to superelement IREF, read
// from ISTART up (0: IREF itself): the place numbers (IOPT 0) or the
// references (other IOPT) into ROUTE, NROUTE of them.  IERR 0; the record
// reader's status with NROUTE 0; 7304 when ROUTE is full; -1 when the
// parent links do not reach the top within the hierarchy's depth.
void GRROUT(int IREF, int ISTART, int IOPT, std::span<int> ROUTE, int& NROUTE, int& IERR);

// The values (from value 4 on) of the property records named RECNAM of
// concept ICONC, reached through its "SCONPLIS" selector list and the
// "SPROSELE" records, into DATA (NRARR at most; NDATA delivered).  IERR 0
// or -1.
void GETCAT(int ICONC, std::string_view RECNAM, std::span<float> DATA, int NRARR, int& NDATA, int& IERR);

// One kind of element reference (OPTION "MATNO" ... "TRANSNO") of element
// IELNO (0: the element read last) from its "GELREF1" record: NVAL values
// into IVAL (MXVAL at most).  Option k is value k + 2 of the record (value
// 1 its length); for GEONO, FIXNO, ECCNO and TRANSNO that value is a flag
// (0 none, positive one reference for all nodes, negative one per node),
// and the lists of one reference per node follow the TRANSNO word, from
// value 14 on, in the order of the options.  IERR 0, 1 (cut to MXVAL), or -1 (record not
// read), -2 (option unknown), -3 (no element read yet), -4 ("GELMNT1" not
// read), -5 (no node count for the element type), -6 (MXVAL not positive).
void QIFGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, std::span<int> IVAL, int& IERR);

// Open the FE input file PREFIX + NAME (+ NUMBER when positive) + the FE
// file extension on UNIT in FORMAT ("FORMATTED" or "UNFORMATTED"); when its
// first record cannot be read in that format, the other one is tried (with
// a message when MSGSW is positive) and handed back in FORMAT.  IOS the I/O
// status of the open, or of the first read in the other format.
void QIFOPF(std::string_view PREFIX, std::string_view NAME, int NUMBER, std::span<char> FORMAT, int UNIT,
            int MSGSW, std::string_view DESCR, int& IOS);

}  // namespace velkor
