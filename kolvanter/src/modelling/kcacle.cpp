// The Joint Chord Length dialogs: the chord length that the parametric
// stress concentration factors use at a brace end, MEM.CLE, one value per
// member end; -1.0 for the default chord length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

// Shows and stores the chord length for the brace ends picked in the dialog. The steps arrive as
// separate KCACLE calls that share chordLengthEnds: the names must have been accepted before
// ShowLength can display a value or AssignLength can walk the ends and write to them.
constexpr BraceDialog kLengthDialog{"BraNam", "KCACLE Error from Lorvix  STATUS: $$$$$$$$", true};
constexpr float kDefaultLength = -1.0f;

void ShowLength(int& status) {
  const BraceEnds& e = chordLengthEnds;
  if (e.member <= 0) {
    session::Say("Member $$$$$$$$ does not exist.", e.brace, {}, 1);
    status = 1;
    return;
  }
  const std::vector<float> v = dbx::GetReals(dbx::Resolve("MEM.CLE"), e.member, 2);
  const std::size_t k = static_cast<std::size_t>(e.end - 1);
  // A record too short to hold this end shows as the default instead of being read past its last
  // value.
  const float length = k < v.size() ? v[k] : kDefaultLength;
  int vs = 0;
  lorvix::XSPREA("Length", length, vs);
  // The sign alone tells the two options apart, so a stored length of 0.0 still shows as "Chord".
  lorvix::XSPTXA("LenOpt", length >= 0.0f ? "Chord" : "Default", vs);
}

void AssignLength(int& status) {
  strlib::FText<21> opt;
  int vs = 0;
  lorvix::XSGALT("LenOpt", opt.span(), vs);
  status = vs;
  float length = kDefaultLength;
  if (opt.view().starts_with("C")) {
    lorvix::XSGREA("Length", length, vs);
    status = vs;
  } else if (!opt.view().starts_with("D")) {
    // An option no dialog offers stores nothing, rather than the length
    // of an earlier accept.
    ActionLine(" LenOpt: " + std::string(opt.trimmed()));
    std::string number(8, ' ');
    int used = 0;
    strlib::TXTINT(vs, "R", number, 8, used);
    ActionLine(" STATUS " + number);
    return;
  }
  const dbx::Fld cle = dbx::Resolve("MEM.CLE");
  std::int32_t count = 0;
  BracePairs w{chordLengthEnds};
  while (w.Next()) {
    // Ends with a status below 2 are neither written nor counted.
    if (w.sta < 2) continue;
    // The record is written back whole, so it is read afresh to keep the other end: {-1, -1} with
    // end 2 and length 12.5 becomes {-1, 12.5}.
    std::vector<float> v = dbx::GetReals(cle, w.member, 2);
    const std::size_t k = static_cast<std::size_t>(w.end - 1);
    if (k >= v.size()) continue;
    v[k] = length;
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, cle.tab, w.member, cle.fld, v, n, n);
    ++count;
  }
  w.Close();
  BraceEndsDone("Chord Lengths assigned to", chordLengthEnds, count, status, true);
}

}  // namespace

void KCACLE(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (Holds(act, "+Len+Fil")) return;
  // A true result means the action was dealt with there, so the tests below see only what is left.
  if (BraceDialogUpdate(act, kLengthDialog, chordLengthEnds, status)) return;
  if (Holds(act, "+Jnt+Acc")) return CheckBraceEnds(kLengthDialog, chordLengthEnds, status);
  if (Holds(act, "+Jnt+Len+Upd")) return ShowLength(status);
  if (Holds(act, "+Jnt+Len+Acc")) return AssignLength(status);
  ActionLine(" Action: " + std::string(act));
}

}  // namespace kolvanter::modelling
