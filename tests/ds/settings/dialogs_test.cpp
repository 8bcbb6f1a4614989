// The "Set" dialogs and the "Set Graph" dialogs, driven through the value
// store as the user-interface library drives them.
#include <gmock/gmock.h>

#include <array>

#include "startup/print/zentax.h"
#include "tests/ds/settings/settings_fixture.h"

namespace settest {
namespace {

using ::testing::HasSubstr;

// The assertion leaves only this helper when it fails; the calling test runs on with the failure
// recorded.
void PutText(std::string_view ident, std::string_view text) {
  int istat = 0;
  lorvix::XSPTXT(ident, text, istat);
  ASSERT_EQ(istat, 0);
}

void PutInt(std::string_view ident, std::int32_t v) {
  int istat = 0;
  lorvix::XSPINT(ident, v, istat);
}

void PutReal(std::string_view ident, float v) {
  int istat = 0;
  lorvix::XSPREA(ident, v, istat);
}

void PutDouble(std::string_view ident, double v) {
  int istat = 0;
  lorvix::XSPDBL(ident, v, istat);
}

// Trailing blanks are cut off, so tests compare with the bare text; the buffer holds at most 80
// characters.
std::string GetText(std::string_view ident) {
  strlib::FText<80> t;
  int istat = 0;
  lorvix::XSGTXT(ident, t.span(), istat);
  return std::string(t.trimmed());
}

// The status starts at 77, which no test expects, so an action that never sets it is noticed.
int Dialog(std::string_view action) {
  int status = 77;
  setlb::DACSET(action, status);
  return status;
}

TEST_F(SettingsTest, UnknownActionsAreReported) {
  int status = 0;
  const std::string out = Output([&] { status = Dialog("Set+Foo+Upd"); });
  EXPECT_EQ(status, 1);
  EXPECT_THAT(out, HasSubstr("Callback to S/R DACSET is illegal. Action code:"));
  EXPECT_THAT(out, HasSubstr("Set+Foo+Upd"));
  // "Dis" is a known dialog, so the unknown last part is reported one level down, by DACSDI, and
  // the status stays 0; an unknown dialog name gives 1.
  const std::string out2 = Output([&] { status = Dialog("Set+Dis+Zap"); });
  EXPECT_EQ(status, 0);
  EXPECT_THAT(out2, HasSubstr("Callback to S/R DACSDI is illegal. Action code:"));
  EXPECT_THAT(Output([&] { status = Dialog("Set+Gra+LOp+Zap"); }),
              HasSubstr("Callback to S/R DACSGL is illegal. Action code:"));
}

TEST_F(SettingsTest, SetMenuValidationValues) {
  PutInt("Disp", 0);
  PutInt("Plot", 0);
  // Only the display key is changed, so -1 on Disp beside 0 on Plot shows that the two items do
  // not share one setting.
  setlb::DACHIC("VLD SET DISPLAY", -1);
  EXPECT_EQ(Dialog("Set+Upd"), 0);
  EXPECT_EQ(lorvix::LxAiGetValidate("Disp"), -1);
  EXPECT_EQ(lorvix::LxAiGetValidate("Plot"), 0);
}

TEST_F(SettingsTest, DrawingDialogStoresChoicesByAbbreviation) {
  // "soft" fits "Software" in spite of its case and length. What is stored is the number of the
  // choice, here 1, and the update further down turns that number back into the full word.
  PutText("Char", "soft");
  PutText("Size", "Relative");
  PutReal("Sfa", 1.5f);
  EXPECT_EQ(Dialog("Set+Dra+Acc"), 0);
  EXPECT_EQ(Int("DRAW CHARACT"), 1);
  EXPECT_EQ(Int("DRAW FONT SZ"), 2);
  EXPECT_FLOAT_EQ(Real("DRAW FONT FA"), 1.5f);
  EXPECT_FLOAT_EQ(Real("DRAW FONT MM"), 2.0f);  // the other size stays

  PutText("Font", "r");  // Roman Normal, Italic or Bold: ambiguous
  EXPECT_EQ(Dialog("Set+Dra+Acc"), 1);

  // The update writes the stored settings back over the typed items: "soft" becomes "Software",
  // and the refused "r" gives way to "Simple", which shows that the failed accept stored no font.
  EXPECT_EQ(Dialog("Set+Dra+Upd"), 0);
  EXPECT_EQ(GetText("Char"), "Software");
  EXPECT_EQ(GetText("Font"), "Simple");
}

TEST_F(SettingsTest, ChoiceOutsideItsListIsReported) {
  // The list below has two entries and the shift is 0, so a stored 3 points past its end.
  setlb::DACHIC("DISP DESTINA", 3);
  // Put in beforehand so that the check after the call can show the item still holding its text
  // when no alternative fits.
  PutText("Dest", "Screen");
  static constexpr std::string_view kList[] = {"Screen", "File"};
  std::int32_t st = 0;
  const std::string out =
      Output([&] { setlb::DAPALT("Dest", "DISP DESTINA", 0, 2, kList, st); });
  EXPECT_EQ(st, 3);
  EXPECT_EQ(GetText("Dest"), "Screen");
  EXPECT_THAT(out, HasSubstr("Alternative index out of range in DAPALT"));
  EXPECT_THAT(out, HasSubstr(" KEY: DISP DESTINA     IALT: 3     Stored index: 3     Shift: 0"));
  EXPECT_THAT(out, HasSubstr("Alternatives:"));
  EXPECT_THAT(out, HasSubstr("     Screen"));
  EXPECT_THAT(out, HasSubstr("     File"));
}

TEST_F(SettingsTest, DisplayDialogDevices) {
  // The list of the screen devices.
  EXPECT_EQ(Dialog("Set+Dis+Dev+Fil"), 0);
  // Room for two names of 20 characters in one string, so the second name starts at offset 20.
  std::string names(40, ' ');
  int nval = 0, istat = 0;
  lorvix::XSGTVC("Devic", names, 20, 2, nval, istat);
  EXPECT_EQ(nval, 2);
  EXPECT_EQ(names.substr(0, 7), "WINDOWS");
  EXPECT_EQ(names.substr(20, 5), "DUMMY");

  lorvix::StoreResetForTest();
  lorvix::BfResetForTest();
  // The blank item is filled from the stored device code: 72 is "WINDOWS" in the test catalogue.
  PutText("Devic", " ");
  EXPECT_EQ(Dialog("Set+Dis+Upd"), 0);
  EXPECT_EQ(GetText("Devic"), "WINDOWS");
  // The setting receives the catalogue's code for the device, not its place in the list: "dum"
  // fits "DUMMY", the second entry, whose code is 1.
  PutText("Devic", "dum");
  EXPECT_EQ(Dialog("Set+Dis+Acc"), 0);
  EXPECT_EQ(Int("DISP DEVICE"), 1);
  PutText("Devic", "nothing");
  EXPECT_EQ(Dialog("Set+Dis+Acc"), 1);
}

TEST_F(SettingsTest, PrintDialogSetsDevicesOfThePrintModule) {
  int st = 0;
  // The print module is started before the dialog is accepted, because the test then looks for the
  // new sizes in that module's own device table.
  zentax::PTINIT(0, st);
  PutText("Dest", "Screen");
  PutText("Page", "WideAndLong");
  PutInt("Nline", 30);
  EXPECT_EQ(Dialog("Set+Pri+Acc"), 0);
  EXPECT_EQ(Int("PRINT ORIENT"), 3);
  EXPECT_EQ(Int("PRINT SCR-HE"), 30);
  int dev = 0;
  zentax::PTDDEV("SCREEN", 0, 1, dev, st);
  // Device numbers count from 1 and the table from 0. Without this stop a number of 0 would turn
  // into a huge index in the lines below.
  ASSERT_GT(dev, 0);
  EXPECT_EQ(zentax::gPt.devices[static_cast<std::size_t>(dev - 1)].width, 1310);
  EXPECT_EQ(zentax::gPt.devices[static_cast<std::size_t>(dev - 1)].pageLength, 30);
}

TEST_F(SettingsTest, AxisDialogStoresLimitsOnlyWhenFixed) {
  // With "Free" the typed 5 and 6 are ignored and the limits keep their defaults, 0 and 1.
  PutText("Limit", "Free");
  PutDouble("Xmin", 5.0);
  PutDouble("Xmax", 6.0);
  EXPECT_EQ(Dialog("Set+Gra+Xax+Acc"), 0);
  EXPECT_DOUBLE_EQ(Double("GRA X MIN"), 0.0);
  EXPECT_DOUBLE_EQ(Double("GRA X MAX"), 1.0);

  PutText("Limit", "Fixed");
  // The comparisons are exact on purpose: had the value passed through a float on its way to the
  // store, the double read back would differ from 0.1. The item Limit still says "Fixed" from the
  // line above.
  PutDouble("Zmin", 0.1);
  EXPECT_EQ(Dialog("Set+Gra+Zax+Acc"), 0);
  EXPECT_EQ(Double("GRA Z MIN"), 0.1);
  EXPECT_EQ(Real("GRA Z MIN"), 0.1f);
  EXPECT_EQ(Int("GRA Z FIX/FR"), 1);

  // One key holds two values here, the typed title as text and the number of the choice, 2 for
  // "Spec", as integer.
  PutText("TitTyp", "Spec");
  PutText("Title", "Stress range");
  EXPECT_EQ(Dialog("Set+Gra+Yax+Acc"), 0);
  EXPECT_EQ(Text("GRA Y TITLE"), "Stress range");
  EXPECT_EQ(Int("GRA Y TITLE"), 2);
}

TEST_F(SettingsTest, PieAndHistogramFillings) {
  // "Hollow" is stored as -1. The item keeps its text, so the pie dialog below stores -1 as well.
  PutText("Fill", "Hollow");
  EXPECT_EQ(Dialog("Set+Gra+His+Acc"), 0);
  EXPECT_EQ(Int("GRA HIS FILL"), -1);
  PutText("Expl", "Off");
  // With Expl "Off" the typed segment name is not kept, and the stored text is empty.
  PutText("SegNam", "Brace");
  EXPECT_EQ(Dialog("Set+Gra+Pie+Acc"), 0);
  EXPECT_EQ(Text("GRA PIE SEGM"), "");
  EXPECT_EQ(Int("GRA PIE FILL"), -1);
}

TEST_F(SettingsTest, LineOptionsEditOneElementAtATime) {
  // A line number of 0 is accepted by the update, which turns it into 1 and shows that line's
  // type; the accept further down refuses 0 instead.
  PutInt("LLiNo", 0);
  PutText("LType", " ");
  PutInt("MLiNo", 0);
  PutText("MType", " ");
  EXPECT_EQ(Dialog("Set+Gra+LOp+Upd"), 0);
  std::int32_t no = 0;
  int istat = 0;
  lorvix::XSGINT("LLiNo", no, istat);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(GetText("LType"), "Default");

  PutInt("LLiNo", 3);
  PutText("LType", "Dashed");
  PutInt("MLiNo", 2);
  PutText("MType", "Star");
  EXPECT_EQ(Dialog("Set+Gra+LOp+Acc"), 0);
  std::array<std::int32_t, 20> v{};
  std::int32_t n = 0, st = 0;
  setlb::DAGEIA("GRA LIN L-TY", 20, 1, n, v, st);
  EXPECT_EQ(v[2], 4);
  setlb::DAGEIA("GRA LIN M-TY", 20, 1, n, v, st);
  EXPECT_EQ(v[1], 8);

  // A line number beyond the stored elements gets its own element, the
  // ones between are "Default"; a number below 1 is refused.
  PutInt("LLiNo", 25);
  PutText("LType", "Solid");
  EXPECT_EQ(Dialog("Set+Gra+LOp+Acc"), 0);
  std::array<std::int32_t, 30> w{};
  n = 0;
  setlb::DAGEIA("GRA LIN L-TY", 30, 1, n, w, st);
  EXPECT_EQ(n, 25);
  EXPECT_EQ(w[20], -1);
  EXPECT_EQ(w[24], 1);
  PutInt("LLiNo", 0);
  EXPECT_EQ(Dialog("Set+Gra+LOp+Acc"), 1);

  PutInt("LLiNo", 3);
  PutText("LType", "Dashed");
  EXPECT_EQ(Dialog("Set+Gra+LOp+Acc"), 0);
  EXPECT_EQ(Dialog("Set+Gra+LOp+Upd"), 0);
  lorvix::XSGINT("LLiNo", no, istat);
  EXPECT_EQ(no, 3);
  EXPECT_EQ(GetText("LType"), "Dashed");
  EXPECT_EQ(GetText("MType"), "Star");
}

}  // namespace
}  // namespace settest
