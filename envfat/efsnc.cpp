// SN-curve access: a whole curve by name, its thickness-correction
// parameters, its straight segments and its thickness correction factor.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efsnc.h"
#include "envfat/sealb.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace sealb {

// Looks up the handles in the order of the list and gives up at the first one that fails, so after
// a false return h may be only partly filled and must not be used. SNC.SLK is tried last and its
// absence is no failure: h.slk counts only when slkFound is true, which is what the writer of the
// built-in curves tests before it stores a standard deviation.
bool SncResolve(SncHandles& h) {
  struct Want {
    const char* name;
    std::int32_t* fld;
  };
  const Want wants[] = {{"SNC.NAM", &h.nam}, {"SNC.TXT", &h.txt}, {"SNC.TYP", &h.typ},
                        {"SNC.OPT", &h.opt}, {"SNC.PAR", &h.par}, {"SNC.THI", &h.thi},
                        {"SNC.UTS", &h.uts}};
  for (const Want& w : wants) {
    std::int32_t idtab = 0, kind = 0, ierr = 0;
    ds::DSFLID(w.name, idtab, *w.fld, kind, ierr);
    if (ierr != 0) return false;
    // The lookup returns the table handle along with the field handle; since the names all carry
    // the SNC prefix, each round sets the same table again.
    h.tab = idtab;
  }
  // Fresh locals keep a failed lookup of the optional field away from h.tab and from the result.
  std::int32_t idtab = 0, kind = 0, ierr = 0;
  ds::DSFLID("SNC.SLK", idtab, h.slk, kind, ierr);
  h.slkFound = ierr == 0;
  return true;
}

// The search key has exactly 16 characters, so two names that differ only after the 16th find the
// same record. RYX2010_C1-SEAFC fills the key to the last place.
std::int32_t SncFind(const SncHandles& h, std::string_view name) {
  const strlib::FText<16> key(name);
  // The record number starts at -1, the value that the callers test for "no such curve".
  std::int32_t ipos = 0, iarec = -1;
  ds::DSKEYC(h.tab, h.nam, key.view(), ipos, iarec);
  return iarec;
}

// The result is a view and owns no characters, so the text passed in must outlive it.
std::string_view Stripped(std::string_view text) {
  const std::string_view t = strlib::Trimmed(text);
  const std::size_t first = t.find_first_not_of(' ');
  // An all-blank text has no first non-blank character; without this test substr would be called
  // with npos and throw.
  return first == std::string_view::npos ? std::string_view() : t.substr(first);
}

namespace {

constexpr int kTextLen = 72;

// A 72-character text field into a receiver of any length.
void GetText(std::int32_t tab, std::int32_t rec, std::int32_t fld, std::span<char> out) {
  strlib::FText<kTextLen> buf;
  std::int32_t nchr = kTextLen;
  ds::DSCV01(ds::JGET, tab, rec, fld, buf.span(), nchr);
  strlib::AssignPadded(out, buf.view());
}

// Only adds lines to the message being built; the caller has to finish it with MSGUSE, as both
// branches of EFTSNC do.
void ReportNoThickness(std::string_view name) {
  notika::MSGPUT("Cannot access thickness correction for");
  notika::MSGADT(1, Stripped(name));
}

}  // namespace

// npar goes in as the number of parameters wanted and comes back as the number delivered; zero or
// less skips them. On failure status is the only argument written, so the caller's receivers keep
// their old contents, which is why SnReadCurve clears its curve again after an error.
void EFGSNC(std::string_view name, std::span<char> type, std::span<char> text,
            std::span<char> opt1, std::span<char> opt2, std::span<float> par, std::int32_t& npar,
            std::span<float, kSnThick> thi, std::int32_t& status) {
  status = 0;
  SncHandles h;
  // The search runs only with resolved handles. An incomplete table and an unknown name both end
  // as -1 and give the same message.
  const std::int32_t rec = SncResolve(h) ? SncFind(h, name) : -1;
  if (rec == -1) {
    notika::MSGPUT("SN-curve named");
    notika::MSGADT(1, Stripped(name));
    notika::MSGADT(1, "does not exist. Cannot get SN-curve data");
    notika::MSGUSE(2);
    status = -1;
    return;
  }
  GetText(h.tab, rec, h.typ, type);
  GetText(h.tab, rec, h.txt, text);
  // Both option texts lie end to end in one block of two 72-character elements, the layout used
  // when a built-in curve is written. The blanks make an element that the read does not fill come
  // out as an empty text.
  std::array<char, 2 * kTextLen> opts;
  opts.fill(' ');
  std::int32_t narr = 2, nchr = kTextLen;
  ds::DSCA01(ds::JGET, h.tab, rec, h.opt, ds::DsTexts{opts, kTextLen}, 2, narr, nchr);
  strlib::AssignPadded(opt1, std::string_view(opts.data(), kTextLen));
  strlib::AssignPadded(opt2, std::string_view(opts.data() + kTextLen, kTextLen));
  if (npar > 0) {
    // The request is limited by the span as well as by npar: with npar 20 and a span of 10, room
    // is 10.
    const std::int32_t room = std::min<std::int32_t>(npar, static_cast<std::int32_t>(par.size()));
    std::int32_t n = 0;
    ds::DSRA01(ds::JGET, h.tab, rec, h.par, par, room, n);
    // Caps the count at what was asked for, whatever the read reports. Elements from npar on are
    // not cleared here; SnReadCurve sets them to zero itself.
    npar = std::min(room, n);
  }
  std::int32_t n = 0;
  ds::DSRA01(ds::JGET, h.tab, rec, h.thi, thi, kSnThick, n);
}

// Reads or replaces the three thickness values of an existing curve, by ACTION. Status is written
// only on failure, -1 for the curve and -2 for the action, so the caller sets it to 0 beforehand,
// as SnReadThickness does. The curve is checked first: an unknown name with an illegal action
// gives -1.
void EFTSNC(std::string_view action, std::string_view name, std::span<float, kSnThick> thi,
            std::int32_t& status) {
  SncHandles h;
  const std::int32_t rec = SncResolve(h) ? SncFind(h, name) : -1;
  if (rec == -1 || !strlib::IsTrue(ds::DSRECX(rec, h.tab))) {
    notika::MSGPUT(Stripped(name));
    notika::MSGADT(1, "is not an SN curve");
    ReportNoThickness(name);
    notika::MSGUSE(2);
    status = -1;
    return;
  }
  std::int32_t n = kSnThick;
  if (strlib::EqualFixed(action, "GET")) {
    ds::DSRA01(ds::JGET, h.tab, rec, h.thi, thi, kSnThick, n);
    return;
  }
  if (strlib::EqualFixed(action, "PUT")) {
    std::array<float, kSnThick> v{};
    // A reference thickness that is not positive switches the correction off, and then all the
    // values are stored as zero: {0, 0.025, 0.25} becomes {0, 0, 0}. The caller's own array is
    // left as it was.
    if (thi[0] > 0.0f) std::copy(thi.begin(), thi.end(), v.begin());
    ds::DSRA01(ds::JPUT, h.tab, rec, h.thi, v, kSnThick, n);
    return;
  }
  notika::MSGPUT("PROGRAMMING ERROR: Illegal ACTION in EFTSNC");
  notika::MSGPUT("EFTSNC called with ACTION:");
  notika::MSGADT(1, Stripped(action));
  notika::MSGADT(0, ", SNCNAM:");
  notika::MSGADT(1, Stripped(name));
  ReportNoThickness(name);
  notika::MSGUSE(2);
  status = -2;
}

// Turns the stored parameters into lines of the form logN = loga - m * logS. seg holds intercept
// and slope of the lines in 0-1, 2-3 and 5-6, the stresses where they meet in 4 and 7, and the
// fatigue limit in 8. Elements that a branch does not use are not written.
void EFSNSG(std::span<const float, kSnParams> par, std::span<float, kSnSegments> seg,
            std::int32_t& nseg) {
  // The threshold is compared in double with the stored values widened.
  constexpr double kSmall = 0.001;
  // par[2], the log10 of the cycles at s0, is not needed, since intercept and slope already fix a
  // line; par[6] is not used either.
  const float m0 = par[0], s0 = par[1], loga0 = par[3], m1 = par[4], s1 = par[5],
              loga1 = par[7], m2 = par[8], loga2 = par[9];
  seg[0] = loga0;
  seg[1] = m0;
  // No second slope means a horizontal tail, so the stress at the end of the first line becomes
  // the fatigue limit. RYX-X, with slope 4.1 and 3.4E7, gives one segment and seg[8] = 3.4E7.
  if (static_cast<double>(m1) < kSmall) {
    nseg = 1;
    seg[8] = s0;
    return;
  }
  seg[2] = loga1;
  seg[3] = m1;
  seg[4] = s0;
  // Two lines and a positive end stress: the second line stops at s1, which becomes the limit.
  if (static_cast<double>(m2) < kSmall && static_cast<double>(s1) > kSmall) {
    nseg = 2;
    seg[8] = s1;
    return;
  }
  // Because of the widening, a stored 0.001f is about 0.00100000005 and counts as above the
  // threshold, where a float comparison would see equality. A third slope that merely repeats the
  // second one is left to the last case, so that no third segment is made with a meeting point of
  // zero.
  if (static_cast<double>(m2) > kSmall && !SnSecondRunsOn(par)) {
    nseg = 3;
    seg[5] = loga2;
    seg[6] = m2;
    seg[7] = s1;
    return;
  }
  // A second segment without end: no fatigue limit (the callers clear the
  // list before the call).
  nseg = 2;
}

// True when the third line only prolongs the second: same slope, compared exactly, and no positive
// stress where they would meet. Slopes 5 and 5 with par[5] = 0 give true; with par[5] = 2E7 the
// result is false and EFSNSG makes three segments. The test on par[4] keeps two zero slopes from
// matching.
bool SnSecondRunsOn(std::span<const float, kSnParams> par) {
  return par[4] > 0.0f && par[8] == par[4] && !(par[5] > 0.0f);
}

// The three lengths t, tref and tcut must be in the same unit; SnReadThickness converts the
// curve's values before it calls.
void EFSNTF(std::span<const float, kSnThick> thi, float t, float& factor, std::int32_t& status) {
  status = 0;
  const float eps = numlb::SMCONS(4);
  const float tref = thi[0], tcut = thi[1], k = thi[2];
  // Set before the early returns, so the factor is 1 both for a curve without correction and after
  // status 1.
  factor = 1.0f;
  // Tested ahead of t, so a curve without correction needs no nominal thickness and causes no
  // message. It also keeps a zero reference thickness out of the division below.
  if (tref <= eps) return;
  if (t <= eps) {
    notika::MSGPUT("SN curve with thickness correction, but no nominal thickness");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  // Below the cutoff the thickness counts as tcut. With 0.025, 0.025 and 0.2, t = 0.05 gives 2^0.2
  // = 1.149 and t = 0.01 gives 1. With tcut under tref the factor can fall below 1: 0.032, 0.022
  // and 0.25 at t = 0.02 give 0.6875^0.25 = 0.911.
  factor = std::pow((t > tcut ? t : tcut) / tref, k);
}

}  // namespace sealb
