// The display presentation with its colour coding, and the member
// redesign dialogs.
#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvmred.h"
#include "skizra/src/drawing.h"
#include "skizra/src/szdis.h"
#include "tests/kolvanter/src/define/define_fixture.h"

namespace definetest {
namespace {

using Lines_t = std::vector<std::string>;
using kolvanter::session::kvmred;

// Drives the colour coding and member redesign dialogs as a user would: a test puts values in the
// fields, calls KCSDEF with an action text, then reads back the settings, the message lines and
// the state of the running program. The Display tests start from a finished fill, so they put only
// the fields they are about. The Redesign tests start from three sections instead, because their
// accept looks each typed name up. Its candidate names go to kvmred and only their count to a
// setting, which is why both are checked.
class Display : public DefineTest {
 protected:
  void SetUp() override {
    DefineTest::SetUp();
    ASSERT_EQ(Call("Def+Pre+CCP+Upd"), 0);
    skizra::drawing.calls.clear();
  }
};

TEST_F(Display, FillShowsEachLimitUnderEveryColourOfItsLevel) {
  setlb::DACHRC("CCLIM FOUR", 0.65f);
  ASSERT_EQ(Call("Def+Pre+CCP+Upd"), 0);
  for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(FieldReal("FouLim" + std::to_string(k)), 0.65f) << k;
  EXPECT_EQ(FieldText("FouLev"), "GREEN");
  EXPECT_EQ(FieldText("NinLev"), "ANTI-BACKGROUND");
  EXPECT_EQ(FieldText("TnsLab"), "On");
  EXPECT_EQ(FieldText("Lc_Nam"), "On");
  EXPECT_EQ(FieldInt("ColLev"), 9);
  EXPECT_EQ(FieldText("Legend"), "UPPER LEFT");
  // Legend code 2 shows LOWER LEFT. The load case name accepts more than its own code: choosing
  // Split stores 2, yet a stored 5 is shown as Split too.
  setlb::DACHIC("COLCOD LEGEND", 2);
  setlb::DACHIC("LOADCASE NAME", 5);
  Call("Def+Pre+CCP+Upd");
  EXPECT_EQ(FieldText("Legend"), "LOWER LEFT");
  EXPECT_EQ(FieldText("Lc_Nam"), "Split");
}

TEST_F(Display, TheLimitIsReadUnderTheChosenColour) {
  // ABSINTHE is served by the fields ending in 10, so ThrLim10 must become the limit. The 0.1 in
  // ThrLim3 would show up in CCLIM THREE if the accept ignored the chosen colour.
  PutText("ThrLev", "ABSINTHE");
  PutReal("ThrLim10", 0.75f);
  PutReal("ThrLim3", 0.1f);  // under YELLOW, not chosen
  PutInt("ColLev", 5);
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 0);
  EXPECT_EQ(Text("COLOR THREE"), "ABSINTHE");
  EXPECT_FLOAT_EQ(Real("CCLIM THREE"), 0.75f);
  EXPECT_EQ(Int("COLCOD NOFLEV"), 5);
  // Equal neighbours are in order.
  PutReal("SecLim2", 1.0f);
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 0);
  EXPECT_FLOAT_EQ(Real("CCLIM TWO"), 1.0f);
}

// The limits are checked before anything is written: a refused dialog
// leaves the stored limits in descending order.
TEST_F(Display, LimitsOutOfOrderAreRefusedAndNothingIsWritten) {
  // Valid changes to the label and the level count go along with the bad limit, so a partial write
  // would be seen. Limit two was accepted at 1.0 in the test above; 1.2 puts it above limit one.
  PutText("TnsLab", "OFF");
  PutReal("SecLim2", 1.2f);
  PutText("SecLev", "ORANGE");
  PutInt("ColLev", 4);
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 1);
  EXPECT_EQ(Lines(), Lines_t{"Limit values must be in descending order"});
  EXPECT_FLOAT_EQ(Real("CCLIM TWO"), 0.9f);
  EXPECT_EQ(Int("TENSION LABEL"), 1);
  EXPECT_EQ(Int("COLCOD NOFLEV"), 9);
  // Lines() has already taken the message, so the refusal is provoked once more to ask for its
  // level.
  Call("Def+Pre+CCP+Acc");
  EXPECT_EQ(Level("Limit values must be in descending order"), 1);
  // A colour that is not one of the twelve gives no limit field.
  PutReal("SecLim2", 0.9f);
  // Limit two is back at 0.9 and the order is right again, so the colour alone can cause this
  // refusal.
  PutText("FivLev", "PURPLE");
  Lines();
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 1);
  EXPECT_EQ(Lines(), Lines_t{"Unknown color: PURPLE"});
  EXPECT_EQ(Text("COLOR FIVE"), "CYAN");
}

TEST_F(Display, LabelAlignmentSwitchesTheDrawingLibraryAtOnce) {
  PutText("LabAlig", "ON");
  PutText("TnsLab", "OFF");
  PutText("Lc_Nam", "SPLIT");
  PutText("Legend", "LOWER RIGHT");
  EXPECT_EQ(Call("Def+Pre+CCP+Acc"), 0);
  EXPECT_EQ(Int("LABEL ALIGNMENT"), 1);
  EXPECT_EQ(Int("TENSION LABEL"), 0);
  EXPECT_EQ(Int("LOADCASE NAME"), 2);
  EXPECT_EQ(Int("COLCOD LEGEND"), 3);
  // The accept sets this flag itself, besides storing LABEL ALIGNMENT; no redraw or new fill comes
  // between.
  EXPECT_EQ(skizra::szdis.labaln, 1);
}

class Redesign : public DefineTest {
 protected:
  void SetUp() override {
    DefineTest::SetUp();
    Tube("      S1", 1.0f, 0.05f);
    Tube("      S2", 0.8f, 0.04f);
    s4_ = Tube("      S4", 0.6f, 0.03f);
  }
  // Packs the names into one string of 8-character cells, as the vector field takes them: two
  // names make 16 characters and a count of 2.
  static void Names(const std::vector<std::string>& names) {
    std::string t;
    for (const auto& n : names) t += strlib::Padded(n, 8);
    int st = 0, n = 0;
    lorvix::XSPTVC("MSecTab", t, 8, static_cast<int>(names.size()), n, st);
  }
  // Only the first ncand entries of cansec belong to the list.
  static std::vector<std::string> Candidates() {
    std::vector<std::string> v;
    for (std::int32_t k = 0; k < kvmred.ncand; ++k) v.emplace_back(kvmred.cansec[static_cast<std::size_t>(k)].view());
    return v;
  }
  // Has room for ten cells of 8 characters and cuts name k out at position 8k. The blanks are
  // kept, so a test sees how a name is justified.
  static std::vector<std::string> ListShown() {
    std::string t(8 * 10, ' ');
    int st = 0, n = 0;
    lorvix::XSGTVC("MSecTab", t, 8, 10, n, st);
    std::vector<std::string> v;
    for (int k = 0; k < n; ++k) v.push_back(t.substr(static_cast<std::size_t>(k) * 8, 8));
    return v;
  }
  std::int32_t s4_ = 0;
};

TEST_F(Redesign, CandidatesAreStoredUpperCaseAndRightJustified) {
  Names({"s2", "s1"});
  EXPECT_EQ(Call("Def+MRe+Sec+Acc"), 0);
  EXPECT_EQ(Candidates(), (std::vector<std::string>{"      S2", "      S1"}));
  EXPECT_EQ(Int("MEMBER RED ANTSEC"), 2);
  ASSERT_EQ(Call("Def+MRe+Sec+Upd"), 0);
  EXPECT_EQ(ListShown(), (std::vector<std::string>{"S2      ", "S1      "}));
}

// S2 and S1 exist and stand before the unknown S3. The list still holds the earlier S1 alone, so
// nothing may be stored until the last name has passed.
TEST_F(Redesign, AnUnknownOrDeletedSectionLeavesTheListAsItWas) {
  Names({"S1"});
  ASSERT_EQ(Call("Def+MRe+Sec+Acc"), 0);
  Lines();
  Names({"S2", "S1", "S3"});
  EXPECT_EQ(Call("Def+MRe+Sec+Acc"), 1);
  EXPECT_EQ(Lines(), Lines_t{"Section       S3 does not exist."});
  EXPECT_EQ(Candidates(), std::vector<std::string>{"      S1"});
  EXPECT_EQ(Int("MEMBER RED ANTSEC"), 1);
  {
    // A deleted section keeps its record and is only marked through SEC.VIS, hence a message of
    // its own instead of "does not exist".
    const kolvanter::dbx::Fld vis = kolvanter::dbx::Resolve("SEC.VIS");
    kolvanter::dbx::PutInt(vis, s4_, 1);
  }
  Names({"S4"});
  EXPECT_EQ(Call("Def+MRe+Sec+Acc"), 1);
  EXPECT_EQ(Lines(), Lines_t{"Section       S4 has been deleted."});
  Names({"S4"});
  Call("Def+MRe+Sec+Acc");
  EXPECT_EQ(Level("Section       S4 has been deleted."), 1);
  EXPECT_EQ(Candidates(), std::vector<std::string>{"      S1"});
}

// The names live only in the running program; after a restart the count
// of the setting is not trusted to blank names.
TEST_F(Redesign, AfterARestartTheListIsEmptyUntilAcceptedAgain) {
  Names({"S1", "S2"});
  ASSERT_EQ(Call("Def+MRe+Sec+Acc"), 0);
  kolvanter::session::KvmredResetForTest();
  // Empties the field, so that names left from the accept cannot pass for something the fill has
  // shown.
  NoValue("MSecTab");
  EXPECT_EQ(Call("Def+MRe+Sec+Upd"), 0);
  EXPECT_EQ(kvmred.ncand, 0);
  EXPECT_TRUE(ListShown().empty());
  // The fill leaves the stored count at 2, although it shows no names.
  EXPECT_EQ(Int("MEMBER RED ANTSEC"), 2);
}

TEST_F(Redesign, OptionsAndTheTargetOfTheRunningProgram) {
  ASSERT_EQ(Call("Def+MRe+Opt+Upd"), 0);
  EXPECT_EQ(FieldText("AssSec"), "Off");
  EXPECT_EQ(FieldText("LocTyp"), "On");
  EXPECT_FLOAT_EQ(FieldReal("TarUF"), 1.0f);
  PutText("AssSec", "On");
  PutText("RedMod", "On");
  PutReal("TarUF", 0.9f);
  EXPECT_EQ(Call("Def+MRe+Opt+Acc"), 0);
  // "On" for AssSec is stored as 0, the reverse of RedMod, where "On" gives 1.
  EXPECT_EQ(Int("MEMBER RED RESTORE"), 0);
  EXPECT_EQ(Int("MEMBER REDESIGN"), 1);
  EXPECT_FLOAT_EQ(Real("MEMBER RED TARGET"), 0.9f);
  // The target is kept twice, as a setting and in kvmred, and the accept must update both.
  EXPECT_FLOAT_EQ(kvmred.targuf, 0.9f);
}

}  // namespace
}  // namespace definetest
