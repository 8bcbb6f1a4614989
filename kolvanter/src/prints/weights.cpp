// The frame of the weight reports (see weights.h).
#include "kolvanter/src/prints/weights.h"

#include <string>

#include "ds/settings/setlb.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints::weights {

namespace {

// Titles are handed over in a buffer of 72.
constexpr std::size_t kWeightTitleLen = 72;

}  // namespace

void DefineOnce(const Layout& layout, std::int32_t& status) {
  status = 0;
  int table = 0, s = 0;
  bool exists = false;
  zentax::PTRLIN();
  zentax::PTBTAB(layout.name, 3, table, exists, s);
  if (exists) return;
  zentax::PTFRFM(table, 10, 3, "E", 1, s);
  zentax::PTCWID(table, 8, s);
  zentax::PTTHLN(table, strlib::Padded(layout.title, kWeightTitleLen), s);
  zentax::PTNOMT(table, layout.nomenclature, s);
  zentax::PTBREC(table, s);
  for (const Field& f : layout.fields) {
    zentax::PTNFLD(table, 1, f.seq, f.heading, f.text, f.type, s);
    if (f.width > 0) zentax::PTDFLD(table, 1, f.seq, f.width, 0, s);
    if (f.dependent) zentax::PTLDEP(table, 1, f.seq, s);
  }
  int group = 0;
  zentax::PTDGRP(table, "Total", layout.groupText, group, s);
  for (int seq = layout.groupFirst; seq <= layout.groupLast; ++seq) zentax::PTGMEM(table, group, 1, seq, s);
  zentax::PTETAB(table, s);
  zentax::PTEREC(table, s);
  if (s != 0) status = -1;
}

bool Open(std::string_view name, int& table, int& s) {
  zentax::PTATAB(name, table, s);
  zentax::PTNOMP(table, s);
  return s == 0;
}

void PutReals(int table, int first, std::span<const float> v, int& s) {
  for (std::size_t k = 0; k < v.size(); ++k) zentax::PTPRVA(table, 1, first + static_cast<int>(k), v[k], s);
}

std::size_t Separator(std::size_t landscape, std::size_t portrait) {
  std::int32_t orient = 0;
  setlb::DAGEIC("PRINT ORIENT", orient);
  return orient == 1 ? landscape : portrait;
}

bool GrandTotal(int table, std::size_t length, int first, std::span<const float> sums, int& s) {
  if (frame::Line(table, std::string(length, '-'), s)) return true;
  zentax::PTPFTX(table, 1, 1, "Grand Total:", 2, s);
  PutReals(table, first, sums, s);
  zentax::PTWREC(table, s);
  if (frame::Stopped()) return true;
  return frame::Line(table, std::string(length, '='), s);
}

}  // namespace kolvanter::prints::weights
