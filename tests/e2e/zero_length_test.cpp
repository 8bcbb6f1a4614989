// A member whose two end joints lie at one place, through every member run
// of the program in line mode: each run tells once, naming the member,
// that it has no length and is not checked, and checks the others.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace {

using e2e::Outcome;

class ZeroLength : public e2e::ProgramTest {
 protected:
  // The sample jacket with node 6 moved onto node 5, so that the brace
  // 105 between them has no length (the legs 101 and 102 keep theirs).
  void WriteJacket() {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error)) << error;
    std::vector<float> node5;
    for (const jacket::Record& r : model.records)
      if (r.group == "GCOORD" && r.words[1] == 5.0f) node5 = r.words;
    ASSERT_EQ(node5.size(), 5u);
    int moved = 0;
    for (jacket::Record& r : model.records) {
      if (r.group != "GCOORD" || r.words[1] != 6.0f) continue;
      r.words = node5;
      r.words[1] = 6.0f;
      ++moved;
    }
    ASSERT_EQ(moved, 1);
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }

  static std::size_t Count(const std::string& out, std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
};

// Each run of the table on the jacket whose brace 105 has no length: the
// run tells once that 105 is not checked, lists it after its summary,
// checks the other members, and reads no force of 105 (no position beyond
// its end, no element 0 on the results file).
TEST_F(ZeroLength, EveryRunRefusesTheMemberOnceAndChecksTheOthers) {
  WriteJacket();
  struct Case {
    std::string_view commands;   // the code of practice and the run
    std::string_view told;       // what the run tells while it checks
    std::string_view listed;     // what it lists after its summary ("" none)
  };
  constexpr std::string_view kMember = "** Member      105 has zero length, no checks performed";
  constexpr std::string_view kListed = "Member      105 has zero length and cannot be checked";
  const Case cases[] = {
      {"SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN YIELD-CHECK WYLD 'WSD yield'\n", kMember, kListed},
      {"RUN STABILITY-CHECK WSTB 'WSD stability'\n", kMember, kListed},
      {"RUN MEMBER-CHECK WMEM 'WSD member'\n", kMember, kListed},
      {"DEFINE HYDROSTATIC-DATA WATER-DEPTH 50\nDEFINE HYDROSTATIC-DATA WATER-PLANE Z-AXIS 0 UP\n"
       "RUN HYDROSTATIC-CHECK WHYD 'WSD hydrostatic'\n",
       kMember, kListed},
      {"SELECT CODE-OF-PRACTICE API-AISC-LRFD\nRUN YIELD-CHECK LYLD 'LRFD yield'\n", kMember, kListed},
      {"RUN MEMBER-CHECK LMEM 'LRFD member'\n", kMember, kListed},
      {"SELECT CODE-OF-PRACTICE EUROCODE-NS3472\nRUN MEMBER-CHECK EMEM 'Eurocode member'\n", kMember, kListed},
      {"SELECT CODE-OF-PRACTICE NORSOK\nRUN MEMBER-CHECK NMEM 'NORSOK member'\n", kMember, kListed},
      {"SELECT CODE-OF-PRACTICE NPD-NS3472\nRUN YIELD-CHECK PYLD 'NPD yield'\n", kMember, kListed},
      {"RUN STABILITY-CHECK PSTB 'NPD stability'\n", kMember, kListed},
      // The punching check of the joints at both ends of 105.
      {"SELECT CODE-OF-PRACTICE API-AISC-WSD\nSELECT JOINTS ONLY ALL ;\nRUN PUNCH-CHECK PNCH 'Punching'\n",
       "** Skipping joint        5, its member      105 has zero length", ""},
  };
  std::string commands =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'Brace 105 of no length'\n"
      "SELECT LOAD-SET LOADS\n"
      "SELECT LOAD-CASE ONLY ALL ;\n"
      "SELECT MEMBERS ONLY ALL ;\n";
  for (const Case& c : cases) commands += c.commands;
  commands += "EXIT\n";
  const Outcome r = RunCommands({commands});
  EXPECT_EQ(r.code, 0) << r.out;
  ASSERT_EQ(Count(r.out, "Performing code check"), std::size(cases)) << r.out;

  // The output of each run: from its announcement to the next one.
  std::size_t from = r.out.find("The Type of Check you Selected is");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = r.out.find("The Type of Check you Selected is", from + 1);
    const std::string run = r.out.substr(from, to == std::string::npos ? std::string::npos : to - from);
    from = to;
    EXPECT_EQ(Count(run, c.told), 1u) << run;
    if (!c.listed.empty()) {
      EXPECT_EQ(Count(run, c.listed), 1u) << run;
      EXPECT_LT(run.find("H I G H E S T"), run.find(c.listed)) << run;
    }
    for (const std::string_view never :
         {"ERROR MESSAGE NOT DEFINED", "beyond its end", "Result transformation not defined", "Element        0"})
      EXPECT_EQ(run.find(never), std::string::npos) << never << "\n" << run;
    // The members that have length are checked: their row heads the summary.
    EXPECT_NE(run.find("Pass "), std::string::npos) << run;
  }
  EXPECT_EQ(Count(r.out, "Skipping joint        6, its member      105 has zero length"), 1u) << r.out;
}

}  // namespace
