// The operation mechanics of the selection bodies and the record access
// they share.
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/select/selx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::select {
namespace {

// The field handles of these routines, kept in the selection library's shared area.
auto& kept = selstate.fields;

// Adds or removes the object by the operation; other texts change nothing.
void Apply(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
           std::int32_t tab, std::int32_t rec) {
  if (IsInclude(op))
    ds::DMADDO(iset, idir, idir2, tab, rec);
  else if (IsExclude(op))
    ds::DMREMO(iset, idir, idir2, tab, rec);
}

}  // namespace

// "Only" adds exactly as "Include" does; nothing in these helpers empties the selection set first.
bool IsInclude(std::string_view op) { return strlib::EqualFixed(strlib::kNulKept, op, "Include") || strlib::EqualFixed(strlib::kNulKept, op, "Only"); }
bool IsExclude(std::string_view op) { return strlib::EqualFixed(strlib::kNulKept, op, "Exclude"); }

// The handles are fetched anew on every call and returned by value, so a result kept across a
// change of directory still describes the old one.
Fields F() {
  return Fields{kept.jntXyz.get(), kept.jntNam.get(), kept.jntKey.get(), kept.jntMem.get(),
                kept.memJnt.get(), kept.memKey.get(), kept.memNam.get(), kept.memSta.get(),
                kept.memSec.get(), kept.memSe2.get(), kept.memMat.get(), kept.memLen.get()};
}

void TakeJoint(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
               std::int32_t rec, std::int32_t& status) {
  // The set is changed before the redraw, so the change stands even when KSJDIS comes back with
  // status 1. The name field serves only to give the table number.
  Apply(op, iset, idir, idir2, F().jntNam.tab, rec);
  KSJDIS(op, rec, status);
}

void TakeMember(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                std::int32_t rec, std::int32_t& status) {
  Apply(op, iset, idir, idir2, F().memNam.tab, rec);
  KSMDIS(op, rec, status);
}

// Coordinates that the read does not deliver stay 0, so two values 3 and 4 give (3, 4, 0).
std::array<float, 3> Position(std::int32_t ijnt) {
  const auto v = dbx::GetReals(F().jntXyz, ijnt, 3);
  std::array<float, 3> p{};
  for (std::size_t i = 0; i < v.size() && i < 3; ++i) p[i] = v[i];
  return p;
}

// Both outputs are written even on failure: a single stored value 5 gives j1 = 5, j2 = -1 and
// false.
bool Ends(std::int32_t imem, std::int32_t& j1, std::int32_t& j2) {
  const auto v = dbx::GetInts(F().memJnt, imem, 2);
  j1 = v.size() > 0 ? v[0] : -1;
  j2 = v.size() > 1 ? v[1] : -1;
  return j1 > 0 && j2 > 0;
}

// A negative key marks deletion. Key 0 counts as live, and so does every joint when the key field
// cannot be resolved.
bool JointDeleted(std::int32_t ijnt) {
  const dbx::Fld& k = F().jntKey;
  return k.ok() && dbx::GetInt(k, ijnt) < 0;
}

bool MemberDeleted(std::int32_t imem) {
  const dbx::Fld& k = F().memKey;
  return k.ok() && dbx::GetInt(k, imem) < 0;
}

void SayNumber(std::string_view text, int level, int value) {
  notika::MSGPUT(text);
  notika::MSGFIN(value);
  notika::MSGUSE(level);
}

int ReadReal(std::string_view ident, float& value) {
  int st = 0;
  // The store reads into a copy, so a failed read cannot disturb the caller's default.
  float v = value;
  lorvix::XSGREA(ident, v, st);
  if (st == 0) value = v;
  return st;
}

int ReadName(std::string_view ident, std::string& name) {
  name.assign(8, ' ');
  int st = 0;
  access::GTTXTR(ident, name, st);
  return st;
}

bool Blank(std::string_view s) {
  // The length 2 is needed: without it the set would end at the NUL and hold the blank alone. An
  // empty text counts as blank.
  return s.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

}  // namespace kolvanter::select
