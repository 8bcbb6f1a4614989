// Set-up of the tests of the commands that choose what a run works on: the
// access layer's database with ten members named 1 to 10 and a pile P11 in
// superelement directory 2, four joints, and in directory 1 the load set
// LOADS of three basic load cases (LC2 complex) and three mode shapes whose
// results-file numbers do not follow their names, beside a load case LC9
// outside the load set.  No selection has been made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/select/selcmd.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/set_fixture.h"
#include "lorvix/cbk/store.h"

namespace choosetest {

namespace select = kolvanter::select;
namespace dbx = kolvanter::dbx;
using ChooseLines = std::vector<std::string>;
using ChooseRecs = std::vector<std::int32_t>;

class ChooseTest : public acctest::SetTest {
 public:
  void SetUp() override {
    SetTest::SetUp();
    select::SelectCommandsResetForTest();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    for (int i = 0; i < 4; ++i)
      joints.push_back(Joint(strlib::Padded("", 7) + std::to_string(i + 1),
                             {1.0f + 3.0f * static_cast<float>(i), 2.0f, -5.0f}));
    for (int i = 1; i <= 10; ++i) {
      std::string name = std::to_string(i);
      name = std::string(8 - name.size(), ' ') + name;
      members.push_back(Member(name, joints[static_cast<std::size_t>(i % 4)],
                               joints[static_cast<std::size_t>((i + 1) % 4)],
                               {{i, 3.0f, "      P1", "    S355"}}));
    }
    pile = Member("     P11", joints[0], joints[3], {{11, 3.0f, "      P1", "    S355"}});
    std::string se2 = strlib::Padded("PIL-CONC", 8);
    const dbx::Fld f = dbx::Resolve("MEM.SE2");
    std::int32_t n = 1, nc = 8;
    ds::DSCA01(ds::JPUT, f.tab, pile, f.fld, ds::DsTexts{se2, 8}, 1, n, nc);

    lc1 = Case("     LC1", 0);
    lc2 = BasicCase("     LC2", 1);
    lc3 = Case("     LC3", 0);
    modeA = Mode("      M1", 3);
    modeB = Mode("      M2", 1);
    modeC = Mode("      M3", 2);
    lc9 = Case("     LC9", 0);
    loadset = Loadset("LOADS", {lc1, modeA, lc2, modeB, lc3, modeC});
    setlb::DACHTC("LOADSET", "LOADS");
    Lines();
  }
  void TearDown() override {
    select::SelectCommandsResetForTest();
    SetTest::TearDown();
  }

  // A mode shape NAME whose number in the results file is IRS.
  static std::int32_t Mode(std::string_view name, std::int32_t irs) {
    const std::int32_t rec = Case(name, 1);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), rec, irs);
    return rec;
  }
  // A load set NAME of the load cases RECS in directory 1.
  static std::int32_t Loadset(std::string_view name, std::vector<std::int32_t> recs,
                              std::int32_t use = 0) {
    dbx::DirGuard g;
    g.set(1);
    std::int32_t lst = -1, st = 0;
    ds::DERECN(dbx::Resolve("LST").tab, lst, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("LST.NAM"), lst, name, 16);
    dbx::PutInt(dbx::Resolve("LST.USE"), lst, use);
    if (!recs.empty()) dbx::PutDynInts(dbx::Resolve("LST.REC"), lst, recs);
    return lst;
  }

  static void Field(std::string_view ident, std::string_view text) {
    int st = 0;
    lorvix::XSPTXT(ident, text, st);
  }
  static void IntField(std::string_view ident, std::int32_t v) {
    int st = 0;
    lorvix::XSPINT(ident, v, st);
  }
  static void RealField(std::string_view ident, float v) {
    int st = 0;
    lorvix::XSPREA(ident, v, st);
  }
  static std::string FieldText(std::string_view ident, std::size_t len = 8) {
    std::string t(len, ' ');
    int st = 0;
    lorvix::XSGTXT(ident, t, st);
    return t;
  }
  // The first selection of a run dialog, or one from the Select menu.
  static void FirstSelection(bool first) { IntField("FirstSelectn", first ? 1 : 0); }
  static int Call(void (*cb)(std::string_view, int&), std::string_view action) {
    int status = 77;
    cb(action, status);
    return status;
  }

  static std::int32_t MemberSelection() { return kolvanter::access::kvcset.ismem; }
  ChooseRecs MembersNamed(std::initializer_list<int> numbers) const {
    ChooseRecs v;
    for (int i : numbers) v.push_back(members[static_cast<std::size_t>(i - 1)]);
    return Sorted(v);
  }

  ChooseRecs joints, members;
  std::int32_t pile = 0, lc1 = 0, lc2 = 0, lc3 = 0, lc9 = 0, modeA = 0, modeB = 0, modeC = 0,
               loadset = 0;
};

}  // namespace choosetest
