// The helpers the modelling commands share, and the reset of their state.
#include <algorithm>
#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "envfat/sealb.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {

// Gives the modelling commands their shared steps: reading optional names, filling name lists,
// finding members by name, assigning a name to members, and resetting the kept state. The member
// iteration is state held by the access layer, so order matters: OpenMembers leaves it open when
// it returns a record, FirstMember ends it before returning, and AssignMembers continues one
// already started and ends it. Name arrays go through ReadNames and WriteNames, whose entry count
// tells the caller whether anything was written.
void SayInt(std::string_view tmpl, std::int32_t value, int level) {
  notika::MSGPUT(tmpl);
  notika::MSGFIN(value);
  notika::MSGUSE(level);
}

bool Superelement(int& status) {
  status = 0;
  std::int32_t st = 0;
  session::CHKSUP(st);
  if (st == 0) return true;
  status = 1;
  return false;
}

bool OptionalName(std::string_view ident, std::string& name, std::string_view failure, int& status) {
  strlib::FText<8> t;
  int st = 0;
  access::GTTXTR(ident, t.span(), st);
  // Status 1 is accepted as an empty name and gives eight blanks. Any other nonzero value is told
  // with its number but handed on as status 1, and name keeps its old text.
  if (st != 0 && st != 1) {
    SayInt(failure, st, 1);
    status = 1;
    return false;
  }
  name = st == 1 ? std::string(8, ' ') : std::string(t.view());
  return true;
}

std::string_view Act(std::string_view action) { return strlib::Trimmed(action); }

bool Holds(std::string_view action, std::string_view part) {
  return action.find(part) != std::string_view::npos;
}

bool Blank(std::string_view text) { return strlib::Trimmed(text).empty(); }

namespace {

constexpr std::int32_t kNameLength = 8;

std::vector<std::string> ReadNames(const dbx::Fld& f, std::int32_t rec) {
  return dbx::GetTexts(f, rec, session::kMaxSegments, kNameLength);
}

// The entries of a member's name array set to NAME: the only one, or all
// of three or more.  Written back when changed; the number of entries.
std::size_t WriteNames(const dbx::Fld& f, std::int32_t rec, std::string_view name) {
  std::vector<std::string> v = ReadNames(f, rec);
  // Nothing is written for zero or two entries; the returned count lets AssignMembers tell the
  // two-entry member as unchanged.
  if (v.size() == 2 || v.empty()) return v.size();
  std::string chars;
  // The copies are read back as fields of eight characters, so each needs its padding for the next
  // to start in the right place: three entries make 24 characters.
  for (std::size_t i = 0; i < v.size(); ++i) chars += strlib::Padded(name, kNameLength);
  std::int32_t n = static_cast<std::int32_t>(v.size()), nc = kNameLength;
  ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{chars, kNameLength}, n, n, nc);
  return v.size();
}

}  // namespace

void FillNames(std::string_view code, std::string_view list) {
  constexpr std::int32_t kMaxNames = 1500;
  std::string names(static_cast<std::size_t>(kMaxNames) * kNameLength, ' ');
  std::int32_t n = 0;
  sealb::EFFLNA(std::string(code) + ".NAM", "", kMaxNames, n, names, kNameLength);
  std::string kept;
  // The cap keeps substr inside the buffer even if n comes back larger than 1500; the last name, i
  // = 1499, starts at character 11992 of 12000.
  for (std::int32_t i = 0; i < std::min(n, kMaxNames); ++i) {
    const std::string_view name =
        std::string_view(names).substr(static_cast<std::size_t>(i * kNameLength), kNameLength);
    std::int32_t dir = 0, adr = -1, ires = 0;
    access::KGCADR(code, name, dir, adr, ires);
    // Result -1, which CheckedName tells as deleted, drops the name from the list; names with any
    // other result stay.
    if (ires != -1) kept += name;
  }
  int nstored = 0, st = 0;
  // An empty list must not keep the names of an earlier fill.
  if (kept.empty()) {
    lorvix::XSUNDF(list, st);
    return;
  }
  lorvix::XSPTVC(list, kept, kNameLength, static_cast<int>(kept.size()) / kNameLength, nstored, st);
}

void PutRowLabels(std::string_view ident, std::string_view labels, int length, int n, int& istat) {
  istat = 0;
  const std::optional<std::string> type = lorvix::LxAiGetType(std::string(strlib::Trimmed(ident)));
  // An item of type "RVC" is left as it is, and istat 0 still reports success.
  if (type && *type == "RVC") return;
  int stored = 0;
  lorvix::XSPTVC(ident, labels, length, n, stored, istat);
}

std::string MemberName(const dbx::Fld& names, std::int32_t rec, std::string_view kept) {
  const std::vector<std::string> v = ReadNames(names, rec);
  if (v.size() == 1) return v[0];
  // With three or more entries the first and last belong to the member's ends, so the second
  // stands for its body. Zero or two entries give the kept name, padded to eight.
  if (v.size() >= 3) return v[1];
  return std::string(strlib::Padded(kept, kNameLength));
}

std::int32_t FirstMember(std::string_view member) {
  std::int32_t st = 0, rec = -1;
  access::MEMFST(member, st);
  // A name that names nothing was reported by the iterator.
  if (st != -1) {
    access::MEMNXT(rec);
    if (rec <= 0) session::Say("Member $$$$$$$$ does not exist.", member, {}, 1);
  }
  access::MEMEND();
  return rec;
}

std::int32_t OpenMembers(std::string_view member, std::string_view blank) {
  std::int32_t st = 0, rec = -1;
  access::MEMFST(member, st);
  access::MEMNXT(rec);
  // On this return the iteration is still open at the member found, and the caller has to see that
  // MEMEND is called; the failing path below ends it here.
  if (rec > 0) return rec;
  access::MEMEND();
  // A name that names nothing was reported by the iterator.
  if (st != -1) session::Say("Member $$$$$$$$ does not exist.", Blank(member) && !blank.empty() ? blank : member, {}, 1);
  return -1;
}

std::int32_t AssignMembers(const Assignment& job) {
  const dbx::Fld f = dbx::Resolve(job.field), nam = dbx::Resolve("MEM.NAM");
  std::int32_t count = 0;
  std::array<std::int32_t, session::kMaxSegments> ids{}, segs{};
  std::array<float, session::kMaxSegments + 1> lens{}, rel{};
  for (;;) {
    std::int32_t rec = -1;
    access::MEMNXT(rec);
    if (rec <= 0) break;
    // The old name has to be read before WriteNames replaces it, since SECCHG is given both.
    const std::string before = MemberName(f, rec, job.name);
    const std::size_t n = WriteNames(f, rec, job.name);
    if (n == 2) {
      session::Say(job.unchanged, dbx::GetText(nam, rec, kNameLength), {}, 1);
    } else if (n > 0) {
      ++count;
      if (job.chords) access::SECCHG(rec, before, job.name);
    }
    // The one-element members that this member stands for.
    std::int32_t ne = 0;
    access::GTELEN(rec, "BY-ADR", ne, ids, lens, rel, segs);
    // The count is capped at the size of ids. The member itself is skipped, being written already,
    // and the others are neither counted nor told.
    for (std::int32_t i = 0; i < std::min<std::int32_t>(ne, session::kMaxSegments); ++i)
      if (ids[static_cast<std::size_t>(i)] > 0 && ids[static_cast<std::size_t>(i)] != rec)
        WriteNames(f, ids[static_cast<std::size_t>(i)], job.name);
  }
  access::MEMEND();
  return count;
}

void ModellingResetForTest() {
  sectionState = SectionState{};
  materialState = MaterialState{};
  assignState = AssignState{};
  stiffness = StiffnessState{};
  positionState = PositionState{};
  braceSelection = BraceSelectionState{};
  jointTypeEnds = BraceEnds{};
  gapEnds = BraceEnds{};
  // The flag is part of canState, so the open joint has to be ended before the next statement
  // replaces that state.
  if (canState.jointOpen) access::JNTEND();
  canState = CanState{};
  stabilityState = StabilityState{};
  stubEnds = BraceEnds{std::string(8, ' '), std::string(8, ' ')};
  ringState = RingState{};
  chordLengthEnds = BraceEnds{};
  FatigueDataResetForTest();
}

}  // namespace kolvanter::modelling
