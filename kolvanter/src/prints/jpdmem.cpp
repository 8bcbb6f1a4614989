// The brace and chord data of one member at one joint, as the joint
// punch-data prints list them: the member's role at the joint from its end
// status, and for a brace its chord, the diameters, thicknesses, yield and
// tensile strengths of brace and chord, the joint types, the gap or
// overlap, the angles and the diameter ratio; for a chord the number of
// braces it carries.
//
// A brace whose gap is to be found automatically (gap option 2 or more)
// gets the gap of its K connection from the geometry of the joint; geometry
// that the gap computation rejects is reported and leaves a zero gap.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace jpd {

namespace {

constexpr std::size_t kMaxJointBraces = session::kMaxJointMembers;  // the joint members limit as a size
constexpr std::size_t kJointData = 13, kGapData = 14;
constexpr float kAutomaticGap = 2.0f;
constexpr float kKShare = 0.5f;

struct JpdFields {
  dbx::Cached jntCho{"JNT.CHO"}, jntNam{"JNT.NAM"}, memNam{"MEM.NAM"};
};
JpdFields jpdFields;

std::string_view RoleOf(std::int32_t status, bool aligned) {
  switch (status) {
    case -3: return "LEG OR FREE END";
    case -2: return "PILE";
    case -1: return "NON TUBULAR";
    case 0: return "UNDEF";
    case 1: return aligned ? "ALIGN" : "CHORD";
    case 2: return "BRACE";
    case 3: return "CHORD & BRACE";
    case 4: return "ALIGN & BRACE";
    default: return {};
  }
}

std::string Name(dbx::Cached& f, std::int32_t rec) {
  return rec > 0 ? std::string(strlib::Trimmed(dbx::GetText(f.get(), rec, 8))) : std::string();
}

// The members' data at the joint into element E of the pairs.
void MemberData(std::string_view kind, std::int32_t member, float rel, std::size_t e,
                JointMemberData& d) {
  std::array<float, kJointData> v{};
  access::JNTMDA("NONE", kind, member, rel, v);
  d.diameter[e] = v[0];
  d.thickness[e] = v[1];
  d.yield[e] = v[2];
  d.tensile[e] = v[7];
}

// The gap of BRACE and NEIGHBOUR on CHORD at JOINT into GAP: the status of
// the computation, reported when the geometry was rejected or doubtful.
std::int32_t BraceGap(std::int32_t joint, std::int32_t brace, std::int32_t neighbour,
                      std::int32_t chord, std::array<float, kGapData>& gap) {
  std::int32_t shared = 0, st = 0;
  access::COMJNT(chord, neighbour, shared, st);
  if (st != 0 || shared != joint) return -1;
  std::int32_t s = 0;
  access::BRCGEO(brace, neighbour, chord, joint, gap, s);
  JpdFields& f = jpdFields;
  const std::string b = Name(f.memNam, brace), n = Name(f.memNam, neighbour),
                    j = Name(f.jntNam, joint);
  if (s < 0) {
    notika::MSGPUT(s < -50 ? "The overlap between the braces" : "The gap between the braces");
    for (std::string_view piece : {std::string_view(b), std::string_view("and"), std::string_view(n),
                                   std::string_view("in joint"), std::string_view(j)})
      notika::MSGADT(1, piece);
    notika::MSGADT(1, s < -50 ? "is set to zero," : "is set to specified minimum,");
    notika::MSGADT(1, "due to violation of");
    notika::MSGADT(1, "geometrical limitations.");
    notika::MSGPUT("Check the geometry of the joint");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
  } else if (s > 0) {
    notika::MSGPUT("Warning for gap calculation.");
    notika::MSGPUT("Check the geometry of the braces");
    for (std::string_view piece : {std::string_view(b), std::string_view("and"), std::string_view(n),
                                   std::string_view("in joint"), std::string_view(j)})
      notika::MSGADT(1, piece);
    notika::MSGPUT(" ");
    notika::MSGUSE(1);
  }
  return s;
}

// Step 5 of a brace with an automatic gap: false when the joint has no
// braces; K true when it went through the K-connection part.
bool AutomaticGap(std::int32_t joint, std::int32_t member, float tolerance, JointMemberData& d,
                  bool& k) {
  k = false;
  std::fill_n(d.gap.begin(), 5, 0.0f);
  std::array<std::int32_t, kMaxJointBraces> braces{}, chords{}, classes{};
  std::array<float, kMaxJointBraces> braceRel{}, chordRel{}, aux{}, thetas{}, phis{};
  std::int32_t count = 0;
  access::GTJBRC(joint, count, braces, braceRel, chords, chordRel);
  count = std::clamp<std::int32_t>(count, 0, kMaxJointBraces);
  if (count == 0) return false;

  std::string typeChars(d.types.size() * 3, ' ');
  std::array<float, 5> weights = d.shares;
  for (std::size_t i = 0; i < d.types.size(); ++i) typeChars.replace(i * 3, 3, d.types[i].view());
  std::int32_t ntyp = d.ntyp, n = count;
  access::JCLASS(joint, member, n, braces, classes, aux, thetas, phis, tolerance, ntyp,
                 ds::DsTexts{typeChars, 3}, weights);
  d.ntyp = std::clamp<std::int32_t>(ntyp, 0, static_cast<std::int32_t>(d.types.size()));
  std::vector<std::string> types;
  for (std::size_t i = 0; i < d.types.size(); ++i) {
    d.types[i].assign(std::string_view(typeChars).substr(i * 3, 3));
    d.shares[i] = weights[i];
    if (static_cast<std::int32_t>(i) < d.ntyp) types.emplace_back(d.types[i].trimmed());
  }
  bool ktt = false;
  if (!KConnection(types, std::span<const float>(d.shares).first(types.size()), ktt)) return true;
  k = true;

  const auto marked = [&](std::int32_t c) {
    for (std::int32_t i = 0; i < count; ++i)
      if (classes[static_cast<std::size_t>(i)] == c) return static_cast<std::size_t>(i);
    return kMaxJointBraces;
  };
  const std::size_t self = marked(1), first = marked(2), second = marked(3);
  if (self == kMaxJointBraces || first == kMaxJointBraces) return true;
  const std::int32_t chord = chords[self];
  std::array<float, kGapData> g1{};
  if (BraceGap(joint, member, braces[first], chord, g1) < 0) return true;
  std::copy_n(g1.begin(), 5, d.gap.begin());
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  access::GTMEND(chord, joint, end, rel, err);
  if (!ktt || second == kMaxJointBraces || err != 0) return true;
  std::array<float, kGapData> g2{};
  if (BraceGap(joint, member, braces[second], chord, g2) < 0) return true;
  const bool wider = (g1[0] > 0.0f || g2[0] > 0.0f) && g1[0] < g2[0];
  const bool shorter = g1[0] < 0.0f && g2[0] < 0.0f && g2[2] < g1[2];
  if (wider || shorter) std::copy_n(g2.begin(), 5, d.gap.begin());
  return true;
}

}  // namespace

bool KConnection(std::span<const std::string> types, std::span<const float> shares, bool& ktt) {
  ktt = false;
  bool k = false;
  for (std::size_t i = 0; i < types.size() && i < shares.size(); ++i) {
    if (!(shares[i] > kKShare)) continue;
    if (types[i] == "K" || types[i] == "KTK") k = true;
    if (types[i] == "KTT") k = ktt = true;
  }
  return k;
}

void MinimumGap(std::span<float> gap, std::string_view control, float minGap, float theta,
                float db, std::int32_t& overlap) {
  const float g = gap[0], m = minGap;
  if (strlib::EqualFixed(control, "ALL") && m > g) {
    if (m < 0.0f) {
      // A prescribed overlap: m < 0 and g < m, so g is not 0.
      const float s = std::sin(theta);
      gap[4] = gap[4] * m / g;
      const float arg = -2.0f * m * s / db - 1.0f;
      const float x = arg <= -1.0f ? numlb::kPiSingle : arg >= 1.0f ? 0.0f : std::acos(arg);
      gap[2] = s <= 0.0f ? 0.0f : db * (1.0f / s + 1.0f) / 2.0f * x;
    } else {
      for (std::size_t i : {1u, 2u, 3u, 4u, 6u}) gap[i] = 0.0f;
    }
    gap[0] = m;
  } else if (strlib::EqualFixed(control, "GAP") && g > 0.0f && g < m) {
    gap[0] = m;
  }
  if (gap[0] < 0.0f) overlap = 1;
}

}  // namespace jpd

void JPDMEM(std::int32_t joint, std::int32_t member, float tolerance, std::string_view control,
            float minGap, JointMemberData& data) {
  using namespace jpd;
  std::int32_t end = 0, err = 0, status = -99, cho = -1;
  float rel = 0.0f;
  access::GTMEND(member, joint, end, rel, err);
  if (err != 0) return;
  access::MENDST("GET", joint, member, status, cho);
  const auto chords = dbx::GetPair(jpdFields.jntCho.get(), joint, -1);
  const std::string_view role = RoleOf(status, member == chords[1]);
  if (role.empty()) return;
  data.role.assign(role);
  if (status < 1) return;

  if (status == 1) {
    data.braces = 0;
    MemberData("CHORD", member, rel, 1, data);
    const frame::JointBraces braces = frame::ReadBraces(joint);
    const auto chords = std::span<const std::int32_t>(braces.chords).first(braces.count);
    data.braces = static_cast<std::int32_t>(std::count(chords.begin(), chords.end(), member));
    return;
  }

  data.chord = cho;
  std::int32_t chordEnd = 0, chordErr = 0;
  float chordRel = 0.0f;
  access::GTMEND(cho, joint, chordEnd, chordRel, chordErr);
  MemberData("BRACE", member, rel, 0, data);
  float phi = 0.0f, theta = 0.0f, psi = 0.0f;
  access::BRCANG(joint, member, cho, phi, theta, psi);
  data.theta = restab::ToDegrees(theta);
  data.phi = restab::ToDegrees(phi);

  std::string typeChars(data.types.size() * 3, ' ');
  std::array<float, kGapData> gap{};
  access::CJBGAP("NONE", member, rel, data.definition.span(), data.ntyp,
                 ds::DsTexts{typeChars, 3}, data.shares, gap);
  for (std::size_t i = 0; i < data.types.size(); ++i)
    data.types[i].assign(std::string_view(typeChars).substr(i * 3, 3));
  std::copy_n(gap.begin(), data.gap.size(), data.gap.begin());
  data.overlap = data.gap[2] < 1e-9f ? 0 : 1;

  if (data.gap[5] >= kAutomaticGap) {
    bool k = false;
    if (!AutomaticGap(joint, member, tolerance, data, k)) {
      data.role.assign("UNDEF");
      return;
    }
    if (k) MinimumGap(data.gap, control, minGap, theta, data.diameter[0], data.overlap);
  }
  MemberData("CHORD", cho, chordRel, 1, data);
  data.ratio = data.diameter[1] > 0.0f ? data.diameter[0] / data.diameter[1] : 0.0f;
}

namespace detail {
void ForgetJointMemberFields() { jpd::jpdFields = jpd::JpdFields{}; }
}  // namespace detail

}  // namespace kolvanter::prints
