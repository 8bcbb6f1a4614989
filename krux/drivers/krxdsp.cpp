// The driver dispatch and the body of the drivers that are not loaded.
#include <string>

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxdcai.h"
#include "krux/drivers/krxdcgm.h"
#include "krux/drivers/krxdhp2.h"
#include "krux/drivers/krxdhpgl.h"
#include "krux/drivers/krxdps.h"
#include "krux/drivers/krxdwin/krxdwin.h"
#include "krux/krxcom.h"

namespace krux {

namespace {

// Leads from a driver index to the function that carries out a kernel call. KRXDSP takes the index
// from krxcom, finds its row in kRows and passes the code on by reference, so the driver sees the
// kernel's own variable. Several indices can share one driver: 5 and 10 both reach KRXDHPGL. A
// Stub row ends in KRXDNL, which answers for the driver with a status, and for code 1 with a
// message as well.
enum class Row { Default, Dummy, Store, Ps, Cgm, Screen, Printer, Hp2, Hpgl, Report, Stub };

// KRXDSP hands the text on for Stub rows, where it begins the message; for the other rows it is
// just a label.
struct TableRow {
  Row row;
  std::string_view code;  // the stub code, or the entry's name
};

// By driver index 1..62.
constexpr TableRow kRows[kDeviceTableLen] = {
    {Row::Default, "DEF "}, {Row::Dummy, "DUMY"}, {Row::Stub, "SNAP"}, {Row::Stub, "META"},
    {Row::Hpgl, "7475"},   {Row::Stub, "HP20"},  {Row::Printer, "PRN "}, {Row::Stub, "KRPM"},
    {Row::Store, "CMD "},   {Row::Hpgl, "7470"}, {Row::Stub, "TX63"},  {Row::Stub, "HP21"},
    {Row::Stub, "TX62"},    {Row::Stub, "CALC"},  {Row::Stub, "KING"},  {Row::Stub, "VERS"},
    {Row::Stub, "PRIN"},    {Row::Hpgl, "7580"}, {Row::Stub, "CC81"},  {Row::Stub, "TX14"},
    {Row::Stub, "TX14"},    {Row::Stub, "TX44"},  {Row::Stub, "SVGD"},  {Row::Stub, "APOL"},
    {Row::Stub, "C600"},    {Row::Stub, "ALTK"},  {Row::Stub, "HP48"},  {Row::Stub, "RAMT"},
    {Row::Stub, "TX27"},    {Row::Stub, "TX25"},  {Row::Stub, "TD22"},  {Row::Stub, "REGI"},
    {Row::Stub, "TX42"},    {Row::Stub, "TX43"},  {Row::Stub, "IRGW"},  {Row::Stub, "TX05"},
    {Row::Stub, "TDGO"},    {Row::Stub, "REGI"},  {Row::Stub, "WW32"},  {Row::Stub, "WW32"},
    {Row::Stub, "TX29"},    {Row::Stub, "TPAZ"},  {Row::Stub, "WWGM"},  {Row::Hpgl, "7550"},
    {Row::Stub, "CPCI"},    {Row::Stub, "CNA2"},  {Row::Hpgl, "7440"}, {Row::Stub, "TA10"},
    {Row::Stub, "VCOL"},    {Row::Stub, "CC81"},  {Row::Stub, "LASR"},  {Row::Stub, "TPAZ"},
    {Row::Stub, "CCOL"},    {Row::Stub, "RUBY"},  {Row::Stub, "TX45"},  {Row::Cgm, "CGM "},
    {Row::Screen, "WIN "},  {Row::Ps, "PS  "}, {Row::Stub, "REGI"},  {Row::Stub, "GTEC"},
    {Row::Report, "CAIR"},  {Row::Hp2, "HP2 "},
};

constexpr int kNotLoaded = 133;

}  // namespace

// Code 1 reports the missing driver by its stub text and leaves the status in control word 1.
int KRXDNL(int& code, std::string_view stub) {
  KrxCom& k = krxcom;
  if (code == 1) {
    KRXMSG(std::string(stub) + "-Driver not impl. or at least not loaded", 0);
    k.ctl.p(1) = kNotLoaded;
    return 0;
  }
  if (code == 2) {
    // A first command word of 0 is answered with -1 in the same word and raises no error; other
    // commands give status 133 and error 134.
    if (k.cmd.w(1) == 0) {
      k.cmd.w(1) = -1;
      return 0;
    }
    k.ctl.p(1) = kNotLoaded;
    KRXERR(134, code);
    return 0;
  }
  k.ctl.p(1) = kNotLoaded;
  return 0;
}

// The index counts from 1 and the table from 0, so index 57 reads kRows[56] and reaches KRXDWIN.
// An index outside the table falls back to the default driver.
int KRXDSP(int& code) {
  const int idx = krxcom.dev.driver[0];
  if (idx < 1 || idx > kDeviceTableLen) return KRXDDEF(code);
  const TableRow& r = kRows[idx - 1];
  switch (r.row) {
    case Row::Default:
      return KRXDDEF(code);
    case Row::Dummy:
      return 0;
    case Row::Store:
      return KRXDCMD(code);
    case Row::Ps:
      return KRXDPS(code);
    case Row::Screen:
      return KRXDWIN(code);
    case Row::Printer:
      return KRXDPRN(code);
    case Row::Cgm:
      return KRXDCGM(code);
    case Row::Hp2:
      return KRXDHP2(code);
    case Row::Hpgl:
      return KRXDHPGL(code);
    case Row::Report:
      return KRXDCAI(code);
    case Row::Stub:
      return KRXDNL(code, r.code);
  }
  return 0;
}

void KrxDriversInstall() { KrxSetDispatch(KRXDSP); }

// The first two states are replaced by fresh objects here; the other drivers restore theirs
// through their own functions.
void DriversResetForTest() {
  ddefState = DdefState{};
  cmdStoreState = CmdStoreState{};
  PsResetForTest();
  CgmResetForTest();
  Hp2ResetForTest();
  HpglResetForTest();
  CairoResetForTest();
}

}  // namespace krux
