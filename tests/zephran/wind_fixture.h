// Set-up of the wind module tests: the model database with a superelement
// directory and, beside it, a results interface file written in the test
// (registered in the database as "R1"), the wind state back at program
// start, and writers of the data groups that the model input reads.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/wind.h"

namespace windtest {

namespace dbx = kolvanter::dbx;
using acctest::Put;
using acctest::Table;

inline constexpr float kHalfPi = 1.5707964f;

// The text of message lines joined with single blanks.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines)
    if (!l.empty()) s += (s.empty() ? "" : " ") + l;
  return s;
}
inline bool Contains(const std::vector<std::string>& lines, std::string_view text) {
  return Joined(lines).find(text) != std::string::npos;
}

class WindTest : public acctest::ModelResults {
 protected:
  void SetUp() override {
    acctest::ModelResults::SetUp();
    // The current selections of a test before name sets of its database.
    kolvanter::access::KvcsetResetForTest();
    zephran::KwcomnResetForTest();
    zephran::KwscfaResetForTest();
    zephran::KwasncResetForTest();
    dbx::DbxResetForTest();
    setlb::DACHTC("FIL RIF PRFX", strlib::FText<80>("").view());
    setlb::DACHTC("FIL RIF NAME", strlib::FText<80>("R1").view());
    {
      dbx::DirGuard g;
      g.set(1);
      const dbx::Fld idx = dbx::Resolve("RIF.IDX");
      std::int32_t rec = -1, st = 0;
      ds::DSRECN(idx.tab, rec, st);
      dbx::PutInt(idx, rec, 1);
      dbx::PutText(dbx::Resolve("RIF.PRF"), rec, "", 80);
      dbx::PutText(dbx::Resolve("RIF.NAM"), rec, "R1", 80);
      dbx::PutText(dbx::Resolve("RIF.LSN"), rec, "LS1", 16);
    }
    Lines();
  }
  void TearDown() override {
    zephran::KwcomnResetForTest();
    acctest::ModelResults::TearDown();
  }

  // A joint of the database: name NUMBER, internal node INODE.
  static std::int32_t DbJoint(int number, int inode, std::array<float, 3> p = {0, 0, 0}) {
    const std::int32_t rec = Joint(std::to_string(number), p);
    dbx::PutInt(dbx::Resolve("JNT.INT"), rec, inode);
    return rec;
  }

  // ---- results interface file -------------------------------------------------
  // Joint NUMBER as internal node INODE at P.
  static void Node(int number, int inode, std::array<float, 3> p) {
    Put("GNODE", {static_cast<float>(number), static_cast<float>(inode), 6, 123456});
    Put("GCOORD", {static_cast<float>(inode), p[0], p[1], p[2]});
  }
  // Beam NUMBER (internal INTERNAL) between internal nodes N1 and N2,
  // material MAT, geometry GEO, its local z towards unit vector 5.
  static void Beam(int number, int internal, int n1, int n2, int mat, int geo, int type = 15, int addl = 0) {
    Put("GELMNT1", {static_cast<float>(number), static_cast<float>(internal), static_cast<float>(type),
                    static_cast<float>(addl), static_cast<float>(n1), static_cast<float>(n2)});
    Put("GELREF1", {static_cast<float>(internal), static_cast<float>(mat), 0, 0, 0, 0, 0, 0,
                    static_cast<float>(geo), 0, 0, 5});
  }
  static void UnitVector() { Put("GUNIVEC", {5, 0, 0, 1}); }
  static void Pipe(int geo, float d, float t) { Put("GPIPE", {static_cast<float>(geo), d - 2 * t, d, t, 0, 0}); }
  static void Material(int mat, float e) { Put("MISOSEL", {static_cast<float>(mat), e, 0.3f, 7850, 0, 0}); }
  static void Ident() { Put("IDENT", {1, 1, 1}); }
  // A result case record: number, type, the code entries (code, a, b).
  struct CodeEntry {
    float code, a, b;
  };
  static void Case(int number, int type, const std::vector<CodeEntry>& codes, float eigen = 0.0f) {
    std::vector<float> r = {static_cast<float>(number), 0, 0, static_cast<float>(type), 0,
                            static_cast<float>(codes.size())};
    for (const auto& c : codes) r.insert(r.end(), {c.code, c.a, c.b});
    if (codes.empty()) r.insert(r.end(), {0, 0, eigen});
    Put("RDRESREF", r);
  }
  // A BELOAD1 record of load case LC on internal element ELEM: unloaded
  // lengths A and B and six global intensities (end 1, then end 2).
  static void Load(int lc, int elem, float a, float b, std::array<float, 6> q) {
    std::vector<float> r = {static_cast<float>(lc), 2, 0, 0, static_cast<float>(elem), a, b, 6, 0};
    r.insert(r.end(), q.begin(), q.end());
    Put("BELOAD1", r);
  }
  // Modal displacements of case CASE at internal node NODE.
  static void Mode(int c, int node, std::array<float, 6> d) {
    std::vector<float> r = {static_cast<float>(c), static_cast<float>(node), 1, 0};
    r.insert(r.end(), d.begin(), d.end());
    Put("RVNODDIS", r);
  }

  // The model of the first command's checks: joints 10, 20, 30, 40 on a
  // line (nodes 1 to 4); beams 101 and 102 of pipes, beam 103 of geometry
  // 9 that has no GPIPE record; two eigenvalue cases; three static cases of
  // one direction (gust components U, V, W), the first one marked as a
  // wind-direction case; joint 10 fixed; BELOAD1 records when LOADS.
  // With DEPTH above 0 every static case carries that water depth.
  void SmallModel(bool loads, float depth = 0.0f) {
    for (int k = 1; k <= 4; ++k) DbJoint(10 * k, k, {10.0f * static_cast<float>(k - 1), 0, 0});
    Table("RDRESREF", {5});
    Table("RVNODDIS", {5, 4});
    Table("RDNODRES", {1});
    Ident();
    for (int k = 1; k <= 4; ++k) Node(10 * k, k, {10.0f * static_cast<float>(k - 1), 0, 0});
    UnitVector();
    Pipe(1, 1.0f, 0.05f);
    Pipe(2, 0.8f, 0.04f);
    Material(1, 2.1e11f);
    Beam(101, 1, 1, 2, 1, 1);
    Beam(102, 2, 2, 3, 1, 2);
    Beam(103, 3, 3, 4, 1, 9);
    Put("BNBCD", {1, 6, 1, 1, 1, 1, 1, 1});
    Put("RDNODRES", {1, 6});
    Case(1, 1, {}, 2.0f * 3.1415927f * 0.5f);
    Case(2, 1, {}, 2.0f * 3.1415927f * 1.5f);
    for (int c = 3; c <= 5; ++c) {
      std::vector<CodeEntry> codes;
      if (depth > 0.0f) codes.push_back({8, 0, depth});
      if (c == 3) codes.push_back({11, 1, 0});
      codes.push_back({12, 0, 10});
      codes.push_back({13, static_cast<float>(c - 2), kHalfPi});
      Case(c, 10, codes);
    }
    for (int c = 1; c <= 2; ++c)
      for (int n = 1; n <= 4; ++n) Mode(c, n, {0.1f * static_cast<float>(n), 0, 0, 0, 0, 0});
    if (loads)
      for (int c = 3; c <= 5; ++c)
        for (int e = 1; e <= 3; ++e) Load(c, e, 0, 0, {0, 1, 0, 0, 1, 0});
    acctest::ReadBack();
  }

  // The level (its stars) of the message whose first line begins with
  // PREFIX among those emitted since the last Lines(); -1 when none.
  static int LevelOf(std::string_view prefix) {
    for (const auto& [level, text] : msgtest::record.calls) {
      if (level != -1) continue;
      std::size_t i = 0;
      int stars = 0;
      while (i < text.size() && (text[i] == ' ' || text[i] == '*')) stars += text[i++] == '*';
      if (std::string_view(text).substr(i).starts_with(prefix)) return stars;
    }
    return -1;
  }

  // The current selection of table TAB (" DEFAULT"): the records RECS, in
  // place of those selected before.
  static void SelectRecords(std::string_view tab, const std::vector<std::int32_t>& recs) {
    const std::int32_t t = dbx::Resolve(tab).tab;
    std::int32_t iset = 0, found = 0;
    ds::DMFIND(strlib::Padded(" DEFAULT", 8), t, iset, found);
    if (found == 0 || iset <= 0) {
      ds::DMCRES(iset);
      ds::DMADDT(iset, 2, 0, t);
      dbx::PutText(dbx::Resolve("SET.NAM"), iset, " DEFAULT", 8);
    }
    ds::DMCLRT(iset, 2, 0, t);
    for (std::int32_t r : recs) ds::DMADDO(iset, 2, 0, t, r);
  }

  // The small model read by the module's first command, its messages
  // taken.
  void ReadSmallModel() {
    SmallModel(true);
    int status = 0;
    zephran::KWFCOM("Ass+Wnd+Upd", status);
    Lines();
  }

  // The names in a pending list of application flags or states.
  static std::vector<std::string> Pending(const char* ident) {
    std::vector<std::string> names;
    if (lorvix::LxAiIsKnown(ident) == 0) return names;
    strlib::TxtArray values;
    int count = 0;
    if (lorvix::LxAiGetTvc(ident, values, count) != 0) return names;
    for (const auto& v : values)
      if (v) names.push_back(std::string(strlib::Trimmed(*v)));
    return names;
  }
};

}  // namespace windtest
