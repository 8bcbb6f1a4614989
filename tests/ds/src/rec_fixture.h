// Set-up of the record engine tests: a database file with one default
// directory, and helpers that declare tables and read the description and
// record-access words.
#pragma once

#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "tests/ds/src/ds_fixture.h"

namespace dstest {

struct FieldDef {
  const char* name;
  std::int32_t kind;
  std::int32_t lblck = JNONE;
  std::int32_t lafld = JNONE;
  std::int32_t lsfld = JNONE;
};

// The material table the record tests declare.
inline const std::vector<FieldDef> kMat = {
    {"MAT.NAM", JCKEY, 1000, JNONE, 8}, {"MAT.IDX", JIKEY, 1000},
    {"MAT.TXT", JCVAF, JNONE, JNONE, 72}, {"MAT.TYP", JCVAF, JNONE, JNONE, 72},
    {"MAT.PRO", JRARV}, {"MAT.VIS", JIVAR}, {"MAT.KEY", JIVAR}, {"MAT.UTS", JIVAR},
};

struct TableIds {
  std::int32_t idtab = 0;
  std::vector<std::int32_t> fld;
  std::vector<std::int32_t> iktab;
};

class RecTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    StartApp();
    if (WordLayout()) UseWordLayout();
    ASSERT_EQ(Create("r.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);   // 48 tables, 144 fields, admin pages 2-3
  }

  // Whether the file is of the word layout rather than the one made now.
  virtual bool WordLayout() const { return false; }

  // Start again with a common block of SIZIA words: a new file and directory.
  void StartOver(std::int32_t sizia) { StartOver(sizia, WordLayout()); }
  // The same with a file of the word layout or of the one made now.
  void StartOver(std::int32_t sizia, bool wordLayout) {
    TearDown();
    DsTest::SetUp();
    StartApp(sizia);
    if (wordLayout) UseWordLayout();
    ASSERT_EQ(Create("r.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
  }

  // Declare a table as the application does: numbers chosen by the library.
  static TableIds Declare(const char* name, std::int32_t inist, const std::vector<FieldDef>& fields) {
    TableIds t;
    DSTAB(t.idtab, name, inist, std::string(name) + " table");
    for (const FieldDef& f : fields) {
      std::int32_t id = 0;
      std::int32_t iktab = IsKeyKind(f.kind) || IsDynamicKind(f.kind) ? 0 : JNONE;
      DSFLD(id, f.name, f.kind, iktab, f.lblck, f.lafld, f.lsfld, std::string(f.name) + " field");
      t.fld.push_back(id);
      t.iktab.push_back(iktab);
    }
    return t;
  }

  static std::int32_t Errors() { return dsstate.slot[dsstate.ccdir].nedir; }

  static std::int32_t NewRecord(std::int32_t idtab) {
    std::int32_t a = -1, st = 0;
    DSRECN(idtab, a, st);
    EXPECT_EQ(st, 0);
    return a;
  }

  static std::int32_t PutInt(std::int32_t idtab, std::int32_t a, std::int32_t f, std::int32_t v) {
    DSIV01(JPUT, idtab, a, f, v);
    return v;
  }
  static std::int32_t GetInt(std::int32_t idtab, std::int32_t a, std::int32_t f) {
    std::int32_t v = 0;
    DSIV01(JGET, idtab, a, f, v);
    return v;
  }
  static void PutText(std::int32_t idtab, std::int32_t a, std::int32_t f, std::string text) {
    std::int32_t n = static_cast<std::int32_t>(text.size());
    DSCV01(JPUT, idtab, a, f, std::span<char>(text.data(), text.size()), n);
  }
  static std::string GetText(std::int32_t idtab, std::int32_t a, std::int32_t f, std::size_t len) {
    std::string s(len, '?');
    std::int32_t n = 0;
    DSCV01(JGET, idtab, a, f, std::span<char>(s.data(), s.size()), n);
    return s;
  }

  // Records in chain order.
  static std::vector<std::int32_t> Chain(std::int32_t idtab, std::int32_t dir = JALLNX) {
    std::vector<std::int32_t> v;
    std::int32_t a = -1;
    for (DSADAD(idtab, dir, a); a != -1; DSADAD(idtab, dir, a)) v.push_back(a);
    return v;
  }
  // Records in the order of a key index.
  static std::vector<std::int32_t> InKeyOrder(std::int32_t idtab, std::int32_t idfld,
                                              std::int32_t jksign = JNONE) {
    std::vector<std::int32_t> v;
    std::int32_t n = 0;
    DSNREC(idtab, n);
    for (std::int32_t p = 1; p <= n; ++p) {
      std::int32_t a = -1;
      DSADIX(idtab, idfld, jksign, p, a);
      v.push_back(a);
    }
    return v;
  }
};

}  // namespace dstest
