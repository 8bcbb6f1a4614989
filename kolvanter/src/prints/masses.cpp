// The member and joint masses: the parts of each member of the current
// member selection from end 1 to end 2 with the member's length and mass
// (table PRIMTM), and the cans and stubs at each joint of the current joint
// selection with the mass of the prefabricated joint (table PRIMTJ).  The
// parts, their lengths less the brace ends inside the chords and their
// masses come from the access layer.  The print tables are defined once per
// program run and kept (weights.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/weights.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

constexpr std::string_view kMemberMass = "PRIMTM", kJointMass = "PRIMTJ";
// A member has at most 300 segments; a joint lists at most its joint
// members.
constexpr std::size_t kMaxMemberParts = 300;
constexpr std::size_t kMaxJointParts = session::kMaxJointMembers;  // the joint members limit as a size
// An inner part shorter than this is no part of its own (a zero-length
// segment, or one that a brace cut has used up).
constexpr float kShortPart = 1.0e-5f;
constexpr std::size_t kPartName = 8;

constexpr std::array<weights::Field, 9> kMemberFields{{
    {1, "Member", "Name of member", "A", 0, false},
    {2, "Joint", "Name of joint", "A", 0, false},
    {3, "Status", "Status of member at each end of the member", "A", 0, false},
    {4, "Material", "Name of material", "A", 0, false},
    {5, "Section", "Name of section", "A", 0, false},
    {6, "Length", "Length of member-segment or member-offset", "E", 0, false},
    {7, "Mass", "Mass of member-segment", "E", 0, false},
    {8, "Length", "Flexible length of member", "E", 0, false},
    {9, "Mass", "Mass of member", "E", 0, false},
}};
constexpr weights::Layout kMemberLayout{kMemberMass, "Member mass",
                                        "Grand Total  Total for current member selection",
                                        "Total for member", 8, 9, kMemberFields};

constexpr std::array<weights::Field, 8> kJointFields{{
    {1, "Joint", "Name of joint", "A", 0, true},
    {2, "Member", "Name of member", "A", 0, false},
    {3, "Type", "Status of member at joint", "A", 0, false},
    {4, "Material", "Name of material", "A", 0, false},
    {5, "Section", "Name of section", "A", 0, false},
    {6, "Length", "Length of CAN or STUB", "E", 0, false},
    {7, "Mass", "Mass of CAN or STUB", "E", 0, false},
    {8, "Mass", "Mass of prefabricated joint", "E", 0, false},
}};
constexpr weights::Layout kJointLayout{kJointMass, "Joint Mass",
                                       "Grand Total  Total for current joint selection",
                                       "Total for joint", 8, 8, kJointFields};

// The routine that lists the parts of a member (MTOMEM) or at a joint
// (MTOJNT); record 0 prepares it.
using PartLister = void (*)(std::int32_t, std::int32_t&, std::span<char>, ds::DsTexts, ds::DsTexts,
                            ds::DsTexts, ds::DsTexts, std::span<float>, std::span<float>,
                            std::int32_t&);

// The parts of one member or joint: its name, per part a joint or member
// name, a status or type text, material, section, length and mass.
struct MassParts {
  explicit MassParts(std::size_t capacity)
      : names(kPartName * capacity, ' '), types(names), mats(names), secs(names), lens(capacity),
        mass(capacity) {}
  // STATUS the lister's; the count is kept within the capacity.
  void List(PartLister lister, std::int32_t rec, std::int32_t& status) {
    n = 0;
    lister(rec, n, owner, {names, kPartName}, {types, kPartName}, {mats, kPartName},
           {secs, kPartName}, lens, mass, status);
    n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(lens.size()));
  }
  static std::string_view At(const std::string& texts, std::size_t i) {
    return std::string_view(texts).substr(kPartName * i, kPartName);
  }
  // Fields 2-5 of record line 1 from part I.
  void PutTexts(int table, std::size_t i, int& s) const {
    zentax::PTPCVA(table, 1, 2, At(names, i), s);
    zentax::PTPCVA(table, 1, 3, At(types, i), s);
    zentax::PTPCVA(table, 1, 4, At(mats, i), s);
    zentax::PTPCVA(table, 1, 5, At(secs, i), s);
  }
  std::string owner = std::string(kPartName, ' ');
  std::string names, types, mats, secs;
  std::vector<float> lens, mass;
  std::int32_t n = 0;
};

// The records of one selection iterator of the access layer.
struct SelectionWalk {
  void (*first)(std::string_view, std::int32_t&);
  void (*next)(std::int32_t&);
  void (*end)();
};

// Prints the parts P of one member or joint and adds its totals to GRAND;
// false when the user stopped.
using PrintParts = bool (*)(int table, const MassParts& p, std::span<float> grand, int& s);

// A mass report: its table, the selection it walks, the parts of each
// record and how they print, the separator lengths (landscape, portrait)
// and the total fields of the "Grand Total:" record.
struct MassReport {
  std::string_view table;
  SelectionWalk walk;
  PartLister lister;
  std::size_t capacity;
  PrintParts print;
  std::size_t landscape, portrait;
  int firstTotal;
  std::size_t totals;
};

bool MemberParts(int table, const MassParts& p, std::span<float> grand, int& s) {
  zentax::PTPCVA(table, 1, 1, p.owner, s);
  std::array<float, 2> member{};  // length, mass
  const std::size_t n = static_cast<std::size_t>(p.n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && i + 1 < n && p.lens[i] < kShortPart) continue;
    p.PutTexts(table, i, s);
    const std::array<float, 2> part = {p.lens[i], p.mass[i]};
    weights::PutReals(table, 6, part, s);
    member[0] += part[0];
    member[1] += part[1];
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  weights::PutReals(table, 8, member, s);
  zentax::PTWREC(table, s);
  if (frame::Stopped()) return false;
  grand[0] += member[0];
  grand[1] += member[1];
  return true;
}

bool JointParts(int table, const MassParts& p, std::span<float> grand, int& s) {
  zentax::PTPCVA(table, 1, 1, p.owner, s);
  float joint = 0.0f;
  for (std::size_t i = 0; i < static_cast<std::size_t>(p.n); ++i) {
    p.PutTexts(table, i, s);
    const std::string_view type = strlib::Trimmed(MassParts::At(p.types, i));
    if (type == "CAN" || type == "STUB") {
      const std::array<float, 2> part = {p.lens[i], p.mass[i]};
      weights::PutReals(table, 6, part, s);
      joint += part[1];
    }
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  zentax::PTPRVA(table, 1, 8, joint, s);
  zentax::PTWREC(table, s);
  if (frame::Stopped()) return false;
  grand[0] += joint;
  return true;
}

// STATUS 0 (also after a stop by the user), or -1 when the selection could
// not be opened (the grand total, zero, is printed all the same), a part
// list failed (the print ends there) or a print-table call failed.
void PrintMasses(const MassReport& r, std::int32_t& status) {
  status = 0;
  int table = 0, s = 0;
  if (!weights::Open(r.table, table, s)) return void(status = -1);
  if (frame::Stopped()) return;
  MassParts parts(r.capacity);
  std::int32_t st = 0;
  parts.List(r.lister, 0, st);
  if (st != 0) return void(status = -1);
  std::array<float, 2> grand{};
  std::int32_t opened = 0;
  r.walk.first(weights::kCurrentSelection, opened);
  if (opened != -1) {
    bool stopped = false;
    for (std::int32_t rec = 0; st == 0 && !stopped;) {
      r.walk.next(rec);
      if (rec == -1) break;
      parts.List(r.lister, rec, st);
      stopped = st == 0 && !r.print(table, parts, grand, s);
    }
    r.walk.end();
    if (st != 0) return void(status = -1);
    if (stopped) return;
  }
  if (weights::GrandTotal(table, weights::Separator(r.landscape, r.portrait), r.firstTotal,
                          std::span<const float>(grand).first(r.totals), s))
    return;
  if (opened == -1 || s != 0) status = -1;
}

}  // namespace

void MTMTAB(std::int32_t& status) { weights::DefineOnce(kMemberLayout, status); }

void MTJTAB(std::int32_t& status) { weights::DefineOnce(kJointLayout, status); }

void PRIMTM(std::int32_t& status) {
  constexpr MassReport report{kMemberMass, {access::MEMFST, access::MEMNXT, access::MEMEND},
                              access::MTOMEM, kMaxMemberParts, MemberParts, 88, 67, 8, 2};
  PrintMasses(report, status);
}

void PRIMTJ(std::int32_t& status) {
  constexpr MassReport report{kJointMass, {access::JNTFST, access::JNTNXT, access::JNTEND},
                              access::MTOJNT, kMaxJointParts, JointParts, 78, 78, 8, 1};
  PrintMasses(report, status);
}

}  // namespace kolvanter::prints
