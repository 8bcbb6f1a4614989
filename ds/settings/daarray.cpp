// Array settings: get, store or append, delete by pattern.  The values live
// in the dynamic-array field ARR of the integer, real and text array tables.
#include <algorithm>
#include <string>
#include <vector>

#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "startup/text/txtfix.h"

namespace setlb {

namespace {

const ArrayHandles& Table(Kind k) { return Handles().array[static_cast<int>(k)]; }

// The caller's values of one kind, and moving them to and from a field.
struct Values {
  Kind kind;
  std::span<std::int32_t> i;
  std::span<float> r;
  ds::DsTexts t;
};

void Move(std::int32_t iop, const ArrayHandles& h, std::int32_t rec, std::int32_t start,
          std::int32_t& n, const Values& v, std::int32_t offset) {
  switch (v.kind) {
    case Kind::Integer:
      ds::DEDYIA(iop, h.tab, rec, h.arr, start, n, v.i.subspan(static_cast<std::size_t>(offset)));
      break;
    case Kind::Real:
      ds::DEDYAR(iop, h.tab, rec, h.arr, start, n, v.r.subspan(static_cast<std::size_t>(offset)));
      break;
    default: {
      const auto from = static_cast<std::size_t>(offset) * static_cast<std::size_t>(v.t.len);
      ds::DEDYAC(iop, h.tab, rec, h.arr, start, n, ds::DsTexts{v.t.chars.subspan(from), v.t.len});
      break;
    }
  }
}

std::int32_t StoredLength(const ArrayHandles& h, std::int32_t rec) {
  std::int32_t nval1 = 0, nval2 = 0, nchr1 = 0, nchr2 = 0;
  ds::DEFLDL(h.tab, rec, h.arr, nval1, nval2, nchr1, nchr2);
  return std::max(nval1, 0);
}

void GetArray(Kind k, std::string_view key, std::int32_t nmax, std::int32_t first,
              std::int32_t& n, const Values& v, std::int32_t& status) {
  SettingsScope inside;
  status = 0;
  const std::int32_t f = std::max(1, first);
  const ArrayHandles& h = Table(k);
  const std::int32_t rec = FindKey(h.tab, h.key, key, kArrayKeyLen);
  if (rec == -1) {
    n = 0;
    status = -1;
    return;
  }
  const std::int32_t stored = StoredLength(h, rec);
  std::int32_t m = stored - f + 1;
  if (m < 1) {
    n = 0;
    return;
  }
  if (n > 0) m = std::min(m, n);
  if (m > nmax) {
    status = m - nmax;
    m = nmax;
  }
  if (m < 1) {
    n = 0;
    return;
  }
  if (k == Kind::Text)
    std::fill_n(v.t.chars.begin(), static_cast<std::size_t>(m) * static_cast<std::size_t>(v.t.len),
                ' ');
  std::int32_t got = m;
  Move(ds::JGET, h, rec, f, got, v, 0);
  n = m;
}

void PutArray(Kind k, std::string_view key, std::int32_t n, std::int32_t first, const Values& v,
              std::int32_t& status) {
  SettingsScope inside;
  SettingsChanged();
  status = 0;
  const ArrayHandles& h = Table(k);
  if (h.tab <= 0) {
    status = -1;
    return;
  }
  std::int32_t rec = FindKey(h.tab, h.key, key, kArrayKeyLen);
  if (rec == -1) {
    ds::DERECN(h.tab, rec, status);
    if (status != 0 || rec == -1) return;
    std::string fixed = FixKey(key, kArrayKeyLen);
    std::int32_t nchr = kArrayKeyLen;
    ds::DSCV01(ds::JPUT, h.tab, rec, h.key, fixed, nchr);
    std::int32_t nfl = 3;
    ds::DSIV01(ds::JPUT, h.tab, rec, h.nfl, nfl);
    if (n > 0) {
      std::int32_t count = n;
      Move(ds::JPUT, h, rec, 1, count, v, 0);
    }
    return;
  }
  if (n < 1) return;
  const std::int32_t stored = StoredLength(h, rec);
  if (first >= 1 && first <= stored) {
    if (first + n - 1 <= stored) {
      std::int32_t count = n;
      Move(ds::JPUT, h, rec, first, count, v, 0);
      return;
    }
    const std::int32_t over = stored - first + 1;
    std::int32_t count = over;
    Move(ds::JPUT, h, rec, first, count, v, 0);
    std::int32_t rest = n - over;
    Move(ds::JAPP, h, rec, 1, rest, v, over);
    return;
  }
  std::int32_t count = n;
  Move(ds::JAPP, h, rec, 1, count, v, 0);
}

}  // namespace

void DAGEIA(std::string_view key, std::int32_t nmax, std::int32_t first, std::int32_t& n,
            std::span<std::int32_t> iarr, std::int32_t& status) {
  nmax = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(iarr.size()));
  GetArray(Kind::Integer, key, nmax, first, n, Values{Kind::Integer, iarr, {}, {}}, status);
}

void DAGERA(std::string_view key, std::int32_t nmax, std::int32_t first, std::int32_t& n,
            std::span<float> rarr, std::int32_t& status) {
  nmax = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(rarr.size()));
  GetArray(Kind::Real, key, nmax, first, n, Values{Kind::Real, {}, rarr, {}}, status);
}

void DAGETA(std::string_view key, std::int32_t nmax, std::int32_t first, std::int32_t& n,
            std::span<char> tarr, std::int32_t tlen, std::int32_t& status) {
  if (tlen < 1) {
    n = 0;
    status = 0;
    return;
  }
  nmax = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(tarr.size()) / tlen);
  GetArray(Kind::Text, key, nmax, first, n, Values{Kind::Text, {}, {}, ds::DsTexts{tarr, tlen}},
           status);
}

void DACHIA(std::string_view key, std::int32_t n, std::span<const std::int32_t> iarr,
            std::int32_t first, std::int32_t& status) {
  n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(iarr.size()));
  std::vector<std::int32_t> copy(iarr.begin(), iarr.begin() + n);
  PutArray(Kind::Integer, key, n, first, Values{Kind::Integer, copy, {}, {}}, status);
}

void DACHRA(std::string_view key, std::int32_t n, std::span<const float> rarr, std::int32_t first,
            std::int32_t& status) {
  n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(rarr.size()));
  std::vector<float> copy(rarr.begin(), rarr.begin() + n);
  PutArray(Kind::Real, key, n, first, Values{Kind::Real, {}, copy, {}}, status);
}

void DACHTA(std::string_view key, std::int32_t n, std::string_view tarr, std::int32_t tlen,
            std::int32_t first, std::int32_t& status) {
  if (tlen < 1) {
    status = 0;
    return;
  }
  n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(tarr.size()) / tlen);
  std::string copy(tarr.substr(0, static_cast<std::size_t>(n) * static_cast<std::size_t>(tlen)));
  PutArray(Kind::Text, key, n, first, Values{Kind::Text, {}, {}, ds::DsTexts{copy, tlen}}, status);
}

void DADLRA(std::string_view key) {
  SettingsScope inside;
  const ArrayHandles& h = Table(Kind::Real);
  DADLKY(key, h.tab, h.key);
}

void DADLTA(std::string_view key) {
  SettingsScope inside;
  const ArrayHandles& h = Table(Kind::Text);
  DADLKY(key, h.tab, h.key);
}

namespace {

std::string KeyOf(std::int32_t idtab, std::int32_t idkey, std::int32_t rec) {
  std::string k(static_cast<std::size_t>(kArrayKeyLen), ' ');
  std::int32_t nchr = kArrayKeyLen;
  ds::DSCV01(ds::JGET, idtab, rec, idkey, k, nchr);
  return FixKey(k, kArrayKeyLen);
}

bool Matches(const std::string& key, const std::string& pattern) {
  return strlib::TXTWLD(key, kArrayKeyLen, pattern, kArrayKeyLen) != 0;
}

}  // namespace

void DADLKY(std::string_view pattern, std::int32_t idtab, std::int32_t idkey) {
  if (idtab <= 0 || idkey <= 0) return;
  SettingsChanged();
  std::string pat(static_cast<std::size_t>(kArrayKeyLen), ' ');
  strlib::AssignPadded(pat, pattern);
  strlib::TXTFMT(pat, "Upper");
  const std::size_t star = pat.find('*');
  const std::size_t amp = pat.find('&');
  const std::size_t wild = std::min(star, amp);
  if (wild == std::string::npos) {
    std::int32_t ipos = 0, rec = -1;
    ds::DSKEYC(idtab, idkey, pat, ipos, rec);
    if (rec != -1) ds::DERECD(idtab, rec);
    return;
  }
  if (wild == 0) {
    // Every record, fetching the next address before deleting the current.
    std::int32_t rec = -1;
    ds::DSADAD(idtab, ds::JALLNX, rec);
    while (rec != -1) {
      std::int32_t next = rec;
      ds::DSADAD(idtab, ds::JALLNX, next);
      if (Matches(KeyOf(idtab, idkey, rec), pat)) ds::DERECD(idtab, rec);
      rec = next;
    }
    return;
  }
  // A literal prefix: search the sorted key index from the prefix on, and
  // delete in batches, positioning again after each batch because deleting
  // moves the later index entries.
  const std::string prefix = pat.substr(0, wild);
  std::string start(static_cast<std::size_t>(kArrayKeyLen), ' ');
  std::copy(prefix.begin(), prefix.end(), start.begin());
  for (;;) {
    std::int32_t ipos = 0, found = -1;
    ds::DSKEYC(idtab, idkey, start, ipos, found);
    if (ipos < 1) return;
    std::int32_t nrec = 0;
    ds::DSNREC(idtab, nrec);
    std::vector<std::int32_t> noted;
    bool over = true;
    for (std::int32_t pos = ipos; pos <= nrec; ++pos) {
      std::int32_t rec = -1;
      ds::DSADIX(idtab, idkey, ds::JNONE, pos, rec);
      if (rec == -1) break;
      const std::string k = KeyOf(idtab, idkey, rec);
      if (Matches(k, pat)) {
        noted.push_back(rec);
      } else if (k.compare(0, prefix.size(), prefix) != 0) {
        break;
      }
      if (noted.size() == 20) {
        over = pos == nrec;
        break;
      }
    }
    for (std::int32_t rec : noted) ds::DERECD(idtab, rec);
    if (over || noted.empty()) return;
  }
}

}  // namespace setlb
