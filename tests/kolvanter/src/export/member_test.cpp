// The member, buckling and can stages of the export journal on a small
// frame: joints J1 (0, 0, 0), J2 (0, 0, 10) and J3 (0, 0, 20), beam
// elements 1, 2 and 3 of the results file with the external numbers 101,
// 102 and 103, and members made of them.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kolvanter/src/export/export.h"
#include "platform/fio/fio.h"
#include "tests/kolvanter/src/export/export_fixture.h"

namespace exptest {
namespace {

using kolvanter::export_::KV2TXA;
using kolvanter::export_::KV2TXD;
using kolvanter::export_::KV2TXJ;
using kolvanter::export_::KV2TXM;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ExportMembers : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    j1_ = Joint("      J1", {0, 0, 0});
    j2_ = Joint("      J2", {0, 0, 10});
    j3_ = Joint("      J3", {0, 0, 20});
    for (int e = 1; e <= 3; ++e) {
      const float f = static_cast<float>(e);
      acctest::Put("GELMNT1", {100 + f, f, 15, 0, f, f + 1});
    }
  }

  // The property references of element E: material and geometry number.
  static void References(float e, float material, float geometry) {
    acctest::Put("GELREF1", {e, material, 0, 0, 0, 0, 0, 0, geometry, 0, 0, 0});
  }
  // A record of GROUP whose reference lies past the group's table.
  static void Enlarging(std::string_view group, std::vector<float> w) {
    w.insert(w.begin(), static_cast<float>(w.size() + 1));
    const int n = static_cast<int>(w.size());
    int nrec = n, ierr = -1;
    velkor::PRES73(group, n, w, nrec, ierr);
    ASSERT_EQ(ierr, velkor::kRsOutsideTable) << group;
  }
  // A member concept NUMBER named NAME of concept type TYPE whose segment
  // concepts are PARTS.
  static void Concept(float number, std::string_view name, float type, std::vector<float> parts = {}) {
    std::vector<float> w{number, type, 0, 0, static_cast<float>(parts.size()), 0};
    w.insert(w.end(), parts.begin(), parts.end());
    acctest::Put("SCONCEPT", w);
    Text("TDSCONC", static_cast<int>(number), name);
  }
  // Segment concept NUMBER of segment kind KIND meshed as element E.
  static void Segment(float number, float kind, float e) {
    acctest::Put("SCONCEPT", {number, 4, kind, 0, 0, 0});
    acctest::Put("SCONMESH", {number, 0, 0, 0, e});
  }
  // The buckling property codes (code, value) of concept NUMBER, through
  // its selector list.
  static void Codes(float number, std::vector<std::pair<float, float>> codes) {
    const float selector = number + 100, record = number + 200;
    acctest::Put("SCONPLIS", {number, 1, 1, selector});
    acctest::Put("SPROSELE", {selector, 1, 6, record});
    std::vector<float> w{record, 0};
    for (const auto& [code, value] : codes) {
      w.push_back(code);
      w.push_back(value);
    }
    acctest::Put("SPROCODE", w);
  }

  // Member concept 51 "M9": its end segments 52 (kind 1) meshed as element
  // 1 and 53 (kind 2) as element 3.
  static void ConceptM9() {
    Concept(51, "M9", 3, {52, 53});
    Segment(52, 1, 1);
    Segment(53, 2, 3);
  }

  struct Entry {
    std::int32_t element;
    float length;
    std::string section = "      12", material = "       1";
  };
  // Member NAME of TYPE between joints A and B over ENTRIES (the end
  // segments first and last), status per end STA, default buckling data.
  static std::int32_t Frame(std::string_view name, std::int32_t type, std::int32_t a, std::int32_t b,
                            const std::vector<Entry>& entries, std::array<std::int32_t, 2> sta = {0, 0}) {
    std::vector<Segment_> segs;
    for (const Entry& e : entries) segs.push_back({e.element, e.length, e.section, e.material});
    const std::int32_t mem = Member(name, a, b, segs, sta);
    dbx::PutInt(dbx::Resolve("MEM.TYP"), mem, type);
    DefaultBuckling(mem);
    return mem;
  }
  // One element E of length 10 with no end segments.
  static std::vector<Entry> OneOf(std::int32_t e, std::string section = "      12") {
    return {{e, 0.0f, section}, {e, 10.0f, section}, {e, 0.0f, section}};
  }

  std::int32_t j1_ = 0, j2_ = 0, j3_ = 0;

 private:
  using Segment_ = acctest::AccessTest::Segment;
};

// Which members are created, connected and given buckling data.
TEST_F(ExportMembers, MemberStageBlocks) {
  References(1, 1, 7);   // the file's section of element 1 is 7
  References(2, 1, 12);
  References(3, 1, 12);
  Concept(11, "m8", 3);                // the member command's capitals
  Codes(11, {{603, 0.9f}});
  Concept(12, "104", 3);               // type 15 is never a concept
  Concept(13, "M9", 1);                // not a member concept
  acctest::ReadBack();

  const std::int32_t m101 = Frame("     101", 15, j1_, j2_, OneOf(1));
  Buckling(m101, "MANUAL", "LENGTH-BETWEEN-JOINTS", "LENGTH-BETWEEN-JOINTS", {0.8f, 1.0f, 0.0f, 0.0f});
  Frame("      M9", 99, j1_, j2_, OneOf(2));
  Frame("      M8", 99, j2_, j3_, OneOf(3));
  const std::int32_t hidden = Frame("     HID", 15, j1_, j2_, OneOf(1));
  dbx::PutInt(dbx::Resolve("MEM.KEY"), hidden, -1);
  const std::int32_t loose = Frame("      M7", 99, j1_, -1, OneOf(2));
  Buckling(loose, "MANUAL", "LENGTH-BETWEEN-JOINTS", "LENGTH-BETWEEN-JOINTS", {0.8f, 1.0f, 0.0f, 0.0f});
  Frame("     104", 15, j2_, j3_, OneOf(3));
  Frame("     NUM", 15, j2_, j3_, OneOf(1, "     ABC"));  // not a numbered section
  // An element whose internal number lies past the file's element count
  // (its tables grow to take it).
  Enlarging("GELMNT1", {107, 7, 15, 0, 1, 2});
  Enlarging("GELREF1", {7, 1, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0});
  Frame("     107", 15, j1_, j2_, OneOf(7));
  MemoryJournal();
  int status = -99;
  KV2TXM(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Written(), ElementsAreArray({
                             "  PROPERTY CONNECT SECTION 12       101      NO",
                             "   END",
                             "   END",
                             "  ASSIGN STABILITY BUCKLING-FACTOR MANUAL  0.800  1.000 BY-ELEMENT",
                             "   101      NO",
                             "   END  END",
                             "  CREATE MEMBER M9       J1       J2       ",
                             "   END",
                             "  ASSIGN STABILITY BUCKLING-FACTOR MANUAL  1.000  1.000 BY-ELEMENT",
                             "   103      NO",
                             "   END  END",
                             "  CREATE MEMBER 104      J2       J3       ",
                             "   END",
                             "  CREATE MEMBER NUM      J2       J3       ",
                             "   END",
                         }));
  EXPECT_TRUE(Lines().empty());
}

// The connections of a member of several elements: each element against
// the entry at which it starts; the material as the section.
TEST_F(ExportMembers, ConnectionsPerElement) {
  References(1, 1, 12);
  References(2, 2, 12);
  References(3, 1, 13);
  acctest::ReadBack();
  const std::int32_t mem = Frame("      M5", 99, j1_, j3_,
                                 {{1, 0.0f}, {1, 5.0f}, {2, 5.0f}, {3, 5.0f, "      13"}, {3, 0.0f, "      13"}});
  MemoryJournal();
  std::int32_t status = -99;
  kolvanter::export_::KV2TXC(mem, status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Written(), ElementsAre("  PROPERTY CONNECT MATERIAL 1        102      NO", "   END", "   END"));
}

// An element without property references costs its own lines only; one
// whose geometry number is 0 stops the export.
TEST_F(ExportMembers, ElementReferencesMissingOrWithoutGeometry) {
  References(2, 1, 0);
  acctest::ReadBack();
  const std::int32_t mem = Frame("     101", 15, j1_, j2_, OneOf(1, "      13"));
  MemoryJournal();
  std::int32_t status = -99;
  kolvanter::export_::KV2TXC(mem, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Level("KV2TXC: Element        1 has no property references in the results file"), 1)
      << ::testing::PrintToString(Lines());
  EXPECT_TRUE(Written().empty());

  Frame("     102", 15, j2_, j3_, OneOf(2));
  int st = -99;
  KV2TXM(st);
  EXPECT_EQ(st, -1);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "KV2TXM: Error from KV2TXC")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "KV2TX: Error from KV2TXM"));
}

TEST_F(ExportMembers, ZeroGeometryEndsTheExportWithTheFileClosed) {
  References(1, 1, 0);
  acctest::ReadBack();
  Section("     ABC", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  Frame("     101", 15, j1_, j2_, OneOf(1));
  int status = -99;
  kolvanter::export_::KV2TX(status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(platform::fio::IsOpen(kJournalUnit));
  EXPECT_TRUE(Has(Lines(), "KV2TXM: Error from KV2TXC"));
  // What was written before stays.
  std::ifstream in(Path("KV2TX.JNL"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_THAT(lines, ::testing::Contains("%% Section ABC      must be created manually !! "));
}

// The buckling blocks of member 101 (first element 101) by its data and
// the property codes of its concept.
TEST_F(ExportMembers, BucklingBlocks) {
  References(1, 1, 12);
  Codes(41, {{600, 5.0f}});
  Codes(42, {{605, 0.0f}});
  Codes(43, {{603, 1.0f}});
  Codes(44, {{700, 3.0f}});
  acctest::ReadBack();
  const std::int32_t mem = Frame("     101", 15, j1_, j2_, OneOf(1));
  const std::string kJoints = "LENGTH-BETWEEN-JOINTS";
  const std::vector<std::string> kFactor08{"  ASSIGN STABILITY BUCKLING-FACTOR MANUAL  0.800  1.000 BY-ELEMENT",
                                           "   101      NO", "   END  END"};
  struct Case {
    const char* what;
    std::string factor, ly, lz;
    std::array<float, 4> k;  // Ky, Kz, Ly, Lz
    std::int32_t conceptNo;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the defaults", "MANUAL", kJoints, kJoints, {1, 1, 0, 0}, -1, {}},
      {"Ky 0.8", "MANUAL", kJoints, kJoints, {0.8f, 1, 0, 0}, -1, kFactor08},
      {"a manual length",
       "MANUAL",
       "MANUAL",
       kJoints,
       {1, 1, 5, 6},
       -1,
       {"  ASSIGN STABILITY BUCKLING-LENGTH MANUAL  0.50000E+01  0.60000E+01 BY-ELEMENT", "   101      NO",
        "   END  END"}},
      {"code 600 as given", "MANUAL", "MANUAL", kJoints, {1, 1, 5, 6}, 41, {}},
      {"code 600 with another y method",
       "MANUAL",
       "AUTOMATIC",
       kJoints,
       {1, 1, 5, 6},
       41,
       {"  ASSIGN STABILITY BUCKLING-LENGTH LENGTH-BETWEEN-JOINTS BY-ELEMENT", "   101      NO", "   END  END"}},
      {"code 605 with automatic factors", "AUTO", kJoints, kJoints, {0, 0.001f, 0, 0}, 42, {}},
      {"code 605 with a factor above 0.001",
       "AUTO",
       kJoints,
       kJoints,
       {0.5f, 0, 0, 0},
       42,
       {"  ASSIGN STABILITY BUCKLING-FACTOR MANUAL  0.500  0.000 BY-ELEMENT", "   101      NO", "   END  END"}},
      {"code 603 equal, another method",
       "AUTO",
       kJoints,
       kJoints,
       {1, 1, 0, 0},
       43,
       {"  ASSIGN STABILITY BUCKLING-FACTOR NPD-NS3472 BY-ELEMENT", "   101      NO", "   END  END"}},
      {"only an unknown code", "MANUAL", kJoints, kJoints, {0.8f, 1, 0, 0}, 44, kFactor08},
      {"a concept without codes", "MANUAL", kJoints, kJoints, {0.8f, 1, 0, 0}, 45, kFactor08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Buckling(mem, c.factor, c.ly, c.lz, c.k);
    MemoryJournal();
    std::int32_t status = -99;
    KV2TXA(mem, c.conceptNo, status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(Written(), ElementsAreArray(c.lines));
  }
  EXPECT_TRUE(Lines().empty());
}

// Cans and stubs: a transferred beam's own can, a built member compared
// with its concept's end segments, a built member without a concept, and
// ends that are neither.
TEST_F(ExportMembers, CanAndStubBlocks) {
  References(1, 1, 12);
  References(3, 1, 13);
  ConceptM9();
  acctest::ReadBack();
  Section("      C1", "GPIPE", {1.1f, 1.2f, 0.05f, 1.0f, 1.0f});
  Section("      12", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  Frame("     101", 15, j1_, j2_, {{1, 2.0f, "      C1"}, {1, 8.0f}, {1, 0.0f}}, {1, 0});
  // End 1 as the concept's: element 1 is 0.05 % longer than the end
  // segment.  End 2 of another section.
  Frame("      M9", 99, j1_, j2_, {{1, 2.0f}, {1, 0.001f}, {2, 6.0f}, {3, 1.5f}}, {2, 2});
  Frame("      M6", 99, j2_, j3_, {{2, 0.0f}, {2, 9.0f}, {3, 1.0f, "      C1"}}, {0, 1});
  // A chord end without an end segment; a brace of status 3.
  Frame("     105", 15, j1_, j3_, {{1, 0.0f}, {1, 10.0f}, {1, 1.0f}}, {1, 3});
  MemoryJournal();
  std::int32_t status = -99;
  KV2TXJ(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Written(), ElementsAreArray({
                             "  CREATE MEMBER 101      J1       J2      ",
                             "   END",
                             "  ASSIGN CAN CHORD  J1       101     ",
                             "    0.12000E+01  0.50000E-01  1.0  1.0  0.20000E+01",
                             "   END",
                             "  CHANGE STUB BRACE J2       103     ",
                             "    0.10000E+01  0.50000E-01  1.0  1.0  0.15000E+01",
                             "   END",
                             "  ASSIGN CAN CHORD  J3       103     ",
                             "    0.12000E+01  0.50000E-01  1.0  1.0  0.10000E+01",
                             "   END",
                         }));
  EXPECT_TRUE(Lines().empty());
}

// A can whose section is not in the database is told and gets no block.
TEST_F(ExportMembers, CanOfAnUnknownSection) {
  acctest::ReadBack();
  Frame("     101", 15, j1_, j2_, {{1, 2.0f, "      C9"}, {1, 8.0f}, {1, 0.0f}}, {1, 0});
  MemoryJournal();
  std::int32_t status = -99;
  KV2TXJ(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Written(), ElementsAre("  CREATE MEMBER 101      J1       J2      ", "   END"));
  EXPECT_EQ(Level("KV2TXJ: Section C9       of a can or stub not found"), 1);
}

// The comparison of one end with the concept's end segment.
TEST_F(ExportMembers, EndSegmentComparison) {
  References(1, 1, 12);
  References(3, 2, 12);
  ConceptM9();
  Concept(61, "M4", 3, {62, 63});
  Segment(62, 5, 1);
  Segment(63, 1, 3);
  acctest::ReadBack();
  // Element 1 runs on past the end segment of length 2: by 0.05 % and by
  // 0.15 %.
  const std::int32_t m9 = Frame("      M9", 99, j1_, j2_, {{1, 2.0f}, {1, 0.001f}, {2, 6.0f}, {3, 1.5f}}, {2, 2});
  const std::int32_t longer =
      Frame("     M9L", 99, j1_, j2_, {{1, 2.0f}, {1, 0.003f}, {2, 6.0f}, {3, 1.5f}}, {2, 2});
  struct Case {
    const char* what;
    std::int32_t mem, conceptNo, end, status;
    const char* reference;
  };
  const Case cases[] = {
      {"equal", m9, 51, 1, 0, "101     "},
      {"another material", m9, 51, 2, 200, "103     "},
      {"element longer by more than 0.1 %", longer, 51, 1, 200, "101     "},
      {"a segment kind not compared", m9, 61, 1, 100, "101     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reference;
    std::int32_t status = -99;
    KV2TXD(c.mem, c.conceptNo, c.end, reference, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(reference, c.reference);
  }
  std::string reference;
  std::int32_t status = -99;
  KV2TXD(m9, 51, 3, reference, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Level("KV2TXD: Error in call statement"), 1);
}

}  // namespace
}  // namespace exptest
