// The start of a session: the start-up database dialog's callback.  Its
// update call starts the support services (message log, units, model
// database library, interface-file toolkit); its accept call opens or
// creates the model database named by the dialog, checks an existing one,
// defines the tables and defaults of a new one, re-attaches the current
// superelement and load set of an old one, sets up printing and the display
// device, starts the drawing library and prints the current defaults.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsjjjj.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvmred.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "skizra/src/skizra.h"
#include "numlib/numlb.h"
#include "platform/fio/fio.h"
#include "skizra/src/devcat.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/print/zentas.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/install.h"
#include "startup/util/startup.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "velkor/cio.h"
#include "velkor/interface/qiftool.h"

namespace kolvanter::session {
namespace {

constexpr std::string_view kProgram = "KOLVANTER";
constexpr std::int32_t kDbVersion = 2;
constexpr std::int32_t kDirectories = 10;
constexpr int kMaxAttempts = 10;
// The value store's status for a text cut to fit its receiver.
constexpr int kTextCut = -4;

// The program identity of the version routine.
struct Identity {
  strlib::FText<16> name;
  strlib::FText<80> descr;
  strlib::FText<16> version;
  strlib::FText<11> f4;
  strlib::FText<80> f5;
  strlib::FText<11> date;
};

Identity FetchIdentity() {
  Identity id;
  invoka::InvokaVersionTexts("VERSION_0", id.name.span(), id.descr.span(), id.version.span(),
                             id.f4.span(), id.f5.span(), id.date.span());
  return id;
}

// A text followed, after one blank, by a value.
void Line(std::string_view text, std::string_view value) {
  notika::MSGPUT(text);
  notika::MSGADT(1, value);
}
void Line(std::string_view text, int value) {
  notika::MSGPUT(text);
  notika::MSGADI(1, value);
}

// One call of the accept step: what it knows and what it has done so far.
struct Accept {
  Identity id;
  strlib::FText<16> thisVersion;
  // The prefix and the model name are given room for the whole file name.
  strlib::FText<80> prefix, model;
  strlib::FText<6> status;
  strlib::FText<15> device;
  strlib::FText<80> file;
  bool newDatabase = true;
  // The database was created by this call and may be half made.
  bool creating = false;
  strlib::FText<6> callee;
};

// The failure road: report, delete a half-made new database, and end the
// session.
[[noreturn]] void Fail(Accept& a, int status) {
  notika::MSGPUT("An error occured during initialization");
  notika::MSGPUT("Routine KCINIT, Call to $$$$$$, Status = $$$$$");
  notika::MSGFTX(a.callee.view());
  notika::MSGFIN(status);
  notika::MSGPUT("Please contact your QUELM representative");
  notika::MSGUSE(0);
  if (a.creating) {
    std::int32_t e = 0;
    ds::DSDBFS(kvunit.dbunit, 5, e);
  }
  SESEND(1);
}

// Stop at the first non-zero status of a step.
void Step(Accept& a, std::string_view callee, int status) {
  a.callee.assign(callee);
  if (status != 0) Fail(a, status);
}

void Banner(std::string_view wait, std::string_view what) {
  Blank();
  notika::MSGPUT("=========================================");
  notika::MSGPUT("|                                       |");
  notika::MSGPUT(wait);
  notika::MSGPUT(what);
  notika::MSGPUT("|                                       |");
  notika::MSGPUT("=========================================");
  Blank();
}

// The journal of a line-mode session, opened once the database has been
// accepted and before the session changes it; TEXT says so only once it is
// open.  A journal that cannot be opened has been told with its reason by
// the user interface: the session ends with the database closed and saved
// (a half-made new one deleted), status 1.
void OpenJournal(const Accept& a, std::string_view text) {
  const std::string name = std::string(strlib::Trimmed(a.prefix.view())) +
                           std::string(strlib::Trimmed(a.model.view())) + lorvix::LxJnlExtension();
  if (lorvix::startState.lineMode && lorvix::LxJnlOpenFile(name, std::string(a.status.trimmed())) == 0) {
    if (a.creating) {
      std::int32_t e = 0;
      ds::DSDBFS(kvunit.dbunit, 5, e);
    }
    SESEND(1);
  }
  notika::MSGPUT(text);
  Blank();
  notika::MSGUSE(0);
}

void SetFlags(std::initializer_list<std::string_view> flags) {
  std::string texts;
  for (std::string_view f : flags) texts += std::string(strlib::FText<12>(f).view());
  int nstored = 0, st = 0;
  lorvix::XSPTVC("SetAppFlag", texts, 12, static_cast<int>(flags.size()), nstored, st);
}

// A failed attempt: the dialog stays for a new try, until too many failed.
void FailedAttempt(int& status) {
  status = 1;
  lorvix::XSNWTR(3);
  if (++sessionState.failedAttempts > kMaxAttempts) {
    notika::MSGPUT("Max number of file open attempts exceeded");
    notika::MSGUSE(2);
    status = -1;
  }
}

// Open directory IDIR (new with the common directory's title and sizes, or
// old) with its dictionary and dynamic-data tables.
void OpenDirectory(Accept& a, std::int32_t idir, bool create) {
  strlib::FText<80> title(create ? "Directory 1 for Common Superelement Data" : "");
  std::int32_t mxtab = create ? 144 : 0, mxfld = create ? 432 : 0, msdir = 0, e = 0;
  ds::DSDIRO(kvunit.dbunit, idir, create ? ds::JNEWRW : ds::JOLDRW, 0, ds::JCOMON, title.span(),
             mxtab, mxfld, msdir, e);
  Step(a, "DSDIRO", e);
  ds::DEDIDT(e);
  Step(a, "DEDIDT", e);
  ds::DEDYDT(e);
  Step(a, "DEDYDT", e);
}

// The first lines of a refusal of an old database.
void RefusalHead(const Accept& a) {
  Blank();
  notika::MSGUSE(0);
  notika::MSGPUT("ERROR: Cannot use this database.");
  Blank();
  Line("This version of KOLVANTER :", a.thisVersion.trimmed());
  notika::MSGPUT("requires");
}

// New database: the common directory with every table, and the first
// administration record.
void CreateCommon(Accept& a) {
  Banner("|............ Please wait...............|", "| Initializing the $$$$$$$$$ model file |");
  notika::MSGFTX(a.id.name.view());
  notika::MSGUSE(0);
  OpenDirectory(a, 1, true);
  std::int32_t e = 0;
  setlb::DADADM(e);
  Step(a, "DADADM", e);
  setlb::DADCTB(e);
  Step(a, "DADCTB", e);
  KVICST(e);
  Step(a, "KVICST", e);
  ds::DSDIRU(kvunit.dbunit, 1, 0, 0, e);
  Step(a, "DSDIRU", e);
  ds::DEDCID(e);
  Step(a, "DEDCID", e);
  strlib::FText<72> dbTitle(a.file.view());
  strlib::FText<16> name(a.id.name.view()), version(a.thisVersion.view());
  std::int32_t dbv = kDbVersion;
  setlb::DACADM("INIT", name.span(), version.span(), dbv, dbTitle.span(), e);
  Step(a, "DACADM", e);
  notika::MSGPUT("Initialization completed correctly");
  Blank();
  notika::MSGUSE(0);
  OpenJournal(a, "NEW journal file created");
  SetFlags({"QinOpen", "QinInt"});
}

// A database whose first session stopped before its common directory and
// administration record reached the file: not of another version, only
// incomplete.  It cannot be used; the session ends with a failure status.
// A read that failed (I/O status E > 0: the pages it had to put out first
// found the disk full, say) is no sign of that: it is told as it is.
[[noreturn]] void Incomplete(std::int32_t e) {
  Blank();
  notika::MSGUSE(0);
  notika::MSGPUT("ERROR: Cannot use this database.");
  if (e > 0) {
    notika::MSGPUT("The database file cannot be read or written: " + utilka::AuxIoReason(e));
  } else {
    notika::MSGPUT("The database was never completed: create it again with /STATUS=New");
  }
  Blank();
  notika::MSGUSE(5);
  SESEND(1);
}

// Old database: checks of the administration record, the session record,
// and the current superelement and load set.  Returns false with the
// callback's status when the database is refused or the load set cannot be
// made current (the file is then closed again, so that the dialog can be
// accepted once more).
bool OpenOld(Accept& a, int& status) {
  Banner("|............. Please wait..............|", "|      Accessing an OLD model file      |");
  notika::MSGUSE(0);
  std::int32_t e = 0, defined = -1, mxdir = 0;
  strlib::FText<80> common;
  ds::DSDIRI(kvunit.dbunit, 1, common.span(), defined, mxdir, e);
  if (e != 0 || defined != 0) Incomplete(e);
  OpenDirectory(a, 1, false);
  strlib::FText<16> name, version;
  strlib::FText<72> title;
  std::int32_t dbv = 0;
  ds::DECADM(ds::JGET, name.span(), version.span(), dbv, title.span(), e);
  // No administration record at all: the first session never saved one.
  if (e != 0 || (name.blank() && version.blank() && dbv == 0)) Incomplete(e);
  // A refused database is closed again, with its journal when that has
  // been opened, and the dialog stays, so that it can be accepted once
  // more with other values.
  auto close = [&] {
    std::int32_t f = 0;
    lorvix::LxJnlClose();
    ds::DSDBFS(kvunit.dbunit, 1, f);
    lorvix::XSNWTR(3);
  };
  const std::string_view v3 = version.view().substr(0, 3);
  if (name.trimmed() != kProgram || dbv != kDbVersion) {
    RefusalHead(a);
    Line("KOLVANTER database version:", kDbVersion);
    Blank();
    notika::MSGUSE(5);
    Line("Database was created by:", name.trimmed());
    Line("Program version        :", version.trimmed());
    Line("Database version       :", dbv);
    Line("Database title         :", title.trimmed());
    Blank();
    notika::MSGUSE(0);
    close();
    status = 1;
    return false;
  }
  if (v3 == "2.1" || v3 == "2.2" || v3 == "2.3") {
    RefusalHead(a);
    notika::MSGPUT("KOLVANTER database version 2.4-xx or higher");
    Blank();
    Line("Database was created by:", name.trimmed());
    Line("Program version        :", version.trimmed());
    notika::MSGUSE(0);
    close();
    status = 1;
    return false;
  }
  if (version.view().substr(0, 8) != a.thisVersion.view().substr(0, 8)) {
    Line("WARNING: Database was created by KOLVANTER version:", version.trimmed());
    Line("This version of KOLVANTER :", a.thisVersion.trimmed());
    notika::MSGUSE(1);
  }
  OpenJournal(a, "OLD journal file opened");
  a.id.version = version;
  dbv = kDbVersion;
  setlb::DACADM("ENTER", name.span(), version.span(), dbv, title.span(), e);
  Step(a, "DACADM", e);

  strlib::FText<80> code, fatigue, superelement;
  setlb::DAGETC("CODE OF PRACTICE", code.span());
  setlb::DAGETC("FATIGUE CHECK", fatigue.span());
  setlb::DAGETC("SUPERELEMENT", superelement.span());
  strlib::FText<16> loadset;
  std::int32_t st = 0;
  if (superelement.trimmed() == "$NONE") {
    notika::MSGPUT("This database contains no superelements");
    notika::MSGPUT("Please use the commands: FILE OPEN and FILE TRANSFER");
    Blank();
    notika::MSGUSE(0);
    SELLST(loadset.span(), st);
    if (st != 0) {
      close();
      status = st;
      return false;
    }
    // The File menu's Open and Interrogate, as for a new database; a
    // database whose results file was opened in an earlier session but
    // whose superelement was never transferred offers Transfer instead of
    // Open, since a second results file would be refused.
    if (RegisteredResultsFiles() > 0)
      SetFlags({"QinTran", "QinInt"});
    else
      SetFlags({"QinOpen", "QinInt"});
    return true;
  }
  strlib::FText<80> current;
  setlb::DAGETC("LOADSET", current.span());
  loadset.assign(current.view());
  SELLST(loadset.span(), st);
  if (st != 0) {
    close();
    status = st;
    return false;
  }
  const strlib::FText<16> supName(superelement.view());
  std::int32_t idir = 0;
  SUPDIR("GET", supName.view(), idir, st);
  Step(a, "SUPDIR", st);
  notika::MSGPUT("Current Superelement is..... $$$$$$$$$$$$$$$$");
  notika::MSGFTX(supName.view());
  notika::MSGPUT("Current Loadset is ......... $$$$$$$$$$$$$$$$");
  notika::MSGFTX(loadset.view());
  Blank();
  notika::MSGUSE(0);
  OpenDirectory(a, idir, false);
  ds::DMINIT("RESTART");
  ds::D1BINI("RESTART");
  std::array<float, 6> box{};
  JNTBOX(box, st);
  SetFlags({"Model"});
  return true;
}

// The display device: the catalogue's default, the one stored in the
// database, or for a device text beginning with "X" the first "X" device
// of the list.  The device text becomes the catalogue's name.
void ChooseDevice(Accept& a) {
  a.callee.assign("GRDVCE");
  std::array<char, 15 * 15> names{};
  std::array<std::int32_t, 15> numbers{};
  std::int32_t n = 0, st = 0;
  const std::span<char> first(names.data(), 15);
  if (a.device.c[0] != 'X') {
    std::int32_t stored = 0;
    if (!a.newDatabase) setlb::DAGEIC("DISP DEVICE", stored);
    numbers[0] = a.newDatabase ? 0 : stored;
    skizra::DEVCAT("DISPLAY-DEFAULT", first, 15, numbers, 1, n, st);
    if (a.newDatabase || st < 0) {
      if (st < 0) {
        numbers[0] = 0;
        skizra::DEVCAT("DISPLAY-DEFAULT", first, 15, numbers, 1, n, st);
      }
      if (st == 0) setlb::DACHIC("DISP DEVICE", numbers[0]);
    }
  } else {
    skizra::DEVCAT("DISPLAY-LIST", names, 15, numbers, 15, n, st);
    std::int32_t chosen = n > 0 ? numbers[0] : 0;
    for (std::int32_t k = 0; k < n; ++k) {
      if (names[static_cast<std::size_t>(k) * 15] == 'X') {
        chosen = numbers[static_cast<std::size_t>(k)];
        break;
      }
    }
    setlb::DACHIC("DISP DEVICE", chosen);
    numbers[0] = chosen;
    skizra::DEVCAT("DISPLAY-DEFAULT", first, 15, numbers, 1, n, st);
  }
  Step(a, "GRDVCE", st);
  a.device.assign(std::string_view(first.data(), first.size()));
}

// An old database of a file version whose superelements hold at most
// 2**28 words is copied at its open into the file version made now, which
// holds the same superelements with room for about 16 times as much: every
// directory, table, record and setting goes over word for word.  The file
// as it was stays beside it as <name>-<version>.MOD, which the programs of
// its version still open.  A copy that cannot be made (the disk full, a
// file of that name already there) is told, and the session goes on with
// the database as it is.
void CopyIntoNewVersion(Accept& a) {
  const std::int32_t version = ds::DsFileVersion(kvunit.dbunit);
  if (version < ds::JDSVMN || version > ds::JDSVWD) return;
  const std::string file(a.file.trimmed());
  const std::string digits(strlib::Trimmed(platform::fio::EditI(version, 6)));
  const std::string backup = file.substr(0, file.size() - 4) + "-" + digits + ".MOD";
  const std::string made(strlib::Trimmed(platform::fio::EditI(ds::JDSVNO, 6)));
  const std::string copy = file.substr(0, file.size() - 4) + "-" + made + ".NEW";
  notika::MSGPUT("The database file is of version $$$$$$, whose superelements hold at most");
  notika::MSGFIN(version);
  notika::MSGPUT("268 million words: it is copied into a database file of version $$$$$$");
  notika::MSGFIN(ds::JDSVNO);
  notika::MSGUSE(0);
  // Told when the copy is not made; NAME, when given, on a line of its own.
  auto asItIs = [&](std::string_view why, std::string_view name = {}) {
    notika::MSGPUT("The database could not be copied: " + std::string(why));
    if (!name.empty()) notika::MSGPUT(name);
    notika::MSGPUT("It is used as it is, within the limits of its file version");
    notika::MSGUSE(2);
  };
  std::error_code ec;
  if (std::filesystem::exists(backup, ec) || std::filesystem::exists(copy, ec)) {
    asItIs("a file of a name it needs is in the way:", std::filesystem::exists(backup, ec) ? backup : copy);
    return;
  }
  std::int32_t to = 60;
  while (to < 99 && platform::fio::IsOpen(to)) ++to;
  std::int32_t e = 0;
  ds::DsCopyFile(kvunit.dbunit, to, copy, e);
  if (e != 0) {
    std::filesystem::remove(copy, ec);
    asItIs(e > 0 ? utilka::AuxIoReason(e) : "its file cannot be read whole");
    return;
  }
  std::int32_t mxdir = 0;
  // The file as it was is closed uncounted: it stays byte for byte the file
  // that was opened.
  ds::DsCloseAsFound(kvunit.dbunit, e);
  int moved = -1, placed = -1;
  if (e == 0) utilka::AUXREN(file, backup, moved);
  if (moved == 0) utilka::AUXREN(copy, file, placed);
  if (placed != 0) {
    // The file as it was goes back under its own name.
    int back = 0;
    if (moved == 0) utilka::AUXREN(backup, file, back);
    std::filesystem::remove(copy, ec);
    const bool closed = e == 0;
    ds::DSDBFO(kvunit.dbunit, ds::JOLD, file, mxdir, e);
    asItIs(closed ? "its files could not be renamed" : "its file could not be closed");
    return;
  }
  ds::DSDBFO(kvunit.dbunit, ds::JOLD, file, mxdir, e);
  if (e != 0 && e != -19) {
    // The copy does not open: the file as it was takes its place again.
    int back = 0;
    utilka::AUXREN(file, copy, back);
    if (back == 0) utilka::AUXREN(backup, file, back);
    ds::DSDBFO(kvunit.dbunit, ds::JOLD, file, mxdir, e);
    asItIs("the copy does not open");
    return;
  }
  notika::MSGPUT("The database file as it was is kept as " + backup);
  notika::MSGUSE(0);
}

// What the I/O status E of the database open says of the file FILE.  The
// file is opened for writing, old or new: one that exists but may not be
// written, or that the disk has no room for, is told as such.
std::string OpenFailure(std::int32_t e, std::string_view file) {
  switch (e) {
    case platform::fio::kIosReadOnly:
    case platform::fio::kIosAccess:
    case platform::fio::kIosReadOnlyFile:
      return "Database file exists but cannot be written: " + std::string(file);
    case platform::fio::kIosNoSpace:
    case platform::fio::kIosWrite:
      return "Database file cannot be written: " + std::string(file);
    default:
      return "Database file does not exist ";
  }
}

void AcceptDialog(int& status) {
  Accept a;
  a.id = FetchIdentity();
  a.thisVersion = a.id.version;
  // A value that does not fit its field (the store reports the cut) is bad
  // input: the dialog stays for a new try.
  int st = 0;
  auto read = [&](std::string_view callee, int rc) {
    a.callee.assign(callee);
    if (rc == kTextCut) return false;
    if (rc != 0) Fail(a, st);
    return true;
  };
  if (!read("XSGTXT", lorvix::XSGTXT("Prefix", a.prefix.span(), st)) ||
      !read("XSGTXT", lorvix::XSGTXT("Model", a.model.span(), st)) ||
      !read("XSGALT", lorvix::XSGALT("Status", a.status.span(), st)) ||
      !read("XSGTXT", lorvix::XSGTXT("Device", a.device.span(), st))) {
    FailedAttempt(status);
    return;
  }
  a.newDatabase = a.status.view().substr(0, 3) == "New";

  // The file name holds 80 characters; a longer one would name another file.
  if (strlib::UsedLen(a.prefix.view()) + strlib::UsedLen(a.model.view()) + 4 > a.file.c.size()) {
    notika::MSGPUT("Database file name is longer than 80 characters:");
    notika::MSGPUT(std::string(strlib::Trimmed(a.prefix.view())) +
                   std::string(strlib::Trimmed(a.model.view())) + ".MOD");
    notika::MSGUSE(2);
    FailedAttempt(status);
    return;
  }
  utilka::AUXCAT(a.prefix.view(), a.model.view(), ".MOD", a.file.span());
  std::int32_t mxdir = kDirectories, e = 0;
  a.callee.assign("DSDBFO");
  ds::DSDBFO(kvunit.dbunit, a.newDatabase ? ds::JNEW : ds::JOLD, a.file.trimmed(), mxdir, e);
  DatabaseOpened();
  if (e > 0) {
    strlib::FText<80> text;
    utilka::AUXIOE(e, text.span());
    notika::MSGPUT(text.view());
    notika::MSGPUT(OpenFailure(e, a.file.trimmed()));
    notika::MSGUSE(0);
    FailedAttempt(status);
    return;
  }
  if (e == -16) {
    notika::MSGPUT("File is not a DS database ");
    notika::MSGUSE(0);
    FailedAttempt(status);
    return;
  }
  if (e != 0 && e != -19) Fail(a, e);
  if (!a.newDatabase) CopyIntoNewVersion(a);

  if (a.newDatabase) {
    a.creating = true;
    CreateCommon(a);
  } else if (!OpenOld(a, status)) {
    return;
  }

  std::int32_t one = 1;
  setlb::DASDIR("INSTALL", one);
  sessionState.settingsInstalled = true;
  strlib::FText<80> code, fatigue;
  if (a.newDatabase) {
    notika::MSGPUT("Proceed as follows:");
    notika::MSGPUT("-------------------");
    Blank();
    notika::MSGUSE(0);
    notika::MSGPUT("Step 1 :........ Read a Results Interface File");
    notika::MSGPUT("                 First use : FILE OPEN");
    notika::MSGPUT("                 and then  : FILE TRANSFER");
    Blank();
    notika::MSGUSE(0);
    notika::MSGPUT("Step 2 :........ Proceed with your task");
    Blank();
    notika::MSGUSE(0);
    setlb::DAINCD(a.prefix.view(), a.model.view(), a.id.name.view(), a.thisVersion.view(),
                  a.id.date.view(), kvunit.output, kvunit.dbunit, e);
    Step(a, "DAINCD", e);
    for (std::string_view key : {"VLD SET CMPNAM ", "VLD SET DISPLAY", "VLD SET DRAWING",
                                 "VLD SET GRAPH  ", "VLD SET GRA LIN", "VLD SET GRA X  ",
                                 "VLD SET GRA Y  ", "VLD SET PLOT   ", "VLD SET PRINT  "}) {
      setlb::DACHIC(key, -1);
    }
    KVINCO(e);
    Step(a, "KVINCO", e);
    a.creating = false;
  } else {
    setlb::DAINCD(a.prefix.view(), a.model.view(), a.id.name.view(), a.thisVersion.view(),
                  a.id.date.view(), kvunit.output, kvunit.dbunit, e);
    MarkResetSettings();
    setlb::DARSIC("**** RESET ****");
    setlb::DARSDC("**** RESET ****");
    setlb::DARSTC("**** RESET ****");
  }
  setlb::DAGETC("CODE OF PRACTICE", code.span());
  setlb::DAGETC("FATIGUE CHECK", fatigue.span());

  setlb::DAINMN();
  std::int32_t saved = 0;
  GETDIR(saved);
  SETDIR(1, st);
  PRTSET(a.id.name.view(), a.id.descr.view(), a.thisVersion.view(), a.id.f4.view(),
         a.id.f5.view(), a.id.date.view(), st);
  SETDIR(saved, st);

  setlb::DACHTC("INTERFACE MODE", a.device.view());
  ChooseDevice(a);

  GETDIR(saved);
  SETDIR(1, st);
  strlib::FText<16> user;
  strlib::FText<20> date;
  std::int32_t index = 0;
  setlb::DAGEAD("CUR", index, user.span(), date.span(), st);
  kvunit.isess = st < 0 ? 1 : index;
  SETDIR(saved, st);

  a.callee.assign("SZINIT");
  skizra::SZINIT(a.id.name.view(), a.thisVersion.view(), "QUELM PROG VERS TIME", kvunit.plot, st);
  Step(a, "SZINIT", st);
  std::int32_t align = 0;
  setlb::DAGEIC("LABEL ALIGNMENT", align);
  skizra::SZSLAL(align);
  // The redesign target of this session until the Define command changes it.
  setlb::DAGERC("MEMBER RED TARGET", kvmred.targuf);

  notika::MSGPUT("Current defaults");
  notika::MSGPUT("----------------");
  notika::MSGUSE(0);
  Blank();
  notika::MSGPUT("Graphics Device  :........ $$$$$$$$$$$$$$$");
  notika::MSGFTX(a.device.view());
  notika::MSGPUT("Code of practice :........ $$$$$$$$$$$$$$$$");
  notika::MSGFTX(code.view().substr(0, 16));
  notika::MSGPUT("Fatigue check    :........ $$$$$$$$$$$$$$$$");
  notika::MSGFTX(fatigue.view().substr(0, 16));
  notika::MSGUSE(0);
  status = 0;
}

}  // namespace

void DatabaseOpened() {
  dbx::ForgetCachedHandles();
  if (sessionHooks.databaseOpened != nullptr) sessionHooks.databaseOpened();
}

void QIFSET(std::span<char> called, std::int32_t& status) {
  kvunit.input = 5;
  kvunit.output = 6;
  kvunit.scratch1 = 31;
  kvunit.scratch2 = 89;
  kvunit.scratch3 = 91;
  kvunit.plot = 77;
  kvunit.qif1 = 24;
  kvunit.qif2 = 25;
  kvunit.dbunit = 9;
  kvunit.dsmsg1 = kvunit.output;
  kvunit.dsmsg2 = kvunit.output;
  kvunit.exportJournal = strlib::kFalse;
  kvunit.dump1 = strlib::kFalse;
  kvunit.dump2 = strlib::kFalse;
  utilka::AUXWCL();
  ds::DSINIT(kDirectories, 4, 4, 8, 3, kvunit.dsmsg1, kvunit.dsmsg2, 8388608);
  // With workers, the runs' process mostly stores what they send, and the
  // database pages it comes to need are backed beforehand, not while it
  // stores; the results files that the workers read are copied onto large
  // pages beforehand, which they read without faults of their own.  One
  // process (one worker) keeps the behaviour it had.
  if (RunWorkers() > 1) {
    ds::DsFillAheadStart();
    velkor::CioCopyAhead(true);
  }
  strlib::FText<80> computer, processor, system;
  std::int32_t machine = 0;
  strlib::Logical upper = strlib::kFalse;
  utilka::AUXINS(computer.span(), processor.span(), system.span(), machine, upper);
  strlib::AssignPadded(called, "QIFTOL");
  int ncda = 20, ierr = 0;
  const std::array<int, 2> cdUnits{10, 11};
  const std::array<int, 4> mdUnits{-12, -13, -14, -15};
  velkor::QIFTOL(kvunit.output, -1, ncda, cdUnits, 4, mdUnits, ierr);
  status = ierr;
}

void PRTSET(std::string_view name, std::string_view descr, std::string_view version,
            std::string_view f4, std::string_view f5, std::string_view date, std::int32_t& status) {
  status = 0;
  const int screen = numlb::I1MACH(2);
  zentas::INIPRM();
  std::int32_t printUnit = 0, dumpUnit = 0, orient = 0;
  setlb::DAGEIC("FIL PRT UNIT", printUnit);
  setlb::DAGEIC("FIL DMP UNIT", dumpUnit);
  setlb::DAGEIC("PRINT ORIENT", orient);
  strlib::FText<11> system;
  setlb::DAGETC("SYSTEM NAME ", system.span());
  zentax::PTINIT(dumpUnit, status);
  if (status != 0) return;
  zentax::PTHEAD(system.view(), name, descr, version, f4, f5, date, 0, {}, status);
  if (status != 0) return;
  const int width = orient == 1 ? 131 : 79;
  int device = 0;
  zentax::PTDDEV("FILE", printUnit, 0, device, status);
  zentax::PTSDEV(device, 0, width, status);
  zentax::PTDDEV("SCREEN", screen, 1, device, status);
  zentax::PTSDEV(device, 0, width, status);
  zentax::PTNDEV("SCREEN", device, status);
  status = 0;
  if (sessionHooks.printOpen != nullptr) sessionHooks.printOpen("SCREEN", status);
}

void KCINIT(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Initiate+Upd") {
    const Identity id = FetchIdentity();
    strlib::FText<5> header;
    int st = 0;
    utilka::ArgGetTextF("HEADER", header.span(), st);
    for (char& c : header.c) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (header.blank()) header.assign("SHORT");
    strlib::Logical ok = strlib::kFalse;
    utilka::AUXINI(id.name.view(), id.descr.view(), id.version.view(), id.f4.view(), id.f5.view(),
                   id.date.view(), header.view(), ok);
    strlib::FText<6> called;
    std::int32_t qst = 0;
    QIFSET(called.span(), qst);
    if (qst != 0) {
      Accept a;
      a.callee = called;
      Fail(a, qst);
    }
    return;
  }
  if (act == "Initiate+Acc") {
    AcceptDialog(status);
    return;
  }
  notika::MSGPUT("Illegal action text in S/R KCINIT: " + std::string(33, '$'));
  notika::MSGFTX(action);
  notika::MSGUSE(0);
  status = 1;
}

}  // namespace kolvanter::session
