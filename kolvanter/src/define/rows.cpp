// The dialog rows of the Define commands: fill, get and store by kind.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/define/rows.h"
#include "kolvanter/src/session/kvunit.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::define {

// The first matching row wins and case matters. With a count of 3, "YIELD" is compared as "YIE";
// padding gives a shorter text the same length before the comparison.
std::int32_t MenuCode(const Menu& menu, std::string_view text) {
  const std::string_view t = strlib::Trimmed(text);
  for (const Alt& a : menu.alts) {
    const bool match =
        menu.compare > 0
            ? strlib::Padded(t, static_cast<std::size_t>(menu.compare)) ==
                  strlib::Padded(a.text, static_cast<std::size_t>(menu.compare))
            : t == a.text;
    if (match) return a.code;
  }
  return menu.elseCode;
}

// A code without a row gets the menu's else text, so code 9 in the force component menu shows
// "MZ".
std::string_view MenuText(const Menu& menu, std::int32_t code) {
  for (const Alt& a : menu.alts)
    if (a.code == code) return a.shown.empty() ? a.text : a.shown;
  return menu.elseText;
}

namespace {

// The result has n elements whatever the setting holds, with zeros where nothing was read, so
// GetRow can index it by ident.
std::vector<float> StoredArray(std::string_view key, std::size_t n) {
  std::vector<float> v(n, 0.0f);
  std::int32_t got = static_cast<std::int32_t>(n), st = 0;
  setlb::DAGERA(key, static_cast<std::int32_t>(n), 1, got, v, st);
  return v;
}

}  // namespace

void FillRows(std::span<const Row> rows, int& status) {
  for (const Row& r : rows) {
    int st = 0;
    switch (r.kind) {
      case Kind::Real:
      case Kind::Degrees: {
        float v = 0.0f;
        setlb::DAGERC(r.key, v);
        if (r.kind == Kind::Degrees) v = v * 180.0f / numlb::kPiSingle;
        lorvix::XSPREA(r.ident, v, st);
        break;
      }
      case Kind::Integer:
      case Kind::Toggle:
      case Kind::Option: {
        std::int32_t v = 0;
        setlb::DAGEIC(r.key, v);
        if (r.kind == Kind::Integer) lorvix::XSPINT(r.ident, v, st);
        // Any nonzero setting shows as on, though GetRow gives back only 1 or 0.
        if (r.kind == Kind::Toggle) lorvix::XSPLOG(r.ident, strlib::ToLogical(v != 0), st);
        if (r.kind == Kind::Option) lorvix::XSPTXT(r.ident, MenuText(*r.menu, v), st);
        break;
      }
      case Kind::Switch:
        lorvix::XSPLOG(r.ident, session::kvunit.*r.flag, st);
        break;
      case Kind::RealArray: {
        std::vector<float> v(r.idents.size(), 0.0f);
        std::int32_t n = static_cast<std::int32_t>(v.size()), ast = 0;
        setlb::DAGERA(r.key, n, 1, n, v, ast);
        // The get may lower n to the number of elements found; fields beyond it are not put.
        for (std::int32_t k = 0; k < n; ++k) lorvix::XSPREA(r.idents[static_cast<std::size_t>(k)], v[static_cast<std::size_t>(k)], st);
        break;
      }
      case Kind::Text: {
        std::string t(static_cast<std::size_t>(r.length), ' ');
        setlb::DAGETC(r.key, t);
        lorvix::XSPTXT(r.ident, t, st);
        break;
      }
    }
    // Overwritten by every row, so a failed put does not stop the fill, and a later good one hides
    // its code.
    status = st;
  }
}

// Only reads; nothing is stored until PutRow.
Got GetRow(const Row& r) {
  Got g;
  switch (r.kind) {
    case Kind::Real:
    case Kind::Degrees:
      lorvix::XSGREA(r.ident, g.real, g.status);
      if (r.kind == Kind::Degrees) g.real = g.real * numlb::kPiSingle / 180.0f;
      break;
    case Kind::Integer:
      lorvix::XSGINT(r.ident, g.integer, g.status);
      break;
    case Kind::Toggle:
    case Kind::Switch: {
      strlib::Logical l = strlib::kFalse;
      lorvix::XSGLOG(r.ident, l, g.status);
      // A switch keeps the logical exactly as read because kvunit holds logicals, while a toggle
      // is reduced to the 1 or 0 of an integer setting.
      g.integer = r.kind == Kind::Switch ? l : (strlib::IsTrue(l) ? 1 : 0);
      break;
    }
    case Kind::Option: {
      strlib::FText<40> t;
      lorvix::XSGALT(r.ident, t.span(), g.status);
      // Without a text this may yield the else code, but any stays false then and PutRow drops it.
      g.integer = MenuCode(*r.menu, t.view());
      break;
    }
    case Kind::RealArray: {
      // Positions whose field holds no value keep what the setting holds.
      g.reals = StoredArray(r.key, r.idents.size());
      for (std::size_t k = 0; k < r.idents.size(); ++k) {
        float v = 0.0f;
        lorvix::XSGREA(r.idents[k], v, g.status);
        // any may already be true from an earlier field, so the caller must test status before
        // PutRow, as AcceptRows does.
        if (g.status < 0) return g;
        if (g.status == 0) {
          g.reals[k] = v;
          g.any = true;
        }
      }
      // Returns here because the common test at the end would judge the whole array by its last
      // field alone.
      return g;
    }
    case Kind::Text:
      break;
  }
  g.any = g.status == 0;
  return g;
}

void PutRow(const Row& r, const Got& g) {
  if (!g.any) return;
  switch (r.kind) {
    case Kind::Real:
    case Kind::Degrees:
      setlb::DACHRC(r.key, g.real);
      break;
    case Kind::Integer:
    case Kind::Toggle:
    case Kind::Option:
      setlb::DACHIC(r.key, g.integer);
      break;
    case Kind::Switch:
      session::kvunit.*r.flag = g.integer;
      break;
    case Kind::RealArray: {
      std::int32_t st = 0;
      // Writes the full array, including the positions GetRow took over unchanged from the
      // setting.
      setlb::DACHRA(r.key, static_cast<std::int32_t>(g.reals.size()), g.reals, 1, st);
      break;
    }
    case Kind::Text:
      break;
  }
}

// Gets and stores row by row, so rows before a failing one stay stored. A positive status means no
// value: that row is skipped and the loop goes on.
bool AcceptRows(std::span<const Row> rows, int& status) {
  for (const Row& r : rows) {
    const Got g = GetRow(r);
    status = g.status;
    if (g.status < 0) return false;
    PutRow(r, g);
  }
  return true;
}

}  // namespace kolvanter::define
