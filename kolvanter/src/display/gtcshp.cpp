// The numbers of a deformed-shape or diagram request: shape code, load
// case, component and amplification, the extremes of a load case (kept in
// table XTR of the superelement's directory, one record per load case,
// computed once), and the angular frequency of a load case.
//
// Relative scaling draws the largest displacement (force component) of
// the load case as a tenth of the model size times the user's factor.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/dsint.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::display {
namespace {

constexpr std::int32_t kCommonDirectory = 1;
// Stands where a load case record number is expected. Records count from 1 and -1 means none, so
// it can be taken for neither.
constexpr std::int32_t kEnvelope = -99;

// Options are told apart by their first letter in either case; an empty text gives a blank, which
// matches no option. The cast is needed because toupper is undefined for negative characters.
char First(std::string_view s) {
  return s.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(s.front())));
}

// NAME without leading and trailing blanks, right-justified in 8.
std::string Key(std::string_view name) {
  std::string_view s = strlib::Trimmed(name);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // Cutting to the first eight characters also keeps the unsigned 8 - s.size() below from wrapping
  // round. "LC1" becomes five blanks followed by LC1.
  if (s.size() > 8) s = s.substr(0, 8);
  return std::string(8 - s.size(), ' ') + std::string(s);
}

// The load case record of KEY in the common directory; -1 when none.
std::int32_t FindLoadCase(const std::string& key) {
  // The directory is set before RES.NAM is resolved, and the guard lives only as long as this
  // search.
  dbx::DirGuard guard;
  guard.set(kCommonDirectory);
  return dbx::FindByName(dbx::Resolve("RES.NAM"), key);
}

// 0 found, -2 blank (reported), -1 unknown (reported).
int LookUp(std::string_view name, std::int32_t& rec) {
  // Stays -1 on both failures, so a caller can test the record as well as the return value.
  rec = -1;
  if (strlib::Trimmed(name).find_first_not_of(' ') == std::string_view::npos) {
    notika::MSGPUT("Blank loadcase name specified.");
    notika::MSGUSE(1);
    return -2;
  }
  const std::string key = Key(name);
  rec = FindLoadCase(key);
  if (rec < 1) {
    rec = -1;
    notika::MSGPUT("Loadcase " + key + " does not exist.");
    notika::MSGUSE(1);
    return -1;
  }
  return 0;
}

// Factor 2, model size 50 and a largest value of 0.4 give 2 * 0.1 * 50 / 0.4 = 25, so that value
// is drawn 10 long, twice a tenth of the model. With no largest value the factor is used as it is,
// which avoids a division by zero.
float Amplification(float factor, float modsiz, float m) { return m > 0.0f ? factor * 0.1f * modsiz / m : factor; }

}  // namespace

// Codes are 0 for no deformation, 1 and 2 for D and O with a linear FUNC, 3 and 4 otherwise. After
// an error the code falls back to 0 and both result arrays are still filled, so the caller has
// something to draw.
void GTCSHP(std::string_view shape, std::string_view resnam, std::string_view scale, float modsiz,
            float factor, float phase, std::string_view func, std::span<std::int32_t, 2> shpdat,
            std::span<float, 2> shpscl, std::int32_t& ierr) {
  ierr = 0;
  std::int32_t code = 0, lc = -1;
  const bool linear = First(func) == 'L';
  switch (First(shape)) {
    case 'N': code = 0; break;
    case 'O': code = linear ? 2 : 4; break;
    case 'D': code = linear ? 1 : 3; break;
    default:
      notika::MSGPUT("GTCSHP: Illegal DISSHP = " + std::string(strlib::Trimmed(shape)) +
                     " , assuming original shape display.");
      notika::MSGUSE(1);
      ierr = -1;
      code = 0;
  }
  // Only a shape that needs displacements looks up the load case. ResetShape in the display
  // command depends on this: it passes "NONE" with a blank name and gets no message.
  if (code > 0 && LookUp(resnam, lc) != 0) {
    code = 0;
    lc = -1;
    ierr = -2;
  }
  shpdat[0] = code;
  shpdat[1] = lc;
  float a = factor;
  if (lc != -1 && First(scale) == 'R') {
    std::array<float, 14> v{};
    std::int32_t nout = 0, e = 0;
    GETXTR(lc, "N-DISP", "MAX-ABS", 14, v, nout, e);
    // Entries 12 and 13 serve as the largest displacement. If GETXTR fails, v is still zero and
    // Amplification returns the plain factor.
    a = Amplification(factor, modsiz, std::max(v[12], v[13]));
  }
  shpscl[0] = a;
  shpscl[1] = phase;
}

void GTCDIA(std::span<char> resnam, std::string_view comp, std::string_view scale, float modsiz,
            float factor, std::span<std::int32_t, 2> diadat, std::span<float, 2> diascl,
            std::int32_t& ierr) {
  ierr = 0;
  std::int32_t lc = -1;
  // Done in the caller's own text, which therefore comes back in capitals.
  for (char& c : resnam) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string_view name(resnam.data(), resnam.size());
  std::string_view trimmed = strlib::Trimmed(name);
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  // Tested before the lookup, because the envelope is not a load case with a name in RES.NAM.
  if (trimmed == "ENVELOPE") {
    lc = kEnvelope;
  } else if (LookUp(name, lc) == -2) {
    // Only a blank name ends the call. An unknown one has been reported by LookUp and goes on with
    // -1, for which the relative scaling below is skipped.
    ierr = -2;
  }
  // From here and from the component check the call returns without touching diadat and diascl, so
  // the caller keeps its earlier values.
  if (ierr < 0) return;
  static constexpr std::array<std::string_view, 6> kComponents = {"PX", "QY", "QZ", "MX", "MY", "MZ"};
  // The result counts from one, so "QZ" gives 3 and anything outside 1 to 6 is not a component.
  const int c = strlib::TXTKEY(comp, kComponents, 6);
  if (c < 1 || c > 6) {
    notika::MSGPUT("GTCDIA: Component " + strlib::Padded(strlib::Trimmed(comp), 8) + " not recognised");
    notika::MSGUSE(2);
    ierr = -1;
    return;
  }
  diadat[0] = lc;
  diadat[1] = c;
  float a = factor;
  if (lc != -1 && First(scale) == 'R') {
    std::array<float, 12> v{};
    std::int32_t nout = 0, e = 0;
    GETXTR(lc, "E-FORC", "MAX-ABS", 12, v, nout, e);
    // The twelve values are two groups of six components, and the larger of the pair counts. For
    // MX, c is 4 and the entries are 3 and 9.
    a = Amplification(factor, modsiz, std::max(v[static_cast<std::size_t>(c - 1)], v[static_cast<std::size_t>(c + 5)]));
  }
  diascl[0] = a;
  diascl[1] = 0.0f;
}

// Finds or creates the record of the load case, takes its extremes when the flag is set, otherwise
// computes and stores them, then hands out the part asked for. An unknown KIND returns no values
// and no error.
void GETXTR(std::int32_t ires, std::string_view kind, std::string_view option, std::int32_t nval,
            std::span<float> values, std::int32_t& nout, std::int32_t& ierr) {
  ierr = 0;
  nout = 0;
  const std::string_view k = strlib::Trimmed(kind);
  const bool disp = k == "N-DISP", forces = k == "E-FORC";
  if (!disp && !forces) return;
  std::string name(8, ' ');
  if (ires != kEnvelope) {
    // The guard has a block of its own so that the common directory is left again before the XTR
    // fields are resolved, which belong to the superelement.
    dbx::DirGuard guard;
    guard.set(kCommonDirectory);
    name = dbx::GetText(dbx::Resolve("RES.NAM"), ires, 8);
  }
  const dbx::Fld xnam = dbx::Resolve("XTR.NAM");
  const dbx::Fld flg = dbx::Resolve(disp ? "XTR.DIS.FLG" : "XTR.FRC.FLG");
  const dbx::Fld fmin = dbx::Resolve(disp ? "XTR.DIS.MIN" : "XTR.FRC.MIN");
  const dbx::Fld fmax = dbx::Resolve(disp ? "XTR.DIS.MAX" : "XTR.FRC.MAX");
  const std::size_t count = disp ? 14 : 12;
  std::array<float, 14> vmin{}, vmax{};
  // The envelope of the displacements has no record of its own: it is
  // computed each time, as the force envelope is, and nothing is stored.
  const bool stored = ires != kEnvelope && xnam.ok();
  std::int32_t rec = -1;
  if (stored) {
    rec = dbx::FindByName(xnam, name);
    if (rec < 1) {
      std::int32_t st = 0;
      ds::DSRECN(xnam.tab, rec, st);
      if (st != 0 || rec < 1) {
        // Without a record the extremes are still computed and returned; they are just not kept.
        rec = -1;
      } else {
        dbx::PutText(xnam, rec, name, 8);
        // Both flags of a new record start at 0, since displacements and forces are filled
        // separately, each at its first request.
        dbx::PutInt(dbx::Resolve("XTR.DIS.FLG"), rec, 0);
        dbx::PutInt(dbx::Resolve("XTR.FRC.FLG"), rec, 0);
      }
    }
  }
  // A flag of 1 is taken at its word and nothing here clears it on an existing record, so code
  // that changes the results has to do that.
  if (rec > 0 && dbx::GetInt(flg, rec) == 1) {
    const auto a = dbx::GetReals(fmin, rec, static_cast<std::int32_t>(count));
    const auto b = dbx::GetReals(fmax, rec, static_cast<std::int32_t>(count));
    std::copy_n(a.begin(), std::min(a.size(), count), vmin.begin());
    std::copy_n(b.begin(), std::min(b.size(), count), vmax.begin());
  } else {
    std::int32_t ndel = 0, st = 0, lc = ires;
    if (disp) {
      if (ires == kEnvelope) st = -1;
      else access::XTRDIS(ires, static_cast<std::int32_t>(count), vmin, vmax, ndel, st);
    } else {
      access::XTRFRC(lc, static_cast<std::int32_t>(count), vmin, vmax, ndel, st);
    }
    if (st != 0) {
      notika::MSGPUT(disp ? "GETXTR: Error calculating min/max displacements."
                          : "GETXTR: Error calculating force diagram.");
      notika::MSGPUT("Error return from $$$$$$$ = $$$$$$");
      notika::MSGFTX(disp ? "XTRDIS" : "XTRFRC");
      notika::MSGFIN(st);
      notika::MSGUSE(1);
      ierr = 1;
      return;
    }
    if (rec > 0) {
      auto n = static_cast<std::int32_t>(count);
      ds::DSRA01(ds::JPUT, fmin.tab, rec, fmin.fld, std::span<float>(vmin).first(count), n, n);
      // Set afresh, so that whatever the first store did to n does not reach the second.
      n = static_cast<std::int32_t>(count);
      ds::DSRA01(ds::JPUT, fmax.tab, rec, fmax.fld, std::span<float>(vmax).first(count), n, n);
      // Written last: the record counts as filled only after both the minima and the maxima have
      // been stored.
      dbx::PutInt(flg, rec, 1);
    }
  }
  // Asking for fewer values than the kind has is flagged but still served: 6 of the 12 forces
  // gives nout = 6 and ierr = 1. nout also never exceeds the room in VALUES.
  if (nval < static_cast<std::int32_t>(count)) ierr = 1;
  nout = std::clamp<std::int32_t>(nval, 0, static_cast<std::int32_t>(count));
  nout = std::min<std::int32_t>(nout, static_cast<std::int32_t>(values.size()));
  const std::string_view opt = strlib::Trimmed(option);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nout); ++i) {
    if (opt == "MIN") values[i] = vmin[i];
    else if (opt == "MAX") values[i] = vmax[i];
    else if (opt == "MAX-ABS") values[i] = std::max(std::fabs(vmin[i]), std::fabs(vmax[i]));
  }
}

// Returns ierr = -1 for an unknown load case and 1 when the frequency is missing or not unique.
// RESNAM is rewritten as the right-justified key, so a caller that needs its own text has to pass
// a copy.
void GTCFRQ(std::span<char> resnam, float& omega, std::int32_t& ierr) {
  ierr = 0;
  omega = 0.0f;
  const std::string key = Key(std::string_view(resnam.data(), resnam.size()));
  strlib::AssignPadded(resnam, key);
  if (resnam.size() > key.size()) {
    // A longer text keeps the key right-justified over its whole length.
    const std::string wide = std::string(resnam.size() - key.size(), ' ') + key;
    std::copy(wide.begin(), wide.end(), resnam.begin());
  }
  dbx::DirGuard guard;
  guard.set(kCommonDirectory);
  const std::int32_t rec = dbx::FindByName(dbx::Resolve("RES.NAM"), key);
  if (rec < 1) {
    ierr = -1;
    return;
  }
  const auto atr = dbx::GetInts(dbx::Resolve("RES.ATR"), rec, 50);
  const auto ref = dbx::GetReals(dbx::Resolve("RES.REF"), rec, 50);
  int count = 0;
  // An attribute of 1 marks the entry of RES.REF at the same position as the frequency: attributes
  // 3, 1, 0 with references 0, 0.8, 0 give omega = 0.8.
  for (std::size_t i = 0; i < atr.size(); ++i) {
    if (atr[i] != 1) continue;
    if (i < ref.size()) omega = ref[i];
    ++count;
  }
  // With several marked entries omega holds the last one, and this code tells the caller not to
  // rely on it.
  if (count != 1) ierr = 1;
}

}  // namespace kolvanter::display
