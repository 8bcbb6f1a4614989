// Member property lookups per check position: the section geometry,
// properties, material, stress points and segment length, the section type,
// section and material names, and the stress-point counts and flags of the
// segment each relative position lies in.  A member's name lists are read
// once per call and the segment of every position found before the
// positions are visited.
//
// A segment whose section or material is in neither directory is reported
// and gives a column of zeros and status -1, so that the caller can leave
// the member unchecked instead of losing the session.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.mprop;

// The member's segments as the lookups need them.
struct Segments {
  // One entry per segment in each list, at index segment number minus one, since segment numbers
  // count from 1. The lists are read from separate fields and need not be equally long, which is
  // why names are fetched through NameAt and not by index.
  std::vector<float> len;
  std::vector<std::string> sec, se2, mat;
  float total = 0.0f;  // summed lengths
};

// With names false the three name lists stay empty and NameAt gives blanks for each segment; the
// lengths and their total are filled either way.
Segments Read(std::int32_t imem, bool names) {
  Segments s;
  s.len = dbx::GetReals(kept.memLen.get(), imem, session::kMaxSegments);
  for (float l : s.len) s.total += l;
  if (names) {
    s.sec = dbx::GetTexts(kept.memSec.get(), imem, session::kMaxSegments, 8);
    s.se2 = dbx::GetTexts(kept.memSe2.get(), imem, session::kMaxSegments, 8);
    s.mat = dbx::GetTexts(kept.memMat.get(), imem, session::kMaxSegments, 8);
  }
  return s;
}

// The numbers start at 0 because MEMLEN leaves an entry unwritten when it finds no segment for a
// position. The routines below rely on that: 0 means no segment, for which NameAt gives a blank
// name. The result has npos entries even when rel is shorter, so callers may index it up to npos.
std::vector<std::int32_t> SegmentsOf(std::int32_t imem, std::int32_t npos,
                                     std::span<const float> rel) {
  std::vector<std::int32_t> seg(static_cast<std::size_t>(std::max(npos, 0)), 0);
  MEMLEN(imem, npos, rel, seg);
  return seg;
}

// Segment 0 and segments past the end of the list give eight blanks, the width the names are read
// with, so callers can pass on whatever SegmentsOf returned without a range test.
std::string NameAt(const std::vector<std::string>& v, std::int32_t seg) {
  if (seg < 1 || static_cast<std::size_t>(seg) > v.size()) return std::string(8, ' ');
  return v[static_cast<std::size_t>(seg - 1)];
}

// The record of a section or material name: current directory, then
// directory 1.  False when it is in neither.
bool Find(std::string_view code, std::string_view name, std::int32_t& dir, std::int32_t& adr) {
  std::int32_t ires = 0;
  KGCADR(code, name, dir, adr, ires);
  // Both tests are needed for a usable record: the lookup must not have answered -2, and the
  // record number must be positive. dir and adr are handed back on failure too, so callers go by
  // the return value.
  return ires != -2 && adr > 0;
}

// The position is reported counting from 1, so callers pass i + 1. This only reports; filling the
// column and setting a status is left to each caller.
void NotFound(bool material, std::string_view routine, std::int32_t ipos) {
  notika::MSGPUT(material ? "Material Record Address not" : "Section Record Address not");
  notika::MSGADT(1, routine == "KGTMRM" ? "found. In Routine KGTMRM for"
                                        : "found. In Routine KGTMRM for ");
  notika::MSGADI(1, ipos);
  notika::MSGADT(0, " Position");
  notika::MSGUSE(1);
}

// Being noreturn, this lets callers copy right after their size test without another branch. It
// depends on MSGSYS ending the run; a return from there would be undefined behaviour.
[[noreturn]] void TooLong(std::string_view routine, std::int32_t nout, std::int32_t imax,
                          std::string_view crashed) {
  notika::MSGPUT("Programming error. Sorry!");
  notika::MSGPUT("Routine " + std::string(routine) + " with a $$$ argument.");
  notika::MSGFTX("NOU");
  notika::MSGPUT("NOUT is $$$$$, IMAX declared as $$$$$");
  notika::MSGFIN(nout);
  notika::MSGFIN(imax);
  notika::MSGPUT(crashed);
  notika::MSGPUT("Please contact your QUELM representative");
  notika::MSGUSE(0);
  notika::MSGSYS(routine);
}

// The weight of a relative position inside a tapered segment, or a
// negative value when the start section's values stand.
float TaperWeight(const Segments& s, std::int32_t seg, float rel) {
  // Segment 0 has no length to look up, and a member without length would divide by zero below.
  // The test on the total also covers an empty length list, where MEMLEN still gives segment 1 for
  // the member's start.
  if (s.total <= 0.0f || seg < 1) return -1.0f;
  float l1 = 0.0f;
  for (std::int32_t k = 1; k < seg; ++k) l1 += s.len[static_cast<std::size_t>(k - 1)];
  const float ls = s.len[static_cast<std::size_t>(seg - 1)];
  const float f1 = l1 / s.total, f2 = (l1 + ls) / s.total;
  // Example: lengths 2 and 6 give segment 2 the range 0.25 to 1, so position 0.625 has weight
  // 0.375 / 0.75 = 0.5, halfway between start and end section. A position within 0.001 of the
  // segment's start takes the start section unblended, and a segment shorter than 0.001 of the
  // member is not interpolated, which keeps the divisor away from zero.
  if (f1 + 0.001f <= rel && rel <= f2 && f2 - f1 >= 0.001f) return (rel - f1) / (f2 - f1);
  return -1.0f;
}

// Owned copies of a section's values, so they can be used after the directory has been changed for
// another read.
struct SecRead {
  std::string type;
  std::vector<float> geo, pro;
};

SecRead ReadSection(std::int32_t dir, std::int32_t adr) {
  dbx::DirGuard g;
  // A record number has meaning only within its directory, so the directory is set before any
  // field is read, and the field handles are taken for the same directory.
  g.set(dir);
  SecRead r;
  PropertyHandles& h = PropertyIn(dir);
  r.type = dbx::GetText(h.secTyp.get(), adr, 8);
  r.geo = dbx::GetDynReals(h.secGeo.get(), adr);
  r.pro = dbx::GetReals(h.secPro.get(), adr, session::kVectorLength);
  return r;
}

// The record of the name looked up last in one call of the routines below,
// and the section read last: the positions of a member mostly lie in one
// segment, and nothing is written to the model while a call reads it.
class LastFind {
 public:
  // Failed lookups are remembered as well, so a missing section is searched for once in a run of
  // positions but still reported by the caller for each. Only one name is held: two names asked
  // for in turn would be looked up every time, hence the separate objects for start and end
  // sections in KGTMRM.
  bool operator()(std::string_view code, std::string_view name, std::int32_t& dir, std::int32_t& adr) {
    if (!known_ || code != code_ || name != name_) {
      code_ = code;
      name_ = name;
      found_ = Find(code, name, dir_, adr_);
      known_ = true;
    }
    dir = dir_;
    adr = adr_;
    return found_;
  }

 private:
  std::string code_, name_;
  std::int32_t dir_ = 0, adr_ = -1;
  bool found_ = false, known_ = false;
};

// The key is directory and record together, as the same record number in two directories can be
// two different sections.
class LastSection {
 public:
  // The returned reference points into this object and its contents change at the next call for
  // another record. A caller that needs two sections at once must use two objects or take a copy.
  const SecRead& operator()(std::int32_t dir, std::int32_t adr) {
    if (!known_ || dir != dir_ || adr != adr_) {
      read_ = ReadSection(dir, adr);
      dir_ = dir;
      adr_ = adr;
      known_ = true;
    }
    return read_;
  }

 private:
  SecRead read_;
  std::int32_t dir_ = 0, adr_ = -1;
  bool known_ = false;
};

}  // namespace

// Finds the segment each relative position lies in. With lengths 2 and 6 the total is 8: position
// 0.625 is at 5, past the first segment's end at 2, so it gets segment 2. A position beyond the
// member's end matches no segment and its entry in seg is left as the caller set it.
void MEMLEN(std::int32_t imem, std::int32_t n, std::span<const float> rel,
            std::span<std::int32_t> seg) {
  const auto len = dbx::GetReals(kept.memLen.get(), imem, session::kMaxSegments);
  const std::int32_t nseg = static_cast<std::int32_t>(len.size());
  float total = 0.0f;
  // Magnitudes are summed here and in the walk below; both must use the same measure, or the
  // running sum would not end at the total.
  for (float l : len) total += std::fabs(l);
  for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < rel.size() &&
                           static_cast<std::size_t>(i) < seg.size();
       ++i) {
    const float r = rel[static_cast<std::size_t>(i)];
    // The two ends are settled before any summing, so rounding cannot push the end position past
    // the last segment. The start gives segment 1 even when no length is stored, so users of the
    // number must still check it against the length list.
    if (std::fabs(r) < 0.0001f) {
      seg[static_cast<std::size_t>(i)] = 1;
    } else if (std::fabs(r - 1.0f) < 0.0001f) {
      seg[static_cast<std::size_t>(i)] = nseg;
    } else {
      const float x = r * total;
      float s = 0.0f;
      for (std::int32_t k = 1; k <= nseg; ++k) {
        s += std::fabs(len[static_cast<std::size_t>(k - 1)]);
        // A position exactly on a boundary belongs to the segment that ends there: with lengths 2
        // and 6, position 0.25 is at 2 and gets segment 1.
        if (x <= s) {
          seg[static_cast<std::size_t>(i)] = k;
          break;
        }
      }
    }
  }
}

// Gives directory and record of the section or material at each position. Unlike the routines
// below it neither reports a failed lookup nor returns a status; the caller has to judge by the
// adr it gets.
void KGMADR(std::string_view kind, std::int32_t imem, std::int32_t n, std::span<const float> rel,
            std::span<std::int32_t> dir, std::span<std::int32_t> adr) {
  const std::string k = strlib::Padded(kind, 3);
  if (k != "SEC" && k != "MAT")
    ProgrammingStop("KGMADR", "Routine KGMADR with a $$$ argument.", kind,
                    "Program deliberetly crashed for traceback");
  const auto seg = SegmentsOf(imem, n, rel);
  const auto names = dbx::GetTexts(k == "SEC" ? kept.memSec.get() : kept.memMat.get(), imem, session::kMaxSegments, 8);
  for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < dir.size() &&
                           static_cast<std::size_t>(i) < adr.size();
       ++i) {
    std::int32_t ires = 0;
    KGCADR(k, NameAt(names, seg[static_cast<std::size_t>(i)]), dir[static_cast<std::size_t>(i)],
           adr[static_cast<std::size_t>(i)], ires);
  }
}

// On entry nout is the number of values each position has room for in the array; on return it is
// the number stored for the last position that was found. Positions lie one after another: with
// room for 20, the third starts at index 40. A position that is not found leaves nout alone.
void KGTMRM(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, std::int32_t& nout, std::span<float> values,
            std::int32_t& status) {
  status = 0;
  // Saved first because store overwrites nout, while the placing of later columns still depends on
  // the room the caller gave.
  const std::int32_t imax = nout;
  const std::string c = strlib::Padded(code, 3);
  if (c != "GEO" && c != "PRO" && c != "MAT" && c != "HSC" && c != "LEN")
    ProgrammingStop("KGTMRM", "Routine KGTMRM with a $$$ argument.", code,
                    "Program deliberetly crashed for traceback");
  const Segments s = Read(imem, true);
  const auto seg = SegmentsOf(imem, npos, rel);
  dbx::DirGuard guard;
  LastFind find, findEnd;
  LastSection section, sectionEnd;
  // The part of values belonging to position i, cut off at the end of the array and empty when the
  // array ends before it, so the copies and fills below cannot write past the caller's storage.
  auto column = [&](std::int32_t i) {
    const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(std::max(imax, 0));
    if (at >= values.size()) return std::span<float>();
    return values.subspan(at, std::min(values.size() - at, static_cast<std::size_t>(imax)));
  };
  // More values than the column has room for stop the run. Fewer are copied as they are, and the
  // rest of the column keeps what the caller had in it.
  auto store = [&](std::int32_t i, const std::vector<float>& v) {
    const std::int32_t count = static_cast<std::int32_t>(v.size());
    if (count > imax) TooLong("KGTMRM", count, imax, "Program deliberately crashed for traceback");
    auto col = column(i);
    std::copy_n(v.begin(), std::min(v.size(), col.size()), col.begin());
    nout = count;
  };
  for (std::int32_t i = 0; i < npos && static_cast<std::size_t>(i) < rel.size(); ++i) {
    const std::int32_t sg = seg[static_cast<std::size_t>(i)];
    if (c == "LEN") {
      store(i, {sg >= 1 && static_cast<std::size_t>(sg) <= s.len.size()
                    ? s.len[static_cast<std::size_t>(sg - 1)]
                    : 0.0f});
      continue;
    }
    const bool mat = c == "MAT";
    std::int32_t dir = 0, adr = -1;
    if (!find(mat ? "MAT" : "SEC", NameAt(mat ? s.mat : s.sec, sg), dir, adr)) {
      NotFound(mat, "KGTMRM", i + 1);
      auto col = column(i);
      std::fill(col.begin(), col.end(), 0.0f);
      // The loop goes on, so the other positions still get their values and one call can report
      // several missing records.
      status = -1;
      continue;
    }
    if (mat) {
      dbx::DirGuard g;
      g.set(dir);
      store(i, dbx::GetReals(PropertyIn(dir).matPro.get(), adr, session::kVectorLength));
      continue;
    }
    // Answered before the taper is looked at, so these values come from the start section as
    // stored, also inside a tapered segment.
    if (c == "HSC") {
      dbx::DirGuard g;
      g.set(dir);
      store(i, dbx::GetDynReals(PropertyIn(dir).secHsc.get(), adr));
      continue;
    }
    // The reference stays good through this pass because the end section is read through
    // sectionEnd; reading it through section would replace the start values.
    const SecRead& start = section(dir, adr);
    // A tapered segment: the end section, when it exists, and the weight.
    float w = -1.0f;
    SecRead end;
    const std::string e = NameAt(s.se2, sg);
    const bool tapered = strlib::UsedLen(e) > 0 && !strlib::EqualFixed(strlib::kNulKept, e, "PIL-CONC");
    if (tapered) {
      std::int32_t d2 = 0, a2 = -1;
      // An end section that cannot be found is not reported: the weight stays at -1 and the
      // position gets the start section's values.
      if (findEnd("SEC", e, d2, a2)) {
        end = sectionEnd(d2, a2);
        w = TaperWeight(s, sg, rel[static_cast<std::size_t>(i)]);
      }
    }
    const bool isGeneral = strlib::EqualFixed(strlib::kNulKept, start.type, "GBEAMG");
    // Interpolate only between geometries of one layout.
    const bool blend = w >= 0.0f && !isGeneral && !start.geo.empty() &&
                       start.geo.size() == end.geo.size();
    // A copy, since start refers to the remembered section, which the next position in the same
    // segment reads again and must find unblended.
    std::vector<float> geo = start.geo;
    if (blend)
      for (std::size_t k = 0; k < geo.size(); ++k)
        geo[k] = (1.0f - w) * start.geo[k] + w * end.geo[k];
    if (c == "GEO") {
      if (isGeneral) {
        // Zeros stand in for the geometry of this type. Their number is limited to the caller's
        // room so that store does not take them for too many values.
        store(i, std::vector<float>(static_cast<std::size_t>(std::min(imax, session::kVectorLength)), 0.0f));
      } else {
        store(i, geo);
      }
      continue;
    }
    std::vector<float> pro = start.pro;
    // Properties are computed anew from the blended geometry instead of being interpolated. The
    // array handed over begins with the start section's properties, and these also stand when the
    // calculation reports an error. After a success kVectorLength values are stored, so the caller
    // needs that much room even if the stored list is shorter.
    if (blend) {
      std::vector<float> p(session::kVectorLength, 0.0f);
      std::copy_n(start.pro.begin(), std::min(start.pro.size(), p.size()), p.begin());
      std::int32_t nhs = 0, st = 0;
      std::string names(2, ' ');
      float coord[2] = {};
      SCTPRO(start.type, geo, strlib::kFalse, p, nhs, ds::DsTexts{names, 2}, coord, st);
      if (st == 0) pro = p;
    }
    store(i, pro);
  }
}

// Writes one text of texts.len characters per position. When a record is missing the status
// becomes -1, but a section or material name is still written as the member holds it; only the
// type is left blank, since it would have to come from the record.
void KGTMCV(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, ds::DsTexts texts, std::int32_t& status) {
  status = 0;
  const std::string c = strlib::Padded(code, 3);
  if (c != "TYP" && c != "SEC" && c != "MAT")
    ProgrammingStop("KGTMCV", "Routine KGTMCV with a $$$ argument.", code,
                    "Program deliberetly crashed for traceback");
  const Segments s = Read(imem, true);
  const auto seg = SegmentsOf(imem, npos, rel);
  LastFind find;
  LastSection section;
  for (std::int32_t i = 0; i < npos && static_cast<std::size_t>(i) < rel.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(i * texts.len);
    // Ends the call at the first position whose whole text no longer fits, so no text is written
    // in part.
    if (at + static_cast<std::size_t>(texts.len) > texts.chars.size()) break;
    std::span<char> out = texts.chars.subspan(at, static_cast<std::size_t>(texts.len));
    const std::int32_t sg = seg[static_cast<std::size_t>(i)];
    if (c == "MAT") {
      std::int32_t dir = 0, adr = -1;
      if (!find("MAT", NameAt(s.mat, sg), dir, adr)) {
        NotFound(true, "KGTMCV", i + 1);
        status = -1;
      }
      strlib::AssignPadded(out, NameAt(s.mat, sg));
      continue;
    }
    std::int32_t dir = 0, adr = -1;
    if (!find("SEC", NameAt(s.sec, sg), dir, adr)) {
      NotFound(false, "KGTMCV", i + 1);
      status = -1;
      strlib::AssignPadded(out, c == "SEC" ? NameAt(s.sec, sg) : "");
      continue;
    }
    if (c == "TYP") {
      strlib::AssignPadded(out, section(dir, adr).type);
      continue;
    }
    std::string name = NameAt(s.sec, sg);
    const std::string e = NameAt(s.se2, sg);
    if (strlib::UsedLen(e) > 0 && s.total > 0.0f && !(i == 0 && strlib::EqualFixed(strlib::kNulKept, e, "PIL-CONC"))) {
      float upto = 0.0f;
      // Adds up to the end of the segment to see whether the position lies there. With lengths 2
      // and 6, position 0.25 is in segment 1, which ends at 2 / 8 = 0.25, so the end section's
      // name is given; the 0.01 allows for rounded positions. Here sg is at least 1, as segment 0
      // has a blank end name and does not get this far.
      for (std::int32_t k = 1; k <= sg; ++k) upto += s.len[static_cast<std::size_t>(k - 1)];
      if (std::fabs(rel[static_cast<std::size_t>(i)] - upto / s.total) <= 0.01f) name = e;
    }
    strlib::AssignPadded(out, name);
  }
}

// Gives the number of entries in the field whose texts KGTMCM returns, so a caller can size its
// array first. A missing section is reported and counts as 0; there is no status.
void KGTMIV(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, std::span<std::int32_t> counts) {
  if (!strlib::EqualFixed(strlib::kNulKept, code, "NHS"))
    ProgrammingStop("KGTMIV", "Routine KGTMIV with a $$$ argument.", code,
                    "Program deliberetly crashed for traceback");
  const Segments s = Read(imem, true);
  const auto seg = SegmentsOf(imem, npos, rel);
  LastFind find;
  for (std::int32_t i = 0; i < npos && static_cast<std::size_t>(i) < counts.size(); ++i) {
    counts[static_cast<std::size_t>(i)] = 0;
    std::int32_t dir = 0, adr = -1;
    if (!find("SEC", NameAt(s.sec, seg[static_cast<std::size_t>(i)]), dir, adr)) {
      NotFound(false, "KGTMIV", i + 1);
      continue;
    }
    dbx::DirGuard g;
    g.set(dir);
    std::int32_t n = 0;
    const dbx::Fld& hsn = PropertyIn(dir).secHsn.get();
    ds::DEDYNV(hsn.tab, adr, hsn.fld, n);
    counts[static_cast<std::size_t>(i)] = std::max(n, 0);
  }
}

// Works as KGTMRM does, with nout as room on entry and count on return, but for integers and
// without a status: a missing section shows only in the message and its column of zeros.
void KGTMIM(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, std::int32_t& nout, std::span<std::int32_t> values) {
  const std::string c = strlib::Padded(code, 3);
  if (c != "CFL" && c != "FFL" && c != "ADD")
    ProgrammingStop("KGTMIM", "Routine KGTMIM with a $$$ argument.", code,
                    "Program deliberetly crashed for traceback");
  const std::int32_t imax = nout;
  const Segments s = Read(imem, true);
  const auto seg = SegmentsOf(imem, npos, rel);
  LastFind find;
  for (std::int32_t i = 0; i < npos; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(std::max(imax, 0));
    if (at >= values.size()) break;
    std::span<std::int32_t> col =
        values.subspan(at, std::min(values.size() - at, static_cast<std::size_t>(imax)));
    std::int32_t dir = 0, adr = -1;
    if (!find("SEC", NameAt(s.sec, seg[static_cast<std::size_t>(i)]), dir, adr)) {
      NotFound(false, "KGTMIM", i + 1);
      std::fill(col.begin(), col.end(), 0);
      continue;
    }
    dbx::DirGuard g;
    g.set(dir);
    PropertyHandles& h = PropertyIn(dir);
    auto v = dbx::GetDynInts((c == "CFL" ? h.secCfl : c == "FFL" ? h.secFfl : h.secAdd).get(), adr);
    // For this type the stored values are replaced by 3, while their number still comes from the
    // record; an empty list stays empty.
    if (c == "ADD" && strlib::EqualFixed(strlib::kNulKept, dbx::GetText(h.secTyp.get(), adr, 8), "GBARM"))
      std::fill(v.begin(), v.end(), 3);
    const std::int32_t count = static_cast<std::int32_t>(v.size());
    if (count > imax) TooLong("KGTMIM", count, imax, "Program deliberetly crashed for traceback");
    std::copy_n(v.begin(), std::min(v.size(), col.size()), col.begin());
    nout = count;
  }
}

void KGTMCM(std::string_view code, std::int32_t imem, std::int32_t npos, std::span<const float> rel,
            std::int32_t& count, ds::DsTexts names) {
  // Kept because count is overwritten at each position found, while the spacing of the columns
  // must stay that of the caller's array.
  const std::int32_t imax = count;
  if (!strlib::EqualFixed(strlib::kNulKept, code, "HSN"))
    ProgrammingStop("KGTMCM", "Routine KGTMCM with a $$$ argument.", code,
                    "Program deliberetly crashed for traceback");
  const Segments s = Read(imem, true);
  const auto seg = SegmentsOf(imem, npos, rel);
  LastFind find;
  const std::size_t len = static_cast<std::size_t>(std::max(names.len, 0));
  for (std::int32_t i = 0; i < npos; ++i) {
    std::int32_t dir = 0, adr = -1;
    // A section in neither directory leaves its column as it was.
    if (!find("SEC", NameAt(s.sec, seg[static_cast<std::size_t>(i)]), dir, adr)) continue;
    dbx::DirGuard g;
    g.set(dir);
    const auto v = dbx::GetDynTexts(PropertyIn(dir).secHsn.get(), adr, names.len);
    // Holds the number for the last position found. If no position is found, the caller gets back
    // the room it passed in.
    count = static_cast<std::int32_t>(v.size());
    if (count > imax) TooLong("KGTMCM", count, imax, "Program deliberetly crashed for traceback");
    for (std::size_t k = 0; k < v.size(); ++k) {
      // Texts are placed by position first and then by entry: with room for 10 texts of 8
      // characters, the fourth text of the second position starts at (1 * 10 + 3) * 8 = 104.
      const std::size_t at = (static_cast<std::size_t>(i) * static_cast<std::size_t>(imax) + k) * len;
      if (at + len > names.chars.size()) break;
      strlib::AssignPadded(names.chars.subspan(at, len), v[k]);
    }
  }
}

}  // namespace kolvanter::access
