// The driver of the export journal and its header.
//
// The journal exists only during the exit: opened here as a new print file
// (an older journal of the same name is moved aside to ".bak" by the open,
// and stays there whatever happens to the new one), written by the header
// and the stages in order, and closed here on every path after a
// successful open.
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/export/export.h"
#include "kolvanter/src/export/exportx.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::export_ {

namespace {

// The administration and results-file fields of the header (directory 1).
struct HeaderFields {
  dbx::Cached inx{"ADM.INX"}, apv{"ADM.APV"}, ttl{"ADM.TTL"}, usr{"ADM.USR"}, dta{"ADM.DTA"};
  dbx::Cached prf{"RIF.PRF"}, nam{"RIF.NAM"};
};
HeaderFields headerFields;

// One header line: "%% " and TEXT in a 76-character field, cut or padded.
void HeaderLine(std::string_view text) { Put("%% " + strlib::Padded(text.substr(0, 76), 76)); }

std::string Trimmed(const dbx::Fld& f, std::int32_t rec, std::size_t len) {
  return std::string(strlib::Trimmed(dbx::GetText(f, rec, len)));
}

// Lines 1 to 9 from the first administration record REC.
void Opening(HeaderFields& h, std::int32_t rec) {
  HeaderLine("");
  std::string line(76, ' ');
  line.replace(0, 8, "Opened :");
  strlib::FText<11> date;
  strlib::FText<8> time;
  utilka::AUXDAT(date.span());
  utilka::AUXTIM(time.span());
  line.replace(9, 11, date.view());
  line.replace(21, 8, time.view());
  HeaderLine(line);
  HeaderLine("");
  HeaderLine("Journal file for updating of TORNELUX based on differences");
  HeaderLine("between KOLVANTER model with the following characteristics:");
  HeaderLine("");
  HeaderLine("  Program version : " + Trimmed(h.apv.get(), rec, 24));
  HeaderLine("  Database name   : " + Trimmed(h.ttl.get(), rec, 72));
  HeaderLine("  Initiated       : " + Trimmed(h.dta.get(), rec, 24));
}

}  // namespace

void KV2TX(int& status) {
  status = 0;
  if (!strlib::IsTrue(session::kvunit.exportJournal)) return;
  strlib::FText<80> prefix;
  setlb::DAGETC("FIL PRT PRFX", prefix.span());
  const int unit = session::kvunit.scratch2;
  int st = 0;
  utilka::AUXOPP(unit, prefix.view(), "KV2TX", ".JNL", "NEW", st);
  if (st != 0) {
    // The exit goes on: the user who asked for the journal is told why
    // there is none, and a run from a command file ends with the status
    // of a command that failed, as when the journal cannot be written.
    strlib::FText<80> text;
    utilka::AUXIOE(st, text.span());
    notika::MSGPUT("KV2TX: The journal file could not be opened:");
    notika::MSGPUT(std::string(strlib::Trimmed(prefix.view())) + "KV2TX.JNL");
    notika::MSGPUT(text.view());
    notika::MSGUSE(1);
    lorvix::LxTtyNoteFailure(2);
    status = st;
    return;
  }
  using Stage = void (*)(int&);
  constexpr Stage kStages[] = {KV2TXH, KV2TXS, KV2TXT, KV2TXM, KV2TXJ};
  // One table of external element numbers for the members and joints.
  const access::ElementNumberScope elementNumbers;
  bool failed = false;
  for (Stage stage : kStages) {
    int sst = 0;
    stage(sst);
    if (sst != 0) {
      failed = true;
      break;
    }
  }
  int cst = 0;
  utilka::AUXCLS(unit, cst);
  status = failed ? 1 : cst;
}

void KV2TXH(int& status) {
  status = 0;
  std::int32_t st = 0;
  session::CHKSUP(st);
  if (st != 0) {
    status = 1;
    return;
  }
  dbx::DirGuard guard;
  guard.set(1);
  HeaderFields& h = headerFields;
  const std::int32_t adm = h.inx.get().tab;
  std::int32_t count = 0;
  ds::DSNREC(adm, count);
  if (count <= 0) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("No History recorded.");
    notika::MSGUSE(1);
    return;
  }
  // The first record opens the header; the record of the last session (its
  // index the number of records) gives the last opening and the user.
  std::int32_t cursor = -1, last = -1;
  bool first = true;
  for (;;) {
    ds::DSADAD(adm, ds::JALLNX, cursor);
    if (cursor <= 0) break;
    if (first) {
      first = false;
      Opening(h, cursor);
      if (count == 1) {
        last = cursor;
        break;
      }
      continue;
    }
    if (dbx::GetInt(h.inx.get(), cursor) == count) {
      last = cursor;
      break;
    }
  }
  if (last <= 0) return;
  HeaderLine("  Last opened     : " + Trimmed(h.dta.get(), last, 24));
  HeaderLine("  User name       : " + Trimmed(h.usr.get(), last, 72));
  std::int32_t rif = -1;
  ds::DSADAD(h.prf.get().tab, ds::JALLNX, rif);
  if (rif <= 0) return;
  HeaderLine("");
  HeaderLine("and the following results file: ");
  HeaderLine("");
  HeaderLine("  File name       : " + Trimmed(h.prf.get(), rif, 80) + Trimmed(h.nam.get(), rif, 80) + ".QIN");
  HeaderLine("");
}

}  // namespace kolvanter::export_
