// The record engine of the model database library: tables and fields,
// records, key searches, record walks and field addresses.  The typed field
// access is declared in ds/src/dsfield.h.
//
// Everything works in the current directory (DSDIRO, DSDIRC).  Errors of the
// declarations are counted and reported, and refused as a whole by DSDIRU;
// misuse at run time ends the program through the library's fatal path.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/src/dsjjjj.h"

namespace ds {

// ---- tables and fields -------------------------------------------------------

// Declare table IDTAB (0 in JCOMON mode: find it by name or take a free
// number, returned) and make it the table being declared.  INIST is JINIT
// (new records are cleared) or JNONE.
void DSTAB(std::int32_t& idtab, std::string_view nmtab, std::int32_t inist,
           std::string_view txtab);
// Declare a field of the table being declared; unused sizes are JNONE.
// A key field gets its index table IKTAB (0 in JCOMON mode: chosen and
// returned).
void DSFLD(std::int32_t& idfld, std::string_view nmfld, std::int32_t kdfld, std::int32_t& iktab,
           std::int32_t lblck, std::int32_t lafld, std::int32_t lsfld, std::string_view txfld);
// Code of a parameter name (compared over 6 characters); 0 when unknown.
void DSPCOD(std::string_view name, std::int32_t& code);
// Number of records of a table.
void DSNREC(std::int32_t idtab, std::int32_t& nrec);
// Words the data space of the current directory can still give to records:
// its fresh space and its deleted areas.  WORDLAYOUT tells a directory on
// a file of the word layout, whose data space is at most 2**28 words.
void DsRoomLeft(std::int64_t& words, bool& wordLayout);

// ---- records --------------------------------------------------------------------

// Create a record of a fixed-length table; IAREC -1 and ISTAT the status on
// failure.
void DSRECN(std::int32_t idtab, std::int32_t& iarec, std::int32_t& istat);
// Create a record of a variable-length table with ASZFLD(i) values of field
// AIDFLD(i), for each of its NVFLD variable-length fields.
void DSRECV(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
            std::span<const std::int32_t> aidfld, std::int32_t& iarec, std::int32_t& istat);
// A value of a new record in the words the record holds it in: field
// IDFLD (JNONE: none); for a variable-length field COUNT, the count a put
// would write (values; characters of a variable text; texts of a text
// array); WORDS from the start of its values: integers and addresses as
// they are, reals and doubles by their bits, texts packed four characters
// a word as the text entries pack them (utilka::AUXC2I).
struct DsStoredValue {
  std::int32_t idfld = JNONE;
  std::int32_t count = 0;
  std::span<const std::int32_t> words;
};
// DSRECV, then VALUES written into the new record at once, then KEYS, the
// values of key fields (all the key's words each), put as the typed puts
// put them: the record and its indexes then hold what DSRECV and the typed
// puts of those values leave.  A key field among VALUES, a field of KEYS
// that is no key, a count above the field's capacity or more words than
// its room is misuse (fatal).
void DsRecordStored(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
                    std::span<const std::int32_t> aidfld, std::span<const DsStoredValue> values,
                    std::int32_t& iarec, std::int32_t& istat, std::span<const DsStoredValue> keys = {});
// A new record made apart from the data space (by a process that shares
// the directory's schema, to be stored by the one that holds the data
// space): the record DsRecordStored would make with the same table, counts,
// fields and values, as its words.  WORDS holds the words it asks for, of
// which the first five and the last are its frame, made when it is stored.
// An image made again of the shape of the one it holds keeps the words
// between its values: WORDS is the maker's to change, no one else's.
// PLACES tells where the words of each value it was made of went (the
// values of no field or of no words left out): its first word in WORDS,
// and its words.
struct DsRecordImage {
  std::int32_t slot = 0;
  std::uint32_t gen = 0;
  std::int32_t idtab = 0;
  std::vector<std::int32_t> words;
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  std::uint64_t shape = 0;  // the shape WORDS were made of, 0 none
};
// Whether a record of table IDTAB is made as an image (a table of
// initialised records of variable length, and no check level that looks
// at every call): IMAGE then holds it, with nothing of the data space
// changed.  False: store it with DsRecordStored.  Misuse as for
// DsRecordStored (fatal).
bool DsRecordImageMade(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
                       std::span<const std::int32_t> aidfld, std::span<const DsStoredValue> values,
                       DsRecordImage& image);
// An image as it is handed over: its slot, schema generation and table,
// the words L it asks for, and the bytes of its words 6 .. L-1 (in any
// alignment).
struct DsImageView {
  std::int32_t slot = 0;
  std::uint32_t gen = 0;
  std::int32_t idtab = 0;
  std::int32_t l = 0;
  std::span<const char> body;
};
// The record of IMAGE stored and its keys KEYS put: the record, its indexes
// and the pool hold what DsRecordStored leaves with the arguments the image
// was made of.  An image of another schema or slot is an internal error.
void DsRecordImageStored(const DsImageView& image, std::int32_t& iarec, std::int32_t& istat,
                         std::span<const DsStoredValue> keys = {});
// Delete a record.
void DSRECD(std::int32_t idtab, std::int32_t iarec);
// True (-1) when IAREC is an existing record (of IDTAB when IDTAB > 0).
std::int32_t DSRECX(std::int32_t iarec, std::int32_t idtab);

// ---- key searches ---------------------------------------------------------------------

// First record whose key equals the value, in index order; IAREC -1 when
// none, IPOS its position or the position the value would take.
void DSKEYI(std::int32_t idtab, std::int32_t idfld, std::int32_t ikey, std::int32_t& ipos,
            std::int32_t& iarec);
void DSKEYC(std::int32_t idtab, std::int32_t idfld, std::string_view ckey, std::int32_t& ipos,
            std::int32_t& iarec);
void DSKIA1(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct,
            std::span<const std::int32_t> ikey, std::int32_t lkey, std::int32_t& ipos,
            std::int32_t& iarec);

// ---- record sort ----------------------------------------------------------------------

// Switch the sorted state of the index of key field IDFLD in direction
// JDIRCT (JREVER the reverse index of the two-index kinds; JFORWD or JNONE
// the forward one) off (JSTOFF) or on (JSTON); switching on an index that
// is not sorted sorts it.  The records stay where they are.
void DSSORT(std::int32_t idtab, std::int32_t idfld, std::int32_t jdirct, std::int32_t jsort);

// ---- record walks and field addresses ---------------------------------------------------

// Next (JALLNX) or previous (JALLPV) record of the table's chain; -1 starts
// and ends a walk.
void DSADAD(std::int32_t idtab, std::int32_t jdirct, std::int32_t& iarec);
// Record at position IXKEY of a key field's index (JKSIGN JFORWD or JREVER
// for the two-index kinds, JNONE otherwise).
void DSADIX(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t ixkey,
            std::int32_t& iarec);
// The routine DSRECW calls: phase 1 before the first record, 2 for each, 3
// after the last; setting ISTAT to -1 stops the walk.
using DsRecordVisitor = void (*)(std::int32_t iphase, std::int32_t idtab, std::int32_t iarec,
                                 std::int32_t& istat, void* usrarg);
// Visit the records of a table in chain order (IDFLD JNONE) or in the order
// of a key index; ISTAT -1 when the visitor stopped the walk.
void DSRECW(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t jdirct,
            DsRecordVisitor user, void* usrarg, std::int32_t& istat);
// Common block indexes of a field's data in a record: doubles for the double
// kinds, words otherwise.
void DSFLDA(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& ifirst,
            std::int32_t& ilast);

}  // namespace ds
