// Set-up of the selection tests: the access layer's small database with a
// tube and a material, an empty joint set and an empty member set to build
// the selection in, dialog fields put into the value store, a fresh
// graphics kernel and the drawing stand-in with nothing established.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/session/kvdisp.h"
#include "krux/krxcom.h"
#include "krux/krux.h"
#include "skizra/src/devcat.h"
#include "skizra/src/drawing.h"
#include "skizra/src/szdis.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/store.h"

namespace seltest {

namespace dbx = kolvanter::dbx;
using Recs = std::vector<std::int32_t>;

class SelectTest : public acctest::AccessTest {
 public:
  void SetUp() override {
    AccessTest::SetUp();
    kolvanter::access::KvcsetResetForTest();
    kolvanter::session::KvdispResetForTest();
    kolvanter::select::SelectResetForTest();
    skizra::DrawingResetForTest();
    skizra::SzdisResetForTest();
    skizra::DevcatResetForTest();
    krux::KrxComResetForTest();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    jtab = dbx::Resolve("JNT").tab;
    mtab = dbx::Resolve("MEM").tab;
    jset = NewSet(jtab);
    mset = NewSet(mtab);
  }

  static std::int32_t NewSet(std::int32_t tab) {
    std::int32_t iset = -1;
    ds::DMCRES(iset);
    ds::DMADDT(iset, 2, 0, tab);
    return iset;
  }

  // The drawing library started as the program does, with the model
  // display established in it.
  static void WithModelDisplay() {
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
    skizra::SZNDIS("3D", "KCDISP", st);
    ASSERT_EQ(st, 0);
    kolvanter::session::kvdisp.ldsest = -1;
    skizra::drawing.pickingStatus = 0;
    Lines();
  }

  // Every dialog field empty again.
  static void ClearFields() {
    lorvix::BfResetForTest();
    lorvix::StoreResetForTest();
  }
  static void Text(std::string_view ident, std::string_view value) {
    int st = 0;
    lorvix::XSPTXT(ident, value, st);
    ASSERT_EQ(st, 0);
  }
  static void Real(std::string_view ident, float value) {
    int st = 0;
    lorvix::XSPREA(ident, value, st);
    ASSERT_EQ(st, 0);
  }

  // The records of table TAB in set ISET, in record order.
  static Recs InSet(std::int32_t iset, std::int32_t tab) {
    Recs v;
    std::int32_t r = -1;
    for (ds::DSADAD(tab, ds::JALLNX, r); r > 0; ds::DSADAD(tab, ds::JALLNX, r)) {
      std::int32_t in = 0;
      ds::DMMEMB(iset, 2, 0, tab, r, in);
      if ((in & 1) != 0) v.push_back(r);
    }
    return v;
  }
  Recs Joints() const { return InSet(jset, jtab); }
  Recs Members() const { return InSet(mset, mtab); }

  // Straight tube members of one segment between joints.
  static std::int32_t Tube1(std::string_view name, std::int32_t j1, std::int32_t j2,
                            std::array<std::int32_t, 2> sta = {0, 0}) {
    return Member(name, j1, j2, {{1, 1.0f, "      P1", "    S355"}}, sta);
  }
  static void Delete(std::string_view key, std::int32_t rec) {
    dbx::PutInt(dbx::Resolve(key), rec, -1);
  }

  std::int32_t jtab = 0, mtab = 0, jset = 0, mset = 0;
};

}  // namespace seltest
