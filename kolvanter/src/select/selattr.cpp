// Selection of joints and members by what they are or what they are
// connected to.  One frame for all: read the name the dialog gives, walk
// the joints or members in record order (deleted ones passed over), test
// each, and hand every object that passes to the operation.
//
// A member is a list of segments from end 1 ("MEM.SEC", "MEM.SE2",
// "MEM.MAT", "MEM.LEN"); its end segments have length 0.0 until a can or
// stub is inserted.  A section named "*", "All" or "ALL" stands for any
// section.  A member of one segment has no neighbour to differ from and no
// end segment of its own: it counts as a can or stub only when the section
// is named.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/select/selx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::select {
namespace {

using sel::F;
using Texts = std::vector<std::string>;

constexpr std::int32_t kChord = 1;
constexpr std::int32_t kBrace = 2;
constexpr std::int32_t kConnectedMembers = 10000; // the connected-joint test

bool Wildcard(std::string_view name) {
  return strlib::EqualFixed(strlib::kNulKept, name, "       *") || strlib::EqualFixed(strlib::kNulKept, name, "     All") ||
         strlib::EqualFixed(strlib::kNulKept, name, "     ALL");
}

// The body's status after a read error of its field: "WHO Error from
// Lorvix  ISTAT: $$$$$$$$" (or "STATUS") at level 2.
void ReadError(std::string_view who, std::string_view label, int value) {
  std::string text(who);
  text += " Error from Lorvix  ";
  text += label;
  text += ": $$$$$$$$";
  sel::SayNumber(text, 2, value);
}

// The section of field IDENT for the can, stub, cone and pile tests.  With
// EMPTY_IS_ALL an empty field stands for any section; otherwise it is
// looked up like a name.  False, with STATUS 1, after a read error or an
// unknown section; a deleted section is reported and the body goes on.
bool SectionName(std::string_view who, std::string_view ident, bool emptyIsAll, std::string& name,
                 bool& wildcard, std::int32_t& status) {
  const int st = sel::ReadName(ident, name);
  if (st < 0) {
    ReadError(who, "ISTAT", st);
    status = 1;
    return false;
  }
  if (emptyIsAll && (st == 1 || sel::Blank(name))) name = "     All";
  wildcard = Wildcard(name);
  if (wildcard) return true;
  std::int32_t idir = 0, iadr = -1, ires = 0;
  access::KGCADR("SEC", name, idir, iadr, ires);
  if (ires == -2) {
    session::Say("Section $$$$$$$$ does not exist.", name, {}, 1);
    status = 1;
    return false;
  }
  if (ires == -1) session::Say("Section $$$$$$$$ has been deleted.", name, {}, 1);
  return true;
}

// The segment lists of a member.
struct Segments {
  Texts sec, mat;
  std::vector<float> len;
  explicit Segments(std::int32_t imem) {
    const sel::Fields f = F();
    sec = dbx::GetTexts(f.memSec, imem, session::kMaxSegments, 8);
    mat = dbx::GetTexts(f.memMat, imem, session::kMaxSegments, 8);
    len = dbx::GetReals(f.memLen, imem, session::kMaxSegments);
  }
  std::size_t n() const { return sec.size(); }
  // The end segment of END (1 or 2) and its neighbour.
  std::size_t EndIndex(std::int32_t end) const { return end == 1 ? 0 : n() - 1; }
  std::size_t NextIndex(std::int32_t end) const { return end == 1 ? 1 : n() - 2; }
  float Length(std::size_t i) const { return i < len.size() ? len[i] : 0.0f; }
  std::string_view Mat(std::size_t i) const { return i < mat.size() ? mat[i] : std::string_view{}; }
};

// Whether the member end END at a joint carries the section NAME, or for a
// wildcard a can (or stub): its end segment differs from the neighbour in
// section or material, or is longer than 0.0.
bool JointEndHas(const Segments& s, std::int32_t end, std::string_view name, bool wildcard) {
  if (s.n() == 0) return false;
  const std::size_t e = s.EndIndex(end);
  if (!wildcard) return strlib::EqualFixed(strlib::kNulKept, s.sec[e], name);
  if (s.n() < 2) return false;
  const std::size_t b = s.NextIndex(end);
  return !strlib::EqualFixed(strlib::kNulKept, s.sec[e], s.sec[b]) || !strlib::EqualFixed(strlib::kNulKept, s.Mat(e), s.Mat(b)) || s.Length(e) > 0.0f;
}

// The joints whose first chord end (CHORD) or any brace end carries a can
// or stub, or ends in the section named.
void JointsWithEnd(std::string_view who, std::string_view ident, bool chord,
                   std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                   std::int32_t& status) {
  std::string name;
  bool wildcard = false;
  if (!SectionName(who, ident, true, name, wildcard, status)) return;
  const sel::Fields f = F();
  std::int32_t cursor = -1;
  for (std::int32_t j = dbx::NextRecord(f.jntKey, f.jntNam.tab, cursor); j > 0;
       j = dbx::NextRecord(f.jntKey, f.jntNam.tab, cursor)) {
    bool selected = false;
    for (std::int32_t m : dbx::GetInts(f.jntMem, j, session::kMaxJointMembers)) {
      if (m <= 0 || sel::MemberDeleted(m)) continue;
      const auto ends = dbx::GetInts(f.memJnt, m, 2);
      if (ends.size() < 2) {
        session::Say("Member has no Joints.", {}, {}, 1);
        status = 1;
        return;
      }
      const std::int32_t end = ends[0] == j ? 1 : ends[1] == j ? 2 : 0;
      if (end == 0) continue;
      const auto sta = dbx::GetInts(f.memSta, m, 2);
      const std::int32_t s = sta.size() >= 2 ? sta[static_cast<std::size_t>(end - 1)] : 0;
      if (chord) {
        if (s != kChord) continue;
        // The first chord end found decides for the joint.
        selected = JointEndHas(Segments(m), end, name, wildcard);
        break;
      }
      if (s < kBrace) continue;
      if (JointEndHas(Segments(m), end, name, wildcard)) {
        selected = true;
        break;
      }
    }
    if (!selected) continue;
    std::int32_t drawn = 0;
    sel::TakeJoint(op, iset, idir, idir2, j, drawn);
  }
}

// Every live member that passes TEST, redrawn with a status of its own.
template <class Test>
void WalkMembersQuietly(std::string_view op, std::int32_t iset, std::int32_t idir,
                        std::int32_t idir2, Test test) {
  std::int32_t drawn = 0;
  sel::Walk(sel::Objects::Members, op, iset, idir, idir2, drawn, test);
}

// The members whose section (material) list holds NAME: the one entry, or
// any of three or more; a list of exactly two entries never does.
bool ListHolds(const Texts& list, std::string_view name) {
  if (list.size() == 1) return strlib::EqualFixed(strlib::kNulKept, list[0], name);
  if (list.size() < 3) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& s) { return strlib::EqualFixed(strlib::kNulKept, s, name); });
}

// "With Section" and "With Material".
void MembersOfList(std::string_view who, std::string_view ident, std::string_view code,
                   std::string_view what, const dbx::Fld& list, bool deletedStops,
                   std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                   std::int32_t& status) {
  std::string name;
  const int st = sel::ReadName(ident, name);
  if (st < 0) {
    ReadError(who, "ISTAT", st);
    status = st;
    return;
  }
  const std::string label(what);
  if (st == 1 || sel::Blank(name)) {
    session::Say(label + " Name is not specified.", {}, {}, 1);
    status = 1;
    return;
  }
  std::int32_t jdir = 0, iadr = -1, ires = 0;
  access::KGCADR(code, name, jdir, iadr, ires);
  if (ires == -2) {
    session::Say(label + " $$$$$$$$ does not exist.", name, {}, 1);
    status = 1;
    return;
  }
  if (ires == -1) {
    session::Say(label + " $$$$$$$$ has been deleted.", name, {}, 1);
    if (deletedStops) {
      status = 1;
      return;
    }
  }
  sel::Walk(sel::Objects::Members, op, iset, idir, idir2, status, [&](std::int32_t m) {
    return ListHolds(dbx::GetTexts(list, m, session::kMaxSegments, 8), name);
  });
}

// "Chord members" and "Brace members": an end of exactly that status.
void MembersOfStatus(std::string_view who, std::int32_t want, std::string_view op,
                     std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                     std::int32_t& status) {
  dbx::Fld sta;
  std::int32_t e = 0;
  ds::DSFLID("MEM.STA", sta.tab, sta.fld, sta.kind, e);
  if (e != 0 || sta.fld <= 0) {
    sel::SayNumber(std::string(who) + " Error ISTAT: $$$$$$$$", 2, e != 0 ? e : -1);
    status = 1;
    return;
  }
  sel::Walk(sel::Objects::Members, op, iset, idir, idir2, status, [&](std::int32_t m) {
    const auto s = dbx::GetInts(sta, m, 2);
    return std::find(s.begin(), s.end(), want) != s.end();
  });
}

// "With Can" and "With Stub" for members: at an end of status WANT, an end
// segment of a length other than 0.0, in the section named (any section
// for a wildcard).
void MembersWithEnd(std::string_view who, std::string_view ident, std::int32_t want,
                    std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                    std::int32_t& status) {
  std::string name;
  bool wildcard = false;
  if (!SectionName(who, ident, false, name, wildcard, status)) return;
  const sel::Fields f = F();
  WalkMembersQuietly(op, iset, idir, idir2, [&](std::int32_t m) {
    const auto sta = dbx::GetInts(f.memSta, m, 2);
    const Segments s(m);
    if (s.n() == 0 || (wildcard && s.n() < 2)) return false;
    for (std::int32_t end = 1; end <= 2 && static_cast<std::size_t>(end) <= sta.size(); ++end) {
      if (sta[static_cast<std::size_t>(end - 1)] != want) continue;
      const std::size_t i = s.EndIndex(end);
      if (s.Length(i) != 0.0f && (wildcard || strlib::EqualFixed(strlib::kNulKept, s.sec[i], name))) return true;
    }
    return false;
  });
}

}  // namespace

void KSJCAN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  JointsWithEnd("KSJCAN", "JntCan", true, operation, iset, idir, idir2, status);
}

void KSJSTB(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  JointsWithEnd("KSJSTB", "JntStub", false, operation, iset, idir, idir2, status);
}

void KSJMEM(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  std::string name;
  const int st = sel::ReadName("MemCon", name);
  if (st != 0) {
    if (st < 0) ReadError("KSJMEM", "STATUS", st);
    status = st;
    return;
  }
  std::int32_t first = 0;
  access::MEMFST(name, first);
  if (first == -1) {
    // The iterator has said why ("Member $$$$$$$$ does not exist.").
    status = 1;
    return;
  }
  for (std::int32_t m = 0;;) {
    access::MEMNXT(m);
    if (m < 1) break;
    std::int32_t j1 = -1, j2 = -1;
    if (!sel::Ends(m, j1, j2)) {
      session::Say("Member $$$$$$$$ has no Joints.", name, {}, 1);
      status = 1;
      break;
    }
    for (std::int32_t j : {j1, j2}) {
      if (sel::JointDeleted(j)) continue;
      std::int32_t drawn = 0;
      sel::TakeJoint(operation, iset, idir, idir2, j, drawn);
    }
  }
  access::MEMEND();
}

void KSMJNT(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  std::string name;
  const int st = sel::ReadName("JntCon", name);
  if (st < 0) {
    ReadError("KSMJNT", "STATUS", st);
    status = st;
    return;
  }
  std::int32_t first = 0;
  access::JNTFST(name, first);
  if (first == -1) {
    status = 1;
    return;
  }
  const sel::Fields f = F();
  for (std::int32_t j = 0;;) {
    access::JNTNXT(j);
    if (j < 1) break;
    for (std::int32_t m : dbx::GetInts(f.jntMem, j, kConnectedMembers)) {
      if (m <= 0 || sel::MemberDeleted(m)) continue;
      std::int32_t drawn = 0;
      sel::TakeMember(operation, iset, idir, idir2, m, drawn);
    }
  }
  access::JNTEND();
}

void KSMSEC(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersOfList("KSMSEC", "Sec", "SEC", "Section", F().memSec, true, operation, iset, idir, idir2,
                status);
}

void KSMMAT(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersOfList("KSMMAT", "Mat", "MAT", "Material", F().memMat, false, operation, iset, idir,
                idir2, status);
}

void KSMCHO(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersOfStatus("KSMCHO", kChord, operation, iset, idir, idir2, status);
}

void KSMBRA(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersOfStatus("KSMBRA", kBrace, operation, iset, idir, idir2, status);
}

void KSMCAN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersWithEnd("KSMCAN", "Can", kChord, operation, iset, idir, idir2, status);
}

void KSMSTB(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersWithEnd("KSMSTB", "Stub", kBrace, operation, iset, idir, idir2, status);
}

void KSMCON(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  std::string name;
  bool wildcard = false;
  if (!SectionName("KSMCON", "Cone", false, name, wildcard, status)) return;
  const sel::Fields f = F();
  WalkMembersQuietly(operation, iset, idir, idir2, [&](std::int32_t m) {
    const Texts se2 = dbx::GetTexts(f.memSe2, m, session::kMaxSegments, 8);
    const Texts sec = dbx::GetTexts(f.memSec, m, session::kMaxSegments, 8);
    for (std::size_t i = 0; i < se2.size(); ++i) {
      if (sel::Blank(se2[i])) continue;
      if ((i < sec.size() && strlib::EqualFixed(strlib::kNulKept, sec[i], name)) || strlib::EqualFixed(strlib::kNulKept, se2[i], name)) return true;
      if (!wildcard) continue;
      std::string left = se2[i];
      access::ADJLFT(left);
      // The cone sections that the concept transfer makes.
      if (left.starts_with("C1_") || left.starts_with("C2_")) return true;
    }
    return false;
  });
}

void KSMPIL(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  std::string name;
  bool wildcard = false;
  if (!SectionName("KSMPIL", "Pile", false, name, wildcard, status)) return;
  const sel::Fields f = F();
  WalkMembersQuietly(operation, iset, idir, idir2, [&](std::int32_t m) {
    const Texts se2 = dbx::GetTexts(f.memSe2, m, 1, 8);
    if (se2.empty() || !strlib::EqualFixed(strlib::kNulKept, se2[0], "PIL-CONC")) return false;
    if (wildcard) return true;
    const Texts sec = dbx::GetTexts(f.memSec, m, session::kMaxSegments, 8);
    return std::any_of(sec.begin(), sec.end(),
                       [&](const std::string& s) { return strlib::EqualFixed(strlib::kNulKept, s, name); });
  });
}

}  // namespace kolvanter::select
