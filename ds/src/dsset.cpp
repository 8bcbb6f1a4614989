// Named sets of records: one record of the set table "DM" per set, holding
// one list of record addresses of one object type (a table with a directory
// and a directory sub-identifier) in an object B-tree, optionally with a
// sort B-tree of caller-computed keys.
//
// Invariants of a set record:
//   * DMNTYP 0: no list; no other field is read.  DMNTYP 1: the list fields
//     hold the list.  A set holds at most one list.
//   * DMCMPL -1: the tree holds the members; 0: the set is every record of
//     the type except those the tree holds (a complement).  DMNARR counts
//     the tree's entries; at count 0 the tree (DMBTRE) may be stale and is
//     replaced at the next insertion.
//   * DMSTYP odd (3 ascending, 5 descending): DMSBTR is a valid sort tree of
//     DMNKEY values per key; any change of the list's content drops it.
//
// Three slots hold the sets being read (DMOPEN to DMCLOS); a routine that
// works on a set that is not open takes a free slot for the length of the
// call.  A slot caches the set's number of lists and its loaded list, and
// writes DMNTYP back when it is released.
#include <algorithm>
#include <array>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsgrstate.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace ds {

void VERSION_16(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"GRUPS", " ", "1.2-03", " ", " ", "30-MAY-2011"}, module, subtitle,
                      version, update, fifth, date);
}

namespace {

constexpr std::int32_t kNamLen = 8;

const DmIds& Id() { return dmstate.ids; }

void Say(std::string_view text) {
  notika::MSGPUT(text);
  notika::MSGUSE(-1);
}

[[noreturn]] void OneTypeOnly() {
  notika::MSGPUT("GRUPS MODULE HANDLES ONLY ONE DATATYPE IN THE SET");
  notika::MSGSYS("DMADDT");
}

void NeedIds() {
  if (!dmstate.ids.known) {
    notika::MSGPUT("SET TABLE NOT INITIALISED");
    notika::MSGSYS("DMINIT");
  }
}

std::int32_t Get(std::int32_t iset, std::int32_t f) {
  std::int32_t v = 0;
  DSIV01(JGET, Id().idtab, iset, f, v);
  return v;
}
void Put(std::int32_t iset, std::int32_t f, std::int32_t v) { DSIV01(JPUT, Id().idtab, iset, f, v); }

// Lists a set record can hold: its count, at most one.
std::int32_t Lists(std::int32_t n) { return std::clamp(n, 0, 1); }

std::int32_t OpenSlot(std::int32_t iset) {
  for (std::int32_t s = 1; s <= kDmSlots; ++s)
    if (dmstate.slot[s].iset == iset) return s;
  return 0;
}

// Take a free slot for the set; 0 when none is free.
std::int32_t TakeFree(std::int32_t iset) {
  for (std::int32_t s = 1; s <= kDmSlots; ++s) {
    DmSlot& sl = dmstate.slot[s];
    if (sl.iset != -1) continue;
    sl = DmSlot{};
    sl.iset = iset;
    sl.nlists = Get(iset, Id().ntyp);
    sl.listsRead = true;
    sl.loaded = 0;
    sl.type = 0;
    sl.sbtr = -1;
    sl.ident = 0;
    sl.styp = 0;
    return s;
  }
  return 0;
}

void Release(std::int32_t s) {
  DmSlot& sl = dmstate.slot[s];
  if (sl.listsRead) {
    sl.listsRead = false;
    Put(sl.iset, Id().ntyp, sl.nlists);
  }
  sl.iset = -1;
  sl.btre = sl.sbtr = -1;
  sl.styp = 0;
  sl.nlists = 0;
  sl.loaded = 0;
}

// The slot of an operation on one set: its open slot, or a temporary one
// (TEMP true) that the caller releases; 0 with the message when three sets
// are open.
std::int32_t SlotFor(std::int32_t iset, bool& temp) {
  NeedIds();
  temp = false;
  if (const std::int32_t s = OpenSlot(iset); s != 0) return s;
  const std::int32_t s = TakeFree(iset);
  if (s == 0) {
    Say("TOO MANY OPEN SETS");
    return 0;
  }
  temp = true;
  return s;
}

// Run BODY on the set's slot; a temporary slot is released when it
// returns.  Nothing is done when three sets are open.
template <class Body>
void WithSlot(std::int32_t iset, Body&& body) {
  bool temp = false;
  const std::int32_t s = SlotFor(iset, temp);
  if (s == 0) return;
  body(dmstate.slot[s]);
  if (temp && dmstate.slot[s].iset != -1) Release(s);
}

void LoadList(DmSlot& sl, std::int32_t i) {
  const DmIds& id = Id();
  const std::int32_t a = sl.iset;
  sl.type = Get(a, id.typs);
  sl.dir = Get(a, id.idir);
  sl.dir2 = Get(a, id.idr2);
  sl.narr = Get(a, id.narr);
  sl.cmpl = Get(a, id.cmpl) == 0;
  sl.ident = Get(a, id.tyid);
  sl.nkey = Get(a, id.nkey);
  sl.btre = Get(a, id.btre);
  sl.sbtr = Get(a, id.sbtr);
  sl.styp = Get(a, id.styp);
  sl.ubtr = Get(a, id.ubtr);
  sl.utyp = Get(a, id.utyp);
  sl.cur = sl.last = -1;
  sl.step = 1;
  sl.loaded = i;
  sl.sorted = (sl.styp & 1) != 0 && sl.nkey >= 1 && sl.nkey <= kDmMaxKey;
  sl.sortStart = true;
  if (sl.sorted) {
    sl.lastKey.fill(kD1bLow);
    sl.lastSeq = 0;
  }
}

bool LoadedIs(const DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype) {
  return sl.loaded != 0 && sl.type == itype && sl.dir == idir && sl.dir2 == idir2;
}

// Find and load the list of the type (IDIR -1: under any directory).
bool FindList(DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype) {
  if (LoadedIs(sl, idir, idir2, itype)) return true;
  const DmIds& id = Id();
  for (std::int32_t i = 1; i <= Lists(sl.nlists); ++i) {
    if (Get(sl.iset, id.typs) != itype) continue;
    if (idir != -1 && (Get(sl.iset, id.idir) != idir || Get(sl.iset, id.idr2) != idir2)) continue;
    LoadList(sl, i);
    return true;
  }
  return false;
}

// The record's list of exactly the triple, without loading it.
bool HasExact(const DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype) {
  if (LoadedIs(sl, idir, idir2, itype)) return true;
  const DmIds& id = Id();
  return Lists(sl.nlists) >= 1 && Get(sl.iset, id.typs) == itype && Get(sl.iset, id.idir) == idir &&
         Get(sl.iset, id.idr2) == idir2;
}

bool HasType(const DmSlot& sl, std::int32_t itype) {
  return Lists(sl.nlists) >= 1 && Get(sl.iset, Id().typs) == itype;
}

void DropSort(DmSlot& sl) {
  if (sl.styp == 0) return;
  const DmIds& id = Id();
  sl.sorted = false;
  if (sl.sbtr != -1) D1BFRE(sl.sbtr);
  if (sl.ubtr != -1) D1BFRE(sl.ubtr);
  sl.sbtr = sl.ubtr = -1;
  sl.styp = sl.utyp = 0;
  Put(sl.iset, id.sbtr, -1);
  Put(sl.iset, id.styp, 0);
  Put(sl.iset, id.ubtr, -1);
  Put(sl.iset, id.utyp, 0);
}

// Declare the set's one list; a second is a system error.
void Declare(DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype) {
  if (sl.nlists >= 1) OneTypeOnly();
  const DmIds& id = Id();
  const std::int32_t a = sl.iset;
  sl.nlists = 1;
  Put(a, id.typs, itype);
  Put(a, id.idir, idir);
  Put(a, id.idr2, idir2);
  Put(a, id.narr, 0);
  Put(a, id.cmpl, -1);
  Put(a, id.tyid, 1);
  Put(a, id.nkey, 0);
  Put(a, id.btre, -1);
  Put(a, id.sbtr, -1);
  Put(a, id.styp, 0);
  Put(a, id.ubtr, -1);
  Put(a, id.utyp, 0);
}

// A fresh object tree for a list whose count is 0.
bool FreshTree(DmSlot& sl) {
  if (sl.btre != -1) D1BFRE(sl.btre);
  sl.btre = -1;
  D1BCRE(0, 1, sl.btre);
  Put(sl.iset, Id().btre, sl.btre);
  return sl.btre != -1;
}

// List the address in the loaded list's tree; the change of the count.
std::int32_t Insert(DmSlot& sl, std::int32_t iadr) {
  if (sl.narr == 0 && !FreshTree(sl)) return 0;
  std::int32_t count = 0;
  const std::int32_t key[1] = {iadr};
  D1BPUT(sl.btre, key, 0, count);
  return count;
}
std::int32_t Remove(DmSlot& sl, std::int32_t iadr) {
  std::int32_t count = 0, tb = 0;
  const std::int32_t key[1] = {iadr};
  D1BDEL(sl.btre, key, tb, count);
  return count;
}

void CountChanged(DmSlot& sl, std::int32_t delta) {
  if (delta == 0) return;
  sl.narr += delta;
  Put(sl.iset, Id().narr, sl.narr);
  DropSort(sl);
}

void AddObject(DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
               std::int32_t iadr) {
  if (!FindList(sl, idir, idir2, itype)) {
    if (HasType(sl, itype)) OneTypeOnly();
    // A set without a list takes the object's type as its list.
    if (Lists(sl.nlists) != 0 || idir == -1) return;
    Declare(sl, idir, idir2, itype);
    if (!FindList(sl, idir, idir2, itype)) return;
  }
  std::int32_t delta = 0;
  if (!sl.cmpl)
    delta = Insert(sl, iadr);
  else if (sl.narr > 0)
    delta = Remove(sl, iadr);
  CountChanged(sl, delta);
}

void RemoveObject(DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
                  std::int32_t iadr) {
  if (!FindList(sl, idir, idir2, itype)) return;
  std::int32_t delta = 0;
  if (!sl.cmpl) {
    if (sl.narr > 0) delta = Remove(sl, iadr);
  } else {
    delta = Insert(sl, iadr);
  }
  CountChanged(sl, delta);
}

// Empty (FILL false) or fill (every record of the type) the matching lists.
void ClearOrFill(DmSlot& sl, std::int32_t idir, std::int32_t idir2, std::int32_t itype, bool fill) {
  const DmIds& id = Id();
  for (std::int32_t i = 1; i <= Lists(sl.nlists); ++i) {
    if (Get(sl.iset, id.typs) != itype) continue;
    if (idir != -1 && (Get(sl.iset, id.idir) != idir || Get(sl.iset, id.idr2) != idir2)) continue;
    LoadList(sl, i);
    if (sl.narr != 0) {
      if (sl.btre != -1) D1BFRE(sl.btre);
      sl.narr = 0;
      sl.btre = -1;
      Put(sl.iset, id.narr, 0);
      Put(sl.iset, id.btre, -1);
    }
    DropSort(sl);
    Put(sl.iset, id.cmpl, fill ? 0 : -1);
    sl.cmpl = fill;
    if (idir != -1) break;
  }
}

bool Listed(const DmSlot& sl, std::int32_t iadr) {
  std::int32_t tb = 0, adr = 0, found = 0;
  const std::int32_t key[1] = {iadr};
  D1BGET(sl.btre, key, tb, adr, found);
  return (found & 1) != 0;
}

// A table the complement walk can step along.
bool WalkableTable(std::int32_t itype) {
  return itype >= 1 && itype <= CurMxtab() && Tab(itype, kIcode) != 0;
}

// Next object of the loaded list, -1 at the end.
std::int32_t Next(DmSlot& sl) {
  if (sl.sorted) {
    std::array<std::int32_t, kDmMaxKey> key{};
    std::int32_t tb = sl.lastSeq, adr = -1, found = 0;
    const std::span<std::int32_t> out(key.data(), static_cast<std::size_t>(sl.nkey));
    if (sl.sortStart)
      D1BFST(sl.sbtr, out, tb, adr, found);
    else
      D1BNXT(sl.sbtr, std::span<const std::int32_t>(sl.lastKey.data(), out.size()), tb, out, adr, found);
    if (!(found & 1)) return -1;
    sl.sortStart = false;
    sl.lastKey = key;
    sl.lastSeq = tb;
    return adr;
  }
  if (!sl.cmpl) {
    if (sl.step > sl.narr) return -1;
    std::int32_t key[1] = {sl.last}, out[1] = {-1}, tb = 0, adr = 0, found = 0;
    D1BNXT(sl.btre, key, tb, out, adr, found);
    if (!(found & 1)) return -1;
    sl.last = out[0];
    sl.step += 1;
    return out[0];
  }
  if (!WalkableTable(sl.type)) return -1;
  std::int32_t nrec = 0;
  DSNREC(sl.type, nrec);
  // A chain that runs longer than the table's records is damaged.
  for (std::int32_t guard = 0; guard <= nrec; ++guard) {
    DSADAD(sl.type, JALLNX, sl.cur);
    if (sl.cur == -1) return -1;
    if (sl.narr <= 0 || !Listed(sl, sl.cur)) return sl.cur;
  }
  sl.cur = -1;
  return -1;
}

// Combine set 2 into set 1: its open slot when the caller holds it open
// (kept open, at its position), otherwise a slot of its own for the call.
struct Other {
  std::int32_t s = 0;
  bool mine = false;
  DmSlot saved;
};

bool OpenOther(std::int32_t iset2, Other& o) {
  if (iset2 == -1) {
    Say("CANNOT OPEN NONE-SET");
    return false;
  }
  if (const std::int32_t s = OpenSlot(iset2); s != 0) {
    o.s = s;
    o.saved = dmstate.slot[s];
    return true;
  }
  o.s = TakeFree(iset2);
  if (o.s == 0) {
    Say("TOO MANY OPENED SETS");
    return false;
  }
  o.mine = true;
  return true;
}

void CloseOther(Other& o) {
  if (o.mine) {
    Release(o.s);
  } else {
    dmstate.slot[o.s] = o.saved;
  }
}

}  // namespace

void DMINIT(std::string_view mode) {
  DmIds& id = dmstate.ids;
  struct F {
    std::int32_t DmIds::*id;
    const char* name;
    const char* text;
  };
  const F fields[] = {
      {&DmIds::ntyp, "DMNTYP", "Number of types in the set"},
      {&DmIds::typs, "DMTYPS", "Object type"},
      {&DmIds::idir, "DMIDIR", "Object directory"},
      {&DmIds::idr2, "DMIDR2", "Object directory sub-identificator"},
      {&DmIds::narr, "DMNARR", "Number of objects"},
      {&DmIds::cmpl, "DMCMPL", "Complement"},
      {&DmIds::tyid, "DMTYID", "Internal ident of typ/dir/dir2"},
      {&DmIds::btre, "DMBTRE", "B-Tree for objects"},
      {&DmIds::sbtr, "DMSBTR", "Sort B-tree"},
      {&DmIds::styp, "DMSTYP", "Sort type variable"},
      {&DmIds::nkey, "DMNKEY", "Number of values in sort key"},
      {&DmIds::ubtr, "DMUBTR", "Update B-tree"},
      {&DmIds::utyp, "DMUTYP", "Update type"},
  };
  if (mode == "INIT") {
    id = DmIds{};
    DSTAB(id.idtab, "DM", JINIT, "DS implementation of set");
    for (const F& f : fields) {
      std::int32_t iktab = JNONE;
      DSFLD(id.*f.id, f.name, JIVAR, iktab, JNONE, JNONE, JNONE, f.text);
    }
    std::int32_t iktab = 0;
    DSFLD(id.namFld, "SET.NAM", JCKEY, iktab, 100, JNONE, kNamLen, "Name of Set.");
    id.namTab = id.idtab;
    id.namKnown = true;
    id.known = true;
  } else if (mode == "RESTART") {
    DmIds found;
    bool all = true;
    for (const F& f : fields) all = GrupsField(f.name, JIVAR, found.idtab, found.*f.id) && all;
    found.known = all;
    id = found;
  }
  for (std::int32_t s = 1; s <= kDmSlots; ++s) dmstate.slot[s] = DmSlot{};
}

void DMCRES(std::int32_t& iset) {
  NeedIds();
  std::int32_t a = -1, st = 0;
  DSRECN(Id().idtab, a, st);
  if (st != 0 || a == -1) {
    iset = -1;
    return;
  }
  Put(a, Id().ntyp, 0);
  iset = a;
}

void DMADDT(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype) {
  WithSlot(iset, [&](DmSlot& sl) { Declare(sl, idir, idir2, itype); });
}

void DMADDO(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t iadr) {
  WithSlot(iset, [&](DmSlot& sl) { AddObject(sl, idir, idir2, itype, iadr); });
}

void DMREMO(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t iadr) {
  WithSlot(iset, [&](DmSlot& sl) { RemoveObject(sl, idir, idir2, itype, iadr); });
}

void DMCLRT(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype) {
  WithSlot(iset, [&](DmSlot& sl) { ClearOrFill(sl, idir, idir2, itype, false); });
}

void DMNOBJ(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t& icmpl, std::int32_t& nobj) {
  icmpl = 0;
  nobj = 0;
  WithSlot(iset, [&](DmSlot& sl) {
    if (LoadedIs(sl, idir, idir2, itype)) {
      icmpl = sl.cmpl ? -1 : 0;
      nobj = sl.narr;
    } else if (HasExact(sl, idir, idir2, itype)) {
      icmpl = Get(iset, Id().cmpl) == 0 ? -1 : 0;
      nobj = Get(iset, Id().narr);
    }
  });
}

void DMMEMB(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t iadr, std::int32_t& ismemb) {
  ismemb = 0;
  WithSlot(iset, [&](DmSlot& sl) {
    if (!FindList(sl, idir, idir2, itype)) return;
    bool member = false;
    if (!sl.cmpl)
      member = sl.narr > 0 && Listed(sl, iadr);
    else
      member = sl.narr == 0 || !Listed(sl, iadr);
    ismemb = member ? -1 : 0;
  });
}

void DMFIND(std::string_view name, std::int32_t itype, std::int32_t& iset, std::int32_t& found) {
  NeedIds();
  DmIds& id = dmstate.ids;
  if (!id.namKnown) {
    id.namTab = 0;
    id.namKnown = GrupsField("SET.NAM", JCKEY, id.namTab, id.namFld);
  }
  found = 0;
  if (!id.namKnown) return;
  std::int32_t nrec = 0;
  DSNREC(id.namTab, nrec);
  if (nrec == 0) return;
  // The key is looked up at the field's length, so that a short name is
  // never a short key.
  strlib::FText<kNamLen> buf(name);
  std::int32_t p = 0, a = -1;
  DSKEYC(id.namTab, id.namFld, buf.view(), p, a);
  if (a == -1) return;
  iset = a;
  const std::string_view want = strlib::Trimmed(name);
  // Positions beyond the table's records end the search.
  for (std::int32_t guard = 0; guard <= nrec && buf.trimmed() == want; ++guard) {
    const std::int32_t s = OpenSlot(a);
    const std::int32_t nl = s != 0 ? dmstate.slot[s].nlists : Get(a, id.ntyp);
    if (Lists(nl) >= 1 && Get(a, id.typs) == itype) {
      found = -1;
      return;
    }
    p += 1;
    if (p > nrec) return;
    DSADIX(id.namTab, id.namFld, JNONE, p, a);
    if (a == -1) return;
    iset = a;
    std::int32_t n = kNamLen;
    DSCV01(JGET, id.namTab, a, id.namFld, buf.span(), n);
  }
}

void DMUNIO(std::int32_t iset1, std::int32_t iset2) {
  if (iset1 == iset2) return;   // a set united with itself stays as it is
  WithSlot(iset1, [&](DmSlot& s1) {
    Other o;
    if (!OpenOther(iset2, o)) return;
    DmSlot& s2 = dmstate.slot[o.s];
    for (std::int32_t i = 1; i <= Lists(s2.nlists); ++i) {
      LoadList(s2, i);
      const std::int32_t type = s2.type, dir = s2.dir, dir2 = s2.dir2;
      if (!HasExact(s1, dir, dir2, type)) Declare(s1, dir, dir2, type);
      if (s2.cmpl && s2.narr == 0) {
        ClearOrFill(s1, dir, dir2, type, true);
        continue;
      }
      // Bounded by what set 2 can return: its count, or its table's chain.
      for (std::int32_t adr = Next(s2); adr != -1; adr = Next(s2)) AddObject(s1, dir, dir2, type, adr);
    }
    CloseOther(o);
  });
}

void DMDIFF(std::int32_t iset1, std::int32_t iset2) {
  WithSlot(iset1, [&](DmSlot& s1) {
    if (iset1 == iset2) {
      // A set without itself is empty.
      if (Lists(s1.nlists) >= 1) ClearOrFill(s1, -1, 0, Get(iset1, Id().typs), false);
      return;
    }
    Other o;
    if (!OpenOther(iset2, o)) return;
    DmSlot& s2 = dmstate.slot[o.s];
    for (std::int32_t i = 1; i <= Lists(s1.nlists); ++i) {
      LoadList(s1, i);
      DropSort(s1);
      const std::int32_t type = s1.type, dir = s1.dir, dir2 = s1.dir2;
      if (HasExact(s2, dir, dir2, type)) {
        LoadList(s2, 1);
        if (s2.cmpl && s2.narr == 0) {
          ClearOrFill(s1, dir, dir2, type, false);
          continue;
        }
      }
      if (!HasType(s2, type)) continue;
      LoadList(s2, 1);
      // Objects of set 2 under another directory find no list in set 1.
      for (std::int32_t adr = Next(s2); adr != -1; adr = Next(s2))
        RemoveObject(s1, s2.dir, s2.dir2, s2.type, adr);
    }
    CloseOther(o);
  });
}

void DMDELS(std::int32_t& iset) {
  if (iset == -1) return;
  bool temp = false;
  const std::int32_t s = SlotFor(iset, temp);
  if (s == 0) return;
  DmSlot& sl = dmstate.slot[s];
  for (std::int32_t i = 1; i <= Lists(sl.nlists); ++i) {
    LoadList(sl, i);
    if (sl.btre != -1) D1BFRE(sl.btre);
    sl.btre = -1;
    DropSort(sl);
  }
  // The slot is freed without writing the record, which goes.
  sl = DmSlot{};
  DSRECD(Id().idtab, iset);
  iset = -1;
}

void DMSORT(std::int32_t iset, std::int32_t idir, std::int32_t idir2, std::int32_t itype,
            std::int32_t nkey, std::int32_t ascend, std::int32_t /*unused*/, DmKeyFunction keyfun,
            void* usrarg) {
  WithSlot(iset, [&](DmSlot& sl) {
    sl.loaded = 0;   // loaded afresh, so that its walk starts at the beginning
    if (!FindList(sl, idir, idir2, itype)) return;
    const bool up = (ascend & 1) != 0;
    const std::int32_t styp = up ? 3 : 5;
    // A sort of the same key length and direction stands; another request
    // builds the tree again.
    if ((sl.styp & 1) != 0 && sl.nkey == nkey && sl.styp == styp) return;
    if (nkey < 1 || nkey > kDmMaxKey || keyfun == nullptr) return;
    DropSort(sl);
    std::int32_t root = -1;
    D1BCRE(1, nkey, root);
    if (root == -1) return;
    const std::span<std::int32_t> keys(sl.keys.data(), static_cast<std::size_t>(nkey));
    const std::int32_t dir = sl.dir, dir2 = sl.dir2, type = sl.type;
    for (std::int32_t adr = Next(sl); adr != -1; adr = Next(sl)) {
      std::ranges::fill(keys, 0);
      keyfun(dir, dir2, type, adr, usrarg, keys);
      // Negated in 64 bits: the lowest integer has no negative of its own.
      if (!up)
        for (std::int32_t& k : keys)
          k = static_cast<std::int32_t>(std::clamp<std::int64_t>(-std::int64_t{k}, -JMXINT - 1, JMXINT));
      std::int32_t count = 0;
      D1BPUT(root, keys, adr, count);
    }
    const DmIds& id = Id();
    sl.sbtr = root;
    sl.styp = styp;
    sl.nkey = nkey;
    Put(iset, id.sbtr, root);
    Put(iset, id.styp, styp);
    Put(iset, id.nkey, nkey);
  });
}

void DMOPEN(std::int32_t iset) {
  NeedIds();
  if (iset == -1) {
    Say("CANNOT OPEN NONE-SET");
    return;
  }
  if (OpenSlot(iset) != 0) {
    Say("SET ALREADY OPENED");
    return;
  }
  if (TakeFree(iset) == 0) Say("TOO MANY OPENED SETS");
}

bool DmSetOpen(std::int32_t iset) { return iset != -1 && OpenSlot(iset) != 0; }

void DMSELT(std::int32_t iset, std::int32_t itype) {
  const std::int32_t s = iset == -1 ? 0 : OpenSlot(iset);
  if (s == 0) {
    Say("SET NOT OPEN");
    return;
  }
  DmSlot& sl = dmstate.slot[s];
  for (std::int32_t i = 1; i <= Lists(sl.nlists); ++i) {
    if (Get(iset, Id().typs) == itype) {
      LoadList(sl, i);
      return;
    }
  }
  sl.loaded = 0;
  sl.type = sl.dir = sl.dir2 = -1;
  sl.narr = 0;
  sl.ident = 0;
  sl.cmpl = false;
  sl.sorted = false;
}

void DMNEXT(std::int32_t iset, std::int32_t& idir, std::int32_t& idir2, std::int32_t& itype,
            std::int32_t& iadr) {
  const std::int32_t s = iset == -1 ? 0 : OpenSlot(iset);
  if (s == 0) {
    Say("SET NOT OPEN");
    idir = idir2 = itype = iadr = -1;
    return;
  }
  DmSlot& sl = dmstate.slot[s];
  if (sl.loaded == 0) {
    itype = 0;
    idir = -1;
    iadr = -1;
    return;
  }
  idir = sl.dir;
  idir2 = sl.dir2;
  itype = sl.type;
  iadr = Next(sl);
}

void DMCLOS(std::int32_t iset) {
  const std::int32_t s = iset == -1 ? 0 : OpenSlot(iset);
  if (s == 0) {
    Say("SET NOT OPEN");
    return;
  }
  Release(s);
}

void GrupsResetForTest() {
  dmstate = DmState{};
  D1bResetForTest();
}

}  // namespace ds
