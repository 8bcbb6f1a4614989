// Deflections at points along a member from the end-node results of its
// elements on a results file written in the test.
#include "kolvanter/src/prints/elmprint.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"

namespace deflecttest {
namespace {

namespace prints = kolvanter::prints;
namespace dbx = kolvanter::dbx;

// Element 7 between nodes 1 and 2 with the displacements and rotations
// of result case 1 at both nodes.
class MemberDeflection : public acctest::ModelResults {
 protected:
  void SetUp() override {
    ModelResults::SetUp();
    acctest::Put("GELMNT1", {107, 7, 15, 0, 1, 2});
    acctest::Table("RVNODDIS", {2, 10});
    acctest::Table("RDNODRES", {3});
    acctest::Table("RDRESREF", {2});
    acctest::Put("RDRESREF", {1, 0, 0, 0, 0});
    acctest::Put("RDNODRES", {2, 6, 1, 2, 3, 4, 5, 6});
    for (float node : {1, 2}) {
      acctest::Put("GNODE", {100 + node, node, 6, 0});
      acctest::Put("BNDOF", {node, 0, 0});
    }
    acctest::Put("RVNODDIS", {1, 1, 2, 0, 0.1f, 0.2f, 0.3f, 0.01f, 0.02f, 0.03f});
    acctest::Put("RVNODDIS", {1, 2, 2, 0, 0.5f, 0.6f, 0.7f, 0.04f, 0.05f, 0.06f});
    acctest::ReadBack();
    lc = BasicCase("     LC1");
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), lc, 1);
    dbx::PutInt(dbx::Resolve("RES.RIF"), lc, 1);
  }
  struct Deflections {
    std::int32_t status = 0;
    std::vector<float> d, w;
  };
  Deflections At(std::vector<std::int32_t> elems, std::vector<float> xi, std::string_view axes,
                 std::string_view kind, std::array<float, 9> cos = {1, 0, 0, 0, 1, 0, 0, 0, 1}, std::int32_t ires = 0) {
    Deflections r;
    const std::size_t n = elems.size();
    r.d.assign(6 * n, 9.0f);
    r.w.assign(12 * n, 9.0f);
    const std::vector<float> len(n, 2.0f);
    std::int32_t ical = 0, icpx = 0;
    std::array<char, 8> name{};
    prints::ELMPOS(static_cast<int>(n), elems, len, xi, ires == 0 ? lc : ires, 1, axes, kind, cos, ical, icpx, name, r.d,
                 r.w, r.status);
    return r;
  }
  std::int32_t lc = 0;
};

TEST_F(MemberDeflection, TotalRelativeAndLocalValues) {
  const auto tot = At({7, 7, -7}, {-1.0f, 0.0f, -1.0f}, "GLOBAL", "TOTAL   ");
  EXPECT_EQ(tot.status, 0);
  const std::vector<float> node1 = {0.1f, 0.2f, 0.3f, 0.01f, 0.02f, 0.03f}, node2 = {0.5f, 0.6f, 0.7f, 0.04f, 0.05f, 0.06f};
  EXPECT_EQ(std::vector<float>(tot.d.begin(), tot.d.begin() + 6), node1);
  // A reversed element starts at its second node.
  EXPECT_EQ(std::vector<float>(tot.d.begin() + 12, tot.d.begin() + 18), node2);
  // Mid-element: the axial mean; across, the cubic with the end rotations:
  // 0.2/2 + 0.03 L/8 + 0.6/2 - 0.06 L/8 for L = 2.
  EXPECT_NEAR(tot.d[6], 0.3f, 1e-6);
  EXPECT_NEAR(tot.d[7], 0.1f + 0.0075f + 0.3f - 0.015f, 1e-6);
  // Relative to the rigid-body line: zero at the ends, the rotations' part between.
  const auto rel = At({7, 7, -7}, {-1.0f, 0.0f, 1.0f}, "GLOBAL", "RELATIVE");
  for (int k : {0, 1, 2, 3, 4, 5, 12, 13, 14}) EXPECT_EQ(rel.d[static_cast<std::size_t>(k)], 0.0f) << k;
  EXPECT_NEAR(rel.d[7], 0.0075f - 0.015f, 1e-6);
  // In member axes whose first axis is global y.
  const auto loc = At({7}, {-1.0f}, "LOCAL ", "TOTAL   ", {0, 1, 0, -1, 0, 0, 0, 0, 1});
  EXPECT_NEAR(loc.d[0], 0.2f, 1e-6);
  EXPECT_NEAR(loc.d[1], -0.1f, 1e-6);
  EXPECT_NEAR(loc.d[3], 0.02f, 1e-6);
}

TEST_F(MemberDeflection, MissingElementOrLoadCase) {
  Lines();
  const auto none = At({7, 99}, {-1.0f, 0.5f}, "GLOBAL", "TOTAL   ");
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "Element     99");
  EXPECT_EQ(lines.back().substr(0, 24), "Position  2 coordinate  ");
  EXPECT_EQ(none.status, 0);
  for (std::size_t k = 6; k < 12; ++k) EXPECT_EQ(none.d[k], 0.0f) << k;
  EXPECT_EQ(none.d[0], 0.1f);
  EXPECT_EQ(At({7}, {0.0f}, "GLOBAL", "TOTAL   ", {1, 0, 0, 0, 1, 0, 0, 0, 1}, -1).status, -1);
}

}  // namespace
}  // namespace deflecttest
