// The set library GRUPS over the model database: named sets of records of
// one table (the set table "DM"), and the B-trees of record addresses and
// sort keys that hold their lists (the node table "D1BTRE").
//
// This is the library's public interface: the application builds its
// selections, named sets and loops over mode shapes, load cases, members
// and joints with these routines, and declares or finds the two tables at
// session start.  What the routines share among themselves is in
// dsgrstate.h, which stays inside the library.
//
// The contract:
//   * Everything works in the current directory of the model database; the
//     caller selects it first.  D1BINI and DMINIT run once per directory,
//     "INIT" when it is created and "RESTART" when an existing database is
//     opened, before any other routine of this header.
//   * A set is known by the address of its "DM" record, -1 for no set.  An
//     object is a record address of an object type; an object type is a
//     table number with a directory and a directory sub-identifier.
//   * At most kDmSlots sets are open for iteration at once: DMOPEN, then
//     DMNEXT until it returns IADR -1, then DMCLOS.  A refused DMOPEN is
//     told by DmSetOpen.
//   * Logical outputs are integers, true -1 and false 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ds {

// Version record of the set library (registered as VERSION_16).
void VERSION_16(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

// ---- B-trees ------------------------------------------------------------------------
//
// A tree of type T 0 holds key vectors of K integers, each once; type 1
// adds a sequence number to each entry so that equal key vectors stay apart
// in their order of insertion.  TB is the tie-break of a search: a sequence
// number, 0 for "any", -1 "after every equal key", -2 "before every equal
// key".

inline constexpr std::int32_t kD1bEntries = 22;   // entries of a node
inline constexpr std::int32_t kD1bMaxKey = 10;    // longest key vector
inline constexpr std::int32_t kD1bLevels = 10;    // deepest tree searched
inline constexpr std::int32_t kD1bLow = -2147483646;   // below every key in use

// "INIT" declares the node table in the current directory, "RESTART" finds
// it by name; any other mode does nothing.
void D1BINI(std::string_view mode);
// A new empty tree; ROOT -1 when no node could be made or T, K are bad.
void D1BCRE(std::int32_t t, std::int32_t k, std::int32_t& root);
// Delete every node of the tree.
void D1BFRE(std::int32_t root);
// Insert KEY with the stored address ADR: COUNT 1 when an entry was added,
// 0 when a type-0 tree holds KEY already or nothing could be stored.
void D1BPUT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t adr,
            std::int32_t& count);
// Delete the entry (KEY, TB): COUNT -1 when found, else 0.
void D1BDEL(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tb,
            std::int32_t& count);
// Find the entry (KEY, TB): for type 1 TB becomes its sequence number.
void D1BGET(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tb,
            std::int32_t& adr, std::int32_t& found);
// The entry after (KEY, TB): its key, sequence number (type 1) and address.
void D1BNXT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tb,
            std::span<std::int32_t> keyout, std::int32_t& adr, std::int32_t& found);
// The first entry of the tree, with the outputs of D1BNXT.
void D1BFST(std::int32_t root, std::span<std::int32_t> keyout, std::int32_t& tb,
            std::int32_t& adr, std::int32_t& found);

// ---- sets ------------------------------------------------------------------------------

inline constexpr int kDmSlots = 3;     // sets open at once
inline constexpr int kDmMaxKey = 10;   // values of a sort key

// The caller's sort key routine: stores NKEY integers into KEYS.
using DmKeyFunction = void (*)(std::int32_t idir, std::int32_t idir2, std::int32_t itype,
                               std::int32_t iadr, void* usrarg, std::span<std::int32_t> keys);

// "INIT" declares the set table, "RESTART" finds it by name; every mode
// frees the three open-set slots.
void DMINIT(std::string_view mode);
void DMCRES(std::int32_t& iset);
void DMADDT(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype);
void DMADDO(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t iadr);
void DMREMO(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t iadr);
void DMCLRT(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype);
void DMNOBJ(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t& icmpl, std::int32_t& nobj);
void DMFIND(std::string_view name, std::int32_t itype, std::int32_t& iset, std::int32_t& found);
void DMUNIO(std::int32_t iset1, std::int32_t iset2);
void DMDIFF(std::int32_t iset1, std::int32_t iset2);
void DMDELS(std::int32_t& iset);
void DMSORT(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t nkey, std::int32_t ascend, std::int32_t unused, DmKeyFunction keyfun,
            void* usrarg);
void DMOPEN(std::int32_t iset);
void DMSELT(std::int32_t iset, std::int32_t itype);
void DMNEXT(std::int32_t iset, std::int32_t& idir, std::int32_t& idir2, std::int32_t& itype,
            std::int32_t& iadr);
void DMCLOS(std::int32_t iset);
// Whether set ISET holds one of the open-set slots, so that a caller can
// tell that its DMOPEN was refused.
bool DmSetOpen(std::int32_t iset);
void DMMEMB(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t iadr, std::int32_t& ismemb);

// Table and field of NAME in the current directory's dictionary when it is
// a field of KIND of table IDTAB (0: of any table, which is returned);
// false, with IDTAB left alone, otherwise.  Used by the "RESTART" look-ups.
bool GrupsField(std::string_view name, std::int32_t kind, std::int32_t& idtab, std::int32_t& idfld);

// Forget the identifiers and slots of both layers (tests only).
void D1bResetForTest();
void GrupsResetForTest();

}  // namespace ds
