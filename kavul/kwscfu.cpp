// The SCF set-up of a brace and its 16 hot-spot stresses, the table of the
// SCFs applied in the run, and the worst hot spot of a joint.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/wrkproc.h"
#include "platform/fio/fio.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;

// Reads SCF settings from the model database, works out the stresses at 16 points around a brace's
// weld, and picks the worst of a joint. KWSCFU handles one brace and mode: it books the SCFs in
// the applied table and adds one column of stresses for the evaluation. KWWHSS then reads those
// columns, so it must follow the KWSCFU calls of its mode. Its static pass leaves the chosen
// position and side in kavulScf, where later modes and the second pass find them. The applied
// table is reached through an index that is checked against the table and made again when it no
// longer fits.
void KavulScfResetForTest() {
  kavulScf = KavulScf{};
  kavulScfPrivate = KavulScfPrivate{};
}

namespace {

std::array<int, 3> AppliedKey(const ScfApplied& a) { return {a.joint, a.brace, a.plane}; }

// The index of the applied SCF table read again from the table.
void AppliedIndex() {
  KavulScf& c = kavulScf;
  KavulScfPrivate& p = kavulScfPrivate;
  p.appliedIndex.clear();
  p.appliedTable = c.applied.data();
  p.appliedRows = c.applied.size();
  int j = 1;
  // Rows in use are taken to lie together from row 1, so reading stops at the first joint 0:
  // joints 5, 7, 0 give a free row of 3. A full table gives NSCFMX + 1. Where two rows have one
  // key, try_emplace keeps the earlier.
  for (; j <= c.NSCFMX() && c.row(j).joint != 0; ++j) p.appliedIndex.try_emplace(AppliedKey(c.row(j)), j);
  p.appliedFree = j;
}

// Whether the index is that of the table in hand: the same table, its free
// row still free, and its first row in use where the index says so (a
// table made free again in place is not).
bool AppliedIndexHolds() {
  const KavulScf& c = kavulScf;
  const KavulScfPrivate& p = kavulScfPrivate;
  // A table that was moved or resized has another address or size, and the row numbers can no
  // longer be relied on.
  if (p.appliedTable != c.applied.data() || p.appliedRows != c.applied.size()) return false;
  if (p.appliedFree <= c.NSCFMX() && c.applied[static_cast<std::size_t>(p.appliedFree - 1)].joint != 0) return false;
  return p.appliedFree <= 1 || c.applied.front().joint != 0;
}

}  // namespace

// Finds the row of the brace in this plane or claims one, and writes the three key fields; the
// caller fills in the rest. R is the row's number from 1. Only a table without rows gives a null
// pointer, with R = 0.
ScfApplied* AppliedRow(int joint, int brace, int plane, int& r) {
  KavulScf& c = kavulScf;
  KavulScfPrivate& p = kavulScfPrivate;
  r = 0;
  const int n = c.NSCFMX();
  if (n < 1) return nullptr;
  if (!AppliedIndexHolds()) AppliedIndex();
  // The row that has the brace; a row of joint 0 is free and found as the
  // first free one.
  const std::array<int, 3> key{joint, brace, plane};
  const auto found = [&] {
    const auto at = p.appliedIndex.find(key);
    if (at == p.appliedIndex.end()) return 0;
    // The index can pass its check while a row in the middle has been rewritten, so the key is
    // compared with the row itself before the number is used.
    if (AppliedKey(c.row(at->second)) == key) return at->second;
    // A row written since the index was made: made again from the table.
    AppliedIndex();
    const auto again = p.appliedIndex.find(key);
    return again == p.appliedIndex.end() ? 0 : again->second;
  };
  r = joint != 0 ? found() : 0;
  if (r == 0) r = p.appliedFree <= n ? p.appliedFree : n;
  ScfApplied* row = &c.row(r);
  if (r == n && p.appliedFree > n) {
    // A full table gives its last row over to the brace.
    const auto old = p.appliedIndex.find(AppliedKey(*row));
    // This is also reached when the brace already has row n; its entry then goes and is put back
    // below. An entry that names an earlier row with the same key stays.
    if (old != p.appliedIndex.end() && old->second == n) p.appliedIndex.erase(old);
  }
  row->joint = joint;
  row->brace = brace;
  row->plane = plane;
  if (joint == 0) {
    // Joint 0 marks the row free and never enters the index. In a full table the last row has just
    // been freed, so it becomes the free row.
    if (p.appliedFree > n) p.appliedFree = n;
    return row;
  }
  p.appliedIndex.try_emplace(key, r);
  // The free row moves past the row just taken and past rows after it that were filled elsewhere,
  // indexing them on the way. With row 3 taken, row 4 in use and row 5 free, it ends at 5.
  while (p.appliedFree <= n && c.row(p.appliedFree).joint != 0) {
    p.appliedIndex.try_emplace(AppliedKey(c.row(p.appliedFree)), p.appliedFree);
    ++p.appliedFree;
  }
  return row;
}

// Sets NSCFAP to the last row in use before the first free one after R. The index answers at once
// when it holds; otherwise the rows are read one by one, and a table with no free row after R
// gives NSCFMX.
void AppliedRowsUpTo(int r) {
  KavulScf& c = kavulScf;
  const KavulScfPrivate& p = kavulScfPrivate;
  // The rows from R to the index's free row are in use.
  if (r >= 1 && AppliedIndexHolds() && r < p.appliedFree) {
    c.NSCFAP = std::min(p.appliedFree - 1, c.NSCFMX());
    return;
  }
  int last = c.NSCFMX();
  for (int j = r + 1; j <= c.NSCFMX(); ++j)
    if (c.row(j).joint == 0) {
      last = j - 1;
      break;
    }
  c.NSCFAP = last;
}

static_assert(std::is_trivially_copyable_v<ScfApplied>, "a row travels as its bytes");

bool KwTakeAppliedScf(kolvanter::session::WrkReader& in) {
  ScfApplied got;
  // These are the bytes that KWSCFU wrote from its own row, so both sides must have the same
  // layout of ScfApplied.
  in.Raw(&got, sizeof got);
  if (!in.ok()) return false;
  int r = 0;
  ScfApplied* row = AppliedRow(got.joint, got.brace, got.plane, r);
  // With no row to put it in, the record is dropped, but it was read whole and counts as taken;
  // false means only a failed read.
  if (row == nullptr) return true;
  *row = got;
  AppliedRowsUpTo(r);
  return true;
}

bool KwScfPrinting() { return kavulState.PRTMOD.view().substr(0, 8) != "NO_PRINT"; }

bool KwScfDiag() { return KwScfPrinting() && fio::IsOpen(kavulState.IUDIAG); }
void KwScfDiagFmt(std::string_view format, const std::vector<fio::OutValue>& items) {
  if (KwScfDiag()) fio::WriteFormatted(kavulState.IUDIAG, format, items);
}
int KwOutputUnit() {
  return kolvanter::session::kvunit.output > 0 ? kolvanter::session::kvunit.output : 6;
}
void KwBoth(std::string_view line) {
  fio::WriteLine(KwOutputUnit(), line);
  if (fio::IsOpen(15)) fio::WriteLine(15, line);
}
void KwBoth(std::string_view format, const std::vector<fio::OutValue>& values) {
  fio::WriteFormatted(KwOutputUnit(), format, values);
  if (fio::IsOpen(15)) fio::WriteFormatted(15, format, values);
}
// True once per joint, and per plane when there are several, in the first wind direction. JOINT
// and PLANE are the caller's memory of the last true answer and must be kept between calls. Only
// that one is remembered, so coming back to an earlier joint gives true again.
bool KwFirstDirectionOnce(int& joint, int& plane, int jnode) {
  const KavulState& k = kavulState;
  if (!((k.RUNTYP.trimmed() == "BUFFET" || k.LOADTY == 3) && k.IWDIR == 1)) return false;
  if (jnode == joint && !(k.NPLANE > 1 && k.IPLANE != plane)) return false;
  joint = jnode;
  plane = k.IPLANE;
  return true;
}

void KWSCFS() {
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  if (unit == 0) return;  // no model database open
  std::int32_t st = 0;
  setlb::DASDIR("DA", st);
  if (st == -1) return;
  setlb::DASDIR("RESET", st);
  KavulScf& c = kavulScf;
  std::array<float, 3> v{};
  std::int32_t n = 0;
  setlb::DAGERA("MINIMUM SCF", 3, 1, n, v, st);
  // Only the values that were read replace the old ones: with n = 2, SCFMIN[3] keeps what it had.
  if (st == 0)
    for (std::size_t k = 0; k < 3 && static_cast<std::int32_t>(k) < n; ++k) c.SCFMIN[k + 1] = v[k];
  v = {};
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, v, st);
  if (st == 0)
    for (std::size_t k = 0; k < 3 && static_cast<std::int32_t>(k) < n; ++k) c.GLBSCF[k + 1] = v[k];
  // Text settings that the model does not hold keep their values.
  if (strlib::IsTrue(setlb::DAKEYX("TC", "DEFAULT WIND SN CURVE"))) setlb::DAGETC("DEFAULT WIND SN CURVE", c.DEFWSN.span());
  if (strlib::IsTrue(setlb::DAKEYX("TC", "RUN NAME"))) setlb::DAGETC("RUN NAME", c.RUNNAM.span());
}

void KWSCFU(int mode, int ibr, int& neval, float chf, float& cha, const std::array<float, 9>& s, int jnode,
            std::string_view scheme, std::string_view jtype) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  if (ibr < 1 || ibr > kMaxJointElems) return;
  const auto i = static_cast<std::size_t>(ibr);
  // Keeps the division by CHA below from meeting zero. CHA is a reference, so the caller gets the
  // 1 back as well.
  if (cha <= 0.0f) cha = 1.0f;
  const float m1 = c.SCFMIN[1], m2 = c.SCFMIN[2], m3 = c.SCFMIN[3];
  // SCFMIN[1] is the floor of the axial factors S1, S2, S5 and S6, SCFMIN[2] of in-plane bending
  // S3 and S4, SCFMIN[3] of out-of-plane bending S7 and S8. With SCFMIN[1] = 1.5, an S1 of 1.2
  // becomes 1.5.
  const std::array<float, 9> raised{0.0f,
                                    std::max(s[1], m1), std::max(s[2], m1), std::max(s[3], m2), std::max(s[4], m2),
                                    std::max(s[5], m1), std::max(s[6], m1), std::max(s[7], m3), std::max(s[8], m3)};

  // The row of the applied SCF table; a full table gives its last row.
  int r = 0;
  ScfApplied* row = AppliedRow(jnode, k.JBREND[i], k.IPLANE, r);
  if (row != nullptr) {
    row->rule.assign(scheme);
    row->jtype.assign(jtype);
  }
  c.SNCNAM = c.DEFWSN;
  const bool bentCan = strlib::Trimmed(jtype) == "BC";
  std::array<float, 9> recorded = raised;
  if (bentCan) {
    // Only the table gets the factors as given; the stresses further down use the raised ones in
    // every case. The same holds for the two RD schemes.
    recorded = s;
    for (std::size_t j = 0; j < c.BCSNJ.size() && j < c.BCSNN.size(); ++j)
      if (c.BCSNJ[j] == jnode) {
        c.SNCNAM = c.BCSNN[j];
        break;
      }
  } else {
    const std::string_view sch = strlib::Trimmed(scheme);
    if (sch == "RD/LOCAL" || sch == "RD/GLOBAL") recorded = s;
    if (c.JSNJNT > 0 && c.JSNJNT == jnode)
      for (int j = 1; j <= std::min(c.NJSNB, kMaxSnBraces); ++j)
        if (c.JSNBR[static_cast<std::size_t>(j)] == k.JBREND[i]) {
          c.SNCNAM = c.JSNNAM[static_cast<std::size_t>(j)];
          break;
        }
  }
  if (c.SNCNAM.trimmed().empty() || c.SNCNAM.trimmed() == "$NONE") c.SNCNAM.assign("DOE-T");
  if (row != nullptr) {
    row->sncurve = c.SNCNAM;
    for (std::size_t j = 1; j <= 8; ++j) row->scf[j] = recorded[j];
    AppliedRowsUpTo(r);
    // A worker's table is not the run's: the run's process books the row
    // into its own table in turn.
    if (kolvanter::session::WrkInWorker()) {
      kolvanter::session::WrkRecord& w = kolvanter::session::WrkCurrent();
      w.Kind(kEventAppliedScf);
      w.Raw(row, sizeof *row);
    }
  }
  c.EBDATA[1] = k.BRTHK[i];
  c.EBDATA[2] = k.BRDIA[i];

  // Nominal stresses of the brace for the mode.
  const auto m = static_cast<std::size_t>(std::clamp(mode, 1, kMaxModes));
  // Axial stress is force over area, bending stress is M D / (2 I). An in-plane moment of 100 with
  // diameter 2 and inertia 50 gives 2, stored as -2 because its sign is turned.
  const float sn = c.BRFAX[m][i] / k.BRAREA[i];
  const float sb = -c.BRFIP[m][i] * k.BRDIA[i] / (2.0f * k.BRINER[i]);
  const float so0 = c.BRFOP[m][i] * k.BRDIA[i] / (2.0f * k.BRINER[i]);
  const float so = c.BRSIDE[2][i] > 0.0f ? so0 : -so0;
  const float sc = std::fabs(chf / cha);

  if (row != nullptr) {
    c.SCIPCH[i] = row->scf[3];
    c.SCIPBR[i] = row->scf[4];
    c.SCOPCH[i] = row->scf[7];
    c.SCOPBR[i] = row->scf[8];
  }
  // The table row is already booked at this point; only the stresses are left out, and NEVAL stays
  // as it was.
  if (neval >= kMaxEvals) return;  // no room for another evaluation of the mode
  neval += 1;
  const auto n = static_cast<std::size_t>(neval);
  const bool orig = c.SCFTYP.trimmed() == "ORIG";
  std::array<std::size_t, 2> bestAt{0, 0};
  std::array<float, 2> best{0.0f, 0.0f};
  for (std::size_t side = 0; side < 2; ++side) {
    // Chord side S1 S5 S3 S7, brace side S2 S6 S4 S8.
    const std::size_t o = side;
    const float ac = raised[1 + o] * sn, bi = raised[3 + o] * sb;
    float as = raised[5 + o] * sn, bo = raised[7 + o] * so;
    // The ORIG rule has the same axial stress all round the weld and no out-of-plane part.
    if (orig) {
      as = ac;
      bo = 0.0f;
    }
    double phi = 0.0;
    for (std::size_t q = 1; q <= 8; ++q) {
      const float ph = static_cast<float>(phi);
      // At points 1 and 5 the axial part is AS, at 3 and 7 it is AC. In-plane bending is largest
      // at 3 and 7 and out-of-plane at 1 and 5, with opposite signs across the weld. With AS = 4,
      // AC = 2, BI = 1 and BO = 0, point 1 gets 4, point 3 gets 3 and point 7 gets 1.
      float v = 0.5f * ((as + ac) + (as - ac) * std::cos(2.0f * ph)) + std::sin(ph) * bi + std::cos(ph) * bo;
      // The chord stress always adds to the size: with SC = 2, -5 becomes -7.
      if (orig && side == 0) v = v >= 0.0f ? v + sc : v - sc;
      c.HSTRS[q + 8 * side][n] = v;
      // Compared by size but kept with its sign; of equal sizes the first point stays.
      if (std::fabs(v) > std::fabs(best[side])) {
        best[side] = v;
        bestAt[side] = q;
      }
      phi += std::numbers::pi / 4.0;
    }
  }
  if (k.IHSPOS == 0 && k.IWSIDE == 0) {
    if (c.JCPASS != 2) {
      c.HSMAX[1][n] = best[0];
      c.HSMAX[2][n] = best[1];
    } else if (c.HSPSEL >= 1 && c.HSPSEL <= 8) {
      // The second pass does not search again: it takes both sides at the position that the static
      // pass of KWWHSS left in HSPSEL.
      c.HSMAX[1][n] = c.HSTRS[static_cast<std::size_t>(c.HSPSEL)][n];
      c.HSMAX[2][n] = c.HSTRS[static_cast<std::size_t>(c.HSPSEL) + 8][n];
    }
  } else {
    // Position 3 of side 2 is point 11. A position without a side falls below 1 and writes
    // nothing, and KWWHSS skips its search in that case too.
    const int p = k.IHSPOS + 8 * (k.IWSIDE - 1);
    if (p >= 1 && p <= kHotSpots) {
      c.HSMAX[1][n] = c.HSMAX[2][n] = c.HSTRS[static_cast<std::size_t>(p)][n];
      if (c.JCPASS == 2) c.HSPSEL = p;
    }
  }
  c.HSNODE[n] = k.JBREND[i];
  if (c.BCFRST != 0) {
    c.HSLAB[1][n].assign("");
    c.HSLAB[2][n].assign("");
  } else {
    static constexpr std::array<std::array<const char*, 2>, 6> kLabels{{{"HEEL   3", "TOE    3"},
                                                                       {"       3", "       3"},
                                                                       {"TOE    3", "HEEL   3"},
                                                                       {"TOE    7", "HEEL   7"},
                                                                       {"       7", "       7"},
                                                                       {"HEEL   7", "TOE    7"}}};
    const float code = c.BRSIDE[1][i];
    // The code picks a row by the whole numbers it lies between: 3.4 takes the third, TOE and
    // HEEL. A whole number matches none.
    for (int j = 1; j <= 6; ++j)
      if (code > static_cast<float>(j) && code < static_cast<float>(j + 1)) {
        c.HSLAB[1][n].assign(kLabels[static_cast<std::size_t>(j - 1)][0]);
        c.HSLAB[2][n].assign(kLabels[static_cast<std::size_t>(j - 1)][1]);
      }
  }
  if (KwScfPrinting() && fio::IsOpen(k.IUDIAG)) {
    const std::vector<fio::OutValue> items = {
        std::int64_t{k.JBREND[i]}, k.THDEG[i], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8],
        c.HSMAX[1][n], c.HSMAX[2][n], sn, sb, so, chf / cha};
    fio::WriteFormatted(k.IUDIAG, "(1X,I8,F7.2,4(1X,F5.2),1X,4(1X,F5.2),6(1X,G10.4))", items);
  }
}

// For the second pass or a mode above 1 this only copies stresses and the mode's amplitude, and
// WORST is left alone. Otherwise it searches the evaluations for the worst stress and sets the
// position and side that those later calls rely on.
void KWWHSS(int isord, int mode, int neval, float& worst) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  neval = std::clamp(neval, 0, kMaxEvals);
  const int kept = std::min(neval, kMaxHsBraces);  // SCFTAB, MODSTR and HSRNOD hold six braces
  if (c.JCPASS == 2 || mode > 1) {
    k.NHSBR = kept;
    for (int j = 1; j <= kept; ++j) {
      for (int h = 1; h <= kHotSpots; ++h)
        if (k.MODSTR.holds(mode, h, j))
          k.MODSTR(mode, h, j) = c.HSTRS[static_cast<std::size_t>(h)][static_cast<std::size_t>(j)];
      k.HSRNOD[static_cast<std::size_t>(j)] = c.HSNODE[static_cast<std::size_t>(j)];
    }
    // HSSIDE comes from the static pass below, which must therefore have run first for the joint.
    if (k.MODAMP.holds(mode) && neval >= 1 && (c.HSSIDE == 1 || c.HSSIDE == 2))
      k.MODAMP(mode) = c.HSMAX[static_cast<std::size_t>(c.HSSIDE)][static_cast<std::size_t>(neval)];
    return;
  }
  worst = 0.0f;
  int side = 0, node = 0;
  c.JWEVAL = 0;
  if (!(k.IWSIDE == 0 && k.IHSPOS != 0))
    for (int j = 1; j <= neval; ++j)
      for (int sd = 1; sd <= 2; ++sd) {
        if (k.IWSIDE != 0 && k.IWSIDE != sd) continue;
        const float v = c.HSMAX[static_cast<std::size_t>(sd)][static_cast<std::size_t>(j)];
        // Equal sizes go to the later one, so 5 followed by -5 gives -5. Even when all stresses
        // are zero an evaluation is chosen, and JWEVAL is then not 0.
        if (std::fabs(v) >= std::fabs(worst)) {
          worst = v;
          side = sd;
          c.JWEVAL = j;
          node = c.HSNODE[static_cast<std::size_t>(j)];
        }
      }
  // Evaluations start at 1, so column 0 is free to hold the side's name for the print.
  c.HSLAB[1][0].assign(side == 1 && isord == 1 ? "  CHORD " : " BRACE  ");
  if (KwScfPrinting() && fio::IsOpen(k.IUDIAG)) {
    const std::vector<fio::OutValue> items = {worst, c.HSLAB[1][0].view(), std::int64_t{node}};
    fio::WriteFormatted(k.IUDIAG,
                        k.IHSPOS == 0 && k.IWSIDE == 0
                            ? "(' MAX STATIC HOT SPOT STRESS ',1P,E11.4,' FOUND ON THE ',A8,'SIDE. OF THE BRACE "
                              "WITH FAR',' END NODE= ',I8)"
                            : "(' SELECTED STATIC HOT SPOT STRESS ',1P,E11.4,' IS ON THE ',A8,'SIDE. OF THE BRACE "
                              "WITH FAR',' END NODE= ',I8)",
                        items);
  }
  // Only SCFCUR is scaled; WORST goes back to the caller unscaled.
  k.SCFCUR = worst * c.WSCAL;
  const int gust = k.IGUST < 3 ? 1 : k.IGUST == 3 ? 2 : 3;
  for (int j = 1; j <= kept; ++j)
    for (int h = 1; h <= kHotSpots; ++h)
      if (k.SCFTAB.holds(h, gust, j))
        k.SCFTAB(h, gust, j) = c.HSTRS[static_cast<std::size_t>(h)][static_cast<std::size_t>(j)];
  k.NHSBR = kept;
  if (k.MODAMP.holds(1)) k.MODAMP(1) = worst;
  c.HSPSEL = 0;
  const auto w = static_cast<std::size_t>(c.JWEVAL);
  for (std::size_t off : {std::size_t{0}, std::size_t{8}})
    for (std::size_t q = 1; q <= 8; ++q) {
      // No evaluation was chosen, so the stresses and labels of an earlier joint are cleared.
      if (w == 0) {
        c.HSSTA[off + q] = 0.0f;
        c.HSBEAM[off + q].assign("");
        continue;
      }
      c.HSSTA[off + q] = c.HSTRS[off + q][w];
      c.HSBEAM[off + q].assign(q == 3 ? c.HSLAB[2][w].view() : q == 7 ? c.HSLAB[1][w].view() : "");
      // WORST is a copy of one of these stored values, so an exact comparison finds it. HSPSEL is
      // the position within a side: a worst stress at point 11 gives 3, and HSSIDE tells which
      // side.
      if (c.HSSTA[off + q] == worst) c.HSPSEL = static_cast<int>(q);
    }
  c.HSBNOD = node;
  c.HSSIDE = side;
}

}  // namespace kavul
