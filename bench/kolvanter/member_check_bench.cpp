// The member check of a generated jacket: MEMBERS tube members of one
// element each, with POSITIONS check positions, under CASES static load
// cases whose forces are stored in the superelement directory, checked by
// the WSD yield check in one run of the Run command's body, as the sample
// session's member check runs.  The forces vary from member to member and
// from case to case, so that the rows and the ranking are not all alike.
//
// Time: the wall-clock time of the run (the database already built), and
// the positions checked per second.  A row of 10 positions takes 552
// words: a superelement directory of the file version made now holds 2**32
// words, 7.7 million such rows; one of the older version held 268,435,456,
// about 480,000 rows.  A run that fills its directory ends there, and the
// figures are those of the rows it stored.
//
// Where the time goes: the same routines the member driver calls, called
// once more on the first REPLAY members (all load cases) with a clock
// around each: record decoding (the member's section, material and
// stress-point data, the load case's head and its forces), stress recovery
// (the stresses at the check points, as the check asks for them), the
// check (the check routine less its stress recovery) and the database
// writes (the result rows, the run's lists and the usage records).  The
// shares are those of the replay; what the driver does besides is the rest.
//
//   member_check_bench [members cases positions [replay]] [--loud]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace {

namespace runs = kolvanter::runs;
namespace rowstore = kolvanter::rowstore;
namespace stress = kolvanter::stress;
namespace checks = kolvanter::checks;
namespace dbx = kolvanter::dbx;

struct BenchSize {
  int members = 2000, cases = 300, positions = 10, replay = 200;
  bool loud = false;  // the program's own lines shown
};
BenchSize benchSize;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Standard output away while the program talks (the run's own lines),
// back for the figures.
class Quiet {
 public:
  Quiet() : saved_(::dup(1)) {
    std::fflush(stdout);
    if (benchSize.loud) return;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }

 private:
  int saved_;
};

class MemberCheckBench : public chktest::CheckRun {
 protected:
  // The jacket, in a superelement directory of the largest size (as the
  // transfer makes them): member k on element k, the forces of case c
  // scaled by a factor between 0.2 and 1.2 that changes with member and
  // case.
  void Build() {
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 144, mxfld = 432, msdir = ds::JMXMSD, e = 0;
    ds::DSDIRO(9, 3, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ds::DEDIDT(e);
    ds::DEDYDT(e);
    std::int32_t st = 7;
    kolvanter::session::KVIUST(st);
    ds::DSDIRU(9, 3, 0, 0, e);
    ds::DEDCID(e);
    Dir(3);
    MaterialM("    MATM");
    TubeShearAreas(Tube("   TUBET", 1000.0f, 25.0f));
    j1 = Joint("   J0001", {0, 0, -10});
    j2 = Joint("   J0002", {30, 0, -50});
    for (int m = 1; m <= benchSize.members; ++m) {
      char name[16];
      std::snprintf(name, sizeof name, "M%07d", m);
      members.push_back(Member(name, j1, j2, {{m, 50.0f, "   TUBET", "    MATM"}}));
      Positions(members.back(), m);
    }
    mem = members.front();
    for (int c = 1; c <= benchSize.cases; ++c) {
      char name[16];
      std::snprintf(name, sizeof name, "L%07d", c);
      const std::int32_t rec = StoredCase(name, 1000 + c, 0);
      dbx::DirGuard g;
      g.set(1);
      dbx::PutInt(dbx::Resolve("RES.RIF"), rec, -3);
      cases.push_back(rec);
    }
    for (int c = 1; c <= benchSize.cases; ++c)
      for (int m = 1; m <= benchSize.members; ++m) {
        std::array<float, 6> f = chktest::kTubeForces;
        const float s = 0.2f + static_cast<float>((m * 7 + c * 13) % 101) / 100.0f;
        for (float& v : f) v *= s;
        Forces(1000 + c, m, f);
      }
    kolvanter::access::KvcsetResetForTest();
    std::int32_t iset = -1;
    ds::DMCRES(iset);
    const std::int32_t tab = dbx::Resolve("MEM").tab;
    ds::DMADDT(iset, 3, 0, tab);
    for (std::int32_t m : members) ds::DMADDO(iset, 3, 0, tab, m);
    dbx::PutText(dbx::Resolve("SET.NAM"), iset, " DEFAULT", 8);
    kolvanter::access::kvcset.isres = CaseSet(cases);
    setlb::DACHIC("MEMBERS SO FAR", static_cast<std::int32_t>(members.size()));
    setlb::DACHIC("LOADCASES SO FAR", static_cast<std::int32_t>(cases.size()));
  }
  // POSITIONS check positions, evenly spaced, on member MEM of element EL.
  void Positions(std::int32_t m, std::int32_t el) {
    const std::vector<std::int32_t> els = {el};
    const std::vector<float> lens = {50.0f};
    const std::vector<std::string> secs = {"   TUBET"}, mats = {"    MATM"};
    kolvanter::access::PositionOptions o;
    o.end1 = o.end2 = true;
    std::int32_t st = 0;
    kolvanter::access::BLDPOS(m, dbx::Resolve("MEM.CHK").fld, 50.0f, els, lens, secs, mats, 1, o, 0.4f,
                              1.0001f / static_cast<float>(benchSize.positions - 1), st);
  }

  struct Phases {
    Clock::duration decode{}, stress{}, check{}, writes{};
    long rows = 0, positions = 0;
  };
  // The driver's calls on the first REPLAY members, timed one by one.
  Phases Replay(std::int32_t irun) {
    Phases p;
    namespace acc = kolvanter::access;
    auto ctx = std::make_unique<rowstore::MemberRunContext>();
    rowstore::RunList rows("RES", 10000);
    float umax = 0.0f;
    const int n = std::min<int>(benchSize.replay, static_cast<int>(members.size()));
    for (int k = 0; k < n; ++k) {
      const std::int32_t m = members[static_cast<std::size_t>(k)];
      auto t = Clock::now();
      std::array<float, 300> rel{};
      std::int32_t npos = 0, st = 0;
      acc::GTMPOS(m, npos, rel);
      auto& f = stress::kvfsar;
      f.npos = npos;
      acc::KVMPOS(m, npos, rel, f.ielem, f.xi);
      std::int32_t nout = 20;
      const auto r = std::span<const float>(rel).first(static_cast<std::size_t>(npos));
      acc::KGTMRM("GEO", m, npos, r, nout, acc::kvmpro.sgeo, st);
      nout = 20;
      acc::KGTMRM("PRO", m, npos, r, nout, acc::kvmpro.spro, st);
      nout = 20;
      acc::KGTMRM("MAT", m, npos, r, nout, acc::kvmpro.smat, st);
      std::array<strlib::FText<8>, 300> types{}, names{};
      acc::KGTMCV("TYP", m, npos, r, ds::DsTexts{std::span<char>(types[0].c.data(), 2400), 8}, st);
      acc::KGTMCV("SEC", m, npos, r, ds::DsTexts{std::span<char>(names[0].c.data(), 2400), 8}, st);
      acc::GTMBKL(m, "YIELD", "API-AISC-WSD", ctx->mdat,
                  ds::DsTexts{std::span<char>(ctx->mtxt[0].c.data(), 15 * 21), 21});
      nout = 48;
      acc::KGTMRM("HSC", m, npos, r, nout, f.hscoor, st);
      acc::KGTMIV("NHS", m, npos, r, f.nhspos);
      nout = 24;
      acc::KGTMIM("CFL", m, npos, r, nout, f.icfl);
      nout = 24;
      acc::KGTMIM("ADD", m, npos, r, nout, f.iadd);
      for (int i = 0; i < npos; ++i) std::copy_n(types[static_cast<std::size_t>(i)].c.begin(), 8, f.sectyp.begin() + 8 * i);
      stress::FRCSTR(ds::DsTexts{std::span<char>(types[0].c.data(), static_cast<std::size_t>(8 * npos)), 8},
                   acc::kvmpro.sgeo, acc::kvmpro.spro, npos, f.nhspos, f.hscoor, f.icfl, st);
      p.decode += Clock::now() - t;
      float worst = 0.0f;
      std::int32_t worstRow = -1;
      for (std::int32_t ires : cases) {
        t = Clock::now();
        strlib::FText<8> lcname, n2;
        std::int32_t icpx = 0, ical = 0, icpx2 = 0;
        // The load-case heads are read once per run, as the driver does.
        if (k == 0) acc::RESDAT("GET", ires, ctx->limsta.span(), ctx->faclim, icpx, lcname.span());
        acc::KVGRES(npos, f.ielem, f.xi, m, ires, ical, icpx2, n2.span(), f.pfrc, f.pfrc2, st);
        f.kcomp = icpx;
        ctx->npos = npos;
        ctx->nphase = 1;
        ctx->iworst = 0;
        std::fill_n(ctx->rtxt.begin(), static_cast<std::size_t>(50 * npos), strlib::FText<16>("**"));
        auto t1 = Clock::now();
        p.decode += t1 - t;
        std::array<float, 7> s{};
        std::array<std::int32_t, 2> ipnt{};
        for (int i = 1; i <= npos; ++i) stress::CODSTR("YIELD", i, "MAX", 1, s, ipnt);
        auto t2 = Clock::now();
        p.stress += t2 - t1;
        checks::YAAWPI(*ctx);
        auto t3 = Clock::now();
        // The check routine made the same stress recovery once more.
        p.check += (t3 - t2) - (t2 - t1);
        std::array<float, 300> pha{};
        const rowstore::RowInput in{m, ires, irun, npos, rel, pha, ctx->limsta.view(), types, names};
        std::int32_t irow = -1;
        rowstore::CHKPUT(in, *ctx, irow);
        rows.Add(irun, irow);
        if (ctx->ufmax > worst) {
          worst = ctx->ufmax;
          worstRow = irow;
        }
        p.writes += Clock::now() - t3;
        ++p.rows;
        p.positions += npos;
      }
      t = Clock::now();
      rowstore::USENUL("MEMBER", "NULL", "MREPLAY ", "LREPLAY ", worst, worstRow, umax);
      p.writes += Clock::now() - t;
    }
    auto t = Clock::now();
    rows.Flush(irun);
    p.writes += Clock::now() - t;
    return p;
  }

  std::vector<std::int32_t> members, cases;
};

TEST_F(MemberCheckBench, WsdYieldRun) {
  const auto t0 = Clock::now();
  Build();
  const double build = Seconds(Clock::now() - t0);
  Lines();
  Clock::duration run{};
  {
    Quiet q;
    const auto t = Clock::now();
    runs::RUNCCK();
    run = Clock::now() - t;
  }
  if (benchSize.loud)
    for (const std::string& l : Lines()) std::printf("%s\n", l.c_str());
  const auto rows = RunList("RUN.RES");
  std::int32_t npos = 0;
  std::array<float, 300> rel{};
  kolvanter::access::GTMPOS(mem, npos, rel);
  EXPECT_EQ(npos, benchSize.positions);
  const long positions = static_cast<long>(rows.size()) * npos;
  Lines();
  Phases p;
  {
    Quiet q;
    p = Replay(RunRecord());
  }
  const double total = Seconds(p.decode + p.stress + p.check + p.writes);
  std::printf("member check: %d members x %d load cases x %d positions (database built in %.1f s)\n",
              benchSize.members, benchSize.cases, benchSize.positions, build);
  std::printf("  run lists: %zu members, %zu load cases, %zu rows\n", RunList("RUN.MEM").size(),
              RunList("RUN.LCS").size(), rows.size());
  std::printf("  run: %.2f s, %zu rows, %ld positions checked, %.0f positions per second\n", Seconds(run),
              rows.size(), positions, static_cast<double>(positions) / Seconds(run));
  std::printf("  replay of %ld rows (%ld positions), %.2f s timed:\n", p.rows, p.positions, total);
  const std::pair<const char*, Clock::duration> parts[] = {
      {"record decoding", p.decode}, {"stress recovery", p.stress}, {"check", p.check}, {"database writes", p.writes}};
  for (const auto& [what, d] : parts)
    std::printf("    %-16s %7.3f s  %5.1f %%\n", what, Seconds(d), 100.0 * Seconds(d) / total);
  const long wanted = static_cast<long>(benchSize.members) * benchSize.cases;
  if (static_cast<long>(rows.size()) < wanted)
    std::printf("  (%ld of %ld rows stored: the run ended when the superelement directory was full)\n",
                static_cast<long>(rows.size()), wanted);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc >= 2 && std::string(argv[argc - 1]) == "--loud") {
    benchSize.loud = true;
    --argc;
  }
  if (argc >= 4) {
    benchSize.members = std::max(1, std::atoi(argv[1]));
    benchSize.cases = std::max(1, std::atoi(argv[2]));
    benchSize.positions = std::clamp(std::atoi(argv[3]), 2, 300);
  }
  if (argc >= 5) benchSize.replay = std::max(1, std::atoi(argv[4]));
  // The page pool the program itself starts with (32 MB).
  sesstest::SessionTest::poolWords = 8388608;
  return RUN_ALL_TESTS();
}
