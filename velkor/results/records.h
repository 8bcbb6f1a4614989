// Pieces of the readers of VELKOR results files shared by the routines
// that read records through pointer tables.
//
// A record lies at a word address of its group's MD-file in the group's
// precision: word 1 its length NW as a real, the reference values from word
// 2 (word 3 for kind 3 with one reference value, the second in word 6 for
// kind 5 with two).  A kind-5 record is preceded by its link, the address
// of the next record with the same reference values (0 for the last): the
// bits of one integer of the file in single words, or of one double word.
// A pointer-table slot holds the address of the record of its reference
// values; the slot of (r1, r2, r3) lies at IPTAB + ((r1 - 1) NWALL2 + r2 -
// 1) NWALL3 + r3, the last value varying fastest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velkor {

// The nearest integer of a real word, halves away from zero; a value
// beyond the 64-bit range (or not a number) gives nothing.
std::optional<std::int64_t> NearestWord(double v);

// The slot address of the reference values `ref` (NR of them) in the table
// of header n, or nothing when a value lies outside the table or the
// address does not fit.  No check against NWTAB is made here.
std::optional<std::int64_t> SlotAddress(std::int64_t n, int NR, std::span<const std::int64_t> ref);

// Read the slot at `address` of header n's table (its array, or its
// MD-file); 0 for a header with neither.  False when the read failed.
bool ReadSlot(std::int64_t n, std::int64_t address, std::int64_t& value);

// The link word before the kind-5 record at `address` of MD-file `file`
// (double precision when `dp`).  False when the read failed.
bool ReadLink(std::int64_t file, std::int64_t address, bool dp, std::int64_t& link);

// Word 1 of the record at `address` of MD-file `file` (the record's
// length as a real of its precision); the status word tells a failure.
double LengthWord(std::int64_t file, std::int64_t address, bool dp);

// A record of NWG words delivered in RDATA: the text words of a
// byte-swapped file put right, and the trace line of its first four words
// when `trace`.
void Delivered(std::string_view IDGR, std::int64_t file, std::span<float> RDATA, int NWG, bool trace);

// The form word of a new pointer-table header on file: 5 (compatible)
// when the sizes can be packed into one word of the file (integers of T:
// 1 four bytes, else eight), else 7 (two reference values) or 9 (three).
std::int64_t HeaderForm(int NREF, std::int64_t nwall, std::int64_t nwall2, std::int64_t nwall3, std::int64_t T);

// The error-return line of a reader: " *** ERROR RETURN FROM <routine>,
// ERROR FLAG =" and the status in 6 columns.
void ReaderErrorReturn(std::string_view routine, int status);

}  // namespace velkor
