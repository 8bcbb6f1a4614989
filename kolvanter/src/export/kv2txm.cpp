// The member stage of the export journal: members the frame modeller does
// not know, the property connections of every member's elements, and the
// buckling data of each member addressed to its first element.
//
// A member of type 15 was transferred from one beam element and is named
// after it; one of type 99 was built by the member command from a line of
// beam elements, and the frame modeller may know it as a member concept.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/export/export.h"
#include "kolvanter/src/export/exportx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"
#include "velkor/toolkit/toolkit.h"

namespace kolvanter::export_ {

namespace {


// One set of handles, held in memberFields, serves KV2TXM, KV2TXC and KV2TXA. Each of the three
// checks with Resolved the fields it depends on before it reads a record, so a newly used field
// belongs in that method's list too.
struct MemberFields {
  dbx::Cached nam{"MEM.NAM"}, jnt{"MEM.JNT"}, key{"MEM.KEY"}, typ{"MEM.TYP"}, sec{"MEM.SEC"},
      len{"MEM.LEN"}, mat{"MEM.MAT"}, cbk{"MEM.CBK"}, rbk{"MEM.RBK"};
  dbx::Cached jntInt{"JNT.INT"}, jntMem{"JNT.MEM"}, jntNam{"JNT.NAM"};
};
MemberFields memberFields;

// Whether the member named NAME is a beam element of the results file;
// STATUS the element count's (ends the stage when not 0) or -1 after a
// read failure (reported).
bool KnownAsElement(const std::string& name, int& status) {
  // The count's status goes back unchanged, so the caller can end the stage with the very value
  // the count gave.
  const std::int32_t last = LastReference("GELMNT1", status);
  if (status != 0) return false;
  QifRecord r;
  for (std::int32_t k = 1; k <= last; ++k) {
    const int st = ReadQif("GELMNT1", k, r);
    // Gaps in the table are normal: a number without a record is passed over, and any other
    // nonzero status ends the search.
    if (st == velkor::kRsNoRecord || st == velkor::kRsOutsideTable) continue;
    if (st != 0) {
      Report("KV2TXM: Error from QIFTOOL:");
      status = -1;
      return false;
    }
    // The record's second value is turned into eight-character text, because member names are held
    // in that form. The scan is linear and runs again for each member that is not of the built
    // type.
    if (Number8(r.iat(2)) == name) return true;
  }
  return false;
}

void Connect(std::string_view what, const std::string& name, const std::string& ext) {
  Put("  PROPERTY CONNECT " + std::string(what) + " " + name + " " + ext + " NO");
  Put("   END");
  Put("   END");
}

// Word K (from 1) of a method text, compared as that word and blanks.
bool Is(const std::vector<std::string>& cbk, std::size_t k, std::string_view word) {
  // Both sides must be 21 characters wide, the width at which KV2TXA reads the texts.
  // LENGTH-BETWEEN-JOINTS fills that width exactly; AUTO needs 17 blanks after it.
  return k <= cbk.size() && cbk[k - 1] == strlib::Padded(word, 21);
}

void StabilityBlock(const std::string& line, const std::string& ext) {
  Put(line);
  Put("   " + ext + " NO");
  Put("   END  END");
}

}  // namespace

// For each member the order is: look it up among elements or concepts, write its property
// connections, create it if it was found in neither place, then write its buckling data. The first
// failure ends the stage, leaving the journal lines already put.
void KV2TXM(int& status) {
  status = 0;
  MemberFields& h = memberFields;
  if (!Resolved({&h.nam, &h.jnt, &h.key, &h.typ, &h.jntInt, &h.jntMem, &h.jntNam})) {
    Report("KV2TX: Error from KV2TXM");
    status = -1;
    return;
  }
  std::int32_t rec = -1;
  while (dbx::NextRecord(h.key.get(), h.nam.get().tab, rec) > 0) {
    const std::string name = Left8(dbx::GetText(h.nam.get(), rec, 8));
    const std::int32_t type = dbx::GetInt(h.typ.get(), rec);
    bool element = false;
    std::int32_t conceptNo = -1;
    // A built member is never looked up as an element; it goes straight to the concept search,
    // since its name need not be an element number.
    if (type != kBuiltMember) {
      int st = 0;
      element = KnownAsElement(name, st);
      if (st != 0) {
        status = st;
        return;
      }
    }
    // A transferred beam that is not in the element table skips the concept search, so conceptNo
    // stays -1 and the member is created below.
    if (!element && type != kTransferredBeam && FindConcept(name, "KV2TXM", conceptNo) != 0) {
      status = -1;
      return;
    }
    std::int32_t st = 0;
    KV2TXC(rec, st);
    if (st != 0) {
      Report("KV2TX: Error from KV2TXM");
      status = -1;
      return;
    }
    if (!element && conceptNo < 0) {
      const std::vector<std::int32_t> ends = dbx::GetInts(h.jnt.get(), rec, 2);
      // Without two positive joint records there is nothing to create, and the buckling data are
      // skipped too. The property connections have already been written by then.
      if (ends.size() != 2 || ends[0] <= 0 || ends[1] <= 0) continue;
      Put("  CREATE MEMBER " + name + " " + Left8(dbx::GetText(h.jntNam.get(), ends[0], 8)) + " " +
          Left8(dbx::GetText(h.jntNam.get(), ends[1], 8)) + " ");
      Put("   END");
    }
    // conceptNo is still -1 for a known element and for a member just created; KV2TXA then
    // compares with the defaults instead of stored data.
    KV2TXA(rec, conceptNo, st);
    if (st != 0) {
      Report("KV2TX: Error from KV2TXM");
      status = -1;
      return;
    }
  }
}

// Walks the member's elements and writes a connection where the section or material number now
// held by the member differs from the one in the element's GELREF1 record.
void KV2TXC(std::int32_t mem, std::int32_t& status) {
  status = 0;
  MemberFields& h = memberFields;
  if (!Resolved({&h.nam, &h.jnt, &h.key, &h.typ, &h.sec, &h.len, &h.mat, &h.jntNam})) {
    Report("KV2TXM: Error from KV2TXC");
    status = -1;
    return;
  }
  const std::vector<std::string> sec = dbx::GetTexts(h.sec.get(), mem, kMemberEntries, 8);
  const std::vector<std::string> mat = dbx::GetTexts(h.mat.get(), mem, kMemberEntries, 8);
  const MemberElements elems = Elements(mem);
  QifRecord gelref;
  for (std::size_t i = 0; i < elems.ids.size(); ++i) {
    // Only the magnitude of a listed id is the element number, so the sign is dropped before the
    // lookup.
    const std::int32_t e = std::abs(elems.ids[i]);
    const int st = ReadQif("GELREF1", e, gelref);
    if (st < 0) {
      Report("KV2TXC: Error from QIFTOOL:");
      status = -1;
      return;
    }
    // A positive status means this one element has no references: it is reported and skipped,
    // while a negative status above ends the whole stage.
    if (st != 0) {
      notika::MSGPUT("KV2TXC: Element $$$$$$$$ has no property references in the results file");
      notika::MSGFIN(e);
      notika::MSGUSE(1);
      continue;
    }
    const std::int32_t geometry = GeometryNumber(gelref);
    if (geometry == 0) {
      Report("KV2TXM: Error from KV2TXC");
      status = -1;
      return;
    }
    // The entry of the member at which the element starts holds its section
    // and material.
    const std::size_t entry = static_cast<std::size_t>(elems.entries[i]);
    // Entries count from 1, so entry 3 reads names[2]. An entry out of range or a name that is not
    // a whole number counts as no difference. For example, section 12 against file number 15 gives
    // a connection, 15 against 15 none.
    const auto differing = [&](const std::vector<std::string>& names, std::int32_t fileNumber,
                               std::string& name) {
      std::int32_t value = 0;
      if (entry < 1 || entry > names.size() || !WholeNumber(names[entry - 1], value)) return false;
      name = Left8(names[entry - 1]);
      return name != Number8(fileNumber);
    };
    std::string ext;
    bool looked = false, found = false;
    // The external number is looked up at the first need and at most once per element; a failed
    // lookup is remembered as well. ext may be used only after this has returned true.
    const auto external = [&] {
      if (!looked) {
        looked = true;
        std::int32_t number = -1, est = 0;
        access::GTEEXT(e, number, est);
        found = est == 0;
        ext = Number8(number);
      }
      return found;
    };
    std::string name;
    if (differing(sec, geometry, name)) {
      // Without the element's number the element gets no connection at all.
      if (!external()) continue;
      Connect("SECTION", name, ext);
    }
    // The material is tested first, so an element with nothing to connect never causes a lookup.
    if (differing(mat, gelref.iat(3), name) && external()) Connect("MATERIAL", name, ext);
  }
}

// Compares the member's buckling data with what the concept stores, or with the defaults, and
// writes only the assignments that differ. All of them are addressed to the member's first
// element.
void KV2TXA(std::int32_t mem, std::int32_t conceptNo, std::int32_t& status) {
  status = 0;
  MemberFields& h = memberFields;
  const auto failed = [&](std::string_view text) {
    Report(text);
    status = -1;
  };
  if (!Resolved({&h.cbk, &h.rbk})) return failed("KV2TXM: Error from KV2TXA");
  const MemberElements elems = Elements(mem);
  std::int32_t number = -1, est = -1;
  // est starts at -1, so a member without elements fails here just like a failed lookup.
  if (!elems.ids.empty()) access::GTEEXT(std::abs(elems.ids.front()), number, est);
  if (est != 0) return failed("KV2TXM: Error from KV2TXA");
  const std::string ext = Number8(number);
  std::vector<std::string> cbk = dbx::GetTexts(h.cbk.get(), mem, 10, 21);
  std::vector<float> rbk = dbx::GetReals(h.rbk.get(), mem, 11);
  // Short data are filled up so that the fixed indexes below stay valid: a missing text is blank
  // and matches no method, a missing value is 0.
  cbk.resize(10, std::string(21, ' '));
  rbk.resize(11, 0.0f);
  const float ky = rbk[3], kz = rbk[4], ly = rbk[5], lz = rbk[6];
  // The method texts: 4 the buckling factor's, 5 and 6 the buckling
  // lengths' about the y and z axes.
  const bool factorManual = Is(cbk, 4, "MANUAL"), factorAuto = Is(cbk, 4, "AUTO");
  const bool yManual = Is(cbk, 5, "MANUAL"), zManual = Is(cbk, 6, "MANUAL");
  const bool yJoints = Is(cbk, 5, "LENGTH-BETWEEN-JOINTS"), zJoints = Is(cbk, 6, "LENGTH-BETWEEN-JOINTS");

  // The first four flags choose the blocks to write; the seen flags record which kinds of data the
  // concept holds, so that the defaults apply only where it holds none.
  bool lengthManual = false, lengthJoints = false, factorWrite = false, factorCode = false;
  bool seenLengthManual = false, seenLengthJoints = false, seenFactorManual = false, seenFactorAuto = false;
  if (conceptNo >= 0) {
    std::vector<float> data(static_cast<std::size_t>(2 * session::kVectorLength * 10), 0.0f);
    int n = 0, ierr = 0;
    velkor::GETCAT(conceptNo, "SPROCODE", data, static_cast<int>(data.size()), n, ierr);
    if (ierr < 0) return failed("KV2TXA: Error from QIFTOOL:");
    // The data are pairs of code and value, the code stored as a float and therefore rounded. A
    // last value without a partner is ignored.
    for (int i = 0; i + 1 < n; i += 2) {
      const int code = static_cast<int>(std::lround(data[static_cast<std::size_t>(i)]));
      const float value = data[static_cast<std::size_t>(i + 1)];
      switch (code) {
        case 600:
        case 601: {
          const bool y = code == 600;
          // With a stored y length of 3.5 and ly of 4.0 the manual block is written. If the y
          // method is not MANUAL, the joints flag goes up as well, whatever the lengths are.
          if ((y ? ly : lz) != value) lengthManual = true;
          if (!(y ? yManual : zManual)) lengthJoints = true;
          seenLengthManual = true;
          break;
        }
        case 602:
          // The concept uses lengths between joints, so one axis with another method is enough to
          // call for manual lengths, which are written for both axes.
          if (!yJoints || !zJoints) lengthManual = true;
          seenLengthJoints = true;
          break;
        case 603:
        case 604:
          if ((code == 603 ? ky : kz) != value) factorWrite = true;
          if (!factorManual) factorCode = true;
          seenFactorManual = true;
          break;
        case 605:
          // The concept leaves the factor to the code; a factor above 0.001 or a method other than
          // AUTO overrides that.
          if (ky > 0.001f || kz > 0.001f || !factorAuto) factorWrite = true;
          seenFactorAuto = true;
          break;
        default:
          break;
      }
    }
  }
  // The frame modeller's defaults: lengths between joints, factors 1.0.
  if (!seenLengthManual && !seenLengthJoints && (!yJoints || !zJoints)) lengthManual = true;
  // A new member with ky 0.8 and kz 1.0 gets a factor block; with both 1.0 and the method MANUAL
  // it gets none.
  if (!seenFactorManual && !seenFactorAuto && (ky != 1.0f || kz != 1.0f || !factorManual)) factorWrite = true;

  // When both length flags are up, the manual block comes first and the joints block after it; the
  // factor blocks below follow the same order.
  if (lengthManual)
    StabilityBlock("  ASSIGN STABILITY BUCKLING-LENGTH MANUAL" + E12(ly) + E12(lz) + " BY-ELEMENT", ext);
  if (lengthJoints) StabilityBlock("  ASSIGN STABILITY BUCKLING-LENGTH LENGTH-BETWEEN-JOINTS BY-ELEMENT", ext);
  if (factorWrite)
    StabilityBlock("  ASSIGN STABILITY BUCKLING-FACTOR MANUAL" + F3(ky, 6) + F3(kz, 6) + " BY-ELEMENT", ext);
  if (factorCode) StabilityBlock("  ASSIGN STABILITY BUCKLING-FACTOR NPD-NS3472 BY-ELEMENT", ext);
}

}  // namespace kolvanter::export_
