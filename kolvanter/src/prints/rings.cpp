// The print of the ring stiffeners of tubular joints: for every brace of
// every selected joint the ring sections and their average separation at
// the brace's end at that joint, one line per brace and an empty line
// after the braces of a joint.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

constexpr std::size_t kRingValues = 6, kRingsPerEnd = 4;

constexpr frame::Field kRingFields[] = {
    {1, "Joint", "Name of joint", "A", 8, 0},
    {2, "Brace", "Name of brace member", "A", 8, 0},
    {3, "Ring_1", "Ring section name for ring number 1", "A", 8, 0},
    {4, "Ring_2", "Ring section name for ring number 2", "A", 8, 0},
    {5, "Ring_3", "Ring section name for ring number 3", "A", 8, 0},
    {6, "Ring_4", "Ring section name for ring number 4", "A", 8, 0},
    {7, "Separation", "Avarage ring separation", "A", 9, 0},
};

struct RingFields {
  dbx::Cached jntNam{"JNT.NAM"}, memNam{"MEM.NAM"}, memRng{"MEM.RNG"}, memRad{"MEM.RAD"};
};
RingFields ringFields;

// The cell of ring record ADR: its section's name, left-justified; "?"
// with a notice for a record that neither the superelement nor the common
// directory holds.
std::string RingCell(std::int32_t adr) {
  std::string name, type;
  if (access::SECADR(adr, name, type)) return frame::Left(name);
  notika::MSGPUT("Ring stiffener section record $$$$$$$$ does not exist.");
  notika::MSGFIN(adr);
  notika::MSGUSE(1);
  return "?";
}

std::string SeparationCell(float s) {
  if (s < 0.0f) return "Automatic";
  std::string out(9, ' ');
  int used = 0;
  strlib::TXTREA(s, "R", "Pretty", 3, out, 9, used);
  return out;
}

// The lines of the braces of joint J; false when the user stopped.
bool JointRings(int table, std::int32_t j, int& s) {
  RingFields& f = ringFields;
  zentax::PTPCVA(table, 1, 1, frame::Left(dbx::GetText(f.jntNam.get(), j, 8)), s);
  const frame::JointBraces braces = frame::ReadBraces(j);
  if (braces.count == 0) return true;
  for (std::size_t i = 0; i < braces.count; ++i) {
    const std::int32_t b = braces.braces[i];
    std::vector<float> rng = dbx::GetReals(f.memRng.get(), b, 2 * kRingValues);
    std::vector<std::int32_t> rad = dbx::GetInts(f.memRad.get(), b, 2 * kRingsPerEnd);
    rng.resize(2 * kRingValues, -1.0f);
    rad.resize(2 * kRingsPerEnd, -1);
    const std::size_t end = braces.braceRel[i] >= 0.5f ? 1 : 0;
    const std::int32_t rings = static_cast<std::int32_t>(rng[end * kRingValues]);
    zentax::PTPCVA(table, 1, 2, frame::Left(dbx::GetText(f.memNam.get(), b, 8)), s);
    for (std::size_t r = 0; r < kRingsPerEnd; ++r) {
      const std::int32_t adr = rad[end * kRingsPerEnd + r];
      zentax::PTPCVA(table, 1, static_cast<int>(r) + 3, rings > 0 && adr > 0 ? RingCell(adr) : "none", s);
    }
    zentax::PTPCVA(table, 1, 7, rings > 0 ? SeparationCell(rng[end * kRingValues + 5]) : " ", s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  zentax::PTWREC(table, s);
  return !frame::Stopped();
}

}  // namespace

void PRIJRG(int& istat) {
  istat = 0;
  int s = 0;
  if (!frame::OpenJoints()) {
    istat = 1;
    return;
  }
  int table = 0;
  frame::DefineTable("JNTSCF", "Ring stiffeners for tubular joints", kRingFields, table, s);
  bool stop = frame::OpenRecordTable(table, 1, s);
  for (std::int32_t j = 0; !stop;) {
    access::JNTNXT(j);
    if (j == -1) break;
    stop = !JointRings(table, j, s);
  }
  access::JNTEND();
  if (s != 0) istat = 1;
}

}  // namespace kolvanter::prints
