/*
 * Turns POS records into parallel arrays and back, and gives a member an edited copy of its
 * record. The length of the value array sets the number of positions: reading brings the other
 * arrays to it, and writing sizes the whole new record by it. RewritePositions chains the two,
 * with the caller's edit in between, and points MEM.FCK at the result last. The caller's
 * PositionCache carries the last copy from one member to the next.
 */
#include "kolvanter/src/access/posrec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

constexpr const char* kPositionFields[] = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC",
                                           "POS.SCF", "POS.FPD", "POS.FSF"};

// Cuts a longer array as well as extending a shorter one, so that one index serves every array of
// the record.
template <typename T>
void Fit(std::vector<T>& v, std::size_t n, const T& fill) {
  v.resize(n, fill);
}

std::string Joined(const std::vector<std::string>& v, std::size_t len) {
  std::string chars;
  for (const auto& t : v) chars += strlib::Padded(t, len);
  return chars;
}

}  // namespace

namespace {

// Resolved once per directory and schema: a selection's members are read
// one after the other.
struct PositionFields {
  dbx::Cached val{"POS.VAL"}, txt{"POS.TXT"}, cod{"POS.COD"}, snc{"POS.SNC"}, scf{"POS.SCF"}, fpd{"POS.FPD"},
      fsf{"POS.FSF"};
};
PositionFields positionFields;

}  // namespace

// A record number of 0 or less gives empty arrays, which WritePositions can turn into a valid,
// empty record. For a code-check list of three positions, SCF comes back as three times -1.
PositionArrays ReadPositions(std::int32_t rec) {
  PositionArrays p;
  if (rec <= 0) return p;
  PositionFields& h = positionFields;
  p.val = dbx::GetReals(h.val.get(), rec, session::kMaxPositions);
  const std::size_t n = p.val.size();
  p.txt = dbx::GetTexts(h.txt.get(), rec, session::kMaxPositions, kPosText);
  p.cod = dbx::GetTexts(h.cod.get(), rec, session::kMaxPositions, kPosCode);
  p.snc = dbx::GetTexts(h.snc.get(), rec, session::kMaxPositions, kPosText);
  p.scf = dbx::GetInts(h.scf.get(), rec, session::kMaxPositions);
  p.fpd = dbx::GetInts(h.fpd.get(), rec, session::kMaxPositions);
  p.fsf = dbx::GetReals(h.fsf.get(), rec, session::kMaxPositions);
  // A record whose fatigue arrays are shorter than its positions (a code
  // check list) gets the values a new position has.
  Fit(p.txt, n, std::string(kPosText, ' '));
  Fit(p.cod, n, std::string(kPosCode, ' '));
  Fit(p.snc, n, std::string(kPosText, ' '));
  Fit(p.scf, n, -1);
  Fit(p.fpd, n, -1);
  Fit(p.fsf, n, 0.0f);
  return p;
}

PositionArrays ReadPositionValues(std::int32_t rec, bool curves) {
  PositionArrays p;
  if (rec <= 0) return p;
  PositionFields& h = positionFields;
  p.val = dbx::GetReals(h.val.get(), rec, session::kMaxPositions);
  const std::size_t n = p.val.size();
  if (curves) {
    p.snc = dbx::GetTexts(h.snc.get(), rec, session::kMaxPositions, kPosText);
    Fit(p.snc, n, std::string(kPosText, ' '));
  } else {
    p.fsf = dbx::GetReals(h.fsf.get(), rec, session::kMaxPositions);
    Fit(p.fsf, n, 0.0f);
  }
  return p;
}

// Every array in P must have as many elements as P.val, because that count is used for all seven
// writes.
std::int32_t WritePositions(const PositionArrays& p, std::int32_t& st) {
  const std::int32_t n = static_cast<std::int32_t>(p.size());
  std::vector<std::int32_t> sizes, fields;
  for (const char* f : kPositionFields) {
    sizes.push_back(n);
    fields.push_back(dbx::Resolve(f).fld);
  }
  const dbx::Fld val = dbx::Resolve("POS.VAL");
  std::int32_t rec = -1;
  st = 0;
  ds::DSRECV(val.tab, static_cast<std::int32_t>(fields.size()), sizes, fields, rec, st);
  if (st != 0 || rec <= 0) {
    if (st == 0) st = rec;
    return -1;
  }
  // An empty record is a valid result, with nothing to write into it.
  if (n == 0) return rec;
  auto texts = [&](std::string_view name, const std::vector<std::string>& v, std::int32_t len) {
    const dbx::Fld f = dbx::Resolve(name);
    std::string chars = Joined(v, static_cast<std::size_t>(len));
    std::int32_t cnt = n, nchr = len;
    ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{chars, len}, n, cnt, nchr);
  };
  // V is a copy, so the database call does not work on the caller's constant arrays.
  auto ints = [&](std::string_view name, std::vector<std::int32_t> v) {
    const dbx::Fld f = dbx::Resolve(name);
    std::int32_t cnt = n;
    ds::DSIA01(ds::JPUT, f.tab, rec, f.fld, v, n, cnt);
  };
  auto reals = [&](std::string_view name, std::vector<float> v) {
    const dbx::Fld f = dbx::Resolve(name);
    std::int32_t cnt = n;
    ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, cnt);
  };
  texts("POS.TXT", p.txt, kPosText);
  texts("POS.COD", p.cod, kPosCode);
  reals("POS.VAL", p.val);
  ints("POS.SCF", p.scf);
  texts("POS.SNC", p.snc, kPosText);
  ints("POS.FPD", p.fpd);
  reals("POS.FSF", p.fsf);
  return rec;
}

// EDIT has to mean the same for all members handled with one cache, as a member that shares the
// last copy takes over its edit unseen. SLOT must be 0 or 1. If members 4 and 5 both refer to
// record 12, member 4 gets a copy, say 40, and member 5 is simply pointed at 40.
Rewrite RewritePositions(std::int32_t m, PositionCache& cache, int slot,
                         const std::function<void(PositionArrays&)>& edit, std::int32_t& st) {
  st = 0;
  const dbx::Fld fck = dbx::Resolve("MEM.FCK");
  const std::int32_t old = dbx::GetInt(fck, m);
  const auto k = static_cast<std::size_t>(slot);
  // The test on the written record keeps a fresh cache, whose READ is 0, from matching a member
  // that has no record yet.
  if (old == cache.read[k] && cache.written[k] > 0) {
    dbx::PutInt(fck, m, cache.written[k]);
    return Rewrite::Shared;
  }
  cache.read[k] = old;
  PositionArrays p = ReadPositions(old);
  edit(p);
  const std::int32_t rec = WritePositions(p, st);
  // The member still refers to its old record here, since MEM.FCK is changed only after a
  // successful write.
  if (rec <= 0) return Rewrite::Failed;
  cache.written[k] = rec;
  dbx::PutInt(fck, m, rec);
  return Rewrite::Copied;
}

}  // namespace kolvanter::access
