// The model-database helpers that the application's libraries share: field
// handles resolved by name, the directory guard, typed reads and writes of
// one field of one record, the key look-ups and the walk over the records
// not deleted.
//
// Contract:
// - A field handle (Fld) holds the table and field numbers of a name in the
//   directory it was resolved in; fld 0 means the directory has no such
//   field, and every read through such a handle is the caller's to avoid
//   (the look-ups answer -1 for it).
// - A Cached handle resolves again whenever the current directory or the
//   schema generation changed, so that a routine that resolves "once"
//   still finds the fields after a directory with another layout (MAT and
//   SEC differ between directory 1 and a superelement directory) has
//   become current.  Every Cached handle resolves again after
//   ForgetCachedHandles(), which the session calls when it opens a
//   database.
// - A DirGuard restores, on every path out of its scope, the directory that
//   was current at its start, and selects a directory only when another one
//   is current.
// - Reads and writes work in the current directory; a text is blank-padded
//   or cut to the declared length; an array read returns at most MAX values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"

namespace kolvanter::dbx {


struct Fld {
  std::int32_t tab = 0, fld = 0, kind = -1;
  bool ok() const { return fld > 0; }
};

// Table and field of NAME in the current directory; fld 0 when absent.
inline Fld Resolve(std::string_view name) {
  Fld h;
  std::int32_t e = 0;
  ds::DSFLID(name, h.tab, h.fld, h.kind, e);
  if (e != 0) h = Fld{};
  return h;
}

// The shared area of the helpers: the count of times every Cached handle
// was forgotten.
struct DbxState {
  std::uint32_t forgotten = 0;
};
inline DbxState dbxState;

// Every Cached handle resolves again at its next use: another database
// was opened, or a test starts afresh.
inline void ForgetCachedHandles() { ++dbxState.forgotten; }
inline void DbxResetForTest() { ForgetCachedHandles(); }

// What handles were resolved under: the current directory, the schema
// generation and the count of ForgetCachedHandles().  Renew answers true
// when they must be resolved again, and stamps them with the state now;
// a group of handles resolved together checks the state once for all.
struct HandleStamp {
  std::int32_t dir = -1;
  std::uint32_t gen = 0, forgotten = 0;
  bool valid = false;
};
bool Renew(HandleStamp& stamp);

// A handle kept between calls, resolved again whenever the current
// directory or the schema generation changed, and after
// ForgetCachedHandles().  A handle is a constant of the routine that owns
// it; the state it keeps is a cache, forgotten by forget() too.
class Cached {
 public:
  explicit constexpr Cached(std::string_view name) : name_(name) {}
  const Fld& get();
  void forget() { stamp_.valid = false; }

 private:
  std::string_view name_;
  Fld h_{};
  HandleStamp stamp_{};
};

// The directory current at entry, selected again when the guard ends.
// The directory is selected only when it is not current already, so that
// a routine that never left its directory selects nothing.
class DirGuard {
 public:
  DirGuard();
  ~DirGuard();
  DirGuard(const DirGuard&) = delete;
  DirGuard& operator=(const DirGuard&) = delete;
  std::int32_t saved() const { return saved_; }
  // Select directory DIR of the database of the entry, when it is not current.
  void set(std::int32_t dir);

 private:
  std::int32_t unit_ = 0, saved_ = 0;
};

// The number of the current directory; 0 when none is.
std::int32_t CurrentDir();

// ---- one field of one record --------------------------------------------------

inline std::int32_t GetInt(const Fld& h, std::int32_t rec) {
  std::int32_t v = 0;
  ds::DSIV01(ds::JGET, h.tab, rec, h.fld, v);
  return v;
}
inline void PutInt(const Fld& h, std::int32_t rec, std::int32_t v) {
  ds::DSIV01(ds::JPUT, h.tab, rec, h.fld, v);
}
inline float GetReal(const Fld& h, std::int32_t rec) {
  float v = 0.0f;
  ds::DSRV01(ds::JGET, h.tab, rec, h.fld, v);
  return v;
}
inline void PutReal(const Fld& h, std::int32_t rec, float v) {
  ds::DSRV01(ds::JPUT, h.tab, rec, h.fld, v);
}
inline std::string GetText(const Fld& h, std::int32_t rec, std::size_t len) {
  std::string t(len, ' ');
  std::int32_t n = static_cast<std::int32_t>(len);
  ds::DSCV01(ds::JGET, h.tab, rec, h.fld, t, n);
  return t;
}
inline void PutText(const Fld& h, std::int32_t rec, std::string_view value, std::size_t len) {
  std::string t(len, ' ');
  std::copy_n(value.begin(), std::min(len, value.size()), t.begin());
  std::int32_t n = static_cast<std::int32_t>(len);
  ds::DSCV01(ds::JPUT, h.tab, rec, h.fld, t, n);
}

// The values of a fixed or variable-length array field (at most MAX).
inline std::vector<std::int32_t> GetInts(const Fld& h, std::int32_t rec, std::int32_t max) {
  std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
  ds::DSFLDL(h.tab, rec, h.fld, n1, n2, c1, c2);
  std::vector<std::int32_t> v(static_cast<std::size_t>(std::max({n1, max, 1})), 0);
  std::int32_t n = 0;
  ds::DSIA01(ds::JGET, h.tab, rec, h.fld, v, static_cast<std::int32_t>(v.size()), n);
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, max)));
  return v;
}
inline std::vector<float> GetReals(const Fld& h, std::int32_t rec, std::int32_t max) {
  std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
  ds::DSFLDL(h.tab, rec, h.fld, n1, n2, c1, c2);
  std::vector<float> v(static_cast<std::size_t>(std::max({n1, max, 1})), 0.0f);
  std::int32_t n = 0;
  ds::DSRA01(ds::JGET, h.tab, rec, h.fld, v, static_cast<std::int32_t>(v.size()), n);
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, max)));
  return v;
}
// Texts of LEN characters of an array field, one string each.
inline std::vector<std::string> GetTexts(const Fld& h, std::int32_t rec, std::int32_t max,
                                         std::int32_t len) {
  std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
  ds::DSFLDL(h.tab, rec, h.fld, n1, n2, c1, c2);
  const std::int32_t room = std::max({n1, max, 1});
  std::string chars(static_cast<std::size_t>(room * len), ' ');
  std::int32_t n = 0, nchr = len;
  ds::DSCA01(ds::JGET, h.tab, rec, h.fld, ds::DsTexts{chars, len}, room, n, nchr);
  std::vector<std::string> v;
  for (std::int32_t i = 0; i < std::clamp(n, 0, max); ++i)
    v.push_back(chars.substr(static_cast<std::size_t>(i * len), static_cast<std::size_t>(len)));
  return v;
}

// Dynamic arrays: every value.
inline std::vector<float> GetDynReals(const Fld& h, std::int32_t rec) {
  std::int32_t n = 0;
  ds::DEDYNV(h.tab, rec, h.fld, n);
  std::vector<float> v(static_cast<std::size_t>(std::max(n, 1)), 0.0f);
  if (n <= 0) return {};
  ds::DEDYAR(ds::JGET, h.tab, rec, h.fld, 0, n, v);
  v.resize(static_cast<std::size_t>(std::max(n, 0)));
  return v;
}
inline std::vector<std::int32_t> GetDynInts(const Fld& h, std::int32_t rec) {
  std::int32_t n = 0;
  ds::DEDYNV(h.tab, rec, h.fld, n);
  std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 1)), 0);
  if (n <= 0) return {};
  ds::DEDYIA(ds::JGET, h.tab, rec, h.fld, 0, n, v);
  v.resize(static_cast<std::size_t>(std::max(n, 0)));
  return v;
}
inline std::vector<std::string> GetDynTexts(const Fld& h, std::int32_t rec, std::int32_t len) {
  std::int32_t n = 0;
  ds::DEDYNV(h.tab, rec, h.fld, n);
  if (n <= 0) return {};
  std::string chars(static_cast<std::size_t>(n * len), ' ');
  ds::DEDYAC(ds::JGET, h.tab, rec, h.fld, 0, n, ds::DsTexts{chars, len});
  std::vector<std::string> v;
  for (std::int32_t i = 0; i < n; ++i)
    v.push_back(chars.substr(static_cast<std::size_t>(i * len), static_cast<std::size_t>(len)));
  return v;
}
// Replace every value of a dynamic array (an empty list clears it).
inline void PutDynReals(const Fld& h, std::int32_t rec, std::span<float> v) {
  ds::DEDYCL(h.tab, rec, h.fld);
  if (v.empty()) return;
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DEDYAR(ds::kDynReplace, h.tab, rec, h.fld, 1, n, v);
}
inline void PutDynInts(const Fld& h, std::int32_t rec, std::span<std::int32_t> v) {
  ds::DEDYCL(h.tab, rec, h.fld);
  if (v.empty()) return;
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DEDYIA(ds::kDynReplace, h.tab, rec, h.fld, 1, n, v);
}
inline void PutDynTexts(const Fld& h, std::int32_t rec, std::span<char> chars, std::int32_t len,
                        std::int32_t n) {
  ds::DEDYCL(h.tab, rec, h.fld);
  if (n <= 0) return;
  ds::DEDYAC(ds::kDynReplace, h.tab, rec, h.fld, 1, n, ds::DsTexts{chars, len});
}

// The two values of a pair field of record REC (one per member end, or a
// joint's chord pair), FILL for any that is not stored.
inline std::array<std::int32_t, 2> GetPair(const Fld& h, std::int32_t rec, std::int32_t fill) {
  auto v = GetInts(h, rec, 2);
  v.resize(2, fill);
  return {v[0], v[1]};
}
inline void PutPair(const Fld& h, std::int32_t rec, std::array<std::int32_t, 2> v) {
  std::int32_t n = 2;
  ds::DSIA01(ds::JPUT, h.tab, rec, h.fld, v, 2, n);
}

// The record whose text key holds NAME; -1 when none (or no such field).
inline std::int32_t FindByName(const Fld& key, std::string_view name) {
  if (!key.ok()) return -1;
  std::int32_t ipos = 0, rec = -1;
  ds::DSKEYC(key.tab, key.fld, name, ipos, rec);
  return rec;
}

// The record whose integer key holds NUMBER; -1 when none (or no such
// field).
inline std::int32_t FindByNumber(const Fld& key, std::int32_t number) {
  if (!key.ok()) return -1;
  std::int32_t ipos = 0, rec = -1;
  ds::DSKEYI(key.tab, key.fld, number, ipos, rec);
  return rec;
}

// The next record of the table after CURSOR (-1: the first) that is not
// deleted by its session index KEY; -1 after the last.
inline std::int32_t NextRecord(const Fld& key, std::int32_t tab, std::int32_t& cursor) {
  for (;;) {
    ds::DSADAD(tab, ds::JALLNX, cursor);
    if (cursor <= 0) {
      cursor = -1;
      return -1;
    }
    if (!key.ok() || GetInt(key, cursor) >= 0) return cursor;
  }
}

}  // namespace kolvanter::dbx
