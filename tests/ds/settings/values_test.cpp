// Typed settings, array settings, installation defaults, the reset at start
// and the start-up options.
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/ds/settings/settings_fixture.h"

namespace settest {
namespace {

using ::testing::HasSubstr;

// The counts follow the list of installation defaults, so they change when a default is added or
// removed. DRA starts at 0, and the array deletion tests below count on that.
TEST_F(SettingsTest, InstallationDefaultsFillEveryTable) {
  EXPECT_EQ(Records("DIC"), 66);
  EXPECT_EQ(Records("DRC"), 13);
  EXPECT_EQ(Records("DDC"), 8);
  EXPECT_EQ(Records("DCC"), 33);
  EXPECT_EQ(Records("DIA"), 2);
  EXPECT_EQ(Records("DRA"), 0);
  // A second run of the defaults creates nothing.
  std::int32_t st = 0;
  setlb::DAINCD("/tmp", "s", "KOLVANTER", "1.0-01", "15-DEC-2026", 0, 9, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Records("DIC"), 66);
  EXPECT_EQ(Records("DCC"), 33);
}

TEST_F(SettingsTest, DefaultsReadBackByKindAndInAnyCase) {
  // Integer and text values are kept apart under the same key. Text starts from "(unchanged)", so
  // an empty result shows that the get really wrote an empty text.
  EXPECT_EQ(Int("GRA X TITLE"), 1);
  EXPECT_EQ(Text("GRA X TITLE"), "");
  EXPECT_EQ(Int("disp colour"), 1);
  EXPECT_EQ(Int("FIL DMP UNIT"), 7);
  EXPECT_EQ(Int("FIL DBS UNIT"), 9);
  EXPECT_EQ(Int("PRINT SCR-HE"), 24);
  // 72 and 13 are the default device codes of the fixture's test catalogue, so these two checks
  // depend on TestDevices.
  EXPECT_EQ(Int("DISP DEVICE"), 72);
  EXPECT_EQ(Int("PLOT DEVICE"), 13);
  EXPECT_FLOAT_EQ(Real("DRAW EYE Y"), -1.0f);
  EXPECT_DOUBLE_EQ(Double("GRA BAR WIDT"), 0.8);
  EXPECT_FLOAT_EQ(Real("GRA BAR WIDT"), 0.8f);
  EXPECT_EQ(Text("FIL PLO PRFX"), "/tmp");
  EXPECT_EQ(Text("FIL RIF EXT"), ".qin");
  EXPECT_EQ(Text("SYSTEM NAME"), "QUELM");
  EXPECT_EQ(Text("VERSION DATE"), "15-DEC-2026");
  // Only the first 16 characters of a value key count.
  EXPECT_EQ(Int("GRA PIE LAB POS AND MORE"), 2);
  std::array<std::int32_t, 20> types{};
  // A count of 0 on entry asks for as many elements as fit, here 20; the call puts the number
  // delivered in its place.
  std::int32_t n = 0, st = 9;
  setlb::DAGEIA("GRA LIN L-TY", 20, 1, n, types, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 20);
  EXPECT_EQ(types[19], -1);
}

TEST_F(SettingsTest, MissingKeysAreReportedAndChangeNothing) {
  // The get must leave this 42 alone, since callers set their own fallback before they ask for a
  // key that may be absent.
  std::int32_t v = 42;
  const std::string out = Output([&] { setlb::DAGEIC("NO SUCH KEY", v); });
  EXPECT_EQ(v, 42);
  EXPECT_THAT(out, HasSubstr("DAGEIC: Attempt to get a non-existing Integer Value"));
  EXPECT_THAT(out, HasSubstr("DAGEIC: Key: NO SUCH KEY"));
  const std::string out2 = Output([&] { setlb::DACHTC("NO SUCH KEY", "hello"); });
  EXPECT_THAT(out2, HasSubstr("DACHTC: Attempt to change a non-existing Text Value"));
  EXPECT_THAT(out2, HasSubstr("DACHTC: Key: NO SUCH KEY"));
  EXPECT_THAT(out2, HasSubstr("DACHTC: Value: hello"));
  // The number is looked for separately, so the test does not depend on the width in which it is
  // printed.
  const std::string out3 = Output([&] { setlb::DACHIC("NO SUCH KEY", 17); });
  EXPECT_THAT(out3, HasSubstr("DACHIC: Key: NO SUCH KEY        Value:"));
  EXPECT_THAT(out3, HasSubstr("17"));
  EXPECT_THAT(Output([] { setlb::DARSDC("nope"); }),
              HasSubstr("DARSDC: Attempt to reset a non-existing Double prec. Value"));
}

TEST_F(SettingsTest, CreateKeepsAnExistingSetting) {
  std::int32_t st = 0;
  setlb::DANWIC("MY SETTING", 5, "RESET", st);
  EXPECT_EQ(st, 0);
  setlb::DACHIC("MY SETTING", 6);
  // The key exists, in whatever case it is typed, so the 9 is dropped and the changed value 6
  // stays. The value to return to on reset also remains the 5 of the first creation.
  setlb::DANWIC("my setting", 9, " ", st);
  EXPECT_EQ(Int("MY SETTING"), 6);
  // The reset flag of the first creation holds: the walk resets it.
  setlb::DARSIC("**** RESET ****");
  EXPECT_EQ(Int("MY SETTING"), 5);
  // A single-key reset works whatever the flag.
  setlb::DACHIC("DRAW GRID", 0);
  setlb::DARSIC("DRAW GRID");
  EXPECT_EQ(Int("DRAW GRID"), 1);
  setlb::DACHTC("TITLE USER 1", "Jacket A");
  EXPECT_EQ(Text("TITLE USER 1"), "Jacket A");
}

TEST_F(SettingsTest, KeyExistenceByCode) {
  // -1 means found and 0 not found. A key counts as found only under the code of a kind it was
  // created with, and an unknown code answers 0 just like a missing key.
  EXPECT_EQ(setlb::DAKEYX("IC", "GRA X TITLE"), -1);
  EXPECT_EQ(setlb::DAKEYX("TC", "GRA X TITLE"), -1);
  EXPECT_EQ(setlb::DAKEYX("RC", "GRA X TITLE"), 0);
  EXPECT_EQ(setlb::DAKEYX("IA", "GRA LIN M-TY"), -1);
  EXPECT_EQ(setlb::DAKEYX("XX", "GRA X TITLE"), 0);
}

TEST_F(SettingsTest, ArrayGetStoreAndAppend) {
  std::array<float, 10> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::int32_t st = 9;
  // No such array exists yet, so this store creates it with ten elements.
  setlb::DACHRA("PHASE ANGLES", 10, ten, 1, st);
  ASSERT_EQ(st, 0);

  // The count n goes in as the number wanted and comes back as the number delivered. With 0
  // wanted, the status tells how many elements were left over: from element 4 with room for 5,
  // elements 4 to 8 are read and 2 remain. With 3 wanted from the start the status is 0 although 7
  // more exist.
  struct Case {
    std::int32_t nmax, first, n;
    std::int32_t wantN, wantStatus;
    float firstValue;
  };
  const Case cases[] = {
      {5, 4, 0, 5, 2, 4.0f},    // elements 4 to 8, two more were there
      {5, 11, 0, 0, 0, 0.0f},   // beyond the end: nothing, no error
      {10, 0, 3, 3, 0, 1.0f},   // first below 1 counts as 1
      {10, 9, 0, 2, 0, 9.0f},
  };
  for (const Case& c : cases) {
    std::array<float, 10> got{};
    // A copy is passed because the call overwrites the count, while the case itself is const.
    std::int32_t n = c.n;
    setlb::DAGERA("phase angles", c.nmax, c.first, n, got, st);
    EXPECT_EQ(n, c.wantN) << c.first;
    EXPECT_EQ(st, c.wantStatus) << c.first;
    EXPECT_FLOAT_EQ(got[0], c.firstValue) << c.first;
  }

  const std::array<float, 3> three{90, 100, 110};
  // Three values from position 9 replace elements 9 and 10 and add an eleventh, so the array grows
  // from 10 to 11.
  setlb::DACHRA("PHASE ANGLES", 3, three, 9, st);
  std::array<float, 20> all{};
  std::int32_t n = 0;
  setlb::DAGERA("PHASE ANGLES", 20, 1, n, all, st);
  ASSERT_EQ(n, 11);
  EXPECT_FLOAT_EQ(all[8], 90.0f);
  EXPECT_FLOAT_EQ(all[10], 110.0f);
  // A first position of 0 means append: 11 and 3 make 14, and the first new value is element 12,
  // at index 11.
  setlb::DACHRA("PHASE ANGLES", 3, three, 0, st);
  // The last read left 11 here, which would ask for just 11 elements and hide the appended ones.
  n = 0;
  setlb::DAGERA("PHASE ANGLES", 20, 1, n, all, st);
  EXPECT_EQ(n, 14);
  EXPECT_FLOAT_EQ(all[11], 90.0f);

  // Starts at 7 so that the 0 afterwards is known to come from the call.
  n = 7;
  setlb::DAGERA("NO SUCH ARRAY", 20, 1, n, all, st);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(st, -1);
}

TEST_F(SettingsTest, TextArraysAndIntegerArrays) {
  // Each name takes exactly 8 characters, the length passed to the call, so the blanks between the
  // names belong to the data.
  const std::string names = "LC1     LC2     LONGNAME";
  std::int32_t st = 9;
  setlb::DACHTA("LOAD NAMES", 3, names, 8, 1, st);
  ASSERT_EQ(st, 0);
  // Filled with "#" so that places the get does not write cannot be mistaken for blanks. Reading
  // from element 2 delivers two names, the first 16 characters.
  std::string got(3 * 8, '#');
  std::int32_t n = 0;
  setlb::DAGETA("LOAD NAMES", 3, 2, n, got, 8, st);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(got.substr(0, 16), "LC2     LONGNAME");

  // One element written beyond the stored ones is appended.
  const std::int32_t four = 4;
  setlb::DACHIA("GRA LIN L-TY", 1, std::span(&four, 1), 3, st);
  // Position 3 lies inside the 20 default elements, so the new value replaces that element and the
  // count stays at 20; room for 25 would show an unwanted extra one.
  std::array<std::int32_t, 25> types{};
  n = 0;
  setlb::DAGEIA("GRA LIN L-TY", 25, 1, n, types, st);
  EXPECT_EQ(n, 20);
  EXPECT_EQ(types[2], 4);
}

TEST_F(SettingsTest, DeleteArraysByPattern) {
  std::int32_t st = 0;
  const std::array<float, 1> one{1.0f};
  for (const char* key : {"ABC", "ABBC", "AXC", "B1", "PHASE ANGLES", "PHASE SHIFT"})
    setlb::DACHRA(key, 1, one, 1, st);
  EXPECT_EQ(Records("DRA"), 6);
  // "&" stands for exactly one character, so ABBC, with two between A and C, is kept.
  setlb::DADLRA("A&C");  // three characters only: ABC and AXC
  EXPECT_EQ(setlb::DAKEYX("RA", "ABC"), 0);
  EXPECT_EQ(setlb::DAKEYX("RA", "AXC"), 0);
  EXPECT_EQ(setlb::DAKEYX("RA", "ABBC"), -1);
  setlb::DADLRA("PHASE ANGLES");
  EXPECT_EQ(setlb::DAKEYX("RA", "PHASE ANGLES"), 0);
  EXPECT_EQ(setlb::DAKEYX("RA", "PHASE SHIFT"), -1);
  // A lone "*" fits every key and removes the three arrays still there: ABBC, B1 and PHASE SHIFT.
  setlb::DADLRA("*");
  EXPECT_EQ(Records("DRA"), 0);
}

TEST_F(SettingsTest, PrefixPatternDeletesInBatches) {
  std::int32_t st = 0;
  const std::array<float, 1> one{1.0f};
  // The keys run from "RUN 100" to "RUN 144", many enough that a deletion which stopped too early
  // would leave more than the two expected.
  for (int i = 0; i < 45; ++i) setlb::DACHRA("RUN " + std::to_string(100 + i), 1, one, 1, st);
  setlb::DACHRA("RUNWAY", 1, one, 1, st);
  setlb::DACHRA("SEA", 1, one, 1, st);
  // The blank before "*" is part of the prefix, so RUNWAY does not fit.
  setlb::DADLRA("RUN *");
  EXPECT_EQ(Records("DRA"), 2);
  EXPECT_EQ(setlb::DAKEYX("RA", "RUNWAY"), -1);
}

TEST_F(SettingsTest, DirectorySwitchDoesNotNest) {
  std::int32_t st = 0;
  setlb::DASDIR("DA", st);
  EXPECT_EQ(st, 0);
  setlb::DASDIR("DA", st);
  // One "RESET" ends both "DA" calls, because the second "DA" does not add a level.
  setlb::DASDIR("RESET", st);
  EXPECT_EQ(st, 0);
  setlb::DASDIR("RESET", st);  // without a "DA": nothing
  EXPECT_EQ(st, 0);
  setlb::DASDIR("SOMETHING", st);
  EXPECT_EQ(st, -2);
  std::int32_t unit = 0, dir = 0;
  // Directory 1, current before the first "DA", must be current again after the surplus "RESET"
  // and the refused mode.
  DSCURR(unit, dir);
  EXPECT_EQ(dir, 1);
}

TEST_F(SettingsTest, ResetAtStartAndStartupOptions) {
  // Each value is moved away from what the reset or the default would give, so the checks after
  // Reopen can tell the settings that go back at start from those that last. The print destination
  // and the program title go back; the two colours stay.
  setlb::DACHIC("PRINT DESTIN", 2);
  setlb::DACHIC("DISP COLOUR", 0);
  setlb::DACHIC("PLOT COLOUR", 1);
  setlb::DACHTC("TITLE PROG 1", "Old run");
  Reopen("s.MOD");
  EXPECT_EQ(Int("PRINT DESTIN"), 1);
  EXPECT_EQ(Int("DISP COLOUR"), 0);
  EXPECT_EQ(Int("PLOT COLOUR"), 1);
  EXPECT_EQ(Text("TITLE PROG 1"), "");

  // This second reopening starts from a stored plot colour of 1, which outlived the first, so the
  // 0 can only come from the option.
  Reopen("s.MOD", "/PLOT-COLOUR=OFF /PLOT-PAGE-SIZE=A3 /EYE-X=1.5 /EYE-Y=2.5");
  EXPECT_EQ(Int("PLOT COLOUR"), 0);
  EXPECT_EQ(Int("PLOT PAGE-SI"), 3);
  EXPECT_FLOAT_EQ(Real("DRAW EYE X"), 0.6f);  // EYE-Z missing: none changes
  EXPECT_FLOAT_EQ(Real("DRAW EYE Y"), -1.0f);
}

TEST_F(SettingsTest, PageSizeOptionOutsideTheDialogsListChangesNothing) {
  // 9 is a whole number but not one of the dialog's page sizes, so the stored 4 stays; the "AX" of
  // a later test covers text that is no number.
  Reopen("s.MOD", "/PLOT-PAGE-SIZE=A9");
  EXPECT_EQ(Int("PLOT PAGE-SI"), 4);
}

TEST_F(SettingsTest, SettingsAreFoundWithNoDirectoryCurrent) {
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0).ierr, 0);
  std::int32_t e = 0;
  DSDIRS(9, 2, 3, e);
  // Both start at -1 so that a directory of 0, meaning none is current, is known to come from
  // DSCURR.
  std::int32_t unit = -1, dir = -1;
  DSCURR(unit, dir);
  ASSERT_EQ(dir, 0);
  // Read through the unit kept at installation, not the end of the run.
  EXPECT_EQ(Int("PLOT PAGE-SI"), 4);
}

TEST_F(SettingsTest, StartupOptionsForDevicesColourAndOrientation) {
  // Options accept abbreviations as the dialogs do: "post" fits "POSTSCRIPT", which the test
  // catalogue lists under code 90.
  Reopen("s.MOD",
         "/DISPLAY-COLOUR=OFF /PLOT-FORMAT=post /PLOT-ORIENTATION=LANDSCAPE /PLOT-PAGE-SIZE=AX "
         "/COMPANY-NAME=Offshore");
  EXPECT_EQ(Int("DISP COLOUR"), 0);
  EXPECT_EQ(Int("PLOT DEVICE"), 90);
  EXPECT_EQ(Int("PLOT ORIENT"), 1);
  EXPECT_EQ(Int("PLOT PAGE-SI"), 4);  // not a whole number: unchanged
  EXPECT_EQ(Text("COMPANY NAME"), "Offshore");
}

TEST_F(SettingsTest, ReopenKeepsUserArraysAndAddsMissingDefaults) {
  std::int32_t st = 0;
  const std::int32_t dashed = 4;
  // Reopen runs the installation defaults again over this array. The 4 must still be there
  // afterwards, since defaults are created only where their key is missing.
  setlb::DACHIA("GRA LIN L-TY", 1, std::span(&dashed, 1), 3, st);
  setlb::DACHIC("GRA PIE LAB POS", 3);
  Reopen("s.MOD");
  std::array<std::int32_t, 20> types{};
  std::int32_t n = 0;
  setlb::DAGEIA("GRA LIN L-TY", 20, 1, n, types, st);
  EXPECT_EQ(types[2], 4);
  EXPECT_EQ(Int("GRA PIE LAB POS"), 3);
}

// A caller that keeps what it read compares the revision: every write,
// creation, reset and deletion moves it, and so does anything that may put
// other values behind the same keys; reads and writes that change nothing
// leave it.
TEST_F(SettingsTest, RevisionMovesWithEveryChangeAndNotWithReads) {
  // The actions below hold references to these two and run later in the loop, so both must live
  // until the loop ends.
  const std::array<float, 1> one{1.0f};
  const std::int32_t dashed = 4;
  // The action runs between two readings of the revision, and moves tells whether they must
  // differ.
  struct Case {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  // The order matters, since all cases work on the same database. "arrays deleted" needs the array
  // stored two cases earlier, and "read again" must follow the read without a current directory:
  // that first read moves the revision, the second finds nothing new. A case put in between can
  // change what the next ones should expect.
  const std::vector<Case> cases{
      {"integer read", [] { Int("PRINT DESTIN"); }, false},
      {"real read", [] { Real("DRAW EYE Y"); }, false},
      {"key asked for", [] { setlb::DAKEYX("IC", "PRINT DESTIN"); }, false},
      {"missing key changed", [] { setlb::DACHIC("NO SUCH KEY", 3); }, false},
      {"existing key created", [] { std::int32_t st = 0; setlb::DANWIC("PRINT DESTIN", 5, "", st); }, false},
      {"integer changed", [] { setlb::DACHIC("PRINT DESTIN", 2); }, true},
      {"real changed", [] { setlb::DACHRC("DRAW EYE Y", 0.5f); }, true},
      {"double changed", [] { setlb::DACHDC("GRA BAR WIDT", 0.5); }, true},
      {"text changed", [] { setlb::DACHTC("TITLE PROG 1", "Run"); }, true},
      {"new key created", [] { std::int32_t st = 0; setlb::DANWRC("NEW REAL", 2.0f, "", st); }, true},
      {"one key reset", [] { setlb::DARSIC("PRINT DESTIN"); }, true},
      {"reset at start", [] { setlb::DARSIC("**** RESET ****"); }, true},
      {"array stored", [&] { std::int32_t st = 0; setlb::DACHRA("PHASE ANGLES", 1, one, 1, st); }, true},
      {"array element stored",
       [&] {
         std::int32_t st = 0;
         // Goes through the path that replaces one element of an existing array, where the case
         // before it creates a new array.
         setlb::DACHIA("GRA LIN L-TY", 1, std::span(&dashed, 1), 3, st);
       },
       true},
      {"arrays deleted", [] { setlb::DADLRA("PHASE *"); }, true},
      {"settings directory installed", [] { Install(); }, true},
      {"directory opened", [] { ASSERT_EQ(NewDir(9, 2, 0, 0, 0).ierr, 0); }, true},
      {"read with no directory current", [] { std::int32_t e = 0; DSDIRS(9, 2, 3, e); Int("PRINT DESTIN"); }, true},
      {"read again", [] { Int("PRINT DESTIN"); }, false},
      {"store reset", [] { setlb::SetlbResetForTest(); Install(); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = setlb::DaRevision();
    c.act();
    // Only a difference is checked, not its size, so an action may move the revision by more than
    // one step.
    EXPECT_EQ(setlb::DaRevision() != before, c.moves) << c.what;
    // Asking for the revision must not move it, or a caller comparing it would see a change each
    // time.
    EXPECT_EQ(setlb::DaRevision(), setlb::DaRevision()) << c.what;
  }
}

}  // namespace
}  // namespace settest
