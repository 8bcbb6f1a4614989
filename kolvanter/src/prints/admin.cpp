// The administration prints: the load sets with their results files, the
// code-check runs of the current superelement and the history of the
// sessions that opened the model database.  Each is a print of free lines
// under a table that carries only its title.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/freeline.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

using frame::Cut;
using frame::Left;

constexpr std::array<frame::Field, 2> kLstFields{{
    {1, "Name", "Loadset name", "A", 8, 0},
    {2, "Text", "Loadset text", "A", 20, 0},
}};
constexpr std::array<frame::Field, 2> kRunFields{{
    {1, "Name", "Run name", "A", 8, 0},
    {2, "Text", "Run text", "A", 20, 0},
}};
constexpr std::array<frame::Field, 4> kHisFields{{
    {1, "Name", "User name", "A", 8, 0},
    {2, "Text", "Date", "A", 20, 0},
    {3, "Text", "Program", "A", 20, 0},
    {4, "Text", "Version", "A", 20, 0},
}};

// The line buffers of the run print and of the load-set and session prints.
constexpr std::size_t kRunLine = 72;
constexpr std::size_t kAdminLine = 80;
// The load-set text is shown up to this many characters.
constexpr std::size_t kLoadsetTextShown = 64;
// The column of the counts of a run.
constexpr int kCountColumn = 53;

std::string Used(std::string_view text, std::size_t most) {
  const std::string_view t = strlib::Trimmed(text);
  return std::string(t.substr(0, std::min(most, t.size())));
}

struct LstFields {
  dbx::Cached nam{"LST.NAM"}, txt{"LST.TXT"}, lsn{"RIF.LSN"}, prf{"RIF.PRF"}, fil{"RIF.NAM"};
};
LstFields lstFields;

// The block of load set POS of the name index; false when the user stopped.
bool LoadsetBlock(int table, std::int32_t pos, int& s) {
  const dbx::Fld& nam = lstFields.nam.get();
  std::int32_t rec = -1;
  ds::DSADIX(nam.tab, nam.fld, -2, pos, rec);
  const std::string name = dbx::GetText(nam, rec, 16);
  const std::string text = dbx::GetText(lstFields.txt.get(), rec, 72);
  if (frame::Line(table, " ", s)) return false;
  if (frame::Line(table, Cut("Loadset Name : ", Left(name), kAdminLine), s)) return false;
  if (frame::Line(table, Cut("Loadset Text : ", Used(text, kLoadsetTextShown), kAdminLine), s))
    return false;
  const dbx::Fld& lsn = lstFields.lsn.get();
  std::int32_t ipos = 0, rif = -1;
  if (lsn.ok()) ds::DSKEYC(lsn.tab, lsn.fld, name, ipos, rif);
  if (rif > 0) {
    const std::string prefix = dbx::GetText(lstFields.prf.get(), rif, 80);
    const std::string file = dbx::GetText(lstFields.fil.get(), rif, 80);
    if (frame::Line(table, Cut("Results file : ", Used(prefix, 80) + Used(file, 80), kAdminLine), s))
      return false;
  }
  return !frame::Line(table, " ", s);
}

// LABEL with NUMBER left-justified in 8 columns from the count column.
std::string CountLine(std::string_view label, std::int32_t number) {
  std::string digits(8, ' ');
  int used = 0;
  strlib::TXTINT(number, "Left", digits, 8, used);
  return frame::At(std::string(label), kCountColumn, digits);
}

bool Counted(std::string_view type) {
  for (std::string_view t : {"FORCE", "DISPLACEMENT", "VELOCITY", "ACCELERATION"})
    if (strlib::EqualFixed(type, t)) return false;
  return true;
}

struct RunFields {
  dbx::Fld nam, txt, cod, typ, lsn, rws, nfl;
};

// The block of run POS of the name index; false when the user stopped.
bool RunBlock(int table, const RunFields& f, std::int32_t pos, int& s) {
  std::int32_t rec = -1;
  ds::DSADIX(f.nam.tab, f.nam.fld, -2, pos, rec);
  const std::string name = dbx::GetText(f.nam, rec, 8);
  const std::string text = dbx::GetText(f.txt, rec, 72);
  std::string code = dbx::GetText(f.cod, rec, 16);
  const std::string type = dbx::GetText(f.typ, rec, 16);
  const std::string loadset = dbx::GetText(f.lsn, rec, 16);
  std::int32_t checked = 0;
  ds::DEDYNV(f.rws.tab, rec, f.rws.fld, checked);
  checked = std::max(checked, 0);
  const std::int32_t failed = dbx::GetInt(f.nfl, rec);
  if (code.starts_with("NOR-")) code = "EUROCODE-NS3472 ";

  if (frame::Line(table, Cut("Run Name : ", Left(name), kRunLine), s)) return false;
  if (frame::Line(table, Cut("Run Text : ", text, kRunLine), s)) return false;
  if (frame::Line(table, Cut("Run Type : ", code + "  " + type, kRunLine), s)) return false;
  if (frame::Line(table, Cut("Load Set : ", Left(loadset), kRunLine), s)) return false;
  if (frame::Line(table, " ", s)) return false;
  if (Counted(type)) {
    const bool punch = strlib::EqualFixed(type, "PUNCH");
    if (frame::Line(table,
                    CountLine(punch ? "Number of joints checked ........................ :"
                                    : "Number of members checked ....................... :",
                              checked),
                    s))
      return false;
    if (frame::Line(table,
                    CountLine(punch ? "Number of joints failed ......................... :"
                                    : "Number of members failed ........................ :",
                              failed),
                    s))
      return false;
  }
  return !frame::Line(table, std::string(51, '-'), s);
}

}  // namespace

void PRILST(std::string_view, int& istat) {
  istat = 0;
  dbx::DirGuard back;
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRILST", "Print of Loadsets", kLstFields, table, s)) return;
  std::string current(16, ' ');
  setlb::DAGETC("LOADSET", current);
  std::int32_t st = 0;
  session::SETDIR(1, st);
  if (st != 0) return;
  const dbx::Fld& nam = lstFields.nam.get();
  std::int32_t n = 0;
  if (nam.ok()) ds::DSNREC(nam.tab, n);
  if (n == 0) {
    if (frame::Line(table, "No loadsets exist. Use the commands:", s)) return;
    frame::Line(table, "FILE OPEN and FILE TRANSFER", s);
    return;
  }
  if (frame::Line(table, Cut("Your Current Loadset is ........ : ", Left(current), kAdminLine), s))
    return;
  if (frame::Line(table, " ", s)) return;
  for (std::int32_t i = 1; i <= n; ++i) {
    zentax::PTRESV(table, 5, 0, s);
    if (frame::Stopped()) return;
    if (!LoadsetBlock(table, i, s)) return;
  }
}

void PRIRUN(int& istat) {
  session::CHKSUP(istat);
  if (istat != 0) return;
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRIRUN", "Print of runs", kRunFields, table, s)) return;
  RunFields f{dbx::Resolve("RUN.NAM"), dbx::Resolve("RUN.TXT"), dbx::Resolve("RUN.COD"),
              dbx::Resolve("RUN.TYP"), dbx::Resolve("RUN.LSN"), dbx::Resolve("RUN.RWS"),
              dbx::Resolve("RUN.NFL")};
  std::int32_t n = 0;
  if (f.nam.ok()) ds::DSNREC(f.nam.tab, n);
  if (n == 0) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("No Runs exist. To perform a post-processing check, use command: ");
    notika::MSGPUT("RUN and then specify the type of check you want to perform");
    notika::MSGUSE(1);
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    zentax::PTRESV(table, 7, 0, s);
    if (frame::Stopped()) return;
    if (!RunBlock(table, f, i, s)) return;
  }
}

void PRIHIS(int& istat) {
  session::CHKSUP(istat);
  if (istat != 0) return;
  dbx::DirGuard back;
  back.set(1);
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRIHIS", "Print of Sessions", kHisFields, table, s)) return;
  const dbx::Fld inx = dbx::Resolve("ADM.INX"), apn = dbx::Resolve("ADM.APN"),
                 apv = dbx::Resolve("ADM.APV"), ttl = dbx::Resolve("ADM.TTL"),
                 usr = dbx::Resolve("ADM.USR"), dta = dbx::Resolve("ADM.DTA"),
                 dte = dbx::Resolve("ADM.DTE");
  std::int32_t n = 0;
  if (inx.ok()) ds::DSNREC(inx.tab, n);
  if (n == 0) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("No History recorded.");
    notika::MSGUSE(1);
    return;
  }
  // The program and version as the schema stores them.
  constexpr std::size_t kProgram = 16, kVersion = 16;
  std::string program(kProgram, ' '), version(kVersion, ' ');
  for (std::int32_t rec = -1;;) {
    ds::DSADAD(inx.tab, ds::JALLNX, rec);
    if (rec == -1) break;
    zentax::PTRESV(table, 7, 0, s);
    if (frame::Stopped()) return;
    const std::string p = dbx::GetText(apn, rec, kProgram), v = dbx::GetText(apv, rec, kVersion);
    if (p != program || v != version) {
      if (frame::Line(table, Cut("Program    : ", p, kAdminLine), s)) return;
      if (frame::Line(table, Cut("Version    : ", v, kAdminLine), s)) return;
      if (frame::Line(table, Cut("Database   : ", dbx::GetText(ttl, rec, 72), kAdminLine), s))
        return;
      program = p;
      version = v;
    }
    if (frame::Line(table, Cut("User Name  : ", Left(dbx::GetText(usr, rec, 72)), kAdminLine), s))
      return;
    if (frame::Line(table, Cut("Start time : ", dbx::GetText(dta, rec, 24), kAdminLine), s)) return;
    if (dbx::GetInt(inx, rec) != n &&
        frame::Line(table, Cut("Stop time  : ", dbx::GetText(dte, rec, 24), kAdminLine), s))
      return;
    if (frame::Line(table, " ", s)) return;
  }
}

}  // namespace kolvanter::prints
