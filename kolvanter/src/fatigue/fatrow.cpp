// The result rows of a member's fatigue check: of the two positions of one
// weld that the SCF step marked "BOTH-SIDES" only the worse side is kept,
// and every position with a result gives one row of 25 values in the
// three-line layout of the fatigue result table.
#include <algorithm>
#include <cmath>
#include <string>

#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"

namespace kolvanter::fatigue {

namespace {

constexpr float kRowRadToDeg = 180.0f / numlb::kPiSingle;
// Floor for a finite damage, so that life / d in RowValues never divides by zero: damage 0 with a
// life basis of 20 shows a life of 2e11.
constexpr float kRowSmallest = 1.0e-10f;

// An index past the end gives 0, so a short or empty input array yields zero columns and no read
// outside it.
float RowAt(std::span<const float> a, std::size_t i) { return i < a.size() ? a[i] : 0.0f; }

bool RowIs(std::string_view text, std::string_view name) { return strlib::EqualFixed(text, name); }

// The values of row K from position I (damage D, life basis L).
void RowValues(const FatRowInput& in, int i, float d, float life, rowstore::MemberRunContext& c, int k) {
  const std::size_t at = static_cast<std::size_t>(i - 1);
  const std::int32_t hot = at < in.worstHot.size() ? in.worstHot[at] : 0;
  // Column 4 shows the worst hot spot as stored, while the SCF lookup needs a valid index: a
  // stored 0 is shown as 0 but reads the factors of hot spot 1.
  const int h = std::clamp(hot, 1, session::kMaxHotSpots);
  const bool ktt = TextAt(in.jointType, i).substr(0, 3) == "KTT";
  auto jp = [&](int j) { return RowAt(in.jointPar, JparAt(j, i)); };
  auto scf = [&](int comp, int spot) { return RowAt(in.scf, ScfAt(comp, spot, i)); };
  // A text column also clears its numeric cell, so no number is left there from an earlier use of
  // row K.
  auto text = [&](int m, std::string_view t) {
    c.Rtxt(m, k).assign(t);
    c.Resv(m, k) = 0.0f;
  };
  c.Resv(1, k) = d;
  c.Resv(2, k) = life / d;
  text(3, TextAt(in.posText, i));
  c.Resv(4, k) = static_cast<float>(hot);
  text(5, TextAt(in.rule, i));
  c.Resv(6, k) = scf(1, h);
  c.Resv(7, k) = scf(5, h);
  c.Resv(8, k) = scf(6, h);
  text(9, TextAt(in.snName, i));
  c.Resv(10, k) = jp(18) * kRowRadToDeg;
  text(11, TextAt(in.symmetry, i));
  c.Resv(12, k) = jp(ktt ? 8 : 5);
  c.Resv(13, k) = jp(ktt ? 9 : 6);
  c.Resv(14, k) = jp(ktt ? 15 : 14);
  c.Resv(15, k) = RowAt(in.tcf, at);
  c.Resv(16, k) = RowAt(in.reduction, at);
  c.Resv(17, k) = RowAt(in.cycles, at);
  c.Resv(18, k) = jp(ktt ? 10 : 7) * kRowRadToDeg;
  text(19, TextAt(in.jointType, i));
  for (int j = 1; j <= 4; ++j) c.Resv(19 + j, k) = jp(j);
  c.Resv(24, k) = scf(1, 7);
  c.Resv(25, k) = scf(1, 1);
}

}  // namespace

// One message serves the whole position: it names the first stopped hot spot and counts the
// others, so a count of 3 ends with "and 2 more hot spots".
void HotSpotsNotFinite(std::string_view member, int p, const StoppedHotSpots& stopped) {
  if (stopped.count < 1) return;
  notika::MSGPUT("Member $$$$$$$$, position $$$, hot spot $$: stress or damage not finite");
  notika::MSGFTX(member);
  notika::MSGFIN(p);
  notika::MSGFIN(stopped.first);
  if (stopped.count > 1) {
    notika::MSGPUT(stopped.count == 2 ? "and $$ more hot spot of the position" : "and $$ more hot spots of the position");
    notika::MSGFIN(stopped.count - 1);
  }
  notika::MSGUSE(2);
}

// Refusals are grouped by trimmed curve name. The first one fixes the reason, position and hot
// spot to be reported; later ones only raise the count.
void RefusedHotSpots::Add(std::string_view curve, std::string_view reason, int p, int h) {
  const std::string name(strlib::Trimmed(curve));
  for (Curve& c : curves)
    if (c.name == name) {
      ++c.count;
      return;
    }
  curves.push_back({name, std::string(reason), p, h, 1});
}

void HotSpotsRefused(const DamageInput& in, const RefusedHotSpots& refused) {
  for (const RefusedHotSpots::Curve& c : refused.curves) {
    notika::MSGPUT("Member $$$$$$$$, position $$$, hot spot $$: SN curve");
    notika::MSGADT(1, c.name);
    notika::MSGADT(1, "refused");
    notika::MSGFTX(in.member);
    notika::MSGFIN(c.position);
    notika::MSGFIN(c.hotSpot);
    if (!c.reason.empty()) notika::MSGPUT(c.reason);
    if (c.count > 1) {
      notika::MSGPUT("and");
      notika::MSGADI(1, c.count - 1);
      notika::MSGADT(1, c.count == 2 ? "more hot spot of the member on the curve"
                                     : "more hot spots of the member on the curve");
    }
    notika::MSGUSE(2);
    // The curve is noted for the run only under a positive run number; the message above is given
    // either way.
    if (in.irun > 0) runs::NotCheckedCurve(in.irun, in.member, c.name);
  }
}

void FATROW(const FatRowInput& in, FatRowOutput& out) {
  rowstore::MemberRunContext& c = out.rows;
  c.ufmax = 0.0f;
  c.iworst = 1;
  out.count = 0;
  const int npos = std::clamp(in.npos, 0, session::kMaxPositions);
  for (int i = 1; i <= npos; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    float life = in.life * RowAt(in.safety, at);
    // A safety factor that is missing or zero makes the product 0, and the plain life basis is
    // used instead.
    if (life < 1.0e-5f) life = in.life;
    // The test on i < npos comes first, since the pair needs a following position. Both texts must
    // still be "BOTH-SIDES", so a side already set to "$NONE" cannot be paired again.
    if (i < npos && std::fabs(RowAt(in.rel, at) - RowAt(in.rel, at + 1)) < 1.0e-5f &&
        RowIs(TextAt(in.posText, i), "BOTH-SIDES") && RowIs(TextAt(in.posText, i + 1), "BOTH-SIDES")) {
      // With equal damages the first side is dropped. The mark goes into the caller's position
      // texts and stays there after the return; a dropped second side is skipped when the loop
      // reaches it.
      const int dropped = RowAt(in.damage, at) > RowAt(in.damage, at + 1) ? i + 1 : i;
      strlib::AssignPadded(SlotAt(in.posText, dropped), "$NONE");
    }
    if (RowIs(TextAt(in.posText, i), "$NONE")) continue;

    // K counts only kept positions, so the rows have no gaps and K never exceeds I.
    const int k = ++out.count;
    const float damage = RowAt(in.damage, at);
    // NaN is passed on unfloored, so damage and life both show as NaN and the row gets a failure
    // text. Damage of exactly 1.0 is not yet "**Fail**".
    const float d = std::isnan(damage) ? damage : std::max(damage, kRowSmallest);
    const bool refused = at < in.refused.size() && in.refused[at] != 0;
    c.Pmsg(k).assign(!std::isnan(damage) ? (damage > 1.0f ? "**Fail**" : "        ")
                     : refused          ? rowstore::kRefusedFailure
                                        : rowstore::kNotFiniteFailure);
    c.Ufpos(k) = d;
    c.Nres(k) = kFatRowValues;
    RowValues(in, i, d, life, c, k);
    if (static_cast<std::size_t>(k) <= out.rel.size()) out.rel[static_cast<std::size_t>(k - 1)] = RowAt(in.rel, at);
    // Sections are moved up in place to match the rows: with position 2 of 3 dropped, entry 3 goes
    // to slot 2. As K is at most I, no entry still to be read is overwritten.
    if (at < out.secType.size()) out.secType[static_cast<std::size_t>(k - 1)] = out.secType[at];
    if (at < out.secName.size()) out.secName[static_cast<std::size_t>(k - 1)] = out.secName[at];
    if (rowstore::UsageGoverns(d, c.ufmax)) {
      c.ufmax = d;
      c.iworst = k;
    }
  }
  for (int m = 1; m <= kFatRowValues; ++m) {
    const int line = m <= 9 ? 1 : m <= 17 ? 2 : 3;
    c.Ipf(1, m) = line;
    c.Ipf(2, m) = line == 1 ? m : line == 2 ? m - 8 : m - 16;
  }
}

}  // namespace kolvanter::fatigue
