// Packed texts: texts kept among the numbers of a file.
//
// A packed text is a run of 32-bit words.  Word 1 is the count word
// NW + 256*NCH (NW the words including this one, 2 ... 21; NCH the
// characters, 0 ... 80); words 2 ... NW hold four characters each in
// storage order, the last one padded with blanks.  An 8-character name is
// count word 2051 and two text words; an 80-character line is count word
// 20501 and twenty text words.
//
// Because the words travel like numbers, a file of the other byte order
// delivers every word with its four bytes reversed: the count word is then
// right and the characters of every text word come out backwards.  SWTX00
// and SWTX73 turn the text words back for files marked as swapped in the
// byte-order table of the file layer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velkor {

// IOPT 1 packs CTEXT into IPACK; IOPT 2 unpacks IPACK into CTEXT (blank
// text and NCH 0 for counts that are not valid); any other IOPT does
// nothing.  Neither direction goes beyond the spans: a pack into too few
// words keeps only the characters that fit.
void TXCV73(std::span<char> CTEXT, std::int64_t& NCH, std::span<std::int32_t> IPACK,
            std::int64_t& NW, std::int64_t IOPT);
// Pack only: the text is not changed.
void TXCV73(std::string_view CTEXT, std::int64_t& NCH, std::span<std::int32_t> IPACK,
            std::int64_t& NW);

// Turn back the text words of the packed text IPACK when file K is marked as
// swapped; the result is its word count then, 0 (and nothing changed) when
// the file is native.
std::int64_t SWTX00(std::int64_t K, std::span<std::int32_t> IPACK);

// Turn back every packed line of a record of data group IDGR read from file
// K ("DATE" and "TEXT" from word 6, the text groups from word 5); NWD words
// were delivered.  The walk stops at a count word that names fewer than two
// words or a text that would pass the record's end.
void SWTX73(std::string_view IDGR, std::int64_t K, std::span<std::int32_t> DATA,
            std::int32_t NWD);

}  // namespace velkor
