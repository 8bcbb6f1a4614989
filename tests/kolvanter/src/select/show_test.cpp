// The redraw of a selected member or joint through the drawing library.
#include "skizra/src/skizra.h"
#include "tests/kolvanter/src/select/select_fixture.h"

namespace seltest {
namespace {

using kolvanter::select::KSJDIS;
using kolvanter::select::KSMDIS;
using kolvanter::session::kvdisp;
using skizra::drawing;
using Calls = std::vector<std::string>;

class SelectionRedraw : public SelectTest {
 protected:
  static void Established() { WithModelDisplay(); }
  static void Started() {
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
    Lines();
  }
};

TEST_F(SelectionRedraw, NothingIsDrawnWithoutAnEstablishedDisplay) {
  struct Case {
    const char* what;
    std::int32_t member;
    std::int32_t ldsest, ldskip, idsmod;
    bool countsReset;
  } const cases[] = {
      {"member -1", -1, -1, 0, 0, false},
      {"no display", 7, 0, 0, 0, true},
      {"redraw skipped", 7, -1, -1, 0, true},
      {"mode 2", 7, -1, 0, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    skizra::DrawingResetForTest();
    kvdisp.ldsest = c.ldsest;
    kvdisp.ldskip = c.ldskip;
    kvdisp.idsmod = c.idsmod;
    kvdisp.idcnt = {4, 5, 6};
    std::int32_t st = 9;
    KSMDIS("Include", c.member, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(drawing.calls, Calls{});
    EXPECT_EQ(kvdisp.idcnt, (c.countsReset ? std::array<std::int32_t, 3>{0, 0, 0}
                                           : std::array<std::int32_t, 3>{4, 5, 6}));
    st = 9;
    KSJDIS("Include", c.member, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(drawing.calls, Calls{});
  }
  EXPECT_EQ(Lines(), Calls{});
}

TEST_F(SelectionRedraw, EachRedrawOpensAndClosesTheDisplayAndOnlyTheFirstBeginsDrawing) {
  Established();
  kvdisp.idcnt = {1, 1, 1};
  std::int32_t st = 9;
  KSMDIS("Include     ", 7, st);
  EXPECT_EQ(st, 0);
  KSMDIS("Only", 8, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(drawing.calls,
            (Calls{"SZSPCK(ON)", "DSPMEM(7,GREEN)", "SZBPCK", "SZSPCK(ON)", "DSPMEM(8,GREEN)", "SZBPCK"}));
  // The drawing stays open with the model display ended.
  EXPECT_EQ(skizra::szdis.drwknd, 0);
  EXPECT_EQ(drawing.memberColours,
            (std::array<std::string, 6>{"GREEN", "ORANGE", "YELLOW", "RED", "BLUE", "CYAN"}));
  EXPECT_EQ(kvdisp.ldsbeg, -1);
  EXPECT_EQ(kvdisp.ldsopn, 0);
  EXPECT_EQ(kvdisp.idcnt, (std::array<std::int32_t, 3>{0, 0, 0}));

  // Picking that cannot be switched on leaves the pick structure alone; a
  // joint is drawn by the joint drawer in the same way.
  drawing.calls.clear();
  drawing.pickingStatus = 1;
  KSJDIS("Include", 3, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(drawing.calls, (Calls{"SZSPCK(ON)", "DSPJNT(3,GREEN)"}));
  EXPECT_EQ(skizra::szdis.drwknd, 0);
}

// The colour of an object kind of the display selected.
std::string ObjectColour(std::string_view kind) {
  std::string c(20, ' ');
  skizra::SZOCOL("GET", kind, 0, c);
  return std::string(strlib::Trimmed(c));
}

TEST_F(SelectionRedraw, ExcludeDrawsInTheBackgroundAndGivesTheObjectColoursBack) {
  Established();
  // The model display as the display command leaves it, selected, with
  // element label colours of its own.
  skizra::SZWCTI("Default", 0, {}, {});
  int made = 0;
  skizra::SZSDIS("3D", "KCDISP", made);
  ASSERT_EQ(made, 0);
  std::string white = "WHITE", magenta = "MAGENTA";
  skizra::SZOCOL("PUT", "Element-Centroid", 0, white);
  skizra::SZOCOL("PUT", "Element-Node", 0, magenta);
  std::int32_t st = 9;
  // Before any Include only the first colour is set.
  KSMDIS("Exclude", 7, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(drawing.memberColours, (std::array<std::string, 6>{"BACKGROUND", "", "", "", "", ""}));
  EXPECT_EQ(drawing.calls, (Calls{"SZSPCK(ON)", "DSPMEM(7,BACKGROUND)", "SZBPCK"}));
  // Drawn with the element labels in the background, which are given back.
  EXPECT_EQ(ObjectColour("Element-Centroid"), "WHITE");
  EXPECT_EQ(ObjectColour("Element-Node"), "MAGENTA");
  // After an Include, Exclude changes the first colour only; another
  // operation keeps the list as it stands.
  KSMDIS("Include", 7, st);
  KSMDIS("Exclude", 7, st);
  EXPECT_EQ(drawing.memberColours,
            (std::array<std::string, 6>{"BACKGROUND", "ORANGE", "YELLOW", "RED", "BLUE", "CYAN"}));
  KSMDIS("Swap", 7, st);
  EXPECT_EQ(drawing.memberColours[0], "BACKGROUND");
  drawing.calls.clear();
  KSJDIS("Exclude", 3, st);
  EXPECT_EQ(drawing.calls[1], "DSPJNT(3,BACKGROUND)");
  EXPECT_EQ(ObjectColour("Element-Node"), "MAGENTA");
  EXPECT_EQ(Lines(), Calls{});
}

TEST_F(SelectionRedraw, RefusalToBeginIsReportedAndDrawsNothing) {
  kvdisp.ldsest = -1;
  std::int32_t st = 0;
  KSMDIS("Include", 7, st);
  EXPECT_EQ(st, 1);
  // The drawing library has not been started.
  EXPECT_EQ(Lines(), (Calls{"Programming error using Skizra routine: SZBDRW", "Skizra has not been initialized",
                            "KSMDIS: Error returned from SZBDRW    = -2"}));
  EXPECT_EQ(kvdisp.ldsbeg, 0);
  // Started, but without the model display.
  Started();
  KSJDIS("Include", 3, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Lines(), (Calls{"There is no 3D display with name: KCDISP", "Please call SZNDIS before SZBDIS.",
                            "KSJDIS: Error returned from SZBDIS    =  2"}));
  EXPECT_EQ(kvdisp.ldsbeg, -1);
  EXPECT_EQ(kvdisp.ldsopn, 0);
  EXPECT_EQ(drawing.calls, Calls{});
  // The level of the report is that of an error.
  KSJDIS("Include", 3, st);
  ASSERT_FALSE(msgtest::record.calls.empty());
  EXPECT_NE(msgtest::record.calls[0].second.find("**"), std::string::npos);
}

int NoDriver(int& /*code*/) { return 0; }

TEST_F(SelectionRedraw, DisplayLeftOpenGetsANewPictureAndIsClosed) {
  Established();
  krux::KrxSetDispatch(NoDriver);
  krux::NITDEV(72);
  kvdisp.ldsbeg = -1;
  kvdisp.ldsopn = -1;
  std::int32_t st = 9;
  KSMDIS("Include", 7, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(drawing.calls, (Calls{"DSPMEM(7,GREEN)"}));
  EXPECT_EQ(krux::krxcom.pic.open, 1);
  EXPECT_EQ(kvdisp.ldsopn, 0);
  krux::KrxSetDispatch(nullptr);
}

}  // namespace
}  // namespace seltest
