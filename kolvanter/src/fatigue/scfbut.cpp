// The SCF of a circumferential weld at a check position inside a tubular
// member: a butt weld between segments of different wall thickness or the
// junction of a cylinder with a cone.
//
// The weld is found from the member's pieces (one per element, with the
// index of the first segment it covers): a position at the start of a
// piece is at the weld between that segment and the segment before it; a
// position inside the first piece refers to the weld at the member's
// start, one inside the last piece to the weld at its end, each between
// the piece's segment and its neighbour in the segment list.  A neighbour
// outside the segment list is an error.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "kolvanter/src/session/kvpara.h"
#include "scf/buttweld.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

constexpr float kEps = 1.0e-6f;
constexpr float kPosTol = 0.001f;

struct ButtFields {
  dbx::Cached memSec{"MEM.SEC"}, memSe2{"MEM.SE2"}, secNam{"SEC.NAM"}, secTyp{"SEC.TYP"}, secGeo{"SEC.GEO"};
};
ButtFields buttFields;

enum class Outcome { kDone, kIllegal, kError };

// Diameter and wall of the pipe section NAME.
Outcome PipeOf(std::string_view name, float& D, float& T) {
  const std::int32_t rec = dbx::FindByName(buttFields.secNam.get(), name);
  if (rec <= 0) return Outcome::kError;
  if (!strlib::EqualFixed(dbx::GetText(buttFields.secTyp.get(), rec, 8), "GPIPE")) return Outcome::kIllegal;
  const std::vector<float> g = dbx::GetDynReals(buttFields.secGeo.get(), rec);
  if (g.size() < 3) return Outcome::kError;
  D = g[1];
  T = g[2];
  return Outcome::kDone;
}

bool Blank(const std::string& s) { return strlib::Trimmed(s).empty(); }

Outcome Compute(std::int32_t imem, float x, std::string_view rule, std::string_view option, float fabTol,
                float p1, float p2, float& scf, float& v1, float& v2) {
  if (x < 0.0001f || x > 0.9999f) return Outcome::kIllegal;
  const std::vector<std::string> sec = dbx::GetTexts(buttFields.memSec.get(), imem, session::kMaxSegments, 8);
  const std::vector<std::string> se2 = dbx::GetTexts(buttFields.memSe2.get(), imem, session::kMaxSegments, 8);
  std::array<std::int32_t, session::kMaxSegments> ids{}, segs{};
  std::array<float, session::kMaxSegments + 1> lens{}, start{};
  std::int32_t n = 0;
  access::GTELEN(imem, "BY-ELE", n, ids, lens, start, segs);
  n = std::clamp<std::int32_t>(n, 0, session::kMaxSegments);
  if (n < 1) return Outcome::kError;
  // The weld: segments a and a + 1 (1-based), and for a weld at the start
  // of a piece that piece.
  std::int32_t a = 0, piece = -1;
  const auto seg = [&](std::int32_t i) { return segs[static_cast<std::size_t>(i)]; };
  const auto s = [&](std::int32_t i) { return start[static_cast<std::size_t>(i)]; };
  if (n == 1) {
    a = x >= 0.5f ? seg(0) : seg(0) - 1;
  } else {
    bool found = false;
    for (std::int32_t i = 0; i < n && !found; ++i) {
      const float d = std::fabs(x - s(i));
      if (i >= 1 && d < kPosTol) {
        a = seg(i) - 1;
        piece = i;
        found = true;
      } else if (i == 1 && d > kPosTol && x < s(i)) {
        a = seg(0) - 1;
        found = true;
      } else if (i == n - 1 && d > kPosTol && s(i) < x) {
        a = seg(n - 1);
        found = true;
      }
    }
    if (!found) return Outcome::kError;
  }
  const std::int32_t b = a + 1;
  const auto nsec = static_cast<std::int32_t>(sec.size());
  if (a < 1 || b > nsec) return Outcome::kError;
  const auto at = [](const std::vector<std::string>& v, std::int32_t k) {
    return static_cast<std::size_t>(k) <= v.size() ? v[static_cast<std::size_t>(k - 1)] : std::string(8, ' ');
  };
  std::array<std::string, 3> names{at(sec, a), at(sec, b), std::string(8, ' ')};
  bool cone = false, rotated = false, after = false;
  float coneLength = 0.0f;
  if (piece >= 1) {
    const float sp = s(piece);
    if (!Blank(at(se2, b))) {
      cone = true;
      names[2] = at(se2, b);
      coneLength = lens[static_cast<std::size_t>(piece)];
      after = sp <= x;
    } else if (!Blank(at(se2, a))) {
      cone = true;
      rotated = true;
      names = {at(se2, a), at(sec, b), at(sec, a)};
      coneLength = seg(piece - 1) == a ? lens[static_cast<std::size_t>(piece - 1)] : 0.0f;
      after = sp > x;
    }
  }
  std::array<float, 3> D{}, T{};
  for (std::size_t k = 0; k < (cone ? 3u : 2u); ++k)
    if (const Outcome o = PipeOf(names[k], D[k], T[k]); o != Outcome::kDone) return o;
  const std::string_view r = rule.substr(0, std::min<std::size_t>(4, rule.size()));
  if (r == "BUTT") {
    const float T1 = T[0], T2 = T[1];
    float delta = 0.0f, L = 0.0f;
    if (option.substr(0, std::min<std::size_t>(4, option.size())) == "WITH") {
      if (p1 < kEps) return Outcome::kIllegal;
      delta = std::fabs(T1 - T2) / 2.0f + fabTol;
      L = std::fabs(T1 - T2) * p1;
    } else {
      delta = p1 >= kEps ? p1 + fabTol : std::fabs(T1 - T2) / 2.0f + fabTol;
      L = p2 >= kEps ? p2 : (T1 + T2) / 2.0f;
    }
    v1 = delta;
    v2 = L;
    scf = scf::ButtWeldScf(std::max(D[0], D[1]), std::min(T1, T2), std::max(T1, T2), delta, L);
    return Outcome::kDone;
  }
  if (r != "CONE") return Outcome::kError;
  if (!cone) return Outcome::kIllegal;
  const float h = std::fabs(D[0] - D[2]) / 2.0f;
  if (h < kEps || coneLength < kEps) return Outcome::kIllegal;
  const float angle = std::atan(h / coneLength);
  const bool widening = D[0] <= D[2];
  const float T1 = T[0], T2 = T[1];
  const float tc = rotated ? T2 : T1;
  const float t = after ? std::min(T1, T2) : tc;
  const float dj = widening ? std::min(D[0], D[1]) : std::max(D[0], D[1]);
  const bool stiffened = p1 >= kEps;
  const float area = stiffened ? p1 : 0.001f * T1 * T1;
  const std::string_view o3 = option.substr(0, std::min<std::size_t>(3, option.size()));
  const scf::ConeFace face = o3 == "OUT" ? scf::ConeFace::kOutside : o3 == "INS" ? scf::ConeFace::kInside
                                                                                  : scf::ConeFace::kMaximum;
  float value = scf::ConeScf(angle, tc, t, dj, area, widening, face);
  if (stiffened) value *= 1.0f + 3.0f * (p2 / t) * std::tan(angle);
  v1 = p1;
  v2 = p2;
  scf = value;
  return Outcome::kDone;
}

}  // namespace

void SCFBUT(std::int32_t imem, std::int32_t npos, std::span<const float> rel, std::int32_t p,
            std::string_view rule, std::string_view symmetry, float fabTol, float v1, float v2, float& scf,
            float& r1, float& r2, std::int32_t& status) {
  (void)npos;
  status = 0;
  r1 = r2 = 0.0f;
  const float x = p >= 1 && static_cast<std::size_t>(p) <= rel.size() ? rel[static_cast<std::size_t>(p - 1)] : -1.0f;
  float value = scf, u1 = 0.0f, u2 = 0.0f;
  const Outcome o = Compute(imem, x, rule, symmetry, fabTol, v1, v2, value, u1, u2);
  if (o == Outcome::kDone) {
    scf = value;
    r1 = u1;
    r2 = u2;
    return;
  }
  notika::MSGPUT(o == Outcome::kIllegal ? "Illegal use of SCF assignment. Global axial SCF used"
                                        : "Error in SCF calculations. Global axial SCF used");
  notika::MSGUSE(1);
  status = 1;
}

}  // namespace kolvanter::fatigue
