// The private result arrays that the WSD member check hands its yield and
// hydrostatic sub-checks: whatever members and load cases came before,
// each sub-check finds them as a fresh set would be (results cleared,
// outcome texts "**", the caller's inputs), and the caller's own arrays
// keep what the sub-checks did not write.  Stand-in sub-checks look at
// what they are given and then write every slot of their positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"

namespace chktest {
namespace {

namespace runs = kolvanter::runs;
namespace session = kolvanter::session;
using kolvanter::rowstore::MemberRunContext;

constexpr int kSlots = session::kMaxResults * session::kMaxPositions;

// What the stand-ins found wrong with the arrays they were given, and the
// caller whose inputs they must hold.
std::string gFaults;
const MemberRunContext* gCaller = nullptr;
int gNested = 0;  // member checks still to start from inside the yield sub-check

void Fault(const std::string& what, int i) { gFaults += what + " " + std::to_string(i) + "\n"; }

// The arrays C against a fresh set with the caller's inputs, then every
// slot of its positions written with USAGE at position i scaled by i.
void LookAndWrite(MemberRunContext& c, float usage) {
  const MemberRunContext& in = *gCaller;
  for (int k = 0; k < kSlots; ++k) {
    if (c.resv[static_cast<std::size_t>(k)] != 0.0f) Fault("result slot not cleared", k);
    if (c.rtxt[static_cast<std::size_t>(k)].view() != strlib::FText<16>("**").view()) Fault("text slot not **", k);
  }
  for (int i = 1; i <= session::kMaxPositions; ++i) {
    if (c.Nres(i) != 0) Fault("result count not 0", i);
    if (c.Ufpos(i) != 0.0f) Fault("position usage not 0", i);
    if (c.iext[MemberRunContext::Pos(i)] != in.iext[MemberRunContext::Pos(i)]) Fault("element not the caller's", i);
    if (c.iphase[MemberRunContext::Pos(i)] != in.iphase[MemberRunContext::Pos(i)]) Fault("phase not the caller's", i);
  }
  for (int i = 1; i <= c.npos; ++i)
    if (c.pmsg[MemberRunContext::Pos(i)].view() != in.pmsg[MemberRunContext::Pos(i)].view())
      Fault("outcome not the caller's", i);
  for (const std::int32_t v : c.ipf)
    if (v != 0) Fault("field pair not 0", v);
  if (c.ufmax != 0.0f || c.iworst != 0 || c.status != 0) Fault("usage, worst or status not 0", c.iworst);
  if (c.npos != in.npos || c.imem != in.imem || c.ires != in.ires || c.faclim != in.faclim)
    Fault("inputs not the caller's", c.npos);

  for (int i = 1; i <= c.npos; ++i) {
    for (int j = 1; j <= session::kMaxResults; ++j) {
      c.Resv(j, i) = usage * static_cast<float>(i) + static_cast<float>(j);
      c.Rtxt(j, i).assign("written");
    }
    c.Resv(1, i) = usage * static_cast<float>(i);
    c.Nres(i) = session::kMaxResults;
    c.Ufpos(i) = usage * static_cast<float>(i);
    c.Iphase(i) = 2;
    c.Pmsg(i).assign("written");
  }
  c.ipf.fill(3);
  c.ufmax = usage * static_cast<float>(c.npos);
  c.iworst = c.npos;
}

void StandInYield(MemberRunContext& c) {
  LookAndWrite(c, 0.1f);
  if (gNested == 0) return;
  // A member check started from inside a sub-check: both kept sets of
  // arrays may be in use, and its sub-checks still get fresh ones.
  --gNested;
  auto other = std::make_unique<MemberRunContext>(*gCaller);
  other->npos = 2;
  const MemberRunContext* saved = gCaller;
  gCaller = other.get();
  kolvanter::checks::WSDCHK(*other);
  gCaller = saved;
}
void StandInStability(MemberRunContext& c) {
  for (int i = 1; i <= c.npos; ++i) c.Ufpos(i) = 0.05f;
  c.ufmax = 0.05f;
}
void StandInHydrostatic(MemberRunContext& c) { LookAndWrite(c, 0.2f); }

class SubCheckArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = runs::checkRoutines;
    runs::checkRoutines.YAAWPI = StandInYield;
    runs::checkRoutines.SAAWPI = StandInStability;
    runs::checkRoutines.HAAWPI = StandInHydrostatic;
    kolvanter::stress::kvwpre.hpres.fill(0.0f);
    kolvanter::stress::kvwpre.hpres[0] = 1.0f;  // below the water: the hydrostatic sub-check runs
    gFaults.clear();
    gNested = 0;
  }
  void TearDown() override {
    runs::checkRoutines = saved_;
    kolvanter::stress::kvwpre.hpres.fill(0.0f);
  }
  runs::CheckRoutines saved_;
};

TEST_F(SubCheckArrays, EveryMemberAndLoadCaseFindsThemFresh) {
  auto c = std::make_unique<MemberRunContext>();
  c->stypm.assign("GPIPE");
  for (int i = 1; i <= session::kMaxPositions; ++i) {
    c->iext[MemberRunContext::Pos(i)] = 1000 + i;
    c->Iphase(i) = 1;
  }
  // Members of 10, 3, 300 and 4 positions one after another, each the
  // positions of the one before written; one member check started from
  // inside another.
  struct Call {
    std::int32_t npos, imem;
    int nested;
  };
  const Call calls[] = {{10, 1, 0}, {3, 2, 0}, {session::kMaxPositions, 3, 0}, {4, 4, 1}, {4, 5, 0}};
  for (const Call& k : calls) {
    SCOPED_TRACE(k.imem);
    c->npos = k.npos;
    c->imem = k.imem;
    c->ires = 10 * k.imem;
    c->faclim = 1.0f + 0.1f * static_cast<float>(k.imem);
    const bool beyond = k.npos < session::kMaxPositions;
    if (beyond) c->Pmsg(k.npos + 1).assign("beyond the positions");
    c->Pmsg(2).assign("the caller's");
    gCaller = c.get();
    gNested = k.nested;
    kolvanter::checks::WSDCHK(*c);
    EXPECT_EQ(gFaults, "");
    gFaults.clear();
    // The hydrostatic usage 0.2 i governs each position over the yield
    // 0.1 i and the stability 0.05; the member's worst is its last.
    EXPECT_FLOAT_EQ(c->Ufpos(k.npos), 0.2f * static_cast<float>(k.npos));
    EXPECT_FLOAT_EQ(c->ufmax, 0.2f * static_cast<float>(k.npos));
    EXPECT_EQ(c->iworst, k.npos);
    // The outcome texts of positions that were checked are the member
    // check's; beyond them the caller's stay.
    EXPECT_EQ(c->Pmsg(2).trimmed(), "    Hydr");
    if (beyond) {
      EXPECT_EQ(c->Pmsg(k.npos + 1).trimmed(), "beyond the positions");
    }
  }
}

}  // namespace
}  // namespace chktest
