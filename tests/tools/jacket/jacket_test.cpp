// The sample jacket: written through the writers, saved, closed, opened
// again and read back word for word by the readers; its key table, header
// records and slots checked byte for byte on disk; its forces checked
// against the statics of the loads; its description refused where it is
// not sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/velkor/results/results_fixture.h"
#include "tools/jacket/jacket.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {
namespace {

std::string DescriptionPath() {
  const char* src = std::getenv("KV_SOURCE_DIR");
  return std::string(src != nullptr ? src : ".") + "/examples/jacket.txt";
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), 4 * a.size()) == 0;
}

// The reference values of a record as the writers key it: none (the
// running number) for kind-2 groups without references, word 3 for kind 3,
// words 2 and 3 for two references.
std::vector<int> Refs(const std::string& group, const std::vector<float>& w, std::map<std::string, int>& running) {
  int IND = 0, NREF = 0, IREC = 0, st = 0;
  LDGR73(group, IND, NREF, IREC, st);
  if (NREF == 0) return {++running[group]};
  if (NREF == 1) return {static_cast<int>(w[IREC == 3 ? 2 : 1])};
  return {static_cast<int>(w[1]), static_cast<int>(w[2])};
}

class JacketTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile(DescriptionPath(), model_, error)) << error;
  }

  // Write the model into JACKET.QIN, save it as superelement 1, close it
  // and open it again for reading with superelement 0 selected.
  void WriteAndReopen() {
    Qiftol(1);
    ASSERT_EQ(Open73(1, "JACKET.QIN", "NEW"), "EMPTY");
    std::string error;
    ASSERT_EQ(jacket::WriteModel(model_, error), 0) << error;
    int ref = 1, ierr = -1;
    PSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(Open73(1, "JACKET.QIN", "READ"), "RESULTS");
    ref = 0;
    CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(ref, 1);
    ClearOut();
  }

  static std::vector<float> Get(const std::string& group, const std::vector<int>& ref, int& status) {
    std::vector<float> w(200, -7.0f);
    int nwg = 0;
    GRES73(group, nwg, ref, static_cast<int>(ref.size()), w, 200, status);
    w.resize(static_cast<std::size_t>(std::max(nwg, 0)));
    return w;
  }
  const std::vector<float>& Written(const std::string& group, int ref1, int ref2 = 0) const {
    for (const jacket::Record& r : model_.records)
      if (r.group == group && static_cast<int>(r.words[group == "GNODE" || group == "GELMNT1" ? 2 : 1]) == ref1 &&
          (ref2 == 0 || static_cast<int>(r.words[2]) == ref2))
        return r.words;
    static const std::vector<float> none;
    return none;
  }

  // Every record and text record of the model read back, bit for bit,
  // from the file selected for reading.
  void ExpectEveryRecordReadsBack() {
    std::map<std::string, int> running;
    for (const jacket::Record& r : model_.records) {
      int st = -1;
      EXPECT_TRUE(SameBits(Get(r.group, Refs(r.group, r.words, running), st), r.words)) << r.group;
      EXPECT_EQ(st, 0) << r.group;
    }
    for (const jacket::TextRecord& t : model_.texts) {
      SCOPED_TRACE(t.group + " " + std::to_string(t.ref));
      ExpectTextReadsBack(t);
    }
  }

  // The name and the line of text record T as the text reader gives them.
  static void ExpectTextReadsBack(const jacket::TextRecord& t) {
    std::array<char, 8> tname{};
    std::array<char, 72> line{};
    std::array<std::span<char>, 1> lines{line};
    const std::array<int, 1> ref{t.ref};
    int ntname = 0, nline = 0, ierr = -1;
    GTXT73(t.group, ref, 1, tname, ntname, 1, lines, nline, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(ntname, 1);
    EXPECT_EQ(std::string(tname.data(), 8), t.name);
    ASSERT_EQ(nline, static_cast<int>(t.lines.size()));
    if (nline == 1) {
      EXPECT_EQ(std::string(line.data(), 72), t.lines[0]);
    }
  }

  jacket::Model model_;
};

TEST_F(JacketTest, EveryRecordReadsBackBitForBit) {
  WriteAndReopen();
  std::map<std::string, int> running;
  std::map<std::string, std::vector<std::vector<float>>> byGroup;
  for (const jacket::Record& r : model_.records) {
    SCOPED_TRACE(r.group);
    int st = -1;
    const std::vector<float> got = Get(r.group, Refs(r.group, r.words, running), st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(SameBits(got, r.words));
    byGroup[r.group].push_back(r.words);
  }
  // The walk of each group delivers its records, each once.
  for (auto& [group, written] : byGroup) {
    SCOPED_TRACE(group);
    int ierr = -1;
    SPOS73(group, 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::vector<float>> walked;
    strlib::FText<8> name(group);
    for (int guard = 0; guard < 100; ++guard) {
      std::vector<float> w(200);
      int nwg = 0;
      GREC73(name.span(), nwg, w, 200, ierr);
      if (ierr == kRsEndOfGroup) break;
      ASSERT_EQ(ierr, 0);
      w.resize(static_cast<std::size_t>(nwg));
      walked.push_back(w);
    }
    const auto bits = [](const std::vector<float>& a, const std::vector<float>& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](float x, float y) {
        return std::bit_cast<std::uint32_t>(x) < std::bit_cast<std::uint32_t>(y);
      });
    };
    std::sort(walked.begin(), walked.end(), bits);
    std::sort(written.begin(), written.end(), bits);
    ASSERT_EQ(walked.size(), written.size());
    for (std::size_t k = 0; k < walked.size(); ++k) EXPECT_TRUE(SameBits(walked[k], written[k])) << k;
  }
  int nrec = 0, nref = 0, ierr = -1;
  std::array<int, 3> iref{};
  GNRC73("GELMNT1", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, model_.elements);
  EXPECT_EQ(nrec, 8);
  GNRC73("RVFORCES", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nref, 2);
  EXPECT_EQ(iref[0], 2);
  EXPECT_EQ(iref[1], 8);
  EXPECT_EQ(nrec, 16);
}

TEST_F(JacketTest, TextRecordsReadBackAsWrittenAndPacked) {
  WriteAndReopen();
  ASSERT_FALSE(model_.texts.empty());
  for (const jacket::TextRecord& t : model_.texts) {
    SCOPED_TRACE(t.group + " " + std::to_string(t.ref));
    ExpectTextReadsBack(t);
    // The words on file, packed here by hand: count word (words + 256 x
    // characters), four characters a word; 64 characters of a line kept.
    std::vector<std::int32_t> want{0, t.ref, 108, t.lines.empty() ? 0 : 164};
    const auto pack = [&](const std::string& s) {
      want.push_back(static_cast<std::int32_t>(1 + (s.size() + 3) / 4 + 256 * s.size()));
      for (std::size_t k = 0; k < s.size(); k += 4) {
        std::int32_t w = 0;
        std::memcpy(&w, s.data() + k, 4);
        want.push_back(w);
      }
    };
    pack(t.name);
    for (const std::string& l : t.lines) pack(l.substr(0, 64));
    int st = -1;
    const std::vector<float> got = Get(t.group, {t.ref}, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got[0], static_cast<float>(want.size()));
    EXPECT_EQ(got[1], static_cast<float>(t.ref));
    EXPECT_EQ(got[2], 108.0f);
    EXPECT_EQ(got[3], static_cast<float>(want[3]));
    for (std::size_t k = 4; k < want.size(); ++k) EXPECT_EQ(std::bit_cast<std::int32_t>(got[k]), want[k]) << k;
  }
}

// The file on disk read in its own units: S-words of 4 bytes for the key
// table and the single-precision records, I-words of 8 bytes for header
// records and slots.
class DiskFile {
 public:
  explicit DiskFile(const std::string& path) : bytes_(ReadBytes(path)) {}
  std::int32_t S(std::int64_t s) const { return Get<std::int32_t>(4 * (s - 1)); }
  float SReal(std::int64_t s) const { return Get<float>(4 * (s - 1)); }
  std::int64_t I(std::int64_t i) const { return Get<std::int64_t>(8 * (i - 1)); }
  std::string SChars(std::int64_t s, int words) const {
    if (4 * (s - 1 + words) > static_cast<std::int64_t>(bytes_.size())) return {};
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + 4 * (s - 1), 4 * static_cast<std::size_t>(words));
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  template <class T>
  T Get(std::int64_t at) const {
    T v{};
    if (at >= 0 && at + static_cast<std::int64_t>(sizeof v) <= static_cast<std::int64_t>(bytes_.size()))
      std::memcpy(&v, bytes_.data() + at, sizeof v);
    return v;
  }
  std::vector<unsigned char> bytes_;
};

TEST_F(JacketTest, KeyTableHeadersAndSlotsOnDisk) {
  WriteAndReopen();
  int ierr = 0;
  CLOS73(0, ierr);
  const DiskFile f("JACKET.QIN");
  ASSERT_GT(f.size(), 8192u);
  EXPECT_EQ(f.size() % 8192, 0u);
  // The key table: "VELKOR" first with pointer mode 2, then a "RESULTS"
  // entry for superelement 1 before "IEND".
  EXPECT_EQ(f.S(1), 2051);
  EXPECT_EQ(f.SChars(2, 2), "VELKOR  ");
  EXPECT_EQ(f.S(4), 7);
  EXPECT_EQ(f.S(7), 2);
  std::int64_t list = 0;
  std::int64_t at = 1;
  for (int guard = 0; guard < 20 && f.SChars(at + 1, 2) != "IEND    "; ++guard) {
    if (f.SChars(at + 1, 2) == "RESULTS ") {
      EXPECT_EQ(f.S(at + 3), 5);
      EXPECT_EQ(f.S(at + 4), 1);
      list = static_cast<std::int64_t>(static_cast<std::uint32_t>(f.S(at + 5))) +
             (static_cast<std::int64_t>(f.S(at + 6)) << 32);
    }
    at += 3 + f.S(at + 3);
  }
  ASSERT_GT(list, 0);
  // The header list: the record of pseudo group "PTAB", slot 0 the
  // reference, slot j the header record of the group held in header j.
  EXPECT_EQ(f.S(2 * list - 1), 2051);
  EXPECT_EQ(f.SChars(2 * list, 2), "PTAB    ");
  EXPECT_EQ(f.S(2 * list + 2), 0);
  const std::int64_t listTab = f.I(list + 5);
  EXPECT_EQ(f.I(list + 3), 5);
  EXPECT_EQ(f.I(listTab), 1);
  const std::int64_t slots = f.I(listTab - 2) % 8192;
  ASSERT_GE(slots, 16);
  // Find GELMNT1 among the saved headers: its name, form, type code, the
  // highest reference, and the slot of element 3 holding the record.
  std::int64_t head = 0;
  for (std::int64_t j = 1; j <= slots; ++j) {
    const std::int64_t p = f.I(listTab + j);
    if (p <= 0) continue;
    if (f.S(2 * p - 1) == 2051 && f.SChars(2 * p, 2) == "GELMNT1 ") head = p;
  }
  ASSERT_GT(head, 0);
  EXPECT_EQ(f.I(head + 3), 5);
  EXPECT_EQ(f.I(head + 4), 31);
  const std::int64_t iptab = f.I(head + 5);
  EXPECT_EQ(iptab, head + 8);
  EXPECT_EQ(f.I(head + 6), 8);
  EXPECT_EQ(f.I(head + 7), 8);
  const std::int64_t record = f.I(iptab + 3);
  ASSERT_GT(record, 0);
  const std::vector<float>& want = Written("GELMNT1", 3);
  ASSERT_EQ(want.size(), 7u);
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ(f.SReal(record + static_cast<std::int64_t>(k)), want[k]) << k;
}

// The loads go down the legs into the supports: at every top the load,
// the leg's force and the braces' forces balance; the legs' end forces,
// turned into the global axes, add up to the loads of each case; a leg's
// moments at its base are those of its top force as a cantilever.
TEST_F(JacketTest, ForcesBalanceTheLoadsAndGiveSensibleStresses) {
  WriteAndReopen();
  using V = std::array<double, 3>;
  int st = -1;
  const auto coord = [&](int n) {
    const std::vector<float> w = Get("GCOORD", {n}, st);
    return V{w[2], w[3], w[4]};
  };
  const std::vector<float> leg = Get("GBEAMG", {1}, st);
  const std::vector<float> mat = Get("MISOSEL", {1}, st);
  const double area = leg[3], w = leg[9], fy = mat[8];
  // A pipe of 1.6 m with a 40 mm wall.
  EXPECT_NEAR(area, M_PI * (0.8 * 0.8 - 0.76 * 0.76), 1e-6);
  EXPECT_NEAR(w, M_PI / 4 * (std::pow(0.8, 4) - std::pow(0.76, 4)) / 0.8, 1e-6);
  for (int c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c);
    const V load{c == 1 ? 0.0 : 1.5e5, 0, -4.0e6};  // at each top, nodes 5 ... 8
    std::array<V, 9> atTop{};                        // member forces on each top
    V base{};
    double worst = 0;
    for (int e = 1; e <= 8; ++e) {
      SCOPED_TRACE(e);
      const std::vector<float> el = Get("GELMNT1", {e}, st);
      const int n1 = static_cast<int>(el[5]), n2 = static_cast<int>(el[6]);
      const V a = coord(n1), b = coord(n2);
      const V d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const V x{d[0] / L, d[1] / L, d[2] / L};
      const std::vector<float> ref = Get("GELREF1", {e}, st);
      const std::vector<float> u = Get("GUNIVEC", {static_cast<int>(ref[12])}, st);
      const double ux = u[2] * x[0] + u[3] * x[1] + u[4] * x[2];
      V z{u[2] - ux * x[0], u[3] - ux * x[1], u[4] - ux * x[2]};
      const double zl = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
      for (double& v : z) v /= zl;
      const V y{z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
      const std::vector<float> f = Get("RVFORCES", {c, e}, st);
      ASSERT_EQ(st, 0);
      ASSERT_EQ(f.size(), 17u);
      const double N = f[5], vy = f[6], vz = f[7], my = f[9], mz = f[10];
      // The section force at end 2 acts on node 2 with its sign turned, at
      // end 1 on node 1 as it stands.
      for (std::size_t k = 0; k < 3; ++k) {
        const double g = N * x[k] + vy * y[k] + vz * z[k];
        atTop[static_cast<std::size_t>(n2)][k] -= g;
        if (e > 4) atTop[static_cast<std::size_t>(n1)][k] += g;
        if (e <= 4) base[k] += g;
      }
      // A beam loaded at its ends only: the same axial and shear forces
      // and torsion at both ends, its moments changing by the shear times
      // the length.
      for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(f[11 + k], f[5 + k], 1e-6 * (1 + std::fabs(f[5 + k]))) << k;
      EXPECT_NEAR(f[15] - my, L * vz, 1e-5 * (1 + std::fabs(my)));
      EXPECT_NEAR(f[16] - mz, -L * vy, 1e-5 * (1 + std::fabs(mz)));
      if (e > 4) {
        // The braces, pinned to the leg tops, keep the tops from spreading
        // under the push of the battered legs: in compression, without
        // shear or moments.
        EXPECT_LT(N, 0.0);
        for (std::size_t k : {6u, 7u, 8u, 9u, 10u, 12u, 13u, 14u, 15u, 16u}) EXPECT_NEAR(f[k], 0.0f, 1e-3 * std::fabs(N)) << k;
        continue;
      }
      worst = std::max(worst, (std::fabs(N) / area + std::sqrt(my * my + mz * mz) / w) / fy);
    }
    for (int n = 5; n <= 8; ++n)
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(atTop[static_cast<std::size_t>(n)][k] + load[k], 0.0, 2.0) << n << " " << k;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(base[k], 4 * load[k], 8.0) << k;
    // Leg stresses a designer would recognise: the deck weight alone uses
    // a twentieth of the yield stress, the storm a third.
    EXPECT_NEAR(worst, c == 1 ? 0.058 : 0.34, 0.01);
  }
}

TEST(JacketDescription, UnsoundDescriptionsAreRefusedWithTheLine) {
  // Three vertical legs under a triangle of braces; the lines added to it
  // start at line 21.
  const std::string base =
      "NODE 1 0 0 -10\nNODE 2 10 0 -10\nNODE 3 0 10 -10\nNODE 4 0 0 0\nNODE 5 10 0 0\nNODE 6 0 10 0\n"
      "SUPPORT 1 1 1 1 1 1 1\nSUPPORT 2 1 1 1 1 1 1\nSUPPORT 3 1 1 1 1 1 1\n"
      "MATERIAL 1 2.1E11 0.3 7850 0 1.2E-5 3.55E8 S355\nPIPE 1 1.6 0.04 LEG\nAXIS 1 1 0 0\nAXIS 2 0 0 1\n"
      "ELEMENT 1 101 1 4 1 1 1\nELEMENT 2 102 2 5 1 1 1\nELEMENT 3 103 3 6 1 1 1\n"
      "ELEMENT 4 104 4 5 1 1 2\nELEMENT 5 105 5 6 1 1 2\nELEMENT 6 106 6 4 1 1 2\nCASE 1 DEAD Deck\n";
  struct Case {
    std::string tail;
    std::string error;
  };
  const std::vector<Case> cases{
      {"LOAD 1 4 0 0 -1E6\nLOAD 1 5 0 0 -1E6\n", ""},
      {"FOO 1\n", "line 21: unknown keyword FOO; a line starts with NODE, SUPPORT, FIXED, PINNED, SPRING, MATERIAL, "
                  "a section (TUBE, CONE, IBEAM, BOX, CHANNEL, BAR, GENERAL), AXIS, ECCENTRICITY, MEMBER, ELEMENT, "
                  "HINGE, CASE, LOAD, MOMENT, LINE, GRAVITY, BUOYANCY, WAVE, WATER, MORISON, GROWTH, COMBINE or "
                  "STILL-WATER"},
      {"NODE 8 0 0 0\n", "line 21: node 8 out of order: expected 7"},
      {"NODE 7 0 0\n", "line 21: NODE takes 4 values: number x y z"},
      {"NODE 7 0 x 0\n", "line 21: not a number: x"},
      {"NODE 7 0 nan 0\n", "line 21: not a number: nan"},
      {"ELEMENT 7 107 1 9 1 1 1\n", "line 21: no node 9"},
      {"ELEMENT 7 107 1 2 1 1 2.5\n", "line 21: not a whole number: 2.5"},
      {"ELEMENT 7 107 2 2 1 1 1\n", "line 21: a member joins two different nodes"},
      {"ELEMENT 7 0 1 2 1 1 1\n", "line 21: an external element number must be positive"},
      {"PIPE 2 1.0 0.6 FAT\n", "line 21: a tube's wall must be at most half its diameter"},
      {"PIPE 2 1.0 0.1 LONGNAME9\n", "line 21: name longer than 8 characters: LONGNAME9"},
      {"MATERIAL 2 0 0.3 7850 0 1.2E-5 3.55E8 NONE\n", "line 21: the modulus and the yield stress must be positive"},
      {"SUPPORT 1 1 1 1 1 1 1\n", "line 21: node 1 supported twice"},
      {"PINNED 2\n", "line 21: node 2 supported twice"},
      {"SUPPORT 4 1 1 1 2 1 1\n", "line 21: a boundary code is 0 or 1"},
      {"SPRING 4 -1 0 0 0 0 0\n", "line 21: a spring stiffness must not be negative"},
      {"AXIS 3 0 0 0\n", "line 21: an axis vector must not be zero"},
      {"CASE 2 LONG " + std::string(65, 'x') + "\n", "line 21: a description holds at most 64 characters"},
      {"LOAD 1 4 0 0 1\nLOAD 1 4 0 0 1\n", "line 22: a second LOAD at the same node and case"},
      {"LOAD 2 4 0 0 1\n", "line 21: no case 2"},
      {"STILL-WATER -10 8\n", ""},
      {"STILL-WATER -10\n", "line 21: STILL-WATER takes 2 values: z-of-the-sea-bed water-depth"},
      {"STILL-WATER -10 8.5\n", "line 21: not a whole number: 8.5"},
      {"STILL-WATER -10 0\n", "line 21: a water depth must be positive"},
      {"STILL-WATER -10 8\nSTILL-WATER -10 7\n", "line 22: the still water given twice"},
      // Sections, members and loads of other kinds.
      {"IBEAM 2 0.5 0.6 0.3 0.02 0.3 0.02 DECK\n", "line 21: the web must be thinner than the flanges are wide"},
      {"BOX 2 0.5 0.02 0.3 0.3 0.6 GIRDER\n", "line 21: the flanges must be thinner than the height"},
      {"CHANNEL 2 0.3 0.01 0.1\n", "line 21: CHANNEL takes 6 values: number height web flange-width flange name"},
      {"BAR 2 0.2 -0.1 FLAT\n", "line 21: a dimension must be positive: -0.1"},
      {"MEMBER 7 107 1 5 1 1 1 0\n", "line 21: a member has 1 to 100 segments"},
      {"MEMBER 7 107 1 5 1 1 1 2 1 0\n", "line 21: no eccentricity 1"},
      {"LINE 1 7 GLOBAL 0 0 1\n", "line 21: no member 7"},
      {"LINE 1 1 SIDEWAYS 0 0 1\n", "line 21: LINE takes GLOBAL or LOCAL axes, not SIDEWAYS"},
      {"WAVE 1 10 12 0 CNOIDAL\n", "line 21: a wave theory is AIRY or STOKES, not CNOIDAL"},
      {"WAVE 1 10 0 0 AIRY\n", "line 21: a dimension must be positive: 0"},
      {"CASE 2 C\nCOMBINE 2 3 1\n", "line 22: no case 3"},
      {"CASE 2 C\nCOMBINE 2 1 1.5\nLOAD 2 4 0 0 1\n", "line 23: case 2 is a combination"},
      {"CASE 2 C\nCOMBINE 2 2 1.5\n", "line 22: a combination takes cases before it"},
      {"HINGE 7 1\n", "line 21: no member 7"},
      {"HINGE 6 3\n", "line 21: a member's end is 1, 2 or BOTH"},
      // A wave on the legs, and on a pile far below them: its strips are
      // counted before a walk over them, those below the sea bed too, and
      // one too many for an int is no single strip.
      {"WATER 0 20\nCASE 2 W Wave\nWAVE 2 5 10 0 AIRY\n", ""},
      {"NODE 7 0 0 -2E6\nFIXED 7\nELEMENT 7 107 7 1 1 1 1\nWATER 0 20\nCASE 2 W Wave\nWAVE 2 5 10 0 AIRY\n",
       "case 2: the waves of the description load too many strips"},
      {"NODE 7 0 0 -1E12\nFIXED 7\nELEMENT 7 107 7 1 1 1 1\nWATER 0 20\nCASE 2 W Wave\nWAVE 2 5 10 0 AIRY\n",
       "case 2: the waves of the description load too many strips"},
      // Loads on a support go into its reactions; any frame of members
      // stands as long as it is held.
      {"LOAD 1 1 0 0 1\nMOMENT 1 4 1E5 0 0\n", ""},
      {"ELEMENT 7 107 1 2 1 1 2\n", ""},
      {"NODE 7 20 0 -10\nNODE 8 20 0 0\nSPRING 7 1E9 1E9 1E9 1E9 1E9 1E9\nMEMBER 7 107 7 8 1 1 1 3\n"
       "LINE 1 7 LOCAL 0 1E3 0 0 2E3 0\nGRAVITY 1\n", ""},
      {"AXIS 3 1 0 0\nELEMENT 7 107 4 5 1 1 3\n", "element 7: its axis vector runs along it or its nodes coincide"},
      // A node that no member holds, and a column on a pin, free to swing.
      {"NODE 7 5 5 5\n", "the frame cannot carry loads: it is a mechanism (nothing holds node 7 in x)"},
      {"NODE 7 20 0 -10\nNODE 8 20 0 0\nPINNED 7\nELEMENT 7 107 7 8 1 1 1\n",
       "the frame cannot carry loads: it is a mechanism (nothing holds node 7 in rotation about x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    jacket::Model m;
    std::string error;
    const bool ok = jacket::ReadDescription(base + c.tail, m, error);
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
  }
  jacket::Model m;
  std::string error;
  EXPECT_FALSE(jacket::ReadDescription("% nothing\n", m, error));
  EXPECT_EQ(error, "the description needs nodes, members and load cases");
  EXPECT_FALSE(jacket::ReadDescriptionFile("no/such/file.txt", m, error));
  EXPECT_EQ(error, "cannot read no/such/file.txt");
}

// The tool's own path: start, open, write, save and close in one call.
TEST_F(JacketTest, WriteFileMakesAResultsFile) {
  Qiftol(1);
  std::string error;
  ASSERT_EQ(jacket::WriteFile(model_, "TOOL", 6, error), 0) << error;
  ASSERT_EQ(Open73(1, "TOOL.QIN", "READ"), "RESULTS");
  int ref = 0, ierr = -1;
  CSEL73(ref, ierr);
  ASSERT_EQ(ierr, 0);
  int st = -1;
  EXPECT_TRUE(SameBits(Get("RVFORCES", {2, 4}, st), Written("RVFORCES", 2, 4)));
  // A file that cannot be made is reported.
  EXPECT_NE(jacket::WriteFile(model_, "no/such/dir/TOOL", 6, error), 0);
  EXPECT_EQ(error, "cannot open no/such/dir/TOOL.QIN");
}

// Files written one after another in one run.  The registry holds fewer
// arrays than the sample has groups, so each file completes some tables
// early, and which ones depends on the files before it; a group whose
// table was completed early has it enlarged (7305) for its next record.
// Every file reads back whole all the same, and a file abandoned half
// written leaves nothing behind for the next.
TEST_F(JacketTest, FilesWrittenOneAfterAnotherReadBackWhole) {
  Qiftol(1);
  std::string error;
  jacket::Model bad = model_;
  bad.records.back().words[1] = 0;  // a reference of 0 is refused
  EXPECT_EQ(jacket::WriteResults(bad, "BAD", error), -kRsBadReference);
  EXPECT_EQ(error, "PRES73 of " + bad.records.back().group + " gave status -7336");
  constexpr int kFiles = 8;
  for (int f = 0; f < kFiles; ++f)
    ASSERT_EQ(jacket::WriteResults(model_, "RUN" + std::to_string(f), error), 0) << f << ": " << error;
  for (int f = 0; f < kFiles; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(Open73(1, "RUN" + std::to_string(f) + ".QIN", "READ"), "RESULTS");
    int ref = 0, ierr = -1;
    CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    ExpectEveryRecordReadsBack();
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  ClearOut();
}

}  // namespace
}  // namespace velkor::test
