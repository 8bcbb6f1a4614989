// The member stiffness dialog: one of the four kinds of stiffness (lateral
// or rotational, in-plane or out-of-plane) at the node positions of a
// member, its end joints and the nodes between its elements.  MEM.STF
// holds four blocks of N values, N the number of elements plus one; one
// value for every node ("Same") or one per node ("Individual") replaces
// one block of every chosen member.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace stiffnesses {
namespace {

constexpr std::int32_t kMaxNodes = StiffnessState::kMaxNodes;
// Four blocks of at most kMaxNodes values are the most that is read from a record.
constexpr std::int32_t kMaxStiffness = 4 * kMaxNodes;
constexpr std::int32_t kLabel = 16;
// A record value the record does not hold counts as the transfer's value.
constexpr float kUnset = -1.0f;


void StiffnessLorvix(int st, int& status) {
  notika::MSGPUT("KCMSTF Error from Lorvix  ISTAT =");
  notika::MSGADI(1, st);
  notika::MSGUSE(2);
  status = 1;
}

// A member of three elements has four nodes. The clamp makes the result at least 1 and at most
// kMaxSegments + 1, so callers can size arrays and loop without testing for zero.
std::int32_t Nodes(std::int32_t rec) {
  std::array<std::int32_t, session::kMaxSegments> ids{}, segs{};
  std::array<float, session::kMaxSegments + 1> lens{}, rel{};
  std::int32_t n = 0;
  access::GTELEN(rec, "BY-ELE", n, ids, lens, rel, segs);
  return std::clamp<std::int32_t>(n, 0, session::kMaxSegments) + 1;
}

// The first position (from 1) of the block that LatRot and InOut choose.
std::int32_t BlockStart(std::int32_t n, int& status) {
  strlib::FText<21> latRot, inOut;
  int st1 = 0, st2 = 0;
  lorvix::XSGALT("LatRot", latRot.span(), st1);
  lorvix::XSGALT("InOut", inOut.span(), st2);
  // The first failing read decides the status, and a good pair sets it to 0. A start position is
  // returned in either case.
  status = st1 != 0 ? st1 : st2;
  // The first letter of each choice is enough. With n = 4 the blocks start at 1 for L and I, 5 for
  // L and O, 9 for R and I, and 13 for R and O; other letters fall back to 1.
  const char lr = latRot.view()[0], io = inOut.view()[0];
  if (lr == 'L' && io == 'O') return n + 1;
  if (lr == 'R' && io == 'I') return 2 * n + 1;
  if (lr == 'R' && io == 'O') return 3 * n + 1;
  return 1;
}

// The 4N values of the member, those the record does not hold unset.
std::vector<float> Values(std::int32_t rec, std::int32_t n) {
  std::vector<float> v = dbx::GetReals(dbx::Resolve("MEM.STF"), rec, kMaxStiffness);
  // The resize also cuts a longer record. With n = 4, a record of 10 values gets -1 in places 11
  // to 16, so all four blocks can be indexed.
  v.resize(static_cast<std::size_t>(4 * n), kUnset);
  return v;
}

std::string IntLabel(std::int32_t k) {
  std::string t(12, ' ');
  int len = 0;
  strlib::TXTINT(k, "Left", t, 12, len);
  return std::string(strlib::Trimmed(t));
}

// Nodes count from 1, and the first and last are the end joints. For n = 4 the labels are the
// first joint, Int-1, Int-2 and the second joint; a joint number of 0 or less gives a blank label.
std::string Label(std::int32_t i, std::int32_t n, const std::vector<std::int32_t>& joints) {
  if (i == 1 || i == n) {
    const std::int32_t j = joints[i == 1 ? 0 : 1];
    return strlib::Padded(j > 0 ? access::GTJNML(j) : "", kLabel);
  }
  return strlib::Padded("Int-" + IntLabel(i - 1), kLabel);
}

// The first member supplies the list, labels and single value; the others are looked at for their
// number of nodes alone. As distr can only turn to "Individual" here, the caller sets it first.
void Fill(std::string_view act, int& status) {
  std::int32_t rec = OpenMembers(stiffness.member, "selected");
  if (rec <= 0) return;
  // The mark for "no value yet" is -1000 rather than kUnset, because -1 can turn up as a node's
  // value and must then be taken as such.
  stiffness.factor = -1000.0f;
  stiffness.nodes = Nodes(rec);
  const std::int32_t n = stiffness.nodes;
  int alt = 0;
  // The status of the two choices is kept in alt and handed over at the very end, so the values
  // are still shown when a choice could not be read.
  stiffness.start = BlockStart(n, alt);
  auto joints = dbx::GetInts(dbx::Resolve("MEM.JNT"), rec, 2);
  // Label indexes both ends, so a short record is filled up with -1, which shows as a blank joint.
  joints.resize(2, -1);
  const std::vector<float> v = Values(rec, n);
  stiffness.labels.clear();
  for (std::int32_t i = 1; i <= n; ++i) {
    // Both start and i count from 1, hence the 2 taken off. With start 9 and n = 4 the indexes run
    // from 8 to 11.
    const float x = v[static_cast<std::size_t>(stiffness.start + i - 2)];
    stiffness.list[static_cast<std::size_t>(i - 1)] = x;
    if (stiffness.factor <= -1000.0f) stiffness.factor = x;
    if (std::fabs(stiffness.factor - x) > 0.01f) stiffness.distr = "Individual";
    stiffness.labels += Label(i, n, joints);
  }
  int vs = 0, stored = 0;
  lorvix::XSPRVC("STFarray", stiffness.list, n, stored, vs);
  bool warned = false;
  // A failure in vs waits until this walk is over, so that MEMEND is reached before the return.
  // After the first message the remaining members are stepped over without counting their nodes.
  for (access::MEMNXT(rec); rec > 0; access::MEMNXT(rec)) {
    if (warned || Nodes(rec) == n) continue;
    notika::MSGPUT("Selected Members has different");
    notika::MSGADT(1, "number of nodes.");
    notika::MSGUSE(1);
    warned = true;
  }
  access::MEMEND();
  if (vs != 0) return StiffnessLorvix(vs, status);
  // On this action the switch in the dialog is left alone, even if the loop above set distr to
  // "Individual".
  if (act != "Ass+Stf+Pro+Upd") lorvix::XSPTXA("Distr", stiffness.distr, vs);
  if (vs != 0) return StiffnessLorvix(vs, status);
  if (stiffness.factor <= -1000.0f) stiffness.factor = 1.0f;
  lorvix::XSPREA("STFactor", stiffness.factor, vs);
  if (vs != 0) return StiffnessLorvix(vs, status);
  status = alt;
}

// A failed name read gives a blank name, but a failed Distr read keeps the distribution already
// held.
void ReadNameAndDistribution() {
  strlib::FText<8> t;
  int st = 0;
  access::GTTXTR("MemNam", t.span(), st);
  stiffness.member = st == 0 ? std::string(t.view()) : std::string(8, ' ');
  strlib::FText<10> d;
  lorvix::XSGALT("Distr", d.span(), st);
  if (st == 0) stiffness.distr = std::string(d.trimmed());
}

// The values are read before any record is changed. For each member the whole set is then read,
// one block replaced and the whole set put back, which keeps the other three blocks.
void Assign(int& status) {
  int alt = 0, vs = 0;
  strlib::FText<10> d;
  lorvix::XSGALT("Distr", d.span(), vs);
  const std::string distr(d.trimmed());
  const bool same = distr == "Same", individual = distr.starts_with("Ind");
  if (same) {
    lorvix::XSGREA("STFactor", stiffness.factor, vs);
    if (vs != 0) return StiffnessLorvix(vs, status);
  } else if (distr == "Individual") {
    int n = 0;
    lorvix::XSGRVC("STFarray", stiffness.list, kMaxNodes, n, vs);
    if (vs != 0) return StiffnessLorvix(vs, status);
  }
  ReadNameAndDistribution();
  std::int32_t rec = OpenMembers(stiffness.member, "selected");
  if (rec <= 0) {
    status = 1;
    return;
  }
  // The first member sets the node count that an individual list is meant for; members with
  // another count do not take the list.
  const std::int32_t n = Nodes(rec);
  stiffness.nodes = n;
  const std::int32_t start = BlockStart(n, alt);
  const dbx::Fld stf = dbx::Resolve("MEM.STF"), nam = dbx::Resolve("MEM.NAM");
  std::int32_t changed = 0;
  std::string name;
  for (; rec > 0; access::MEMNXT(rec)) {
    const std::int32_t own = Nodes(rec);
    if (individual && own != n) continue;
    name = dbx::GetText(nam, rec, 8);
    std::vector<float> v = Values(rec, own);
    if (same) {
      int ignored = 0;
      // The block start depends on the member's own node count, so it is worked out again: the
      // third block starts at 9 for four nodes but at 7 for three.
      const std::int32_t s = BlockStart(own, ignored);
      std::fill_n(v.begin() + (s - 1), own, stiffness.factor);
    } else if (own == n) {
      std::copy_n(stiffness.list.begin(), n, v.begin() + (start - 1));
    } else {
      notika::MSGPUT("Different number of nodes");
      notika::MSGADT(1, "for member");
      notika::MSGADT(1, name);
      notika::MSGUSE(1);
      continue;
    }
    // The record was made with room for its 4N values; one with less room
    // cannot take them and is left as it is.
    std::int32_t cap = 0, cnt = 0, c1 = 0, c2 = 0;
    ds::DSFLDL(stf.tab, rec, stf.fld, cap, cnt, c1, c2);
    // The full set is written, so values the record lacked are stored as -1 outside the replaced
    // block.
    std::int32_t m = 4 * own;
    if (cap < m) {
      session::Say("Member $$$$$$$$ has no room for its stiffness values.", name, {}, 1);
      continue;
    }
    ds::DSRA01(ds::JPUT, stf.tab, rec, stf.fld, v, m, m);
    ++changed;
  }
  access::MEMEND();
  status = alt;
  notika::MSGPUT("Stiffness properties assigned to");
  if (changed == 1) {
    notika::MSGADI(1, n);
    notika::MSGADT(1, "node positions on Member");
    // For a name of blanks the search gives npos; the min turns that into the length, so substr
    // returns an empty text instead of throwing.
    notika::MSGADT(1, name.substr(std::min(name.find_first_not_of(' '), name.size())));
    notika::MSGADT(0, ".");
  } else {
    notika::MSGADT(1, "node positions on");
    notika::MSGADI(1, changed);
    notika::MSGADT(1, "members.");
  }
  notika::MSGUSE(0);
}

void PutDialogName(std::string_view name, int& status) {
  int vs = 0;
  lorvix::XSPTXT("MemNam", name, vs);
  if (vs == 0) return;
  notika::MSGPUT("KCMSTF Error from DS");
  notika::MSGUSE(2);
  status = 1;
}

}  // namespace
}  // namespace stiffnesses

// Update actions go through Fill, which leaves the labels and node count in the shared state, and
// the fill actions later send those labels to the list.
void KCMSTF(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Stf+Upd") {
    stiffnesses::PutDialogName("Current", status);
    // A failed name transfer stops here, before the member and distribution of the last use are
    // replaced.
    if (status != 0) return;
    stiffness.member = " Current";
    stiffness.distr = "Same";
    return stiffnesses::Fill(act, status);
  }
  if (act == "Ass+Stf+Nam+Upd" || act == "Ass+Stf+Pro+Upd" || act == "Ass+Stf+Sho+Upd" ||
      act == "Ass+Stf+Pro+Sho+Upd") {
    stiffnesses::ReadNameAndDistribution();
    return stiffnesses::Fill(act, status);
  }
  if (act == "Ass+Stf+Sel+Upd") return stiffnesses::PutDialogName("DEFAULT", status);
  if (act == "Ass+Stf+Fil" || act == "Ass+Stf+Nam+Fil" || act == "Ass+Stf+Pro+Fil" ||
      act == "Ass+Stf+Sho+Fil" || act == "Ass+Stf+Pro+Sho+Fil") {
    // A node count of 0 means that no member has been read yet, so there are no labels to send.
    if (stiffness.nodes <= 0) return;
    int vs = 0;
    PutRowLabels("STFarray", stiffness.labels, stiffnesses::kLabel, stiffness.nodes, vs);
    if (vs != 0) stiffnesses::StiffnessLorvix(vs, status);
    return;
  }
  if (act == "Ass+Stf+Acc" || act == "Ass+Stf+Pro+Acc") return stiffnesses::Assign(status);
  notika::MSGPUT("KCMSTF Action not implemented:");
  notika::MSGADT(2, act);
  notika::MSGUSE(1);
}

}  // namespace kolvanter::modelling
