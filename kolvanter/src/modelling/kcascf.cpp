// The AssignJointScf SCF to Joint dialogs: one SCF distribution given to the
// chord-side position, the brace-side position or both at every brace end
// of a joint.  The "SCF distribution" dialog shows the SCF of the first
// brace end the "SCF properties" button found.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::modelling {
namespace {

constexpr JointMessages kScfMessages{"KCASCF Error from Lorvix  ISTAT: $$$$$$$$", "KCASCF Error from DS"};

struct JointScfState {
  BraceEnds names;
  std::int32_t joint = -1;
  ScfState scf;
  PositionCache cache;
};
JointScfState jointScf;

void ShowJointScf(int& status) {
  auto& s = jointScf;
  if (!KeptBraceEnd(s.names, s.joint, status)) return;
  const std::int32_t m = s.names.member;
  ScfSection(s.scf, m, s.names.end == 1 ? 0.0f : 1.0f);
  const WeldSide w = ShownSide(ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), m)).scf, s.names.end);
  s.scf.side = w.side;
  const std::int32_t r = w.rec;
  int vs = 0;
  ShowScf(ScfCommand::Joint, s.scf, r, vs);
  if (vs != 0) LorvixError(kScfMessages, vs), status = 1;
}

void AssignJointScf(int& status) {
  auto& s = jointScf;
  int vs = 0;
  ReadScf(ScfCommand::Joint, s.scf, vs);
  std::int32_t r = -1;
  if (!AcceptedRecord(kScfMessages, vs, s.scf.global, [&] { return WriteScf(s.scf); }, r, status)) return;
  const bool chord = s.scf.chordSide, brace = s.scf.braceSide;
  const std::int32_t count = RewriteConnections(
      s.names, s.cache, [&](PositionArrays& p, std::int32_t e) { SetWeldSides(p.scf, e, chord, brace, r); });
  if (count < 0) return DsFailure(kScfMessages, status);
  if (count == 1) return session::Say("SCF Distribution assigned to Joint $$$$$$$$.", s.names.joint, {}, 0);
  if (count > 1) return SayInt("SCF Distribution assigned to $$$$ Brace ends.", count, 0);
  NoBraceAssigned(s.names, status);
}

}  // namespace

void KCASCF(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto& s = jointScf;
  if (JointDialog(act, s.names, s.joint, kScfMessages, status)) return;
  if (act == "Ass+Fat+Jnt+SCF+Upd") return ShowJointScf(status);
  if (act == "Ass+Fat+Jnt+SCF+Acc") return AssignJointScf(status);
  // The stub/brace and can/chord connections have no work in this version:
  // their dialogs open empty and their OK says so.
  if (act == "Ass+Fat+Stb+Upd" || act == "Ass+Fat+Can+Upd") return;
  if (act == "Ass+Fat+Stb+Acc" || act == "Ass+Fat+Can+Acc") return session::DoesNothing(status);
  session::Say("KCASCF Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

void JointScfResetForTest() { jointScf = JointScfState{}; }

}  // namespace kolvanter::modelling
