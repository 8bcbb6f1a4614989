// The Wave Load Factor dialog: a load factor for each wave height of one
// deterministic wave direction, one factor for all heights ("SAME") or
// one per height ("INDIVIDUAL").  The directions live in the common
// directory; a direction d (degrees) has the key 36000 + nint(100 d), so
// that directions are told apart to 0.01 degree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace waveloads {
namespace {

// Bounds both the values read from a record and the rows taken from the dialog, so the two must
// stay in step.
constexpr std::int32_t kMaxHeights = 10;

// 45.5 degrees gives 36000 + 4550 = 40550, and -90 gives 27000. Rounding rather than truncating
// keeps a float just below a hundredth on the right key. The list and the search both use this
// function, so a listed direction leads back to its record.
std::int32_t DirectionKey(float degrees) {
  return 36000 + static_cast<std::int32_t>(std::lround(100.0f * degrees));
}

void NoDirections(int& status) {
  notika::MSGPUT("No deterministic wave directions exist");
  notika::MSGUSE(2);
  status = 1;
}

// The direction records in key order.
std::vector<std::int32_t> Directions() {
  const dbx::Fld dir = dbx::Resolve("DWD.DIR");
  std::vector<std::pair<std::int32_t, std::int32_t>> keyed;
  if (!dir.ok()) return {};
  std::int32_t cursor = -1;
  for (std::int32_t rec = dbx::NextRecord({}, dir.tab, cursor); rec > 0;
       rec = dbx::NextRecord({}, dir.tab, cursor))
    keyed.emplace_back(dbx::GetInt(dir, rec), rec);
  // Pairs sort by key first and by record number for equal keys, so the order does not depend on
  // how the table is walked.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::int32_t> recs;
  for (const auto& [k, r] : keyed) recs.push_back(r);
  return recs;
}

void FillDirections(int& status) {
  const std::vector<std::int32_t> recs = Directions();
  if (recs.empty()) return NoDirections(status);
  const dbx::Fld ang = dbx::Resolve("DWD.ANG");
  std::vector<float> list;
  for (std::int32_t rec : recs) {
    // The stored angle is in radians; the dialog and the key work in degrees.
    const float deg = dbx::GetReal(ang, rec) * 180.0f / numlb::kPiSingle;
    // The angle passes through its key, so the list shows what the search can find again: 30
    // degrees becomes 39000, then 390 - 360 = 30.
    float v = static_cast<float>(DirectionKey(deg)) * 0.01f - 360.0f;
    // Float residue around zero is shown as plain zero. Neighbouring directions are 0.01 apart, so
    // no other direction is caught by the 0.001 limit.
    if (std::fabs(v) < 0.001f) v = 0.0f;
    list.push_back(v);
  }
  int stored = 0, vs = 0;
  lorvix::XSPRVC("WavDir", list, static_cast<int>(list.size()), stored, vs);
  if (vs != 0) status = 1;
}

std::vector<float> Reals(std::string_view field, std::int32_t rec) {
  return dbx::GetReals(dbx::Resolve(field), rec, kMaxHeights);
}

std::string Distribution(int& vs) {
  strlib::FText<12> d;
  lorvix::XSGALT("Distr", d.span(), vs);
  // Upper case lets the tests for "SAME" and "INDI" work however the option is written.
  return strlib::Upper(d.trimmed());
}

void Show(std::int32_t rec, int& status) {
  int vs = 0;
  lorvix::XSVALD("WlfVec", -1, vs);
  if (vs != 0) return void(status = 1);
  const std::string distr = Distribution(vs);
  if (vs != 0) return void(status = 1);
  const std::vector<float> daf = Reals("DWD.DAF", rec);
  // An individual choice already made in the dialog is kept even when the factors are all alike.
  // Otherwise the data decide: 1.0 and 1.0005 count as the same, 1.0 and 1.2 turn the choice to
  // individual.
  bool equal = !distr.starts_with("INDI");
  for (float f : daf)
    if (std::fabs(f - daf.front()) > 0.001f) equal = false;
  // A record without factors shows 1.0. The loop above does not run for it, so front() is not
  // called on an empty vector.
  const float first = daf.empty() ? 1.0f : daf.front();
  int stored = 0;
  lorvix::XSPTXA("Distr", equal ? "SAME" : "INDIVIDUAL", vs);
  if (vs == 0) lorvix::XSPREA("LoaFac", first, vs);
  if (vs == 0) lorvix::XSPRVC("WlfVec", daf, static_cast<int>(daf.size()), stored, vs);
  if (vs != 0) status = 1;
}

void Labels(std::int32_t rec, int& status) {
  const std::vector<float> daf = Reals("DWD.DAF", rec), hgt = Reals("DWD.HGT", rec);
  int vs = 0;
  lorvix::XSPREA("LoaFac", daf.empty() ? 1.0f : daf.front(), vs);
  if (vs != 0) return void(status = 1);
  std::string labels;
  for (float h : hgt) {
    std::string t(10, ' ');
    int len = 0;
    strlib::TXTREA(h, "Left", "Pretty", 3, t, 10, len);
    // The fixed text takes 25 characters and the number up to ten, which fits the width of 36.
    // PutRowLabels is given the same width to find each row, so both numbers must change together.
    labels += strlib::Padded("Factor for wave with H = " + t, 36);
  }
  PutRowLabels("WlfVec", labels, 36, static_cast<int>(hgt.size()), vs);
  if (vs != 0) status = 1;
}

// Collects the factors for the chosen distribution, then writes as many as the record has room
// for.
void Assign(std::int32_t rec, float d, int& status) {
  const std::vector<float> hgt = Reals("DWD.HGT", rec);
  // These stored factors are what gets written back if the distribution is neither of the two
  // known ones.
  std::vector<float> factors = Reals("DWD.DAF", rec);
  int vs = 0;
  const std::string distr = Distribution(vs);
  if (vs != 0) return void(status = 1);
  if (distr == "SAME") {
    float f = 0.0f;
    lorvix::XSGREA("LoaFac", f, vs);
    if (vs != 0) return void(status = 1);
    // One factor is repeated for each wave height: 1.2 with four heights gives four times 1.2. A
    // negative entry becomes 0.
    factors.assign(hgt.size(), std::max(f, 0.0f));
  } else if (distr.starts_with("INDI")) {
    std::vector<float> v(kMaxHeights, 0.0f);
    int n = 0;
    lorvix::XSGRVC("WlfVec", v, kMaxHeights, n, vs);
    if (vs != 0) return void(status = 1);
    // The row count comes from the dialog store, so it is held between 0 and 10 before it sizes
    // the vector.
    v.resize(static_cast<std::size_t>(std::clamp(n, 0, kMaxHeights)));
    factors = v;
  }
  lorvix::XSPTXA("Distr", distr, vs);
  if (vs != 0) return void(status = 1);
  const dbx::Fld daf = dbx::Resolve("DWD.DAF");
  // The record was made with room for one factor per wave height.
  std::int32_t cap = 0, cnt = 0, c1 = 0, c2 = 0;
  ds::DSFLDL(daf.tab, rec, daf.fld, cap, cnt, c1, c2);
  // Never more than the field's capacity: five factors with room for four write four. A negative
  // capacity counts as 0, and then the write is skipped.
  std::int32_t m = std::min<std::int32_t>(static_cast<std::int32_t>(factors.size()), std::max(cap, 0));
  if (m > 0) ds::DSRA01(ds::JPUT, daf.tab, rec, daf.fld, factors, m, m);
  notika::MSGPUT("Wave direction $$$$$$$F$$ updated");
  notika::MSGFRE(d);
  notika::MSGUSE(0);
  // Six wave heights with four factors written give this warning. The factors stay stored and the
  // status is not changed.
  if (m < static_cast<std::int32_t>(hgt.size())) {
    notika::MSGPUT("Wave direction $$$$$$$F$$: fewer factors than wave heights");
    notika::MSGFRE(d);
    notika::MSGUSE(1);
  }
}

}  // namespace
}  // namespace waveloads

void KCAWLF(std::string_view action, int& status) {
  status = 0;
  dbx::DirGuard guard;
  // Set ahead of the dispatch, because the handlers below look up direction records and those live
  // in the common directory.
  guard.set(1);
  const std::string_view act = Act(action);
  if (act == "Ass+Wlf+Upd") {
    int vs = 0;
    lorvix::XSVALD("WlfVec", 0, vs);
    if (vs != 0) status = 1;
    return;
  }
  if (act == "Ass+Wlf+Dir+Fil") return waveloads::FillDirections(status);
  const bool show = act == "Ass+Wlf+Dir+Upd" || act == "Ass+Wlf+Pro+Upd";
  const bool labels = act == "Ass+Wlf+Fac+Fil" || act == "Ass+Wlf+Pro+Fac+Fil";
  const bool accept = act == "Ass+Wlf+Acc";
  // An unknown action is refused before the directions or the dialog's choice are read.
  if (!show && !labels && !accept) {
    notika::MSGPUT("Callback to S/R KCAWLF is illegal. Action code:");
    notika::MSGPUT(act);
    notika::MSGUSE(5);
    status = 1;
    return;
  }
  // Tested before the chosen direction is read, so an empty table gives its own notice and not a
  // bare status.
  if (waveloads::Directions().empty()) return waveloads::NoDirections(status);
  float d = 0.0f;
  int vs = 0;
  lorvix::XSGREA("WavDir", d, vs);
  // The dialog fills its lists as it opens, before a direction is chosen:
  // the factor list then has no rows yet, and the dialog opens.
  if (vs == 1 && labels) return;
  if (vs != 0) return void(status = 1);
  // The search goes by key, not by angle: 45.004 typed gives 40500, the key of 45.00, and finds
  // that direction.
  const std::int32_t rec = dbx::FindByNumber(dbx::Resolve("DWD.DIR"), waveloads::DirectionKey(d));
  if (rec <= 0) {
    notika::MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
    notika::MSGFRE(d);
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  if (show) return waveloads::Show(rec, status);
  if (labels) return waveloads::Labels(rec, status);
  waveloads::Assign(rec, d, status);
}

}  // namespace kolvanter::modelling
