// The Joint Type dialogs: the joint-type definition of brace ends, one
// fixed type, an interpolation between the five types with percentage
// weights, or a classification from the joint's geometry (with or without
// its load path) made at once.  The "Type" dialog shows the definition of
// the first brace end the last "Joint Type" accept found.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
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
namespace {

// Reads and writes the joint type of picked brace ends. KCJTYP routes the dialog actions; the
// picked ends stay in jointTypeEnds, which Show and Accept both rely on, so it must be filled
// before they run. The type of a member end is a method text in MEM.JDF plus, where types are
// known, the number in MEM.JTP of a JTP record with types and weights. Accept either makes one
// record for the whole set of ends or classifies end by end.
constexpr std::array<std::string_view, 5> kJointTypes = {"YT", "X", "K", "KTT", "KTK"};
constexpr int kTypeLength = 3;

constexpr BraceDialog kTypeDialog{"BraceNam", "KCJTYP Error from Lorvix  STATUS: $$$$$$$$", false};

// The type text is also the Ident of its weight in the dialog, so the blanks that pad a stored
// type must go first.
void PutShare(std::string_view type, float weight) {
  int vs = 0;
  lorvix::XSPREA(strlib::Trimmed(type), weight, vs);
}

void Show() {
  const std::int32_t m = jointTypeEnds.member, k = jointTypeEnds.end - 1;
  if (m <= 0 || k < 0) return;
  const auto methods = dbx::GetTexts(dbx::Resolve("MEM.JDF"), m, 2, 8);
  const std::string method = k < static_cast<std::int32_t>(methods.size()) ? methods[static_cast<std::size_t>(k)]
                                                                           : std::string(8, ' ');
  int vs = 0;
  // The stored method is shown first; for MANUAL the option is then overwritten by the type or by
  // "Interpolate" once the record has been read.
  lorvix::XSPTXT("Opt", strlib::Trimmed(method), vs);
  if (strlib::Trimmed(method) != "MANUAL") return;
  const std::int32_t jtp = dbx::GetPair(dbx::Resolve("MEM.JTP"), m, -1)[static_cast<std::size_t>(k)];
  if (jtp <= 0) return;
  const auto types = dbx::GetTexts(dbx::Resolve("JTP.TYP"), jtp, 5, kTypeLength);
  const auto weights = dbx::GetReals(dbx::Resolve("JTP.PER"), jtp, 5);
  // Zero the five weights first, since the record may list fewer types and the others would keep
  // what was last shown.
  for (std::string_view t : kJointTypes) PutShare(t, 0.0f);
  const std::size_t n = std::min(types.size(), weights.size());
  if (n == 0) return;
  auto single = [&](std::size_t i) {
    lorvix::XSPTXT("Opt", strlib::Trimmed(types[i]), vs);
    PutShare(types[i], weights[i]);
  };
  if (n == 1) return single(0);
  // A record made from "Interpolate" holds all five types, zeros included, so 0, 100, 0, 0, 0
  // comes back as the single type X and not as an interpolation.
  for (std::size_t i = 0; i < n; ++i)
    if (weights[i] > 99.9f) return single(i);
  lorvix::XSPTXT("Opt", "Interpolate", vs);
  for (std::size_t i = 0; i < n; ++i) PutShare(types[i], weights[i]);
}

// The interpolation weights of the dialog, checked and normalised; false
// (reported, status 1) when they cannot be used.
bool Weights(std::array<float, 5>& w, int& status) {
  int kFamily = 0;
  for (std::size_t i = 0; i < kJointTypes.size(); ++i) {
    int vs = 0;
    float v = 0.0f;
    lorvix::XSGREA(kJointTypes[i], v, vs);
    w[i] = vs == 0 ? v : 0.0f;
    // The count rises only for a K type with a weight above 0.001, because && stops before the
    // increment otherwise. K 40 and KTT 60 bring it to 2 and are refused; K 40 and X 60 pass.
    if (kJointTypes[i][0] == 'K' && w[i] > 0.001f && ++kFamily > 1) {
      notika::MSGPUT("Only one of joint types K, KTT and KTK may be given weights");
      notika::MSGUSE(2);
      status = 1;
      return false;
    }
  }
  float sum = 0.0f;
  for (float v : w) sum += v;
  if (sum <= 0.0f) {
    notika::MSGPUT("Sum of percentages is zero");
    notika::MSGUSE(2);
    status = 1;
    return false;
  }
  // A sum within 0.1 of 100 is taken unchanged. Weights 30 and 30 sum to 60 and are each scaled by
  // 100/60 to 50, with a message but no error status.
  if (sum < 99.9f || sum > 100.1f) {
    notika::MSGPUT("Sum of percentages is $$$$$.$$$, weights are normalised");
    notika::MSGFRE(sum);
    notika::MSGUSE(1);
    for (float& v : w) v *= 100.0f / sum;
  }
  return true;
}

// A new joint-type record of the types and weights given; -1 on failure.
std::int32_t NewRecord(const std::vector<std::string>& types, std::span<const float> weights) {
  const dbx::Fld typ = dbx::Resolve("JTP.TYP"), per = dbx::Resolve("JTP.PER");
  const std::int32_t n = static_cast<std::int32_t>(types.size());
  const std::int32_t sizes[] = {n, n}, fields[] = {typ.fld, per.fld};
  std::int32_t rec = -1, st = 0;
  ds::DERECV(typ.tab, 2, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) return -1;
  std::string chars;
  for (const auto& t : types) chars += strlib::Padded(t, kTypeLength);
  std::int32_t nw = n, nc = kTypeLength;
  ds::DSCA01(ds::JPUT, typ.tab, rec, typ.fld, ds::DsTexts{chars, kTypeLength}, n, nw, nc);
  // Only the first n weights are copied, so there must be at least as many weights as types; a
  // single type comes here with an array of five.
  std::vector<float> v(weights.begin(), weights.begin() + n);
  nw = n;
  ds::DSRA01(ds::JPUT, per.tab, rec, per.fld, v, n, nw);
  return rec;
}

void SetEndText(std::int32_t m, std::int32_t end, std::string_view text) {
  const dbx::Fld jdf = dbx::Resolve("MEM.JDF");
  // Both ends share one field, so the pair is read, one half replaced and the whole written back.
  // END must be 1 or 2. A member without texts gets blanks for its other end.
  auto v = dbx::GetTexts(jdf, m, 2, 8);
  v.resize(2, std::string(8, ' '));
  v[static_cast<std::size_t>(end - 1)] = strlib::Padded(text, 8);
  std::string chars = v[0] + v[1];
  std::int32_t n = 2, nc = 8;
  ds::DSCA01(ds::JPUT, jdf.tab, m, jdf.fld, ds::DsTexts{chars, 8}, 2, n, nc);
}

void SetEndRecord(std::int32_t m, std::int32_t end, std::int32_t jtp) {
  const dbx::Fld f = dbx::Resolve("MEM.JTP");
  auto v = dbx::GetPair(f, m, -1);
  v[static_cast<std::size_t>(end - 1)] = jtp;
  dbx::PutPair(f, m, v);
}

// The classified types of the brace end; false when the joint lists no
// brace.
bool Classify(std::int32_t ijnt, std::int32_t m, float tolerance, std::int32_t& jtp) {
  std::array<std::int32_t, session::kMaxJointMembers> braces{}, chords{}, classes{};
  std::array<float, session::kMaxJointMembers> braceRel{}, chordRel{}, aux{}, thetas{}, phis{};
  std::int32_t count = 0;
  access::GTJBRC(ijnt, count, braces, braceRel, chords, chordRel);
  if (count <= 0) return false;
  std::string chars(static_cast<std::size_t>(5 * kTypeLength), ' ');
  std::array<float, 5> weights{};
  std::int32_t ntyp = 0;
  access::JCLASS(ijnt, m, count, braces, classes, aux, thetas, phis, tolerance, ntyp,
                 ds::DsTexts{chars, kTypeLength}, weights);
  std::vector<std::string> types;
  // The type texts lie side by side, three characters each, so type 1 starts at character 3. The
  // clamp keeps the count within the five that the buffers hold.
  for (std::int32_t i = 0; i < std::clamp(ntyp, 0, 5); ++i)
    types.push_back(chars.substr(static_cast<std::size_t>(i * kTypeLength), kTypeLength));
  jtp = types.empty() ? -1 : NewRecord(types, weights);
  return true;
}

void Accept(int& status) {
  strlib::FText<12> opt;
  int vs = 0;
  lorvix::XSGALT("Opt", opt.span(), vs);
  const std::string_view option = opt.trimmed();
  std::string method = "MANUAL";
  std::vector<std::string> types;
  std::array<float, 5> weights{};
  if (std::find(kJointTypes.begin(), kJointTypes.end(), option) != kJointTypes.end()) {
    types.emplace_back(option);
    weights[0] = 100.0f;
  } else if (option == "Interpolate") {
    if (!Weights(weights, status)) return;
    types.assign(kJointTypes.begin(), kJointTypes.end());
  } else if (option == "Loadpath" || option == "Geometry") {
    method = option == "Loadpath" ? "LOADPATH" : "GEOMETRY";
  } else {
    notika::MSGSYS("KCJTYP");
    return;
  }
  // A manual definition is the same for the whole set of ends, so one record is made before the
  // loop and its number given to each end. A failure here leaves the members untouched.
  std::int32_t shared = -1;
  float tolerance = 0.0f;
  if (method == "MANUAL") {
    shared = NewRecord(types, weights);
    if (shared <= 0) {
      status = 1;
      return;
    }
  } else {
    setlb::DAGERC("BRACE TOLERANCE", tolerance);
  }
  std::int32_t count = 0;
  BracePairs w{jointTypeEnds};
  while (w.Next()) {
    if (w.sta != 2) continue;
    if (method == "MANUAL") {
      SetEndText(w.member, w.end, method);
      SetEndRecord(w.member, w.end, shared);
      ++count;
      continue;
    }
    std::int32_t jtp = -1;
    SetEndText(w.member, w.end, method);
    if (!Classify(w.joint, w.member, tolerance, jtp)) continue;
    if (jtp > 0) SetEndRecord(w.member, w.end, jtp);
    ++count;
  }
  w.Close();
  if (count == 1) return session::Say("Joint Type assigned to Brace $$$$$$$$.", jointTypeEnds.brace, {}, 0);
  if (count > 1) return SayInt("JointType assigned to $$$$ Braces.", count, 0);
  NoBraceAssigned(jointTypeEnds, status);
}

}  // namespace

void KCJTYP(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  // The shared brace dialog updates are tried first and end the call when they apply. An action
  // that matches none of the tests is only written out and leaves status alone.
  if (BraceDialogUpdate(act, kTypeDialog, jointTypeEnds, status)) return;
  if (Holds(act, "+Jnt+Acc")) return CheckBraceEnds(kTypeDialog, jointTypeEnds, status);
  if (Holds(act, "+Jnt+Typ+Upd")) return Show();
  if (Holds(act, "+Jnt+Typ+Acc")) return Accept(status);
  ActionLine(" Action: " + std::string(act));
}

}  // namespace kolvanter::modelling
