// The Fatigue Constants dialog with its checks of the accumulated fatigue
// run and the default SN curve, and the time-history damage file dialog it
// hands over.
#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/define/define_fixture.h"

namespace definetest {
namespace {

using Lines_t = std::vector<std::string>;

// Checks that the Fatigue Constants accept works in steps: the fatigue life, then the accumulated
// run, then the SN curve, then the remaining factors. A refused step ends the accept, so what came
// before it is stored and what comes after is left alone; most tests look at both sides of that
// line. The fixture makes one run of type FATIGUE and one of type YIELD for the run check, fills
// the dialog and drops the messages so far. The last test follows the time-history damage file
// switch, which lives in kvunit and not in a setting.
class FatigueConstants : public DefineTest {
 protected:
  void SetUp() override {
    DefineTest::SetUp();
    MakeRun("    FAT1", "FATIGUE");
    MakeRun("      R1", "YIELD");
    ASSERT_EQ(Call("Def+Fat+Upd"), 0);
    Lines();
  }
  // Stores a run under texts padded to fixed widths. The name must come right-justified in 8
  // characters, as in "    FAT1", because that is the form the accept stores and looks for.
  static void MakeRun(std::string_view name, std::string_view type) {
    std::string n = strlib::Padded(name, 8), text = strlib::Padded("A run", 72),
                code = strlib::Padded("API-AISC-WSD", 16), t = strlib::Padded(type, 16),
                l = strlib::Padded("LOADS", 16);
    float strlim = 0.0f;
    std::int32_t irec = 0;
    kolvanter::runs::GTRUN("PUT", n, text, code, t, l, strlim, irec);
    ASSERT_GT(irec, 0);
  }
  // Fields of every later step changed, so that a refusal shows what it
  // left alone.
  static void LaterSteps() {
    PutText("DSN", "RYX-X");
    PutReal("Mar", 0.5f);
    PutReal("GSax", 1.5f);
  }
  // Expects the installed values, 0.8 and 1.0, where LaterSteps has put 0.5 and 1.5 in the fields.
  void ExpectLaterStepsUnchanged() {
    EXPECT_EQ(Text("DEFAULT SN CURVE"), "RYX-X");
    EXPECT_FLOAT_EQ(Real("MARSHALL FACTOR"), 0.8f);
    EXPECT_FLOAT_EQ(Reals("GLOBAL SCF").at(0), 1.0f);
  }
};

TEST_F(FatigueConstants, FillShowsTheSettings) {
  EXPECT_FLOAT_EQ(FieldReal("Fat"), 20.0f);
  EXPECT_FLOAT_EQ(FieldReal("FatExp"), -1.0f);
  EXPECT_EQ(FieldText("DSN"), "RYX-X");
  EXPECT_EQ(FieldText("FatAcc"), "NONE");
  EXPECT_FLOAT_EQ(FieldReal("Mar"), 0.8f);
  EXPECT_FLOAT_EQ(FieldReal("MSopb"), 2.5f);
  EXPECT_FLOAT_EQ(FieldReal("BSFopb"), 0.7071f);
}

TEST_F(FatigueConstants, AFatigueRunIsStoredRightJustifiedAndTheRestWritten) {
  PutText("FatAcc", "FAT1");
  PutReal("Fat", 25.0f);
  // RYX-X is also the installed curve, so the setting is moved to $NONE first; only then does
  // finding RYX-X prove that the accept wrote it.
  setlb::DACHTC("DEFAULT SN CURVE", "$NONE");
  LaterSteps();
  EXPECT_EQ(Call("Def+Fat+Acc"), 0);
  // Stored keeps the blanks, so this tells "    FAT1" from the left-justified name that was typed.
  EXPECT_EQ(Stored("ACCUMULATE FATIGUE RUN").substr(0, 8), "    FAT1");
  EXPECT_FLOAT_EQ(Real("FATIGUE LIFE"), 25.0f);
  EXPECT_EQ(Text("DEFAULT SN CURVE"), "RYX-X");
  EXPECT_FLOAT_EQ(Real("MARSHALL FACTOR"), 0.5f);
  EXPECT_FLOAT_EQ(Reals("GLOBAL SCF").at(0), 1.5f);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FatigueConstants, ARunOfAnotherTypeOrNoRunIsReset) {
  const struct {
    const char* run;
    const char* message;
  } cases[] = {
      {"R1",
       "The Run Name: R1 you have defined to be added to the total accumulated fatigue, is a YIELD "
       "run, not a FATIGUE run. Accumulate fatigue run is reset to NONE.  Please try again."},
      {"R9",
       "The Run Name: R9 you have defined to be added to the total accumulated fatigue, does not "
       "exist. Accumulate fatigue run is reset to NONE.  Please try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    // Starts each case from a valid run, so that NONE can only come from the reset.
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", "    FAT1");
    PutText("FatAcc", c.run);
    PutReal("Fat", 30.0f);
    LaterSteps();
    EXPECT_EQ(Call("Def+Fat+Acc"), 1);
    EXPECT_EQ(Text("ACCUMULATE FATIGUE RUN"), "NONE");
    EXPECT_FLOAT_EQ(Real("FATIGUE LIFE"), 30.0f);  // the first step is stored
    ExpectLaterStepsUnchanged();
    // The message, between empty lines, cut into pieces of 78 characters.
    Lines_t expected = Wrapped(c.message);
    // The R1 text has 174 characters and is cut into 78, 76 and 20, which makes five lines with
    // the two empty ones. The R9 text has 155, cut into 78 and 77, and makes four.
    expected.insert(expected.begin(), "");
    expected.push_back("");
    EXPECT_EQ(Lines(), expected);
  }
  PutText("FatAcc", "R1");
  Call("Def+Fat+Acc");
  // The level is asked for by the first piece, since the whole text never stands on one line.
  EXPECT_EQ(Level(Wrapped(cases[0].message).front()), 1);
}

// No run called USERSPEC or Userspec has been made, so a look-up would refuse them. The text is
// stored in the case it was typed; a blank becomes NONE.
TEST_F(FatigueConstants, BlankNoneAndUserSpecifiedRunsNeedNoLookUp) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"", "NONE"}, {"NONE", "NONE"}, {"USERSPEC", "USERSPEC"}, {"Userspec", "Userspec"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", "    FAT1");
    PutText("FatAcc", c.typed);
    EXPECT_EQ(Call("Def+Fat+Acc"), 0);
    EXPECT_EQ(Text("ACCUMULATE FATIGUE RUN"), c.stored);
  }
  // A run field without a value counts as blank and resets the setting to NONE, unlike the fields
  // of the Constants dialog, which then keep theirs.
  NoValue("FatAcc");
  EXPECT_EQ(Call("Def+Fat+Acc"), 0);
  EXPECT_EQ(Text("ACCUMULATE FATIGUE RUN"), "NONE");
  EXPECT_TRUE(Lines().empty());
}

// The SN-curve table has no hidden mark: a deleted curve is gone, and the
// look-up answers that it does not exist.
TEST_F(FatigueConstants, AnSnCurveThatIsNotThereIsRefused) {
  {
    // The curve is made and deleted with directory 1 set, while the fixture makes 2 current. The
    // block ends the guard's life before the dialog is called.
    kolvanter::dbx::DirGuard g;
    g.set(1);
    const kolvanter::dbx::Fld nam = kolvanter::dbx::Resolve("SNC.NAM");
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(nam.tab, rec, st);
    ASSERT_EQ(st, 0);
    kolvanter::dbx::PutText(nam, rec, "X1", 16);
    // The record is deleted right after it has been named, so X1 once existed but must no longer
    // be found.
    ds::DSRECD(nam.tab, rec);
  }
  PutText("DSN", "X1");
  PutReal("Mar", 0.5f);
  EXPECT_EQ(Call("Def+Fat+Acc"), 1);
  EXPECT_EQ(Lines(), Lines_t{"SN curve X1 does not exist."});
  EXPECT_EQ(Text("DEFAULT SN CURVE"), "RYX-X");
  EXPECT_FLOAT_EQ(Real("MARSHALL FACTOR"), 0.8f);
  PutText("DSN", "X1");
  Call("Def+Fat+Acc");
  EXPECT_EQ(Level("SN curve X1 does not exist."), 1);
  // A blank curve is "$NONE".
  PutText("DSN", " ");
  EXPECT_EQ(Call("Def+Fat+Acc"), 0);
  EXPECT_EQ(Text("DEFAULT SN CURVE"), "$NONE");
  // The 0.5 put before the first refusal is still in its field and is stored now that the curve
  // passes.
  EXPECT_FLOAT_EQ(Real("MARSHALL FACTOR"), 0.5f);
}

TEST_F(FatigueConstants, DamageToFileIsHandedToItsDialog) {
  // Gives the switch a known start, so that "Off" below is what the fill read from it.
  kolvanter::session::kvunit.lthfil = strlib::kFalse;
  EXPECT_EQ(Call("Def+THD+Upd"), 0);
  EXPECT_EQ(FieldText("THToFile"), "Off");
  PutText("THToFile", "On");
  EXPECT_EQ(Call("Def+THD+Acc"), 0);
  EXPECT_TRUE(strlib::IsTrue(kolvanter::session::kvunit.lthfil));
}

}  // namespace
}  // namespace definetest
