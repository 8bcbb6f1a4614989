// Set-up of the export journal tests: a model database with one
// superelement (directory 2 current) and a results interface file written
// in the test, the journal switch on, the print-file prefix in the test's
// folder, and builders of the sections, materials and members the stages
// compare with the file.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"
#include "velkor/results/results.h"

namespace exptest {

namespace dbx = kolvanter::dbx;

// The journal's unit, the shared dump unit.
inline constexpr int kJournalUnit = 89;

class ExportTest : public acctest::ModelResults {
 protected:
  void SetUp() override {
    ModelResults::SetUp();
    kolvanter::session::kvunit.scratch2 = kJournalUnit;
    kolvanter::session::kvunit.exportJournal = strlib::kTrue;
    setlb::DACHTC("FIL PRT PRFX", Path(""));
    Lines();
  }
  void TearDown() override {
    platform::fio::Close(kJournalUnit);
    ModelResults::TearDown();
  }

  // The journal unit connected to memory, for a stage run on its own.
  static void MemoryJournal() {
    ASSERT_EQ(platform::fio::OpenMemory(kJournalUnit, platform::fio::Form::Formatted), 0);
  }
  // The lines written to the memory journal so far.
  static std::vector<std::string> Written() {
    return Split(platform::fio::MemoryContents(kJournalUnit));
  }
  static std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
  }

  // The text record of GROUP for REF named NAME.
  static void Text(std::string_view group, int ref, std::string_view name) {
    const std::array<int, 1> iref{ref};
    int ierr = -1;
    velkor::PTXT73(group, iref, 1, name, 1, {}, 0, ierr);
    ASSERT_EQ(ierr, 0) << group;
  }

  // A section NAME of TYPE with the dimensions GEO (SEC.GEO value 1 first).
  static std::int32_t Section(std::string_view name, std::string_view type, std::vector<float> geo) {
    const dbx::Fld g = dbx::Resolve("SEC.GEO"), pro = dbx::Resolve("SEC.PRO");
    const std::int32_t sizes[] = {15}, fields[] = {pro.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(g.tab, 1, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("SEC.NAM"), rec, name, 8);
    dbx::PutText(dbx::Resolve("SEC.TYP"), rec, type, 8);
    dbx::PutDynReals(g, rec, geo);
    return rec;
  }

  // A material NAME of TYPE with the five constants P, VIS as given.
  static std::int32_t Material(std::string_view name, std::array<float, 5> p, std::int32_t vis = 0,
                               std::string_view type = "MISOSEL") {
    const dbx::Fld pro = dbx::Resolve("MAT.PRO");
    const std::int32_t sizes[] = {7}, fields[] = {pro.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(pro.tab, 1, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("MAT.NAM"), rec, name, 8);
    dbx::PutText(dbx::Resolve("MAT.TYP"), rec, type, 72);
    dbx::PutInt(dbx::Resolve("MAT.VIS"), rec, vis);
    std::array<float, 7> v{p[0], p[1], p[2], p[3], p[4], 355.0f, 510.0f};
    std::int32_t n = 7;
    ds::DSRA01(ds::JPUT, pro.tab, rec, pro.fld, v, 7, n);
    return rec;
  }

  // The buckling data of member MEM: factor method and the y and z length
  // methods; Ky, Kz, Ly, Lz.
  static void Buckling(std::int32_t mem, std::string_view factor, std::string_view ly, std::string_view lz,
                       std::array<float, 4> values) {
    std::string cbk = strlib::Padded("", 3 * 21) + strlib::Padded(factor, 21) + strlib::Padded(ly, 21) +
                      strlib::Padded(lz, 21) + strlib::Padded("", 4 * 21);
    const dbx::Fld c = dbx::Resolve("MEM.CBK"), r = dbx::Resolve("MEM.RBK");
    std::int32_t n = 10, nc = 21;
    ds::DSCA01(ds::JPUT, c.tab, mem, c.fld, ds::DsTexts{cbk, 21}, 10, n, nc);
    std::array<float, 11> rbk{0, 0, 0, values[0], values[1], values[2], values[3], 0, 0, 0, 0};
    n = 11;
    ds::DSRA01(ds::JPUT, r.tab, mem, r.fld, rbk, 11, n);
  }
  // The frame modeller's defaults: nothing to write for the member.
  static void DefaultBuckling(std::int32_t mem) {
    Buckling(mem, "MANUAL", "LENGTH-BETWEEN-JOINTS", "LENGTH-BETWEEN-JOINTS", {1.0f, 1.0f, 0.0f, 0.0f});
  }
};

}  // namespace exptest
