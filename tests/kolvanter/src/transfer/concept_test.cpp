// The concept step of the transfer: legs made of the one-element members
// of their parts, cut at brace joints by the beam-split settings, their
// names, the concepts that are refused, piles, end points, and the stub,
// can, cone and property records of a concept.
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// Geometry numbers of the fixture's sections.
constexpr int kTube = 1;     // D 1.0, T 0.05
constexpr int kWide = 2;     // D 2.0, T 0.05
constexpr int kNarrow = 3;   // D 1.5, T 0.05
constexpr int kGeneral = 4;  // a general section only

// A test writes its records with the helpers below, then calls Run once, which reads the file back
// and works through the steps. Checks come after Run, on the returned lines and on the database.
// Records put after Run would not reach the concept step.
class ConceptTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    Sections();
  }
  // The material and the sections every case uses.
  static void Sections() {
    Put("MISOSEL", {1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 0.0f, 0.0f});
    // The four geometry numbers get the same general beam values. Only the tubes get a GPIPE
    // record as well, so its absence is what sets kGeneral apart in the section cases.
    for (int g : {kTube, kWide, kNarrow, kGeneral})
      Put("GBEAMG", {static_cast<float>(g), 0, 0.149f, 0.03f, 0.015f, 0.015f, 0, 0.03f, 0.03f,
                     0.03f, 0.07f, 0.07f, 0, 0, 0.5f, 0.5f});
    // The diameters and the wall must agree: inner = outer - 2 x wall, here 1.0 - 2 x 0.05 = 0.9.
    // The cone test compares against these same numbers.
    Put("GPIPE", {kTube, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
    Put("GPIPE", {kWide, 1.9f, 2.0f, 0.05f, 1.0f, 1.0f});
    Put("GPIPE", {kNarrow, 1.4f, 1.5f, 0.05f, 1.0f, 1.0f});
  }
  // A new superelement directory DIR and a new results file for the next
  // case of a table.
  void NextCase(std::int32_t dir) {
    SuperelementDirectory(dir);
    int ierr = 0;
    // The file of the case before is closed first. DIR also goes into the name of the new file (3
    // gives c3.QIN), so the cases of one table need different numbers.
    velkor::CLOS73(0, ierr);
    strlib::FText<8> st("NEW");
    velkor::OPEN73(1, "", Path("c" + std::to_string(dir) + ".QIN"), "", st.span());
    ASSERT_EQ(st.trimmed(), "EMPTY");
    // The new file starts empty, so the material and the sections must go in again before elements
    // refer to them by number.
    Sections();
  }
  // Node N (internal and external number) at P.
  static void Node(int n, std::array<float, 3> p) {
    Put("GNODE", {static_cast<float>(n), static_cast<float>(n), 6, 123456});
    Put("GCOORD", {static_cast<float>(n), p[0], p[1], p[2]});
  }
  // Beam element E (external number 100 + E) from node A to node B.
  static void Element(int e, int a, int b, int geo = kTube) {
    // The external number comes first in this record and the internal one second. Members are
    // named after the external number, so element 1 is looked up as "     101", while parts and
    // GELREF1 use the internal number.
    Put("GELMNT1", {100.0f + static_cast<float>(e), static_cast<float>(e), 15, 0,
                    static_cast<float>(a), static_cast<float>(b)});
    Put("GELREF1", {static_cast<float>(e), 1, 0, 0, 0, 0, 0, 0, static_cast<float>(geo), 0, 0, 0});
  }
  // A leg of N elements up z in steps of 2 (nodes 1 .. N+1), each running
  // down when DOWN; braces from (5, 0, z) to the leg nodes BRACES.
  static void Leg(int n, bool down = false, std::vector<int> braces = {},
                  std::vector<int> geos = {}) {
    for (int k = 1; k <= n + 1; ++k) Node(k, {0, 0, 2.0f * static_cast<float>(k - 1)});
    for (int e = 1; e <= n; ++e) {
      // GEOS may be shorter than the leg: elements past its end are kTube, and an empty list gives
      // a leg of kTube throughout.
      const int g = e <= static_cast<int>(geos.size()) ? geos[static_cast<std::size_t>(e - 1)] : kTube;
      if (down)
        Element(e, e + 1, e, g);
      else
        Element(e, e, e + 1, g);
    }
    // The offsets keep the numbers of the braces clear of those of the leg. A brace at node 4 runs
    // from node 1004 at (5, 0, 6) as element 504, external number 604.
    for (int b : braces) {
      Node(1000 + b, {5.0f, 0, 2.0f * static_cast<float>(b - 1)});
      Element(500 + b, 1000 + b, b);
    }
  }
  // Part record P of KIND holding the internal elements ELEMS.
  static void Part(int p, int kind, std::vector<int> elems) {
    Put("SCONCEPT", {static_cast<float>(p), 2, static_cast<float>(kind), 0, 0, 0});
    // The element count stands before the elements and must match them: Part(11, 0, {1, 2, 3})
    // writes {11, 1, 2, 3, 1, 2, 3}.
    std::vector<float> w{static_cast<float>(p), 1, 2, static_cast<float>(elems.size())};
    for (int e : elems) w.push_back(static_cast<float>(e));
    Put("SCONMESH", w);
  }
  // Concept record C of TYPE and FORM over the part records PARTS (and the
  // two end-point mesh records ENDS), named NAME unless it is empty.
  static void Concept(int c, int type, int form, std::vector<int> parts, std::string_view name,
                      std::vector<int> ends = {}) {
    // The count covers the parts only; the end-point records follow them uncounted. Concept(1, 3,
    // 2, {11}, "LEG", {21, 22}) writes {1, 3, 0, 0, 1, 2, 11, 21, 22}.
    std::vector<float> w{static_cast<float>(c), static_cast<float>(type), 0, 0,
                         static_cast<float>(parts.size()), static_cast<float>(form)};
    for (int p : parts) w.push_back(static_cast<float>(p));
    for (int p : ends) w.push_back(static_cast<float>(p));
    Put("SCONCEPT", w);
    // An empty name leaves out the whole text record, so such a concept has neither a name nor the
    // line "Leg row A".
    if (!name.empty()) Text("TDSCONC", c, name, {"Leg row A"});
  }
  // The parts of a leg of N elements: part records 11, 12, ... of SIZES
  // elements each, in order, of the kinds KINDS (0 when not given).
  static std::vector<int> Parts(std::vector<int> sizes, std::vector<int> kinds = {}) {
    // Elements are numbered on from part to part, starting at 1. Parts({3, 4, 3}) writes part 11
    // with elements 1-3, part 12 with 4-7 and part 13 with 8-10. A second call in the same case
    // would use the same records and elements again, so further parts are written with Part.
    std::vector<int> recs;
    int e = 1;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::vector<int> elems;
      for (int k = 0; k < sizes[i]; ++k) elems.push_back(e++);
      recs.push_back(11 + static_cast<int>(i));
      Part(recs.back(), i < kinds.size() ? kinds[i] : 0, elems);
    }
    return recs;
  }
  // The file read back, the steps before the concepts, and the concept
  // step with SETTINGS: its lines.
  static std::vector<std::string> Run(std::int32_t split = 0, std::int32_t section = 1,
                                      std::int32_t expect = 0) {
    ReadBack();
    for (auto step : {kolvanter::transfer::KVCMAT, kolvanter::transfer::KVCSEC, kolvanter::transfer::KVCECC, kolvanter::transfer::KVCJNT,
                      kolvanter::transfer::KVCPOS, kolvanter::transfer::KVCJTP, kolvanter::transfer::KVCMEM, kolvanter::transfer::KVCCHO}) {
      // The status starts at 99 so that a step which never sets it fails the check.
      std::int32_t st = 99;
      step(st);
      EXPECT_EQ(st, 0);
    }
    Setting("BEAM SPLIT STUCT", split);
    Setting("BEAM SPLIT SECTION", section);
    // Lines from the earlier steps are taken out and dropped here, so that the result holds those
    // of the concept step alone.
    Lines();
    std::int32_t st = 99;
    kolvanter::transfer::KVSMEM(st);
    // The step's messages stay for Level().
    const auto calls = msgtest::record.calls;
    auto lines = Lines();
    msgtest::record.calls = calls;
    EXPECT_EQ(st, expect) << ::testing::PrintToString(lines);
    return lines;
  }
  // Joint records have numbers of their own, so a node is found through the internal number stored
  // with the joint. A node without a joint gives -1.
  static std::int32_t JointOf(int node) {
    for (std::int32_t j : Chain("JNT.NAM"))
      if (GetInt("JNT.INT", j) == node) return j;
    return -1;
  }
  static std::vector<std::string> Summary(int members, int cones, int stubs, int cans, int piles) {
    // A zero count has a sentence of its own; other counts are right-aligned in six columns, so 3
    // becomes five blanks and "3". The padding needs a count of at most six digits.
    auto line = [](int n, std::string none, std::string some) {
      if (n == 0) return none;
      std::string v = std::to_string(n);
      return some + std::string(6 - v.size(), ' ') + v;
    };
    return {line(members, "No Member Concepts Transferred", "Number of Member Concepts Transferred : "),
            line(cones, "No Cones Transferred", "Number of Cones Transferred ......... : "),
            line(stubs, "No Stubs Transferred", "Number of Stubs Transferred ......... : "),
            line(cans, "No Cans Transferred", "Number of Cans Transferred .......... : "),
            line(piles, "No Pile Concepts Transferred", "Number of Pile Concepts Transferred . : ")};
  }
  // The lines may stand in any order and among others; only their presence is checked.
  static void ExpectSummary(const std::vector<std::string>& lines, std::vector<std::string> want) {
    for (const auto& w : want) EXPECT_TRUE(Has(lines, w)) << w << "\n" << ::testing::PrintToString(lines);
  }
};

TEST_F(ConceptTest, NoConceptsGiveTheSummaryOnly) {
  Leg(2);
  const auto lines = Run();
  EXPECT_TRUE(Has(lines, "Transferring Structural Concepts..... Please Wait"));
  ExpectSummary(lines, Summary(0, 0, 0, 0, 0));
}

TEST_F(ConceptTest, LegBecomesOneMemberRunningLikeItsFirstElement) {
  for (bool down : {false, true}) {
    SCOPED_TRACE(down);
    NextCase(down ? 4 : 3);
    Leg(30, down);
    Concept(1, 3, 0, Parts({10, 10, 10}), "leg1");
    const auto lines = Run();
    ExpectSummary(lines, Summary(1, 0, 0, 0, 0));
    // Names are stored in upper case and right-aligned in eight characters, so "leg1" is looked up
    // as "    LEG1".
    const std::int32_t m = Named("MEM.NAM", "    LEG1");
    ASSERT_GT(m, 0);
    EXPECT_EQ(GetInt("MEM.TYP", m), 99);
    // The 30 elements give 32 entries because the first and the last element stand twice; the
    // end-point test shows the pattern on three elements as 1, 1, 2, 3, 3.
    EXPECT_EQ(Ints("MEM.CON", m, 200).size(), 32u);
    // Elements running down make a member from the top.
    EXPECT_THAT(Ints("MEM.JNT", m), down ? ElementsAre(JointOf(31), JointOf(1))
                                         : ElementsAre(JointOf(1), JointOf(31)));
    EXPECT_EQ(strlib::Trimmed(Txt("MEM.TXT", m, 72)), "Leg row A");
    // Element 15 lies inside the second part. Its member can still be found by name after the
    // concept has taken it; the negative key is what marks it.
    EXPECT_LT(GetInt("MEM.KEY", Named("MEM.NAM", "     115")), 0) << "absorbed";
  }
}

TEST_F(ConceptTest, BeamSplitSettings) {
  struct Case {
    const char* what;
    std::int32_t split, section;
    int geo;
    int firstKind;
    std::vector<std::string> members;
  };
  // SPLIT 0 cuts nowhere, 2 at the brace joints, and 1 only at those next to a stub or can.
  // SECTION 1 limits the cuts to tubes, 0 does not. With a stub as first part and SPLIT 1, node 4
  // is cut but node 8, between two plain parts, is not: two pieces, elements 1-3 and 4-10.
  const Case cases[] = {
      {"no split", 0, 1, kTube, 0, {"     LEG"}},
      {"all joints", 2, 1, kTube, 0, {"   LEG_1", "   LEG_2", "   LEG_3"}},
      {"only next to a stub", 1, 1, kTube, 1, {"   LEG_1", "   LEG_2"}},
      {"no stub or can: nothing cut", 1, 1, kTube, 0, {"     LEG"}},
      {"not a tube", 2, 1, kGeneral, 0, {"     LEG"}},
      {"every section", 2, 0, kGeneral, 0, {"   LEG_1", "   LEG_2", "   LEG_3"}},
  };
  int dir = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextCase(dir++);
    // Braces at leg nodes 4 and 8; the first part ends at node 4.
    Leg(10, false, {4, 8}, std::vector<int>(10, c.geo));
    Concept(1, 3, 0, Parts({3, 4, 3}, {c.firstKind}), "leg");
    const auto lines = Run(c.split, c.section);
    for (const auto& name : c.members) EXPECT_GT(Named("MEM.NAM", name), 0) << name;
    // A piece takes its stubs from its own elements: the first piece's
    // end elements are both of the stub part.
    const int stubs = c.firstKind == 1 ? 2 : 0;
    ExpectSummary(lines, Summary(static_cast<int>(c.members.size()), 0, stubs, 0, 0));
    EXPECT_FALSE(Has(lines, "Stub allocation error, member    LEG_2."));
    if (c.members.size() == 3) {
      const std::int32_t m2 = Named("MEM.NAM", "   LEG_2");
      ASSERT_GT(m2, 0);
      EXPECT_THAT(Ints("MEM.JNT", m2), ElementsAre(JointOf(4), JointOf(8)));
      EXPECT_EQ(strlib::Trimmed(Txt("MEM.TXT", m2, 72)), "NONE") << "the text goes on the first";
    }
    // The number is added only when the leg is cut: an uncut leg has no LEG_1, and a cut one
    // leaves no member called plain LEG.
    EXPECT_EQ(Named("MEM.NAM", c.members.size() == 1 ? "   LEG_1" : "     LEG"), -1);
  }
}

TEST_F(ConceptTest, SegmentedLegTakesTheHydrostaticFlagOfItsParts) {
  Leg(10, false, {4, 8});
  Concept(1, 7, 0, Parts({3, 4, 3}), "leg");
  // Properties are reached in steps: SCONPLIS ties a concept or part to a selector, and SPROSELE
  // lists pairs of kind and record. Kind 6 leads to SPROCODE, 5 to SPROHYDR and 3 to SPROMATR.
  // Here concept 1 reaches the code values and part 11 alone the hydrostatic flag.
  Put("SCONPLIS", {1, 1, 1, 1});
  Put("SCONPLIS", {11, 1, 1, 11});
  Put("SPROSELE", {1, 1, 6, 1});
  Put("SPROSELE", {11, 1, 5, 11});
  Put("SPROCODE", {1, 0, 600, 25.0f});
  Put("SPROHYDR", {11, 0, 500, 1.0f});
  const auto lines = Run(2);
  ExpectSummary(lines, Summary(3, 0, 0, 0, 0));
  std::vector<std::int32_t> legs;
  for (const char* name : {"   LEG_1", "   LEG_2", "   LEG_3"}) {
    legs.push_back(Named("MEM.NAM", name));
    ASSERT_GT(legs.back(), 0) << name;
  }
  // The first part's elements are in the first piece; the flag also goes
  // on the member made last.
  EXPECT_FLOAT_EQ(Reals("MEM.RBK", legs[0])[9], 1.0f);
  EXPECT_FLOAT_EQ(Reals("MEM.RBK", legs[1])[9], 0.0f);
  EXPECT_FLOAT_EQ(Reals("MEM.RBK", legs[2])[9], 1.0f);
  // A cut concept keeps the buckling data of its pieces.
  EXPECT_NE(Reals("MEM.RBK", legs[2])[5], 25.0f);
}

TEST_F(ConceptTest, NamesThatDoNotFitGiveTheFirstElement) {
  Leg(4);
  Concept(1, 3, 0, Parts({2}), "BRACE_ROW_12");
  // The second concept starts at element 3, external number 103, which is where the name M103
  // comes from. The first starts at element 1 and becomes M101.
  Part(21, 0, {3, 4});
  Concept(2, 3, 0, {21}, "");
  const auto lines = Run();
  EXPECT_GT(Named("MEM.NAM", "    M101"), 0);
  EXPECT_GT(Named("MEM.NAM", "    M103"), 0) << "a concept without a name";
  EXPECT_EQ(Level("Concept       1 has name greater than 8 characters."), 1);
  EXPECT_TRUE(Has(lines, "Name is BRACE_ROW_12                    .")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Name     M101 will be used."));
  ExpectSummary(lines, Summary(2, 0, 0, 0, 0));
}

TEST_F(ConceptTest, RefusedConceptsLeaveTheirElements) {
  // Nodes 1-4 a square ring, 5-6 two loose elements, 7 .. 158 a long leg.
  Node(1, {0, 0, 0});
  Node(2, {4, 0, 0});
  Node(3, {4, 4, 0});
  Node(4, {0, 4, 0});
  // The remainder closes the ring: element 4 runs from node 4 to 4 % 4 + 1 = 1. The line then has
  // no end to start from.
  for (int e = 1; e <= 4; ++e) Element(e, e, e % 4 + 1);
  Node(5, {0, 0, 10});
  Node(6, {0, 0, 12});
  Element(5, 1, 5);
  // Elements 5 (nodes 1 and 5) and 6 (nodes 6 and 3) share no node, so they make no continuous
  // line.
  Element(6, 6, 3);
  for (int k = 7; k <= 158; ++k) Node(k, {20, 0, 2.0f * static_cast<float>(k)});
  for (int e = 7; e <= 157; ++e) Element(e, e, e + 1);
  Part(11, 0, {1, 2, 3, 4});
  Concept(1, 3, 0, {11}, "RING");
  Part(12, 0, {5, 6});
  Concept(2, 3, 0, {12}, "LOOSE");
  std::vector<int> many;
  // Elements 7 to 157 are 151, one more than the limit of 150.
  for (int e = 7; e <= 157; ++e) many.push_back(e);
  Part(13, 0, many);
  Concept(3, 3, 0, {13}, "LONG");
  Put("SCONCEPT", {15, 3, 0, 0, 1, 0, 99});
  Text("TDSCONC", 15, "NOPART");
  // Part 12 exists, so the form alone is wrong; the message therefore names the concept without a
  // part.
  Put("SCONCEPT", {16, 3, 0, 0, 1, 5, 12});  // no such form
  Text("TDSCONC", 16, "BADFORM");
  const auto lines = Run();
  EXPECT_TRUE(Has(lines, "Wrong data given for concept       1, part       11"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Wrong data given for concept       2, part       12"));
  EXPECT_TRUE(Has(lines, "Maximum number of elements exceeded (150)"));
  EXPECT_TRUE(Has(lines, "Wrong data given for concept      15, part       99"));
  EXPECT_TRUE(Has(lines, "Wrong data given for concept      16"));
  EXPECT_EQ(Level("Maximum number of elements exceeded (150)"), 2);
  for (const char* name : {"    RING", "   LOOSE", "    LONG", "  NOPART", " BADFORM"})
    EXPECT_EQ(Named("MEM.NAM", name), -1) << name;
  // A positive key shows that element 1 is still a member in its own right after its concept was
  // refused.
  EXPECT_GT(GetInt("MEM.KEY", Named("MEM.NAM", "     101")), 0);
  ExpectSummary(lines, Summary(0, 0, 0, 0, 0));
}

TEST_F(ConceptTest, PileGetsItsTextAndMaterialButNoBuckling) {
  Leg(3);
  Concept(1, 6, 0, Parts({3}), "PILE1");
  Put("SCONPLIS", {1, 1, 1, 1});
  // One selector carries two pairs here: (3, 1) for the material and (6, 1) for the code values.
  // The pile must take the first and leave the second.
  Put("SPROSELE", {1, 2, 3, 1, 6, 1});
  Put("SPROMATR", {1, 0, 300, 355.0f});
  Put("SPROCODE", {1, 0, 600, 25.0f});
  const auto lines = Run();
  const std::int32_t m = Named("MEM.NAM", "   PILE1");
  ASSERT_GT(m, 0);
  EXPECT_EQ(strlib::Trimmed(Txt("MEM.TXT", m, 72)), "PILE-CONCEPT");
  EXPECT_NE(Reals("MEM.RBK", m)[5], 25.0f);
  const auto pro = Reals("MAT.PRO", Named("MAT.NAM", "       1"));
  ASSERT_GE(pro.size(), 7u);
  EXPECT_FLOAT_EQ(pro[5], 355.0f);
  // The seventh value is derived from the yield value given: 1.5 x 355 = 532.5.
  EXPECT_FLOAT_EQ(pro[6], 532.5f);
  ExpectSummary(lines, Summary(0, 0, 0, 0, 1));
}

TEST_F(ConceptTest, EndPointsFindTheLineBetweenThem) {
  Leg(3);
  Part(11, 0, {1, 2, 3});
  // The last value is the node of the end point: 1 and 4 are the ends of the leg, and 77 is no
  // node of the model.
  Put("SCONMESH", {21, 0, 0, 0, 1});
  Put("SCONMESH", {22, 0, 0, 0, 4});
  Put("SCONMESH", {23, 0, 0, 0, 77});
  Concept(1, 3, 2, {11}, "LEG", {21, 22});
  Concept(2, 3, 2, {11}, "OTHER", {21, 23});
  // A one-part concept named like an existing member makes none.
  Concept(3, 3, 2, {11}, "101", {21, 22});
  const auto lines = Run();
  // Type 15 is that of the plain element; a member made from a concept has 99. The existing member
  // 101 is thus unchanged.
  EXPECT_EQ(GetInt("MEM.TYP", Named("MEM.NAM", "     101")), 15);
  const std::int32_t m = Named("MEM.NAM", "     LEG");
  ASSERT_GT(m, 0);
  EXPECT_THAT(Ints("MEM.JNT", m), ElementsAre(JointOf(1), JointOf(4)));
  EXPECT_THAT(Ints("MEM.CON", m), ElementsAre(1, 1, 2, 3, 3));
  EXPECT_TRUE(Has(lines, "Internal id       77 is not a Joint."));
  EXPECT_EQ(Named("MEM.NAM", "   OTHER"), -1);
  ExpectSummary(lines, Summary(2, 0, 0, 0, 0));
}

TEST_F(ConceptTest, StubsAtTheEnds) {
  struct Case {
    const char* what;
    int leg;
    std::vector<int> sizes;
    int stubs;
    bool error;
  };
  const Case cases[] = {
      {"one element per part", 3, {1, 1, 1}, 2, false},
      {"first part of two elements", 4, {2, 1, 1}, 0, true},
  };
  int dir = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextCase(dir++);
    Leg(c.leg);
    Concept(1, 3, 0, Parts(c.sizes, {1, 0, 1}), "LEG");
    const auto lines = Run();
    ExpectSummary(lines, Summary(1, 0, c.stubs, 0, 0));
    EXPECT_EQ(Has(lines, "Stub allocation error, member      LEG."), c.error)
        << ::testing::PrintToString(lines);
  }
}

TEST_F(ConceptTest, ConeBetweenTwoDiametersAndTheProperties) {
  // The cone element has the section kTube, diameter 1.0, which must not show up in the result:
  // its two ends take the diameters of the neighbours, 2.0 below and 1.5 above.
  Leg(3, false, {}, {kWide, kTube, kNarrow});
  Part(11, 0, {1});
  Part(412, 3, {2});
  Part(13, 0, {3});
  Concept(1, 3, 0, {11, 412, 13}, "LEG");
  Put("SCONPLIS", {1, 3, 1, 1, 1, 2, 1, 3});
  Put("SPROSELE", {1, 1, 6, 1});
  Put("SPROSELE", {2, 1, 5, 1});
  Put("SPROSELE", {3, 1, 3, 1});
  Put("SPROCODE", {1, 0, 600, 25.0f, 605, 0.0f});
  Put("SPROHYDR", {1, 0, 500, 1.0f});
  Put("SPROMATR", {1, 0, 300, 355.0f});
  const auto lines = Run();
  ExpectSummary(lines, Summary(1, 1, 0, 0, 0));
  const std::int32_t m = Named("MEM.NAM", "     LEG");
  ASSERT_GT(m, 0);
  const auto sec = Texts("MEM.SEC", m, 8), se2 = Texts("MEM.SE2", m, 8);
  ASSERT_EQ(sec.size(), 5u);
  // Index 2 is the middle element, since the first one fills entries 0 and 1. SEC holds the
  // section at its first end and SE2 at its second; the names end in the part's record number,
  // 412.
  EXPECT_EQ(sec[2], "  C1_412");
  EXPECT_EQ(se2[2], "  C2_412");
  const struct {
    const char* name;
    std::vector<float> geo;
  } cones[] = {{"  C1_412", {1.9f, 2.0f, 0.05f, 1.0f, 1.0f}}, {"  C2_412", {1.4f, 1.5f, 0.05f, 1.0f, 1.0f}}};
  for (const auto& c : cones) {
    const std::int32_t s = Named("SEC.NAM", c.name);
    ASSERT_GT(s, 0) << c.name;
    EXPECT_EQ(Txt("SEC.TYP", s, 8), "GPIPE   ");
    const auto geo = dbx::GetDynReals(dbx::Resolve("SEC.GEO"), s);
    ASSERT_EQ(geo.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_THAT(geo[i], FloatNear(c.geo[i], 1e-5f));
  }
  const auto rbk = Reals("MEM.RBK", m);
  ASSERT_GE(rbk.size(), 10u);
  EXPECT_FLOAT_EQ(rbk[5], 25.0f);
  EXPECT_FLOAT_EQ(rbk[3], 0.0f);
  EXPECT_FLOAT_EQ(rbk[4], 0.0f);
  EXPECT_FLOAT_EQ(rbk[9], 1.0f);
  const auto cbk = Texts("MEM.CBK", m, 21);
  EXPECT_EQ(strlib::Trimmed(cbk[3]), "AUTO");
  EXPECT_EQ(strlib::Trimmed(cbk[4]), "MANUAL");
  const auto pro = Reals("MAT.PRO", Named("MAT.NAM", "       1"));
  EXPECT_FLOAT_EQ(pro[6], 532.5f);
}

TEST_F(ConceptTest, ConeOnAPartOfSeveralElementsKeepsTheSections) {
  Leg(4, false, {}, {kWide, kTube, kTube, kNarrow});
  Part(11, 0, {1});
  Part(412, 3, {2, 3});
  Part(13, 0, {4});
  Concept(1, 3, 0, {11, 412, 13}, "LEG");
  const auto lines = Run();
  EXPECT_EQ(Named("SEC.NAM", "  C1_412"), -1);
  // Two elements in the cone part mean no cone sections and no cone in the count, but the member
  // is still made.
  EXPECT_TRUE(Has(lines, "Cone sections not created")) << ::testing::PrintToString(lines);
  ExpectSummary(lines, Summary(1, 0, 0, 0, 0));
}

TEST_F(ConceptTest, PropertyReadErrorStopsTheStep) {
  Leg(2);
  Concept(1, 3, 0, Parts({2}), "LEG");
  // The entry is the pair (2, 1); those that lead to a selector begin with 1.
  Put("SCONPLIS", {1, 1, 2, 1});  // an entry that is no selector
  const auto lines = Run(0, 1, -1);
  EXPECT_EQ(Level("KVSMEM Error from QIFTOOL:"), 1);
  // The step ends with status -1 before it writes its summary, so even the line for a zero count
  // is absent.
  EXPECT_FALSE(Has(lines, "No Cones Transferred"));
}

}  // namespace
}  // namespace trxtest
