// Cans and stubs: the thicker end segment of a chord (can) or of a brace
// (stub) at a tubular joint.  A can or stub is the first segment of the
// member at end 1 or its last at end 2; its length is taken from or given
// back to the neighbouring segments, so the member's total length stays.
// Writing one rebuilds the member's check positions; the user's fatigue
// data of the positions that stay where they were are kept.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {

namespace {

constexpr float kSamePosition = 0.0001f;

std::string Name8(std::int32_t rec, bool joint) {
  std::array<char, 8> n{};
  if (joint) {
    GTJNAM(rec, n);
  } else {
    std::array<char, 8> j1{}, j2{};
    GTMNAM(rec, n, j1, j2);
  }
  return std::string(n.data(), n.size());
}

// The outer diameter of section NAME (its geometry's second value); -1
// when the section or its geometry is missing.
float SectionDiameter(std::string_view name) {
  const dbx::Fld nam = dbx::Resolve("SEC.NAM"), geo = dbx::Resolve("SEC.GEO");
  const std::int32_t rec = dbx::FindByName(nam, name);
  if (rec <= 0) return -1.0f;
  const std::vector<float> g = dbx::GetDynReals(geo, rec);
  return g.size() >= 2 ? g[1] : -1.0f;
}

// One fatigue position with the user's data.
struct FatiguePoint {
  float val = 0.0f;
  std::string snc;
  std::int32_t scf = -1, fpd = -1;
  float fsf = 1.0f;
};

std::vector<FatiguePoint> FatiguePoints(std::int32_t rec) {
  std::vector<FatiguePoint> v;
  if (rec <= 0) return v;
  const auto vals = dbx::GetReals(dbx::Resolve("POS.VAL"), rec, session::kMaxPositions);
  const auto snc = dbx::GetTexts(dbx::Resolve("POS.SNC"), rec, session::kMaxPositions, 16);
  const auto scf = dbx::GetInts(dbx::Resolve("POS.SCF"), rec, session::kMaxPositions);
  const auto fpd = dbx::GetInts(dbx::Resolve("POS.FPD"), rec, session::kMaxPositions);
  const auto fsf = dbx::GetReals(dbx::Resolve("POS.FSF"), rec, session::kMaxPositions);
  for (std::size_t i = 0; i < vals.size(); ++i) {
    FatiguePoint p;
    p.val = vals[i];
    p.snc = i < snc.size() ? snc[i] : std::string(16, ' ');
    p.scf = i < scf.size() ? scf[i] : -1;
    p.fpd = i < fpd.size() ? fpd[i] : -1;
    p.fsf = i < fsf.size() ? fsf[i] : 1.0f;
    v.push_back(p);
  }
  return v;
}

// The data of the old fatigue positions OLD carried over to the new
// positions of record REC: the first old position from i onward at the
// new value gives its data to position i; a new value gets the defaults and
// pushes the old positions from i one place up.
void CarryFatigueData(std::int32_t rec, std::vector<FatiguePoint> old) {
  const dbx::Fld val = dbx::Resolve("POS.VAL"), snc = dbx::Resolve("POS.SNC"),
                 scf = dbx::Resolve("POS.SCF"), fpd = dbx::Resolve("POS.FPD"),
                 fsf = dbx::Resolve("POS.FSF");
  const auto vals = dbx::GetReals(val, rec, session::kMaxPositions);
  strlib::FText<16> curve;
  setlb::DAGETC("DEFAULT SN CURVE", curve.span());
  float sf = 1.0f;
  setlb::DAGERC("DEFAULT FATIGUE SF", sf);
  const std::size_t m = vals.size();
  std::string sncs;
  std::vector<std::int32_t> scfs(m), fpds(m);
  std::vector<float> fsfs(m);
  for (std::size_t i = 0; i < m; ++i) {
    std::size_t j = i;
    while (j < old.size() && std::fabs(old[j].val - vals[i]) >= kSamePosition) ++j;
    if (j >= old.size()) {
      FatiguePoint fresh{vals[i], std::string(curve.view()), -1, -1, sf};
      old.insert(old.begin() + static_cast<std::ptrdiff_t>(std::min(i, old.size())), fresh);
      j = std::min(i, old.size() - 1);
    }
    sncs += strlib::Padded(old[j].snc, 16);
    scfs[i] = old[j].scf;
    fpds[i] = old[j].fpd;
    fsfs[i] = old[j].fsf;
  }
  std::int32_t n = static_cast<std::int32_t>(m), nchr = 16;
  if (n == 0) return;
  ds::DSCA01(ds::JPUT, snc.tab, rec, snc.fld, ds::DsTexts{sncs, 16}, n, n, nchr);
  n = static_cast<std::int32_t>(m);
  ds::DSIA01(ds::JPUT, scf.tab, rec, scf.fld, scfs, n, n);
  n = static_cast<std::int32_t>(m);
  ds::DSIA01(ds::JPUT, fpd.tab, rec, fpd.fld, fpds, n, n);
  n = static_cast<std::int32_t>(m);
  ds::DSRA01(ds::JPUT, fsf.tab, rec, fsf.fld, fsfs, n, n);
}

// Replace entry K (1-based) of the name list of FIELD by NAME as the can
// and stub rules say, and store the list.
void EndName(const dbx::Fld& f, std::int32_t imem, std::int32_t k, std::string_view name) {
  std::vector<std::string> v = dbx::GetTexts(f, imem, session::kMaxSegments, 8);
  const std::size_t n = v.size();
  if (n == 0) return;
  const std::size_t i = static_cast<std::size_t>(k - 1);
  if (strlib::UsedLen(name) > 0) {
    if (n == 1) v[0] = strlib::Padded(name, 8);
    else if (n > 2) v[i] = strlib::Padded(name, 8);
  } else if (n >= 2 && strlib::UsedLen(v[i]) == 0) {
    v[i] = v[1];
  }
  std::string chars;
  for (const auto& s : v) chars += strlib::Padded(s, 8);
  std::int32_t cnt = static_cast<std::int32_t>(n), nchr = 8;
  ds::DSCA01(ds::JPUT, f.tab, imem, f.fld, ds::DsTexts{chars, 8}, cnt, cnt, nchr);
}

// The check positions of member IMEM built again over its segments.
std::int32_t RebuildPositions(std::int32_t imem) {
  std::array<std::int32_t, session::kMaxSegments + 2> el{}, sg{};
  std::array<float, session::kMaxSegments + 2> ln{}, rel{};
  std::int32_t ne = 0;
  GTMELL(imem, ne, el, ln, rel, sg);
  float total = 0.0f;
  for (std::int32_t i = 0; i < ne; ++i) total += ln[static_cast<std::size_t>(i)];
  const auto con = dbx::GetInts(dbx::Resolve("MEM.CON"), imem, session::kMaxSegments);
  const auto lens = dbx::GetReals(dbx::Resolve("MEM.LEN"), imem, session::kMaxSegments);
  const auto secs = dbx::GetTexts(dbx::Resolve("MEM.SEC"), imem, session::kMaxSegments, 8);
  const auto mats = dbx::GetTexts(dbx::Resolve("MEM.MAT"), imem, session::kMaxSegments, 8);
  const std::int32_t nseg = static_cast<std::int32_t>(
      std::min({con.size(), lens.size(), secs.size(), mats.size()}));
  std::int32_t st = 0;
  const dbx::Fld fck = dbx::Resolve("MEM.FCK");
  if (fck.ok()) {
    std::vector<FatiguePoint> old = FatiguePoints(dbx::GetInt(fck, imem));
    PositionOptions o;
    o.sections = o.chord1 = o.brace1 = o.chord2 = o.brace2 = true;
    BLDPOS(imem, fck.fld, total, con, lens, secs, mats, nseg, o, 1.0f, 1.0f, st);
    if (st != 0) return st;
    CarryFatigueData(dbx::GetInt(fck, imem), std::move(old));
  }
  PositionOptions o;
  o.end1 = o.end2 = o.midspan = o.elements = o.sections = o.materials = true;
  BLDPOS(imem, dbx::Resolve("MEM.CHK").fld, total, con, lens, secs, mats, nseg, o, 0.4f, 1.0f, st);
  return st;
}

struct EndLengthArgs {
  std::int32_t member, joint;
  std::string_view section;
  float minLength, factor;
  bool can;
};

// The common body of CANLEN and STBLEN.
void EndLength(const EndLengthArgs& a, float& length, std::int32_t& status) {
  length = 0.0f;
  status = -1;
  const dbx::Fld jmem = dbx::Resolve("JNT.MEM"), jcho = dbx::Resolve("JNT.CHO");
  if (a.joint <= 0 || a.member <= 0 || ds::DSRECX(a.joint, jmem.tab) == 0 ||
      ds::DSRECX(a.member, 0) == 0 || !jmem.ok() || !jcho.ok())
    return;
  const float d = SectionDiameter(a.section);
  if (d < 0.0f) return;
  if (d < 1e-9f) {
    status = -2;
    return;
  }
  const auto [chord, aligned] = dbx::GetPair(jcho, a.joint, -1);
  const bool onChord = a.member == chord || a.member == aligned;
  if (!a.can && onChord) {
    status = -2;
    return;
  }
  status = a.can && !onChord ? 1 : 0;
  const std::string jname = Name8(a.joint, true), mname = Name8(a.member, false);
  int taken = 0;
  float far = 0.0f;
  for (std::int32_t other : dbx::GetInts(jmem, a.joint, session::kMaxJointMembers)) {
    if (other <= 0 || other == a.member) continue;
    if (a.can && (other == chord || other == aligned)) continue;
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    GTMEND(other, a.joint, end, rel, err);
    if (err != 0) {
      status = -1;
      continue;
    }
    std::int32_t sta = 0, oc = 0;
    MENDST("GET", a.joint, other, sta, oc);
    if (sta == -2 || sta == -1 || sta == 0 || sta == (a.can ? 1 : 2)) continue;
    // The other member's outer diameter at its end at the joint.
    std::array<float, 20> geo{};
    const std::array<float, 1> at = {rel};
    std::int32_t nout = 20, gst = 0;
    KGTMRM("GEO", other, 1, at, nout, geo, gst);
    std::array<float, 4> out{};
    std::int32_t mst = 0;
    // The other member crosses the one measured along: for a can the
    // brace's footprint along the chord, for a stub the chord's along the
    // brace.
    MEMJGE(other, a.member, a.joint, geo[1], d, out, mst);
    if (gst != 0 || mst < 0 || out[0] < 0.0f) {
      status = -1;
      std::string line;
      if (a.can) {
        line = "The calculation of length from joint" + jname + " to weld toe of member" +
               Name8(other, false) + " for the chord" + mname + "violates geometrical limitations.";
      } else {
        line = "The calculation of stub length for brace" + mname + " in joint" + jname +
               "violates geometrical limitations.";
      }
      notika::MSGPUT(line);
      notika::MSGPUT("Please check geometry of the joint.");
      notika::MSGPUT(" ");
      notika::MSGUSE(1);
      continue;
    }
    status = mst;
    ++taken;
    far = std::max(far, out[0]);
  }
  if (taken == 0) {
    notika::MSGPUT(a.can ? "Can length for chord" + mname + " in joint" + jname + " will be set to zero."
                         : "Stub length for brace" + mname + " in joint" + jname + " will be set zero.");
    notika::MSGPUT(" ");
    notika::MSGUSE(1);
    return;
  }
  length = far + std::max(a.factor * d, a.minLength);
}

}  // namespace

// The method and material of the can or stub do not change its length.
void CANLEN(std::int32_t chord, std::int32_t joint, std::string_view, std::string_view,
            std::string_view section, float minLength, float factor, float& length,
            std::int32_t& status) {
  EndLength({chord, joint, section, minLength, factor, true}, length, status);
}

// The method and material of the can or stub do not change its length.
void STBLEN(std::int32_t brace, std::int32_t joint, std::string_view, std::string_view,
            std::string_view section, float minLength, float factor, float& length,
            std::int32_t& status) {
  EndLength({brace, joint, section, minLength, factor, false}, length, status);
}

void MEMSEG(std::int32_t imem, std::int32_t ijnt, std::string_view material,
            std::string_view section, float length, std::int32_t& status) {
  status = 0;
  const dbx::Fld mjnt = dbx::Resolve("MEM.JNT"), mlen = dbx::Resolve("MEM.LEN");
  const auto jj = dbx::GetInts(mjnt, imem, 2);
  std::vector<float> seg = dbx::GetReals(mlen, imem, session::kMaxSegments);
  const std::int32_t n = static_cast<std::int32_t>(seg.size());
  std::int32_t k = 0;
  if (jj.size() == 2 && jj[0] == ijnt) k = 1;
  else if (jj.size() == 2 && jj[1] == ijnt) k = n;
  if (k < 1) {
    notika::MSGPUT("Chord $$$$$$$$ is not connected to Joint $$$$$$$$");
    notika::MSGFIN(imem);
    notika::MSGFIN(ijnt);
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  auto at = [&](std::int32_t i) -> float& { return seg[static_cast<std::size_t>(i - 1)]; };
  const bool writes = std::fabs(length) >= FLT_EPSILON;
  if (writes && length > -1.0f && n >= 3) {
    const std::int32_t k2 = k == 1 ? 2 : n - 1, k3 = k == 1 ? 3 : n - 2;
    const float available = n == 3 ? at(k) + at(k2) : at(k) + at(k2) + at(k3);
    if (0.99f * available < length) {
      notika::MSGPUT("Given length too long,");
      notika::MSGUSE(0);
      status = 1;
      return;
    }
    if (n == 3) {
      at(k2) = at(k2) + at(k) - length;
    } else if (length >= at(k) || at(k2) != 0.0f) {
      at(k2) = at(k2) + at(k) - length;
      if (at(k2) < 0.0f) {
        at(k3) += at(k2);
        at(k2) = 0.0f;
      }
    } else {
      at(k3) += at(k) - length;
    }
    at(k) = length;
  } else if (length <= -1.0f && n >= 2 && (k == 1 || n > 2)) {
    const std::int32_t nb = k == 1 ? 2 : n - 1;
    at(nb) += at(k);
    at(k) = 0.0f;
  }
  std::int32_t cnt = n;
  if (n > 0) ds::DSRA01(ds::JPUT, mlen.tab, imem, mlen.fld, seg, cnt, cnt);
  EndName(dbx::Resolve("MEM.MAT"), imem, k, material);
  EndName(dbx::Resolve("MEM.SEC"), imem, k, section);
  if (writes && RebuildPositions(imem) != 0) status = 1;
}

}  // namespace kolvanter::access
