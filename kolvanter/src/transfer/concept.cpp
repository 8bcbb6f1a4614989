// Concept members: the legs, braces and piles of the results file's
// structural concepts ("SCONCEPT", "SCONMESH", "TDSCONC") made into
// combined members of the one-element members the member step made, a leg
// cut at its brace joints when the beam-split settings ask for it; then
// the concept's stub, can and cone parts become end segments and cone
// sections of its members, and its property records ("SPROCODE",
// "SPROHYDR", "SPROMATR") set buckling data, the hydrostatic flag and the
// material strengths.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "startup/text/txtfix.h"
#include "velkor/results/results.h"
#include "velkor/toolkit/toolkit.h"

namespace kolvanter::transfer {

namespace {

constexpr int kMaxEntries = session::kMaxSegments + 2;  // section and material entries of a member
constexpr float kSplitCosine = 0.9962f;
constexpr int kStub = 1, kCan = 2, kCone = 3;
constexpr std::int32_t kHotSpotNameLength = 2;

// One element of a concept: its one-element member, the kind and record
// of its part, its external and internal numbers.
struct Elem {
  std::int32_t mem = 0;
  int kind = 0;
  std::int32_t part = 0;
  std::int32_t external = 0, internal = 0;
};

// One member made of a concept, and the elements it took (in chain order;
// empty for a member found between two end points).
struct Made {
  std::string name;
  std::vector<Elem> elems;
};

struct Counts {
  std::int32_t members = 0, cones = 0, stubs = 0, cans = 0, piles = 0;
};

// The fatal end of the routine: reported, status -1.
struct Fatal {};

void FileError() {
  notika::MSGPUT("KVSMEM Error from QIFTOOL:");
  notika::MSGUSE(1);
  throw Fatal{};
}

// The close of a refused concept's report: its name, "Member not created".
void NotCreated(std::string_view name) {
  notika::MSGPUT("Name is $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$.");
  notika::MSGFTX(name);
  notika::MSGPUT("Member not created");
  notika::MSGPUT(" ");
  notika::MSGUSE(2);
}

// "Wrong data given for concept C[, part P]", the name line and the close.
void Wrong(std::int32_t c, std::int32_t part, std::string_view name) {
  if (part > 0) {
    notika::MSGPUT("Wrong data given for concept $$$$$$$, part $$$$$$$$");
    notika::MSGFIN(c);
    notika::MSGFIN(part);
  } else {
    notika::MSGPUT("Wrong data given for concept $$$$$$$");
    notika::MSGFIN(c);
  }
  NotCreated(name);
}

// A concept that is passed over (after its report).
struct Skip {};

int Words(const trx::Record& r) { return std::max(r.n - 1, 0); }

std::int32_t JointOfNode(std::int32_t node) {
  const dbx::Fld jint = dbx::Resolve("JNT.INT");
  std::int32_t ipos = 0, j = -1;
  if (jint.ok()) ds::DSKEYI(jint.tab, jint.fld, node, ipos, j);
  return j;
}

std::string JointName(std::int32_t j) {
  strlib::FText<8> n;
  access::JNTKEY(j, n.span());
  return std::string(n.view());
}

std::array<float, 3> Xyz(std::int32_t j) {
  const auto v = dbx::GetReals(dbx::Resolve("JNT.XYZ"), j, 3);
  std::array<float, 3> p{};
  for (std::size_t i = 0; i < std::min<std::size_t>(3, v.size()); ++i) p[i] = v[i];
  return p;
}

// The one-element member of internal element IE (by the numeric name the
// member step gives it), or -1; EXTERNAL its external number.
std::int32_t ElementMember(std::int32_t ie, std::int32_t& external) {
  trx::Record g;
  const int st = trx::ReadRecord("GELMNT1", ie, g);
  if (st != 0 && !trx::Missing(st)) FileError();
  if (st != 0) return -1;
  external = trx::IWord(g, 1);
  return dbx::FindByName(dbx::Resolve("MEM.NAM"), trx::NumberName(external));
}

// The property pairs (code, value) of record GROUP of concept or part REC.
std::vector<std::pair<int, float>> Pairs(std::int32_t rec, std::string_view group) {
  std::vector<float> buf(kRecordWords, 0.0f);
  int n = 0, ierr = 0;
  velkor::GETCAT(rec, group, buf, kRecordWords, n, ierr);
  if (ierr < 0) FileError();
  std::vector<std::pair<int, float>> v;
  for (int i = 0; i + 1 < n; i += 2)
    v.emplace_back(static_cast<int>(std::lround(buf[static_cast<std::size_t>(i)])),
                   buf[static_cast<std::size_t>(i + 1)]);
  return v;
}

// Buckling data and hydrostatic flag of one member, as read and stored.
struct Buckling {
  std::int32_t mem = -1;
  std::vector<std::string> cbk;
  std::vector<float> rbk;
  bool changed = false;
  explicit Buckling(std::int32_t m) : mem(m) {
    cbk = dbx::GetTexts(dbx::Resolve("MEM.CBK"), m, 10, 21);
    cbk.resize(10, std::string(21, ' '));
    rbk = dbx::GetReals(dbx::Resolve("MEM.RBK"), m, 11);
    rbk.resize(11, 0.0f);
  }
  void Code(int code, float value) {
    changed = true;
    switch (code) {
      case 600: rbk[5] = value, cbk[4] = "MANUAL"; break;
      case 601: rbk[6] = value, cbk[5] = "MANUAL"; break;
      case 603: rbk[3] = value, cbk[3] = "MANUAL"; break;
      case 604: rbk[4] = value, cbk[3] = "MANUAL"; break;
      case 605: rbk[3] = rbk[4] = 0.0f, cbk[3] = "AUTO"; break;
      default: break;
    }
  }
  void Hydro(int code, float value) {
    changed = true;
    if (code == 500) rbk[9] = value;
  }
  void Store() const {
    trx::PutTexts(dbx::Resolve("MEM.CBK"), mem, cbk, 21);
    trx::PutReals(dbx::Resolve("MEM.RBK"), mem, rbk);
  }
};

// "MEM.RBK" entry 10 of member M set to VALUE and stored.
void HydroOf(std::int32_t m, float value) {
  if (m <= 0) return;
  auto rbk = dbx::GetReals(dbx::Resolve("MEM.RBK"), m, 11);
  rbk.resize(11, 0.0f);
  rbk[9] = value;
  trx::PutReals(dbx::Resolve("MEM.RBK"), m, rbk);
}

// The material strengths of the material of member M's first segment.
void Strength(std::int32_t m, float value) {
  const auto mats = dbx::GetTexts(dbx::Resolve("MEM.MAT"), m, 1, 8);
  if (mats.empty()) return;
  std::int32_t idir = 0, iadr = -1, ires = 0;
  access::KGCADR("MAT", mats[0], idir, iadr, ires);
  if (iadr <= 0 || ires < 0) return;
  std::int32_t cur = 0, st = 0;
  session::GETDIR(cur);
  if (idir > 0 && idir != cur) session::SETDIR(idir, st);
  const dbx::Fld pro = dbx::Resolve("MAT.PRO");
  // The record keeps its own length.
  auto p = dbx::GetReals(pro, iadr, 20);
  if (p.size() >= 7) {
    p[5] = value;
    p[6] = 1.5f * value;
    trx::PutReals(pro, iadr, p);
  }
  if (idir > 0 && idir != cur) session::SETDIR(cur, st);
}

// Geometry value K (1-based) of the section named NAME, 0 when unknown.
float SectionGeometry(std::string_view name, int k) {
  std::int32_t idir = 0, iadr = -1, ires = 0;
  access::KGCADR("SEC", name, idir, iadr, ires);
  if (iadr <= 0) return 0.0f;
  strlib::FText<8> type;
  std::array<float, 200> vec{};
  std::int32_t n = 0;
  access::GTSARR("GEO", iadr, idir, type.span(), vec, n);
  return k <= n ? vec[static_cast<std::size_t>(k - 1)] : 0.0f;
}

// A new tube section NAME of outer diameter D and wall T in the selected
// directory.
void ConeSection(std::string_view name, float d, float t) {
  std::array<float, kRecordWords> work{};
  std::array<float, 5> geo{d - 2.0f * t, d, t, 1.0f, 1.0f};
  std::array<float, 17> pro{};
  std::array<float, 2 * session::kMaxHotSpots> coord{};
  std::string names(static_cast<std::size_t>(session::kMaxHotSpots * kHotSpotNameLength), ' ');
  std::int32_t nhs = 0, st = 0;
  auto failed = [] {
    notika::MSGPUT("KVSMEM Error in Cone Section property calc.");
    notika::MSGUSE(1);
    throw Fatal{};
  };
  access::SCTPRO("GPIPE", geo, strlib::kFalse, pro, nhs, ds::DsTexts{names, kHotSpotNameLength}, coord, st);
  if (st != 0) failed();
  nhs = 0;
  access::SCTPNT("GPIPE", geo, pro, nhs, ds::DsTexts{names, kHotSpotNameLength}, coord, st);
  if (st != 0) failed();
  nhs = std::clamp<std::int32_t>(nhs, 0, session::kMaxHotSpots);
  std::copy(geo.begin(), geo.end(), work.begin());
  std::copy_n(pro.begin(), 15, work.begin() + 5);
  std::copy_n(coord.begin(), 2 * nhs, work.begin() + 20);
  std::int32_t cur = 0, iadr = -1, isess = 0;
  session::GETDIR(cur);
  access::SCTPUT(name, "GPIPE", std::string(72, ' '), cur, iadr, work, kRecordWords, 1, 5, 6, 15, 21, nhs,
         ds::DsTexts{names, kHotSpotNameLength}, isess, st);
  std::int32_t now = 0, dst = 0;
  session::GETDIR(now);
  if (now != cur) session::SETDIR(cur, dst);
  if (st != 0) failed();
}

std::string ConeName(std::string_view prefix, std::int32_t part) {
  strlib::FText<8> n(std::string(prefix) + *strlib::TxtFromInt(part));
  strlib::TXTFMT(n.span(), "Right");
  return std::string(n.view());
}

// The two cone sections of place Q of member M (part record PART): the
// segment after the one before the cone gets C1, its end-2 section C2,
// and the fatigue positions follow the new sections.
void Cone(std::int32_t m, int q, std::int32_t part, Counts& counts) {
  const dbx::Fld fsec = dbx::Resolve("MEM.SEC"), fse2 = dbx::Resolve("MEM.SE2");
  auto secs = dbx::GetTexts(fsec, m, kMaxEntries, 8);
  auto se2 = dbx::GetTexts(fse2, m, kMaxEntries, 8);
  const std::size_t i = static_cast<std::size_t>(q);  // entry q + 1
  if (i + 1 >= secs.size()) return;
  const float d1 = SectionGeometry(secs[i - 1], 2), t = SectionGeometry(secs[i], 3),
              d2 = SectionGeometry(secs[i + 1], 2);
  const std::string c1 = ConeName("C1_", part), c2 = ConeName("C2_", part);
  ConeSection(c1, d1, t);
  ConeSection(c2, d2, t);
  secs[i] = c1;
  trx::PutTexts(fsec, m, secs, 8);
  se2.resize(secs.size(), std::string(8, ' '));
  se2[i] = c2;
  trx::PutTexts(fse2, m, se2, 8);
  ++counts.cones;
  const dbx::Fld fck = dbx::Resolve("MEM.FCK");
  if (!fck.ok()) return;
  const auto con = dbx::GetInts(dbx::Resolve("MEM.CON"), m, session::kMaxSegments);
  const auto mats = dbx::GetTexts(dbx::Resolve("MEM.MAT"), m, kMaxEntries, 8);
  const auto lens = dbx::GetReals(dbx::Resolve("MEM.LEN"), m, kMaxEntries);
  const std::int32_t n = static_cast<std::int32_t>(
      std::min({con.size(), lens.size(), secs.size(), mats.size()}));
  float total = 0.0f;
  for (std::int32_t k = 0; k < n; ++k) total += lens[static_cast<std::size_t>(k)];
  access::PositionOptions o;
  o.sections = o.materials = o.chord1 = o.brace1 = o.chord2 = o.brace2 = true;
  std::int32_t st = 0;
  access::BLDPOS(m, fck.fld, total, con, lens, secs, mats, n, o, 1.0f, 1.0f, st);
}

// The stub, can and cone parts of member M at its M places (KINDS and
// PARTS, one per place).  C is the concept, for the report of a concept
// whose places are not one element each.
void Segments(std::int32_t m, std::int32_t c, std::string_view cname,
              const std::vector<int>& kinds, const std::vector<std::int32_t>& parts,
              Counts& counts) {
  const int places = static_cast<int>(kinds.size());
  if (places == 0) return;
  const auto lens = dbx::GetReals(dbx::Resolve("MEM.LEN"), m, kMaxEntries);
  const auto jnt = dbx::GetInts(dbx::Resolve("MEM.JNT"), m, 2);
  const bool onePerPlace = static_cast<int>(lens.size()) == places + 2 && jnt.size() == 2;
  bool coneRefused = false;
  for (int q = 1; q <= places; ++q) {
    const int kind = kinds[static_cast<std::size_t>(q - 1)];
    if ((kind == kStub || kind == kCan) && (q == 1 || q == places)) {
      float len = 0.0f;
      std::int32_t joint = -1;
      if (onePerPlace) {
        len = lens[static_cast<std::size_t>(q == 1 ? 1 : places)];
        joint = jnt[q == 1 ? 0 : 1];
      }
      std::int32_t st = 0;
      access::MEMSEG(m, joint, "", "", len, st);
      if (st == 0) {
        ++(kind == kStub ? counts.stubs : counts.cans);
      } else {
        notika::MSGPUT(kind == kStub ? "Stub allocation error, member $$$$$$$$."
                                     : "Can allocation error, member $$$$$$$$.");
        notika::MSGFTX(dbx::GetText(dbx::Resolve("MEM.NAM"), m, 8));
        notika::MSGUSE(1);
      }
    } else if (kind == kCone) {
      // The cone sections go on the segment of the cone only when every
      // place is one segment; otherwise the member keeps its sections.
      if (!onePerPlace) {
        if (!coneRefused) {
          notika::MSGPUT("Wrong data given for concept $$$$$$$, part $$$$$$$$");
          notika::MSGFIN(c);
          notika::MSGFIN(parts[static_cast<std::size_t>(q - 1)]);
          notika::MSGPUT("Name is $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$.");
          notika::MSGFTX(cname);
          notika::MSGPUT("Cone sections not created");
          notika::MSGPUT(" ");
          notika::MSGUSE(2);
        }
        coneRefused = true;
        continue;
      }
      Cone(m, q, parts[static_cast<std::size_t>(q - 1)], counts);
    }
  }
}

// One concept record: its words and what the routine learned of it.
struct Concept {
  std::int32_t rec = 0, id = 0;
  int type = 0, nparts = 0, form = 0;
  bool pile = false, segmented = false;
  std::vector<std::int32_t> parts;  // SCONCEPT records of the parts
  std::string name;                 // as the text record gives it (trimmed)
  std::string text;                 // 72 characters
};

std::string Trim(std::string_view s) {
  std::string_view t = strlib::Trimmed(s);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return std::string(t);
}

// The name of a member: NAME when it fits, else "M" and the first element's
// external number (with the warning).  Right-justified in 8 characters.
std::string MemberName(const Concept& k, std::string_view name, std::int32_t firstExternal) {
  std::string use(name);
  if (use.empty() || use.size() > 8) {
    use = "M" + *strlib::TxtFromInt(firstExternal);
    strlib::FText<8> r(use);
    strlib::TXTFMT(r.span(), "Right");
    notika::MSGPUT("Concept $$$$$$$ has name greater than 8 characters.");
    notika::MSGFIN(k.rec);
    notika::MSGPUT("Name is $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$.");
    notika::MSGFTX(name.substr(0, std::min<std::size_t>(name.size(), 32)));
    notika::MSGPUT("Name $$$$$$$$ will be used.");
    notika::MSGFTX(r.view());
    notika::MSGPUT(" ");
    notika::MSGUSE(1);
    return std::string(r.view());
  }
  strlib::FText<8> r(use);
  strlib::TXTFMT(r.span(), "Upper");
  strlib::TXTFMT(r.span(), "Right");
  return std::string(r.view());
}

// The chain of a concept's elements: the joints J(1) .. J(n+1) and the
// elements between them.
struct Chain {
  std::vector<std::int32_t> joints;
  std::vector<Elem> elems;
};

// The elements of the parts of a concept handled as a chain, with the
// joint list of their ends (inner joints negated).
void PartElements(const Concept& k, std::vector<Elem>& elems, std::vector<std::int32_t>& ends) {
  const dbx::Fld fjnt = dbx::Resolve("MEM.JNT");
  for (const std::int32_t p : k.parts) {
    trx::Record part, mesh;
    int st = trx::ReadRecord("SCONCEPT", p, part);
    if (st != 0 && !trx::Missing(st)) FileError();
    const bool partOk = st == 0 && trx::IWord(part, 2) == 2;
    st = trx::ReadRecord("SCONMESH", p, mesh);
    if (st != 0 && !trx::Missing(st)) FileError();
    if (!partOk || st != 0 || trx::IWord(mesh, 2) != 1 || trx::IWord(mesh, 3) != 2 ||
        trx::IWord(mesh, 4) < 0 || trx::IWord(mesh, 4) + 4 > Words(mesh)) {
      Wrong(k.rec, p, k.name);
      throw Skip{};
    }
    const int kind = trx::IWord(part, 3);
    for (int w = 5; w <= trx::IWord(mesh, 4) + 4; ++w) {
      Elem e{-1, kind, p, 0, trx::IWord(mesh, w)};
      e.mem = ElementMember(e.internal, e.external);
      if (e.mem <= 0) {
        Wrong(k.rec, p, k.name);
        throw Skip{};
      }
      if (static_cast<int>(elems.size()) >= session::kMaxSegments) {
        notika::MSGPUT("Maximum number of elements exceeded ($$$)");
        notika::MSGFIN(session::kMaxSegments);
        NotCreated(k.name);
        throw Skip{};
      }
      elems.push_back(e);
      const auto jj = dbx::GetInts(fjnt, e.mem, 2);
      if (jj.size() < 2) {
        Wrong(k.rec, p, k.name);
        throw Skip{};
      }
      if (elems.size() == 1) {
        ends = {jj[0], jj[1]};
        continue;
      }
      for (const std::int32_t j : jj) {
        auto it = std::find(ends.begin(), ends.end(), j);
        if (it != ends.end())
          *it = -*it;
        else
          ends.push_back(j);
      }
    }
  }
}

// The chain from the free end its first element points away from.
Chain Walk(const Concept& k, const std::vector<Elem>& elems, const std::vector<std::int32_t>& ends) {
  std::vector<std::int32_t> free;
  for (const std::int32_t j : ends)
    if (j > 0) free.push_back(j);
  if (free.size() != 2) {
    Wrong(k.rec, k.parts.empty() ? -1 : k.parts.back(), k.name);
    throw Skip{};
  }
  const std::int32_t a = free[0], b = free[1];
  if (a == b || a <= 0 || b <= 0) {
    Wrong(k.rec, -1, k.name);
    throw Skip{};
  }
  const dbx::Fld fjnt = dbx::Resolve("MEM.JNT");
  const auto first = dbx::GetInts(fjnt, elems[0].mem, 2);
  const auto p1 = Xyz(first[0]), p2 = Xyz(first[1]), pa = Xyz(a), pb = Xyz(b);
  const std::array<float, 3> along{pa[0] + p2[0] - p1[0], pa[1] + p2[1] - p1[1],
                                   pa[2] + p2[2] - p1[2]};
  Chain ch;
  ch.joints.push_back(access::VECANG(pa, along, pb) < 5.0f ? a : b);
  std::vector<bool> used(elems.size(), false);
  for (std::size_t step = 0; step < elems.size(); ++step) {
    const std::int32_t cur = ch.joints.back();
    bool found = false;
    for (std::size_t i = 0; i < elems.size() && !found; ++i) {
      if (used[i]) continue;
      const auto jj = dbx::GetInts(fjnt, elems[i].mem, 2);
      if (jj[0] != cur && jj[1] != cur) continue;
      used[i] = found = true;
      ch.elems.push_back(elems[i]);
      ch.joints.push_back(jj[0] == cur ? jj[1] : jj[0]);
    }
    // Elements that do not join into one line make no member.
    if (!found) {
      Wrong(k.rec, -1, k.name);
      throw Skip{};
    }
  }
  return ch;
}

// Whether inner joint J of a chain takes a member at an angle to its first.
bool SplitJoint(std::int32_t j) {
  const auto list = dbx::GetInts(dbx::Resolve("JNT.MEM"), j, session::kMaxJointMembers);
  const auto used = std::count_if(list.begin(), list.end(), [](std::int32_t m) { return m > 0; });
  if (used <= 2 || list.empty() || list[0] <= 0) return false;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i] <= 0) continue;
    float cosine = 1.0f;
    access::GTMANG(list[0], list[i], j, cosine);
    if (std::fabs(cosine) < kSplitCosine) return true;
  }
  return false;
}

// The pieces a chain is cut into: the chain indices of their last joints.
std::vector<std::size_t> Pieces(const Chain& ch, std::int32_t split, bool splitSection) {
  const std::size_t n = ch.elems.size();
  std::vector<std::size_t> cuts;
  if (split == 0 || n < 2) return cuts;
  if (splitSection) {
    strlib::FText<8> type;
    const std::array<float, 1> rel{0.0f};
    std::int32_t st = 0;
    access::KGTMCV("TYP", ch.elems[0].mem, 1, rel, ds::DsTexts{type.span(), 8}, st);
    if (!strlib::EqualFixed(strlib::kNulKept, type.view(), "GPIPE")) return cuts;
  }
  for (std::size_t s = 1; s < n; ++s) {  // J(s+1) in the 1-based chain
    if (!SplitJoint(ch.joints[s])) continue;
    if (split == 1) {
      const int before = ch.elems[s - 1].kind, after = ch.elems[s].kind;
      if (before != kStub && before != kCan && after != kStub && after != kCan) continue;
    }
    cuts.push_back(s);
  }
  if (!cuts.empty()) cuts.push_back(n);
  return cuts;
}

// The start member of a single member: the first element of the concept's
// first part, or -1; EXTERNAL its external number.
std::int32_t StartMember(const Concept& k, std::int32_t& external) {
  if (k.parts.empty()) return -1;
  trx::Record mesh;
  const int st = trx::ReadRecord("SCONMESH", k.parts[0], mesh);
  if (st != 0 && !trx::Missing(st)) FileError();
  if (st != 0 || Words(mesh) < 5) return -1;
  return ElementMember(trx::IWord(mesh, 5), external);
}

// Reads concept record C; false when it is passed over.
bool ReadConcept(std::int32_t c, std::int32_t split, Concept& k) {
  trx::Record r;
  const int st = trx::ReadRecord("SCONCEPT", c, r);
  if (st == velkor::kRsNoRecord) return false;
  if (st != 0) FileError();
  if (Words(r) < 4) return false;
  k.rec = c;
  k.id = trx::IWord(r, 1);
  k.type = trx::IWord(r, 2);
  if (k.type != 3 && k.type != 6 && k.type != 7) return false;
  k.pile = k.type == 6;
  k.nparts = std::max(trx::IWord(r, 5), 0);
  k.form = trx::IWord(r, 6);
  k.segmented = k.type == 7 || (k.type == 3 && k.form == 2 && k.nparts > 1 && split > 0);

  strlib::FText<64> tname;
  strlib::FText<72> line;
  const std::array<std::span<char>, 1> lines{line.span()};
  const std::array<int, 1> iref{k.id};
  int ntname = 0, nline = 0, ierr = 0;
  velkor::GTXT73("TDSCONC", iref, 1, tname.span(), ntname, 1, lines, nline, ierr);
  if (ierr != 0 && !trx::Missing(ierr)) {
    notika::MSGPUT("Wrong data given for concept $$$$$$$");
    notika::MSGFIN(k.id);
    notika::MSGPUT("Name not found, member not created");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return false;
  }
  if (ierr == 0 && ntname >= 1) k.name = Trim(tname.view());
  k.text = ierr == 0 && nline >= 1 ? std::string(line.view()) : std::string(72, ' ');
  if (strlib::UsedLen(k.text) == 0) k.text = strlib::Padded("NONE", 72);
  if (k.pile) k.text = strlib::Padded("PILE-CONCEPT", 72);

  // The record must hold the part records and, for end points, their two
  // mesh records.
  const int need = 6 + k.nparts + (k.form == 2 && !k.segmented ? 2 : 0);
  if (need > Words(r) || (!k.segmented && k.form != 0 && k.form != 2)) {
    Wrong(k.rec, -1, k.name);
    return false;
  }
  for (int p = 1; p <= k.nparts; ++p) k.parts.push_back(trx::IWord(r, 6 + p));
  if (k.form == 2 && !k.segmented) {
    k.parts.push_back(trx::IWord(r, k.nparts + 7));
    k.parts.push_back(trx::IWord(r, k.nparts + 8));
  }
  return true;
}

// The members of concept K; MADE the members it made (in order).
void Members(Concept& k, std::int32_t split, bool splitSection, std::vector<Made>& made,
             Counts& counts) {
  const bool chained = k.form == 0 || k.segmented;
  std::int32_t joint1 = -1, joint2 = -1;
  Chain ch;
  std::vector<std::size_t> cuts;
  if (!chained) {
    const std::int32_t ends[2] = {k.parts[static_cast<std::size_t>(k.nparts)],
                                  k.parts[static_cast<std::size_t>(k.nparts) + 1]};
    k.parts.resize(static_cast<std::size_t>(k.nparts));
    std::int32_t js[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
      trx::Record mesh;
      const int st = trx::ReadRecord("SCONMESH", ends[i], mesh);
      if (st != 0 && !trx::Missing(st)) FileError();
      const std::int32_t node = trx::IWord(mesh, 5);
      js[i] = st == 0 ? JointOfNode(node) : -1;
      if (js[i] <= 0) {
        notika::MSGPUT("Internal id $$$$$$$$ is not a Joint.");
        notika::MSGFIN(node);
        notika::MSGPUT("Wrong data given for concept $$$$$$$");
        notika::MSGFIN(k.rec);
        NotCreated(k.name);
        throw Skip{};
      }
    }
    joint1 = js[0], joint2 = js[1];
  } else {
    std::vector<Elem> elems;
    std::vector<std::int32_t> ends;
    PartElements(k, elems, ends);
    if (elems.empty()) {
      Wrong(k.rec, -1, k.name);
      throw Skip{};
    }
    ch = Walk(k, elems, ends);
    joint1 = ch.joints.front();
    joint2 = ch.joints.back();
    cuts = Pieces(ch, split, splitSection);
  }

  const dbx::Fld fnam = dbx::Resolve("MEM.NAM");
  auto make = [&](std::string name, std::int32_t ja, std::int32_t jb, std::int32_t start,
                  std::vector<Elem> elems) {
    std::vector<std::int32_t> mems;
    for (const Elem& e : elems) mems.push_back(e.mem);
    strlib::FText<8> n(name), n1(JointName(ja)), n2(JointName(jb));
    const bool exists = dbx::FindByName(fnam, name) > 0;
    if (exists && !chained && k.nparts == 1) {
      ++counts.members;
      made.push_back({name, {}});
      return true;
    }
    std::int32_t result = 0;
    MEMCRE(n.span(), k.text, n1.span(), n2.span(), chained ? 0 : start, mems,
           static_cast<std::int32_t>(mems.size()), result);
    if (result < 0) {
      notika::MSGPUT("KVSMEM, Failed to create Structural Concept");
      notika::MSGUSE(1);
      throw Fatal{};
    }
    if (result == 0) throw Skip{};
    k.text = strlib::Padded("NONE", 72);
    made.push_back({std::string(n.view()), std::move(elems)});
    if (k.pile) {
      ++counts.piles;
      return true;
    }
    ++counts.members;
    const std::int32_t m = dbx::FindByName(fnam, n.view());
    std::vector<int> kinds;
    std::vector<std::int32_t> parts;
    // A piece of a cut concept takes its places from its own elements, as
    // a segmented concept does: the concept's parts describe the whole.
    if (k.segmented || !cuts.empty()) {
      for (const Elem& e : made.back().elems) kinds.push_back(e.kind), parts.push_back(e.part);
    } else {
      for (const std::int32_t p : k.parts) {
        trx::Record part;
        if (trx::ReadRecord("SCONCEPT", p, part) != 0) FileError();
        kinds.push_back(trx::IWord(part, 3));
        parts.push_back(p);
      }
    }
    Segments(m, k.rec, k.name, kinds, parts, counts);
    return true;
  };

  if (!cuts.empty()) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      const std::size_t to = cuts[i];
      std::vector<Elem> piece(ch.elems.begin() + static_cast<std::ptrdiff_t>(from),
                              ch.elems.begin() + static_cast<std::ptrdiff_t>(to));
      const std::string part = *strlib::TxtFromInt(static_cast<std::int32_t>(i + 1));
      const std::string name =
          MemberName(k, k.name.empty() ? "" : k.name + "_" + part, piece.front().external);
      make(name, ch.joints[from], ch.joints[to], 0, std::move(piece));
      from = to;
    }
    return;
  }
  std::int32_t external = 0;
  const std::int32_t start = StartMember(k, external);
  if (start <= 0) return;
  make(MemberName(k, k.name, external), joint1, joint2, start, ch.elems);
}

// The property records of concept K on the members it made.
void Properties(const Concept& k, const std::vector<Made>& made, bool cut) {
  const dbx::Fld fnam = dbx::Resolve("MEM.NAM");
  const std::int32_t last = dbx::FindByName(fnam, made.back().name);
  if (last <= 0) return;
  if (!k.segmented) {
    if (!k.pile) {
      Buckling b(last);
      for (const auto& [code, v] : Pairs(k.rec, "SPROCODE")) b.Code(code, v);
      for (const auto& [code, v] : Pairs(k.rec, "SPROHYDR")) b.Hydro(code, v);
      if (b.changed) b.Store();
    }
    for (const auto& [code, v] : Pairs(k.rec, "SPROMATR"))
      if (code == 300) Strength(last, v);
    return;
  }
  std::vector<Elem> all;
  for (const Made& m : made) all.insert(all.end(), m.elems.begin(), m.elems.end());
  const std::vector<std::int32_t> rounds =
      k.type == 7 ? k.parts : std::vector<std::int32_t>{k.rec};
  for (const std::int32_t p : rounds) {
    Buckling b(last);
    const auto code = Pairs(k.rec, "SPROCODE");
    if (!cut)
      for (const auto& [c, v] : code) b.Code(c, v);
    const auto hydro = Pairs(p, "SPROHYDR");
    for (const auto& [c, v] : hydro) {
      if (c != 500) continue;
      b.Hydro(c, v);
      if (std::lround(v) != 1) continue;
      for (const Elem& e : all) {
        if (k.type == 7 && e.part != p) continue;
        std::int32_t holder = -1;
        access::MEMELM(e.internal, holder);
        if (holder != last) HydroOf(holder, v);
      }
    }
    if (!code.empty() || !hydro.empty()) b.Store();
  }
}

void Count(std::int32_t n, std::string_view none, std::string_view some) {
  notika::MSGPUT(n == 0 ? none : some);
  if (n != 0) notika::MSGFIN(n);
  notika::MSGUSE(0);
}

}  // namespace

void KVSMEM(std::int32_t& status) {
  status = 0;
  notika::MSGPUT("Transferring Structural Concepts..... Please Wait");
  notika::MSGUSE(0);
  std::int32_t split = 0, section = 1;
  setlb::DAGEIC("BEAM SPLIT STUCT", split);
  setlb::DAGEIC("BEAM SPLIT SECTION", section);
  Counts counts;
  try {
    int nrec = 0, nref = 0, ierr = 0;
    std::array<int, 3> high{};
    velkor::GNRC73("SCONCEPT", nrec, high, nref, ierr);
    const int last = ierr == 0 ? std::max(nrec, nref >= 1 ? high[0] : 0) : 0;
    for (int c = 1; c <= last; ++c) {
      Concept k;
      if (!ReadConcept(c, split, k)) continue;
      std::vector<Made> made;
      try {
        Members(k, split, section == 1, made, counts);
      } catch (const Skip&) {
        continue;
      }
      const bool cut = made.size() > 1;
      if (!made.empty()) Properties(k, made, cut);
    }
  } catch (const Fatal&) {
    status = -1;
    return;
  }
  Count(counts.members, "No Member Concepts Transferred", "Number of Member Concepts Transferred : $$$$$$");
  Count(counts.cones, "No Cones Transferred", "Number of Cones Transferred ......... : $$$$$$");
  Count(counts.stubs, "No Stubs Transferred", "Number of Stubs Transferred ......... : $$$$$$");
  Count(counts.cans, "No Cans Transferred", "Number of Cans Transferred .......... : $$$$$$");
  Count(counts.piles, "No Pile Concepts Transferred", "Number of Pile Concepts Transferred . : $$$$$$");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

}  // namespace kolvanter::transfer
