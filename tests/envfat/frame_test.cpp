// The library frame: version record, registration, the display replay, the
// name lists and the sort and search routines.
#include "startup/registry/invoka.h"
#include "startup/registry/regstate.h"
#include "tests/envfat/envfat_fixture.h"
#include "lorvix/cbk/store.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

// What the display callback saw when the replay called it.
struct Seen {
  int calls = 0;
  std::string action, name, mnames;
  float space = 0.0f;
  bool mnameDefined = false;
  std::int32_t dest = 0;
  int answer = 0;
};
Seen seen;

void FakeDisplay(std::string_view action, int& status) {
  ++seen.calls;
  seen.action = std::string(strlib::Trimmed(action));
  strlib::FText<8> name;
  int ist = 0;
  lorvix::XSGTXT("Name", name.span(), ist);
  seen.name = name.str();
  lorvix::XSGREA("Space", seen.space, ist);
  std::vector<char> texts(80, ' ');
  int n = 0;
  ist = 0;
  lorvix::XSGTVC("MName", texts, 8, 10, n, ist);
  seen.mnameDefined = ist == 0 && n > 0;
  seen.mnames = std::string(texts.data(), static_cast<std::size_t>(std::max(n, 0) * 8));
  setlb::DAGEIC("DISP DESTINA", seen.dest);
  status = seen.answer;
}

class EnvfatFrameTest : public EnvfatTest {
 protected:
  void SetUp() override {
    EnvfatTest::SetUp();
    seen = Seen{};
    sealb::EfSetCommands({nullptr, nullptr, nullptr, FakeDisplay, nullptr, nullptr});
    setlb::DACHIC("DISP DESTINA", 1);
  }
  bool WithLibrary() const override { return false; }
};

TEST_F(EnvfatFrameTest, VersionRecordAndRegistration) {
  strlib::FText<20> m, s, v, u, f, d;
  strlib::FText<40> full;
  sealb::VERSION_4(m.span(), full.span(), v.span(), u.span(), f.span(), d.span());
  EXPECT_EQ(m.str(), "SEALB");
  EXPECT_EQ(full.str(), "Environment and Fatigue module");
  EXPECT_EQ(v.str(), "3.5-12");
  EXPECT_EQ(u.view(), strlib::FText<20>(" ").view());
  EXPECT_EQ(f.view(), strlib::FText<20>(" ").view());
  EXPECT_EQ(d.str(), "30-MAY-2011");
  // Receivers shorter than the texts get them cut.
  std::array<char, 3> shortVersion;
  sealb::VERSION_4(m.span(), s.span(), shortVersion, u.span(), f.span(), d.span());
  EXPECT_EQ(s.view(), "Environment and Fati");
  EXPECT_EQ(std::string_view(shortVersion.data(), 3), "3.5");

  invoka::RegistryResetForTest();
  auto cmd = [](std::string_view, int& status) { status = 0; };
  sealb::EfSetCommands({cmd, cmd, cmd, FakeDisplay, cmd, cmd});
  sealb::EFCBRG();
  std::vector<std::string> names;
  for (const auto& r : invoka::registryState.nodes) {
    names.push_back(r.name);
    EXPECT_EQ(r.kind, invoka::kKindFixed);
  }
  EXPECT_THAT(names, ElementsAre("EFCASS", "EFCCRE", "EFCDEL", "EFCDIS", "EFCPRI", "EFCLST"));
  invoka::RegistryResetForTest();
}

TEST_F(EnvfatFrameTest, ReplayRefusesOtherActionsAndRestoresTheDestination) {
  int nstars = 5, mstaru = 5;  // so that level 5 shows as five stars
  notika::MSGINI(6, nstars, mstaru);
  int status = 0;
  sealb::EFCPLO("Dis+Ref+Upd", status);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(Levels(), ElementsAre(5));
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCPLO is illegal. Action code:", "Dis+Ref+Upd"));
  EXPECT_EQ(Int("DISP DESTINA"), 1);
  // Nothing recorded yet.
  sealb::EFCPLO("Plo+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("No display has been performed"));
  EXPECT_EQ(Int("DISP DESTINA"), 1);
  EXPECT_EQ(seen.calls, 0);
}

TEST_F(EnvfatFrameTest, ReplayCallsTheDisplayWithTheRecordedIds) {
  setlb::DACHTC("DISPLAY ACTION", "Dis+SNc+Acc");
  setlb::DACHTC("DISPLAY ID Name", "NO-D-S");
  setlb::DACHRC("DISPLAY ID Space", 2.5f);
  int status = 9;
  seen.answer = 0;
  sealb::EFCPLO("Dis+Ref+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.action, "Dis+SNc+Acc");
  EXPECT_EQ(seen.name, "NO-D-S");
  EXPECT_FLOAT_EQ(seen.space, 2.5f);
  EXPECT_FALSE(seen.mnameDefined);  // no names recorded: undefined
  EXPECT_EQ(seen.dest, 1);

  std::int32_t st = 0;
  setlb::DACHTA("DISPLAY ID Mname", 2, "JON1    PM2     ", 8, 1, st);
  ASSERT_EQ(st, 0);
  seen.answer = 1;  // the redraw fails
  sealb::EFCPLO("Fil+Plo+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(seen.dest, 2);
  EXPECT_TRUE(seen.mnameDefined);
  EXPECT_EQ(seen.mnames, "JON1    PM2     ");
  EXPECT_EQ(Int("DISP DESTINA"), 1);
}

// A function record of the given name and type.
void AddFunction(std::string_view name, std::string_view type) {
  std::int32_t tab = 0, nam = 0, typ = 0, kind = 0, e = 0;
  DSFLID("FUN.NAM", tab, nam, kind, e);
  DSFLID("FUN.TYP", tab, typ, kind, e);
  std::int32_t rec = -1, istat = 0;
  const std::array<std::int32_t, 1> size = {0};
  std::int32_t par = 0;
  DSFLID("FUN.PAR", tab, par, kind, e);
  const std::array<std::int32_t, 1> fld = {par};
  DERECV(tab, 1, size, fld, rec, istat);
  ASSERT_EQ(istat, 0);
  strlib::FText<8> n(name);
  strlib::FText<16> t(type);
  std::int32_t n8 = 8, n16 = 16;
  DSCV01(JPUT, tab, rec, nam, n.span(), n8);
  DSCV01(JPUT, tab, rec, typ, t.span(), n16);
}

std::vector<std::string> Names(std::span<const char> names, std::int32_t n, std::int32_t len) {
  std::vector<std::string> v;
  for (std::int32_t i = 0; i < n; ++i)
    v.emplace_back(strlib::Trimmed(std::string_view(names.data() + i * len, static_cast<std::size_t>(len))));
  return v;
}

TEST_F(EnvfatFrameTest, NameListsByTypePrefix) {
  AddFunction("JON10", "WAV-SPC-JONSWAP");
  AddFunction("COS2", "WAV-SPR-COS");
  AddFunction("JON2", "WAV-SPC-JONSWAP");
  AddFunction("PM", "WAV-SPC-PM");
  AddFunction("ACC1", "EQU-SPC-ACC");
  std::vector<char> names(10 * 8, '#');
  std::int32_t n = -1;
  sealb::EFFLNA("FUN.NAM", "WAV-SPC", 10, n, names, 8);
  EXPECT_THAT(Names(names, n, 8), ElementsAre("JON2", "JON10", "PM"));
  sealb::EFFLNA("FUN.NAM", "WAV-SPR", 10, n, names, 8);
  EXPECT_THAT(Names(names, n, 8), ElementsAre("COS2"));
  sealb::EFFLNA("FUN.NAM", " ", 10, n, names, 8);
  EXPECT_THAT(Names(names, n, 8), ElementsAre("ACC1", "COS2", "JON10", "JON2", "PM"));
  EXPECT_TRUE(Lines().empty());

  sealb::EFFLNA("FUN.NAM", "WAV-SPR", 0, n, names, 8);
  EXPECT_EQ(n, 0);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("Number of names in field FUN.NAM is greater",
                                   "than declared array in the application",
                                   "S/R EFFLNA: NTXT=    1 , MTXT=    0"));
  sealb::EFFLNA("FUN.NAM", " ", 2, n, names, 8);
  EXPECT_EQ(n, 2);
  EXPECT_THAT(Names(names, n, 8), ElementsAre("ACC1", "COS2"));
}

TEST(EnvfatSorts, ExchangeSortsAndSearch) {
  std::array<float, 3> a = {2, 1, 2};
  std::array<std::int32_t, 3> idx{};
  sealb::EFSRTI(1, 3, a, idx);
  EXPECT_THAT(a, ElementsAre(1.0f, 2.0f, 2.0f));
  EXPECT_THAT(idx, ElementsAre(2, 1, 3));
  a = {2, 1, 2};
  sealb::EFSRTI(2, 3, a, idx);
  EXPECT_THAT(a, ElementsAre(2.0f, 2.0f, 1.0f));
  EXPECT_THAT(idx, ElementsAre(3, 1, 2));
  a = {1, 3, 2};
  std::array<std::int32_t, 3> b = {10, 30, 20}, c = {-1, -3, -2};
  sealb::EFSRTK(0, 3, a, b, c, idx);
  EXPECT_THAT(a, ElementsAre(3.0f, 2.0f, 1.0f));
  EXPECT_THAT(b, ElementsAre(30, 20, 10));
  EXPECT_THAT(c, ElementsAre(-3, -2, -1));
  EXPECT_THAT(idx, ElementsAre(2, 3, 1));
  sealb::EFSRTI(1, 0, a, idx);  // no work

  const std::array<float, 4> v = {10, 20.5f, 21, 30};
  EXPECT_EQ(sealb::EFFNDT(21, v, 4, 0), 3);
  EXPECT_EQ(sealb::EFFNDT(20.75f, v, 4, 0.25f), 2);
  EXPECT_EQ(sealb::EFFNDT(25, v, 4, 1), -1);
  EXPECT_EQ(sealb::EFFNDT(10, v, 0, 1), -1);

  std::string names = "WS12    WS2     WS1     ABCDEFG9XY      ";
  sealb::EFNSRT(5, std::span<char>(names.data(), names.size()), 8);
  EXPECT_EQ(names, "ABCDEFG9WS1     WS2     WS12    XY      ");
}

}  // namespace
}  // namespace eftest
