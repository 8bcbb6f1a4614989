// The entry frame: registrations, the application's version routine, the
// windup and the output bridges.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "platform/win/win.h"
#ifdef KV_HAVE_WINQT
#include "platform/win/qtmodule.h"
#endif
#include "program/frame.h"
#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "numlib/numlb.h"
#include "numlib/sepro.h"
#include "numlib/veklib.h"
#include "scf/tublib/tublib.h"
#include "skizra/src/devcat.h"
#include "startup/msg/notika.h"
#include "lorvix/win/pages.h"
#include "startup/print/zentas.h"
#include "startup/registry/invoka.h"
#include "ds/src/dsgrups.h"
#include "envfat/efcmd.h"
#include "envfat/efprint.h"
#include "envfat/sealb.h"
#include "envfat/efdisp/efdisp.h"
#include "lorvix/start/lorvix.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/define/define.h"
#include "kolvanter/src/display/display.h"
#include "kolvanter/src/export/export.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/elmprint.h"
#include "kolvanter/src/quake/quake.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/select/selcmd.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/stress/stress.h"
#include "program/menu/menutext.h"
#include "kolvanter/src/transfer/transfer.h"
#include "skizra/src/skizra.h"
#include "startup/text/strlib.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/heaplb.h"
#include "startup/util/install.h"
#include "startup/util/startup.h"
#include "krux/drivers/drivers.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krxcom.h"
#include "lorvix/cbk/store.h"
#include "lorvix/link/link.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/tty/tty.h"
#include "velkor/interface/qiftool.h"
#include "velkor/recdef/recdef.h"
#include "velkor/results/results.h"
#include "velkor/velkor.h"
#include "zephran/wind.h"

namespace kolvanter {
namespace {

constexpr std::string_view kWindupName = "\"KOLVANTER:WINDUP\"";

int OutputUnit() {
  int input = 0, output = 0;
  utilka::AUXUNT(2, input, output);
  return output;
}

// A write to a file that failed, told by the unit layer once per file:
// the file and the reason, after any message being shown (the file may be
// the message log itself).  Work was lost: a command file ends with the
// status of a command that failed, even when the file fails only as it is
// closed at the end.
void TellWriteFailure(const std::string& file, int ios) {
  notika::MsgTellWriteFailure(file.empty() ? std::string("(a scratch file)") : file, ios);
  lorvix::LxTtyNoteFailure(2);
  if (lorvix::LxTtyBatchRun()) platform::sys::RaiseExitStatus(2);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The value of a word /NAME=value as it was meant: a value enclosed in one
// kind of quote (and holding no other quote of that kind) is a quoted
// value, whose quotes are not part of it.
std::string_view MeantValue(std::string_view v) {
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front() &&
      v.substr(1, v.size() - 2).find(v.front()) == std::string_view::npos)
    return v.substr(1, v.size() - 2);
  return v;
}

// The value written so that the argument parser reads it back as it is.
// An unquoted value ends at white space or "/", and one that begins with a
// quote is read as quoted; such values are put in double quotes, or in
// single quotes when they hold a double quote.  The parser knows no escape
// inside quotes: a value that needs quotes and holds both kinds is put in
// double quotes and reads back up to its first double quote.
std::string Quoted(std::string_view value) {
  const bool plain = !value.empty() && !IsQuote(value.front()) &&
                     std::none_of(value.begin(), value.end(), [](char c) {
                       return c == '/' || std::isspace(static_cast<unsigned char>(c)) != 0;
                     });
  if (plain) return std::string(value);
  const char q = value.find('"') != std::string_view::npos && value.find('\'') == std::string_view::npos
                     ? '\''
                     : '"';
  return q + std::string(value) + q;
}

// A line of a fatal stop, shown on the screen as well when the message log
// is a file: the engineer sees why the run ended, not only the log.
void ShowFatalLine(std::string_view line) {
  if (platform::fio::Inquire(OutputUnit()).standardStream) return;
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void WriteFatalLine(int unit, std::string_view line) {
  platform::fio::WriteLine(unit, line);
  ShowFatalLine(line);
}

// The end of a fatal graphics error, after the kernel has closed its
// devices: the kernel's report (written to the message log) on the screen
// too, then the model database saved and closed before the stop.
void GraphicsStop(int code) {
  for (const std::string& line : krux::KrxReportLines(krux::krxcom.err)) ShowFatalLine(line);
  WINDUP();
  utilka::AUXSTP(code);
}

}  // namespace

void VERSION_0(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"KOLVANTER", "Postprocessing of Frame Structures", "3.6-02", " ", " ", " 7-JUN-2011"},
      module, subtitle, version, update, fifth, date);
}

void REGCBK() {
#ifdef KV_HAVE_WINQT
  // The window interface on Qt, its module loaded and opened when
  // /INTERFACE asks for it.
  platform::win::SetOpener(platform::win::OpenQtModule);
#endif
  int nstars = 5, mstaru = 2;
  notika::MSGINI(6, nstars, mstaru);
  // The libraries below reach the user interface, the windup and the
  // application through what is registered here.
  notika::MsgSetOutput(lorvix::LxMsgOutput);
  notika::MsgSetWindup(WINDUP);
  zentas::SetScreenOutput(OutputPrintLine, OutputPageEnd);
  // The graphics kernel reaches its drivers through the dispatch, and a
  // fatal graphics error ends through the windup like every other one.
  krux::KrxDriversInstall();
  krux::KrxSetStopHook(GraphicsStop);
  // Text on the screen and printer pages in the outline faces when they
  // are installed.
  krux::gfx::UseSystemFonts();
  setlb::DaSetDeviceCatalogue(skizra::DEVCAT);
  lorvix::LxMenuSetBuiltinText(MenuText());
  // The utility module prints the heading through the text bridge and asks
  // the version routines by name for the status-list launcher.
  utilka::AuxSetTextOutput(OutputTextLine);
  utilka::AuxSetVersionQuery(
      [](const char* name, const char* request) { return invoka::InvokaText(name, request); });
  auto reg = [](invoka::Routine routine, std::string_view name) {
    lorvix::AIRGCB(invoka::kKindFixed, routine, name);
  };

  // Version routines; nothing under VERSION_2 or VERSION_8, so a walk that
  // counts up from VERSION_0 stops after VERSION_1.
  reg(VERSION_0, "VERSION_0");
  reg(lorvix::LORVIXB, "VERSION_1");
  reg(skizra::VERSION_3, "VERSION_3");
  reg(sealb::VERSION_4, "VERSION_4");
  reg(velkor::VERSION_5, "VERSION_5");
  reg(velkor::VERSION_6, "VERSION_6");
  reg(setlb::VERSION_7, "VERSION_7");
  reg(zentas::VERSION_9, "VERSION_9");
  reg(notika::VERSION_10, "VERSION_10");
  reg(recdef::VERSION_11, "VERSION_11");
  reg(numlb::VERSION_12, "VERSION_12");
  reg(veklib::VERSION_13, "VERSION_13");
  reg(heaplb::VERSION_14, "VERSION_14");
  reg(utilka::UTILKA_VERSION, "VERSION_15");
  reg(ds::VERSION_16, "VERSION_16");
  reg(strlib::VERSION_17, "VERSION_17");
  reg(ds::VERSION_18, "VERSION_18");
  reg(invoka::VERSION_19, "VERSION_19");
  reg(lorvix::VERSION_20, "VERSION_20");
  reg(sepro::VERSION_21, "VERSION_21");
  reg(zephran::VERSION_22, "VERSION_22");
  reg(tublib::VERSION_23, "VERSION_23");

  // Command callbacks of the application.
  reg(session::KCINIT, "KCINIT");
  reg(transfer::KCRESF, "KCRESF");
  reg(display::KCDISP, "KCDISP");
  reg(display::KCDISP, "DISPLAY_REFRESH");
  reg(prints::KCPMTO, "KCPMTO");
  reg(prints::KCPRIM, "KCPRIM");
  reg(prints::KCPRIR, "KCPRIR");
  reg(prints::KCPRIU, "KCPRIU");
  reg(prints::KCPRIW, "KCPRIW");
  reg(select::KCLCOM, "KCLCOM");
  reg(select::KCALCS, "KCALCS");
  reg(runs::KCRUNC, "KCRUNC");
  reg(runs::KCREDS, "KCREDS");
  reg(runs::KCDELU, "KCDELU");
  reg(modelling::KCBGAP, "KCBGAP");
  reg(modelling::KCJTYP, "KCJTYP");
  reg(modelling::KCSELB, "KCSELB");
  reg(select::KCSELR, "KCSELR");
  reg(select::KCSELL, "KCSELL");
  reg(select::KCSELS, "KCSELS");
  reg(select::KCSELJ, "KCSELJ");
  reg(select::KCSELM, "KCSELM");
  reg(select::KCSMOD, "KCSMOD");
  reg(select::KCSCOD, "KCSCOD");
  reg(select::KCSFAT, "KCSFAT");
  reg(select::KCSEQU, "KCSEQU");
  reg(define::KCSDEF, "KCSDEF");
  reg(define::KCDHYD, "KCDHYD");
  reg(modelling::KCACHO, "KCACHO");
  reg(modelling::KCACAN, "KCACAN");
  reg(modelling::KCASTB, "KCASTB");
  reg(modelling::KCASTA, "KCASTA");
  reg(modelling::KCCJNT, "KCCJNT");
  reg(modelling::KCASCF, "KCASCF");
  reg(modelling::KCMSCF, "KCMSCF");
  reg(modelling::KCASNC, "KCASNC");
  reg(modelling::KCMSNC, "KCMSNC");
  reg(modelling::KCAFSF, "KCAFSF");
  reg(modelling::KCMFSF, "KCMFSF");
  reg(modelling::KCMSTF, "KCMSTF");
  reg(modelling::KCACLE, "KCACLE");
  reg(modelling::KCAJRS, "KCAJRS");
  reg(modelling::KCAWLF, "KCAWLF");
  reg(modelling::KCAFPD, "KCAFPD");
  reg(modelling::KCMFPD, "KCMFPD");
  reg(modelling::KCCMEM, "KCCMEM");
  reg(modelling::KCAMAT, "KCAMAT");
  reg(modelling::KCCMAT, "KCCMAT");
  reg(modelling::KCASEC, "KCASEC");
  reg(modelling::KCCSEC, "KCCSEC");
  reg(modelling::KCMLOC, "KCMLOC");
  reg(modelling::KCMPOS, "KCMPOS");
  reg(define::KCDUMP, "KCDUMP");
  reg(session::KCEXIT, "KCEXIT");
  reg(display::KCXMEM, "KCXMEM");
  reg(display::KCXJNT, "KCXJNT");
  reg(display::KCXBRA, "KCXBRA");
  reg(display::KCXCHO, "KCXCHO");
  reg(display::KCNONE, "KCNONE");

  // Callbacks of the wind-induced fatigue module.
  reg(zephran::KWFCOM, "KWFCOM");
  reg(zephran::KWCLST, "KWCLST");

  // The routines above the session layer that its start and end call.
  session::sessionHooks.exportJournal = export_::KV2TX;
  platform::fio::SetWriteFailureRoutine(TellWriteFailure);
  session::sessionHooks.printOpen = prints::PRTOPN;
  session::sessionHooks.databaseOpened = access::ResultsCacheReset;

  // The check routines of the member check driver.
  checks::InstallCheckRoutines();

  // The bodies of the Run command for fatigue, earthquake and wind fatigue
  // checks.
  fatigue::InstallFatigueRun();
  quake::InstallEarthquakeRun();
  zephran::InstallWindRun();

  // The libraries' own registrations; the drawing library bends deformed
  // member bodies with the stress recovery's beam interpolation.
  skizra::SZCBRG();
  skizra::SetBeamInterpolation(kolvanter::stress::BMSHPF, kolvanter::stress::BMDEFL);
  // The model display moves deformed members by the element displacements
  // of the result prints, which sit above it.
  display::SetElementDisplacements(prints::ELMPOS);
  setlb::DARGCB();
  sealb::EfSetCommands({sealb::EFCASS, sealb::EFCCRE, sealb::EFCDEL, sealb::EFCDIS, sealb::EFCPRI,
                        sealb::EFCLST});
  sealb::EFCBRG();

  lorvix::XSPRSW(1);
}

int WINDUP() {
  const int unit = OutputUnit();
  WriteFatalLine(unit, " ***** WINDUP ROUTINE FOR KOLVANTER CALLED");
  strlib::Logical flag = strlib::kFalse;
  utilka::AUXWGT(flag);
  if (strlib::IsTrue(flag)) {
    // A fatal error during an earlier windup: stop without closing again.
    WriteFatalLine(unit, " ***** ERROR WHEN SAVING MODEL FILE");
    WriteFatalLine(unit, std::string("       PROGRAM TERMINATED BY ").append(kWindupName));
    utilka::WALK();
    utilka::AUXSTP(1);
  }
  utilka::AUXWST();
  int status = 0;
  ds::DSDBFS(0, 0, status);
  velkor::CLOS73(0, status);
  WriteFatalLine(unit, std::string(" KOLVANTER FILES SAVED BY ").append(kWindupName));
  utilka::AUXEND("KOLVANTER");
  return 0;
}

void OutputTextLine(int mode, std::string_view text) {
  if (mode < 0) return;
  if (mode == 0) {
    lorvix::LxMsgAppend(std::string(strlib::TrimmedLine(text)) + "\n");
    return;
  }
  lorvix::LxMsgLevel(0);
}

// Without a print window (line mode) the text window takes nothing; the line
// then goes to the standard output, so that screen reports are not lost.
int OutputPrintLine(std::string_view text) {
  const std::string_view t = strlib::TrimmedLine(text);
  const int rc = lorvix::LxTextWinPrint(std::string(t) + "\r\n");
  if (rc != 0) return rc;
  std::fwrite(t.data(), 1, t.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return 1;
}

int OutputPageEnd() { return lorvix::LxPrintPageEnd(); }

strlib::TxtArray BuildArgumentList(std::string_view shortName, int argc, char** argv) {
  strlib::TxtArray list;
  list.emplace_back(std::string(shortName));
  if (argc < 2) return list;
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i] != nullptr ? std::string_view(argv[i]) : std::string_view();
    if (!line.empty()) line.push_back(' ');
    // A word /NAME= with nothing after it stays as it is: the parser says
    // that its value is missing.
    const std::size_t eq = word.find('=');
    if (word.starts_with('/') && eq != std::string_view::npos && eq + 1 < word.size()) {
      line.append(word.substr(0, eq + 1)).append(Quoted(MeantValue(word.substr(eq + 1))));
    } else {
      line.append(word);
    }
  }
  list.emplace_back(std::move(line));
  return list;
}

int WinMain(int argc, char** argv) {
  REGCBK();
  const std::string shortName = invoka::InvokaText("Version_0", "PROGRAM").value_or("KOLVANTER");
  const strlib::TxtArray list = BuildArgumentList(shortName, argc, argv);
  const int count = static_cast<int>(list.size());
  lorvix::LxSetInstance(0);
  std::vector<const char*> words;
  for (const auto& w : list) words.push_back(w ? w->c_str() : nullptr);
  utilka::ArgParseCommandLine(nullptr, count, words.data());
  lorvix::LxInit(count, list);
  lorvix::LxStart(count, list);
  std::fputs("Illegal exit from Lorvix main program.\n", stdout);
  std::fflush(stdout);
  platform::sys::Exit(1);
}

}  // namespace kolvanter
