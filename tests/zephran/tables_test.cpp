// The joint and member arrays rebuilt from the model database, and the
// brace-end check positions of the module.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::windState;

// The tests build joints, sections and members in the database, run KWJTUP or KWPSNJ, and compare
// the results with the records they made. KWJTUP fills the arrays of windState, so its tests call
// Sizes first; KWPSNJ changes the database, and its tests do without Sizes.
class WindTablesTest : public WindTest {
 protected:
  // The wind model's sizes as its first command would have set them.
  static void Sizes(int nnode, int nmemb, int njmem) {
    auto& w = windState;
    w.NNODE = nnode;
    w.NMEMB = w.NVMEMB = nmemb;
    w.NJMEM = njmem;
    w.NBNDCD = 1;
    // The counts must be set before this call, as the arrays follow them: ianode has three entries
    // for three joints and two for two. A failed ASSERT leaves only this function, so the calling
    // test would still go on.
    ASSERT_EQ(zephran::KWARR1(), 0);
  }
  // A section NAME of type TYPE in the current directory (a tube whose
  // type is then changed).
  static void Section(std::string_view name, std::string_view type) {
    const std::int32_t rec = Tube(name, 1.0f, 0.05f);
    dbx::PutText(dbx::Resolve("SEC.TYP"), rec, type, 8);
  }
  // A check-position record of three positions whose SN curves are CURVE.
  static std::int32_t Positions(std::string_view curve) {
    const std::array<std::string_view, 7> names = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC",
                                                    "POS.SCF", "POS.FPD", "POS.FSF"};
    std::array<std::int32_t, 7> sizes{}, fields{};
    std::int32_t tab = 0;
    for (std::size_t k = 0; k < 7; ++k) {
      // The seven fields belong to one table, so the table number left by the last turn serves for
      // creating the record.
      const dbx::Fld f = dbx::Resolve(names[k]);
      sizes[k] = 3;
      fields[k] = f.fld;
      tab = f.tab;
    }
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(tab, 7, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    std::array<float, 3> val = {0.0f, 0.5f, 1.0f};
    // The count n is handed over as a variable, so it is set to 3 again before each later call.
    std::int32_t n = 3, nc = 16;
    const dbx::Fld v = dbx::Resolve("POS.VAL"), s = dbx::Resolve("POS.SNC"), t = dbx::Resolve("POS.TXT");
    ds::DSRA01(ds::JPUT, v.tab, rec, v.fld, val, 3, n);
    // The three names lie end to end in one string of 48 characters, and the width of 16 tells the
    // call where each begins. A name without its padding would shift the ones after it.
    std::string names3 = strlib::Padded(curve, 16) + strlib::Padded(curve, 16) + strlib::Padded(curve, 16);
    n = 3;
    ds::DSCA01(ds::JPUT, s.tab, rec, s.fld, ds::DsTexts{names3, 16}, 3, n, nc);
    std::string texts = strlib::Padded("END 1", 16) + strlib::Padded("MID", 16) + strlib::Padded("END 2", 16);
    n = 3;
    ds::DSCA01(ds::JPUT, t.tab, rec, t.fld, ds::DsTexts{texts, 16}, 3, n, nc);
    return rec;
  }
  // The 300 is an upper bound on the texts read; a record of three positions gives three.
  static std::vector<std::string> Curves(std::int32_t pos) { return dbx::GetTexts(dbx::Resolve("POS.SNC"), pos, 300, 16); }
};

// The joints are named 30, 10 and 20 and have the internal numbers 1, 2 and 3. ianode keeps the
// names by internal number, while iasnod lists them in rising order with the internal number
// beside each: 10 with 2, 20 with 3, 30 with 1.
TEST_F(WindTablesTest, JointOrderFollowsTheNumbersOfTheNames) {
  Sizes(3, 2, 6);
  DbJoint(30, 1);
  DbJoint(10, 2);
  DbJoint(20, 3);
  int status = -5;
  zephran::KWJTUP(status);
  EXPECT_EQ(status, 0);
  const auto& w = windState;
  EXPECT_EQ(std::vector<std::int32_t>(w.ianode.v.begin(), w.ianode.v.end()), (std::vector<std::int32_t>{30, 10, 20}));
  EXPECT_EQ(w.iasnod(1, 1), 10);
  EXPECT_EQ(w.iasnod(2, 1), 20);
  EXPECT_EQ(w.iasnod(3, 1), 30);
  EXPECT_EQ(w.iasnod(1, 2), 2);
  EXPECT_EQ(w.iasnod(2, 2), 3);
  EXPECT_EQ(w.iasnod(3, 2), 1);
  EXPECT_EQ(w.MAXNOD, 30);
  // A joint without members: count 0, its first entry the next free one.
  EXPECT_EQ(w.iajmem(1, 2), 10);
  // The second index is the internal number, so this is joint 10 and not the second smallest name.
  EXPECT_EQ(w.iajmem(2, 2), 0);
  EXPECT_EQ(w.iajmem(3, 2), 1);
}

// The box member 300 stands between the two pipe members, so leaving it out must also close the
// gap: 201 becomes the second member, not the third.
TEST_F(WindTablesTest, OnlyPipeMembersEnterTheMemberArrays) {
  Sizes(3, 2, 6);
  const std::int32_t a = DbJoint(1, 1), b = DbJoint(2, 2), c = DbJoint(3, 3);
  Section("PIPE1", "GPIPE");
  Section("BOX1", "GBOX");
  Member("202", a, b, OneElement("PIPE1", 1.0f));
  Member("300", b, c, OneElement("BOX1", 1.0f));
  Member("201", b, c, OneElement("PIPE1", 1.0f));
  int status = -5;
  zephran::KWJTUP(status);
  EXPECT_EQ(status, 0);
  const auto& w = windState;
  EXPECT_EQ(w.NMEMRD, 2);
  EXPECT_EQ(w.iamemb(1), 202);
  EXPECT_EQ(w.iamemb(2), 201);
  // iasmem holds the member numbers in rising order and iaxmem their places in iamemb, so 201
  // comes first and points to place 2.
  EXPECT_EQ(w.iasmem(1), 201);
  EXPECT_EQ(w.iasmem(2), 202);
  EXPECT_EQ(w.iaxmem(1), 2);
  EXPECT_EQ(w.iamtop(1, 2), 201);
  EXPECT_EQ(w.iamtop(4, 2), 2);
  // Member 201 runs from joint 2 to joint 3, and these stand in rows 4 and 5 of its column.
  EXPECT_EQ(w.iamtop(5, 2), 3);
  EXPECT_EQ(w.iamtop(3, 1), 2);  // internal node of end 2
  // Members at joint 2 (node 2): 202, the box member and 201, each by its
  // first element.
  EXPECT_EQ(w.iajmem(2, 2), 3);
}

// The section rows follow their members when the database lists the pipe
// members in another order than the results file.
TEST_F(WindTablesTest, SectionRowsFollowTheirMembers) {
  // The results list 202 before 201, with 0.2 and 0.1 as their first section values. The database
  // lists 201 first, so the 0.1 has to move to column 1 along with its member.
  Sizes(2, 3, 6);
  auto& w = windState;
  // Only two members have section values, although the arrays have room for three. Member 203
  // therefore has no column to take over, which is told at level 1.
  w.NMEMRD = 2;
  w.iamemb(1) = 202;
  w.iamemb(2) = 201;
  w.rasect(1, 1) = 0.2f;
  w.rasect(1, 2) = 0.1f;
  const std::int32_t a = DbJoint(1, 1), b = DbJoint(2, 2);
  Section("PIPE1", "GPIPE");
  Member("201", a, b, OneElement("PIPE1", 1.0f));
  Member("202", a, b, OneElement("PIPE1", 1.0f));
  Member("203", a, b, OneElement("PIPE1", 1.0f));
  int status = -5;
  zephran::KWJTUP(status);
  const int level = LevelOf("Error in KWJTUP: Rearranging array data. Element");
  EXPECT_TRUE(Contains(Lines(), "Error in KWJTUP: Rearranging array data. Element 203 not found in iamemb array."));
  EXPECT_EQ(w.iamemb(1), 201);
  EXPECT_FLOAT_EQ(w.rasect(1, 1), 0.1f);
  EXPECT_FLOAT_EQ(w.rasect(1, 2), 0.2f);
  EXPECT_EQ(level, 1);
}

// A database that gained joints and members since the model was sized:
// the excess is left out with one warning, and nothing is written beyond
// the arrays.
TEST_F(WindTablesTest, GrownDatabaseIsCutToTheModelSize) {
  // There is room for two joints and one member, so joint 3 and member 202 are the excess.
  Sizes(2, 1, 2);
  const std::int32_t a = DbJoint(1, 1), b = DbJoint(2, 2), c = DbJoint(3, 3);
  Section("PIPE1", "GPIPE");
  Member("201", a, b, OneElement("PIPE1", 1.0f));
  Member("202", b, c, OneElement("PIPE1", 1.0f));
  int status = -5;
  zephran::KWJTUP(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(LevelOf("The model has changed since the wind module read it;"), 1);
  EXPECT_EQ(windState.NMEMRD, 1);
  EXPECT_EQ(std::vector<std::int32_t>(windState.ianode.v.begin(), windState.ianode.v.end()), (std::vector<std::int32_t>{1, 2}));
  // Empties the captured output, so that the -1 below, for a text not found, speaks of the second
  // run alone.
  Lines();
  zephran::KWJTUP(status);
  EXPECT_EQ(LevelOf("The model has changed"), -1) << "told once";
}

// The work array must be obtained before any result array is touched, so that a failure with
// status -6 leaves the earlier contents usable.
TEST_F(WindTablesTest, FailedWorkArrayLeavesTheArraysAsTheyWere) {
  Sizes(2, 1, 2);
  DbJoint(7, 1);
  // A mark: a run that got through would have put joint 7 here.
  windState.ianode(1) = 99;
  windState.failArray = "iawtop";
  int status = 0;
  zephran::KWJTUP(status);
  EXPECT_EQ(status, -6);
  EXPECT_EQ(LevelOf("/KWJTUP/ ERROR IN MEMORY ALLOCATION"), 2);
  EXPECT_EQ(windState.ianode(1), 99);
}

// The last argument of Member gives the codes of the two ends: 2 marks a brace end and 1 a chord
// end. The copy is blank only in its curve names; the position texts and values come over
// unchanged.
TEST_F(WindTablesTest, BraceEndsGetBlankCopiesOfTheirPositionRecords) {
  const std::int32_t j1 = DbJoint(1, 1, {0, 0, 0}), j2 = DbJoint(2, 2, {1, 1, 0}), j3 = DbJoint(3, 3, {2, 0, 0});
  Section("PIPE1", "GPIPE");
  const std::int32_t r = Positions("MYCURVE");
  const std::int32_t b1 = Member("201", j1, j2, OneElement("PIPE1", 1.0f), {2, 0});
  const std::int32_t b2 = Member("202", j1, j3, OneElement("PIPE1", 1.0f), {2, 0});
  const std::int32_t c = Member("203", j1, j3, OneElement("PIPE1", 1.0f), {1, 1});
  const dbx::Fld fck = dbx::Resolve("MEM.FCK");
  // All three members start from the same record, so any difference afterwards comes from their
  // end codes.
  for (std::int32_t m : {b1, b2, c}) dbx::PutInt(fck, m, r);
  int status = -5;
  zephran::KWPSNJ(status);
  EXPECT_EQ(status, 0);
  const std::int32_t copy = dbx::GetInt(fck, b1);
  EXPECT_NE(copy, r);
  EXPECT_GT(copy, 0);
  EXPECT_EQ(dbx::GetInt(fck, b2), copy) << "consecutive brace ends of one record share the copy";
  EXPECT_EQ(dbx::GetInt(fck, c), r) << "a chord end keeps its record";
  EXPECT_EQ(Curves(copy), std::vector<std::string>(3, std::string(16, ' ')));
  // The shared original must keep its curves, because the chord member still uses it.
  EXPECT_EQ(Curves(r), std::vector<std::string>(3, strlib::Padded("MYCURVE", 16)));
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("POS.TXT"), copy, 300, 16)[2], strlib::Padded("END 2", 16));
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("POS.VAL"), copy, 300), (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(WindTablesTest, BraceEndWithoutPositionRecordKeepsIt) {
  const std::int32_t j1 = DbJoint(1, 1), j2 = DbJoint(2, 2);
  Section("PIPE1", "GPIPE");
  const std::int32_t b = Member("201", j1, j2, OneElement("PIPE1", 1.0f), {2, 3});
  const dbx::Fld fck = dbx::Resolve("MEM.FCK");
  // A record number of 0 stands for no record. There is nothing to copy, so the brace end must
  // keep the 0 and the status stays 0.
  dbx::PutInt(fck, b, 0);
  int status = -5;
  zephran::KWPSNJ(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dbx::GetInt(fck, b), 0);
}

}  // namespace
}  // namespace windtest
