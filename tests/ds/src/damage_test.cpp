// Records of a damaged database file: descriptors of variable-length real
// and double fields whose stored counts are huge, infinite or not numbers,
// and a dynamic-array chunk whose stored count is huge.  Reading such a
// descriptor is refused as an addressing error on the fatal path, and the
// position arithmetic never overflows; a damaged chunk count never sizes a
// transfer.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ds/src/dsdyn.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

class DamageTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    t_ = Declare("SEC", JINIT, {{"SEC.VAL", JRARV}, {"SEC.PTS", JDARV}});
    const std::int32_t size[2] = {3, 2};
    const std::int32_t fld[2] = {t_.fld[0], t_.fld[1]};
    std::int32_t st = 0;
    DSRECV(t_.idtab, 2, size, fld, a_, st);
    ASSERT_EQ(st, 0);
  }
  // Overwrite the descriptor (capacity, count, distance) of a field.
  void Damage(std::int32_t f, double cap, double cnt, double dist) {
    const std::int64_t h = MapArea("TEST", a_, 0);
    const std::int64_t iofld = Fld(f, kIofld);
    if (Fld(f, kKdfld) == JDARV) {
      const double v[3] = {cap, cnt, dist};
      std::memcpy(&dsstate.cb[static_cast<std::size_t>(h + 2 * iofld - 1)], v, sizeof v);
    } else {
      const float v[3] = {static_cast<float>(cap), static_cast<float>(cnt), static_cast<float>(dist)};
      std::memcpy(&dsstate.cb[static_cast<std::size_t>(h + iofld - 1)], v, sizeof v);
    }
  }
  TableIds t_;
  std::int32_t a_ = -1;
};

TEST_F(DamageTest, HugeOrNonNumericDescriptorsAreRefused) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int field;
    double cap, cnt, dist;
  };
  const Case cases[] = {
      {1, 2, 2, 1e300}, {1, 2, 2, kNan}, {0, 3, 3, kInf}, {0, 3, 3, 1e30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    EXPECT_EXIT(
        {
          OutputToStderr();
          Damage(t_.fld[static_cast<std::size_t>(c.field)], c.cap, c.cnt, c.dist);
          std::int32_t n = 0;
          double d[4];
          float r[4];
          if (c.field == 1)
            DSDA01(JGET, t_.idtab, a_, t_.fld[1], d, 4, n);
          else
            DSRA01(JGET, t_.idtab, a_, t_.fld[0], r, 4, n);
        },
        ::testing::ExitedWithCode(1), "Addressing error");
  }
}

// The field's place in the common block stays a plain number too.
TEST_F(DamageTest, FieldAddressOfADamagedDescriptorIsRefused) {
  EXPECT_EXIT(
      {
        OutputToStderr();
        Damage(t_.fld[1], 1e300, 2, std::numeric_limits<double>::quiet_NaN());
        std::int32_t first = 0;
        std::int32_t last = 0;
        DSFLDA(t_.idtab, a_, t_.fld[1], first, last);
        (void)Wd(first);
        (void)Wd(last);
      },
      ::testing::ExitedWithCode(1), "FATAL");
}

// A dynamic-array chunk whose stored count claims two thousand million
// values: a read delivers what the chunk can hold, sizes nothing by the
// damaged count and goes on with the next chunk's values.
TEST_F(RecTest, DamagedChunkCountIsNotTrustedAsASize) {
  std::int32_t e = 0, t = 0, f = 0, none = JNONE;
  DEDIDT(e);
  DEDYDT(e);
  DSTAB(t, "LOD", JINIT, "Load cases");
  DSFLD(f, "LOD.NAM", JIVAR, none, JNONE, JNONE, JNONE, " ");
  DEDYFL(f, "LOD.INT", JIARD, "Integers");
  DSDIRU(9, 1, 0, 0, e);
  ASSERT_EQ(e, 0);
  DEDCID(e);
  std::int32_t a = -1;
  DERECN(t, a, e);
  ASSERT_EQ(e, 0);
  std::vector<std::int32_t> v(10, 7);
  std::int32_t n = 10;
  DEDYIA(JAPP, t, a, f, 0, n, v);
  std::vector<std::int32_t> w(10, 8);
  n = 10;
  DEDYIA(JAPP, t, a, f, 0, n, w);
  std::array<std::int32_t, 6> header{};
  std::int32_t nh = 0;
  DSIA01(JGET, t, a, f, header, 6, nh);
  std::int32_t vt = 0, vi = 0, kind = 0;
  DSFLID("VAR.INT", vt, vi, kind, e);
  ASSERT_EQ(e, 0);
  const std::int64_t h = MapArea("TEST", header[kDynFirst - 1], 0);
  Wd(h + Fld(vi, kIofld) + 1) = 2000000000;   // the chunk's count
  std::vector<std::int32_t> out(20, -5);
  n = 0;
  n = 20;
  Output([&] { DEDYIA(JGET, t, a, f, 1, n, out); });
  EXPECT_EQ(n, 20);
  std::vector<std::int32_t> want(10, 7);
  want.resize(20, 8);
  want.resize(out.size(), -5);
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace dstest

namespace dstest {
namespace {

// An address read from the file whose data page the page map does not hold
// is told as a damaged database file, on the fatal path, never as a
// programming error.
TEST_F(RecTest, AnAddressWithoutAFilePageIsADamagedFile) {
  const std::int64_t k = 7;   // a data page never used
  ASSERT_LT(DsWord(dsstate.ofcma + k), 0);
  DsWord(dsstate.ofdba + k) = 0;
  const auto iarec = static_cast<std::int32_t>(k * JLNPAG * 8 + 16);
  EXPECT_EXIT(
      {
        OutputToStderr();
        MapArea("DSIKYB", iarec, 0);
      },
      ::testing::ExitedWithCode(1),
      "%DS--------FATAL: DAMAGED DATABASE file detected in DSIKYB\n"
      " *DATABASE file\n"
      " *[^\n]*r\\.MOD\n"
      " *is DAMAGED: a record, page map or index read from it\n"
      " *does not hold together");
}

}  // namespace
}  // namespace dstest
