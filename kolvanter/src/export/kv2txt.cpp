// The material stage of the export journal: the linear elastic isotropic
// materials of the current superelement against the results file's
// "MISOSEL" records.  MAT.PRO value k is value k + 2 of the record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/export/export.h"
#include "kolvanter/src/export/exportx.h"
#include "velkor/results/results.h"

namespace kolvanter::export_ {

namespace {

struct MaterialFields {
  dbx::Cached nam{"MAT.NAM"}, pro{"MAT.PRO"}, vis{"MAT.VIS"}, typ{"MAT.TYP"};
};
MaterialFields materialFields;

constexpr float kMaterialTolerance = 1e-5f;
// A material deleted by the material command.
constexpr std::int32_t kDeleted = 1;

std::string Constants(const std::array<float, 5>& p) {
  std::string s = "  ";
  for (float v : p) s += E12(v);
  return s;
}

}  // namespace

void KV2TXT(int& status) {
  status = 0;
  MaterialFields& h = materialFields;
  if (!h.nam.get().ok() || !h.pro.get().ok() || !h.vis.get().ok() || !h.typ.get().ok()) {
    Report("KV2TX: Error from KV2TXT");
    status = -1;
    return;
  }
  // Whether the file holds materials at all (the count's status): asked
  // at the first numbered material.
  constexpr int kNotAsked = 1;
  int table = kNotAsked;
  std::int32_t rec = -1;
  for (;;) {
    ds::DSADAD(h.nam.get().tab, ds::JALLNX, rec);
    if (rec <= 0) break;
    const std::string name = Left8(dbx::GetText(h.nam.get(), rec, 8));
    if (dbx::GetText(h.typ.get(), rec, 8) != "MISOSEL ") continue;
    if (dbx::GetInt(h.vis.get(), rec) == kDeleted) continue;
    std::array<float, 5> p{};
    const std::vector<float> pro = dbx::GetReals(h.pro.get(), rec, 5);
    std::copy(pro.begin(), pro.end(), p.begin());
    std::int32_t number = 0;
    if (!WholeNumber(name, number)) {
      Put("%% Material " + name + " must be created manually !! ");
      Put("%% No PROPERTY CONNECT MATERIAL written !");
      continue;
    }
    if (table == kNotAsked) LastReference("MISOSEL", table);
    // The file's materials carry no reference values: a material is found
    // by the number in its record, not by its place among the records.
    std::array<float, 20> r{};
    int st = table;
    if (st == 0) GETSCT("MISOSEL ", number, r, st);
    if (st < 0) {
      Report("KV2TXT: Error from QIFTOOL:");
      status = -1;
      return;
    }
    // A file without material records is not compared.
    if (table != 0) continue;
    if (st == velkor::kRsNoTable) {
      Put("  PROPERTY MATERIAL " + name + " LINEAR-ELASTIC");
      Put(Constants(p));
      Put("   END");
      continue;
    }
    bool differs = false;
    for (std::size_t k = 0; k < p.size(); ++k)
      differs = differs || std::fabs(p[k] - r[k + 2]) > kMaterialTolerance;
    if (!differs) continue;
    Put("  CHANGE MATERIAL " + name + " ");
    Put(" %%  LINEAR-ELASTIC");
    Put(Constants(p));
    Put("   END");
  }
}

}  // namespace kolvanter::export_
