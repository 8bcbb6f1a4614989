// The Joint dialog of the Create menu: one tubular joint made of the
// joints along a chord where the braces of one physical joint end.  The
// master joint gets the new name and description, and the braces of the
// joints merged into it move to it with end eccentricities that keep their
// ends where they were.  The joints to merge are those near the master
// along its chord ("By distance"), those of a joint selection ("Multiple
// select"), or those on the stretch between two joints ("Extension
// select").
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
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr std::size_t kCandidates = 80;
// The distance argument that tells the selection to take the joints given.
constexpr float kTakeSelection = -99.0f, kTakeStretch = -999.0f;

// The dialog fields of one option.
struct MergeFields {
  std::string_view option, name, text, master;
};
constexpr std::array<MergeFields, 3> kOptions = {{
    {"By distance", "JntNme", "JntTex", "MasJoi"},
    {"Multiple select", "JntNa", "JntTx", "MasJ"},
    {"Extension select", "JntNam", "JntTxt", "MasJnt"},
}};

struct MergeInput {
  std::string option, name, text, master, first, last;
  float distance = 0.0f;
};

bool ReadMergeName(std::string_view ident, std::string& name, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR(ident, t.span(), vs);
  name = std::string(t.view());
  if (vs == 0) return true;
  notika::MSGPUT("Joint name has not been specified");
  notika::MSGUSE(1);
  status = vs;
  return false;
}

bool ReadMergeInput(MergeInput& in, int& status) {
  strlib::FText<17> opt;
  int vs = 0;
  lorvix::XSGALT("Option", opt.span(), vs);
  in.option = vs == 0 ? std::string(opt.trimmed()) : std::string("Extension select");
  const MergeFields* f = &kOptions[2];
  for (const MergeFields& o : kOptions)
    if (o.option == in.option) f = &o;
  in.option = f->option;
  if (!ReadMergeName(f->name, in.name, status)) return false;
  strlib::FText<72> text;
  lorvix::XSGTXT(f->text, text.span(), vs);
  if (vs < 0) {
    notika::MSGPUT("Joint name has not been specified");
    notika::MSGUSE(1);
    status = vs;
    return false;
  }
  in.text = vs != 0 || Blank(text.view()) ? std::string("NONE") : std::string(text.view());
  if (!ReadMergeName(f->master, in.master, status)) return false;
  if (in.option == "Extension select")
    return ReadMergeName("Jnt1", in.first, status) && ReadMergeName("Jnt2", in.last, status);
  if (in.option == "By distance") {
    lorvix::XSGREA("Dist", in.distance, vs);
    if (vs != 0) in.distance = 0.0f;
  }
  return true;
}

// The record of an existing joint NAME; -1 after the notice.
std::int32_t ExistingJoint(std::string_view name, int& status) {
  std::int32_t dir = 0, adr = -1, ires = 0;
  access::KGCADR("JNT", name, dir, adr, ires);
  if (ires >= 0 && adr > 0) return adr;
  session::Say(ires == -1 ? "Joint $$$$$$$$ has been deleted." : "Joint $$$$$$$$ does not exist.", name, {}, 1);
  status = 1;
  return -1;
}

void AppendCandidate(std::vector<std::int32_t>& list, std::int32_t j) {
  if (list.size() < kCandidates) list.push_back(j);
}

// The joints of the selection "JntMer" other than the master.
void SelectionCandidates(std::int32_t master, std::vector<std::int32_t>& list) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("JntMer", t.span(), vs);
  const std::string name = vs == 0 ? std::string(t.view()) : std::string(" Current");
  std::int32_t st = 0;
  access::JNTFST(name, st);
  for (;;) {
    std::int32_t j = -1;
    if (st >= 0) access::JNTNXT(j);
    if (j <= 0) break;
    if (j != master) AppendCandidate(list, j);
  }
  access::JNTEND();
}

// The joints on the stretch from P1 to P2 other than the master: within a
// hundredth of its length of the line, and between its ends but for a
// hundredth of it.
void StretchCandidates(std::int32_t master, std::int32_t j1, std::int32_t j2, std::vector<std::int32_t>& list) {
  constexpr float kRelative = 0.01f;
  const dbx::Fld xyz = dbx::Resolve("JNT.XYZ"), key = dbx::Resolve("JNT.KEY");
  auto point = [&](std::int32_t j) {
    std::array<float, 3> p{};
    const std::vector<float> v = dbx::GetReals(xyz, j, 3);
    std::copy(v.begin(), v.end(), p.begin());
    return p;
  };
  const std::array<float, 3> p1 = point(j1), p2 = point(j2);
  const float tolerance = veklib::MTDIST(3, p1, p2) / 100.0f;
  std::int32_t cursor = -1;
  for (std::int32_t j = dbx::NextRecord(key, xyz.tab, cursor); j > 0 && list.size() < kCandidates;
       j = dbx::NextRecord(key, xyz.tab, cursor)) {
    if (j == master) continue;
    const std::array<float, 3> p = point(j);
    std::array<float, 3> foot{};
    float d = 0.0f, t = 0.0f;
    veklib::MTPRJL(p, p1, p2, 3, foot, d, t);
    if (d <= tolerance && t >= -kRelative && t <= 1.0f + kRelative) list.push_back(j);
  }
}

void MergeReport(std::int32_t merged, std::int32_t braces, std::int32_t st) {
  if (st == -2) {
    notika::MSGPUT("Merging stopped.");
    notika::MSGPUT("Maximum number of braces connected to master joint.");
    notika::MSGUSE(2);
  } else if (st == -3) {
    notika::MSGPUT("Error occured when creating eccentricity record.");
    notika::MSGUSE(2);
  }
  if (merged > 0) {
    notika::MSGPUT("$$$$$$ braces from $$$$$$ joints merged into master joint.");
    notika::MSGFIN(braces);
    notika::MSGFIN(merged);
    notika::MSGPUT(" ");
  } else {
    notika::MSGPUT("No joints merged.");
  }
  notika::MSGUSE(0);
}

void MergeJoints(int& status) {
  MergeInput in;
  if (!ReadMergeInput(in, status)) return;
  std::int32_t dir = 0, adr = -1, ires = 0;
  access::KGCADR("JNT", in.name, dir, adr, ires);
  if (ires != -2) {
    session::Say(ires == -1 ? "Joint $$$$$$$$ has been deleted." : "Joint $$$$$$$$ already exist. ", in.name, {}, 1);
    status = 1;
    return;
  }
  const std::int32_t master = ExistingJoint(in.master, status);
  if (master <= 0) return;
  std::vector<std::int32_t> list;
  float distance = in.distance;
  if (in.option == "Multiple select") {
    distance = kTakeSelection;
    SelectionCandidates(master, list);
  } else if (in.option == "Extension select") {
    distance = kTakeStretch;
    const std::int32_t j1 = ExistingJoint(in.first, status);
    if (j1 <= 0) return;
    const std::int32_t j2 = ExistingJoint(in.last, status);
    if (j2 <= 0) return;
    StretchCandidates(master, j1, j2, list);
  }
  std::array<std::int32_t, kCandidates> joints{};
  joints.fill(-1);
  std::copy(list.begin(), list.end(), joints.begin());
  std::int32_t n = 0;
  access::MRGSEL(master, distance, joints, n);
  std::array<std::int32_t, 2> counts{};
  std::int32_t st = 0;
  if (n > 0) access::MRGJNT(in.name, in.text, master, n, joints, counts, st);
  MergeReport(counts[0], counts[1], st);
}

}  // namespace

void KCCJNT(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Cre+Jnt+Acc") return MergeJoints(status);
  session::Say("KCCJNT Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
