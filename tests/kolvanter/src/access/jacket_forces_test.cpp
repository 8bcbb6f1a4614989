// Element forces of the sample jacket: the results file that the jacket
// tool writes beside the test program (examples/jacket.txt), opened beside
// a small model database, and the forces of a leg and of a brace read at
// the result points and between them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"

namespace acctest {
namespace {

// The build writes the file into the test program's folder.
std::filesystem::path JacketFile() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path() : exe.parent_path()) / "JACKET.QIN";
}

class Jacket : public ModelResults {
 protected:
  void SetUp() override {
    ModelResults::SetUp();
    // Put away the empty file of the fixture; the jacket's file takes its
    // place as results file 1.
    int ierr = -1;
    velkor::CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    // A copy, so that no test can touch the file the build made.
    std::error_code ec;
    std::filesystem::copy_file(JacketFile(), Path("JACKET.QIN"), ec);
    ASSERT_FALSE(ec) << JacketFile() << " (made by the build's jacket tool): " << ec.message();
    std::array<char, 8> s;
    strlib::AssignPadded(s, "READ");
    velkor::OPEN73(1, "", Path("JACKET"), ".QIN", s);
    ASSERT_EQ(strlib::Trimmed(std::string_view(s.data(), s.size())), "RESULTS");
    int ref = 0;
    velkor::CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(ref, 1);
    kolvanter::access::ResultsCacheReset();
  }

  // The member axes of a member made of element EL alone, as the member
  // force reader hands them over: the element's axes, transposed.
  static std::array<float, 9> MemberAxes(std::int32_t el) {
    std::array<float, 12> cos{};
    std::int32_t st = 9;
    kolvanter::access::ELMCOS(el, cos, st);
    EXPECT_EQ(st, 0) << el;
    std::array<float, 9> tm{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tm[static_cast<std::size_t>(3 * j + i)] = cos[static_cast<std::size_t>(3 * i + j)];
    return tm;
  }
};

// The leg, element 1 (external 101), runs from node 1 (-15, -15, -50) to
// node 5 (-10, -10, 0): L = sqrt(5² + 5² + 50²) = sqrt(2550) = 50.4975,
// x = (5, 5, 50)/L.  Its axis vector is (1, 0, 0), so z is the part of
// (1, 0, 0) normal to x and y = z × x is normal to (1, 0, 0).
//
// The file holds the forces of the frame analysis of the jacket, whose
// braces are pinned to the leg tops.  By hand, as a frame of legs
// clamped at the sea bed and pinned braces between their tops:
// case 1 (DEAD) puts (0, 0, -4 MN) on each leg top.  The leg carries the
// part along itself, (5, 5, 50)/50 · -4 MN; the horizontal rests of the
// four tops, (±0.4, ±0.4, 0) MN, are taken by the braces.  So N = -4 MN ·
// L/50 = -4 039 802 N and the leg bends hardly at all.
//
// Case 2 (STORM) adds 0.15 MN along x at every top.  The rests are now
// (0.55, 0.4), (-0.25, 0.4), (-0.25, -0.4), (0.55, -0.4) MN; their mean S =
// (0.15, 0, 0) MN goes down every leg beside the axial part.  So
//   N  = -4 039 802 + 0.15 MN · 5/L = -4 039 802 + 14 852 = -4 024 950,
//   Qy = S · y = 0 (y is normal to (1, 0, 0)),
//   Qz = S · z = 0.15 MN · sqrt(1 - 25/2550) = 149 263,
//   My = -L · Qz = -7 537 431 at end 1 (the support), 0 at end 2 (the top),
//   Mx = Mz = 0.
// The brace, element 6 (external 106) from node 6 to node 7, takes the
// difference of the mean rest and the rest of each top it joins: at node 6
// in case 1 that is (0, 0, 0) - (-0.4, 0.4, 0) = (0.4, -0.4, 0) MN, shared
// by brace 5 (along -x from node 6) and brace 6 (along +y): -0.4 MN each,
// the same in case 2 ((0.15, 0) - (-0.25, 0.4)).  So N = -400 000 and
// nothing else, all along the brace.
//
// The frame's legs shorten under their loads and bend a little with the
// tops' sway, which the hand figures leave out: the forces read at the
// result points stand within 2 % of the largest force (and the moments
// within 2 % of the largest moment) of the hand figures.  Between the two
// result points (ξ = -1 and +1) the forces run linearly: what is read
// there is the line between what is read at the points, to single
// precision.
TEST_F(Jacket, LegAndBraceForcesAtAndBetweenTheResultPoints) {
  const double L = std::sqrt(2550.0);
  const double axial = -4.0e6 * L / 50.0;
  const double storm = 1.5e5 * 5.0 / L;
  const double qz = 1.5e5 * std::sqrt(1.0 - 25.0 / 2550.0);
  const double my = -L * qz;
  const auto read = [](std::int32_t el, std::int32_t irs, float xi) {
    const std::array<std::int32_t, 1> e = {el};
    const std::array<float, 1> x = {xi};
    std::array<float, 6> rf{};
    std::array<float, 12> cf{};
    std::int32_t st = 9;
    kolvanter::access::KVGBLC(1, e, x, MemberAxes(el), 1, irs, rf, cf, st);
    EXPECT_EQ(st, 0) << el << " " << irs << " " << xi;
    EXPECT_EQ(cf, (std::array<float, 12>{}));
    return rf;
  };
  // The hand figures at the two result points.
  struct Ends {
    std::int32_t el, irs;
    std::array<double, 6> f1, f2;
  };
  const Ends ends[] = {
      {1, 1, {axial, 0, 0, 0, 0, 0}, {axial, 0, 0, 0, 0, 0}},
      {1, 2, {axial + storm, 0, qz, 0, my, 0}, {axial + storm, 0, qz, 0, 0, 0}},
      {6, 1, {-4.0e5, 0, 0, 0, 0, 0}, {-4.0e5, 0, 0, 0, 0, 0}},
      {6, 2, {-4.0e5, 0, 0, 0, 0, 0}, {-4.0e5, 0, 0, 0, 0, 0}},
  };
  for (const Ends& e : ends) {
    SCOPED_TRACE(std::to_string(e.el) + " in case " + std::to_string(e.irs));
    double force = 0, moment = 0;
    for (std::size_t c = 0; c < 3; ++c) force = std::max({force, std::fabs(e.f1[c]), std::fabs(e.f2[c])});
    for (std::size_t c = 3; c < 6; ++c) moment = std::max({moment, std::fabs(e.f1[c]), std::fabs(e.f2[c])});
    // A member without bending by hand is held to 2 % of its force times
    // its length.
    if (moment == 0) moment = force * L;
    const std::array<float, 6> at1 = read(e.el, e.irs, -1.0f), at2 = read(e.el, e.irs, 1.0f);
    for (std::size_t c = 0; c < 6; ++c) {
      const double tol = 0.02 * (c < 3 ? force : moment);
      EXPECT_NEAR(at1[c], e.f1[c], tol) << "end 1, " << c;
      EXPECT_NEAR(at2[c], e.f2[c], tol) << "end 2, " << c;
    }
    // Between the points, and within 0.001 of a point the point's own
    // values.
    for (const float xi : {0.3f, 0.0f, 0.5f, -0.6f, -0.9995f}) {
      const std::array<float, 6> rf = read(e.el, e.irs, xi);
      const double t = xi <= -0.999f ? 0.0 : (xi + 1.0) / 2.0;
      for (std::size_t c = 0; c < 6; ++c) {
        const double line = at1[c] + t * (at2[c] - at1[c]);
        EXPECT_NEAR(rf[c], line, 2.0 + 4e-6 * std::max(std::fabs(at1[c]), std::fabs(at2[c])))
            << "at " << xi << ", " << c;
      }
    }
  }
}

// Several points in one call, on elements of both kinds and a case read
// before: the per-element records are re-read as the element changes.
TEST_F(Jacket, PointsOnSeveralElementsInOneCall) {
  const std::array<std::int32_t, 3> el = {6, 1, 6};
  const std::array<float, 3> xi = {0.0f, 1.0f, -1.0f};
  std::array<float, 18> rf{};
  std::array<float, 36> cf{};
  std::int32_t st = 9;
  // The leg and the brace meet at no common axes; the brace's are used
  // for all three points, so only the brace's own forces read plainly.
  kolvanter::access::KVGBLC(3, el, xi, MemberAxes(6), 1, 1, rf, cf, st);
  EXPECT_EQ(st, 0);
  // The brace's axial force at its middle and at its end, within 1 % of
  // the hand figure above; the brace carries the same force all along.
  EXPECT_NEAR(rf[0], -4.0e5, 4.0e3);
  EXPECT_NEAR(rf[12], rf[0], 2.0);
  // The leg's force of case 1 is along the leg: its length is kept
  // whatever the axes it is shown in.
  const double axial = 4.0e6 * std::sqrt(2550.0) / 50.0;
  EXPECT_NEAR(std::hypot(rf[6], rf[7], rf[8]), axial, 1e-3 * axial);
  // A result case that is not in the file: no forces, status 2.
  kolvanter::access::KVGBLC(3, el, xi, MemberAxes(6), 1, 3, rf, cf, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(rf, (std::array<float, 18>{}));
}


// The member forces of many members in turn, as the joint check reads
// the members of a joint at every load case: each member's forces are
// turned with its own direction cosines, whether it was read just before
// or many members before, and however many members were read in between.
TEST_F(Jacket, MembersInTurnAreTurnedWithTheirOwnAxes) {
  // Member records that hold only their direction cosines, each its own:
  // axes turned by 5 degrees more about the global z axis than the last.
  constexpr int kMembers = 80;
  const dbx::Fld cos = dbx::Resolve("MEM.COS");
  std::vector<std::int32_t> members;
  std::vector<std::array<float, 9>> axes;
  for (int k = 0; k < kMembers; ++k) {
    const std::int32_t sizes[] = {12}, fields[] = {cos.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(cos.tab, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    const float a = 5.0f * static_cast<float>(k + 1) / 57.29578f, c = std::cos(a), s = std::sin(a);
    // Rows: local x, y, z in global components.
    std::array<float, 12> v = {c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, cos.tab, rec, cos.fld, v, 12, n);
    members.push_back(rec);
    // As the reader hands them to the element-force reader: transposed.
    axes.push_back({c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f});
  }
  // A load case of result case 2 of the file (storm: the leg's forces
  // have components along x and z, the brace's along its axis).
  const std::int32_t storm = [] {
    const std::int32_t rec = ModelResults::BasicCase("STORM");
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), rec, 2);
    dbx::PutInt(dbx::Resolve("RES.RIF"), rec, 1);
    return rec;
  }();
  // Twice over the members, the leg's element and the brace's in turn: the
  // reader turns an element's points once when it takes them up, so that
  // no two reads in a row are of one element.
  const std::array<float, 1> xi = {0.5f};
  const auto element = [](int read) { return read % 2 == 0 ? 1 : 6; };
  std::vector<std::array<float, 6>> want;
  for (int read = 0; read < 2 * kMembers; ++read) {
    const std::array<std::int32_t, 1> el = {element(read)};
    std::array<float, 6> rf{};
    std::array<float, 12> cf{};
    std::int32_t st = 9;
    kolvanter::access::KVGBLC(1, el, xi, axes[static_cast<std::size_t>(read % kMembers)], 1, 2, rf, cf, st);
    ASSERT_EQ(st, 0);
    want.push_back(rf);
  }
  kolvanter::access::ResultsCacheReset();
  for (int read = 0; read < 2 * kMembers; ++read) {
    const std::int32_t mem = members[static_cast<std::size_t>(read % kMembers)];
    const std::array<std::int32_t, 1> el = {element(read)};
    std::array<float, 6> rf{};
    std::array<float, 12> cf{};
    std::int32_t cal = 0, cpx = 0, st = 9;
    std::string name(8, ' ');
    kolvanter::access::KVGRES(1, el, xi, mem, storm, cal, cpx, name, rf, cf, st);
    EXPECT_EQ(st, 0) << read;
    EXPECT_EQ(rf, want[static_cast<std::size_t>(read)]) << "read " << read << ", member " << mem;
  }
  // Forces of one member under axes 5 degrees apart differ: a member given
  // another's axes would show.
  EXPECT_NE(want[0], want[2]);
}

}  // namespace
}  // namespace acctest
