// Reading a damaged model database from end to end, and building the valid
// database the damage starts from.
//
// The walk opens the file as the program would and then reads everything
// the file claims to hold.  What the library itself refuses as an
// impossible state ends the program through its fatal path; here that exit
// is turned into a return to the walk's caller, so that one damaged file is
// one finished call.  Every loop of the walk is bounded by the counts the
// library reports and by a fixed budget of steps, so that a chain or a tree
// that runs in a circle ends the walk rather than the fuzzer.
#include "fuzz/dsfuzz.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace dsfuzz {
namespace {

using namespace ds;

// The library's exit, caught at the top of one input.
struct Ended {
  // The code the library passed to its exit; WalkDatabase hands it on as exitStatus.
  int code;
};

constexpr std::int32_t kUnit = 9;
// Shared by all loops of the walk through Walk::Step, so nested loops draw on one total and not on
// 200000 each.
constexpr std::int64_t kBudget = 200000;   // steps of one input
constexpr std::size_t kBuffer = 20000;     // values read at once

// The state of one input's walk: the counts reported at its end and the buffers that each read
// overwrites. The buffers are sized once here, and their sizes are the limits handed to the
// library.
struct Walk {
  std::int64_t steps = 0;
  std::int64_t values = 0;
  std::int32_t status = 0;   // the first failure of a routine that returns one
  std::vector<std::int32_t> ints = std::vector<std::int32_t>(kBuffer);
  std::vector<float> reals = std::vector<float>(kBuffer);
  std::vector<double> doubles = std::vector<double>(kBuffer);
  std::vector<char> chars = std::vector<char>(4 * kBuffer);

  // True for the first 200000 calls and false from then on. As the count never goes back, each
  // enclosing loop also ends at its next check, and the walk unwinds by itself.
  bool Step() { return ++steps <= kBudget; }
  // Keep the first non-zero status; true when E is 0.
  bool Ok(std::int32_t e) {
    // Later failures do not replace the first, which is usually the one that explains the rest.
    if (e != 0 && status == 0) status = e;
    return e == 0;
  }
};

// Puts the process-wide state of the file, message and database layers back to its start. It runs
// before a walk, so that nothing of an earlier input shows, and after it, as a walk cut short by
// Ended leaves that state half used.
void Fresh() {
  platform::fio::FioResetForTest();
  notika::MsgResetForTest();
  int nstars = 5, mstaru = 2;
  notika::MSGINI(6, nstars, mstaru);
  utilka::AUXWCL();
  DsResetForTest();
  GrupsResetForTest();
}

std::string FieldName(std::int32_t f) {
  // The dictionary holds a name as four integer words from kNmfld on; they are unpacked into 16
  // characters and the padding is cut off.
  std::array<std::int32_t, 4> w{};
  for (int k = 0; k < 4; ++k) w[static_cast<std::size_t>(k)] = Fld(f, kNmfld + k);
  strlib::FText<16> name;
  utilka::AUXI2C(name.span(), w, 4);
  return std::string(name.trimmed());
}

// The values of one dynamic-array field, in pieces of the buffer.
void ReadDynamic(Walk& w, std::int32_t t, std::int32_t a, std::int32_t f, std::int32_t kind) {
  std::int32_t nval = 0;
  DEDYNV(t, a, f, nval);
  const std::int32_t room = static_cast<std::int32_t>(kBuffer);
  // Positions count from 1. With 45000 values the pieces start at 1, 20001 and 40001 and ask for
  // 20000, 20000 and 5000 values. A count of zero or less, which a damaged header may give, reads
  // nothing.
  for (std::int32_t start = 1; start <= nval && w.Step(); start += room) {
    std::int32_t n = std::min(room, nval - start + 1);
    if (kind == JIARD) {
      DEDYIA(JGET, t, a, f, start, n, w.ints);
    } else if (kind == JRARD) {
      DEDYAR(JGET, t, a, f, start, n, w.reals);
    } else if (kind == JCARD) {
      // At most 16 texts of 80 characters are asked for in one call, which takes 1280 characters
      // of the buffer.
      n = std::min(n, 16);
      DEDYAC(JGET, t, a, f, start, n, DsTexts{std::span<char>(w.chars).first(16 * 80), 80});
    } else {
      return;
    }
    // A negative count must not lower the total.
    w.values += std::max(n, 0);
  }
}

// Every field of record A of table T.
void ReadRecord(Walk& w, std::int32_t t, std::int32_t a) {
  const std::int32_t mxfld = CurMxfld();
  const std::int32_t big = static_cast<std::int32_t>(kBuffer);
  std::int32_t f = Tab(t, kIffld);
  // The fields of a table form a chain from kIffld through kInfld. Both links come from the file,
  // so the number is checked against 1 ... mxfld before the dictionary is indexed with it, and
  // guard ends a chain that runs in a circle after mxfld fields.
  for (std::int32_t guard = 0; f >= 1 && f <= mxfld && guard < mxfld && w.Step(); ++guard) {
    const std::int32_t kind = Fld(f, kKdfld);
    const std::int32_t next = Fld(f, kInfld);
    // A link into another table's fields ends the chain: reading that field as part of this
    // table's record would mix two layouts.
    if (Fld(f, kIdtbf) != t) break;
    std::int32_t n = 0, nchr = 0, iv = 0;
    float rv = 0;
    double dv = 0;
    switch (kind) {
      case JIVAR: case JIKEY: case JAVAR: case JAKEY: DSIV01(JGET, t, a, f, iv); break;
      // The array reads pass the buffer's size as the limit and get the number of values back in
      // n, so a length claimed by the file is measured against the room there is.
      case JIARF: case JIARV: case JIAKY: case JIAK2: case JAARF: case JAARV: case JAAKY: case JAAK2:
        DSIA01(JGET, t, a, f, w.ints, big, n);
        break;
      case JRVAR: DSRV01(JGET, t, a, f, rv); break;
      case JRARF: case JRARV: DSRA01(JGET, t, a, f, w.reals, big, n); break;
      case JDVAR: DSDV01(JGET, t, a, f, dv); break;
      case JDARF: case JDARV: DSDA01(JGET, t, a, f, w.doubles, big, n); break;
      case JCVAF: case JCVAV: case JCKEY:
        DSCV01(JGET, t, a, f, std::span<char>(w.chars), nchr);
        break;
      case JCAFF: case JCAVF: {
        // The text length comes from the file and is a divisor below, so it is held within 1 ...
        // 80: a length of 0 would divide by zero. With length 12 the 80000 characters give room
        // for 6666 texts.
        const std::int32_t len = std::clamp(Fld(f, kLsfld), 1, 80);
        DSCA01(JGET, t, a, f, DsTexts{std::span<char>(w.chars), len},
               static_cast<std::int32_t>(w.chars.size()) / len, n, nchr);
        break;
      }
      // Kinds without a reader here are passed over, and the chain goes on with the next field.
      default: break;
    }
    w.values += 1;
    // A dynamic-array field is a header of six integers; its kind is in the
    // dictionary.
    if (kind == JIARF && Fld(f, kLafld) == 6) {
      // An ordinary array of six integers looks the same, so the field is looked up by name. Only
      // when the lookup leads back to this very table and field is its kind used; a damaged name
      // could otherwise lead to a different field.
      std::int32_t dt = -1, df = -1, dk = -1, ierr = 0;
      DSFLID(FieldName(f), dt, df, dk, ierr);
      if (ierr == 0 && dt == t && df == f) ReadDynamic(w, t, a, f, dk);
    }
    f = next;
  }
}

// Records of a key field's index in key order, and each found again by its key.
void ReadKeys(Walk& w, std::int32_t t, std::int32_t norec) {
  const std::int32_t mxfld = CurMxfld();
  std::int32_t f = Tab(t, kIffld);
  for (std::int32_t guard = 0; f >= 1 && f <= mxfld && guard < mxfld && w.Step(); ++guard) {
    const std::int32_t kind = Fld(f, kKdfld);
    if (Fld(f, kIdtbf) != t) break;
    if (IsKeyKind(kind)) {
      const bool two = IsTwoIndexKind(kind);
      // Positions in the index run from 1 to the number of records the table reports; the step
      // budget cuts this short when a damaged count is huge.
      for (std::int32_t p = 1; p <= norec && w.Step(); ++p) {
        std::int32_t a = -1;
        DSADIX(t, f, two ? JFORWD : JNONE, p, a);
        // No record stands at this position; the following ones are still tried.
        if (a == -1) continue;
        std::int32_t ipos = 0, found = -1;
        // Only single integer, address and text keys are searched for again. For other key kinds
        // the walk reads the index entry and goes no further.
        if (kind == JIKEY || kind == JAKEY) {
          std::int32_t v = 0;
          DSIV01(JGET, t, a, f, v);
          DSKEYI(t, f, v, ipos, found);
        } else if (kind == JCKEY) {
          std::int32_t nchr = 0;
          std::array<char, JMXCKY> text{};
          DSCV01(JGET, t, a, f, text, nchr);
          DSKEYC(t, f, std::string_view(text.data(), text.size()), ipos, found);
        }
        w.values += 1;
      }
    }
    f = Fld(f, kInfld);
  }
}

// Each record of table T in chain order, at most as many as it counts.
template <class Visit>
std::int32_t ForEachRecord(Walk& w, std::int32_t t, Visit&& visit) {
  std::int32_t norec = 0;
  DSNREC(t, norec);
  // Starting from -1, each DSADAD call replaces the address with that of the next record, and -1
  // comes back at the end of the chain.
  std::int32_t a = -1;
  // One turn more than the count, to see the end: with three records the fourth call gives -1 and
  // stops the loop.
  for (std::int32_t i = 0; i <= norec && w.Step(); ++i) {
    DSADAD(t, JALLNX, a);
    if (a == -1) break;
    visit(a);
  }
  // This is the count the table reports, not the number of records visited; ReadKeys uses it as
  // its range of positions.
  return norec;
}

void ReadTables(Walk& w) {
  const std::int32_t mxtab = CurMxtab();
  for (std::int32_t t = 1; t <= mxtab && w.Step(); ++t) {
    // A code of 0 marks a table number with nothing to read.
    if (Tab(t, kIcode) == 0) continue;
    const bool appl = Tab(t, kIcode) == JAPPL;
    // Every table left has its record chain followed, but fields and keys are read only for JAPPL
    // tables.
    const std::int32_t norec = ForEachRecord(w, t, [&](std::int32_t a) {
      if (appl) ReadRecord(w, t, a);
    });
    if (appl) ReadKeys(w, t, norec);
  }
}

void ReadSets(Walk& w) {
  std::int32_t dm = 0, typs = -1, nam = -1;
  // The lookup also gives the number of the table that holds the sets, in dm. Without this field
  // there are no sets to read, while a missing name field only skips the search by name.
  if (!GrupsField("DMTYPS", JIVAR, dm, typs)) return;
  const bool named = GrupsField("SET.NAM", JCKEY, dm, nam);
  DMINIT("RESTART");
  D1BINI("RESTART");
  ForEachRecord(w, dm, [&](std::int32_t s) {
    std::int32_t type = 0;
    DSIV01(JGET, dm, s, typs, type);
    DMOPEN(s);
    DMSELT(s, type);
    // The end of a set is known only by the address -1, so the step budget alone stops a set whose
    // members run in a circle. DMCLOS below is reached either way.
    while (w.Step()) {
      std::int32_t d = 0, d2 = 0, t = 0, adr = 0;
      DMNEXT(s, d, d2, t, adr);
      if (adr == -1) break;
      std::int32_t m = 0;
      DMMEMB(s, d, d2, t, adr, m);
      w.values += 1;
    }
    DMCLOS(s);
    std::int32_t cmpl = 0, nobj = 0;
    DMNOBJ(s, -1, 0, type, cmpl, nobj);
    if (named) {
      std::array<char, 8> name{};
      std::int32_t nchr = 0, iset = -1, found = 0;
      DSCV01(JGET, dm, s, nam, name, nchr);
      DMFIND(std::string_view(name.data(), name.size()), type, iset, found);
    }
  });
}

void ReadFile(Walk& w, const std::string& path) {
  // A small common block of 16 pages: the seed needs a few, and a fresh
  // block for every input is most of an input's cost.
  DSINIT(10, 4, 4, 8, 3, 6, 6, 16 * JLNPAG);
  // Filled in by the open call: mxdir is the number of directories the file claims, and e the
  // status.
  std::int32_t mxdir = 0, e = 0;
  DSDBFO(kUnit, JOLD, path, mxdir, e);
  if (!w.Ok(e)) return;
  // The claimed number of directories is capped at 10.
  for (std::int32_t d = 1; d <= std::min(mxdir, 10) && w.Step(); ++d) {
    strlib::FText<80> title;
    std::int32_t idef = -1, mx = 0;
    DSDIRI(kUnit, d, title.span(), idef, mx, e);
    // A directory that fails, or whose idef is not 0, is skipped and the next one tried, so one
    // bad directory does not hide the others.
    if (!w.Ok(e) || idef != 0) continue;
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
    DSDIRO(kUnit, d, JOLDRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, e);
    if (!w.Ok(e)) continue;
    ReadTables(w);
    ReadSets(w);
    DSDIRS(kUnit, d, 3, e);
    // Called only to keep a failure in the status; the walk goes on regardless.
    w.Ok(e);
  }
  DSDBFS(0, 0, e);
  w.Ok(e);
}

// The scratch file of this process.
std::string ScratchPath() {
  // The process number keeps fuzzers running side by side from writing over each other's file.
  return "/tmp/dsfuzz_" + std::to_string(::getpid()) + ".MOD";
}

}  // namespace

Outcome WalkDatabase(const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchPath();
  {
    // The inner block closes the stream, and so flushes the bytes, before the library opens the
    // file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Fresh();
  // Throwing leaves the library's fatal path from the middle of its calls, up to the catch below.
  // The hook must not return, and it must be in place before the file is opened.
  platform::sys::SetExitHook([](int code) { throw Ended{code}; });
  // Declared outside the try block, so that the values counted and the status kept before an exit
  // are still there to report.
  Walk w;
  Outcome out;
  try {
    ReadFile(w, path);
  } catch (const Ended& end) {
    // The library reported the file and took its way out.
    out.ended = true;
    out.exitStatus = end.code;
  }
  // Taken away before anything else runs: an Ended thrown after this point would find no handler.
  platform::sys::SetExitHook(nullptr);
  Fresh();
  std::remove(path.c_str());
  std::remove((path + ".bak").c_str());
  out.values = w.values;
  out.status = w.status;
  return out;
}

std::int64_t ReadDatabase(const std::uint8_t* data, std::size_t size) {
  return WalkDatabase(data, size).values;
}

namespace {

// Numbers of the seed's tables and fields. Declare fills them in, Fill writes records through
// them, and SortKey gets them through its usr pointer.
struct Seed {
  std::int32_t mat = 0, matNam = 0, matIdx = 0, matE = 0, matRho = 0, matV = 0, matTxt = 0;
  std::int32_t matInt = 0, matRea = 0, matChr = 0;
  std::int32_t mem = 0, memMat = 0, memPos = 0, memTag = 0;
  std::int32_t sec = 0, secVal = 0, secNam = 0, secPts = 0, secAdr = 0;
};

// Called back by DMSORT with the Seed as usr. It gives one key, the material's MAT.IDX, so the
// sort below must ask for one key.
void SortKey(std::int32_t, std::int32_t, std::int32_t, std::int32_t iadr, void* usr,
             std::span<std::int32_t> keys) {
  const Seed& s = *static_cast<const Seed*>(usr);
  DSIV01(JGET, s.mat, iadr, s.matIdx, keys[0]);
}

// Between them the fields have kinds that reach each of the eight read routines of ReadRecord and
// all three of ReadDynamic, so damage to the seed can touch every branch.
void Declare(Seed& s) {
  std::int32_t e = 0, none = JNONE, key = 0;
  DEDIDT(e);
  DEDYDT(e);
  DMINIT("INIT");
  D1BINI("INIT");
  DSTAB(s.mat, "MAT", JINIT, "Materials");
  // Set back to 0 before each key field, so that nothing the previous call left in the variable is
  // passed on.
  key = 0;
  DSFLD(s.matNam, "MAT.NAM", JCKEY, key, 100, JNONE, 8, "Name");
  key = 0;
  DSFLD(s.matIdx, "MAT.IDX", JIKEY, key, 100, JNONE, JNONE, "Number");
  DSFLD(s.matE, "MAT.E", JRVAR, none, JNONE, JNONE, JNONE, "Young's modulus");
  DSFLD(s.matRho, "MAT.RHO", JDVAR, none, JNONE, JNONE, JNONE, "Density");
  DSFLD(s.matV, "MAT.V", JIARF, none, JNONE, 3, JNONE, "Flags");
  DSFLD(s.matTxt, "MAT.TXT", JCVAF, none, JNONE, JNONE, 12, "Remark");
  DEDYFL(s.matInt, "MAT.INT", JIARD, "Integers");
  DEDYFL(s.matRea, "MAT.REA", JRARD, "Reals");
  DEDYFL(s.matChr, "MAT.CHR", JCARD, "Texts");
  DSTAB(s.mem, "MEM", JINIT, "Members");
  DSFLD(s.memMat, "MEM.MAT", JAVAR, none, JNONE, JNONE, JNONE, "Material");
  key = 0;
  DSFLD(s.memPos, "MEM.POS", JIAKY, key, 100, 2, JNONE, "Position");
  DSFLD(s.memTag, "MEM.TAG", JCAFF, none, JNONE, 2, 4, "Tags");
  DSTAB(s.sec, "SEC", JINIT, "Sections");
  DSFLD(s.secVal, "SEC.VAL", JRARV, none, JNONE, JNONE, JNONE, "Values");
  DSFLD(s.secNam, "SEC.NAM", JCVAV, none, JNONE, JNONE, JNONE, "Name");
  DSFLD(s.secPts, "SEC.PTS", JDARV, none, JNONE, JNONE, JNONE, "Points");
  DSFLD(s.secAdr, "SEC.ADR", JAARV, none, JNONE, JNONE, JNONE, "Members");
}

// Returns 0, or the status of the first record that could not be made. Materials come first, then
// members, then sections, because members store the addresses of materials and sections those of
// members.
int Fill(Seed& s) {
  std::int32_t st = 0;
  std::vector<std::int32_t> mats;
  const char* names[] = {"STEEL", "ALU", "CONCRETE", "TITAN"};
  for (int i = 0; i < 4; ++i) {
    std::int32_t a = -1;
    DERECN(s.mat, a, st);
    if (st != 0) return st;
    std::string name = names[i];
    // The numbers run 40, 30, 20, 10, so the order by key is the reverse of the order of creation.
    std::int32_t n = static_cast<std::int32_t>(name.size()), idx = 40 - 10 * i, three = 3;
    DSCV01(JPUT, s.mat, a, s.matNam, name, n);
    DSIV01(JPUT, s.mat, a, s.matIdx, idx);
    float e = 2.1e5f / static_cast<float>(i + 1);
    double rho = 7850.0 - 1000.0 * i;
    DSRV01(JPUT, s.mat, a, s.matE, e);
    DSDV01(JPUT, s.mat, a, s.matRho, rho);
    std::array<std::int32_t, 3> v{i, i + 1, i + 2};
    DSIA01(JPUT, s.mat, a, s.matV, v, 3, three);
    std::string txt = "REMARK " + *strlib::TxtFromInt(i);
    n = static_cast<std::int32_t>(txt.size());
    DSCV01(JPUT, s.mat, a, s.matTxt, txt, n);
    // Only the first two materials get dynamic arrays, of 12 and 17 integers, so the walk meets
    // records with and without them.
    if (i < 2) {
      std::vector<std::int32_t> ints(12 + 5 * i);
      for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = static_cast<std::int32_t>(k * 7 + i);
      std::int32_t ni = static_cast<std::int32_t>(ints.size());
      DEDYIA(JAPP, s.mat, a, s.matInt, 0, ni, ints);
      std::vector<float> reals{1.5f, 2.5f, 3.5f};
      std::int32_t nr = 3;
      DEDYAR(JAPP, s.mat, a, s.matRea, 0, nr, reals);
      // Two texts of exactly eight characters each, padded with blanks to the width passed below.
      std::string texts = "FIRST   SECOND  ";
      std::int32_t nt = 2;
      DEDYAC(JAPP, s.mat, a, s.matChr, 0, nt, DsTexts{std::span<char>(texts), 8});
    }
    mats.push_back(a);
  }
  std::vector<std::int32_t> mems;
  for (int i = 0; i < 3; ++i) {
    std::int32_t a = -1;
    DSRECN(s.mem, a, st);
    if (st != 0) return st;
    std::int32_t m = mats[static_cast<std::size_t>(i)], two = 2, n = 2, c = 4;
    DSIV01(JPUT, s.mem, a, s.memMat, m);
    // The pairs are (0, 10), (1, 9) and (0, 8): the first number repeats, so the second is needed
    // to tell the keys apart.
    std::array<std::int32_t, 2> pos{i % 2, 10 - i};
    DSIA01(JPUT, s.mem, a, s.memPos, pos, 2, two);
    const std::string k = *strlib::TxtFromInt(i);
    std::string tags = "T" + k + "  X" + k + "  ";
    DSCA01(JPUT, s.mem, a, s.memTag, DsTexts{std::span<char>(tags), 4}, 2, n, c);
    mems.push_back(a);
  }
  for (int i = 0; i < 2; ++i) {
    // One size for each field in fld, in the same order: 3 or 4 reals, 8 characters, 2 points and
    // 2 addresses. The counts written below must stay within them.
    const std::int32_t size[4] = {3 + i, 8, 2, 2};
    const std::int32_t fld[4] = {s.secVal, s.secNam, s.secPts, s.secAdr};
    std::int32_t a = -1;
    DSRECV(s.sec, 4, size, fld, a, st);
    if (st != 0) return st;
    std::vector<float> val{1.0f, 2.0f, 3.0f, 4.0f};
    std::int32_t nv = 3 + i, nn = 6, np = 2, na = 2;
    DSRA01(JPUT, s.sec, a, s.secVal, val, nv, nv);
    std::string nam = "PIPE" + *strlib::TxtFromInt(i) + " ";
    DSCV01(JPUT, s.sec, a, s.secNam, nam, nn);
    std::vector<double> pts{0.25, 0.75};
    DSDA01(JPUT, s.sec, a, s.secPts, pts, np, np);
    // The first section refers to members 0 and 1, the second to members 0 and 2.
    std::vector<std::int32_t> adr{mems[0], mems[static_cast<std::size_t>(i + 1)]};
    DSIA01(JPUT, s.sec, a, s.secAdr, adr, na, na);
  }

  // Sets: plain, sorted, and a complement with one record excluded.
  std::int32_t dmtab = -1, k = 0, ierr = 0, cmpl = -1;
  // These fields belong to the set tables and not to Seed, so they are found by name; both lookups
  // set dmtab.
  DSFLID("DMCMPL", dmtab, cmpl, k, ierr);
  std::int32_t nam = -1;
  DSFLID("SET.NAM", dmtab, nam, k, ierr);
  auto named = [&](std::int32_t iset, std::string name) {
    std::int32_t n = static_cast<std::int32_t>(name.size());
    DSCV01(JPUT, dmtab, iset, nam, name, n);
  };
  std::int32_t plain = -1, sorted = -1, all = -1;
  DMCRES(plain);
  DMADDT(plain, 1, 0, s.mat);
  // Added out of creation order and without the second material, so the set differs from a plain
  // list of the table.
  for (std::int32_t a : {mats[2], mats[0], mats[3]}) DMADDO(plain, 1, 0, s.mat, a);
  named(plain, "SOME");
  DMCRES(sorted);
  DMADDT(sorted, 1, 0, s.mat);
  for (std::int32_t a : mats) DMADDO(sorted, 1, 0, s.mat, a);
  DMSORT(sorted, 1, 0, s.mat, 1, -1, 0, SortKey, &s);
  named(sorted, "BYINDEX");
  DMCRES(all);
  DMADDT(all, 1, 0, s.mem);
  std::int32_t zero = 0;
  // Written before the removal, which relies on the set being a complement: no member is added,
  // and taking out the second leaves the first and third.
  DSIV01(JPUT, dmtab, all, cmpl, zero);
  DMREMO(all, 1, 0, s.mem, mems[1]);
  named(all, "NOTONE");
  return 0;
}

}  // namespace

// Returns 0 when the database is made, otherwise the first failing status. An old file of this
// name goes first, as the database is opened as new. No exit hook is set here, so a fatal stop of
// the library is not turned into a return.
int MakeSeed(const std::string& path) {
  std::remove(path.c_str());
  Fresh();
  DSINIT(10, 4, 4, 8, 3, 6, 6, 1 << 19);
  std::int32_t mxdir = 2, e = 0;
  DSDBFO(kUnit, JNEW, path, mxdir, e);
  if (e != 0) return e;
  strlib::FText<80> title("Directory 1 for Common Superelement Data");
  std::int32_t mxtab = 24, mxfld = 64, msdir = 8 * JLNPAG;
  DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, e);
  if (e != 0) return e;
  Seed s;
  Declare(s);
  DSDIRU(kUnit, 1, 0, 0, e);
  if (e != 0) return e;
  DEDCID(e);
  if (e != 0) return e;
  // Not checked at once: the file is closed and the state reset even when filling failed, and the
  // status of Fill then goes before that of the close.
  const int st = Fill(s);
  DSDBFS(0, 0, e);
  Fresh();
  std::remove((path + ".bak").c_str());
  return st != 0 ? st : e;
}

}  // namespace dsfuzz
