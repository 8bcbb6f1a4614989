// The section and material stages of the export journal against a
// results file written in the test.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/export/export.h"
#include "tests/kolvanter/src/export/export_fixture.h"

namespace exptest {
namespace {

using kolvanter::export_::GETSCT;
using kolvanter::export_::KV2TXS;
using kolvanter::export_::KV2TXT;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ExportProperties : public ExportTest {};

// Every kind of section block, in the order of the sections in the
// database.  The file holds the general records of 13 to 16, 18 and 20.
TEST_F(ExportProperties, SectionBlocksByTypeAndFileRecord) {
  for (float g : {13.0f, 14.0f, 15.0f, 16.0f, 18.0f, 20.0f})
    acctest::Put("GBEAMG", {g, 0, 0.149f, 0.03f, 0.015f, 0.015f, 0, 0.03f, 0.03f, 0.03f, 0.07f, 0.07f});
  acctest::Put("GPIPE", {13, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  // Thicknesses whose single-precision difference is the tolerance itself.
  acctest::Put("GPIPE", {14, 0.9f, 1.0f, 1e-5f, 1.0f, 1.0f});
  acctest::Put("GIORHR", {16, 0.8f, 0.012f, 0.3f, 0.02f, 0.3f, 0.025f, 0.7f, 0.6f});
  acctest::Put("GBOX", {18, 0.5f, 0.01f, 0.012f, 0.014f, 0.41f, 0.9f, 0.8f});
  acctest::Put("GCHAN", {20, 0.3f, 0.1f, 0.01f, 0.012f, 1, 1, 0});
  acctest::ReadBack();

  const std::vector<float> ibeam{0.8f, 0.012f, 0.3f, 0.02f, 0.3f, 0.02f, 1.0f, 1.0f};
  const std::vector<float> box{0.5f, 0.01f, 0.012f, 0.014f, 0.4f, 1.0f, 1.0f};
  Section("      12", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});         // not in the file
  Section("      13", "GPIPE", {0.9f, 1.00002f, 0.05f, 0.5f, 0.5f});     // diameter changed
  Section("      14", "GPIPE", {0.9f, 1.0f, 2e-5f, 0.5f, 0.5f});         // within the tolerance
  Section("      15", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});         // no pipe record
  Section("      16", "GIORH", ibeam);                                   // found as GIORHR
  Section("      17", "GIORH", ibeam);
  Section("      18", "GBOX", box);
  Section("      19", "GBOX", box);
  Section("      20", "GCHAN", {0.3f, 0.1f, 0.01f, 0.012f});
  Section("      21", "GCHAN", {0.3f, 0.1f, 0.01f, 0.012f});
  Section("    C1_7", "GCONE", {1.0f, 0.05f});                          // a cone's own section
  Section("     ABC", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  Section("    12.5", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});         // not a whole number
  MemoryJournal();
  int status = -99;
  KV2TXS(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Written(),
              ElementsAreArray({
                  "  PROPERTY SECTION 12       PIPE",
                  "    0.10000E+01  0.50000E-01 1.0   1.0",
                  "   END",
                  "  CHANGE SECTION 13       ",
                  "    0.10000E+01  0.50000E-01 1.000 1.000",
                  "   END",
                  "%% Section 15       has changed type: not GPIPE    anymore",
                  "%% No action taken ! ",
                  "  CHANGE SECTION 16         0.80000E+00  0.30000E+00",
                  "    0.20000E-01  0.12000E-01  0.30000E+00  0.20000E-01  0.70000E+00  0.60000E+00",
                  "   END",
                  "  PROPERTY SECTION 17       I  0.80000E+00  0.30000E+00",
                  "    0.20000E-01  0.12000E-01  0.30000E+00  0.20000E-01  0.10000E+01  0.10000E+01",
                  "   END",
                  "  CHANGE SECTION 18         0.50000E+00  0.40000E+00",
                  "    0.14000E-01  0.10000E-01  0.12000E-01  0.90000E+00  0.80000E+00",
                  "   END",
                  "  PROPERTY SECTION 19       BOX  0.50000E+00  0.40000E+00",
                  "    0.14000E-01  0.10000E-01  0.12000E-01  0.10000E+01  0.10000E+01",
                  "   END",
                  "%% Section 20       not compared against result file !! ",
                  "%% Section 21       must be created manually !! ",
                  "%% No PROPERTY CONNECT SECTION written !",
                  "%% Section ABC      must be created manually !! ",
                  "%% No PROPERTY CONNECT SECTION written !",
                  "%% Section 12.5     must be created manually !! ",
                  "%% No PROPERTY CONNECT SECTION written !",
              }));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ExportProperties, SectionRecordFoundByGeometryNumber) {
  acctest::Put("GPIPE", {7, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  acctest::Put("GPIPE", {3, 0.4f, 0.5f, 0.05f, 0.8f, 0.9f});
  acctest::ReadBack();
  std::array<float, 20> v{};
  int status = -99;
  GETSCT("GPIPE   ", 3, v, status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(std::vector<float>(v.begin(), v.begin() + 8), ElementsAre(7, 3, 0.4f, 0.5f, 0.05f, 0.8f, 0.9f, 0));
  GETSCT("GPIPE   ", 5, v, status);
  EXPECT_EQ(status, 7309);
  GETSCT("GBOX    ", 3, v, status);
  EXPECT_EQ(status, 7309);
}

// A read that fails is told at once, at level 1; the section gets no block
// and the stage goes on.
TEST_F(ExportProperties, SectionSearchFailureIsToldAndPassedOver) {
  // No input results file declared: every read fails.
  Section("      12", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  Section("     ABC", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  MemoryJournal();
  int status = -99;
  KV2TXS(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Level("GETSCT: Error from QIFTOOL:"), 1);
  EXPECT_THAT(Written(), ElementsAre("%% Section ABC      must be created manually !! ",
                                     "%% No PROPERTY CONNECT SECTION written !"));
}

// The file's materials are found by their number: material 3 is the
// second record of the file.
TEST_F(ExportProperties, MaterialBlocks) {
  acctest::Put("MISOSEL", {1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 0.0f, 0.0f});
  acctest::Put("MISOSEL", {3, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 0.0f, 0.0f});
  acctest::ReadBack();
  Material("       1", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});      // as in the file
  Material("       3", {2.05e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});     // Young's modulus changed
  Material("       4", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});      // not in the file
  Material("       5", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}, 1);   // deleted
  Material("     DEL", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}, 1);   // deleted, not numbered
  Material("       6", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}, 0, "MISOPL");
  Material("    S355", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});
  MemoryJournal();
  int status = -99;
  KV2TXT(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Written(), ElementsAreArray({
                             "  CHANGE MATERIAL 3        ",
                             " %%  LINEAR-ELASTIC",
                             "    0.20500E+12  0.30000E+00  0.78500E+04  0.00000E+00  0.12000E-04",
                             "   END",
                             "  PROPERTY MATERIAL 4        LINEAR-ELASTIC",
                             "    0.21000E+12  0.30000E+00  0.78500E+04  0.00000E+00  0.12000E-04",
                             "   END",
                             "%% Material S355     must be created manually !! ",
                             "%% No PROPERTY CONNECT MATERIAL written !",
                         }));
}

// A read failure stops the material stage; what was written stays.
TEST_F(ExportProperties, MaterialReadFailureStopsTheStage) {
  Material("    S355", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});
  Material("       3", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});
  Material("    S420", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});
  MemoryJournal();
  int status = -99;
  // No input results file declared: every read fails.
  KV2TXT(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Level("KV2TXT: Error from QIFTOOL:"), 1);
  EXPECT_THAT(Written(), ElementsAre("%% Material S355     must be created manually !! ",
                                     "%% No PROPERTY CONNECT MATERIAL written !"));
}

// A file without material records: numbered materials are not compared.
TEST_F(ExportProperties, FileWithoutMaterialsComparesNone) {
  acctest::Put("GPIPE", {3, 0.4f, 0.5f, 0.05f, 0.8f, 0.9f});
  acctest::ReadBack();
  Material("       3", {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f});
  MemoryJournal();
  int status = -99;
  KV2TXT(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
}  // namespace exptest
