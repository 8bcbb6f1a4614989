// The application's tables in a new database: their order in each
// directory, the fields of the tables with their kinds, sizes and keys, and
// the material take-off table of a scratch directory.
#include "tests/kolvanter/src/session/session_fixture.h"

namespace sesstest {
namespace {

// Checks the table definitions of a new database by looking names up and reading the descriptors
// stored for them; no records are written. One helper checks that table numbers rise along a list,
// another compares a table's fields one by one with expected rows and then makes sure none are
// left over. Both work on whichever directory is current, so a test first selects or creates the
// directory it means to inspect. Set-up leaves the common directory, number 1, current, and
// creating a superelement directory makes the new one current.
class Schema : public SessionTest {
 protected:
  bool WithDefaults() const override { return false; }

  // The tables are numbered in the order of their definition.
  static void ExpectInOrder(std::initializer_list<const char*> tables, std::int32_t after) {
    // Only a strict rise is asked for, so other tables may lie between two neighbours of the list.
    // AFTER is the number the first table must exceed; with 0 the first table only has to exist
    // with a positive number.
    std::int32_t last = after;
    for (const char* t : tables) {
      const Ids i = Find(t);
      // A fatal failure returns from this helper alone: the tables after the missing one go
      // unchecked, but the calling test carries on.
      ASSERT_EQ(i.e, 0) << t;
      EXPECT_GT(i.tab, last) << t;
      last = i.tab;
    }
  }
};

TEST_F(Schema, CommonDirectoryTablesFollowTheSettingsTablesInOrder) {
  // DCA's number is the lower bound, so DWD has to be numbered after it and the rest after DWD in
  // turn.
  ExpectInOrder({"DWD", "FUN", "FWD", "SNC", "WST", "EQD", "RES", "LST", "MAT", "RIF", "SEC",
                 "SUP", "WLD", "EQR"},
                Find("DCA").tab);
  // Records gives -1 for a table that cannot be found, so 0 shows both that the table exists and
  // that it is empty.
  EXPECT_EQ(Records("WLD"), 0);
  // Two keys each in RES, MAT, RIF, SEC and SUP; one in LST, WLD and EQR.
  for (const auto& [table, keys] : {std::pair{"RES", 2}, {"MAT", 2}, {"RIF", 2}, {"SEC", 2},
                                    {"SUP", 2}, {"LST", 1}, {"WLD", 1}, {"EQR", 1}})
    EXPECT_EQ(Tab(Find(table).tab, kNokey), keys) << table;
  // The superelement tables are not in the common directory.
  EXPECT_NE(Find("MEM.NAM").e, 0);
}

// Fields of a table in the current directory.
std::int32_t FieldCount(std::int32_t idtab) {
  // Goes through every field number of the directory, as the fields are numbered across all its
  // tables and each descriptor names the table it belongs to.
  std::int32_t n = 0;
  for (std::int32_t f = 1; f <= CurMxfld(); ++f)
    if (Fld(f, kIdtbf) == idtab) ++n;
  return n;
}

// One expected field. In the lists below lafld is the length of a fixed array (3 for JNT.XYZ),
// lsfld the length of a text (8 for RES.NAM), and block is given for key fields only.
struct FieldSpec {
  const char* name;
  std::int32_t kind, lafld, lsfld, block;
};
// Stands for an expected value, not for "any": where the descriptor is compared, an N entry
// requires JNONE to be stored there.
constexpr std::int32_t N = JNONE;

// The list must name all fields of the table in the order of their numbers. A field left out shows
// up in the count at the end, and two rows exchanged fail the check against prev.
void ExpectFields(std::string_view table, std::initializer_list<FieldSpec> fields) {
  SCOPED_TRACE(std::string(table));
  const std::int32_t idtab = SessionTest::Find(table).tab;
  std::int32_t prev = 0, count = 0;
  for (const FieldSpec& f : fields) {
    const auto i = SessionTest::Find(f.name);
    ASSERT_EQ(i.e, 0) << f.name;
    EXPECT_EQ(i.tab, idtab) << f.name;
    EXPECT_GT(i.fld, prev) << f.name;
    prev = i.fld;
    // Counted before the early continue below, since FieldCount includes the dynamic arrays too.
    // RES has 17 fields, three of them dynamic (CNM, CFC, CPH); counting later would give 14 and
    // fail.
    ++count;
    // For these three kinds the kind given by the name lookup is compared and the descriptor is
    // not read, so the N entries in their rows are not checked.
    if (f.kind == JIARD || f.kind == JRARD || f.kind == JCARD) {
      EXPECT_EQ(i.kind, f.kind) << f.name;
      continue;
    }
    EXPECT_EQ(Fld(i.fld, kKdfld), f.kind) << f.name;
    EXPECT_EQ(Fld(i.fld, kLafld), f.lafld) << f.name;
    EXPECT_EQ(Fld(i.fld, kLsfld), f.lsfld) << f.name;
    EXPECT_EQ(Fld(i.fld, kLblck), f.block) << f.name;
  }
  // No field beyond those listed.
  EXPECT_EQ(FieldCount(idtab), count);
}

TEST_F(Schema, CommonTablesHoldTheirFieldsWithKindsSizesAndKeys) {
  ExpectFields("RES", {{"RES.NAM", JCKEY, N, 8, 1000}, {"RES.TXT", JCVAF, N, 72, N},
                       {"RES.RIF", JIVAR, N, N, N},   {"RES.IRS", JIKEY, N, N, 1000},
                       {"RES.CAL", JIVAR, N, N, N},   {"RES.CPX", JIVAR, N, N, N},
                       {"RES.TAG", JIVAR, N, N, N},   {"RES.LIM", JCVAF, N, 6, N},
                       {"RES.FAC", JRVAR, N, N, N},   {"RES.ATR", JIARV, N, N, N},
                       {"RES.IDR", JIARV, N, N, N},   {"RES.REF", JRARV, N, N, N},
                       {"RES.CNB", JIVAR, N, N, N},   {"RES.CNM", JIARD, N, N, N},
                       {"RES.CFC", JRARD, N, N, N},   {"RES.CPH", JRARD, N, N, N},
                       {"RES.KEY", JIVAR, N, N, N}});
  ExpectFields("LST", {{"LST.NAM", JCKEY, N, 16, 1000}, {"LST.TXT", JCVAF, N, 72, N},
                       {"LST.TYP", JIVAR, N, N, N},    {"LST.CMP", JIVAR, N, N, N},
                       {"LST.REC", JIARD, N, N, N},    {"LST.USE", JIVAR, N, N, N},
                       {"LST.UTS", JIVAR, N, N, N}});
  ExpectFields("RIF", {{"RIF.IDX", JIKEY, N, N, 1000}, {"RIF.LSN", JCKEY, N, 16, 1000},
                       {"RIF.PRF", JCVAF, N, 80, N},  {"RIF.NAM", JCVAF, N, 80, N},
                       {"RIF.DAT", JCVAF, N, 72, N}});
  ExpectFields("SUP", {{"SUP.NAM", JCKEY, N, 16, 1000}, {"SUP.TYP", JIKEY, N, N, 1000},
                       {"SUP.IDX", JIVAR, N, N, N},    {"SUP.TXT", JCVAF, N, 72, N},
                       {"SUP.HIE", JIVAR, N, N, N},    {"SUP.DDS", JIVAR, N, N, N},
                       {"SUP.DAT", JCVAF, N, 72, N},   {"SUP.RIF", JIVAR, N, N, N}});
  ExpectFields("WLD", {{"WLD.NAM", JCKEY, N, 8, 1000}, {"WLD.TXT", JCVAF, N, 72, N},
                       {"WLD.TYP", JCVAF, N, 72, N}});
  ExpectFields("EQR", {{"EQR.NAM", JCKEY, N, 8, 1000}, {"EQR.TXT", JCVAF, N, 72, N},
                       {"EQR.DIR", JCAFF, 3, 8, N},   {"EQR.DMP", JCAFF, 3, 8, N},
                       {"EQR.SPC", JCAFF, 3, 8, N},   {"EQR.SCL", JRARF, 3, N, N},
                       {"EQR.MET", JCVAF, N, 4, N},   {"EQR.TYP", JCVAF, N, 12, N}});
}

// MAT and SEC have the same layout in the common directory and in a
// superelement's directory.
void ExpectMaterialAndSection() {
  ExpectFields("MAT", {{"MAT.NAM", JCKEY, N, 8, 1000}, {"MAT.IDX", JIKEY, N, N, 1000},
                       {"MAT.TXT", JCVAF, N, 72, N},  {"MAT.TYP", JCVAF, N, 72, N},
                       {"MAT.PRO", JRARV, N, N, N},   {"MAT.VIS", JIVAR, N, N, N},
                       {"MAT.KEY", JIVAR, N, N, N},   {"MAT.UTS", JIVAR, N, N, N}});
  ExpectFields("SEC", {{"SEC.NAM", JCKEY, N, 8, 1000}, {"SEC.IDX", JIKEY, N, N, 1000},
                       {"SEC.TXT", JCVAF, N, 72, N},  {"SEC.TYP", JCVAF, N, 8, N},
                       {"SEC.GEO", JRARD, N, N, N},   {"SEC.PRO", JRARV, N, N, N},
                       {"SEC.HSN", JCARD, N, N, N},   {"SEC.HSC", JRARD, N, N, N},
                       {"SEC.CFL", JIARD, N, N, N},   {"SEC.FFL", JIARD, N, N, N},
                       {"SEC.ADD", JIARD, N, N, N},   {"SEC.VIS", JIVAR, N, N, N},
                       {"SEC.KEY", JIVAR, N, N, N},   {"SEC.UTS", JIVAR, N, N, N}});
}

TEST_F(Schema, MaterialAndSectionTablesAreAlikeInBothDirectories) {
  // The first pass reads directory 1, current since set-up; the second reads directory 2, which
  // the call between them creates and leaves current. Without that call the same tables would be
  // compared twice.
  ExpectMaterialAndSection();
  SuperelementDirectory(2);
  ExpectMaterialAndSection();
}

TEST_F(Schema, SuperelementDirectoryTablesInOrder) {
  SuperelementDirectory(2);
  ExpectInOrder({"MAT", "SEC", "MEM", "JNT", "POS", "SCF", "JTP"}, Find("VAR").tab);
  // The set tables come between JTP and USE.
  ExpectInOrder({"JTP", "DM", "D1BTRE", "USE", "RUN", "DIS", "FRC", "CHK", "PCH", "CTB", "SOR",
                 "VEL", "ACC", "ECC", "XTR", "FPD", "USB"},
                0);
  EXPECT_EQ(Records("SOR"), 0);
  // None of the common tables.
  EXPECT_NE(Find("RES.NAM").e, 0);
}

TEST_F(Schema, SuperelementTablesHoldTheirFields) {
  SuperelementDirectory(2);
  ExpectFields("JNT", {{"JNT.NAM", JCKEY, N, 8, 1000}, {"JNT.INT", JIKEY, N, N, 1000},
                       {"JNT.TXT", JCVAF, N, 72, N},  {"JNT.TYP", JIVAR, N, N, N},
                       {"JNT.XYZ", JRARF, 3, N, N},   {"JNT.BCO", JRARF, 6, N, N},
                       {"JNT.TRA", JAVAR, N, N, N},   {"JNT.MEM", JAARV, N, N, N},
                       {"JNT.ME2", JAARV, N, N, N},   {"JNT.CHO", JIARF, 2, N, N},
                       {"JNT.CH2", JIARF, 2, N, N},   {"JNT.KEY", JIVAR, N, N, N}});
  // The key is an array of four elements, and its block is 10000 where the other keys listed in
  // these tests have 1000.
  ExpectFields("PCH", {{"PCH.NAM", JAAKY, 4, N, 10000}, {"PCH.PHA", JRVAR, N, N, N},
                       {"PCH.LTP", JCVAF, N, 3, N},     {"PCH.CMS", JCVAF, N, 72, N},
                       {"PCH.JTP", JCAVF, N, 3, N},     {"PCH.JPR", JRARV, N, N, N},
                       {"PCH.IDX", JIVAR, N, N, N},     {"PCH.RRS", JRARV, N, N, N},
                       {"PCH.USF", JRVAR, N, N, N},     {"PCH.IPF", JIARV, N, N, N},
                       {"PCH.CHO", JIVAR, N, N, N}});
  // A field name may hold a second dot: XTR.DIS.FLG must still belong to table XTR, which the
  // comparison of table numbers confirms.
  ExpectFields("XTR", {{"XTR.NAM", JCKEY, N, 8, 1000},    {"XTR.DIS.FLG", JIVAR, N, N, N},
                       {"XTR.DIS.MIN", JRARF, 14, N, N}, {"XTR.DIS.MAX", JRARF, 14, N, N},
                       {"XTR.FRC.FLG", JIVAR, N, N, N},  {"XTR.FRC.MIN", JRARF, 12, N, N},
                       {"XTR.FRC.MAX", JRARF, 12, N, N}});
  for (const char* t : {"DIS", "VEL", "ACC"}) {
    // FieldSpec keeps only a pointer to the name, so these strings own the text while ExpectFields
    // reads it.
    const std::string key = std::string(t) + ".KEY", vec = std::string(t) + ".VEC";
    ExpectFields(t, {{key.c_str(), JIAKY, 2, N, 1000}, {vec.c_str(), JRARV, N, N, N}});
  }
  ExpectFields("CTB", {{"CTB.NAM", JCKEY, N, 8, 1000}, {"CTB.HDG", JCAVF, N, 72, N},
                       {"CTB.FFR", JCAVF, N, 1, N},   {"CTB.FNM", JCAVF, N, 10, N},
                       {"CTB.FTX", JCAVF, N, 72, N},  {"CTB.MFL", JIVAR, N, N, N},
                       {"CTB.FUL", JIARV, N, N, N},   {"CTB.SUM", JIARV, N, N, N},
                       {"CTB.MED", JIARV, N, N, N},   {"CTB.BRF", JIARV, N, N, N}});
  // The member table's arrays of fixed sizes.
  const struct {
    // Only eight fields are picked out here, without their blocks or their order, so ExpectFields,
    // which wants the complete list, cannot be used.
    const char* name;
    std::int32_t kind, lafld, lsfld;
  } member[] = {{"MEM.NAM", JCKEY, N, 8},  {"MEM.JNT", JAARF, 2, N},  {"MEM.CBK", JCAFF, 10, 21},
                {"MEM.RBK", JRARF, 11, N}, {"MEM.JDF", JCAFF, 2, 8},  {"MEM.JGP", JRARF, 14, N},
                {"MEM.LCM", JCAFF, 2, 9},  {"MEM.RAD", JAARV, N, N}};
  for (const auto& m : member) {
    const Ids i = Find(m.name);
    ASSERT_EQ(i.e, 0) << m.name;
    EXPECT_EQ(Fld(i.fld, kKdfld), m.kind) << m.name;
    EXPECT_EQ(Fld(i.fld, kLafld), m.lafld) << m.name;
    EXPECT_EQ(Fld(i.fld, kLsfld), m.lsfld) << m.name;
  }
  // Covers the 19 fields not named above by number only: one added or dropped is noticed, a
  // changed kind or size among them is not.
  EXPECT_EQ(FieldCount(Find("MEM").tab), 27);
  // Keys: JNT two, MEM one, POS and JTP none.
  for (const auto& [table, keys] : {std::pair{"JNT", 2}, {"MEM", 1}, {"POS", 0}, {"JTP", 0}})
    EXPECT_EQ(Tab(Find(table).tab, kNokey), keys) << table;
}

TEST_F(Schema, MaterialTakeOffTableInAScratchDirectory) {
  // A directory that is not open: nothing is defined and directory 1 stays.
  std::int32_t st = 0;
  // st starts at 0, so the -1 expected next must have been set by the call.
  kolvanter::session::DEFMTO(5, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Current(), 1);

  strlib::FText<80> title("Take-off");
  std::int32_t mxtab = 0, mxfld = 0, msdir = 0, e = 0;
  // Creates directory 3 on unit 9, which the earlier calls left without one; the dictionary and
  // dynamic-array tables are then defined in it, as in the fixture's own directories.
  DSDIRO(9, 3, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, e);
  ASSERT_EQ(e, 0);
  DEDIDT(e);
  DEDYDT(e);
  DSDIRU(9, 3, 0, 0, e);
  ASSERT_EQ(e, 0);
  // Directory 1 is made current again before the call, so that finding it current afterwards shows
  // DEFMTO restores the caller's directory although it defines its table in directory 3.
  DSDIRC(9, 1, e);
  kolvanter::session::DEFMTO(3, st);
  // st still held -1 from the refused call, so 0 here is written by this one.
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Current(), 1);
  // Names are looked up in the current directory, so MTO can be inspected only after changing to
  // directory 3.
  DSDIRC(9, 3, e);
  ExpectFields("MTO", {{"MTO.SOR", JCKEY, N, 16, 1000}, {"MTO.SEG", JRVAR, N, N, N}});
}

}  // namespace
}  // namespace sesstest
