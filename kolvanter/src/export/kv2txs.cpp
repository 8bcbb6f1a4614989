// The section stage of the export journal, and the search of a section
// record of the results file by its geometry number.
//
// A section that came from the results file without a name carries its
// geometry number as its name: only such sections are compared with the
// file.  SEC.GEO value k is value k + 2 of the file's record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/export/export.h"
#include "kolvanter/src/export/exportx.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"

namespace kolvanter::export_ {

namespace {

struct SectionFields {
  dbx::Cached typ{"SEC.TYP"}, nam{"SEC.NAM"}, geo{"SEC.GEO"};
};
SectionFields sectionFields;

constexpr int kSectionValues = 20;
// Dimensions that differ by no more than this are the same.
constexpr float kSectionTolerance = 1e-5f;

using Values = std::array<float, kSectionValues>;

// Value K (from 1) of V.
float At(const Values& v, int k) { return v[static_cast<std::size_t>(k - 1)]; }

void Manual(const std::string& name) {
  Put("%% Section " + name + " must be created manually !! ");
  Put("%% No PROPERTY CONNECT SECTION written !");
}

void ChangedType(const std::string& name, const std::string& type) {
  Put("%% Section " + name + " has changed type: not " + type + " anymore");
  Put("%% No action taken ! ");
}

// Whether any of the dimensions FIRST to LAST of G differs from the
// record's (R value k + 2).
bool Differs(const Values& g, const Values& r, int first, int last) {
  for (int k = first; k <= last; ++k)
    if (std::fabs(At(g, k) - At(r, k + 2)) > kSectionTolerance) return true;
  return false;
}

// The line of the values K... of V, each after one blank.
std::string Reals(const Values& v, std::initializer_list<int> ks) {
  std::string s;
  for (int k : ks) s += E12(At(v, k));
  return s;
}

void NewSection(const std::string& name, const std::string& type, const Values& g) {
  const std::string head = "  PROPERTY SECTION " + name + " ";
  if (type == "GPIPE   ") {
    Put(head + "PIPE");
    Put("  " + Reals(g, {2, 3}) + " 1.0   1.0");
  } else if (type == "GIORH   " || type == "GIORHR  ") {
    Put(head + "I" + Reals(g, {1, 3}));
    Put("  " + Reals(g, {4, 2, 5, 6, 7, 8}));
  } else if (type == "GBOX    ") {
    Put(head + "BOX" + Reals(g, {1, 5}));
    Put("  " + Reals(g, {4, 2, 3, 6, 7}));
  } else {
    return Manual(name);
  }
  Put("   END");
}

// The comparison of numbered section NAME (geometry number NUMBER) of
// type TYPE with its record in the file.
void Compare(const std::string& name, const std::string& type, std::int32_t number, const Values& g) {
  Values r{};
  int st = 0;
  const std::string head = "  CHANGE SECTION " + name + " ";
  if (type == "GPIPE   ") {
    GETSCT("GPIPE   ", number, r, st);
    if (st != 0) return ChangedType(name, type);
    if (!Differs(g, r, 2, 3)) return;
    Put(head);
    Put("  " + Reals(g, {2, 3}) + F3(At(r, 6), 5) + F3(At(r, 7), 5));
  } else if (type == "GIORH   " || type == "GIORHR  ") {
    GETSCT("GIORH   ", number, r, st);
    if (st != 0) GETSCT("GIORHR  ", number, r, st);
    if (st != 0) return ChangedType(name, type);
    if (!Differs(g, r, 1, 6)) return;
    Put(head + Reals(g, {1, 3}));
    Put("  " + Reals(g, {4, 2, 5, 6}) + Reals(r, {9, 10}));
  } else if (type == "GBOX    ") {
    GETSCT("GBOX    ", number, r, st);
    if (st != 0) return ChangedType(name, type);
    if (!Differs(g, r, 1, 5)) return;
    Put(head + Reals(g, {1, 5}));
    Put("  " + Reals(g, {4, 2, 3}) + Reals(r, {8, 9}));
  } else {
    Put("%% Section " + name + " not compared against result file !! ");
    return;
  }
  Put("   END");
}

}  // namespace

void GETSCT(std::string_view type, std::int32_t number, std::span<float> values, int& status) {
  std::fill(values.begin(), values.end(), 0.0f);
  status = 0;
  const auto failed = [&] {
    // Told at once: left in the buffer it would go out with whatever
    // message came next.
    Report("GETSCT: Error from QIFTOOL:");
    status = -1;
  };
  int nrec = 0, nref = 0, e = 0;
  std::array<int, 3> high{};
  velkor::GNRC73(type, nrec, high, nref, e);
  if (e == velkor::kRsNoTable) {
    status = velkor::kRsNoTable;
    return;
  }
  if (e < 0) return failed();
  velkor::SPOS73(type, 0, e);
  if (e < 0) return failed();
  strlib::FText<8> group(type);
  std::array<float, kSectionValues> buf{};
  for (int i = 0; i < nrec; ++i) {
    buf.fill(0.0f);
    int nwg = 0;
    velkor::GREC73(group.span(), nwg, buf, kSectionValues, e);
    if (e < 0) return failed();
    // The records of the type have run out before the count.
    if (e == velkor::kRsEndOfGroup) break;
    if (static_cast<std::int32_t>(std::lround(buf[1])) == number) {
      std::copy_n(buf.begin(), std::min(values.size(), buf.size()), values.begin());
      return;
    }
  }
  status = velkor::kRsNoTable;
}

void KV2TXS(int& status) {
  status = 0;
  SectionFields& h = sectionFields;
  if (!h.typ.get().ok() || !h.nam.get().ok() || !h.geo.get().ok()) {
    Report("KV2TX: Error from KV2TXS");
    status = -1;
    return;
  }
  std::int32_t rec = -1;
  for (;;) {
    ds::DSADAD(h.nam.get().tab, ds::JALLNX, rec);
    if (rec <= 0) break;
    const std::string name = Left8(dbx::GetText(h.nam.get(), rec, 8));
    const std::string type = dbx::GetText(h.typ.get(), rec, 8);
    Values g{};
    const std::vector<float> geo = dbx::GetDynReals(h.geo.get(), rec);
    std::copy_n(geo.begin(), std::min(geo.size(), g.size()), g.begin());
    std::int32_t number = 0;
    if (!WholeNumber(name, number)) {
      // Cone sections are made by the program itself.
      if (name.starts_with("C1_") || name.starts_with("C2_")) continue;
      Manual(name);
      continue;
    }
    Values r{};
    int st = 0;
    GETSCT("GBEAMG  ", number, r, st);
    if (st == velkor::kRsNoTable) {
      NewSection(name, type, g);
    } else if (st == 0) {
      Compare(name, type, number, g);
    }
  }
}

}  // namespace kolvanter::export_
