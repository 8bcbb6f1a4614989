// The can and stub stage of the export journal.  A member end where the
// member is the chord of a joint (status 1) and has an end segment is a
// can; where it is a brace (status 2) with an end segment, a stub.  The
// first entry of a member is its end-1 segment, the last its end-2
// segment, each of length 0 where the end has none.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/export/export.h"
#include "kolvanter/src/export/exportx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::export_ {

namespace {

constexpr std::int32_t kChord = 1, kBrace = 2;
// Results of the comparison of an end with its concept's end segment.
constexpr std::int32_t kSame = 0, kDifferent = 200, kNotCompared = 100;

// Handles shared by KV2TXJ, EndBlock and KV2TXD. Both stage functions check with Resolved the
// handles they read from the member before using them; MEM.MAT is checked in KV2TXD, where it is
// read.
struct CanFields {
  dbx::Cached nam{"MEM.NAM"}, jnt{"MEM.JNT"}, key{"MEM.KEY"}, typ{"MEM.TYP"}, sec{"MEM.SEC"},
      len{"MEM.LEN"}, sta{"MEM.STA"}, mat{"MEM.MAT"};
  dbx::Cached jntNam{"JNT.NAM"};
  dbx::Cached secTyp{"SEC.TYP"}, secNam{"SEC.NAM"}, secGeo{"SEC.GEO"}, secPro{"SEC.PRO"};
};
CanFields canFields;

// What is written for one end of a member.
struct End {
  // CAN and STUB exclude each other, as they come from one status value; clearing both suppresses
  // the block. CHANGE selects CHANGE instead of ASSIGN as the command word.
  bool can = false, stub = false, change = false;
  // The member name for a transferred beam, otherwise the external number of the element at this
  // end, in 8 characters.
  std::string reference;
  bool any() const { return can || stub; }
};

// The block of END at JOINT, of the segment of section SECTION and length
// LENGTH.  A section that cannot be found is told, and gets no block.
void EndBlock(const End& end, const std::string& joint, const std::string& section, float length) {
  std::int32_t idir = 0, adr = -1, found = 0;
  access::KGCADR("SEC", section, idir, adr, found);
  if (found < 0 || adr <= 0) {
    notika::MSGPUT("KV2TXJ: Section $$$$$$$$ of a can or stub not found");
    notika::MSGFTX(strlib::Trimmed(Left8(section)));
    notika::MSGUSE(1);
    return;
  }
  std::vector<float> geo;
  {
    // KGCADR also returns the directory in which it found the section, so that directory must be
    // current while SEC.GEO is read. The inner block limits the guard to this one read.
    dbx::DirGuard guard;
    guard.set(idir);
    geo = dbx::GetDynReals(canFields.secGeo.get(), adr);
  }
  // Values 2 and 3 are written below; a shorter record is filled with zeros so that both can be
  // indexed.
  geo.resize(3, 0.0f);
  // The CAN words carry a trailing blank to match the 17 characters of the STUB words, so the
  // joint name starts in column 21 of the line in all four cases.
  const char* command = end.change ? (end.can ? "CHANGE CAN CHORD " : "CHANGE STUB BRACE")
                                   : (end.can ? "ASSIGN CAN CHORD " : "ASSIGN STUB BRACE");
  Put("  " + std::string(command) + " " + joint + " " + end.reference);
  // E12 begins with its own separating blank. The text before the length already ends in one, so
  // substr(1) drops the second.
  Put("  " + E12(geo[1]) + E12(geo[2]) + "  1.0  1.0 " + E12(length).substr(1));
  Put("   END");
}

}  // namespace

void KV2TXJ(std::int32_t& status) {
  status = 0;
  CanFields& h = canFields;
  if (!Resolved({&h.nam, &h.jnt, &h.key, &h.typ, &h.sec, &h.len, &h.sta, &h.jntNam, &h.secTyp, &h.secNam,
                 &h.secGeo, &h.secPro})) {
    Report("KV2TX: Error from KV2TXJ");
    status = -1;
    return;
  }
  const auto failed = [&] {
    Report("KV2TXJ: Error from QIFTOOL:");
    status = -1;
  };
  std::int32_t rec = -1;
  while (dbx::NextRecord(h.key.get(), h.nam.get().tab, rec) > 0) {
    const std::string name = Left8(dbx::GetText(h.nam.get(), rec, 8));
    const std::int32_t type = dbx::GetInt(h.typ.get(), rec);
    const std::array<std::int32_t, 2> sta = dbx::GetPair(h.sta.get(), rec, 0);
    const std::vector<float> len = dbx::GetReals(h.len.get(), rec, kMemberEntries);
    if (len.empty()) continue;
    const std::vector<std::string> sec = dbx::GetTexts(h.sec.get(), rec, kMemberEntries, 8);
    const std::array<float, 2> endLength{len.front(), len.back()};
    std::array<End, 2> ends;
    for (std::size_t k = 0; k < 2; ++k) {
      // A length of exactly 0 means no end segment, whatever the joint status. A status other than
      // chord or brace leaves the end without a block too.
      if (endLength[k] == 0.0f) continue;
      ends[k].can = sta[k] == kChord;
      ends[k].stub = sta[k] == kBrace;
    }
    if (!ends[0].any() && !ends[1].any()) continue;
    const std::vector<std::int32_t> joints = dbx::GetInts(h.jnt.get(), rec, 2);
    if (joints.size() != 2 || joints[0] <= 0 || joints[1] <= 0) continue;
    const std::array<std::string, 2> jointName{Left8(dbx::GetText(h.jntNam.get(), joints[0], 8)),
                                               Left8(dbx::GetText(h.jntNam.get(), joints[1], 8))};
    // A transferred beam is written as a new member before its ends, without any comparison, so
    // its blocks are ASSIGN ones and refer to the member by name.
    if (type == kTransferredBeam) {
      Put("  CREATE MEMBER " + name + " " + jointName[0] + " " + jointName[1]);
      Put("   END");
      ends[0].reference = ends[1].reference = name;
    } else {
      // Members of other types are taken as built ones without a concept.
      std::int32_t conceptNo = -1;
      // Only a built member is looked up; other types keep -1 and go to the element branch.
      // FindConcept has already reported its failure, so the return skips the message of failed().
      if (type == kBuiltMember && FindConcept(name, "KV2TXJ", conceptNo) != 0) {
        status = -1;
        return;
      }
      if (conceptNo >= 0) {
        for (std::int32_t k = 1; k <= 2; ++k) {
          End& end = ends[static_cast<std::size_t>(k - 1)];
          if (!end.any()) continue;
          std::int32_t dst = 0;
          KV2TXD(rec, conceptNo, k, end.reference, dst);
          if (dst < 0) return failed();
          // An equal end needs no block. A different one becomes a CHANGE, while an end that was
          // not compared (100) keeps its flags and is written as an ASSIGN.
          if (dst == kSame) end.can = end.stub = false;
          if (dst == kDifferent) end.change = true;
        }
      } else {
        const MemberElements elems = Elements(rec);
        for (std::size_t k = 0; k < 2; ++k) {
          if (!ends[k].any()) continue;
          // EST starts at -1 so that a member without elements ends in the failure below instead
          // of getting a reference of -1.
          std::int32_t number = -1, est = -1;
          // Element numbers carry the sign of their direction along the member, which abs removes
          // before the look-up.
          if (!elems.ids.empty())
            access::GTEEXT(std::abs(k == 0 ? elems.ids.front() : elems.ids.back()), number, est);
          if (est != 0) return failed();
          ends[k].reference = Number8(number);
        }
      }
    }
    if (ends[0].any()) EndBlock(ends[0], jointName[0], sec.empty() ? std::string(8, ' ') : sec.front(), len.front());
    // End 2 takes the section at the index of the last length, not the last section, so that both
    // belong to the same entry: with 5 lengths it is sec[4]. If the section list is shorter, a
    // blank name goes to EndBlock.
    if (ends[1].any())
      EndBlock(ends[1], jointName[1], len.size() <= sec.size() ? sec[len.size() - 1] : std::string(8, ' '),
               len.back());
  }
}

void KV2TXD(std::int32_t mem, std::int32_t conceptNo, std::int32_t end, std::string& reference,
            std::int32_t& status) {
  status = 0;
  if (end != 1 && end != 2) {
    Report("KV2TXD: Error in call statement");
    status = -1;
    return;
  }
  CanFields& h = canFields;
  const auto failed = [&](std::string_view text) {
    Report(text);
    status = -1;
  };
  if (!Resolved({&h.nam, &h.len, &h.sec, &h.mat})) return failed("KV2TX: Error from KV2TXD");
  const std::vector<float> len = dbx::GetReals(h.len.get(), mem, kMemberEntries);
  const std::vector<std::string> sec = dbx::GetTexts(h.sec.get(), mem, kMemberEntries, 8);
  const std::vector<std::string> mat = dbx::GetTexts(h.mat.get(), mem, kMemberEntries, 8);
  const MemberElements elems = Elements(mem);

  QifRecord member, segment, mesh, gelref;
  // Only negative statuses stop here. A record that delivered no words reads as 0 throughout, so
  // an empty GELREF1 gives geometry 0 and fails at the test below.
  if (ReadQif("SCONCEPT", conceptNo, member) < 0) return failed("KV2TXD: Error from QIFTOOL:");
  const std::int32_t n = member.iat(6);
  // Word 6 is the number of segments and their list starts at word 8. With 3 segments they are
  // words 8, 9 and 10, so end 2 takes word 7 + 3.
  const std::int32_t part = end == 1 ? member.iat(8) : member.iat(7 + n);
  if (ReadQif("SCONCEPT", part, segment) < 0 || ReadQif("SCONMESH", part, mesh) < 0 ||
      ReadQif("GELREF1", mesh.iat(6), gelref) < 0)
    return failed("KV2TXD: Error from QIFTOOL:");
  const std::int32_t kind = segment.iat(4);
  const std::int32_t geometry = GeometryNumber(gelref);
  if (geometry == 0) return failed("KV2TX: Error from KV2TXD");
  // The comparison is on text, so the numbers take the right-justified form of the database:
  // geometry 12 becomes "      12". A section with any other name counts as different.
  const std::string geometryText = RightNumber8(geometry), materialText = RightNumber8(gelref.iat(3));

  std::int32_t number = -1, est = -1;
  if (!elems.ids.empty()) access::GTEEXT(std::abs(end == 1 ? elems.ids.front() : elems.ids.back()), number, est);
  // This return also covers a member without elements, for which EST is still -1; front() and
  // back() of the lengths below rely on it.
  if (est != 0) return failed("KV2TX: Error from KV2TXD");
  // Set before the comparison, because the caller needs the reference for a different end and for
  // one that is not compared.
  reference = Number8(number);

  if (kind != 1 && kind != 2) {
    status = kNotCompared;
    return;
  }
  // With no lengths the index for end 2 wraps to the largest value. The tests below then give
  // length 0 and blank names instead of reading past a list.
  const std::size_t entry = end == 1 ? 0 : len.size() - 1;
  const float entryLength = len.empty() ? 0.0f : len[entry];
  const float elementLength = end == 1 ? elems.lengths.front() : elems.lengths.back();
  const std::string entrySection = entry < sec.size() ? sec[entry] : std::string(8, ' ');
  const std::string entryMaterial = entry < mat.size() ? mat[entry] : std::string(8, ' ');
  // The lengths agree within 0.1 per cent of the element's: for an element of 2.0, entries from
  // about 1.998 to 2.002 pass. Section and material are compared only after that.
  if (elementLength * 0.999f > entryLength || entryLength > elementLength * 1.001f)
    status = kDifferent;
  else if (entrySection != geometryText)
    status = kDifferent;
  else if (entryMaterial != materialText)
    status = kDifferent;
  else
    status = kSame;
}

}  // namespace kolvanter::export_
