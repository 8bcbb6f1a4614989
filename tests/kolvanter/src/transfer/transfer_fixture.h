// Set-up of the transfer tests: the access layer's new database with the
// superelement directory 2 current, and a results file of the data
// handling system written in the test through the record writers and then
// made the current input file, as the transfer driver finds it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/transfer/transfer.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/kolvanter/src/transfer/small_file.h"
#include "startup/registry/regstate.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace trxtest {

namespace dbx = kolvanter::dbx;

class TransferTest : public acctest::AccessTest {
 public:
  void SetUp() override {
    // The data handling system is started once per registry.
    invoka::RegistryResetForTest();
    acctest::AccessTest::SetUp();
    velkor::VkResetForTest();
    velkor::QifResetForTest();
    velkor::VkrsltResetForTest();
    ASSERT_EQ(smallfile::StartToolkit(), 0);
    strlib::FText<8> st("NEW");
    velkor::OPEN73(1, "", Path("r.QIN"), "", st.span());
    ASSERT_EQ(st.trimmed(), "EMPTY");
    kolvanter::session::kvunit.isess = 3;
    Lines();
  }
  void TearDown() override {
    int ierr = 0;
    velkor::CLOS73(0, ierr);
    velkor::VkrsltResetForTest();
    velkor::QifResetForTest();
    velkor::VkResetForTest();
    acctest::AccessTest::TearDown();
  }

  // The pointer table of GROUP with the highest reference values SIZES.
  static void Table(std::string_view group, std::vector<int> sizes) {
    int ierr = -1;
    velkor::PTAB73(group, sizes, 100 + static_cast<int>(sizes.size()), ierr);
    ASSERT_EQ(ierr, 0) << group;
  }
  // The small model's elements with their references and, unless NOAXES,
  // their result axes (x along the element, which runs along z).
  static void SmallModelElements(bool axes = true) {
    if (axes) Table("RDPOINTS", {3, 10});
    for (int e = 1; e <= 2; ++e) {
      const float fe = static_cast<float>(e);
      Put("GELREF1", {fe, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
      if (axes) Put("RDPOINTS", {1, fe, 1, 0, 0, 10101, 1, 0, 0, 0, 0, 1, 0, 1, 0, -1, 0, 0});
    }
  }

  // One record of GROUP with the data-group words W (its word count first).
  static void Put(std::string_view group, std::vector<float> w) {
    w.insert(w.begin(), static_cast<float>(w.size() + 1));
    const int n = static_cast<int>(w.size());
    int nrec = n, ierr = -1;
    velkor::PRES73(group, n, w, nrec, ierr);
    ASSERT_EQ(ierr, 0) << group;
  }
  // The text record of GROUP for REF: a name and description lines.
  static void Text(std::string_view group, int ref, std::string_view name,
                   std::vector<std::string_view> lines = {}) {
    const std::array<int, 1> iref{ref};
    int ierr = -1;
    velkor::PTXT73(group, iref, 1, name, name.empty() ? 0 : 1, lines,
                   static_cast<int>(lines.size()), ierr);
    ASSERT_EQ(ierr, 0) << group;
  }
  // The file written so far becomes the input file.
  static void ReadBack() {
    int in = 1, out = 1, ierr = -1;
    velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
    // A file of the model alone has no result database.
    ASSERT_TRUE(ierr == 0 || ierr == velkor::kRsNoResultDatabase) << ierr;
  }

  // The small model: one material, a tube section 1 (general and pipe
  // records), nodes at (0,0,0), (0,0,10) and (0,0,20) with boundary codes
  // on node 1, and two beam elements between them.
  static void SmallModel() {
    Put("MISOSEL", {1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 0.0f, 0.0f});
    Put("GBEAMG", {1, 0, 0.149f, 0.03f, 0.015f, 0.015f, 0, 0.03f, 0.03f, 0.03f, 0.07f, 0.07f, 0, 0,
                   0.5f, 0.5f});
    Put("GPIPE", {1, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
    for (int k = 1; k <= 3; ++k) {
      Put("GNODE", {static_cast<float>(k), static_cast<float>(k), 6, 123456});
      Put("GCOORD", {static_cast<float>(k), 0, 0, 10.0f * static_cast<float>(k - 1)});
    }
    Put("BNBCD", {1, 6, 1, 1, 1, 1, 1, 1});
    Put("GELMNT1", {1, 1, 15, 0, 1, 2});
    Put("GELMNT1", {2, 2, 15, 0, 2, 3});
  }

  static void Setting(std::string_view key, std::int32_t v) { setlb::DACHIC(key, v); }

  // Record REC of a field's table, read by field name.
  static std::string Txt(std::string_view field, std::int32_t rec, std::size_t len) {
    return dbx::GetText(dbx::Resolve(field), rec, len);
  }
  static std::vector<float> Reals(std::string_view field, std::int32_t rec, std::int32_t max = 40) {
    return dbx::GetReals(dbx::Resolve(field), rec, max);
  }
  static std::vector<std::int32_t> Ints(std::string_view field, std::int32_t rec,
                                        std::int32_t max = 100) {
    return dbx::GetInts(dbx::Resolve(field), rec, max);
  }
  static std::vector<std::string> Texts(std::string_view field, std::int32_t rec,
                                        std::int32_t len) {
    return dbx::GetTexts(dbx::Resolve(field), rec, 10, len);
  }
  static std::int32_t Named(std::string_view keyField, std::string_view name) {
    return dbx::FindByName(dbx::Resolve(keyField), name);
  }
  // Record addresses of a table in chain order.
  static std::vector<std::int32_t> Chain(std::string_view anyField) {
    std::vector<std::int32_t> v;
    const dbx::Fld f = dbx::Resolve(anyField);
    std::int32_t rec = -1;
    for (;;) {
      ds::DSADAD(f.tab, ds::JALLNX, rec);
      if (rec <= 0) return v;
      v.push_back(rec);
    }
  }
};

}  // namespace trxtest
