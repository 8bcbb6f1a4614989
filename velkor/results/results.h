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
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// Status codes of the interface (their texts: EMSG73).
enum ResultStatus : int {
  kRsEndOfResultFile = 7301,
  kRsEndOfSuperelement = 7302,
  kRsEndOfGroup = 7303,
  kRsLongerThanBuffer = 7304,
  kRsOutsideTable = 7305,
  kRsNoRecord = 7306,
  kRsEstablished = 7307,
  kRsImpossibleType = 7308,
  kRsNoTable = 7309,
  kRsTableExists = 7310,
  kRsScratchNotLocated = 7311,
  kRsCreateTable = 7312,
  kRsAllocateTable = 7313,
  kRsWriteTable = 7314,
  kRsWriteFile = 7315,
  kRsFormattedWrite = 7316,
  kRsUnformattedWrite = 7317,
  kRsAllocateRecord = 7318,
  kRsWriteNotAllowed = 7319,
  kRsTemporary = 7321,
  kRsReleaseTable = 7322,
  kRsReadTable = 7324,
  kRsReadFile = 7325,
  kRsFormattedRead = 7326,
  kRsUnformattedRead = 7327,
  kRsUnknownGroup = 7331,
  kRsOutsideRecord = 7332,
  kRsReduceIgnored = 7333,
  kRsTooManyHeaders = 7334,
  kRsBadReference = 7336,
  kRsCorruptTable = 7337,
  kRsWrongRefCount = 7338,
  kRsUnsupportedGroup = 7339,
  kRsNoResultDatabase = 7341,
  kRsBadText = 7335,
  kRsNotFound = 7345,
  kRsDataNotFound = 7346,
  kRsSameReference = 7342,
  kRsKeyTableUpdate = 7344,
  kRsCloseFailed = 7349,
  kRsMoreRecords = 7351,
  kRsLastRecord = 7352,
  kRsNotExtendable = 7353,
  kRsPrecisionChanged = 7354,
  kRsDestroyed = 7356,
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

// The lines that OPEN73 wrote on the print unit during its last call, when
// that call ended "ERROR" (none after one that did not): the reason why the
// file could not be used, without blank lines or leading blanks.
const std::vector<std::string>& OpenFailure();
// The system's error number of the file open that made the last OPEN73
// call end "ERROR"; 0 when it failed for another reason or did not fail.
int OpenErrno();

// Close the current input and output results files; a negative IOPT then
// ends the program.  IERR 0, 1 (a temporary table's array was already
// free), -7311 or -7349.  UNFORMATTED files stay open in their slots.
void CLOS73(int IOPT, int& IERR);
// The number of calls of OPEN73 and CLOS73 so far: a reader that keeps
// records of a results file reads them again once it has changed, for the
// file under an index may be another one now.
std::int64_t ResultsFileOpenings();
// The number of the current input file when it is a VELKOR file, else 0:
// with ResultsFileOpenings, a reader that keeps what it read of one file
// tells a declaration of that same file again from one of another file.
int ResultsInputFile();

// The extension of interface-file kind "FEM", "QIF", "QIU" or "QIN" (first
// three characters), or "SET-<kind>" to keep EXT as that kind's extension.
void QIFEXT(std::string_view KIND, std::span<char> EXT);

// The data-group lookup of the current input file: the header of IDGR on
// the input file, else on the output file (IND = 18 (n - 1) + 1, NREF and
// IREC the digits of its type code, IERR 0); a name without a header gets
// the digits of the predefined list (IND 0, IERR 7309); an unknown name
// IERR 7331.
void LDGR73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR);
// Whether the records of IDGR, as LDGR73 finds its table, are read out of
// their file's map past the buffer pool (ReadOutOfMap); false without a
// table.  Nothing is told.
bool RecordsReadOutOfMap(std::string_view IDGR);

// The same for the current output file only (the writers' lookup): a name
// whose header belongs to another file takes its digits from the
// predefined list, else from that header, with STATUS 7309.
void IDGR73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& STATUS);

// Read the record of data group IDGR with the reference values
// IREF(1 ... NIREF) from the current input file into RDATA (LDATA words at
// most; word 1 is the record length).  NWG the words delivered.  IERR 0,
// 7304 (cut at LDATA), 7351/7352 (a chained record: more follow / the
// last), 7305, 7306, 7309 (no such reference, record or table), or the
// errors -7308, -7324, -7325, -7356.
void GRES73(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NIREF,
            std::span<float> RDATA, int LDATA, int& IERR);

// Select superelement IREF (0: the first of the file; IREF comes back as
// the one selected) of the current input file: the headers of the one
// selected before are dropped and those of its data groups restored from
// the file.  IERR 0, 7337 (a group's header record was empty), 7345 (not in
// the file), or the errors -7324, -7325, -7334, -7337, -7346.
void CSEL73(int& IREF, int& IERR);

// The records of data group IDGR on the current input file: NREC their
// number, IREF(1 ... NREF) the highest reference values in use (the record
// count for a group without reference values).  IERR 0, 7309 (no table),
// 7331 (unknown group), or the errors -7308, -7324.
void GNRC73(std::string_view IDGR, int& NREC, std::span<int> IREF, int& NREF, int& IERR);

// The next record of data group IDGR of the current input file (at most
// NREC words into RDATA, NWG delivered).  IERR 0, 7303 (the walk passed the
// last record; the next call starts again), 7304, 7309, 7321 (the table is
// still temporary), 7351/7352 (chained records), or the errors -7308,
// -7324, -7325, -7356.  On a FORMATTED or UNFORMATTED file the next record
// of the file in file order, whatever its group, its name into IDGR: IERR
// 0, 7309 or 7331 (the lookup's), 7301/7302 (end of the file's data / of a
// superelement), 7304, 7354 (the width became 24: nothing delivered), or
// the errors -7301 (end of file), -7304, -7326, -7327 and those of PTAB73
// for a definition record.
void GREC73(std::span<char> IDGR, int& NWG, std::span<float> RDATA, int NREC, int& IERR);

// Put the walk of data group IDGR back to its start; ISCAN not 0 becomes
// its scan order and the order of groups restored later.  IERR 0, 7303
// (the group holds no record), 7309.
void SPOS73(std::string_view IDGR, int ISCAN, int& IERR);

// The text record of data group IDGR (record kind 4) with the reference
// values IREF(1 ... NREF) of the current input file: its name text into
// TNAME (NTNAME 0 or 1) and at most MAXLIN of its lines into TLINES (NLINE
// delivered), each cut or blank-filled to its declared length.  IERR 0;
// 7305, 7306, 7309 (no such record or table: nothing delivered); the
// errors -7301 (not a text group), -7308, -7325, -7335 (the texts run past
// the record) and those of the record read.
void GTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::span<char> TNAME,
            int& NTNAME, int MAXLIN, std::span<const std::span<char>> TLINES, int& NLINE, int& IERR);

// The words of the record of data group IDGR with the reference values
// IREF(1 ... NREF) of the current input file from word IPOINT on, at most
// NREC of them into RDATA (NWG delivered; the record's length when IPOINT
// lies beyond it).  IERR is not cleared on entry: it keeps the lookup's
// status (0, 7309, 7331) unless the read replaces it with 7304 (more words
// follow), 7305, 7306, 7309, 7321, 7332 (IPOINT outside the record), 7338
// (a count of reference values outside 0 ... 3) or the errors -7308, -7324,
// -7325, -7356.  GREM73_R is the same; GREM73_D delivers double precision.
// On a FORMATTED or UNFORMATTED file the rest of the record at which the
// file stands (IREF and IPOINT select nothing): 7304 when the array is
// full (NREC then the words delivered for ordinary and text groups), 7332
// (no continuation line left), or the errors -7304 (cannot be split),
// -7326, -7327, -7339 (a text group in GREM73_D).
void GREM73(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF, int IPOINT,
            std::span<float> RDATA, int& NREC, int& IERR);
void GREM73_R(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF, int IPOINT,
              std::span<float> RDATA, int& NREC, int& IERR);
void GREM73_D(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF, int IPOINT,
              std::span<double> RDATA, int& NREC, int& IERR);

// Write or bring up to date the pointer-table header on file of header
// row IND (NREF reference values) of the current output file: a row
// without a header position gets its area (header and table) allocated in
// its MD-file and the header written; a row with one has its highest
// reference values rewritten in place, after its name on file is checked.
// STATUS 0, or -7308, -7313, -7314, -7319, -7324, -7337, -7399.
void PHED73(std::string_view IDGR, int IND, int NREF, int& STATUS);

// The area of NFLD single-precision words of a record of a two-reference
// group on MD-file IFTAB, from the chunk of its first reference value
// IREF(1); PTR its first position.  IFTAB 0 gives back the unused rest of
// every chunk, a negative IFTAB does nothing.  STATUS 0, -7318 or -7319.
void CHNK73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::int64_t IFTAB,
            std::int64_t& PTR, std::int64_t NFLD, int& STATUS);

// Make the pointer table of data group IDGR on the current output file
// with ITAB(1 ... NREF) slots (a size of 0 or less: a temporary table), or
// give an existing table those sizes, its entries carried over.  NTAB the
// type code proposed (100 precision + 10 kind + NREF) for a group new to
// the file.  IERR 0 (made), 7310 (the group existed), 7333 (a size below a
// stored reference: nothing changed), or the errors -7311, -7312, -7313,
// -7314, -7319, -7322, -7334, -7335.  On a FORMATTED or UNFORMATTED file
// the type's definition record is written instead (and a "FORMAT24" record
// for a double-precision type); IERR is left as it was unless a write
// fails (-7316, -7317).
void PTAB73(std::string_view IDGR, std::span<const int> ITAB, int NTAB, int& IERR);

// Complete the temporary pointer table of IDGR on the current output file:
// the table sized by the highest references written, every listed record
// entered.  IERR unchanged when done, 7307 (a record with the references of
// an earlier one was left out), 1 (the table's array was already free), or
// the errors -7311, -7313, -7314, -7324, -7399.
void PTCL73(std::string_view IDGR, int& IERR);

// Write the record RDATA (word 1 its length, the reference values next) of
// data group IDGR, NWG words of it (at most NREC), to the current output
// file.  IERR 0, 7304 (NWG beyond NREC: NREC written), 7305 (the table was
// enlarged), 7307 (the references have a record: nothing written), or the
// errors -7308, -7314, -7315, -7318, -7319, -7324, -7336, -7337.  On a
// FORMATTED or UNFORMATTED file the record is appended as lines: 7304 when
// it is longer than NREC (NREC lowered to the words written; the rest
// follows through PREM73), or the errors -7304, -7316, -7317, -7339.
void PRES73(std::string_view IDGR, int NWG, std::span<const float> RDATA, int& NREC, int& IERR);

// Save the data-group headers of the current output file as superelement
// IREF: every header record written, the header list made and a "RESULTS"
// entry for IREF in the file key table.  IERR 0, 7342 (IREF was saved
// before: its entry now points to the new list and the old list was given
// back), other positive statuses passed on from the completion of tables,
// or the errors -7314 (also when a group had to be left out), -7315,
// -7318, -7324, -7344.
void PSEL73(int& IREF, int& IERR);

// Forget the data-group headers of the current input and output files
// (the hierarchy groups HIERARCH and HSUPTRAN stay); neither file has a
// superelement selected afterwards.  IERR 0, 1 (a temporary table's array
// was free already) or -7311.
void RSEL73(int& IERR);

// Write the words RDATA of data group IDGR's record with the reference
// values IREF(1 ... NIREF) on the current output file from word IPREC of
// the record on (at most NREC of them); a record shorter than NWG words is
// first moved to an area of NWG words.  IERR is not cleared on entry: it
// keeps the lookup's status unless replaced by 7304 (more words than
// NREC), 7305, 7306, 7309, 7332 (IPREC beyond the record) or the errors
// -7308, -7314, -7315, -7318, -7324, -7325, -7353 (a chained record cannot
// be moved).  PREM73 takes double-precision words, PREM73_R single.  On a
// FORMATTED or UNFORMATTED file the words are appended as the rest of the
// record just written: 7304 (NREC lowered to the words written), or the
// errors -7304 (cannot be split), -7316, -7317, -7339.
void PREM73(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const double> RDATA, int& NREC, int& IERR);
void PREM73_R(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC,
              std::span<const float> RDATA, int& NREC, int& IERR);

// Write a text record of data group IDGR (record kind 4) to the current
// output file: for a group of one reference value (code 41) the name text
// TNAME (NTNAME 0 or 1) and NLINE lines TLINES under IREF(1); for a DATE
// or TEXT record (code 40) the lines under the identification numbers
// IREF(1 ... NREF).  IERR 0, the record writer's statuses, or the errors
// -7301 (not a text group), -7304 (the record would not fit its 1024
// words: nothing written), -7308, -7316, -7317.
void PTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::string_view TNAME, int NTNAME,
            std::span<const std::string_view> TLINES, int NLINE, int& IERR);

// Copy every data group of the current input results file into the
// current output results file, record by record, between any two of the
// three kinds.  OPT mod 10: 1 every group but "HIERARCH" and "HSUPTRAN", 2
// only those two, otherwise all (addressable inputs; a sequential input is
// copied whole); OPT 10 or more keeps the data-group headers held for an
// addressable output.  An UNFORMATTED output starts with "IRECSIZE" 1024,
// a sequential output ends with "IEND".  STATUS 0 or positive after a
// complete copy (7301/7302 when a sequential input ended into an
// addressable output, or the last writer's status); 7308 for two files of
// one kind on one unit; negative after a failure (the reader's, the
// writer's or a table routine's status).
void MRES73(int OPT, int& STATUS);

// The record reader and writer of the copy: GREC73 and PRES73 on 8-byte
// values, GREC73_R and PRES73 on 4-byte values, in the names they report
// under.  The readers deliver the next record of the input file (of data
// group NAME on an addressable file), lowering MAXW to the words delivered
// when a record is cut (7304); 7354 asks for the other precision.  The
// writers write one record, or its first part, to the output file.
namespace copy {
void GREC73(std::span<char> NAME, int& NWD, std::span<double> DATA, int& MAXW, int& STATUS);
void GREC73_R(std::span<char> NAME, int& NWD, std::span<float> DATA, int& MAXW, int& STATUS);
void PRES73(std::string_view IDGR, int NWD, std::span<const double> DATA, int& MAXW, int& STATUS);
void PRES73(std::string_view IDGR, int NWD, std::span<const float> DATA, int& MAXW, int& STATUS);
}  // namespace copy

// Real-clock, CPU and channel times (seconds): option 0 the current ones,
// 1 the times used since the values given, 2 as 0 with the real-clock
// report, 3 and above as 1 with the time-used report; -1 the time-used
// report of the values given, -2 and below their "CPU Time:" line.
void TIME00(double& RT, double& CPU, double& CH, int IOPT);

}  // namespace velkor
