// The Joint Gap and Joint Overlap dialogs: the gap data of brace ends,
// seven values per end in MEM.JGP (opening or overlap, weld throat,
// actual circumference L1, circumference L, projected chord length L2,
// method code 1.0 given, 2.0 automatic, 0.0 none, and the overlap flag
// 0.5).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr BraceDialog kGapDialog{"BraNam", "KCBGAP Error from Lorvix  STATUS: $$$$$$$$", true};
// The order is that of the first five entries of a gap block. ShowGap and GapValues use one index
// for both, so moving a name here would move its value in the record.
constexpr std::array<std::string_view, 5> kGapIdents = {"Opening", "Tw", "L1", "L", "L2"};
constexpr std::size_t kGapBlock = 7;

using GapBlock = std::array<float, kGapBlock>;

// Ends count from 1: end 1 starts at 0 and end 2 at 7. An end of 0 would wrap around in the
// unsigned arithmetic, so callers need a valid end.
std::size_t BlockStart(std::int32_t end) { return static_cast<std::size_t>(end - 1) * kGapBlock; }

std::vector<float> GapData(std::int32_t m) {
  std::vector<float> v = dbx::GetReals(dbx::Resolve("MEM.JGP"), m, 2 * kGapBlock);
  // A record with fewer than 14 values is filled up with zeros, so either end can be indexed
  // without a further test.
  v.resize(2 * kGapBlock, 0.0f);
  return v;
}

void ShowGap(std::string_view act, int& status) {
  // The member comes from the shared gapEnds, not from the dialog, so a brace end must have been
  // chosen before this call.
  if (gapEnds.member <= 0) {
    session::Say("Member $$$$$$$$ does not exist.", gapEnds.brace, {}, 1);
    status = 1;
    return;
  }
  const std::vector<float> v = GapData(gapEnds.member);
  const std::size_t k = BlockStart(gapEnds.end);
  int vs = 0;
  std::string_view option = "Overlap";
  if (Holds(act, "+Jnt+Gap+Upd")) {
    // Only method code 2.0 or more shows as automatic; both 1.0 and 0.0 show as "Gap".
    option = v[k + 5] >= 2.0f ? "Automatic" : "Gap";
    lorvix::XSPREA("Opening", v[k], vs);
  } else {
    for (std::size_t i = 0; i < kGapIdents.size(); ++i) lorvix::XSPREA(kGapIdents[i], v[k + i], vs);
  }
  lorvix::XSPTXT("GapOpt", option, vs);
}

float Real(std::string_view ident) {
  float v = 0.0f;
  int vs = 0;
  lorvix::XSGREA(ident, v, vs);
  // Any status but 0 reads as 0. For an overlap, a missing throat or length is then caught by the
  // test for positive values; a missing opening is stored as 0.
  return vs == 0 ? v : 0.0f;
}

// The seven values of the option chosen; false (reported) when they
// cannot be stored.
bool GapValues(GapBlock& g, int& status) {
  strlib::FText<21> opt;
  int vs = 0;
  lorvix::XSGALT("GapOpt", opt.span(), vs);
  const std::string_view o = opt.trimmed();
  // Cleared first, so each option sets just the entries it needs. "None" sets nothing and so
  // stores seven zeros, with method code 0.0.
  g = {};
  if (o == "Gap") {
    g[0] = Real("Opening");
    g[5] = 1.0f;
    // The sign decides the flag: an opening of -20 is marked as an overlap with 0.5, one of 20
    // gets 0.
    g[6] = g[0] < 0.0f ? 0.5f : 0.0f;
  } else if (o == "Overlap") {
    for (std::size_t i = 0; i < kGapIdents.size(); ++i) g[i] = Real(kGapIdents[i]);
    g[5] = 1.0f;
    g[6] = 0.5f;
    // The opening g[0] is left out of this test; only the throat and the three lengths must be
    // above zero.
    if (g[1] <= 0.0f || g[2] <= 0.0f || g[3] <= 0.0f || g[4] <= 0.0f) {
      notika::MSGPUT("Joint overlap data must be positive");
      notika::MSGUSE(1);
      status = 1;
      return false;
    }
    if (g[3] < g[2]) {
      notika::MSGPUT("The circumference L must be greater than");
      notika::MSGPUT("the actual circumference L1");
      notika::MSGUSE(1);
      status = 1;
      return false;
    }
  } else if (o.starts_with("Brace")) {
    lorvix::XSGREA("BraOpen", g[0], vs);
    if (vs < 0) {
      SayInt(kGapDialog.failure, vs, 2);
      status = vs;
      return false;
    }
    g[5] = 1.0f;
  } else if (o.starts_with("Minimum")) {
    g[0] = 50.0f;
    g[5] = 1.0f;
  } else if (o.starts_with("Auto")) {
    // Only the method code is stored, with an opening of 0; ShowGap later recognises the automatic
    // choice by that code.
    g[5] = 2.0f;
  } else if (!o.starts_with("None")) {
    // An option no dialog offers (a command file may send one) stores
    // nothing rather than the values of an earlier accept.
    session::Say("Unknown gap option: $$$$$$$$$$$$$$$$$$$$$", o, {}, 1);
    status = 1;
    return false;
  }
  return true;
}

void AcceptGap(int& status) {
  GapBlock g{};
  // The values are settled before the walk starts, so refused input changes no brace end. The same
  // block then goes to each end of the walk.
  if (!GapValues(g, status)) return;
  const dbx::Fld jgp = dbx::Resolve("MEM.JGP");
  std::int32_t count = 0;
  BracePairs w{gapEnds};
  while (w.Next()) {
    if (w.sta < 2) continue;
    // The field holds both ends of a member and is written whole. Reading it afresh keeps the
    // other end's seven values, also when the walk has just changed them: end 2 replaces only
    // entries 7 to 13.
    std::vector<float> v = GapData(w.member);
    std::copy(g.begin(), g.end(), v.begin() + static_cast<std::ptrdiff_t>(BlockStart(w.end)));
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, jgp.tab, w.member, jgp.fld, v, n, n);
    ++count;
  }
  w.Close();
  BraceEndsDone("Gap Properties assigned to", gapEnds, count, status);
}

}  // namespace

void KCBGAP(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  // The shared brace dialog updates come first, and a true result means the action has been dealt
  // with.
  if (BraceDialogUpdate(act, kGapDialog, gapEnds, status)) return;
  if (Holds(act, "+Jnt+Acc")) return CheckBraceEnds(kGapDialog, gapEnds, status);
  // Gap and overlap share their handlers. ShowGap tells them apart by the action, AcceptGap by the
  // option read from the dialog.
  if (Holds(act, "+Jnt+Gap+Upd") || Holds(act, "+Jnt+Lap+Upd")) return ShowGap(act, status);
  if (Holds(act, "+Jnt+Gap+Acc") || Holds(act, "+Jnt+Lap+Acc")) return AcceptGap(status);
  ActionLine(" Action: " + std::string(act));
}

}  // namespace kolvanter::modelling
