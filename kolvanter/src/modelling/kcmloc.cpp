// The Local Coordinate System dialog: the local axes of members, x from
// end 1 to end 2 and the rotation about x fixed by a guide (a global axis,
// a vector, a joint, a point, the section axes of the results file or the
// chord's plane).  The guide gives the local y axis, or the z axis when
// the dialog says so; MEM.COS keeps x, y and z and three zeros.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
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
#include "velkor/results/results.h"

namespace kolvanter::modelling {
namespace localaxes {
namespace {

using Vec3 = std::array<float, 3>;

constexpr std::string_view kLocalLorvix = "KCMLOC Error status from Lorvix: $$$$$$";

void LocalLorvix(int st, int& status) {
  SayInt(kLocalLorvix, st, 2);
  status = 1;
}

// The fields of the members and joints; false after the database's
// message when one is missing.
bool LocalFields(int& status) {
  for (std::string_view name :
       {"MEM.NAM", "MEM.JNT", "MEM.CHO", "MEM.LOC", "MEM.COS", "MEM.KEY", "JNT.XYZ"}) {
    std::int32_t tab = 0, fld = 0, kind = 0, e = 0;
    ds::DSFLID(name, tab, fld, kind, e);
    if (e == 0) continue;
    SayInt("KCMLOC Error from DS $$$$$$", e, 3);
    status = 1;
    return false;
  }
  return true;
}

// The dialog's member name: no value counts as blank (the current
// selection); a negative status names the current selection.
bool LocalMember(bool negativeIsCurrent, std::string& name, int& status) {
  strlib::FText<8> t;
  int st = 0;
  access::GTTXTR("MemNam", t.span(), st);
  if (st < 0 && negativeIsCurrent) {
    name = " CURRENT";
    return true;
  }
  if (st != 0 && st != 1) {
    LocalLorvix(st, status);
    return false;
  }
  name = st == 1 ? std::string(8, ' ') : std::string(t.view());
  return true;
}

Vec3 Point(std::int32_t joint) {
  const auto v = dbx::GetReals(dbx::Resolve("JNT.XYZ"), joint, 3);
  Vec3 p{};
  for (std::size_t k = 0; k < v.size() && k < 3; ++k) p[k] = v[k];
  return p;
}

float Distance(const Vec3& a, const Vec3& b) { return veklib::MTDIST(3, a, b); }

// The member's tolerance of a guide, by its length.
float Tolerance(float len) {
  if (len < 0.01f) return 0.0001f;
  if (len < 1.0f) return 0.01f * len;
  if (len == 1.0f) return 0.01f;
  if (len <= 100.0f) return 0.001f * len;
  return 0.1f;
}

struct Axes {
  Vec3 x{}, y{}, z{};
  // Turned once about x: z becomes y, y becomes z reversed.
  void turn() {
    const Vec3 oldZ = z;
    z = y;
    for (std::size_t k = 0; k < 3; ++k) y[k] = -oldZ[k];
  }
};

// The guide before the members: a vector, a point, or one of the guides
// each member gives itself.
enum class Guide : int { Vector = 1, Point, SectionY, SectionZ, Chord };

void Show(int& status) {
  std::string member;
  if (!LocalMember(true, member, status)) return;
  const std::int32_t rec = FirstMember(member);
  int vs = 0;
  if (rec <= 0) {
    lorvix::XSUNDF("SecNam", vs);
    return;
  }
  auto c = dbx::GetReals(dbx::Resolve("MEM.COS"), rec, 12);
  c.resize(12, 0.0f);
  const Vec3 y = {c[3], c[4], c[5]}, z = {c[6], c[7], c[8]};
  constexpr float kEps = 1e-5f;
  static constexpr std::array<std::string_view, 3> kAxes = {"X direction", "Y direction", "Z direction"};
  std::string_view global = "Direction", local = "y axis";
  bool found = false;
  for (std::size_t k = 0; k < 3 && !found; ++k)
    if (std::fabs(z[k]) < kEps && y[k] > 0.5f) global = kAxes[k], found = true;
  for (std::size_t k = 0; k < 3 && !found; ++k)
    if (std::fabs(y[k]) < kEps && z[k] > 0.5f) global = kAxes[k], local = "z axis", found = true;
  const Vec3& shown = local == "y axis" ? y : z;
  int bad = 0;
  lorvix::XSPTXA("Local", local, vs);
  if (vs != 0) bad = vs;
  lorvix::XSPTXA("Global", global, vs);
  if (vs != 0) bad = vs;
  const char* ids[] = {"Xv", "Yv", "Zv"};
  for (std::size_t k = 0; k < 3; ++k) {
    lorvix::XSPREA(ids[k], shown[k], vs);
    if (vs != 0) bad = vs;
  }
  if (bad != 0) LocalLorvix(bad, status);
}

// The third point of the member's plane by a chord guide; false when the
// member is passed over (reported) or the call must end (STATUS 1).
bool ChordPoint(std::int32_t rec, std::string_view dialogName, std::array<std::int32_t, 2> joints,
                Vec3& p3, bool& onLine, int& status) {
  const auto cho = dbx::GetInts(dbx::Resolve("MEM.CHO"), rec, 2);
  std::int32_t chord = -1;
  if (!cho.empty() && cho[0] != -1) chord = cho[0];
  else if (cho.size() == 2 && cho[1] != -1) chord = cho[1];
  if (chord <= 0) {
    session::Say("No Chord member available for Member $$$$$$$$.", dialogName, {}, 1);
    return false;
  }
  auto cj = dbx::GetInts(dbx::Resolve("MEM.JNT"), chord, 2);
  cj.resize(2, -1);
  const auto mine = [&](std::int32_t j) { return j == joints[0] || j == joints[1]; };
  if (cj[0] != -1 && !mine(cj[0])) {
    p3 = Point(cj[0]);
  } else if (!mine(cj[1])) {
    if (cj[1] == -1) {
      SayInt("KCMLOC Member not properly connected. $$$$$$", 2, 3);
      status = 1;
      return false;
    }
    p3 = Point(cj[1]);
  } else {
    // Both ends of the chord are the member's own joints: no plane.
    onLine = true;
  }
  return true;
}

void Assign(int& status) {
  strlib::FText<12> local;
  strlib::FText<16> global;
  int vs = 0;
  lorvix::XSGALT("Local", local.span(), vs);
  if (vs != 0) return LocalLorvix(vs, status);
  lorvix::XSGALT("Global", global.span(), vs);
  if (vs != 0) return LocalLorvix(vs, status);
  const std::string_view g = global.trimmed();
  Guide guide = Guide::Vector;
  Vec3 vector{}, point{};
  if (g == "X direction") vector = {1, 0, 0};
  else if (g == "Y direction") vector = {0, 1, 0};
  else if (g == "Z direction") vector = {0, 0, 1};
  else if (g == "Section y axis") guide = Guide::SectionY;
  else if (g == "Section z axis") guide = Guide::SectionZ;
  else if (g == "Chord plane") guide = Guide::Chord;
  if (g == "Direction" || g == "Point") {
    const bool isPoint = g == "Point";
    const char* ids[2][3] = {{"Xv", "Yv", "Zv"}, {"Xg", "Yg", "Zg"}};
    Vec3& into = isPoint ? point : vector;
    for (std::size_t k = 0; k < 3; ++k) {
      lorvix::XSGREA(ids[isPoint ? 1 : 0][k], into[k], vs);
      if (vs != 0) return LocalLorvix(vs, status);
    }
    if (isPoint) guide = Guide::Point;
  }
  if (g == "Joint") {
    strlib::FText<8> node;
    access::GTTXTR("Node", node.span(), vs);
    if (vs != 0) return LocalLorvix(vs, status);
    std::int32_t dir = 0, adr = -1, ires = 0;
    access::KGCADR("JNT", node.view(), dir, adr, ires);
    if (ires == -1 || ires == -2) {
      session::Say(ires == -1 ? "Joint $$$$$$$$ has been deleted." : "Joint $$$$$$$$ does not exist.", node.view(), {}, 1);
      status = 1;
      return;
    }
    point = Point(adr);
    guide = Guide::Point;
  }

  std::string member;
  if (!LocalMember(false, member, status)) return;
  std::int32_t rec = OpenMembers(member);
  if (rec <= 0) {
    status = 1;
    return;
  }
  const dbx::Fld key = dbx::Resolve("MEM.KEY"), nam = dbx::Resolve("MEM.NAM"),
                 jnt = dbx::Resolve("MEM.JNT"), cos = dbx::Resolve("MEM.COS");
  std::int32_t count = 0;
  for (; rec > 0; access::MEMNXT(rec)) {
    if (dbx::GetInt(key, rec) < 0) {
      session::Say("Member $$$$$$$$ has been deleted.", member, {}, 1);
      status = 1;
      break;
    }
    const std::string own = dbx::GetText(nam, rec, 8);
    const auto jj = dbx::GetInts(jnt, rec, 2);
    if (jj.size() != 2 || jj[0] == -1 || jj[1] == -1) {
      SayInt("KCMLOC Member not properly connected. $$$$$$", static_cast<std::int32_t>(jj.size()), 3);
      status = 1;
      break;
    }
    const Vec3 p1 = Point(jj[0]), p2 = Point(jj[1]);
    const float len = Distance(p1, p2);
    Vec3 p3 = p1;
    bool onLine = false;
    if (guide == Guide::Vector) {
      for (std::size_t k = 0; k < 3; ++k) p3[k] = p1[k] + len * vector[k];
    } else if (guide == Guide::Point) {
      p3 = point;
    } else if (guide == Guide::Chord) {
      if (!ChordPoint(rec, member, {jj[0], jj[1]}, p3, onLine, status)) {
        if (status != 0) break;
        continue;
      }
    } else {
      std::array<float, 5> uv{};
      const std::array<int, 1> ref = {dbx::GetInt(dbx::Resolve("MEM.LOC"), rec)};
      int nwg = 0, ierr = 0;
      velkor::GRES73("GUNIVEC", nwg, ref, 1, uv, 5, ierr);
      if (ierr != 0) {
        SayInt("KCMLOC Error from QIFTOOL $$$$$$", ierr, 3);
        status = 1;
        break;
      }
      for (std::size_t k = 0; k < 3; ++k) p3[k] = p1[k] + len * uv[2 + k];
    }
    std::array<float, 12> t{};
    strlib::Logical err = strlib::kTrue;
    if (!onLine) veklib::MTAXES(p1, p2, p3, Tolerance(len), t, err);
    if (strlib::IsTrue(err)) {
      notika::MSGPUT("Guiding point/vector not properly placed.");
      notika::MSGPUT("Local coordinate system not updated for member $$$$$$$$");
      notika::MSGFTX(own);
      notika::MSGUSE(2);
      continue;
    }
    // The rows of the rotation are the local axes.
    Axes a;
    for (std::size_t k = 0; k < 3; ++k) {
      a.x[k] = t[3 * k];
      a.y[k] = t[3 * k + 1];
      a.z[k] = t[3 * k + 2];
    }
    if (guide == Guide::SectionY) a.turn();
    if (local.trimmed() == "z axis") a.turn();
    std::array<float, 12> out{};
    for (std::size_t k = 0; k < 3; ++k) {
      out[k] = a.x[k];
      out[3 + k] = a.y[k];
      out[6 + k] = a.z[k];
    }
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, cos.tab, rec, cos.fld, out, 12, n);
    ++count;
  }
  access::MEMEND();
  if (status != 0) return;
  if (count == 1) session::Say("Local Coordinate system assigned to Member $$$$$$$$.", member, {}, 0);
  else if (count > 1) SayInt("Local Coordinate system assigned to $$$$$ Members.", count, 0);
}

}  // namespace
}  // namespace localaxes

void KCMLOC(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  if (!localaxes::LocalFields(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Upd" || act == "Cha+Loc+Upd") return;
  if (act == "Ass+Mem+Sel+Acc") {
    strlib::FText<8> t;
    int st = 0;
    access::GTTXTR("MemNam", t.span(), st);
    if (st != 0) localaxes::LocalLorvix(st, status);
    return;
  }
  if (act == "Ass+Mem+Loc+Upd") return localaxes::Show(status);
  if (act == "Ass+Mem+Loc+Acc") return localaxes::Assign(status);
  session::Say("KCMLOC Action not implemented: $$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
