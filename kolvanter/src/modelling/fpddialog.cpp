// The part-damage records and the "Fatigue Part Damages" dialog of the
// joint and the member part-damage commands: the record shown, the dialog
// read with its hot-spot checks, and a new record written.
//
// A record holds the hot spots that carry a damage (FPD.HSI) and the
// damage at each (FPD.DAM, as many); a "UNIFORM" one holds hot spot 1
// with the damage of every hot spot.  "Global" writes no record: the
// positions get the address -1 and the fatigue run takes the setting
// "GLOBAL FPD".
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

// Upper limit on the hot spots of one record, applied alike when the dialog is read, a record is
// shown and a record is written.
constexpr std::int32_t kFpdRows = 24;

// The Idents of one matrix distribution: hot spots and damages.
struct FpdMatrix {
  // dis is the name used in the dialog and sym the one stored in FPD.SYM. hot and dam are the
  // store names of the two parallel lists.
  std::string_view dis, sym, hot, dam;
};
constexpr FpdMatrix kFpdMatrices[] = {
    {"Symmetric", "SYMMETRIC", "HotM", "FPDM"},
    {"Bi Symmetric", "BI-SYMMETRIC", "HotD", "FPDD"},
    {"Non Symmetric", "NON-SYMMETRIC", "Hot", "FPDH"},
};

// Looks a distribution up by its stored name (bySym) or its dialog name. The match is exact, so
// stored text must be trimmed first. "Uniform" is not in the table and gives null.
const FpdMatrix* FpdMatrixOf(std::string_view key, bool bySym) {
  for (const auto& m : kFpdMatrices)
    if ((bySym ? m.sym : m.dis) == key) return &m;
  return nullptr;
}

void UndefineFpdMatrices(Store& st) {
  for (const auto& m : kFpdMatrices) st.Undefined(m.hot), st.Undefined(m.dam);
}

// Handed to CheckHotSpots as its reporter. It only issues a message and leaves the command's
// status alone.
void FpdWarn(bool required, std::int32_t j) {
  notika::MSGPUT(required ? "Required hotspot number $$ has NO part damage specified"
                          : "Hotspot number $$ has specified part damage, but is not used");
  notika::MSGFIN(j);
  notika::MSGUSE(1);
}

// Both lists are read before s is touched, so a failed read never leaves hot spots without their
// damages.
void ReadFpdMatrix(const FpdMatrix& mx, FpdState& s, int& vs) {
  std::array<std::int32_t, kFpdRows> hot{};
  int n = 0;
  lorvix::XSGIVC(mx.hot, hot, kFpdRows, n, vs);
  if (vs != 0) return;
  n = std::clamp(n, 0, kFpdRows);
  std::array<float, kFpdRows> dam{};
  int nd = 0;
  lorvix::XSGRVC(mx.dam, dam, kFpdRows, nd, vs);
  if (vs != 0) return;
  // As many damages as hot spots: a damage not given is none.
  s.rows.assign(hot.begin(), hot.begin() + n);
  s.dams.assign(dam.begin(), dam.begin() + n);
  // Zeroes every damage past the number given. With 3 hot spots and 2 damages the third becomes 0;
  // with 3 hot spots and 5 damages the start of the range is min(5, 3) = 3 and nothing is cleared.
  std::fill(s.dams.begin() + std::min(std::clamp(nd, 0, kFpdRows), n), s.dams.end(), 0.0f);
}

}  // namespace

// Fills both s and the dialog from record rec. An address of 0 or below leaves the rule blank,
// which leads to the global branch further down. The last texts are put only if nothing failed
// before.
void ShowFpd(FpdCommand c, FpdState& s, std::int32_t rec, int& vs) {
  vs = 0;
  Store st{vs};
  std::string rule(16, ' ');
  if (rec > 0) {
    s.descr = dbx::GetText(dbx::Resolve("FPD.TXT"), rec, 72);
    rule = dbx::GetText(dbx::Resolve("FPD.RUL"), rec, 16);
  } else {
    s.alt = "Global";
    s.descr = "None";
  }
  st.Text("Descr", strlib::Trimmed(s.descr));
  const std::string_view r = strlib::Trimmed(rule);
  if (r == "LOCAL") {
    s.alt = "Local";
    s.sym = dbx::GetText(dbx::Resolve("FPD.SYM"), rec, 16);
    s.rows = dbx::GetInts(dbx::Resolve("FPD.HSI"), rec, kFpdRows);
    s.dams = dbx::GetReals(dbx::Resolve("FPD.DAM"), rec, kFpdRows);
    const std::string_view y = strlib::Trimmed(s.sym);
    if (y == "UNIFORM") {
      s.dis = "Uniform";
      // A uniform record has its one damage in the first element; an empty list shows as 0.
      st.Real("FPDUni", s.dams.empty() ? 0.0f : s.dams[0]);
    } else if (const FpdMatrix* mx = FpdMatrixOf(y, true)) {
      s.dis = mx->dis;
      // The matrices are filled only in interface mode 'X'. In other modes they are all undefined,
      // so that values of an earlier record do not stay in the dialog.
      if (InterfaceMode() == 'X') {
        int stored = 0;
        if (vs == 0) lorvix::XSPIVC(mx->hot, s.rows, static_cast<int>(s.rows.size()), stored, vs);
        if (vs == 0) lorvix::XSPRVC(mx->dam, s.dams, static_cast<int>(s.dams.size()), stored, vs);
      } else {
        UndefineFpdMatrices(st);
      }
    }
  } else if (r.empty()) {
    s.alt = "Global";
    float global = 0.0f;
    setlb::DAGERC("GLOBAL FPD", global);
    // The global setting appears in the same field that a uniform local damage uses.
    st.Real("FPDUni", global);
    UndefineFpdMatrices(st);
  }
  if (vs != 0) return;
  st.Text("FPDalt", s.alt);
  if (s.alt == "Local") st.Text("Dis", s.dis);
  if (c == FpdCommand::Joint) st.Text("Side", s.side);
}

void ReadFpd(FpdCommand c, FpdState& s, int& vs) {
  vs = 0;
  Store st{vs};
  s.descr = st.GetText72("Descr");
  s.alt = st.Alt("FPDalt");
  // The lists, symmetry and sides get their defaults before the first return, so a global choice
  // or a failed read carries no hot spots from an earlier call and stands for both weld sides.
  s.rows.clear();
  s.dams.clear();
  s.sym = std::string(16, ' ');
  // Anything other than "Local" counts as global.
  s.global = s.alt != "Local";
  s.side = "Both sides";
  s.chordSide = s.braceSide = true;
  if (vs != 0 || s.global) return;
  // Only the joint command has a side to choose; the member command keeps both sides set.
  if (c == FpdCommand::Joint) {
    s.side = st.Alt("Side");
    s.chordSide = s.side == "Chord side" || s.side == "Both sides";
    s.braceSide = s.side == "Brace side" || s.side == "Both sides";
  }
  s.dis = st.Alt("Dis");
  if (vs != 0) return;
  if (s.dis == "Uniform") {
    const float dam = st.GetReal("FPDUni");
    s.rows = {1};
    s.dams = {dam};
    s.sym = strlib::Padded("UNIFORM", 16);
    return;
  }
  const FpdMatrix* mx = FpdMatrixOf(s.dis, false);
  if (mx == nullptr) return;
  ReadFpdMatrix(*mx, s, vs);
  s.sym = strlib::Padded(mx->sym, 16);
  // The check runs only on lists that were read, as after a failure they are still empty and the
  // warnings would be meaningless.
  if (vs == 0) CheckHotSpots(s, s.rows, s.dis, FpdWarn);
}

// Creates a record from s and returns its address, or -1 when none could be created.
std::int32_t WriteFpd(const FpdState& s) {
  const dbx::Fld txt = dbx::Resolve("FPD.TXT"), sct = dbx::Resolve("FPD.SCT"), rul = dbx::Resolve("FPD.RUL"),
                 sym = dbx::Resolve("FPD.SYM"), hsi = dbx::Resolve("FPD.HSI"), dam = dbx::Resolve("FPD.DAM");
  const std::size_t n = std::min<std::size_t>(s.rows.size(), kFpdRows);
  std::vector<std::int32_t> rows(s.rows.begin(), s.rows.begin() + static_cast<std::ptrdiff_t>(n));
  // The damages are brought to the same length as the hot spots, with 0 where none is given,
  // because both fields are created with size nn and written with nn values.
  std::vector<float> dams(n, 0.0f);
  std::copy_n(s.dams.begin(), std::min(n, s.dams.size()), dams.begin());
  const std::int32_t nn = static_cast<std::int32_t>(n);
  const std::int32_t sizes[] = {nn, nn}, fields[] = {hsi.fld, dam.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(hsi.tab, 2, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) return -1;
  dbx::PutText(txt, rec, s.descr, 72);
  dbx::PutText(sct, rec, s.sectype, 8);
  // ShowFpd recognises a record with its own damages by this rule text; a blank rule would show as
  // global.
  dbx::PutText(rul, rec, "LOCAL", 16);
  dbx::PutText(sym, rec, s.sym, 16);
  std::int32_t cnt = nn;
  if (nn > 0) ds::DSIA01(ds::JPUT, hsi.tab, rec, hsi.fld, rows, nn, cnt);
  // The count is set again so that the second write does not depend on what the first left in it.
  cnt = nn;
  if (nn > 0) ds::DSRA01(ds::JPUT, dam.tab, rec, dam.fld, dams, nn, cnt);
  return rec;
}

}  // namespace kolvanter::modelling
