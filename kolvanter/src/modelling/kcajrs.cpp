// The Joint Ring Stiffener dialogs: the ring stiffeners inside the chord
// at a brace end.  Per member end MEM.RNG keeps six values (the number of
// rings as a real, four further values, the average separation, negative
// for automatic) and MEM.RAD the section records of rings 1 to 4 (-1 no
// ring); end 1 first, then end 2.  A ring section is one whose type begins
// with "GRING"; it may be the superelement's or the common directory's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr BraceDialog kRingDialog{"BraNam", "KCAJRS Error from Lorvix  STATUS: $$$$$$$$", true};
constexpr std::size_t kRingValues = RingState::kValues, kRings = RingState::kRings;
constexpr std::int32_t kNoRing = -1;

struct EndRings {
  std::vector<float> rng;
  std::vector<std::int32_t> rad;
};

EndRings ReadRings(std::int32_t m) {
  EndRings r{dbx::GetReals(dbx::Resolve("MEM.RNG"), m, 2 * kRingValues),
             dbx::GetInts(dbx::Resolve("MEM.RAD"), m, 2 * kRings)};
  r.rng.resize(2 * kRingValues, -1.0f);
  r.rad.resize(2 * kRings, kNoRing);
  return r;
}

// The block of END replaced by the one in hand, written back.
void WriteRings(std::int32_t m, std::int32_t end) {
  EndRings r = ReadRings(m);
  const std::size_t e = static_cast<std::size_t>(end - 1);
  std::copy(ringState.block.begin(), ringState.block.end(), r.rng.begin() + static_cast<std::ptrdiff_t>(e * kRingValues));
  std::copy(ringState.adr.begin(), ringState.adr.end(), r.rad.begin() + static_cast<std::ptrdiff_t>(e * kRings));
  const dbx::Fld rng = dbx::Resolve("MEM.RNG"), rad = dbx::Resolve("MEM.RAD");
  std::int32_t n = static_cast<std::int32_t>(r.rng.size());
  ds::DSRA01(ds::JPUT, rng.tab, m, rng.fld, r.rng, n, n);
  n = static_cast<std::int32_t>(r.rad.size());
  ds::DSIA01(ds::JPUT, rad.tab, m, rad.fld, r.rad, n, n);
}

// The block and addresses in hand written at every brace end of ENDS; the
// number of ends written.
std::int32_t WriteBraceEnds(const BraceEnds& ends) {
  std::int32_t count = 0;
  BracePairs w{ends};
  while (w.Next()) {
    if (w.sta < 2) continue;
    WriteRings(w.member, w.end);
    ++count;
  }
  w.Close();
  return count;
}

bool IsRing(std::string_view type) { return type.substr(0, 5) == "GRING"; }

// The name of ring section ADR, left-justified; false (reported) when it
// is not a ring stiffener.  A record that no directory holds shows as "?".
bool RingName(std::int32_t adr, std::string& left, int& status) {
  std::string name, type;
  if (!access::SECADR(adr, name, type)) {
    SayInt("Ring stiffener section record $$$$$$$$ does not exist.", adr, 1);
    left = "?";
    return true;
  }
  if (!IsRing(type)) {
    session::Say("Section $$$$$$$$ is not a ring stiffener.", name, {}, 1);
    status = 1;
    return false;
  }
  access::ADJLFT(name);
  left = name;
  return true;
}

std::string Packed(const std::vector<std::string>& names) {
  std::string chars;
  for (const std::string& n : names) chars += strlib::Padded(n, 8);
  return chars;
}

void ShowRings(int& status) {
  RingState& r = ringState;
  if (r.ends.member <= 0) {
    session::Say("Member $$$$$$$$ does not exist.", r.ends.brace, {}, 1);
    status = 1;
    return;
  }
  const EndRings all = ReadRings(r.ends.member);
  const std::size_t e = static_cast<std::size_t>(r.ends.end - 1);
  std::copy_n(all.rng.begin() + static_cast<std::ptrdiff_t>(e * kRingValues), kRingValues, r.block.begin());
  std::copy_n(all.rad.begin() + static_cast<std::ptrdiff_t>(e * kRings), kRings, r.adr.begin());
  r.count = static_cast<std::int32_t>(r.block[0]);
  if (r.count < 1) r.count = 1, r.adr[0] = kNoRing;
  r.count = std::min<std::int32_t>(r.count, kRings);
  int vs = 0;
  lorvix::XSPINT("Count", r.count, vs);
  const bool automatic = r.block[5] < 0.0f;
  lorvix::XSPTXA("SepOpt", automatic ? "Automatic" : "Separation", vs);
  lorvix::XSPREA("pval", automatic ? 0.0f : r.block[5], vs);
  r.distr = r.count == 1 ? "Same" : "Individual";
  std::vector<std::string> names;
  for (std::int32_t k = 0; k < r.count; ++k) {
    const std::int32_t adr = r.adr[static_cast<std::size_t>(k)];
    std::string name(8, ' ');
    if ((r.count > 1 || adr != kNoRing) && !RingName(adr, name, status)) return;
    names.push_back(name);
  }
  lorvix::XSPTXT("RngNam", names[0], vs);
  int stored = 0;
  lorvix::XSPTVC("RNarray", Packed(names), 8, r.count, stored, vs);
  lorvix::XSPTXA("Distr", r.distr, vs);
}

void RowLabels() {
  std::string labels;
  for (std::int32_t k = 1; k <= ringState.count; ++k) labels += strlib::Padded("Ring " + strlib::IntText(k), 6);
  // The list's rows take the labels; the ring names are its values, which
  // the dialog keeps apart from its rows.
  int vs = 0, stored = 0;
  lorvix::XSPTVC("RNarray", labels, 6, ringState.count, stored, vs);
  lorvix::XSPTXA("Distr", ringState.distr, vs);
}

// The names of the list, at most four.
std::vector<std::string> ListNames(int& vs) {
  std::string chars(kRings * 8, ' ');
  int n = 0;
  lorvix::XSGTVC("RNarray", chars, 8, static_cast<int>(kRings), n, vs);
  std::vector<std::string> names;
  for (int k = 0; k < std::clamp(n, 0, static_cast<int>(kRings)); ++k)
    names.emplace_back(std::string_view(chars).substr(static_cast<std::size_t>(k) * 8, 8));
  return names;
}

std::string Alternative(std::string_view ident) {
  strlib::FText<21> t;
  int vs = 0;
  lorvix::XSGALT(ident, t.span(), vs);
  return std::string(t.trimmed());
}

void SwitchRings(int& status) {
  RingState& r = ringState;
  int vs = 0;
  lorvix::XSGINT("Count", r.count, vs);
  status = vs;
  r.count = std::clamp<std::int32_t>(r.count, 1, kRings);
  r.distr = Alternative("Distr");
  const std::vector<std::string> read = ListNames(vs);
  std::vector<std::string> rows;
  for (std::int32_t k = 0; k < r.count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (r.distr.starts_with("S"))
      rows.push_back(read.empty() ? std::string(8, ' ') : read[0]);
    else
      rows.push_back(i < read.size() ? read[i] : rows.empty() ? std::string(8, ' ') : rows.back());
  }
  int st = 0, stored = 0;
  lorvix::XSPTXT("RngNam", rows[0], st);
  lorvix::XSPTVC("RNarray", Packed(rows), 8, r.count, stored, st);
}

// The section record of ring NAME; -1 (reported) when it is deleted,
// missing or not a ring stiffener.
std::int32_t RingSection(std::string name) {
  std::string_view t = strlib::Trimmed(name);
  t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
  t = t.substr(0, 8);
  name = std::string(8 - t.size(), ' ') + strlib::Upper(t);
  std::int32_t dir = 0, adr = -1, res = 0;
  access::KGCADR("SEC", name, dir, adr, res);
  std::string_view refusal;
  if (res == -1) refusal = "Ring $$$$$$$$ has been deleted.";
  if (res == -2) refusal = "Ring $$$$$$$$ does not exist.";
  if (refusal.empty()) {
    dbx::DirGuard guard;
    guard.set(dir);
    if (!IsRing(dbx::GetText(dbx::Resolve("SEC.TYP"), adr, 8))) refusal = "Section $$$$$$$$ is not a ring stiffener.";
  }
  if (refusal.empty()) return adr;
  session::Say(refusal, name, {}, 1);
  return -1;
}

void AcceptRings(int& status) {
  RingState& r = ringState;
  int vs = 0;
  lorvix::XSGINT("Count", r.count, vs);
  r.count = std::clamp<std::int32_t>(r.count, 1, kRings);
  std::vector<std::string> names;
  if (Alternative("Distr").starts_with("S")) {
    strlib::FText<8> t;
    vs = 0;
    lorvix::XSGTXT("RngNam", t.span(), vs);
    names.assign(static_cast<std::size_t>(r.count), std::string(t.view()));
  } else {
    vs = 0;
    names = ListNames(vs);
    names.resize(static_cast<std::size_t>(r.count), std::string(8, ' '));
  }
  // A field without a value (status 1) reads as blank names, which the
  // look-up below refuses as rings that do not exist.
  if (vs != 0 && vs != 1) {
    SayInt(kRingDialog.failure, vs, 2);
    status = vs;
    return;
  }
  // Every name is checked before anything is written.
  std::array<std::int32_t, kRings> adr{kNoRing, kNoRing, kNoRing, kNoRing};
  for (std::size_t k = 0; k < names.size(); ++k) {
    adr[k] = RingSection(names[k]);
    if (adr[k] < 0) {
      status = 1;
      return;
    }
  }
  float sep = -1.0f;
  if (Alternative("SepOpt").starts_with("S")) {
    lorvix::XSGREA("pval", sep, vs);
    status = vs;
  }
  r.adr = adr;
  r.block[0] = static_cast<float>(r.count);
  r.block[5] = sep;
  const std::int32_t count = WriteBraceEnds(r.ends);
  BraceEndsDone("Ring stiffeners assigned to", r.ends, count, status, true);
}

void RemoveRings(int& status) {
  RingState& r = ringState;
  if (!ReadBraceNames(kRingDialog, r.ends, status)) return;
  r.block.fill(-1.0f);
  r.adr.fill(kNoRing);
  const std::int32_t count = WriteBraceEnds(r.ends);
  BraceEndsDone("Ring stiffeners removed from", r.ends, count, status, true);
}

}  // namespace

void KCAJRS(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (BraceDialogUpdate(act, kRingDialog, ringState.ends, status)) return;
  if (act == "Del+Jnt+Acc") return RemoveRings(status);
  if (act == "Ass+Jnt+Acc") return CheckBraceEnds(kRingDialog, ringState.ends, status);
  if (act == "Ass+Jnt+Rng+Upd") return ShowRings(status);
  if (act == "Ass+Jnt+Rng+Nam+Fil") return RowLabels();
  if (act == "Ass+Jnt+Rng+Nam+Upd") return SwitchRings(status);
  if (Holds(act, "+Jnt+Rng+Acc")) return AcceptRings(status);
  ActionLine(" Action: " + std::string(act));
}

}  // namespace kolvanter::modelling
