// The wave statistics command: the kinds of diagram, their cells and
// classes, the change of a diagram, the default shape functions, and the
// deletion and lists of wave statistics.
#include <cmath>

#include "tests/envfat/cmd_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives the callbacks EFCCRE, EFCDEL and EFCLST with action strings, as the dialogs would, and
// checks the messages, the dialog values and the database records they leave. A create runs
// "Cre+WSt+Upd" for the defaults, writes the dialog fields by name and stores with "Cre+WSt+Acc";
// a change first loads a record with "Cha+WSt+Nam+Upd". Dialog values stay in place between calls,
// so tests delete or overwrite a field when a later read must show what a callback wrote. Reading
// Lines() also empties it, which is why it is called bare before an action whose messages matter.
class EnvfatWaveCmdTest : public EnvfatCmdTest {
 protected:
  // The tests count records from nothing: the one for empty diagrams expects 0 shape functions at
  // its end, which holds only when no library was loaded beforehand.
  bool WithLibrary() const override { return false; }

  // A scatter diagram typed into the create dialog.
  static int CreateScatter(std::string_view name, const std::vector<float>& hs,
                           const std::vector<float>& tz, const std::vector<float>& prob) {
    // Upd sets Type to "Scatter Diagram" and Input to "Probability", which the store below depends
    // on and this helper does not write itself.
    EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
    Txt("Name", name);
    Txt("Descr", "Scatter " + std::string(name));
    Reals("ProHs", hs);
    Reals("ProTz", tz);
    Reals("Prob", prob);
    Lines();
    // Returns the result of the store alone: 0 when stored, 1 when refused.
    return Call(sealb::EFCCRE, "Cre+WSt+Acc");
  }
  // Select NAME in the change dialog, then store the cells given.
  static int ChangeScatter(std::string_view name, const std::vector<float>& hs,
                           const std::vector<float>& tz, const std::vector<float>& prob) {
    Txt("Name", name);
    // Needs the name set first, and must run before the columns are written, because it fills the
    // dialog from the stored record.
    EXPECT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Upd"), 0);
    Reals("ProHs", hs);
    Reals("ProTz", tz);
    Reals("Prob", prob);
    Lines();
    return Call(sealb::EFCCRE, "Cha+WSt+Acc");
  }
  // Writes the spreading names straight into the record, past the dialog. Each name is padded to 8
  // characters and joined to the others, so {"A", "B"} becomes one text of 16 characters holding
  // two entries. Pass one name for each cell.
  static void SetSpreading(std::string_view name, const std::vector<std::string>& names) {
    const Rf f = F("WST.SPR");
    std::string all;
    for (const auto& n : names) all += strlib::Padded(n, 8);
    std::int32_t n = static_cast<std::int32_t>(names.size());
    DEDYAC(5, f.tab, Key("WST.NAM", name, 8), f.fld, 1, n, DsTexts{all, 8});
  }
  static std::vector<float> Near(const std::vector<float>& v) { return v; }
};

void ExpectValues(const std::vector<float>& got, const std::vector<float>& want,
                  float tol = 1e-6f) {
  // A size mismatch ends only this helper, before got[i] could run past its end; the calling test
  // goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST_F(EnvfatWaveCmdTest, CreateDialogDefaults) {
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
  EXPECT_EQ(StoredText("Type"), "Scatter Diagram");
  EXPECT_EQ(StoredText("Input"), "Probability");
  EXPECT_EQ(StoredInt("NTz"), 20);
  EXPECT_EQ(StoredText("TzDis"), "Normal");
  EXPECT_EQ(StoredInt("NSD"), 3);
  EXPECT_FLOAT_EQ(StoredReal("AT"), 2.83f);
  EXPECT_FLOAT_EQ(StoredReal("BT"), 0.44f);
  EXPECT_FLOAT_EQ(StoredReal("Cond"), 0.12f);
  EXPECT_EQ(StoredInt("NHs"), 11);
  EXPECT_FLOAT_EQ(StoredReal("MaxHs"), 21.0f);
  EXPECT_FLOAT_EQ(StoredReal("AH"), 1.68f);
  EXPECT_FLOAT_EQ(StoredReal("BH"), 0.75f);
  EXPECT_FLOAT_EQ(StoredReal("Steep"), 0.143f);
  for (std::string_view id : {"ProHs", "Prob", "IOccur", "Tv", "Gamma"})
    EXPECT_TRUE(Undefined(id)) << id;
  // The change dialog opens without a selected name; only its "Nam" step needs one.
  EXPECT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Upd"), 0);
  EXPECT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Bad"), 1);
  // The message names EFCWST although EFCCRE was called, so the "WSt" part of the action decides
  // which routine reports the unknown last word.
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCWST is illegal. Action code:", "Cha+WSt+Bad"));
}

TEST_F(EnvfatWaveCmdTest, ProbabilitiesAndOccurrencesOfTheCells) {
  // Probabilities are stored as entered, their total shown.
  ASSERT_EQ(CreateScatter("SC1", {1, 2, 3}, {5, 6, 7}, {0.2f, 0.3f, 0.48f}), 0);
  EXPECT_THAT(Lines(), ElementsAre("Total probability of scatter diagram SC1 is:  0.980"));
  EXPECT_THAT(Levels(), ElementsAre());
  std::int32_t rec = Key("WST.NAM", "SC1", 8);
  ExpectValues(Dyn("WST.PRB", rec), {0.2f, 0.3f, 0.48f});
  // The first two values are the numbers of Hs and Tz classes, 3 each here; the third is the
  // total, 0.2 + 0.3 + 0.48 = 0.98. A total other than 1 is neither scaled nor refused.
  ExpectValues(Array("WST.PAR", rec), {3, 3, 0.98f});
  EXPECT_EQ(Text("WST.TYP", rec, 72), "SCATTER");
  EXPECT_EQ(Text("WST.INP", rec, 72), "Probability");
  // Each cell has its own entry for the shape and for the spreading, so both lists are as long as
  // the diagram.
  EXPECT_THAT(DynTexts("WST.SPC", rec), ElementsAre("PDPM1", "PDPM1", "PDPM1"));
  EXPECT_THAT(DynTexts("WST.SPR", rec), ElementsAre("NONE", "NONE", "NONE"));

  // Occurrences become probabilities over their sum; the change dialog
  // shows the occurrences again.
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
  Txt("Name", "SC2");
  Txt("Descr", "Counted");
  Txt("Input", "Occurence");
  Reals("OccHs", {1, 2, 3});
  Reals("OccTz", {5, 6, 7});
  Ints("Occur", {10, 30, 60});
  Lines();
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  rec = Key("WST.NAM", "SC2", 8);
  // The sum is 10 + 30 + 60 = 100, so the cells become 10/100, 30/100 and 60/100.
  ExpectValues(Dyn("WST.PRB", rec), {0.1f, 0.3f, 0.6f});
  // For counted input the third value is the sum of the counts. With it, 0.1, 0.3 and 0.6 lead
  // back to 10, 30 and 60.
  ExpectValues(Array("WST.PAR", rec), {3, 3, 100});
  // Emptied so that the counts read below must come from the change dialog and not from the
  // create.
  Ints("Occur", {});
  Txt("Name", "SC2");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Upd"), 0);
  EXPECT_EQ(StoredInts("Occur"), (std::vector<std::int32_t>{10, 30, 60}));
  EXPECT_THAT(StoredNames("SetAppState", 12), ElementsAre("ScatDia", "InpOccu"));
  EXPECT_THAT(StoredNames("ClrAppState", 12),
              ElementsAre("IsscScat", "NordS", "AllParScat", "InpProb"));

  // Occurrences that sum to 0 are refused.
  Txt("Name", "SC3");
  // The name and the counts are all that differ from SC2, whose other values are still in the
  // dialog. A sum of 0 could not serve as the divisor for the probabilities.
  Ints("Occur", {0, 0, 0});
  Lines();
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("The occurrences of the diagram sum to 0. The",
                                   "scatter diagram is not stored"));
  // Key returns -1 for a name that is not in the table.
  EXPECT_EQ(Key("WST.NAM", "SC3", 8), -1);

  // The default shapes are made once.
  EXPECT_EQ(CountNamed("FUN.NAM", "PDPM1", 8), 1);
  // PDIS is there although neither diagram is of the ISSC type: storing a plain scatter diagram
  // makes both default shapes.
  EXPECT_EQ(CountNamed("FUN.NAM", "PDIS", 8), 1);
  EXPECT_EQ(Text("FUN.TYP", Key("FUN.NAM", "PDPM1", 8), 16), "WAV-SHA-PM");
  EXPECT_EQ(Text("FUN.TYP", Key("FUN.NAM", "PDIS", 8), 16), "WAV-SHA-ISSC");
}

TEST_F(EnvfatWaveCmdTest, ClassesJoinValuesWithinAThousandth) {
  ASSERT_EQ(CreateScatter("CL", {1.0f, 1.0005f, 2.0f}, {5.0f, 6.0f, 5.0008f}, {0.3f, 0.3f, 0.4f}),
            0);
  const std::vector<float> par = Array("WST.PAR", Key("WST.NAM", "CL", 8));
  EXPECT_FLOAT_EQ(par[0], 2.0f);
  EXPECT_FLOAT_EQ(par[1], 2.0f);
}

// Each diagram type reads its own input field and its own columns. No column is written here, so
// all three types must be refused for having no cells.
TEST_F(EnvfatWaveCmdTest, EmptyDiagramsOfEveryCellKindAreNotStored) {
  const struct {
    std::string_view type, input, column;
  } cases[] = {
      {"Scatter Diagram", "Input", "Prob"},
      {"ISSC Scatter Diagram", "IInput", "IProb"},
      {"All Param Scatter", "InpSpc", "AProb"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
    Txt("Name", "EMPTY");
    Txt("Descr", "none");
    Txt("Type", c.type);
    Txt(c.input, "Probability");
    // Ochi Hubble is a spectrum that the all-parameter type accepts, so its refusal comes from the
    // missing cells and not from the spectrum.
    Txt("SpcTyp", "Ochi Hubble");
    Lines();
    EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 1) << c.type;
    EXPECT_THAT(Levels(), ElementsAre(2)) << c.type;
    EXPECT_THAT(Lines(), ElementsAre("No cells in the diagram specified. The",
                                     "scatter diagram is not stored"));
  }
  EXPECT_EQ(Records("WST.NAM"), 0);
  // The refusal comes before the default shapes are made, so not even PDPM1 is left behind.
  EXPECT_EQ(Records("FUN.NAM"), 0);
}

TEST_F(EnvfatWaveCmdTest, ChangesKeepTheSpreadingOfTheCells) {
  ASSERT_EQ(CreateScatter("CH", {1, 2, 3, 4}, {5, 5, 5, 5}, {0.25f, 0.25f, 0.25f, 0.25f}), 0);
  SetSpreading("CH", {"A", "B", "C", "D"});
  // Kept to tell a record updated in place from one that was replaced.
  const std::int32_t first = Key("WST.NAM", "CH", 8);

  // The same number of cells: the record in place, shapes back to the
  // default, spreading kept.
  const Rf spc = F("WST.SPC");
  // A shape other than the default is put in first; otherwise the return to PDPM1 could not be
  // seen.
  std::string shapes = strlib::Padded("PDJO1", 8) + strlib::Padded("PDJO1", 8) +
                       strlib::Padded("PDJO1", 8) + strlib::Padded("PDJO1", 8);
  std::int32_t four = 4;
  DEDYAC(5, spc.tab, first, spc.fld, 1, four, DsTexts{shapes, 8});
  ASSERT_EQ(ChangeScatter("CH", {1, 2, 3, 4}, {6, 6, 6, 6}, {0.1f, 0.2f, 0.3f, 0.4f}), 0);
  EXPECT_EQ(Key("WST.NAM", "CH", 8), first);
  EXPECT_THAT(DynTexts("WST.SPC", first), ElementsAre("PDPM1", "PDPM1", "PDPM1", "PDPM1"));
  EXPECT_THAT(DynTexts("WST.SPR", first), ElementsAre("A", "B", "C", "D"));
  // Tz went from 5 to 6, which shows that the cells were rewritten although the record stayed the
  // same.
  ExpectValues(Dyn("WST.TZI", first), {6, 6, 6, 6});

  // Six cells: a new record; the two new cells take the spreading of the
  // last old one.
  ASSERT_EQ(ChangeScatter("CH", {1, 2, 3, 4, 5, 6}, {5, 5, 5, 5, 5, 5},
                          {0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.2f}),
            0);
  EXPECT_THAT(Lines(), ElementsAre("Total probability of scatter diagram CH is:   1.00",
                                   "The number of wave statistics data for CH has changed. Check "
                                   "assigned",
                                   "wave spreading."));
  // The record with four cells must be gone once the one with six is stored, or the name would be
  // held twice.
  EXPECT_EQ(CountNamed("WST.NAM", "CH", 8), 1);
  // Looked up again, since a change in the number of cells can give the diagram another record.
  std::int32_t rec = Key("WST.NAM", "CH", 8);
  EXPECT_THAT(DynTexts("WST.SPR", rec), ElementsAre("A", "B", "C", "D", "D", "D"));
  EXPECT_EQ(DynTexts("WST.SPC", rec).size(), 6u);

  // Back to four: each cell keeps its own.
  SetSpreading("CH", {"P", "Q", "R", "S", "T", "U"});
  // New names were set before this call, so P to S show that the current spreading is carried
  // over; T and U go with their cells.
  ASSERT_EQ(ChangeScatter("CH", {1, 2, 3, 4}, {5, 5, 5, 5}, {0.25f, 0.25f, 0.25f, 0.25f}), 0);
  rec = Key("WST.NAM", "CH", 8);
  EXPECT_THAT(DynTexts("WST.SPR", rec), ElementsAre("P", "Q", "R", "S"));
  EXPECT_EQ(CountNamed("WST.NAM", "CH", 8), 1);
}

TEST_F(EnvfatWaveCmdTest, AChangeIsStoredAgainstItsOwnName) {
  // The change dialog selected ONE; the change is stored under TWO: TWO is
  // changed, ONE keeps its data, and no key is held twice.
  ASSERT_EQ(CreateScatter("ONE", {1, 2, 3}, {5, 6, 7}, {0.2f, 0.3f, 0.5f}), 0);
  ASSERT_EQ(CreateScatter("TWO", {1, 2}, {5, 6}, {0.5f, 0.5f}), 0);
  Txt("Name", "ONE");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Upd"), 0);
  // Renaming after the selection is the point here, so ChangeScatter, which selects and stores
  // under one name, does not fit. All three columns are replaced too, because they hold the three
  // cells of ONE.
  Txt("Name", "TWO");
  Reals("ProHs", {7, 8});
  Reals("ProTz", {9, 9});
  Reals("Prob", {0.4f, 0.6f});
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Acc"), 0);
  EXPECT_EQ(CountNamed("WST.NAM", "ONE", 8), 1);
  EXPECT_EQ(CountNamed("WST.NAM", "TWO", 8), 1);
  ExpectValues(Dyn("WST.HSI", Key("WST.NAM", "ONE", 8)), {1, 2, 3});
  ExpectValues(Dyn("WST.HSI", Key("WST.NAM", "TWO", 8)), {7, 8});
  ExpectValues(Dyn("WST.PRB", Key("WST.NAM", "TWO", 8)), {0.4f, 0.6f});
}

TEST_F(EnvfatWaveCmdTest, NordenstromModelKeepsItsParameters) {
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
  Txt("Name", "NORD");
  Txt("Descr", "Long-term model");
  Txt("Type", "Nordenstrom");
  Txt("TzDis", "Log Normal");
  Reals("Tv", {6, 8});
  Reals("ProTv", {0.4f, 0.6f});
  Reals("H0", {1.1f, 1.2f});
  Reals("HcH0", {2.1f, 2.2f});
  Reals("Gamma", {0.9f, 0.8f});
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 0);
  const std::int32_t rec = Key("WST.NAM", "NORD", 8);
  const std::vector<float> par = Array("WST.PAR", rec);
  // There are 15 leading values and then five for each Tv class: Tv, ProTv, H0, HcH0 and Gamma.
  // The length leaves room for 40 classes, as 15 + 40 * 5 = 215.
  ASSERT_EQ(par.size(), 215u);
  std::vector<float> head(par.begin(), par.begin() + 25);
  // From the fifth value on, dialog defaults that the test left alone can be recognised: 11 NHs,
  // 20 NTz, 3 NSD, 21 MaxHs, then AH, BH, Steep, AT, BT and Cond. The second line holds the two
  // classes, the first being 6, 0.4, 1.1, 2.1, 0.9.
  ExpectValues(head, {1, 1, 1, 2, 11, 20, 1, 3, 21, 1.68f, 0.75f, 0.143f, 2.83f, 0.44f, 0.12f,
                      6, 0.4f, 1.1f, 2.1f, 0.9f, 8, 0.6f, 1.2f, 2.2f, 0.8f});
  // The model has a single shape and a single spreading, not one for each Tv class.
  EXPECT_THAT(DynTexts("WST.SPC", rec), ElementsAre("PDPM1"));
  EXPECT_THAT(DynTexts("WST.SPR", rec), ElementsAre("NONE"));
  // The change dialog shows the same values.
  for (std::string_view id : {"Tv", "Gamma", "NTz", "TzDis"}) lorvix::LxAiDelete(std::string(id).c_str());
  Txt("Name", "NORD");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Upd"), 0);
  EXPECT_EQ(StoredReals("Tv"), (std::vector<float>{6, 8}));
  ExpectValues(StoredReals("Gamma"), {0.9f, 0.8f});
  EXPECT_EQ(StoredInt("NTz"), 20);
  EXPECT_EQ(StoredText("TzDis"), "Log Normal");
  // Both input states are set for this type, while a scatter diagram sets one and clears the
  // other.
  EXPECT_THAT(StoredNames("SetAppState", 12), ElementsAre("NordS", "InpProb", "InpOccu"));
}

TEST_F(EnvfatWaveCmdTest, AllParameterCellsGetShapeFunctionsOfFreeNumbers) {
  // PDOH7 is in use: the new functions are numbered after it.
  const Rf nam = F("FUN.NAM"), typ = F("FUN.TYP"), par = F("FUN.PAR");
  std::int32_t frec = -1, st = 0;
  const std::int32_t sizes[] = {5}, ids[] = {par.fld};
  // Creates the function record with room for five FUN.PAR values and returns its number in frec,
  // which the two writes below need. The parameters stay unset, as only the name and type are
  // filled in here.
  DERECV(nam.tab, 1, sizes, ids, frec, st);
  std::string n = strlib::Padded("PDOH7", 8), t = strlib::Padded("WAV-SHA-OCHIHUBB", 16);
  std::int32_t n8 = 8, n16 = 16;
  DSCV01(JPUT, nam.tab, frec, nam.fld, n, n8);
  DSCV01(JPUT, typ.tab, frec, typ.fld, t, n16);

  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
  Txt("Name", "AP");
  Txt("Descr", "Two peaks");
  Txt("Type", "All Param Scatter");
  Txt("SpcTyp", "Ochi Hubble");
  Txt("InpSpc", "Probability");
  Reals("PHss", {1, 2});
  Reals("PTps", {10, 11});
  Reals("PShs", {3, 4});
  Reals("PHsw", {0.5f, 0.6f});
  Reals("PTpw", {5, 6});
  Reals("PShw", {1.5f, 1.6f});
  Reals("AProb", {0.5f, 0.5f});
  Lines();
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Total probability of all parameter scatter AP is:   1.00"));
  const std::int32_t rec = Key("WST.NAM", "AP", 8);
  EXPECT_EQ(Text("WST.TYP", rec, 72), "ALL-PARAM-SCATTER");
  EXPECT_EQ(Text("WST.ASP", rec, 72), "Ochi Hubble");
  // One function is made for each cell. With 7 in use, the two cells get 8 and 9.
  EXPECT_THAT(DynTexts("WST.SPC", rec), ElementsAre("PDOH8", "PDOH9"));
  // The function holds its own number 9, then PShs, PHsw, PTpw and PShw of the second cell. PHss 2
  // and PTps 11 are not among the five values.
  ExpectValues(Array("FUN.PAR", Key("FUN.NAM", "PDOH9", 8)), {9, 4, 0.6f, 6, 1.6f});
  EXPECT_EQ(Text("FUN.TYP", Key("FUN.NAM", "PDOH8", 8), 16), "WAV-SHA-OCHIHUBB");
  // The change dialog shows the shape columns from the functions.
  Txt("Name", "AP");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Upd"), 0);
  ExpectValues(StoredReals("PTpw"), {5, 6});
  // Any other spectrum is refused.
  Txt("Name", "AP2");
  // The cells of AP are still in the dialog, so only the name and the spectrum differ from the
  // store that succeeded.
  Txt("SpcTyp", "Jonswap");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 1);
  EXPECT_EQ(Key("WST.NAM", "AP2", 8), -1);
}

TEST_F(EnvfatWaveCmdTest, NamesThatCannotBeTaken) {
  ASSERT_EQ(CreateScatter("SC1", {1}, {5}, {1}), 0);
  Txt("Name", "SC1");
  Lines();
  // With "Nam" the action checks the name alone and stores nothing; NEW passes below without
  // becoming a record.
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Nam+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Wave statistics SC1          already exists"));
  Txt("Name", "NEW");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Nam+Acc"), 0);
  // A second create of a name is refused without a message.
  EXPECT_EQ(CreateScatter("SC1", {1}, {5}, {1}), 1);
  EXPECT_THAT(Lines(), ElementsAre());
  // The reserved names pass the name check and are refused on OK; an
  // option token between the texts does not matter.
  Txt("Name", "RYX-NA");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Nam+Acc"), 0);
  // The dialog still holds a complete cell from the attempt above, so the reserved name is what
  // stops this store.
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Sca+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("RYX-NA scatter can not be changed."));
  Txt("Name", "MISSING");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Wave statistics MISSING does not exists"));
}

TEST_F(EnvfatWaveCmdTest, DeletionOfTheLastStatisticsIsQuietOnce) {
  ASSERT_EQ(CreateScatter("SC1", {1}, {5}, {1}), 0);
  ASSERT_EQ(CreateScatter("SC2", {1}, {5}, {1}), 0);
  // Removed so that the names read below must have been written by the fill.
  lorvix::LxAiDelete("Name");
  ASSERT_EQ(Call(sealb::EFCDEL, "Del+WaS+Nam+Fil"), 0);
  EXPECT_THAT(StoredNames("Name", 8), ElementsAre("SC1", "SC2"));
  // GONE is in no record. A selected name that is missing neither fails the deletion nor brings a
  // message.
  Names("Name", {"SC1", "SC2", "GONE"}, 8);
  // Storing the two diagrams has already set these requests to 1; they are cleared so that the
  // values checked below come from the deletion.
  lorvix::LxAiDelete("WaveStat");
  lorvix::LxAiDelete("WaveScat");
  Lines();
  ASSERT_EQ(Call(sealb::EFCDEL, "Del+WaS+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  EXPECT_EQ(Records("WST.NAM"), 0);
  // The lists that offered the names are asked to be filled again.
  EXPECT_EQ(StoredInt("WaveStat"), 1);
  EXPECT_EQ(StoredInt("WaveScat"), 1);
  lorvix::LxAiDelete("Name");
  // The table is now empty, yet the first fill after the deletion returns 0 without a message. The
  // next one is treated as a fresh request and refused.
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+WaS+Nam+Fil"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+WaS+Nam+Fil"), 1);
  EXPECT_THAT(Levels(), ElementsAre(1));
  EXPECT_THAT(Lines(), ElementsAre("No wave statistics exist, thus none can be deleted."));
  // The same for spreading functions.
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+Spr+Nam+Fil"), 1);
  // No spreading function was deleted before, so there is no quiet first fill and the refusal
  // comes at once.
  EXPECT_THAT(Lines(), ElementsAre("No wave spreading function exist, thus none can be deleted."));
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+EqS+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFDLQS is illegal. Action code:", "Del+EqS+Upd"));
}

TEST_F(EnvfatWaveCmdTest, ListsOfStatistics) {
  ASSERT_EQ(CreateScatter("SC1", {1}, {5}, {1}), 0);
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
  Txt("Name", "IS1");
  Txt("Descr", "ISSC");
  Txt("Type", "ISSC Scatter Diagram");
  Txt("IInput", "Probability");
  Reals("IProHs", {2});
  Reals("IProT1", {6});
  Reals("IProb", {1});
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Acc"), 0);
  // The default shape follows the diagram type: PDIS for ISSC, where the plain scatter diagrams
  // get PDPM1.
  EXPECT_THAT(DynTexts("WST.SPC", Key("WST.NAM", "IS1", 8)), ElementsAre("PDIS"));
  // Every store asks for the lists of wave statistics to be filled again;
  // the user interface fills them on a store of their own.
  EXPECT_EQ(StoredInt("WaveStat"), 1);
  EXPECT_EQ(StoredInt("WaveScat"), 1);
  // The fill writes its names under the same identifier that carries the request, so the 1 is
  // removed first.
  lorvix::LxAiDelete("WaveStat");
  lorvix::LxAiDelete("WaveScat");
  EXPECT_EQ(Call(sealb::EFCLST, "WaveStat+Fil"), 0);
  // IS1 was stored after SC1 but comes first: the list is in order of name, not of creation.
  EXPECT_THAT(StoredNames("WaveStat", 8), ElementsAre("IS1", "SC1"));
  EXPECT_EQ(Call(sealb::EFCLST, "WaveScat+Fil"), 0);
  // WaveScat leaves out the ISSC diagram, which WaveStat includes.
  EXPECT_THAT(StoredNames("WaveScat", 8), ElementsAre("SC1"));
  // No spreading function yet: the list offers "NONE" alone.
  EXPECT_EQ(Call(sealb::EFCLST, "WaveSprN+Fil"), 0);
  EXPECT_THAT(StoredNames("WaveSprN", 8), ElementsAre("NONE"));
  EXPECT_EQ(Call(sealb::EFCLST, "WaveSpr+Fil"), 0);
  // Without the added "NONE" this list is empty, and the fill still returns 0, unlike the deletion
  // dialog, which refuses when there is nothing to offer.
  EXPECT_THAT(StoredNames("WaveSpr", 8), ElementsAre());
  lorvix::LxAiDelete("Name");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cha+WSt+Nam+Fil"), 0);
  // The change dialog offers diagrams of both types, as WaveStat does.
  EXPECT_THAT(StoredNames("Name", 8), ElementsAre("IS1", "SC1"));
}

}  // namespace
}  // namespace eftest
