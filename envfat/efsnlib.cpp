// The built-in SN curves that every new model database starts with, and the
// test whether a name is one of the 70 curves of the four older groups.
// Every built-in curve, those of the 2010 group too, holds its reference and
// smallest thickness in metres; a caller that brings them to the model's
// length unit knows a built-in curve by its type, not by this test alone.
//
// A built-in curve is an ordinary SNC record whose type is its library
// group, which begins with "LIBRARY".  Each writer stops at the first curve
// whose name exists or whose record cannot be created; the curves before it
// stay.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efsnc.h"
#include "envfat/efsndata.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace sealb {
namespace {

constexpr std::string_view kHorisontal = "Horisontal tail";
constexpr std::string_view kArbitrary = "Arbitrary tail";
constexpr std::string_view kAlignedFirst = "Aligned with first";
constexpr std::string_view kAlignedSecond = "Aligned with second";
constexpr std::string_view kGroup2010 = "LIBRARY-RYXRPC203-2010";

// One curve as it is stored.
struct Stored {
  strlib::FText<16> name;
  strlib::FText<72> text, type;
  std::string_view opt1, opt2;
  std::array<float, kSnParams> par{};
  std::array<float, kSnThick> thi{};
  float slk = 0.0f;
};

enum class Writer { Older, Y2010 };

// The description with its units text from column COLUMN (from 1).
strlib::FText<72> Description(std::string_view text, std::size_t column, std::string_view units) {
  strlib::FText<72> t(text);
  std::copy(units.begin(), units.end(), t.c.begin() + static_cast<std::ptrdiff_t>(column - 1));
  return t;
}

Stored FromOlder(const SnSource1& s) {
  Stored c;
  c.name.assign(s.name);
  c.text = Description(s.text, 46, "(Units: N/m^2)");
  c.type.assign(s.group);
  c.par[0] = s.m0;
  c.par[1] = s.s0;
  c.par[2] = s.logn0;
  c.par[3] = s.logn0 + s.m0 * std::log10(s.s0);
  if (s.m1 == 0.0f) {
    c.opt1 = kHorisontal;
  } else if (s.sp > 0.0f) {
    c.opt1 = kArbitrary;
    c.par[4] = s.m1;
    c.par[7] = s.lognp + s.m1 * std::log10(s.sp);
  } else {
    c.opt1 = kAlignedFirst;
    c.par[4] = s.m0;
    c.par[7] = c.par[3];
  }
  c.opt2 = kAlignedSecond;
  c.thi = {s.tref, s.tcut, s.texp};
  c.slk = s.slk;
  return c;
}

// A curve of the 2010 group from its values for stress ranges in N/mm^2.
Stored From2010(std::string_view name, std::string_view text, float m0, float logn0, float loga0,
                float m1, float loga1, float tref, float tcut, float texp) {
  Stored c;
  c.name.assign(name);
  c.text = Description(text, 38, "RYX-RP-C203-2010 (N/m^2)");
  c.type.assign(kGroup2010);
  const float a0 = loga0 + 6.0f * m0;
  c.par[0] = m0;
  c.par[1] = std::pow(10.0f, (a0 - logn0) / m0);
  c.par[2] = logn0;
  c.par[3] = a0;
  if (m1 > 0.0f) {
    c.opt1 = kArbitrary;
    c.par[4] = m1;
    c.par[7] = loga1 + 6.0f * m1;
  } else {
    c.opt1 = kHorisontal;
  }
  c.opt2 = kAlignedSecond;
  c.thi = {tref, tcut, texp};
  return c;
}

void ReportExists(Writer w, const Stored& c, std::string_view type) {
  if (w == Writer::Older) {
    notika::MSGPUT("SN-curve $$$$$$$$$$$$ already exists");
    notika::MSGPUT("of type: $$$$$$$$$$$$$$$$");
    notika::MSGFTX(c.name.view());
    notika::MSGFTX(type);
  } else {
    notika::MSGPUT("SN-curve");
    notika::MSGADT(1, c.name.trimmed());
    notika::MSGADT(1, "already exists of type:");
    notika::MSGADT(1, Stripped(type));
  }
  notika::MSGUSE(2);
}

void ReportRefused(Writer w, const Stored& c, std::int32_t istat) {
  if (w == Writer::Older) {
    notika::MSGPUT("Cannot establish SN-curve $$$$$$$$$$$$$$$ status $$$$$$$$");
    notika::MSGFTX(c.name.view());
    notika::MSGFIN(istat);
  } else {
    notika::MSGPUT("Cannot establish SN-curve");
    notika::MSGADT(1, c.name.trimmed());
    notika::MSGADT(1, "status");
    notika::MSGADI(1, istat);
  }
  notika::MSGUSE(2);
}

// False when the curve was not written (reported).
bool Write(Writer w, const SncHandles& h, Stored& c) {
  std::int32_t rec = SncFind(h, c.name.view());
  if (rec != -1) {
    strlib::FText<72> type;
    std::int32_t nchr = 72;
    ds::DSCV01(ds::JGET, h.tab, rec, h.typ, type.span(), nchr);
    ReportExists(w, c, type.view());
    return false;
  }
  std::int32_t istat = 0;
  ds::DSRECN(h.tab, rec, istat);
  if (istat != 0 || rec == -1) {
    ReportRefused(w, c, istat);
    return false;
  }
  std::int32_t n16 = 16, n72 = 72, n72b = 72;
  ds::DSCV01(ds::JPUT, h.tab, rec, h.nam, c.name.span(), n16);
  ds::DSCV01(ds::JPUT, h.tab, rec, h.txt, c.text.span(), n72);
  ds::DSCV01(ds::JPUT, h.tab, rec, h.typ, c.type.span(), n72b);
  // The option texts go into the field's 72-character elements blank-padded.
  std::array<char, 144> opts;
  strlib::AssignPadded(std::span<char>(opts.data(), 72), c.opt1);
  strlib::AssignPadded(std::span<char>(opts.data() + 72, 72), c.opt2);
  std::int32_t narr = 2, nchr = 72;
  ds::DSCA01(ds::JPUT, h.tab, rec, h.opt, ds::DsTexts{opts, 72}, 2, narr, nchr);
  std::int32_t npar = kSnParams, nthi = kSnThick;
  ds::DSRA01(ds::JPUT, h.tab, rec, h.par, c.par, kSnParams, npar);
  ds::DSRA01(ds::JPUT, h.tab, rec, h.thi, c.thi, kSnThick, nthi);
  if (h.slkFound) ds::DSRV01(ds::JPUT, h.tab, rec, h.slk, c.slk);
  return true;
}

}  // namespace

void EFSNL1(std::int32_t& status) {
  status = 0;
  SncHandles h;
  if (!SncResolve(h)) {
    status = -1;
    return;
  }
  for (const SnSource1& s : SnLibrary1()) {
    Stored c = FromOlder(s);
    if (!Write(Writer::Older, h, c)) {
      status = -1;
      return;
    }
  }
}

void EFSNL2(std::int32_t& status) {
  status = 0;
  SncHandles h;
  if (!SncResolve(h)) {
    status = -1;
    return;
  }
  struct Kind {
    std::string_view suffix, text, textT;
  };
  static constexpr Kind kKinds[] = {
      {"-AIR", "-curve air weld connection", "-curve air tubular joint"},
      {"-SEACP", "-curve sea cathodic protection", "-curve sea cathodic protection"},
      {"-SEAFC", "-curve sea free corrosion", "-curve sea free corrosion"},
  };
  for (int k = 0; k < 3; ++k) {
    for (const SnClass2010& s : SnClasses2010()) {
      const Kind& kind = kKinds[k];
      const std::string name = "RYX2010_" + std::string(s.cls) + std::string(kind.suffix);
      const std::string text = std::string(s.cls) + std::string(s.cls == "T" ? kind.textT : kind.text);
      Stored c = k == 0   ? From2010(name, text, s.m0, 7, s.logaAir, 5, s.loga1, s.tref, s.tcut, s.texp)
                 : k == 1 ? From2010(name, text, s.m0, 6, s.logaCp, 5, s.loga1, s.tref, s.tcut, s.texp)
                          : From2010(name, text, 3, 7, s.logaFc, 3, s.logaFc, s.tref, s.tcut, s.texp);
      if (!Write(Writer::Y2010, h, c)) {
        status = -1;
        return;
      }
    }
  }
  for (const SnSource2& s : SnFurther2010()) {
    Stored c = From2010(s.name, s.text, s.m0, s.logn0, s.loga0, s.m1, s.loga1, s.tref, s.tcut, s.texp);
    if (!Write(Writer::Y2010, h, c)) {
      status = -1;
      return;
    }
  }
}

strlib::Logical EFSNLB(std::string_view name) {
  // The curves of these four groups, in the order of the table.
  static constexpr std::string_view kGroups[] = {"LIBRARY-NORSOK", "LIBRARY-HSE", "LIBRARY-DOE",
                                                 "LIBRARY-ABS"};
  for (const SnSource1& s : SnLibrary1()) {
    if (std::find(std::begin(kGroups), std::end(kGroups), s.group) == std::end(kGroups)) continue;
    if (strlib::EqualFixed(name, s.name)) return strlib::kTrue;
  }
  return strlib::kFalse;
}

}  // namespace sealb
