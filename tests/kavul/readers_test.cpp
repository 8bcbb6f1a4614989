// The model readers of the analysis on a model database and a results
// interface file written in the test: the superelement transformation,
// the member local axes, the element end forces booked by result case,
// and the static wind loads with their load components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kolvanter/src/access/model_results_fixture.h"
#include "tests/kavul/kavul_fixture.h"
#include "lorvix/cbk/store.h"

namespace kavultest {
namespace {

namespace dbx = kolvanter::dbx;
using acctest::Put;
namespace fio = platform::fio;
using kavul::kavulState;

class ReaderTest : public acctest::ModelResults, public ModelTables {
 protected:
  void SetUp() override {
    acctest::ModelResults::SetUp();
    kavul::KavulResetForTest();
  }
  void TearDown() override {
    kavul::KavulResetForTest();
    acctest::ModelResults::TearDown();
  }
};

// ---- superelement transformation --------------------------------------------------------

TEST_F(ReaderTest, WithoutTransformationRecordTheIdentitiesAreGiven) {
  acctest::Table("IDENT", {1});
  Put("IDENT", {1, 1, 1, 1});
  acctest::ReadBack();
  std::array<float, 16> t{}, ti{};
  t.fill(3.0f);
  int st = 9;
  kavul::KWRTRN(t, ti, st);
  EXPECT_EQ(st, 0);
  for (std::size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(t[k], k % 5 == 0 ? 1.0f : 0.0f);
    EXPECT_EQ(ti[k], t[k]);
  }
}

TEST_F(ReaderTest, TheTransformationIsValuesThreeToEighteenOfRecordOne) {
  // Scale 2 and shift (1, 2, 3), column by column.
  Put("RSUPTRAN", {1, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
  acctest::ReadBack();
  std::array<float, 16> t{}, ti{};
  int st = 9;
  kavul::KWRTRN(t, ti, st);
  ASSERT_EQ(st, 0);
  const std::array<float, 16> want = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  const std::array<float, 16> inverse = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, -0.5f, -1, -1.5f, 1};
  for (std::size_t k = 0; k < 16; ++k) {
    EXPECT_FLOAT_EQ(t[k], want[k]) << k;
    EXPECT_NEAR(ti[k], inverse[k], 1e-6f) << k;
  }
}

// ---- member local axes --------------------------------------------------------------------

TEST(MemberToleranceTest, TheGuideToleranceFollowsTheLength) {
  EXPECT_FLOAT_EQ(kavul::KWMTOL(150.0f), 0.1f);
  EXPECT_FLOAT_EQ(kavul::KWMTOL(0.5f), 0.005f);
  EXPECT_FLOAT_EQ(kavul::KWMTOL(0.005f), 0.0001f);
  EXPECT_FLOAT_EQ(kavul::KWMTOL(1.0f), 0.01f);
  EXPECT_FLOAT_EQ(kavul::KWMTOL(50.0f), 0.05f);
  EXPECT_FLOAT_EQ(kavul::KWMTOL(100.0f), 0.1f);
}

class LocalAxesTest : public ReaderTest {
 protected:
  std::int32_t Member(std::string_view name, std::array<float, 3> p1, std::array<float, 3> p2, int loc) {
    const std::string base(strlib::Trimmed(name.substr(name.find_first_not_of(' '))));
    const std::int32_t j1 = Joint(strlib::Padded("", 6 - base.size()) + base + "A", p1),
                       j2 = Joint(strlib::Padded("", 6 - base.size()) + base + "B", p2);
    const std::int32_t m = ModelResults::Member(name, j1, j2, {});
    dbx::PutInt(dbx::Resolve("MEM.LOC"), m, loc);
    return m;
  }
  static void Select(std::string_view name) {
    int vs = 0;
    lorvix::XSPTXT("MemNam", name, vs);
  }
  static std::vector<float> Cosines(std::int32_t m) { return dbx::GetReals(dbx::Resolve("MEM.COS"), m, 12); }
};

TEST_F(LocalAxesTest, TheSectionVectorBecomesTheLocalZDirection) {
  Put("GUNIVEC", {5, 0, 0, 1});
  acctest::ReadBack();
  const std::int32_t m = Member("      M1", {0, 0, 0}, {150, 0, 0}, 5);
  Select("      M1");
  Lines();
  int st = 9;
  kavul::KWMLOC(st);
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(st, 0) << Joined(lines);
  EXPECT_EQ(Cosines(m), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(Contains(lines, "Local Coordinate system assigned to elements M1")) << Joined(lines);
}

TEST_F(LocalAxesTest, AVectorAlongTheMemberLeavesItsAxesAsTheyWere) {
  Put("GUNIVEC", {5, 1, 0, 0});
  Put("GUNIVEC", {6, 0, 1, 0});
  acctest::ReadBack();
  const std::int32_t a = Member("      M1", {0, 0, 0}, {0.5f, 0, 0}, 5);
  const std::int32_t b = Member("      M2", {0, 0, 0}, {0, 0, 2}, 6);
  std::vector<float> before = Cosines(a);
  Select("     ALL");
  Lines();
  int st = 9;
  kavul::KWMLOC(st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Contains(lines, "Guiding point/vector not properly placed."));
  EXPECT_TRUE(Contains(lines, "Local coordinate system not updated for member M1")) << Joined(lines);
  EXPECT_TRUE(Contains(lines, "Local Coordinate system assigned to elements M2"));
  EXPECT_EQ(Cosines(a), before);
  // M2 along Z with the vector Y: x = Z, z' = Y, y' = Y x Z... = X.
  EXPECT_EQ(Cosines(b), (std::vector<float>{0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(LocalAxesTest, AnUnknownMemberIsReported) {
  Select("    NONE");
  int st = 0;
  kavul::KWMLOC(st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Contains(Lines(), "does not exist."));
}

// ---- chord elements from the model database -------------------------------------------

// Joint 105 with in-plane elements 11 to node 104 and 21 to node 201: two
// elements always ask the database which of them are members ending at
// the joint.
class DatabaseChordTest : public LocalAxesTest {
 protected:
  void SetUp() override {
    LocalAxesTest::SetUp();
    Model({{105, {0, 0, 0}}, {104, {-5, 0, 0}}, {201, {3, 4, 0}}}, {{11, 104, 105, 1.2f, 0.05f}, {21, 105, 201, 0.6f, 0.02f}});
    kavulState.ANGTOL = 1.0f;
    kavulState.RUNTYP.assign("BUFFET");
    kavulState.IWDIR = kavulState.IPLANE = kavulState.NPLANE = 1;
    kavulState.PRTMOD.assign("NO_PRINT");
    kavulState.PLNORM[1] = {0, 0, 0, 1};
    kavulState.JNODES = {0, 105};
    kavulState.NJCHK = 1;
    kavulState.IPLANF = kavulState.IPLANL = 1;
    int ncon = 0, st = 0;
    kavul::KWNCON(ncon, st);
    kavulState.JCON.allocate({5, ncon, 1, 1});
    kavul::KWLCON(ncon, st);
    kavulState.NCON = ncon;
    fio::OpenMemory(16, fio::Form::Formatted);
    joint = Joint("     105", {0, 0, 0});
  }
  void TearDown() override {
    fio::Close(16);
    LocalAxesTest::TearDown();
  }
  // A database member from joint 105 to a new joint named FAR.
  void MemberTo(std::string_view far) {
    const std::int32_t j = Joint(far, {1, 1, 1});
    ModelResults::Member(std::string("     M") + std::string(strlib::Trimmed(far.substr(5))), joint, j, {});
  }
  int Classify() {
    int st = 0, ierr = 0;
    kavul::KWJTCH(105, kavulState.NCON, st, ierr);
    EXPECT_EQ(ierr, 0);
    return st;
  }
  std::int32_t joint = 0;
};

TEST_F(DatabaseChordTest, ElementsThatAreAllMemberEndsMakeABentCan) {
  MemberTo("     104");
  MemberTo("     201");
  EXPECT_EQ(Classify(), 1);
  EXPECT_EQ(kavulState.NBRJC, 2);
  EXPECT_EQ(ModelTables::Records(16), (std::vector<std::string>{"Jnt 105     Pln 1: 2 elements meet at the joint within the "
                                                   "analysis plane. No chord. Connection treated as Bent Can."}));
  // With the bent-can damage switched off the joint is not evaluated.
  kavulState.BCOFF = -1;
  EXPECT_EQ(Classify(), 3);
  const std::vector<std::string> r = ModelTables::Records(16);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2], std::string(19, ' ') + "Damage calculation of Bent Can is cancelled by user");
}

TEST_F(DatabaseChordTest, AnElementThatIsNoMemberEndIsTheChord) {
  MemberTo("     201");
  EXPECT_EQ(Classify(), 0);
  EXPECT_EQ(ModelTables::Records(16), (std::vector<std::string>{"Jnt 105     Pln 1: 1 chord element  and  1 braces meet at the "
                                                   "joint within the analysis plane (evaluated as T joint)."}));
  EXPECT_EQ(kavulState.CHEL1, 11);
  EXPECT_EQ(kavulState.CHEL2, 11);
  EXPECT_EQ(kavulState.CHLEN, 0.0f);
  EXPECT_EQ(kavulState.NBRJC, 1);
  EXPECT_EQ(kavulState.JBREND[1], 201);
  // The brace at 126.87 degrees to the line to node 104: 53.13 degrees.
  EXPECT_NEAR(kavulState.THDEG[1], 53.130102f, 1e-4f);
}

TEST_F(DatabaseChordTest, NoMemberEndsAtAllMakeABentCanToo) {
  EXPECT_EQ(Classify(), 1);
  EXPECT_EQ(ModelTables::Records(16), (std::vector<std::string>{"Jnt 105     Pln 1: 2 elements meet at the joint within the "
                                                   "analysis plane. Connection classified as Bent Can."}));
  // A vortex-shedding run after a buffeting one writes no line again.
  kavulState.RUNTYP.assign("VORTEX");
  kavulState.LOADTY = 1;
  Classify();
  EXPECT_EQ(ModelTables::Records(16).size(), 1u);
  kavulState.LOADTY = 3;
  Classify();
  EXPECT_EQ(ModelTables::Records(16).size(), 2u);
}

// ---- element end forces --------------------------------------------------------------------

class EndForceTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    // Element 7 along X from node 1 to node 2.
    Model({{1, {0, 0, 0}}, {2, {4, 0, 0}}}, {{7, 1, 2, 1, 0.1f}});
    modfrc.allocate({12, 1, 2, 1});
    stwlc.allocate({12, 1, 3, 1});
    lctab.allocate({13, 2, 1, 1});
    kavulState.MODFRC = modfrc.view();
    kavulState.STWLC = stwlc.view();
    kavulState.LCTAB = lctab.view();
    kavulState.NSTLC = 2;
    lctab(1, 1) = 30;
    lctab(8, 1) = 2;
    lctab(1, 2) = 40;
    lctab(8, 2) = 3;
    // Reference records: eigenmodes 10 and 25, static cases 30 and 55.
    for (std::array<float, 4> r : {std::array<float, 4>{10, 0, 0, 1}, {25, 0, 0, 1}, {30, 0, 0, 10}, {55, 0, 0, 10}})
      Put("RDRESREF", {r[0], r[1], r[2], r[3], 0});
    acctest::ReadBack();
  }
  kavul::KArray<float> modfrc, stwlc, lctab;
};

TEST_F(EndForceTest, ForcesAreTurnedToElementAxesAndBookedByResultCase) {
  // Global forces (1, 2, 3), moments (4, 5, 6) at end 1 of case 25, the
  // second eigenmode record; the element axes are the global ones.
  int st = 9;
  kavul::KWGFRC(7, 1, 1, 25, 0, 0, {1, 2, 3, 4, 5, 6}, 1, st);
  EXPECT_EQ(st, 0) << Joined(Lines());
  const std::vector<float> end1(&modfrc(1, 1, 2), &modfrc(1, 1, 2) + 6);
  EXPECT_EQ(end1, (std::vector<float>{-1, 2, 3, 4, 5, -6}));
  kavul::KWGFRC(7, 2, 1, 25, 0, 0, {1, 2, 3, 4, 5, 6}, 2, st);
  const std::vector<float> end2(&modfrc(7, 1, 2), &modfrc(7, 1, 2) + 6);
  EXPECT_EQ(end2, (std::vector<float>{1, 2, 3, 4, -5, 6}));
  EXPECT_EQ(modfrc(1, 1, 1), 0.0f);
  // Static case 30 goes to its slot in the case table; 55, not in the
  // table, to its ordinal among the static records.
  kavul::KWGFRC(7, 2, 10, 30, 0, 0, {1, 0, 0, 0, 0, 0}, 2, st);
  EXPECT_EQ(stwlc(7, 1, 2), 1.0f);
  kavul::KWGFRC(7, 2, 10, 55, 0, 0, {0, 2, 0, 0, 0, 0}, 2, st);
  EXPECT_EQ(stwlc(8, 1, 2), 2.0f);
  // An element or node outside the model is passed over.
  kavul::KWGFRC(8, 2, 10, 55, 0, 0, {0, 9, 0, 0, 0, 0}, 2, st);
  kavul::KWGFRC(7, 3, 10, 55, 0, 0, {0, 9, 0, 0, 0, 0}, 2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(stwlc(8, 1, 2), 2.0f);
}

// ---- static wind loads ----------------------------------------------------------------------

// Element 101 (internal 1) from node 1 at the origin to node 2 at
// (10, 0, 0), element 102 (internal 2) from node 3 at (0, 5, 0) to node 4
// at (6, 5, 0); node 1 fixed.  Case 1 loads element 101 with q_y = 2 over
// its length, case 2 element 102 with q_y rising from 0 to 3.
class LoadFileTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    Model({{1, {0, 0, 0}}, {2, {10, 0, 0}}, {3, {0, 5, 0}}, {4, {6, 5, 0}}},
          {{101, 1, 2, 1, 0.1f}, {102, 3, 4, 1, 0.1f}});
    kavulState.SLEVEL = kavulState.SELTYP = kavulState.SELMOD = 1;
    kavulState.NSTLC = kavulState.NSTCAS = 2;
    kavulState.NTDOF = 12;
    kavulState.NBEAM = 2;
    kavulState.NBCREC = 1;
    elbeam.allocate({4, 2, 1, 1});
    const std::array<std::array<int, 4>, 2> beams = {{{1, 101, 1, 2}, {2, 102, 3, 4}}};
    for (int i = 1; i <= 2; ++i)
      for (int w = 1; w <= 4; ++w) elbeam(w, i) = beams[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(w - 1)];
    bcnode.allocate({1, 1, 1, 1});
    bcfix.allocate({6, 1, 1, 1});
    bcnode(1) = 1;
    for (int d = 1; d <= 6; ++d) bcfix(d, 1) = 1;
    lctab.allocate({13, 2, 1, 1});
    for (int r = 1; r <= 2; ++r) {
      lctab(1, r) = static_cast<float>(r);
      lctab(8, r) = static_cast<float>(r);
      lctab(10, r) = -70.0f;
    }
    nodlod.allocate({3, 4, 2, 1});
    stlsum.allocate({6, 2, 1, 1});
    ldoftb.allocate({13, 2, 1, 1}, 0);
    wloadv.allocate({12, 2, 1, 1});
    ldcoor.allocate({3, 12, 1, 1});
    kavulState.ELBEAM = elbeam.view();
    kavulState.BCNODE = bcnode.view();
    kavulState.BCFIX = bcfix.view();
    kavulState.LCTAB = lctab.view();
    kavulState.NODLOD = nodlod.view();
    kavulState.STLSUM = stlsum.view();
    kavulState.LDOFTB = ldoftb.view();
    kavulState.WLOADV = wloadv.view();
    kavulState.LDCOOR = ldcoor.view();
    kavulState.EPSWF = 0.2f;
    Put("IDENT", {1, 1, 1});
  }
  // A BELOAD1 record of case LC on internal element ELEM: position flag P,
  // offsets A1, A2, kind code KIND and the global intensities at both ends.
  static void Load(int lc, int elem, float a1, float a2, std::array<float, 6> q, int p = 0, int kind = 6) {
    std::vector<float> r = {static_cast<float>(lc), 2, 0, static_cast<float>(p), static_cast<float>(elem), a1, a2,
                            static_cast<float>(kind), 0};
    r.insert(r.end(), q.begin(), q.end());
    Put("BELOAD1", r);
  }
  int Read() {
    acctest::ReadBack();
    Lines();
    int st = 0;
    kavul::KWLFEM(1, "", "L1", 0, st);
    return st;
  }
  kavul::KArray<std::int32_t> elbeam, bcnode, bcfix, ldoftb;
  kavul::KArray<float> lctab, nodlod, stlsum, wloadv, ldcoor;
};

TEST_F(LoadFileTest, UniformAndTriangularLoadsGiveTheirEndSharesAndMoments) {
  Load(1, 1, 0, 0, {0, 2, 0, 0, 2, 0});
  Load(2, 2, 0, 0, {0, 0, 0, 0, 3, 0});
  EXPECT_EQ(Read(), 0);
  EXPECT_FLOAT_EQ(nodlod(2, 1, 1), 10.0f);
  EXPECT_FLOAT_EQ(nodlod(2, 2, 1), 10.0f);
  const std::vector<float> sum1(&stlsum(1, 1), &stlsum(1, 1) + 6);
  EXPECT_EQ(sum1, (std::vector<float>{0, 20, 0, 0, 0, 100}));
  // The triangle: one third to end 1, two thirds to end 2; its moment about
  // the origin is its moment about end 1, the arm (0, 5, 0) being along it.
  EXPECT_FLOAT_EQ(nodlod(2, 3, 2), 3.0f);
  EXPECT_FLOAT_EQ(nodlod(2, 4, 2), 6.0f);
  EXPECT_FLOAT_EQ(stlsum(2, 2), 9.0f);
  EXPECT_FLOAT_EQ(stlsum(6, 2), 36.0f);
  // The elements without a record for a case are named.
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Contains(lines, "No wind loads (BELOAD1 card) on FEM file for element 102, load case 1"));
  EXPECT_TRUE(Contains(lines, "No wind loads (BELOAD1 card) on FEM file for element 101, load case 2"));
  // Components above 0.2 times the largest share (10): node 1 is fixed,
  // so nodes 2, 3 and 4 in y; their mode-shape rows 6 (n - 1) + 2.
  EXPECT_EQ(kavulState.NMDOF, 3);
  EXPECT_EQ(kavulState.NWLDOF, 3);
  EXPECT_EQ(kavulState.LCDOF(1), 8);
  EXPECT_EQ(kavulState.LCDOF(2), 14);
  EXPECT_EQ(kavulState.LCDOF(3), 20);
  EXPECT_EQ(ldoftb(2, 1), 3);
  EXPECT_EQ(ldoftb(2, 2), 2);
  EXPECT_EQ(ldoftb(0, 1), 3);
  EXPECT_FLOAT_EQ(wloadv(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(wloadv(3, 2), 6.0f);
  EXPECT_FLOAT_EQ(ldcoor(1, 3), 6.0f);
  EXPECT_FLOAT_EQ(kavulState.FMAX, 10.0f);
  EXPECT_FLOAT_EQ(kavulState.ZMUD, -70.0f);
  // Read again: the same tables.
  EXPECT_EQ(Read(), 0);
  EXPECT_FLOAT_EQ(nodlod(2, 2, 1), 10.0f);
  EXPECT_EQ(kavulState.NMDOF, 3);
}

TEST_F(LoadFileTest, ALoadEqualToTheBoundDoesNotCount) {
  Load(1, 1, 0, 0, {0, 2, 0, 0, 2, 0});
  Load(2, 2, 0, 0, {0, 0, 0, 0, 3, 0});
  kavulState.EPSWF = 0.6f;  // the bound 6 equals node 4's load
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(kavulState.NMDOF, 1);
  EXPECT_EQ(kavulState.LCDOF(1), 8);
}

TEST_F(LoadFileTest, ASixthPressureSegmentIsRefused) {
  for (int s = 0; s < 6; ++s) Load(1, 1, static_cast<float>(s), static_cast<float>(9 - s), {0, 1, 0, 0, 1, 0});
  Load(2, 2, 0, 0, {0, 2, 0, 0, 2, 0});
  EXPECT_EQ(Read(), 1);
  EXPECT_TRUE(Contains(Lines(), "The limit of 5 pressure segments along element is exceeded. Results skipped."));
}

TEST_F(LoadFileTest, AnUnknownLoadKindIsRefusedWithAMessage) {
  Load(1, 1, 0, 0, {0, 2, 0, 0, 2, 0}, 0, 9);
  Load(2, 2, 0, 0, {0, 2, 0, 0, 2, 0});
  EXPECT_EQ(Read(), -1);
  EXPECT_TRUE(Contains(Lines(), "is not 6 to 8. Static wind loads not read."));
}

// The point form: intensities at points along the element, integrated
// piece by piece between them.
TEST_F(LoadFileTest, PointLoadsAreIntegratedBetweenTheirPoints) {
  // Case 1: q_y 2 at 0 and 10 m along element 101; case 2: q_y 0, 3 at 0,
  // 6 m along element 102 - the loads of the segment form's test.
  // Case and element, a word, the count of points, a word, the positions,
  // three intensities per point.
  Put("BEWALO1", {1, 1, 0, 2, 0, 0, 10, 0, 2, 0, 0, 2, 0});
  Put("BEWALO1", {2, 2, 0, 2, 0, 0, 6, 0, 0, 0, 0, 3, 0});
  EXPECT_EQ(Read(), 0);
  EXPECT_FLOAT_EQ(nodlod(2, 1, 1), 10.0f);
  EXPECT_FLOAT_EQ(nodlod(2, 2, 1), 10.0f);
  EXPECT_FLOAT_EQ(stlsum(6, 1), 100.0f);
  EXPECT_FLOAT_EQ(nodlod(2, 3, 2), 3.0f);
  EXPECT_FLOAT_EQ(nodlod(2, 4, 2), 6.0f);
  // An element without a point record is passed over silently.
  EXPECT_FALSE(Contains(Lines(), "No wind loads"));
}

TEST_F(LoadFileTest, MorePointsThanTheRecordHoldsAreRefused) {
  std::vector<float> r = {1, 1, 0, 14, 0};
  for (int k = 0; k < 14; ++k) r.push_back(static_cast<float>(k));
  for (int k = 0; k < 14 * 3; ++k) r.push_back(1.0f);
  Put("BEWALO1", r);
  Put("BEWALO1", {2, 2, 0, 2, 0, 0, 6, 0, 0, 0, 0, 3, 0});
  EXPECT_EQ(Read(), 1);
  EXPECT_TRUE(Contains(Lines(), "Too many points on BEWALO1 record of element 101: 14. At most 13 are read."));
}

struct RefusalCase {
  const char* what;
  int nstcas, selmod;
  bool loads;
  int status;
  const char* message;
};

class LoadFileRefusalTest : public LoadFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LoadFileRefusalTest, LoadsThatCannotBeUsedFailTheReading) {
  const RefusalCase& c = GetParam();
  kavulState.NSTCAS = c.nstcas;
  kavulState.SELMOD = c.selmod;
  if (c.loads) Load(1, 1, 0, 0, {0, 2, 0, 0, 2, 0});
  EXPECT_EQ(Read(), c.status) << c.what;
  EXPECT_EQ(kavulState.STWLOK, 0) << c.what;
  EXPECT_TRUE(Contains(Lines(), c.message)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFileRefusalTest,
    ::testing::Values(RefusalCase{"no loads", 2, 1, false, 1, "No BELOAD1 or BEWALO1 records found"},
                      RefusalCase{"no cases", 0, 1, true, 1, "Error! Available wind load directions are zero."},
                      RefusalCase{"other superelement", 2, 2, true, 1,
                                  "Superelement identifications of the static wind load file and the geometry model "
                                  "file are different."},
                      RefusalCase{"fewer cases", 2, 1, true, 1,
                                  "Error! The static wind load file includes 1 wind load cases, while 2"}));

TEST_F(LoadFileTest, TheSuperelementLinesShowTheFileFirst) {
  kavulState.SELMOD = 2;
  Load(1, 1, 0, 0, {0, 2, 0, 0, 2, 0});
  Load(2, 2, 0, 0, {0, 2, 0, 0, 2, 0});
  EXPECT_EQ(Read(), 1);
  const std::string all = Joined(Lines());
  EXPECT_NE(all.find("IDENT record of static wind load file: SLEVEL = 1 , SELTYP = 1 , SELMOD = 1 . "
                     "IDENT record of geometry model file: SLEVEL = 1 , SELTYP = 1 , SELMOD = 2 ."),
            std::string::npos)
      << all;
}

}  // namespace
}  // namespace kavultest
