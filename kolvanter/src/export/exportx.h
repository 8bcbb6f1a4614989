// What the stages of the export journal share: the journal's line forms
// (names and numbers as the frame modeller reads them), the interface
// records read into a buffer that never shows stale words, a member's
// element list, and the look-up of a member concept by name.  Internal to
// the export journal.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::export_ {

// ---- journal lines ----------------------------------------------------------

// One line on the journal unit, trailing blanks kept.
void Put(std::string_view line);
// One blank and V in E12.5 (" 0.12000E+01"), the form of every real.
std::string E12(float v);
// One blank and V in Fw.3: shear factors F5.3, buckling factors F6.3.
std::string F3(float v, int w);
// NAME moved to its left edge and cut or padded to 8 characters.
std::string Left8(std::string_view name);
// NUMBER written left-justified in 8 characters.
std::string Number8(std::int32_t number);
// NUMBER written right-justified in 8 characters, as the model database
// keeps names made of numbers.
std::string RightNumber8(std::int32_t number);
// True when NAME reads as a whole number (a fraction or no number at all
// is not one); VALUE the number.
bool WholeNumber(std::string_view name, std::int32_t& value);

// The message TEXT at level 1.
void Report(std::string_view text);

// ---- interface records -------------------------------------------------------

// One record as read: value k of the record (word 1 its length) is at(k).
// Values past the words delivered read as 0.
struct QifRecord {
  std::vector<float> w;
  int n = 0;  // words delivered
  float at(int k) const {
    return k >= 1 && k <= n && static_cast<std::size_t>(k) <= w.size() ? w[static_cast<std::size_t>(k - 1)]
                                                                        : 0.0f;
  }
  std::int32_t iat(int k) const { return static_cast<std::int32_t>(std::lround(at(k))); }
};
// The record of GROUP with reference value REF; the read's status, with a
// record cut to the buffer (7304) counted as read.
int ReadQif(std::string_view group, std::int32_t ref, QifRecord& r);
// The geometry number of an element's "GELREF1" record: that of its first
// node when the element has one per node.
inline std::int32_t GeometryNumber(const QifRecord& gelref) {
  return gelref.iat(10) < 0 ? gelref.iat(14) : gelref.iat(10);
}
// The highest reference value to try when GROUP's records are visited by
// reference: the record count, or the highest reference in use when the
// numbers leave gaps.  STATUS the count's.
std::int32_t LastReference(std::string_view group, int& status);

// ---- members ------------------------------------------------------------------

// MEM.TYP of a member transferred from one beam element (named after it)
// and of one built by the member command from a line of beam elements.
inline constexpr std::int32_t kTransferredBeam = 15, kBuiltMember = 99;
// Entries along a member: its segments and the two end segments.
inline constexpr std::int32_t kMemberEntries = session::kMaxSegments + 2;

// Whether every handle names a field of the current directory.
bool Resolved(std::initializer_list<dbx::Cached*> handles);

// A member's elements in member order (internal numbers with the sign of
// their direction), one per element, with the element's length and the
// member entry at which it starts.
struct MemberElements {
  std::vector<std::int32_t> ids;
  std::vector<float> lengths;
  std::vector<std::int32_t> entries;
};
MemberElements Elements(std::int32_t mem);

// The member concept of the results file whose name is the member name
// NAME (8 characters, left-justified); CONCEPTNO its number, -1 when none
// (also when the file holds no concept).  -1 after a read failure, which
// is reported as WHO ": Error from QIFTOOL:"; else 0.
int FindConcept(std::string_view name, std::string_view who, std::int32_t& conceptNo);

}  // namespace kolvanter::export_
