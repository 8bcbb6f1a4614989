// Set-up of the tests of the vortex-shedding and combined damage tables:
// the analysis state of KavulTest with the vortex results cleared, the
// lives file (27) in memory, the print limit 1e-10 and default fixities 0
// to 1 in five steps; and the column headers of the tables as printed.
#pragma once

#include <string>
#include <vector>

#include "tests/kavul/kavul_fixture.h"
#include "kavul/kavul.h"

namespace kavultest {

class VortexTablesTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavul::KavulVortexResetForTest();
    fio::OpenMemory(27, fio::Form::Unformatted);
    kavul::kavulState.PRDLIM = 1e-10f;
    kavul::kavulVortex.FIXLO = 0.0f;
    kavul::kavulVortex.FIXHI = 1.0f;
    kavul::kavulVortex.NFIXST = 5;
  }
  void TearDown() override {
    fio::Close(27);
    kavul::KavulVortexResetForTest();
    KavulTest::TearDown();
  }
  // The member-end header; the combined table's side 1 text is one blank
  // shorter.
  static std::vector<std::string> EndHeader(bool combined) {
    return {"       N       N P P S  F  F",
            "       O       O L O I  I  I" + std::string(41, ' ') + " <==RELATIVE DAMAGES AROUND THE WELD ====>",
            "       D       D A S D  X  X" + std::string(14, ' ') +
                (combined ? "| <--     Side 1: Chordside points       -->  "
                          : "| <--     Side 1: Chordside points        --> ") +
                "| <--     Side 2: Braceside points        --> |",
            "       E       E N N E  1  2" + std::string(14, ' ') + "POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
            "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3"
            "     4     5     6     7     8",
            ""};
  }
  static std::vector<std::string> CentreHeader() {
    return {"       N       N P P S  F  F",
            "       O       O L O I  I  I" + std::string(41, ' ') + " <==RELATIVE DAMAGES AROUND THE WELD ====>",
            "       D       D A S D  X  X",
            "       E       E N N E  1  2",
            "       1       2 E      %  %    DAMAGE           1           2           3           4           5"
            "           6           7           8",
            ""};
  }
  static void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
  }
  // The print file, line by line, against WANT.
  static void ExpectLines(const std::vector<std::string>& want) {
    const std::vector<std::string> got = Records(15);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
};

}  // namespace kavultest
