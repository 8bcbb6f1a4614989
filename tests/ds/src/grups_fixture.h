// Set-up of the set library tests: a database with the dictionary, the set
// and node tables and an object table "JNT" of a few records, and readers
// of the nodes of a tree.
#pragma once

#include <string>
#include <vector>

#include "ds/src/dsgrups.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {

struct NodeView {
  std::int32_t lev = 0, num = 0, lky = 0, typ = 0, apr = 0, asu = 0, ipr = 0, isu = 0;
  std::vector<std::int32_t> key, adr;
};

class GrupsTest : public RecTest {
 protected:
  void SetUp() override {
    GrupsResetForTest();
    RecTest::SetUp();
    Schema(1);
    ResolveIds();
  }
  // The declarations of a new directory IDDIR of the file on unit 9, in
  // the same order in every directory, so that the numbers agree.
  void Schema(std::int32_t iddir) {
    std::int32_t ierr = 0;
    DEDIDT(ierr);
    DMINIT("INIT");
    D1BINI("INIT");
    jnt_ = Declare("JNT", JINIT, {{"JNT.NUM", JIVAR}});
    other_ = Declare("OTH", JINIT, {{"OTH.NUM", JIVAR}});
    DSDIRU(9, iddir, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override {
    RecTest::TearDown();
    GrupsResetForTest();
  }

  void ResolveIds() {
    for (const char* n : {"D1BLEV", "D1BNUM", "D1BLKY", "D1BTYP", "D1BAPR", "D1BASU", "D1BIPR",
                          "D1BISU", "D1BAKY", "D1BAAD"})
      node_.push_back(Field(n, btab_));
    for (const char* n : {"DMNTYP", "DMCMPL", "DMNARR", "DMSTYP", "DMSBTR", "SET.NAM"})
      set_.push_back(Field(n, dtab_));
  }

  static std::int32_t Field(std::string_view name, std::int32_t& idtab) {
    std::int32_t f = -1, kind = 0, ierr = 0;
    DSFLID(name, idtab, f, kind, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return f;
  }

  NodeView Node(std::int32_t a) const {
    NodeView v;
    DSIV04(JGET, btab_, a, node_[0], v.lev, node_[1], v.num, node_[2], v.lky, node_[3], v.typ);
    DSIV04(JGET, btab_, a, node_[4], v.apr, node_[5], v.asu, node_[6], v.ipr, node_[7], v.isu);
    v.key.assign(22 * 11, 0);
    v.adr.assign(22, 0);
    std::int32_t nk = 0, na = 0;
    DSIA02(JGET, btab_, a, node_[8], v.key, 242, nk, node_[9], v.adr, 22, na);
    v.key.resize(static_cast<std::size_t>(nk));
    v.adr.resize(static_cast<std::size_t>(na));
    return v;
  }

  std::int32_t Nodes() const {
    std::int32_t n = 0;
    DSNREC(btab_, n);
    return n;
  }

  // Objects of JNT records, made on demand.
  std::vector<std::int32_t> Objects(int n) {
    std::vector<std::int32_t> v;
    for (int i = 0; i < n; ++i) {
      const std::int32_t a = NewRecord(jnt_.idtab);
      PutInt(jnt_.idtab, a, jnt_.fld[0], i + 1);
      v.push_back(a);
    }
    return v;
  }

  // Every object an open set returns, after DMSELT of the type.
  static std::vector<std::int32_t> Read(std::int32_t iset, std::int32_t itype) {
    DMSELT(iset, itype);
    std::vector<std::int32_t> v;
    for (int guard = 0; guard < 100000; ++guard) {
      std::int32_t d = 0, d2 = 0, t = 0, a = 0;
      DMNEXT(iset, d, d2, t, a);
      if (a == -1) break;
      v.push_back(a);
    }
    return v;
  }
  // The same for a set that is not open.
  static std::vector<std::int32_t> ReadClosed(std::int32_t iset, std::int32_t itype) {
    DMOPEN(iset);
    std::vector<std::int32_t> v = Read(iset, itype);
    DMCLOS(iset);
    return v;
  }

  std::int32_t SetField(std::int32_t iset, int which) const {
    std::int32_t v = 0;
    DSIV01(JGET, dtab_, iset, set_[static_cast<std::size_t>(which)], v);
    return v;
  }
  void PutSetField(std::int32_t iset, int which, std::int32_t v) const {
    DSIV01(JPUT, dtab_, iset, set_[static_cast<std::size_t>(which)], v);
  }
  void Name(std::int32_t iset, const std::string& name) const {
    PutText(dtab_, iset, set_[5], name);
  }

  // A new set with a plain list of JNT objects in directory 1.
  std::int32_t NewSet(const std::vector<std::int32_t>& members = {}) {
    std::int32_t s = -1;
    DMCRES(s);
    EXPECT_NE(s, -1);
    DMADDT(s, 1, 0, jnt_.idtab);
    for (std::int32_t a : members) DMADDO(s, 1, 0, jnt_.idtab, a);
    return s;
  }
  // A new set of every JNT record.
  std::int32_t FullSet() {
    const std::int32_t s = NewSet();
    PutSetField(s, 1, 0);   // DMCMPL 0 with no entries: every record
    return s;
  }

  enum { kNtyp = 0, kCmpl = 1, kNarr = 2, kStyp = 3, kSbtr = 4 };

  TableIds jnt_, other_;
  std::int32_t btab_ = 0, dtab_ = 0;
  std::vector<std::int32_t> node_, set_;
};

}  // namespace dstest
