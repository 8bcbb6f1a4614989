// The time-history damage records of a member in the run's damage file
// (results file 4): per time-history direction one numerical group
// RVFATDAM, and for the member one text group TDFATDAM.
//
// RVFATDAM, reals (integers as reals): NW = 9 + 2 NPAIR + the sum over the
// positions of (4 + 3 NH); the result-case reference and the load-case
// number of the direction, the member's number in the run, 1, 3, the
// member type, NPOS, NPAIR, the pairs (code, value), then per position its
// number, side code, end code and NH followed by NH entries (hot spot,
// damage, cycles).  TDFATDAM, once per member: under the member's number
// its name (8) and per position the joint at the position or "None" (16).
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"

namespace kolvanter::fatigue {

namespace {

struct RecFields {
  dbx::Cached memFck{"MEM.FCK"}, posTxt{"POS.TXT"};
};
RecFields recFields;

std::int32_t SideCode(std::string_view text) {
  const std::string_view t = LeftAdjusted(text);
  if (t == "CHORD-SIDE") return 1;
  if (t == "BRACE-SIDE") return 2;
  if (t == "BOTH-SIDES") return 3;
  return 0;
}

}  // namespace

std::vector<std::string> MemberPositionTexts(std::int32_t imem, std::int32_t n) {
  if (!recFields.memFck.get().ok() || !recFields.posTxt.get().ok()) return {};
  const std::int32_t rec = dbx::GetInt(recFields.memFck.get(), imem);
  if (rec <= 0) return {};
  return dbx::GetTexts(recFields.posTxt.get(), rec, n, 16);
}

std::int32_t PositionEnd(float rel) {
  if (std::fabs(rel) < 1e-4f) return 1;
  if (std::fabs(rel - 1.0f) < 1e-4f) return 2;
  return 0;
}

std::string_view PositionJoint(float rel, std::string_view joint1, std::string_view joint2) {
  switch (PositionEnd(rel)) {
    case 1: return LeftAdjusted(joint1);
    case 2: return LeftAdjusted(joint2);
    default: return "None";
  }
}

void SIDSEL(std::int32_t imem, std::string_view, std::string_view joint1, std::string_view joint2,
            std::span<strlib::FText<16>> joints, std::span<ThPositionRecord> recs, std::int32_t& status) {
  status = 0;
  const std::size_t n = std::min(joints.size(), recs.size());
  const std::vector<std::string> texts = MemberPositionTexts(imem, static_cast<std::int32_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const float rel = stress::kvfsar.posrel[i];
    ThPositionRecord& r = recs[i];
    joints[i].assign(PositionJoint(rel, joint1, joint2));
    r.end = PositionEnd(rel);
    r.side = r.end != 0 && i < texts.size() ? SideCode(texts[i]) : 0;
  }
}

std::int32_t DAMWRI(const ThMemberData& m, std::int32_t j, const ThHeading& heading,
                    std::span<const ThPositionRecord> recs, std::span<const strlib::FText<16>> joints) {
  std::vector<float> w;
  std::vector<std::string_view> lines;
  try {
    std::size_t nw = 9 + 2 * heading.size();
    for (const ThPositionRecord& r : recs) nw += 4 + 3 * static_cast<std::size_t>(std::max(r.nact, 0));
    w.reserve(nw);
    lines.reserve(recs.size());
    const auto put = [&w](double v) { w.push_back(static_cast<float>(v)); };
    put(static_cast<double>(nw));
    put(m.reference);
    put(m.memberNumber);
    put(m.loadCase);
    put(m.word5);
    put(m.word6);
    put(m.memberType);
    put(static_cast<double>(recs.size()));
    put(static_cast<double>(heading.size()));
    for (const auto& [code, value] : heading) {
      put(code);
      put(value);
    }
    const std::size_t di = static_cast<std::size_t>(j - 1);
    for (const ThPositionRecord& r : recs) {
      put(r.position);
      put(r.side);
      put(r.end);
      put(r.nact);
      const std::size_t ndir = r.nact > 0 ? r.table.size() / static_cast<std::size_t>(r.nact) : 0;
      for (std::size_t a = 0; a < static_cast<std::size_t>(std::max(r.nact, 0)); ++a) {
        const ThEntry e = di < ndir ? r.table[a * ndir + di] : ThEntry{};
        put(e.hot);
        w.push_back(e.damage);
        put(e.cycles);
      }
    }
    for (std::size_t i = 0; i < recs.size(); ++i)
      lines.push_back(i < joints.size() ? joints[i].view() : std::string_view("None            "));
  } catch (const std::bad_alloc&) {
    return -99;
  }
  int in = 4, out = 4, ierr = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  std::int32_t status = ierr < 0 ? ierr : 0;
  if (status == 0) {
    int nrec = static_cast<int>(w.size());
    velkor::PRES73("RVFATDAM", nrec, w, nrec, ierr);
    if (ierr < 0) status = ierr;
  }
  // The text group is the same for every direction of the member and is
  // stored once, under the member's number.
  if (status == 0 && j == 1) {
    const std::array<int, 1> ref{m.memberNumber};
    ierr = 0;
    velkor::PTXT73("TDFATDAM", ref, 1, strlib::Padded(LeftAdjusted(m.member), 8), 1, lines,
                   static_cast<int>(lines.size()), ierr);
    if (ierr < 0) status = ierr;
  }
  in = out = 1;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  if (status == 0 && ierr < 0) status = ierr;
  return status;
}

}  // namespace kolvanter::fatigue
