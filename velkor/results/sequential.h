// The sequential branches of the record-level routines: what GREC73, the
// GREM73 family, PTAB73, PRES73 and the PREM73 family do when the current
// input or output results file is FORMATTED or UNFORMATTED.  The public
// routines check the file kind and come here; the arguments are theirs.
#pragma once

#include <span>
#include <string_view>

namespace velkor {

// The next record of the input file in file order (GREC73).
void SeqNextRecord(std::span<char> IDGR, int& NWG, std::span<float> RDATA, int NREC, int& IERR);

// The same for the copy of a results file, into 8-byte or 4-byte values
// (the copy's GREC73 and GREC73_R): MAXW is lowered to the words delivered
// when a record is cut, and a change of precision away from the values
// delivered is reported (7354).
enum class ReadVariant { Interface, CopyDouble, CopySingle };
void SeqCopyRecord(std::span<char> NAME, int& NWD, std::span<double> DATA, int& MAXW, int& STATUS);
void SeqCopyRecord(std::span<char> NAME, int& NWD, std::span<float> DATA, int& MAXW, int& STATUS);

// The rest of the record at which the input file stands (the GREM73
// family); `kind` is the record kind the lookup gave, IERR holds its status.
enum class GremMember { Plain, R, D };
void SeqContinue(GremMember member, std::string_view IDGR, int kind, int& NWG, int IPOINT,
                 std::span<float> RDATA, int& NREC, int& IERR);
void SeqContinue(GremMember member, std::string_view IDGR, int kind, int& NWG, int IPOINT,
                 std::span<double> RDATA, int& NREC, int& IERR);

// The definition record of a data-group type on the output file (PTAB73).
void SeqDefine(std::string_view IDGR, std::span<const int> ITAB, int NTAB, int& IERR);

// One record appended to the output file (PRES73).
void SeqWrite(std::string_view IDGR, int NWG, std::span<const float> RDATA, int& NREC, int& IERR);

// The same for the copy of a results file, from 8-byte or 4-byte values
// (the copy's writers, which report as PRES73).
enum class WriteVariant { Interface, CopyDouble, CopySingle };
void SeqCopyWrite(std::string_view IDGR, int NWD, std::span<const double> DATA, int& MAXW, int& STATUS);
void SeqCopyWrite(std::string_view IDGR, int NWD, std::span<const float> DATA, int& MAXW, int& STATUS);

// The walk of a VELKOR input file (GREC73 and the copy's readers), into
// 4-byte or 8-byte values; `routine` names the reader in its messages.
template <typename T>
void WalkRecord(std::string_view routine, std::span<char> IDGR, int& NWG, std::span<T> RDATA, int NREC, int& IERR);

// Further words of the record just written (the PREM73 family).
void SeqWriteMore(std::string_view IDGR, int NWG, std::span<const double> RDATA, int& NREC, int& IERR);
void SeqWriteMore(std::string_view IDGR, int NWG, std::span<const float> RDATA, int& NREC, int& IERR);

}  // namespace velkor
