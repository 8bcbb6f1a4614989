// The material take-off: the segments of the members of the current
// selection collected in the take-off table MTO of a scratch directory
// (their brace ends shortened by the lengths inside the chords), then
// printed with the sums of length, outer and inner surface area and mass
// per pair of material and section, per material and for the selection.
// The print table PRIMTO is defined once per program run and kept
// (weights.h).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/weights.h"
#include "numlib/numlb.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

constexpr std::string_view kTakeOff = "PRIMTO";
// A member has at most this many segments.
constexpr std::int32_t kMaxSegments = 300;

constexpr std::array<weights::Field, 12> kTakeOffFields{{
    {1, "Material", "Name of material", "A", 0, true},
    {2, "Density", "Material density", "A", 9, true},
    {3, "Section", "Name of section", "A", 0, false},
    {4, "Sect-Area", "Cross-section area", "E", 0, false},
    {5, "Length", "Total length of members with material and section", "E", 0, false},
    {6, "Outer-Area", "Total outer surface area of members with material and section", "E", 0, false},
    {7, "Inner-Area", "Total inner surface area of members with material and section", "E", 0, false},
    {8, "Mass", "Total mass of members with material and section", "E", 0, false},
    {9, "Length", "Total length of members with material", "E", 0, false},
    {10, "Outer-Area", "Total outer surface area of members with material", "E", 0, false},
    {11, "Inner-Area", "Total inner surface area of members with material", "E", 0, false},
    {12, "Mass", "Total mass of members with material", "E", 0, false},
}};
constexpr weights::Layout kTakeOffLayout{kTakeOff, "Material Take-Off",
                                         "Grand Total  Total for current member selection",
                                         "Total for material", 9, 12, kTakeOffFields};

// Length, outer area, inner area and mass.
using Sums = std::array<float, 4>;

void Add(Sums& to, const Sums& s) {
  for (std::size_t k = 0; k < 4; ++k) to[k] += s[k];
}

}  // namespace

void MTOFIL(std::int32_t dirno, std::int32_t& status) {
  status = 0;
  const float eps = numlb::SMCONS(4);
  const dbx::Fld mat = dbx::Resolve("MEM.MAT"), sec = dbx::Resolve("MEM.SEC"),
                 len = dbx::Resolve("MEM.LEN"), jnt = dbx::Resolve("MEM.JNT");
  dbx::Fld sor, seg;
  {
    dbx::DirGuard scratch;
    scratch.set(dirno);
    sor = dbx::Resolve("MTO.SOR");
    seg = dbx::Resolve("MTO.SEG");
  }
  if (!mat.ok() || !sec.ok() || !len.ok() || !jnt.ok() || !sor.ok() || !seg.ok()) {
    status = -1;
    return;
  }
  std::int32_t st = 0;
  access::MEMFST(weights::kCurrentSelection, st);
  if (st == -1) {
    status = -1;
    return;
  }
  for (std::int32_t rec = 0; status == 0;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    const std::vector<std::string> mats = dbx::GetTexts(mat, rec, kMaxSegments, 8);
    const std::vector<std::string> secs = dbx::GetTexts(sec, rec, kMaxSegments, 8);
    std::vector<float> lens = dbx::GetReals(len, rec, kMaxSegments);
    const std::vector<std::int32_t> ends = dbx::GetInts(jnt, rec, 2);
    const std::size_t n = std::min({mats.size(), secs.size(), lens.size()});
    if (n == 0 || ends.size() < 2) continue;
    std::array<float, 2> cut{};
    for (std::size_t e = 0; e < 2; ++e) {
      strlib::FText<8> role;
      std::int32_t s = 0;
      access::MEMSTX(rec, ends[e], role.span(), s);
      if (s == 0 && role.trimmed() == "BRACE") access::BRCCUT(rec, ends[e], cut[e], s);
    }
    lens[0] -= cut[0];
    lens[n - 1] -= cut[1];
    dbx::DirGuard scratch;
    scratch.set(dirno);
    for (std::size_t k = 0; k < n && status == 0; ++k) {
      if (!(std::fabs(lens[k]) > eps)) continue;
      std::int32_t irec = -1;
      ds::DSRECN(sor.tab, irec, st);
      if (st != 0) {
        status = -1;
        break;
      }
      dbx::PutText(sor, irec, mats[k].substr(0, 8) + secs[k].substr(0, 8), 16);
      dbx::PutReal(seg, irec, lens[k]);
    }
  }
  access::MEMEND();
  if (status != 0) return;
  dbx::DirGuard scratch;
  scratch.set(dirno);
  ds::DSSORT(sor.tab, sor.fld, ds::JNONE, ds::JSTON);
}

void MTOTAB(std::int32_t& status) { weights::DefineOnce(kTakeOffLayout, status); }

void PRIMTO(std::int32_t dirno, std::int32_t& status) {
  status = 0;
  int table = 0, s = 0;
  if (!weights::Open(kTakeOff, table, s)) return void(status = -1);
  if (frame::Stopped()) return;

  struct Row {
    std::array<char, 8> mat{}, sec{};
    float dens = 0, area = 0, pout = 0, pin = 0, len = 0;
  };
  std::int32_t st = 0;
  // Row I of the take-off table into R (I 0: the row count into I).
  auto fetch = [&](std::int32_t& i, Row& r) {
    access::MTOGET(dirno, i, r.mat, r.sec, r.dens, r.area, r.pout, r.pin, r.len, st);
    return st == 0;
  };
  std::int32_t n = 0, first = 1;
  Row none;
  if (!fetch(n, none)) return void(status = -1);
  Row cur, next;
  if (n >= 1 && !fetch(first, cur)) return void(status = -1);
  std::array<char, 8> prevMat, prevSec;
  prevMat.fill('~');
  prevSec.fill('~');
  Sums pair{}, material{}, grand{};
  for (std::int32_t r = 2; r <= n + 1; ++r) {
    if (cur.mat != prevMat || cur.sec != prevSec) pair = Sums{};
    if (cur.mat != prevMat) material = Sums{};
    prevMat = cur.mat;
    prevSec = cur.sec;
    pair[0] += cur.len;
    const std::string_view mname(cur.mat.data(), 8), sname(cur.sec.data(), 8);
    zentax::PTPCVA(table, 1, 1, frame::Left(mname), s);
    std::string density(9, ' ');
    int used = 0;
    strlib::TXTREA(cur.dens, "Right", "(1PE10.3)", 0, density, 9, used);
    zentax::PTPCVA(table, 1, 2, density, s);
    zentax::PTPCVA(table, 1, 3, sname, s);
    zentax::PTPRVA(table, 1, 4, cur.area, s);
    std::int32_t i = r;
    if (!fetch(i, next)) return void(status = -1);
    if (next.sec != prevSec || next.mat != prevMat) {
      pair[1] = cur.pout * pair[0];
      pair[2] = cur.pin * pair[0];
      pair[3] = cur.area * pair[0] * cur.dens;
      weights::PutReals(table, 5, pair, s);
      zentax::PTWREC(table, s);
      if (frame::Stopped()) return;
      Add(material, pair);
    }
    if (next.mat != prevMat) {
      weights::PutReals(table, 9, material, s);
      zentax::PTWREC(table, s);
      if (frame::Stopped()) return;
      Add(grand, material);
    }
    cur = next;
  }
  if (s != 0) return void(status = -1);
  if (n < 1) return;
  if (weights::GrandTotal(table, weights::Separator(127, 72), 9, grand, s)) return;
  if (s != 0) status = -1;
}

}  // namespace kolvanter::prints
