// The member stress and force print (PRISTF, tables STRESS and FORCES)
// and the I-section stress print (PRISHI, table SHIPST): for the selected
// members and load cases the section forces at the check positions, or
// the stresses they give at the stress points of each section.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsfield.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/resread.h"
#include "kolvanter/src/prints/elmprint.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

using access::kvmpro;
using stress::kvfsar;

namespace {

// The phase that makes the stress recovery search the worst phase, and
// the one an empty phase list stands for.
constexpr float kStressSearchPhase = 10.0f;
constexpr float kStressEmptyPhases = 11.0f;
constexpr std::size_t kStressPts = session::kMaxHotSpots;  // the hot-spot limit as a size

// The value starts at 0, so a lookup that leaves it untouched reads as option 0.
std::int32_t StressSetting(std::string_view key) {
  std::int32_t v = 0;
  setlb::DAGEIC(key, v);
  return v;
}

// The phase list of "PHASE ANGLES" (at most 50); EMPTY stands for an empty
// setting when it is not negative.
std::vector<float> PhaseList(float empty) {
  // The array has room for the full limit, and the count is clamped before the copy, so an odd
  // count from the settings cannot carry the copy past its end.
  std::array<float, session::kMaxPhases> a{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, n, a, st);
  n = std::clamp(n, 0, session::kMaxPhases);
  std::vector<float> out(a.begin(), a.begin() + n);
  // StfMember passes 11, so an empty setting still gives one pass per position. PRISHI passes -1
  // and gets an empty list back, and its phase loop then prints no row for that case.
  if (out.empty() && empty >= 0.0f) out.push_back(empty);
  return out;
}

// A member of the stress prints with its positions and, when SECTIONS,
// its section data and unit stresses in the recovery's areas.
struct StressMember {
  frame::MemberHead head;
  std::int32_t npos = 0;
  std::vector<float> rel, xi;
  std::vector<std::int32_t> elem;
  // One string holds the fixed-width fields end to end, so the reading routines can fill it
  // through a DsTexts view. It must have its full length before such a view is made.
  std::string types;  // 8 characters per position
  std::string points; // 2-character stress-point names, 24 per position
  // Positions count from 1: for p = 3 the field starts at character 16 and ends at 23. The view
  // points into this member and must not outlive it.
  std::string_view Type(std::int32_t p) const {
    return std::string_view(types).substr(static_cast<std::size_t>(8 * (p - 1)), 8);
  }
  // Position and point both count from 1. With 24 points per position, point 3 of position 2 is
  // entry 24 + 2 = 26 and starts at character 52.
  std::string_view Point(std::int32_t p, std::int32_t j) const {
    return std::string_view(points).substr((static_cast<std::size_t>(p - 1) * kStressPts +
                                            static_cast<std::size_t>(j - 1)) * 2, 2);
  }
};

// False when the member has no positions (reported) or its sections have
// no stress recovery (reported by the recovery).
bool ReadStressMember(std::int32_t rec, bool sections, StressMember& m) {
  // Besides M this fills the shared areas kvfsar and kvmpro, which Recover and the callers read
  // later. They hold one member at a time, so all stresses of a member must be recovered before
  // the next one is read.
  m.head = frame::ReadMember(rec);
  std::vector<float> vals(session::kMaxPositions);
  access::GTMPOS(rec, m.npos, vals);
  if (m.npos <= 0) {
    notika::MSGPUT("Error detected in data stored for member $$$$$$$$");
    notika::MSGFTX(m.head.name);
    notika::MSGUSE(1);
    return false;
  }
  // The buffer for the relative positions has kMaxPositions entries, so the count is cut to that
  // before anything is copied from it.
  m.npos = std::min(m.npos, session::kMaxPositions);
  m.rel.assign(vals.begin(), vals.begin() + m.npos);
  kvfsar.npos = m.npos;
  std::copy(m.rel.begin(), m.rel.end(), kvfsar.posrel.begin());
  // This gives the element and the place within it for each position, which ReadForces needs to
  // look up the results.
  access::KVMPOS(rec, m.npos, m.rel, kvfsar.ielem, kvfsar.xi);
  m.elem.assign(kvfsar.ielem.begin(), kvfsar.ielem.begin() + m.npos);
  m.xi.assign(kvfsar.xi.begin(), kvfsar.xi.begin() + m.npos);
  // The force print stops here. Its members keep empty type and point strings, so Type and Point
  // may be used only after a read with SECTIONS set.
  if (!sections) return true;
  std::int32_t nout = session::kVectorLength, st = 0;
  access::KGTMRM("GEO", rec, m.npos, m.rel, nout, kvmpro.sgeo, st);
  // The same variable goes into every read, so it is set again each time and no value left by the
  // call before serves as the next limit.
  nout = session::kVectorLength;
  access::KGTMRM("PRO", rec, m.npos, m.rel, nout, kvmpro.spro, st);
  nout = session::kVectorLength;
  access::KGTMRM("MAT", rec, m.npos, m.rel, nout, kvmpro.smat, st);
  m.types.assign(static_cast<std::size_t>(8 * m.npos), ' ');
  access::KGTMCV("TYP", rec, m.npos, m.rel, ds::DsTexts{m.types, 8}, st);
  std::copy(m.types.begin(), m.types.end(), kvfsar.sectyp.begin());
  access::KGTMIV("NHS", rec, m.npos, m.rel, kvfsar.nhspos);
  nout = 2 * session::kMaxHotSpots;
  access::KGTMRM("HSC", rec, m.npos, m.rel, nout, kvfsar.hscoor, st);
  m.points.assign(static_cast<std::size_t>(m.npos) * kStressPts * 2, ' ');
  std::int32_t count = session::kMaxHotSpots;
  access::KGTMCM("HSN", rec, m.npos, m.rel, count, ds::DsTexts{m.points, 2});
  nout = session::kMaxHotSpots;
  access::KGTMIM("CFL", rec, m.npos, m.rel, nout, kvfsar.icfl);
  nout = session::kMaxHotSpots;
  access::KGTMIM("ADD", rec, m.npos, m.rel, nout, kvfsar.iadd);
  std::int32_t fst = 0;
  // This comes last because it works on the types, section data, point counts, coordinates and
  // flags read above.
  stress::FRCSTR(ds::DsTexts{m.types, 8}, kvmpro.sgeo, kvmpro.spro, m.npos, kvfsar.nhspos,
               kvfsar.hscoor, kvfsar.icfl, fst);
  // On false both print loops go on with the next member, so one unsuitable section does not end
  // the print.
  return fst == 0;
}

// The section forces of one member and load case.
struct StressForces {
  std::int32_t ical = 0, icpx = 0, status = 0;
  std::string name = std::string(8, ' ');
  std::vector<float> f, c;
  // Each position has six static values in f and twelve dynamic ones in c. For p = 2 these are
  // f[6] to f[11] and c[12] to c[23].
  std::span<const float> F(std::int32_t p) const {
    return std::span<const float>(f).subspan(static_cast<std::size_t>(6 * (p - 1)), 6);
  }
  std::span<const float> C(std::int32_t p) const {
    return std::span<const float>(c).subspan(static_cast<std::size_t>(12 * (p - 1)), 12);
  }
};

StressForces ReadForces(const StressMember& m, std::int32_t ires) {
  StressForces r;
  // Both arrays are sized and zeroed before the call, since the reader gets them to fill and the
  // caller looks at status only afterwards.
  r.f.assign(static_cast<std::size_t>(6 * m.npos), 0.0f);
  r.c.assign(static_cast<std::size_t>(12 * m.npos), 0.0f);
  resultReaders.kvgres(m.npos, m.elem, m.xi, m.head.rec, ires, r.ical, r.icpx, r.name, r.f, r.c, r.status);
  return r;
}

// Forces of a position as "Maximum" gives them: static plus or minus the
// dynamic amplitude, the larger in magnitude.
void MaximumForces(StressForces& r, std::int32_t p) {
  // The result replaces the static forces in R while the dynamic part stays as it was. Call it
  // once per position and before the recovery, as a second call would start from forces that are
  // already raised.
  std::array<float, 6> v{}, ph{};
  stress::PRIALT("Maximum", 3, r.F(p), r.C(p), v, ph);
  std::copy(v.begin(), v.end(), r.f.begin() + 6 * (p - 1));
}

// The results of one stress recovery call.
struct StressResult {
  std::int32_t npnt = 0;
  std::array<float, 6> nominal{};
  std::array<float, 6 * session::kMaxHotSpots> points6{};
  std::array<float, 7> nor{}, equ{};
  std::array<float, 8> phases{};
  std::array<std::int32_t, 2> ipnt{};
};

StressResult Recover(std::int32_t p, std::string_view type, std::string_view kind, float phase,
                     const StressForces& r, int ksign) {
  StressResult s;
  kvfsar.ipos = p;
  kvfsar.phase = phase;
  stress::STRCAL(p, type, "ALL", kind, phase, kvfsar.pres, r.F(p), r.C(p), kvfsar.iadd,
               kvfsar.icfl, ksign, 1, s.npnt, s.nominal, s.points6, s.nor, s.equ, s.phases,
               s.ipnt);
  return s;
}

// ---- the stress and force print --------------------------------------------------------

struct StfOptions {
  bool stress = false;
  std::string comp;
  // isum is 0 for a row per position, 1 for a summary per load case and 2 for one per member over
  // the selected cases. isea picks what a summary holds: 1 the largest magnitude, 2 the minimum, 3
  // the maximum, 4 both maxima and minima, 5 the envelope per position. icmp is the force
  // component searched, counted from 1. icomp is 0 for every stress result, 1 or -1 for only the
  // member's highest or lowest.
  int format = 0, icomp = 0, isum = 0, icmp = 6, isea = 1, ifpha = 0, ipralt = 0, ipral0 = 0;
  int orient = 0;
};

// A held row of a summary or of an extreme stress.
struct HeldForces {
  std::string lc, pos, kind;
  // Searches 1 to 3 hold one complete row in v and ph. Searches 4 and 5 use the other four arrays,
  // where each component is held by itself, so one row can combine values from different positions
  // or load cases.
  std::array<float, 6> v{}, ph{}, mx{}, mn{}, mxph{}, mnph{};
};
struct HeldStress {
  // The point names are stored as text because the held result may come from an earlier position
  // than the one at hand when the row is written.
  std::string lc, pos, kind, pts;
  StressResult s;
};

struct StfPrint {
  StfOptions o;
  // A view of the caller's buffer: StfMember may write FULL-STATIC into it, and the caller sees
  // that change.
  std::span<char> cform;
  int table = 0, parlist = 0;
  std::string tname = std::string(6, ' ');
  // While first is true no force row is held, and v, mx and mn mean nothing. Whoever writes the
  // held rows sets it again; haveStress plays the same part, the other way round, for stresses.
  bool noForces = true, noStresses = true, first = true;
  float extreme = 0.0f;
  HeldForces hf;
  bool haveStress = false;
  HeldStress hs;
  int status = 0;
  std::string Form() const { return std::string(strlib::Trimmed(std::string_view(cform.data(), cform.size()))); }
};

// Whether a row writer's status ST lets the print go on (status 1 when
// not) and the user did not stop.
bool Written(StfPrint& pr, std::int32_t st) {
  if (st != 0) {
    pr.status = 1;
    return false;
  }
  // A stop by the user ends the print as well but leaves status alone, so by itself it does not
  // make PRISTF answer 1.
  return !frame::Stopped();
}

// A force row; false when the print ends.
bool ForceRow(StfPrint& pr, const StressMember& m, std::string_view lc, std::string_view pos,
              std::string kind, std::span<const float> v, std::span<const float> ph, bool first,
              bool forced, std::string_view member) {
  std::int32_t st = 0;
  // The kind is brought to exactly three characters, padded with blanks.
  kind.resize(3, ' ');
  // An empty MEMBER stands for the member's own name. A string of blanks is not empty and so
  // prints a blank name, which MaxMinRows relies on.
  prints::FRCLIN(first ? 1 : 0, pr.o.orient, pr.tname, pr.table, member.empty() ? m.head.name : member, lc, pos,
               kind, v, ph, forced, pr.o.ipralt, st);
  return Written(pr, st);
}

// The held maxima and minima rows: of "Max and Min" at the positions
// "Maximum" and "Minimum", of the envelope at the held position with the
// kinds "ST+" and "ST-".  With names in columns the minima row leaves
// member and load case blank (and the position, in the envelope).  False
// when the print ends.
bool MaxMinRows(StfPrint& pr, const StressMember& m, std::string_view lc) {
  const HeldForces& h = pr.hf;
  const bool envelope = pr.o.isea == 5;
  const std::string_view hi = envelope ? std::string_view(h.pos) : "Maximum";
  const std::string_view lo = envelope ? std::string_view(h.pos) : "Minimum";
  // The maxima go first because only this row is sure to carry the member and load case; the
  // minima row may leave them out.
  if (!ForceRow(pr, m, lc, hi, envelope ? "ST+" : "STA", h.mx, h.mxph, true, true, "")) return false;
  const bool blank = pr.o.orient == 1;
  const std::string none(8, ' ');
  // With orientation 1 the minima row passes blanks and counts as a continuation. Otherwise the
  // last argument is an empty view, so the row repeats the member name and load case in full.
  return ForceRow(pr, m, blank ? std::string_view(none) : lc, blank && envelope ? std::string_view(none) : lo,
                  envelope ? "ST-" : "STA", h.mn, h.mnph, !blank, !blank,
                  blank ? std::string_view(none) : std::string_view{});
}

bool HeldRow(StfPrint& pr, const StressMember& m) {
  return ForceRow(pr, m, pr.hf.lc, pr.hf.pos, pr.hf.kind, pr.hf.v, pr.hf.ph, true, true, "");
}

// Forces of one member and load case; false when the print ends.
bool ForcesOfCase(StfPrint& pr, const StressMember& m, StressForces& r, std::string_view kind,
                  const std::vector<float>& phases, int nlin) {
  const StfOptions& o = pr.o;
  int s = 0;
  zentax::PTRESV(pr.table, nlin, 1, s);
  if (frame::Stopped()) return false;
  // A summary per load case starts anew here. With isum 2 the held values run on from case to
  // case, and for the envelope it is Envelope that resets them before each position.
  if (o.isum == 1 && o.isea <= 4) {
    pr.first = true;
    pr.extreme = 0.0f;
  }
  // In a summary a result with ical 10 is treated as form 4, which is above 0 and so goes through
  // the "Summary" search below. Plain rows keep the form that was read.
  const int icpx = o.isum > 0 && r.ical == 10 ? 4 : r.icpx;
  for (std::int32_t p = 1; p <= m.npos; ++p) {
    std::array<float, 6> v{}, ph{};
    if (o.isum > 0 && icpx > 0) {
      // For "Summary" the array carries the request in: the component first, then the kind of
      // search.
      ph = {static_cast<float>(o.icmp), static_cast<float>(o.isea), 0, 0, 0, 0};
      stress::PRIALT("Summary", icpx, r.F(p), r.C(p), v, ph);
    } else if (icpx == 0 || o.ifpha == 0) {
      stress::PRIALT("Maximum", icpx, r.F(p), r.C(p), v, ph);
    }
    const std::string pos = frame::RightPositionLabel(m.rel[static_cast<std::size_t>(p - 1)], m.head.j1, m.head.j2);
    if (o.isum == 0 && o.ifpha == 1 && icpx > 0) {
      for (float phase : phases) {
        // The phase goes in through the first entry, and the array is cleared for every pass
        // because the call is also handed it for its results.
        ph.fill(0.0f);
        ph[0] = phase;
        stress::PRIALT("Onephase", icpx, r.F(p), r.C(p), v, ph);
        if (!ForceRow(pr, m, r.name, pos, std::string(kind), v, ph, true, true, "")) return false;
      }
    } else if (o.isum == 0) {
      // Only the first position opens the block of this load case; the rows after it are passed as
      // continuations.
      if (!ForceRow(pr, m, r.name, pos, std::string(kind), v, ph, p == 1, false, "")) return false;
    } else if (o.isea <= 3) {
      const float c = v[static_cast<std::size_t>(o.icmp - 1)];
      // The signed value is kept even when magnitudes are compared. For -5, 3, 5 search 1 holds
      // -5, passes over 3 and then takes 5, since an equal magnitude replaces the held one.
      // Searches 2 and 3 keep the earlier of equal values.
      const bool take = pr.first || (o.isea == 1 && std::fabs(c) >= std::fabs(pr.extreme)) ||
                        (o.isea == 2 && c < pr.extreme) || (o.isea == 3 && c > pr.extreme);
      if (take) {
        pr.hf.lc = r.name;
        pr.hf.pos = pos;
        pr.hf.kind = std::string(kind);
        pr.hf.v = v;
        pr.hf.ph = ph;
        pr.extreme = c;
        pr.first = false;
      }
    } else {
      for (std::size_t j = 0; j < 6; ++j) {
        // Without a dynamic part the maximum and minimum at a position are the same value, so both
        // start from v. With one, each component is searched twice, using code 3 for the maximum
        // and 2 for the minimum.
        std::array<float, 6> hi = v, hp = ph, lo = v, lp = ph;
        if (icpx > 0) {
          hp = {static_cast<float>(j + 1), 3.0f, 0, 0, 0, 0};
          stress::PRIALT("Summary", icpx, r.F(p), r.C(p), hi, hp);
          lp = {static_cast<float>(j + 1), 2.0f, 0, 0, 0, 0};
          stress::PRIALT("Summary", icpx, r.F(p), r.C(p), lo, lp);
        }
        HeldForces& h = pr.hf;
        if (pr.first || hi[j] > h.mx[j]) {
          h.mx[j] = hi[j];
          h.mxph[j] = hp[j];
        }
        if (pr.first || lo[j] < h.mn[j]) {
          h.mn[j] = lo[j];
          h.mnph[j] = lp[j];
        }
      }
      // The labels come from the first position taken, as the values may stem from several. In the
      // envelope that is the only position.
      if (pr.first) {
        pr.hf.lc = r.name;
        pr.hf.pos = pos;
        pr.hf.kind = "STA";
      }
      // This is cleared only after all six components, because each of them needs first to be true
      // to take its starting value.
      pr.first = false;
    }
  }
  // Only the summary per load case is written here. Afterwards first is set again, so StfMember
  // does not write the same rows once more.
  if (o.isum == 1 && o.isea <= 4 && !pr.first) {
    if (o.isea <= 3 ? !HeldRow(pr, m) : !MaxMinRows(pr, m, pr.hf.lc)) return false;
    pr.first = true;
    pr.extreme = 0.0f;
  }
  if (o.isum == 0 && o.ipralt == 0 && frame::Line(pr.table, " ", s)) return false;
  return true;
}

// The held extreme stress row; false when the print ends.
bool WriteStress(StfPrint& pr, const StressMember& m, std::string_view lc, std::string_view pos,
                 std::string_view kind, const StressResult& s, std::string_view pts) {
  std::int32_t st = 0;
  prints::STRLIN(pr.o.orient, pr.Form(), pr.tname, pr.table, pr.parlist, m.head.name, lc, pos, pr.o.comp, kind,
               s.nominal, s.equ, s.nor, s.phases, pts, pr.o.format, pr.o.icomp, st);
  return Written(pr, st);
}

// One stress result: written at once, or held as the member's extreme.
bool StressResultRow(StfPrint& pr, const StressMember& m, std::int32_t p, std::string_view lc,
                     std::string_view pos, std::string_view kind, const StressResult& s) {
  std::string pts;
  // Two point numbers become four characters, with two blanks for a number that is not above 0.
  // With numbers 3 and 0 the text is the name of point 3 and two blanks.
  for (std::int32_t k : s.ipnt) pts += k > 0 ? std::string(m.Point(p, k)) : std::string(2, ' ');
  if (pr.o.icomp == 0) return WriteStress(pr, m, lc, pos, kind, s, pts);
  // The seventh entry decides, and the comparison is strict, so the earliest of equal results
  // stays. A member's first result is always taken.
  const bool take = !pr.haveStress || (pr.o.comp == "EQU" && s.equ[6] > pr.hs.s.equ[6]) ||
                    (pr.o.comp == "NOR" && (pr.o.icomp == 1 ? s.nor[6] > pr.hs.s.nor[6] : s.nor[6] < pr.hs.s.nor[6]));
  if (take) {
    pr.hs = {std::string(lc), std::string(pos), std::string(kind), pts, s};
    pr.haveStress = true;
  }
  return true;
}

// Stresses of one member and load case; false when the print ends.
bool StressesOfCase(StfPrint& pr, const StressMember& m, StressForces& r, std::string_view kind,
                    const std::vector<float>& phases) {
  const bool active = StressSetting("STRESS TABLE COM") == 2;
  for (std::int32_t p = 1; p <= m.npos; ++p) {
    // This changes the forces in place and so has to come before every use of r.F(p) below; the
    // position loop reaches it once per position.
    if (r.icpx == 3) MaximumForces(r, p);
    const std::string_view type = m.Type(p);
    if (strlib::Trimmed(type) == "GLSECR" && kind == "STA")
      stress::SHRFAC(p, kvmpro.sgeo, kvmpro.spro, r.F(p));
    const std::string pos = frame::RightPositionLabel(m.rel[static_cast<std::size_t>(p - 1)], m.head.j1, m.head.j2);
    for (float phase : phases) {
      if (!active) {
        if (!StressResultRow(pr, m, p, r.name, pos, kind, Recover(p, type, kind, phase, r, pr.o.icomp))) return false;
        continue;
      }
      // The active stress points one at a time, each alone flagged.
      const std::int32_t n = Recover(p, type, kind, phase, r, 0).npnt;
      const std::size_t at = stress::FlagAt(1, p);
      std::array<std::int32_t, kStressPts> kept{};
      std::copy_n(kvfsar.icfl.begin() + static_cast<std::ptrdiff_t>(at), kStressPts, kept.begin());
      // The shared flags are saved and cleared so that each recovery below sees a single point.
      // With flags 1, 0, 2 and three points there are two recoveries, for points 1 and 3, each
      // with its own flag value.
      std::fill_n(kvfsar.icfl.begin() + static_cast<std::ptrdiff_t>(at), kStressPts, 0);
      bool going = true;
      for (std::int32_t j = 0; j < std::min<std::int32_t>(n, session::kMaxHotSpots) && going; ++j) {
        const auto ju = static_cast<std::size_t>(j);
        if (kept[ju] == 0) continue;
        kvfsar.icfl[at + ju] = kept[ju];
        going = StressResultRow(pr, m, p, r.name, pos, kind, Recover(p, type, kind, phase, r, pr.o.icomp));
        kvfsar.icfl[at + ju] = 0;
      }
      // The flags go back before the early return is considered, so the next phase starts from the
      // full set however the loop ended.
      std::copy(kept.begin(), kept.end(), kvfsar.icfl.begin() + static_cast<std::ptrdiff_t>(at));
      if (!going) return false;
    }
  }
  return true;
}

// The load cases of one member; false when the print ends.
bool StfMember(StfPrint& pr, const StressMember& m) {
  const StfOptions& o = pr.o;
  std::int32_t ls = 0;
  access::RESFST(" CURRENT", ls);
  if (ls == -1) {
    pr.status = 1;
    return false;
  }
  bool going = true;
  for (std::int32_t ires = 0; going;) {
    access::RESNXT(ires);
    if (ires == -1) break;
    StressForces r = ReadForces(m, ires);
    if (r.status < 0) {
      pr.status = 1;
      going = false;
      break;
    }
    // Such a case prints nothing, but its status stays in pr until a later usable case sets it to
    // 0.
    if (r.status == 2 || r.ical == 1) {
      pr.status = r.status;
      continue;
    }
    pr.status = 0;
    const std::int32_t nsub = o.isum > 0 ? 1 : m.npos;
    std::string kind(frame::ResultKind(r.icpx));
    // For five positions this is 6 lines for a static result and 11 for others. A summary counts
    // as one position, and one with maxima and minima always needs two rows plus one line.
    int nlin = kind == "STA" ? nsub + 1 : 2 * nsub + 1;
    if (o.isum > 0 && o.isea > 3) {
      kind = "STA";
      nlin = nsub + 2;
    }
    // One dummy phase makes the loops run once where the phase has no meaning.
    std::vector<float> phases{0.0f};
    if (!o.stress) {
      pr.noForces = false;
      if (kind != "STA" && o.ifpha == 1) phases = PhaseList(kStressEmptyPhases);
      going = ForcesOfCase(pr, m, r, kind, phases, nlin);
      continue;
    }
    if (kind == "STA") {
      const std::int32_t com = StressSetting("STRESS TABLE COM");
      if ((com == 0 || com == 2) && pr.Form().starts_with("FULL")) strlib::AssignPadded(pr.cform, "FULL-STATIC");
    } else {
      phases = {kStressSearchPhase};
      // When only the extreme is wanted the phase list is passed over and the worst phase is
      // searched, as the message in StfRead tells the user.
      const std::int32_t pha = o.icomp != 0 ? 0 : StressSetting("STRESS TABLE PHA");
      if (pha == 1) phases = PhaseList(kStressEmptyPhases);
    }
    // The dashed line goes between blocks, so the first block only clears the flag. It is left out
    // when just one extreme row per member is printed.
    if (pr.noStresses) {
      pr.noStresses = false;
    } else if (o.ipral0 == 0 && o.icomp == 0) {
      const int width = pr.Form() == "BRIEF" ? 56 : o.orient == 1 ? 119 : 77;
      int s = 0;
      if (frame::Line(pr.table, std::string(static_cast<std::size_t>(width), '-'), s)) {
        going = false;
        break;
      }
    }
    going = StressesOfCase(pr, m, r, kind, phases);
  }
  // All ways out of the loop lead here, so the load-case selection is closed before the held rows
  // are written or the print ends.
  access::RESEND();
  if (!going) return false;
  if (o.isum == 2 && o.isea <= 4 && !pr.first) {
    // A single held row names the load case it came from. Maxima and minima can come from several
    // cases, so those rows say "Selected".
    if (o.isea <= 3 ? !HeldRow(pr, m) : !MaxMinRows(pr, m, "Selected")) return false;
    pr.first = true;
    pr.extreme = 0.0f;
  }
  if (o.icomp != 0 && pr.haveStress) {
    // This is cleared before the row is written, so the next member starts its own search.
    pr.haveStress = false;
    return WriteStress(pr, m, pr.hs.lc, pr.hs.pos, pr.hs.kind, pr.hs.s, pr.hs.pts);
  }
  return true;
}

// The envelope of a member: each position by itself over all load cases,
// its maxima and minima rows after it; a position that holds no value
// ends the member.  False when the print ends.
bool Envelope(StfPrint& pr, const StressMember& m) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(m.npos); ++k) {
    // A member with a single position lets StfMember do the search over the load cases unchanged.
    // It reads the results of all cases again for every position. No section data is needed, since
    // StfRead turns summaries off for stresses.
    StressMember one;
    one.head = m.head;
    one.npos = 1;
    one.rel = {m.rel[k]};
    one.elem = {m.elem[k]};
    one.xi = {m.xi[k]};
    pr.first = true;
    if (!StfMember(pr, one)) return false;
    // If first is still true, no load case gave a value here, and the held arrays would show those
    // of an earlier position.
    if (pr.first) break;
    if (!MaxMinRows(pr, one, "Selected")) return false;
  }
  pr.first = true;
  return true;
}

StfOptions StfRead(bool stress, std::string_view ccomp) {
  StfOptions o;
  o.stress = stress;
  o.comp = std::string(strlib::Trimmed(ccomp));
  o.format = StressSetting("STRESS TBL FORMAT");
  const std::int32_t com = StressSetting("STRESS TABLE COM");
  // Setting 3 asks for the highest normal stress and 4 for the lowest; every other value prints
  // all results.
  o.icomp = com == 3 ? 1 : com == 4 ? -1 : 0;
  // Both start from the same setting. For stresses ipralt is set to 0 below, while ipral0 keeps
  // the user's choice for the dashed lines between blocks.
  o.ipralt = o.ipral0 = StressSetting("PRINT ALTERNATIVE");
  o.isum = StressSetting("RESULT SUM OPTION");
  o.icmp = std::clamp(StressSetting("RESULT FORCE COMP"), 1, 6);
  o.isea = StressSetting("RESULT FORCE SEARCH");
  // A search the dialog does not offer is the absolute maximum.
  if (o.isea < 1 || o.isea > 5) o.isea = 1;
  o.ifpha = StressSetting("FORCE TABLE PHA");
  if (stress) o.isum = o.ipralt = o.ifpha = 0;
  // This stands before the check for the message, so the user is not told of a neglected phase
  // option when no extreme is searched.
  if (!stress || o.comp == "ALL") o.icomp = 0;
  if (o.isum > 0) o.ifpha = 0;
  if (StressSetting("STRESS TABLE PHA") == 1 && o.icomp != 0) {
    notika::MSGPUT("Max tension/compression stress components selected, hence");
    notika::MSGPUT("phase angle option ALL will be neglected!");
    notika::MSGUSE(1);
  }
  return o;
}

}  // namespace

namespace frame {

void Tell(std::string_view first, std::string_view second) {
  notika::MSGPUT(first);
  notika::MSGPUT(second);
  notika::MSGUSE(1);
}

// Whether the load-case and member selections are there (the member
// iterator is left open); the messages and ISTAT 1 when not.
bool OpenSelections(std::string_view terminated, int& istat) {
  std::int32_t ls = 0;
  // The load cases are only tried and closed again, because each member opens them anew. After a
  // true answer the caller has to call MEMEND.
  access::RESFST(" CURRENT", ls);
  access::RESEND();
  if (ls == -1) {
    Tell("No load cases selected.", terminated);
    istat = 1;
    return false;
  }
  access::MEMFST(" CURRENT", ls);
  if (ls == -1) {
    Tell("No members selected.", terminated);
    istat = 1;
    return false;
  }
  return true;
}

// Form 3, whose forces are first turned into maxima, also counts as "STA", as does every other
// value but 1 and 2.
std::string_view ResultKind(std::int32_t icpx) { return icpx == 1 ? "DYN" : icpx == 2 ? "COM" : "STA"; }

std::string RightPositionLabel(float rel, std::string_view j1, std::string_view j2) {
  // Positions within one hundredth of an end show the joint name: 0.005 gives J1 and 0.995 gives
  // J2, while 0.5 is written as 0.50.
  if (rel < 0.01f) return std::string(j1);
  if (rel > 0.99f) return std::string(j2);
  std::string out(8, ' ');
  int used = 0;
  strlib::TXTREA(rel, "Right", "(F4.2)", 0, out, 8, used);
  return out;
}

}  // namespace frame

// Reads the options, opens the table and passes each selected member to StfMember or Envelope,
// with pr carrying the held values and status between them. ISTAT becomes 1 when a selection is
// missing or a status is left in pr at the end; a stop by the user before the selections are
// opened returns 0.
void PRISTF(std::string_view type, std::span<char> format, std::string_view components, int& istat) {
  istat = 0;
  StfPrint pr;
  pr.cform = format;
  pr.o = StfRead(strlib::Trimmed(type) == "STRESS", components);
  zentax::PTRLIN();
  pr.o.orient = StressSetting("PRINT ORIENT");
  std::int32_t st = 0;
  if (pr.o.stress) {
    prints::STRTAB(pr.Form() == "BRIEF" ? "BRIEF" : "FULL", pr.o.format, pr.tname, pr.table, pr.parlist, st);
  } else {
    prints::FRCTAB(pr.o.orient, pr.o.isum, pr.o.icmp, pr.o.isea, pr.tname, pr.table, st);
  }
  if (frame::Stopped()) return;
  const std::string_view terminated = pr.o.stress ? "Print of stresses terminated" : "Print of forces terminated";
  if (!frame::OpenSelections(terminated, istat)) return;
  const std::string separator(pr.o.orient == 1 ? 94 : 77, '-');
  bool going = true;
  for (std::int32_t rec = 0; going;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    int s = 0;
    // The line parts members and so waits until forces have been printed. A summary over the
    // selected cases has just a row or two per member and goes without it.
    if (!pr.o.stress && pr.o.ipralt != 1 && pr.o.isum != 2 && !pr.noForces && frame::Line(pr.table, separator, s))
      break;
    StressMember m;
    if (!ReadStressMember(rec, pr.o.stress, m)) continue;
    going = pr.o.isum > 0 && pr.o.isea == 5 ? Envelope(pr, m) : StfMember(pr, m);
  }
  access::MEMEND();
  // The message is for a print that ran to its end and found nothing; one that was stopped or
  // failed does not get it.
  if (going && (pr.o.stress ? pr.noStresses : pr.noForces))
    frame::Tell(pr.o.stress ? "No stresses found for selected members" : "No forces found for selected members",
                     "Print table terminated");
  if (pr.status != 0) istat = 1;
}

// Unlike PRISTF this writes each result at once and holds nothing back. The three stress arguments
// are passed unchanged to every row.
void PRISHI(float shear, float equivalent, float normal, int& istat) {
  istat = 0;
  // Recover hands this shared array to each recovery, so it is cleared here to keep values of
  // earlier work out of the stresses.
  kvfsar.pres.fill(0.0f);
  zentax::PTRLIN();
  const std::int32_t orient = StressSetting("PRINT ORIENT");
  int table = 0;
  std::string tname(6, ' ');
  std::int32_t st = 0;
  prints::SHITAB(orient, tname, table, st);
  if (st != 0 || frame::Stopped()) return;
  if (!frame::OpenSelections("Print of stresses terminated", istat)) return;
  bool noStresses = true, going = true;
  int status = 0;
  for (std::int32_t rec = 0; going;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    StressMember m;
    if (!ReadStressMember(rec, true, m)) continue;
    std::int32_t ls = 0;
    access::RESFST(" CURRENT", ls);
    if (ls == -1) {
      status = 1;
      break;
    }
    // A wrong section type ends only this member: the flag leaves the load-case loop, while going
    // stays true for the members after it.
    bool illegal = false;
    for (std::int32_t ires = 0; going && !illegal;) {
      access::RESNXT(ires);
      if (ires == -1) break;
      StressForces r = ReadForces(m, ires);
      status = r.status;
      if (r.status < 0) {
        status = 1;
        going = false;
        break;
      }
      noStresses = false;
      if (r.status == 2 || r.ical == 1) continue;
      const std::string_view kind = frame::ResultKind(r.icpx);
      // A static result is recovered once with the search phase. Others follow the user's list
      // alone, without a phase to stand in for an empty one.
      const std::vector<float> phases = kind == "STA" ? std::vector<float>{kStressSearchPhase} : PhaseList(-1.0f);
      for (std::int32_t p = 1; p <= m.npos && going; ++p) {
        const std::string_view type = m.Type(p);
        const std::string_view t = strlib::Trimmed(type);
        if (t != "GIORHR" && t != "GUSYI" && t != "GDOBO") {
          notika::MSGPUT("Member $$$$$$$$ has illegal section type: $$$$$$$$");
          notika::MSGFTX(m.head.name);
          notika::MSGFTX(type);
          notika::MSGUSE(1);
          illegal = true;
          break;
        }
        // Stresses given in Pa are printed in MPa.
        const float scale = kvmpro.smat[access::Kvmpro::At(1, p)] <= 1.0e10f ? 1.0f : 1.0e6f;
        // The raised forces are used both by the recovery and by the printed row, so this comes
        // before the phase loop and not inside it.
        if (r.icpx == 3) MaximumForces(r, p);
        const std::string pos = frame::RightPositionLabel(m.rel[static_cast<std::size_t>(p - 1)], m.head.j1, m.head.j2);
        for (float phase : phases) {
          // Sign 0 asks for no extreme of one sign, and the row takes the values of all points
          // from points6.
          const StressResult s = Recover(p, type, kind, phase, r, 0);
          std::int32_t ls2 = 0;
          prints::SHILIN(orient, table, m.head.name, r.name, pos, kind, s.points6, s.phases, shear, equivalent, normal,
                       scale, phase, r.F(p), r.C(p), type, ls2);
          status = ls2;
          if (ls2 != 0) {
            status = 1;
            going = false;
            break;
          }
          if (frame::Stopped()) {
            going = false;
            break;
          }
        }
      }
    }
    // The inner loops leave by break and flags, not by return, so the load cases are closed here
    // for each member and the members once after the loop.
    access::RESEND();
  }
  access::MEMEND();
  if (going && noStresses) frame::Tell("No stresses found for selected members", "Print table terminated");
  if (status != 0) istat = 1;
}

}  // namespace kolvanter::prints
