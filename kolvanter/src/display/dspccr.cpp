// The stored results of one check run drawn on the model: every selected
// member coloured and labelled by its usage factor, fatigue damage or life.
// The results are read, never written.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/dscmd.h"
#include "kolvanter/src/display/dsint.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::display {
namespace {

// How the records are read below: PCH.NAM holds run, joint, brace and result case; CHK.NAM holds
// member and result case. RUN.RES is a table stored row after row, with one row for each entry of
// RUN.MEM and one column for each entry of RUN.LCS. RUN.WSB and RUN.RWS list the worst rows of a
// run.
dbx::Cached c_pchNam("PCH.NAM"), c_pchUsf("PCH.USF"), c_runWsb("RUN.WSB"), c_runNam("RUN.NAM"), c_runTyp("RUN.TYP"), c_runMem("RUN.MEM"), c_runLcs("RUN.LCS"),
    c_runRes("RUN.RES"), c_runRws("RUN.RWS"), c_chkNam("CHK.NAM"), c_chkUsf("CHK.USF"), c_chkPvl("CHK.PVL"),
    c_memNam("MEM.NAM"), c_jntMem("JNT.MEM");

// The values of the CHK row ROW of NPOS positions, each position's in turn.
std::vector<float> RowValues(std::int32_t row, std::size_t npos) {
  // The counts are not passed on. Callers get the number of values per position by dividing the
  // size of the result by NPOS, which relies on all positions holding equally many.
  std::vector<std::int32_t> counts;
  std::vector<float> values;
  rowstore::ChkRowValues(row, static_cast<std::int32_t>(npos), counts, values);
  return values;
}

// Load cases are named in the common directory.
constexpr std::int32_t kCommonDirectory = 1;
// The name comes back without leading blanks for use inside a label. For an entirely blank name
// the search finds nothing, and the minimum turns that into the end of the text, giving an empty
// result.
std::string CaseName(std::int32_t ires) {
  dbx::DirGuard guard;
  guard.set(kCommonDirectory);
  const std::string name = dbx::GetText(dbx::Resolve("RES.NAM"), ires, 8);
  const std::size_t from = std::min(name.find_first_not_of(' '), name.size());
  return std::string(strlib::Trimmed(std::string_view(name).substr(from)));
}
std::int32_t FindCase(const std::string& key) {
  dbx::DirGuard guard;
  guard.set(kCommonDirectory);
  return dbx::FindByName(dbx::Resolve("RES.NAM"), key);
}

// Names are looked up right-justified in eight characters: "RUN1" becomes four blanks and "RUN1".
// Longer names keep their first eight characters, and a blank name becomes eight blanks.
std::string Key(std::string_view name) {
  const std::size_t from = std::min(name.find_first_not_of(' '), name.size());
  const std::string_view t = strlib::Trimmed(name.substr(from));
  std::string k(8, ' ');
  const std::size_t n = std::min<std::size_t>(8, t.size());
  k.replace(8 - n, n, t.substr(0, n));
  return k;
}

// The colour coding settings, read once per drawing.
struct Coding : detail::ColourCoding {
  Coding() : detail::ColourCoding(detail::ReadColourCoding()) {}
  // The level colour of V.
  std::string of(float v) { return detail::UsageColour(*this, v, false, "", {}); }
};

// A member drawn without results.
void Unchecked(std::int32_t mem, Logicals memflg, Logicals jlbflg, std::span<const std::int32_t, 2> shpdat,
               std::span<const float, 2> shpscl, float resol, std::string_view colour = "ANTI-BACKGROUND",
               std::string_view slot1 = "") {
  const std::array<std::string_view, 2> colours = {colour, "ORANGE"};
  // The first label slot is switched on just for a text that is not empty; the position data stay
  // empty with mode 0.
  const std::array<std::int32_t, 3> slots = {slot1.empty() ? 0 : -1, 0, 0};
  const std::array<std::string_view, 3> texts = {slot1, "", ""};
  std::int32_t ivmode = 0, e = 0;
  DSPMEM(mem, 1, memflg, jlbflg, slots, texts, colours, shpdat, shpscl, resol, ivmode, 0, {}, {}, 0, 0.0f, e);
}

// The magnitude is tested, so the Euler mark of -99 counts as a large usage: "ABOVE" 0.8 accepts
// it. "BELOW" compares with LO, not HI, and a text that is neither "BETWEEN" nor "BELOW" is
// treated as "ABOVE". The limits themselves belong to the range.
bool InRange(float v, std::string_view range, float lo, float hi) {
  const float a = std::fabs(v);
  if (range.substr(0, 5) == "BETWE") return a >= lo && a <= hi;
  if (range.substr(0, 5) == "BELOW") return a <= lo;
  return a >= lo;
}

// F(record) for each record of a current selection, in its order, through
// the selection's iterator (first, next, end).
template <class F>
void EachSelected(void (*first)(std::string_view, std::int32_t&), void (*next)(std::int32_t&), void (*end)(),
                  F&& f) {
  // A status of -1 skips the loop, but END is called in that case too. NEXT is handed the record
  // it gave last, starting from 0, and ends the loop with -1.
  std::int32_t st = 0;
  first("", st);
  for (std::int32_t rec = 0; st != -1;) {
    next(rec);
    if (rec == -1) break;
    f(rec);
  }
  end();
}
template <class F>
void EachSelectedMember(F&& f) {
  EachSelected(access::MEMFST, access::MEMNXT, access::MEMEND, std::forward<F>(f));
}
template <class F>
void EachSelectedJoint(F&& f) {
  EachSelected(access::JNTFST, access::JNTNXT, access::JNTEND, std::forward<F>(f));
}

// The per-position maxima of one member over the run's load cases, kept
// for the each-position display of the worst load case.
struct WorstPositions {
  // WorstEachPosition fills this right before it calls DSMCHK with IOPT 3, which reads it in place
  // of the row's own values. A call with IOPT 3 from elsewhere would show whatever member was left
  // here.
  std::int32_t npos = 0;
  std::vector<float> pos, max;
  float usf = -100.0f;
} g_worst;

}  // namespace

// One code-check row drawn on its member: the usage factor (or fatigue
// value) as label and colour; with IOPT 2 or 3 the values at each check
// position along the member as well.
void DSMCHK(std::int32_t iarchk, std::int32_t ival, Logicals memflg, Logicals jlbflg, bool llcnam,
            std::string_view range, float thrhi, float thrlo, std::span<const std::int32_t, 2> shpdat,
            std::span<const float, 2> shpscl, float resol, std::int32_t& istat, std::int32_t iopt) {
  istat = 0;
  std::array<std::string, 3> text;
  std::array<std::int32_t, 3> slot{};
  std::int32_t lcname = 1;
  setlb::DAGEIC("LOADCASE NAME", lcname);
  bool eachPos = (iopt == 2 || iopt == 3) && (ival == 0 || ival == -1);
  if (iarchk == -1) {
    istat = -1;
    return;
  }
  const std::array<std::int32_t, 2> nam = dbx::GetPair(c_chkNam.get(), iarchk, -1);
  if (nam[0] == -1) {
    notika::MSGPUT("Error in DSMCHK: Member address illegal");
    notika::MSGPUT("IARCHK=$$$$$$$$, IARMEM=$$$$$$$$");
    notika::MSGFIN(iarchk);
    notika::MSGFIN(nam[0]);
    notika::MSGUSE(1);
    istat = -2;
    return;
  }
  const bool fatigue = ival >= 1 && ival <= 3;
  // IVAL 3 shows the same stored value as 2, the life; it differs further down, where colour
  // coding makes it a display by position.
  const int which = ival == 3 ? 2 : ival;
  float v = 0.0f, minv = 1.0e15f;
  // The check positions and the value shown at each of them.
  std::vector<float> pos, values;
  if (eachPos && iopt == 3) {
    pos = g_worst.pos;
    values = g_worst.max;
    v = g_worst.usf;
  } else {
    v = dbx::GetReal(c_chkUsf.get(), iarchk);
    if (eachPos || fatigue) {
      pos = dbx::GetReals(c_chkPvl.get(), iarchk, session::kMaxPositions);
      const std::vector<float> rrs = RowValues(iarchk, pos.size());
      // BLOCK is the number of values stored per position and AT the one wanted, counted from 1.
      // Three positions with six values give blocks of 2, and the life (AT 2) is read at indices
      // 1, 3 and 5. If a block is too short for AT, the positions are dropped so that no value of
      // a neighbouring position is taken.
      const std::size_t block = pos.empty() ? 0 : rrs.size() / pos.size();
      const std::size_t at = fatigue ? static_cast<std::size_t>(which) : 1;
      if (block < at) pos.clear();
      for (std::size_t p = 0; p < pos.size(); ++p) values.push_back(rrs[p * block + at - 1]);
    }
  }
  if (fatigue) {
    std::array<float, 3> extreme{};
    std::array<bool, 3> seen{};
    for (std::size_t p = 0; p < pos.size(); ++p) {
      // Positions below 0.01 go to the start label, those above 0.99 to the end label, and the
      // rest share the middle one. Each label keeps its worst value: the largest for IVAL 1, the
      // smallest for a life. SEEN is needed because the initial zero would win over any life.
      const std::size_t s = pos[p] < 0.01f ? 1 : pos[p] > 0.99f ? 2 : 0;
      extreme[s] = !seen[s] ? values[p] : which == 1 ? std::max(extreme[s], values[p]) : std::min(extreme[s], values[p]);
      seen[s] = true;
      const float e = extreme[s];
      std::string t = which == 2 ? (e < 10.0f ? detail::Number(e, "(F4.1)", 0, 16)
                                   : e < 10000.0f ? detail::Number(e, "(F6.0)", 0, 16)
                                                   : detail::Number(e, "Pretty", 2, 16))
                                 : detail::Number(e, "Pretty", 2, 16);
      const bool blank = range.substr(0, 5) == "ABOVE"   ? e < thrlo
                         : range.substr(0, 5) == "BELOW" ? e > thrlo
                                                         : e < thrlo || e > thrhi;
      // A value outside the range empties the text but leaves the slot switched on. The text is
      // rebuilt at each position, so it follows the extreme found so far.
      text[s] = blank ? std::string() : t;
      if (which == 2) {
        if (e >= thrlo || range.substr(0, 5) == "BETWE") v = e;
        // Gathers the shortest life over all positions, whatever the range, for the choice of the
        // colour band.
        minv = std::min(minv, e);
      } else {
        v = e;
      }
      slot[s] = -1;
    }
  }
  // The scale factor is reduced when the start or end label is in use. It is a setting outside
  // this routine, so both ways out below put 1 back; a new early return has to do the same.
  float factor = slot[1] != 0 || slot[2] != 0 ? 0.75f : 1.0f;
  skizra::SZOSLP("PUT", factor);
  if (!fatigue) {
    if (InRange(v, range, thrlo, thrhi)) {
      slot[0] = -1;
      if (ival == 0)
        text[0] = v <= -99.0f ? std::string(" Euler")
                  : v > 1.0f && v < 10.0f ? detail::Number(v, "(F4.2)", 0, 16)
                                          : detail::Number(v, "Pretty", 2, 16);
    }
    // The result case is checked even if the factor is out of range and unlabelled, so a row
    // without a case is refused with -3 before anything is drawn. The case name is added just to a
    // label that is shown.
    if (llcnam && lcname >= 1) {
      if (nam[1] == -1) {
        notika::MSGPUT("Error in DSMCHK: Resultcase address illegal");
        notika::MSGPUT("IARCHK=$$$$$$$$, IARRES=$$$$$$$$");
        notika::MSGFIN(iarchk);
        notika::MSGFIN(nam[1]);
        notika::MSGUSE(1);
        istat = -3;
        factor = 1.0f;
        skizra::SZOSLP("PUT", factor);
        return;
      }
      if (slot[0] != 0)
        text[0] += " (" + CaseName(nam[1]) + ")";
    }
  }
  Coding coding;
  const UsageLimits limits{thrlo, thrhi};
  // In the bands a member shows its shortest life.
  const std::string colour = detail::UsageColour(coding, coding.coded() && which == 2 ? minv : v, which == 2, range,
                                                 limits);
  // Life at each position is coloured piece by piece along the member.
  if (coding.coded() && ival == 3) eachPos = true;
  std::int32_t ivmode = 0, npos = 0;
  if (eachPos && !pos.empty()) {
    // Modes 1 to 3 stand for above, below and between, and a life adds 3: a life with "BETWEEN"
    // gives 6. Without positions the mode stays 0.
    ivmode = range.substr(0, 5) == "BELOW" ? 2 : range.substr(0, 5) == "BETWE" ? 3 : 1;
    if (which == 2) ivmode += 3;
    npos = static_cast<std::int32_t>(std::min({pos.size(), values.size(), std::size_t{session::kMaxPositions}}));
  }
  const std::array<std::string_view, 2> colours = {colour, "ORANGE"};
  const std::array<std::string_view, 3> texts = {text[0], text[1], text[2]};
  std::int32_t e = 0;
  DSPMEM(nam[0], 1, memflg, jlbflg, slot, texts, colours, shpdat, shpscl, resol, ivmode, npos, pos, values, 0, 0.0f,
         e, limits);
  factor = 1.0f;
  skizra::SZOSLP("PUT", factor);
}

// Draws one joint with the braces of all given rows. The threshold order is low then high here,
// while DSMCHK takes high then low. The drawing follows the loop, so one bad row refuses the whole
// joint, with ISTAT from -1 to -5. With NPCH 0 the first entry of IARPCH is read as the joint
// address instead of a row.
void DSJPCH(std::string_view range, float thrlo, float thrhi, std::int32_t npch, std::span<const std::int32_t> iarpch,
            Logicals memflg, Logicals jlbflg, bool llcnam, std::int32_t& istat) {
  istat = 0;
  std::int32_t lcname = 1;
  setlb::DAGEIC("LOADCASE NAME", lcname);
  Coding coding;
  const std::string_view r5 = range.substr(0, std::min<std::size_t>(range.size(), 5));
  std::vector<std::int32_t> marks;
  std::vector<std::string> texts, colours;
  std::int32_t joint = -1;
  const auto illegal = [&](std::string_view what, std::string_view names, std::int32_t a, std::int32_t b) {
    notika::MSGPUT("Error in DSJPCH: " + std::string(what));
    notika::MSGPUT(names);
    notika::MSGFIN(a);
    notika::MSGFIN(b);
    notika::MSGUSE(1);
  };
  const std::size_t rows = std::min(static_cast<std::size_t>(std::max(npch, 0)), iarpch.size());
  for (const std::int32_t row : iarpch.first(rows)) {
    if (row == -1) {
      istat = -1;
      return;
    }
    const std::vector<std::int32_t> nam = dbx::GetInts(c_pchNam.get(), row, 4);
    // A record that is too short gives -1 for the parts it lacks and so ends in the refusals
    // below.
    const std::int32_t jnt = nam.size() > 1 ? nam[1] : -1, brace = nam.size() > 2 ? nam[2] : -1,
                       ires = nam.size() > 3 ? nam[3] : -1;
    // The comma runs the message first and sets ISTAT after it, and the return then passes on the
    // void result.
    if (brace == -1) return illegal("Member address illegal", "IARPCH=$$$$$$$$, IARMEM=$$$$$$$$", row, brace),
                            void(istat = -2);
    if (ires == -1) return illegal("Resultcase address illegal", "IARPCH=$$$$$$$$, IARRES=$$$$$$$$", row, ires),
                           void(istat = -3);
    if (jnt == -1) return illegal("Joint address illegal", "IARPCH=$$$$$$$$, IARJNT=$$$$$$$$", row, jnt),
                          void(istat = -4);
    if (joint != -1 && jnt != joint)
      return illegal("Inconsistent Joint addresses ", "JNTSAV=$$$$$$$$, IARJNT=$$$$$$$$", joint, jnt),
             void(istat = -5);
    joint = jnt;
    const float v = dbx::GetReal(c_pchUsf.get(), row);
    std::string text = v > 1.0f && v < 10.0f ? detail::Number(v, "(F4.2)", 0, 16) : detail::Number(v, "Pretty", 2, 16);
    std::string colour = coding.coded() ? coding.of(v) : std::string("GREEN");
    if (llcnam && lcname >= 1) text += " (" + CaseName(ires) + ")";
    std::int32_t member = brace;
    // A negative member address hands the brace on as beyond the limit. For "BETWEEN" 0.5 and 0.9,
    // a usage of 0.95 turns negative and loses its text, 0.3 just loses its text, and 0.7 keeps
    // both. Otherwise the bound is a usage of 1, and with colour coding on the sign is left alone
    // there.
    if (r5 == "BETWE") {
      if (v > thrhi) {
        member = -member;
        text.clear();
      } else if (v < thrlo) {
        text.clear();
      }
    } else if (v >= 1.0f && !coding.coded()) {
      member = -member;
      if (r5 == "BELOW") text.clear();
    } else if ((r5 == "ABOVE" && v < thrlo) || (r5 == "BELOW" && v > thrlo)) {
      text.clear();
    }
    if (coding.coded() && coding.value == 0) text.clear();
    marks.push_back(member);
    texts.push_back(std::move(text));
    colours.push_back(std::move(colour));
  }
  // Without rows the entry holds the joint, drawn without marks.
  if (rows == 0 && !iarpch.empty()) joint = iarpch[0];
  if (joint == -1) return;
  // The views point into the strings, so they are made after the lists are complete; a list still
  // growing could move its strings and leave the views dangling.
  const std::vector<std::string_view> tv(texts.begin(), texts.end()), cv(colours.begin(), colours.end());
  std::int32_t e = 0;
  DSPJNT(joint, memflg, jlbflg, static_cast<std::int32_t>(marks.size()), marks, tv, range, cv, coding.on,
         coding.width, e);
}

namespace {

// Each position, worst load case: per member the largest value at each
// check position over the run's load cases, drawn on the member.
void WorstEachPosition(std::int32_t irun, const std::vector<std::int32_t>& mems, Logicals memflg, Logicals jlbflg,
                       std::string_view range, float thrlo, float thrhi, std::span<const std::int32_t, 2> shpdat,
                       std::span<const float, 2> shpscl, float resol) {
  std::vector<std::int32_t> lcs = dbx::GetDynInts(c_runLcs.get(), irun);
  if (lcs.size() > 1000) lcs.resize(1000);
  const std::vector<std::int32_t> res = dbx::GetDynInts(c_runRes.get(), irun);
  const std::size_t nlc = lcs.size();
  EachSelectedMember([&](std::int32_t rec) {
    const auto k = std::find(mems.begin(), mems.end(), rec);
    if (k == mems.end() || nlc == 0) {
      Unchecked(rec, memflg, jlbflg, shpdat, shpscl, resol);
      return;
    }
    // The member's place in RUN.MEM selects its row of the result table. With three load cases,
    // the member at index 2 has its check rows at entries 6, 7 and 8.
    const std::size_t base = static_cast<std::size_t>(k - mems.begin()) * nlc;
    // The start value lies below the Euler mark of -99, so a member with nothing but Euler results
    // still ends at -99 and not at the start value.
    g_worst.max.assign(1000, -100.0f);
    g_worst.pos.assign(1000, -100.0f);
    g_worst.usf = -100.0f;
    std::int32_t first = -1;
    std::size_t npos = 0;
    bool usable = true;
    std::vector<float> pos;
    for (std::size_t j = 0; j < nlc && usable; ++j) {
      // A single load case without a check row makes the whole member unusable, since a maximum
      // over part of the cases would pass for the worst one.
      const std::int32_t row = base + j < res.size() ? res[base + j] : -1;
      if (row == -1) {
        usable = false;
        break;
      }
      if (j == 0) first = row;
      const float usf = dbx::GetReal(c_chkUsf.get(), row);
      pos = dbx::GetReals(c_chkPvl.get(), row, session::kMaxPositions);
      const std::vector<float> rrs = RowValues(row, pos.size());
      if (j == 0) npos = pos.size();
      // The maxima are merged by index, which makes sense only if all load cases of the member
      // have the same number of positions.
      if (pos.size() != npos) {
        notika::MSGPUT("Unable to process data for member $$$$$$$$ ");
        notika::MSGFTX(dbx::GetText(c_memNam.get(), rec, 8));
        notika::MSGUSE(1);
        usable = false;
        break;
      }
      const std::size_t block = npos > 0 ? rrs.size() / npos : 0;
      // Takes the first value in the block of each position; rows without values leave the maxima
      // as they are.
      for (std::size_t p = 0; p < npos && block > 0; ++p) g_worst.max[p] = std::max(g_worst.max[p], rrs[p * block]);
      g_worst.usf = std::max(g_worst.usf, usf);
    }
    if (!usable) {
      Unchecked(rec, memflg, jlbflg, shpdat, shpscl, resol);
      return;
    }
    g_worst.npos = static_cast<std::int32_t>(npos);
    // The lists are cut down to the positions in use; the positions themselves are those of the
    // load case read last.
    g_worst.pos.assign(pos.begin(), pos.end());
    g_worst.max.resize(npos);
    std::int32_t e = 0;
    // The first row serves to identify the member, as the values come from the shared record. IVAL
    // -1 keeps the factor from being written as text, and IOPT 3 selects that record.
    DSMCHK(first, -1, memflg, jlbflg, false, range, thrhi, thrlo, shpdat, shpscl, resol, e, 3);
  });
}

}  // namespace

// Finds the run, then branches on its type: PUNCH results are drawn joint by joint through DSJPCH,
// others member by member through DSMCHK. IOPT 0 shows the worst load case, 1 a named one, 2 a
// named one at each position, 3 the worst at each position. ISTAT is 1 after a refusal with a
// message; in the worst-case drawings it is the status of opening the selection. IOPT belongs to
// the caller and can come back changed.
void DSPCCR(std::string_view runnam, std::string_view resnam, std::int32_t& iopt, std::int32_t ipos,
            std::int32_t ival, Logicals memflg, Logicals jlbflg, bool llcnam, float thrlo, std::string_view range,
            float thrhi, std::span<const std::int32_t, 2> shpdat, std::span<const float, 2> shpscl, float resol,
            std::int32_t& istat) {
  istat = 0;
  int pst = 0;
  // A status of 0 means that this call switched picking on. The local object then calls SZBPCK
  // when it goes out of scope, which covers each of the many returns below.
  skizra::SZSPCK("ON", pst);
  const bool picking = pst == 0;
  struct Pick {
    bool on;
    ~Pick() {
      if (on) skizra::SZBPCK();
    }
  } pick{picking};
  std::int32_t tension = 1;
  setlb::DAGEIC("TENSION LABEL", tension);
  // Either condition sets IVAL back to 0: IPOS 1 with IVAL 2 is drawn as plain usage factors.
  if (ipos >= 1 || ival >= 4) {
    notika::MSGPUT("DSPCCR: Not implemented, values ignored.");
    notika::MSGPUT("IPOS=$$$$$$, IVAL=$$$$$$");
    notika::MSGFIN(ipos);
    notika::MSGFIN(ival);
    notika::MSGUSE(1);
    ival = 0;
  }
  const std::string run = Key(runnam), lc = Key(resnam);
  const std::int32_t irun = dbx::FindByName(c_runNam.get(), run);
  if (irun <= 0) {
    // The name fills the message's field right-justified; a name of eight
    // characters is written whole instead of as a full field.
    if (run[0] == ' ') {
      notika::MSGPUT("Run name $$$$$$$ does not exist ");
      notika::MSGFTX(std::string_view(run).substr(1));
    } else {
      notika::MSGPUT("Run name " + run + " does not exist ");
    }
    notika::MSGUSE(2);
    istat = 1;
    return;
  }
  const std::string type(strlib::Trimmed(dbx::GetText(c_runTyp.get(), irun, 16)));
  if (type == "STABILITY" && (iopt == 2 || iopt == 3)) {
    notika::MSGPUT("\"Each Position\" from STABILITY check not supported");
    notika::MSGUSE(2);
    istat = 1;
    return;
  }
  // Punch results have no display by position, so 3 falls back to the worst load case and 2 to the
  // named one. This has to come before the load case lookup, which depends on IOPT.
  if (type == "PUNCH") {
    if (iopt == 3) iopt = 0;
    if (iopt == 2) iopt = 1;
  }
  std::int32_t ires = -1;
  if (iopt == 1 || iopt == 2) {
    ires = FindCase(lc);
    if (ires <= 0) {
      notika::MSGPUT("Loadcase $$$$$$$$ does not exist ");
      notika::MSGFTX(lc);
      notika::MSGUSE(2);
      istat = 1;
      return;
    }
  }
  if (type == "PUNCH") {
    if (iopt == 1) {
      // A named load case: each selected joint with the row of each of its
      // members as a brace under that case; a joint without any is drawn
      // without marks.
      const dbx::Fld& key = c_pchNam.get();
      EachSelectedJoint([&](std::int32_t jnt) {
        std::vector<std::int32_t> rows;
        for (const std::int32_t m : dbx::GetInts(c_jntMem.get(), jnt, session::kMaxJointMembers)) {
          if (!key.ok() || m <= 0) continue;
          const std::array<std::int32_t, 4> k = {irun, jnt, m, ires};
          std::int32_t ipos = 0, row = -1;
          // The search key is the full record of run, joint, brace and case. Braces without a
          // stored row are passed over.
          ds::DSKIA1(key.tab, key.fld, ds::JFORWD, k, 4, ipos, row);
          if (row > 0) rows.push_back(row);
        }
        // The count is taken before the joint is put into an empty list. The other way round,
        // DSJPCH would read the joint address as a check row.
        const std::int32_t npch = static_cast<std::int32_t>(rows.size());
        if (rows.empty()) rows.push_back(jnt);
        std::int32_t e = 0;
        DSJPCH(range, thrlo, thrhi, npch, rows, memflg, jlbflg, false, e);
      });
      return;
    }
    // The worst rows of a joint follow each other in the run's list.
    const std::vector<std::int32_t> wsb = dbx::GetDynInts(c_runWsb.get(), irun);
    std::int32_t st = 0;
    access::JNTFST("", st);
    istat = st;
    std::vector<std::int32_t> drawn, rows;
    std::int32_t current = -1;
    // Draws the rows collected for one joint and empties the list. It runs when the joint changes
    // and once more after the loop, without which the last joint would be missing.
    const auto flush = [&]() {
      if (rows.empty()) return;
      std::int32_t e = 0;
      DSJPCH(range, thrlo, thrhi, static_cast<std::int32_t>(rows.size()), rows, memflg, jlbflg, llcnam, e);
      rows.clear();
    };
    for (const std::int32_t row : wsb) {
      if (row <= 0) continue;
      const std::vector<std::int32_t> nam = dbx::GetInts(c_pchNam.get(), row, 4);
      const std::int32_t jnt = nam.size() > 1 ? nam[1] : -1;
      strlib::Logical in = strlib::kFalse;
      access::JNTLST(jnt, in);
      if (!strlib::IsTrue(in)) continue;
      if (jnt != current) {
        flush();
        current = jnt;
        drawn.push_back(jnt);
      }
      if (rows.size() < static_cast<std::size_t>(session::kMaxJointMembers)) rows.push_back(row);
    }
    flush();
    // Goes through the selection for joints that had no worst row and draws them without marks,
    // the joint address standing in the list with a count of 0.
    for (std::int32_t rec = 0; st != -1;) {
      access::JNTNXT(rec);
      if (rec == -1) break;
      if (std::find(drawn.begin(), drawn.end(), rec) != drawn.end()) continue;
      const std::array<std::int32_t, 1> joint = {rec};
      std::int32_t e = 0;
      DSJPCH(range, thrlo, thrhi, 0, joint, memflg, jlbflg, llcnam, e);
    }
    access::JNTEND();
    return;
  }
  std::vector<std::int32_t> mems = dbx::GetDynInts(c_runMem.get(), irun);
  if (mems.size() > 10000) mems.resize(10000);
  // Compares magnitudes, because the worst load case branch below turns the entries of drawn
  // members negative.
  const auto checked = [&](std::int32_t mem) {
    return std::find_if(mems.begin(), mems.end(), [&](std::int32_t m) { return std::abs(m) == mem; }) != mems.end();
  };
  if (iopt == 3) {
    WorstEachPosition(irun, mems, memflg, jlbflg, range, thrlo, thrhi, shpdat, shpscl, resol);
    return;
  }
  if (iopt != 0) {
    // A named load case: the row of each selected member under that case.
    const std::vector<std::int32_t> lcs = dbx::GetDynInts(c_runLcs.get(), irun);
    const std::vector<std::int32_t> res = dbx::GetDynInts(c_runRes.get(), irun);
    const auto j = std::find(lcs.begin(), lcs.end(), ires);
    // The load case exists but is not part of this run. The message does not end the call: no row
    // is looked up, and the selected members are drawn as unchecked.
    if (j == lcs.end()) {
      notika::MSGPUT("Loadcase $$$$$$$$ has not been checked ");
      notika::MSGFTX(lc);
      notika::MSGUSE(1);
    }
    EachSelectedMember([&](std::int32_t rec) {
      const auto k = std::find(mems.begin(), mems.end(), rec);
      const auto rowOf = [&](std::size_t entry) {
        // Row of the member times the number of load cases, plus the column of the wanted case:
        // entry 2 with four cases and column 1 reads index 9. An index past the table gives -1,
        // meaning no result.
        const std::size_t at = entry * lcs.size() + static_cast<std::size_t>(j - lcs.begin());
        return at < res.size() ? res[at] : -1;
      };
      std::int32_t row = -1;
      if (k != mems.end() && j != lcs.end()) row = rowOf(static_cast<std::size_t>(k - mems.begin()));
      if (row == -1) {
        Unchecked(rec, memflg, jlbflg, shpdat, shpscl, resol);
        return;
      }
      if (type == "CONE") {
        // A cone run checks a member at each of its cone ends: the worst
        // of its entries under this load case is shown.
        float worst = dbx::GetReal(c_chkUsf.get(), row);
        // The entries of one member stand next to each other in the run, so the search stops at
        // the first different address. Entries without a row are skipped.
        for (auto m = k + 1; m != mems.end() && *m == rec; ++m) {
          const std::int32_t other = rowOf(static_cast<std::size_t>(m - mems.begin()));
          if (other == -1) continue;
          const float u = dbx::GetReal(c_chkUsf.get(), other);
          if (u > worst) worst = u, row = other;
        }
        // One of several entries is shown, so the display by position is given up for the plain
        // factor. The change stays in force for the members that follow.
        iopt = 1;
      }
      std::int32_t e = 0;
      DSMCHK(row, 0, memflg, jlbflg, false, range, thrhi, thrlo, shpdat, shpscl, resol, e, iopt);
    });
    return;
  }
  // The worst load case: the worst row of each checked member.
  const std::vector<std::int32_t> rws = dbx::GetDynInts(c_runRws.get(), irun);
  std::int32_t st = 0;
  access::MEMFST("", st);
  istat = st;
  for (const std::int32_t row : rws) {
    if (row <= 0) continue;
    const std::int32_t mem = dbx::GetPair(c_chkNam.get(), row, -1)[0];
    strlib::Logical in = strlib::kFalse;
    access::MEMLST(mem, in);
    if (!strlib::IsTrue(in)) continue;
    // All entries of a drawn member are made negative, as a note that it has been drawn. MARKED
    // tells whether its first entry was negative already; for a cone run, whose members can have
    // several rows, this row is then left out so that the member is not drawn twice.
    bool marked = false, first = true;
    for (std::int32_t& m : mems)
      if (std::abs(m) == mem) {
        if (m < 0 && first) marked = true;
        first = false;
        m = -std::abs(m);
      }
    if (type == "CONE" && marked) continue;
    std::int32_t e = 0;
    DSMCHK(row, ival, memflg, jlbflg, llcnam, range, thrhi, thrlo, shpdat, shpscl, resol, e);
  }
  std::int32_t icolcd = 0;
  setlb::DAGEIC("COLOR CODING", icolcd);
  std::array<char, 20> nine{};
  // The buffer is filled with blanks so that trimming leaves just the colour name.
  nine.fill(' ');
  if (icolcd == 1) setlb::DAGETC("COLOR NINE", nine);
  const std::string tensionColour =
      icolcd == 1 ? std::string(strlib::Trimmed(std::string_view(nine.data(), nine.size()))) : "GREEN";
  // Must follow the loop above: entries still positive are members of the run that got no worst
  // row. Those in the selection are drawn in the tension colour, with the text " Tens" if that
  // label is on.
  for (const std::int32_t m : mems) {
    if (m <= 0) continue;
    strlib::Logical in = strlib::kFalse;
    access::MEMLST(m, in);
    if (strlib::IsTrue(in))
      Unchecked(m, memflg, jlbflg, shpdat, shpscl, resol, tensionColour, tension == 1 ? " Tens" : "");
  }
  // Last come the selected members that do not occur in the run at all. Members drawn above are
  // recognised in spite of their negative entries and are not drawn again.
  for (std::int32_t rec = 0; st != -1;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    if (!checked(rec)) Unchecked(rec, memflg, jlbflg, shpdat, shpscl, resol);
  }
  access::MEMEND();
}

}  // namespace kolvanter::display
