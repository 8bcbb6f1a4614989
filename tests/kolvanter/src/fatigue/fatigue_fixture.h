// Set-up of the fatigue leaf tests: the access layer's database with a tube
// section and material in superelement directory 2, builders of SN curves
// in the common directory, of fatigue position records and of SCF records,
// and the per-position arrays one member's fatigue data need.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/stress/stress.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/platform/temp_dir.h"

namespace fattest {

namespace fat = kolvanter::fatigue;
namespace dbx = kolvanter::dbx;

// The lines of the text file NAME.
inline std::vector<std::string> FatigueFileLines(const char* name) {
  std::ifstream in(name);
  std::vector<std::string> v;
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// While it lives, the current folder is a folder of the test's own, where
// a run's files are written.
class FatigueFolder {
 public:
  FatigueFolder() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~FatigueFolder() { std::filesystem::current_path(old_); }
  FatigueFolder(const FatigueFolder&) = delete;
  FatigueFolder& operator=(const FatigueFolder&) = delete;

 private:
  kvtest::TempDir dir_;
  std::filesystem::path old_;
};

// The results-file toolkit started with four MD-files, as the program
// starts it, and the current load set's results file LOADS.QIN open as
// file 1; ended again by EndResultsFiles.
inline void StartResultsFiles() {
  velkor::VkResetForTest();
  velkor::QifResetForTest();
  velkor::VkrsltResetForTest();
  const std::array<int, 2> cd{10, 11};
  const std::array<int, 4> md{-12, -13, -14, -15};
  int ierr = 0, ncda = 20;
  ::testing::internal::CaptureStdout();
  velkor::QIFTOL(6, -1, ncda, cd, 4, md, ierr);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(ierr, 0);
  strlib::FText<8> st("NEW");
  velkor::OPEN73(1, "", "LOADS", ".QIN", st.span());
  ASSERT_EQ(st.trimmed(), "EMPTY");
}
inline void EndResultsFiles() {
  int ierr = 0;
  velkor::CLOS73(0, ierr);
  velkor::VkrsltResetForTest();
  velkor::QifResetForTest();
  velkor::VkResetForTest();
}

// The caller's arrays of one member's SCF step.
struct FatArrays {
  std::string posText = std::string(16 * 300, ' ');
  std::string rule = std::string(16 * 300, ' ');
  std::string symmetry = std::string(16 * 300, ' ');
  std::string jointType = std::string(7 * 300, ' ');
  std::string secType = std::string(8 * 300, ' ');
  std::string snName = std::string(16 * 300, ' ');
  std::vector<float> rotation = std::vector<float>(300, -9.0f);
  std::vector<float> jointPar = std::vector<float>(18 * 300, -9.0f);
  std::vector<float> scf = std::vector<float>(6 * 24 * 300, -9.0f);
  std::vector<float> snThickness = std::vector<float>(300, -9.0f);
  std::vector<float> reduction = std::vector<float>(300, -9.0f);
  std::vector<float> partDamage = std::vector<float>(24 * 300, 0.0f);
  std::vector<float> tcf = std::vector<float>(300, -9.0f);
  std::vector<float> rel = std::vector<float>(300, 0.0f);

  fat::ScfOutputs Outputs() {
    return {{posText, 16}, {rule, 16}, {symmetry, 16}, {jointType, 7}, rotation, jointPar, scf, snThickness, reduction};
  }
  ds::DsTexts SecTypes() { return {secType, 8}; }
  std::string Text(const std::string& a, int len, int i) const {
    return std::string(strlib::Trimmed(std::string_view(a).substr(static_cast<std::size_t>((i - 1) * len),
                                                                  static_cast<std::size_t>(len))));
  }
  float Scf(int c, int h, int p) const { return scf[fat::ScfAt(c, h, p)]; }
};

// Builders of the stochastic environment of a run in the common directory:
// spectrum-shape and spreading functions, scatter diagrams and wave
// directions.
struct StochasticBuilders {
  // A record with room for N values in each of the variable arrays FIELDS.
  static std::int32_t NewSized(std::initializer_list<std::string_view> fields, std::int32_t n) {
    std::vector<std::int32_t> sizes, numbers;
    std::int32_t tab = 0;
    for (std::string_view f : fields) {
      const dbx::Fld h = dbx::Resolve(f);
      tab = h.tab;
      sizes.push_back(n);
      numbers.push_back(h.fld);
    }
    std::int32_t rec = -1, st = 0;
    ds::DERECV(tab, static_cast<std::int32_t>(sizes.size()), sizes, numbers, rec, st);
    EXPECT_EQ(st, 0);
    return rec;
  }
  static void Reals(std::string_view field, std::int32_t rec, std::vector<float> v) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
  }
  // A wave direction at DEGREES of probability PRB with the wave statistics
  // STA over the frequencies OMEGA (result cases 1, 2, ...).
  // CASES the result case of each frequency; none: records 1, 2, ...
  static std::int32_t Direction(int number, float degrees, float prb, std::string_view sta,
                        std::vector<float> omega, std::vector<std::int32_t> cases = {}) {
    dbx::DirGuard g;
    g.set(1);
    const std::int32_t rec = NewSized({"FWD.OMG", "FWD.RES"}, static_cast<std::int32_t>(omega.size()));
    dbx::PutInt(dbx::Resolve("FWD.DIR"), rec, number);
    dbx::PutReal(dbx::Resolve("FWD.ANG"), rec, degrees * (3.1415927f / 180.0f));
    dbx::PutReal(dbx::Resolve("FWD.PRB"), rec, prb);
    dbx::PutText(dbx::Resolve("FWD.STA"), rec, sta, 8);
    std::vector<std::int32_t> res;
    for (std::size_t i = 0; i < omega.size(); ++i)
      res.push_back(i < cases.size() ? cases[i] : static_cast<std::int32_t>(i + 1));
    std::int32_t n = static_cast<std::int32_t>(res.size());
    const dbx::Fld r = dbx::Resolve("FWD.RES");
    ds::DSIA01(ds::JPUT, r.tab, rec, r.fld, res, n, n);
    Reals("FWD.OMG", rec, omega);
    return rec;
  }
  struct Cell {
    float hs, tz, prb;
    std::string shape, spread;
  };
  static void Scatter(std::string_view name, std::string_view type, const std::vector<Cell>& cells) {
    dbx::DirGuard g;
    g.set(1);
    const std::int32_t rec = NewSized({"WST.PAR"}, 1);
    dbx::PutText(dbx::Resolve("WST.NAM"), rec, name, 8);
    dbx::PutText(dbx::Resolve("WST.TYP"), rec, type, 72);
    std::vector<float> hs, tz, prb;
    std::string spc, spr;
    for (const Cell& c : cells) {
      hs.push_back(c.hs);
      tz.push_back(c.tz);
      prb.push_back(c.prb);
      spc += strlib::Padded(c.shape, 8);
      spr += strlib::Padded(c.spread, 8);
    }
    dbx::PutDynReals(dbx::Resolve("WST.HSI"), rec, hs);
    dbx::PutDynReals(dbx::Resolve("WST.TZI"), rec, tz);
    dbx::PutDynReals(dbx::Resolve("WST.PRB"), rec, prb);
    const std::int32_t n = static_cast<std::int32_t>(cells.size());
    dbx::PutDynTexts(dbx::Resolve("WST.SPC"), rec, spc, 8, n);
    dbx::PutDynTexts(dbx::Resolve("WST.SPR"), rec, spr, 8, n);
  }
  static void Function(std::string_view name, std::string_view type, std::vector<float> par) {
    dbx::DirGuard g;
    g.set(1);
    const std::int32_t rec = NewSized({"FUN.PAR"}, static_cast<std::int32_t>(par.size()));
    dbx::PutText(dbx::Resolve("FUN.NAM"), rec, name, 8);
    dbx::PutText(dbx::Resolve("FUN.TYP"), rec, type, 16);
    Reals("FUN.PAR", rec, par);
  }
};

class FatigueTest : public acctest::AccessTest {
 public:
  void SetUp() override {
    AccessTest::SetUp();
    kolvanter::access::KvmproResetForTest();
    kolvanter::stress::StressResetForTest();
    fat::FatigueResetForTest();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    Lines();
  }

  // An SN curve NAME of TYPE with the ten parameters PAR and thickness data
  // THI in the common directory.
  static void Curve(std::string_view name, std::string_view type, std::array<float, 10> par,
                    std::array<float, 3> thi = {0, 0, 0}) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld nam = dbx::Resolve("SNC.NAM"), p = dbx::Resolve("SNC.PAR"), t = dbx::Resolve("SNC.THI");
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(nam.tab, rec, st);
    ASSERT_EQ(st, 0);
    dbx::PutText(nam, rec, name, 16);
    dbx::PutText(dbx::Resolve("SNC.TYP"), rec, type, 72);
    std::int32_t n = 10;
    ds::DSRA01(ds::JPUT, p.tab, rec, p.fld, par, 10, n);
    n = 3;
    ds::DSRA01(ds::JPUT, t.tab, rec, t.fld, thi, 3, n);
  }

  // A fatigue position record of member MEM: relative positions, texts,
  // SN-curve names and SCF record addresses (-1 none).
  static void Positions(std::int32_t mem, std::vector<float> rel, std::vector<std::string> texts,
                        std::vector<std::string> curves, std::vector<std::int32_t> scfs) {
    const std::int32_t n = static_cast<std::int32_t>(rel.size());
    const char* names[] = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"};
    std::vector<std::int32_t> sizes, fields;
    for (const char* f : names) {
      sizes.push_back(n);
      fields.push_back(dbx::Resolve(f).fld);
    }
    const dbx::Fld val = dbx::Resolve("POS.VAL");
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(val.tab, 7, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    std::int32_t cnt = n, nchr = 16;
    ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, rel, n, cnt);
    std::string txt, snc;
    for (const auto& t : texts) txt += strlib::Padded(t, 16);
    for (const auto& c : curves) snc += strlib::Padded(c, 16);
    const dbx::Fld ft = dbx::Resolve("POS.TXT"), fs = dbx::Resolve("POS.SNC"), fa = dbx::Resolve("POS.SCF"),
                   fp = dbx::Resolve("POS.FPD");
    ds::DSCA01(ds::JPUT, ft.tab, rec, ft.fld, ds::DsTexts{txt, 16}, n, cnt, nchr);
    cnt = n;
    ds::DSCA01(ds::JPUT, fs.tab, rec, fs.fld, ds::DsTexts{snc, 16}, n, cnt, nchr);
    cnt = n;
    ds::DSIA01(ds::JPUT, fa.tab, rec, fa.fld, scfs, n, cnt);
    std::vector<std::int32_t> none(static_cast<std::size_t>(n), -1);
    cnt = n;
    ds::DSIA01(ds::JPUT, fp.tab, rec, fp.fld, none, n, cnt);
    dbx::PutInt(dbx::Resolve("MEM.FCK"), mem, rec);
  }

  // An SCF record of section type SCT, RULE and SYMMETRY with the hot
  // spots HSI, components CMP and values PAR.
  static std::int32_t ScfRecord(std::string_view sct, std::string_view rule, std::string_view symmetry,
                                std::vector<std::int32_t> hsi, std::vector<std::int32_t> cmp,
                                std::vector<float> par) {
    const dbx::Fld h = dbx::Resolve("SCF.HSI"), c = dbx::Resolve("SCF.CMP"), p = dbx::Resolve("SCF.PAR");
    const std::int32_t sizes[] = {static_cast<std::int32_t>(hsi.size()), static_cast<std::int32_t>(cmp.size()),
                                  static_cast<std::int32_t>(par.size())};
    const std::int32_t fields[] = {h.fld, c.fld, p.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(h.tab, 3, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("SCF.SCT"), rec, sct, 8);
    dbx::PutText(dbx::Resolve("SCF.RUL"), rec, rule, 16);
    dbx::PutText(dbx::Resolve("SCF.SYM"), rec, symmetry, 16);
    std::int32_t n = static_cast<std::int32_t>(hsi.size());
    if (n > 0) ds::DSIA01(ds::JPUT, h.tab, rec, h.fld, hsi, n, n);
    n = static_cast<std::int32_t>(cmp.size());
    if (n > 0) ds::DSIA01(ds::JPUT, c.tab, rec, c.fld, cmp, n, n);
    n = static_cast<std::int32_t>(par.size());
    if (n > 0) ds::DSRA01(ds::JPUT, p.tab, rec, p.fld, par, n, n);
    return rec;
  }

  // A tube member from J101 to J102 of length 10.
  std::int32_t Tube10(std::string_view name) {
    return Member(name, j1, j2, {{1, 10, "      P1", "    S355"}});
  }

  // The SCF step over member MEM's positions with the global SCFs G and
  // the mode in STATUS (as the run passes it); returns the status.
  std::int32_t Scfs(std::int32_t mem, FatArrays& a, std::int32_t status, std::array<float, 3> g = {2.5f, 2.0f, 1.5f},
                    std::string_view gapControl = "ALL ", float minimumGap = 0.0f) {
    std::int32_t n = 0;
    kolvanter::access::GTMFCK(mem, n, a.rel);
    for (int p = 1; p <= n; ++p)
      strlib::AssignPadded(std::span<char>(a.secType).subspan(static_cast<std::size_t>((p - 1) * 8), 8), "GPIPE");
    const std::array<float, 3> minimum{1.0f, 1.0f, 1.0f};
    std::int32_t scratch = 0;
    fat::KGTSCF(mem, n, a.rel, a.SecTypes(), -1, 0.8f, g, minimum, 0.3f, gapControl, minimumGap, scratch,
                {a.posText, 16}, {a.rule, 16}, {a.symmetry, 16}, {a.jointType, 7}, a.partDamage, a.rotation,
                a.jointPar, a.scf, a.snThickness, a.reduction, status);
    return status;
  }

  std::int32_t j1 = 0, j2 = 0;
};

}  // namespace fattest
