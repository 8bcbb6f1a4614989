// The load-case step of a superelement's transfer: every result case of
// the results file (basic load cases, mode shapes, earthquake cases, time
// steps and the file's own combinations) into the load-case table RES of
// the common directory, named by the setting "LOAD NAME CONV", each
// combination linked to its basic cases, and time histories detected: a
// series of more than 10 steps makes the fatigue check a time-history one
// and fills the time-series table of kvfati.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "velkor/results/results.h"

namespace kolvanter::transfer {

namespace {

// Bounds the triplets stored for a result case; the text of the warning below states the same 20,
// so the two must change together.
constexpr int kMaxTriplets = 20;
constexpr int kMaxBasicCases = 1000;
// A series must exceed this: its 11th step sets the time-history flag, while one of exactly 10
// steps does not.
constexpr int kTimeHistorySteps = 10;
constexpr int kNotFiniteLines = 20;

// The name the member step gives the member of element ELEMENT: its text
// record's name, else its external number.
std::string MemberOfElement(std::int32_t element) {
  trx::Record g;
  // When the element record cannot be read, the internal number stands in for the external one, so
  // the report line still has a name to print.
  const std::int32_t external = trx::ReadRecord("GELMNT1", element, g) == 0 ? trx::IWord(g, 1) : element;
  std::int32_t conceptRead = 0;
  setlb::DAGEIC("CONCEPT READ", conceptRead);
  return trx::NameFromText("TDELEM", element, external, conceptRead != 0).name;
}

// Every element result of the file that holds values that are not finite
// is told with its member, its load case and how many such values it has:
// the checks cannot use them and store those load cases as failures.
void ReportNotFiniteForces(const std::unordered_map<std::int32_t, std::string>& caseNames) {
  // The table is scanned from its start; if it cannot be positioned there, the report is skipped
  // silently and the transfer goes on.
  int e = 0;
  velkor::SPOS73("RVFORCES", 0, e);
  if (e != 0) return;
  std::int32_t records = 0;
  trx::Record rec;
  for (;;) {
    const int st = trx::NextRecord("RVFORCES", rec);
    // A record longer than the buffer is still examined, as far as it was read. Any other non-zero
    // status, end of table included, ends the scan without an error.
    if (st != 0 && st != velkor::kRsLongerThanBuffer) break;
    const int words = std::min(rec.n, kRecordWords);
    // Entry 1 is the word count; the case and element words are numbers.
    const auto first = rec.w.begin() + 1, last = rec.w.begin() + std::max(words, 1);
    // With a word count of 0 or 1 the range is empty, because its end is never set before entry 1.
    const auto bad = static_cast<std::int32_t>(std::count_if(first, last, [](float v) { return !std::isfinite(v); }));
    if (bad == 0) continue;
    // Counting goes on past the limit so that the closing line can give the remainder: 23 bad
    // records give 20 lines and "3 more".
    if (++records > kNotFiniteLines) continue;
    const std::int32_t rc = trx::IWord(rec, 1);
    const auto named = caseNames.find(rc);
    notika::MSGPUT("Element results not finite: member $$$$$$$$, load case $$$$$$$$, $$$$$$ values");
    notika::MSGFTX(MemberOfElement(trx::IWord(rec, 2)));
    notika::MSGFTX(named != caseNames.end() ? named->second : trx::NumberName(rc));
    notika::MSGFIN(bad);
    notika::MSGUSE(1);
  }
  if (records == 0) return;
  if (records > kNotFiniteLines) {
    notika::MSGPUT("Element results not finite: $$$$$$ more element results not listed");
    notika::MSGFIN(records - kNotFiniteLines);
    notika::MSGUSE(1);
  }
  notika::MSGPUT("The checks store these members and load cases as failures.");
  notika::MSGUSE(1);
}

}  // namespace

// Makes one RES row per result case and lists the rows in irecs in file order. The single pass
// over RDRESREF carries the time-series state from record to record, and the settings that depend
// on the whole file are written after it. A read error returns at once with status 1: rows already
// made stay, and those later settings are not written.
void KVCLCS(std::int32_t irif, std::int32_t& nlc, std::vector<std::int32_t>& irecs,
            std::int32_t& status) {
  status = 0;
  nlc = 0;
  irecs.clear();
  notika::MSGPUT("Transferring Loadcases............... Please wait");
  notika::MSGUSE(0);
  std::int32_t conv = 0;
  setlb::DAGEIC("LOAD NAME CONV", conv);
  auto r = [](std::string_view n) { return dbx::Resolve(n); };
  const dbx::Fld nam = r("RES.NAM"), txt = r("RES.TXT"), rif = r("RES.RIF"), irs = r("RES.IRS"),
                 cal = r("RES.CAL"), cpx = r("RES.CPX"), lim = r("RES.LIM"), fac = r("RES.FAC"),
                 atr = r("RES.ATR"), idr = r("RES.IDR"), ref = r("RES.REF"), cnb = r("RES.CNB"),
                 cnm = r("RES.CNM"), cfc = r("RES.CFC"), cph = r("RES.CPH");
  auto readError = [&](std::string_view callee, int st) {
    notika::MSGPUT(" ");
    notika::MSGPUT("An error occurred during the reading of loadcases");
    trx::CallLine("KVCLCS", callee, st);
    notika::MSGPUT("Please contact your local QUELM representative");
    notika::MSGUSE(0);
    status = 1;
  };
  std::int32_t loadCases = 0, modes = 0;
  // The time series: the open one and every one found.
  bool timeSteps = false, timeHistories = false, open = false;
  std::int32_t openId = 0, openSteps = 0, longest = 0;
  std::vector<std::array<std::int32_t, 2>> series;
  std::unordered_map<std::int32_t, std::string> caseNames;
  int e = 0;
  velkor::SPOS73("RDRESREF", 0, e);
  trx::Record rec, cmb;
  // If positioning failed the loop is skipped, nlc stays 0 and the end of the function turns that
  // into status 1.
  while (e == 0) {
    const int st = trx::NextRecord("RDRESREF", rec);
    // A file without the table is treated like one whose records are used up, not as a read error.
    if (st == velkor::kRsEndOfGroup || st == velkor::kRsNoTable) break;
    if (st != 0) return readError("GREC73", st);
    ++nlc;
    const std::int32_t rc = trx::IWord(rec, 1), lc = trx::IWord(rec, 3), type = trx::IWord(rec, 4);
    // Combinations count as load cases here too, since everything but type 1 does.
    if (type == 1) ++modes;
    else ++loadCases;
    // The triplets the record holds: its count checked against its words.
    std::int32_t natr = std::max(trx::IWord(rec, 6), 0);
    // Word 0 and six leading words come before the triplets. A record of 13 words has room for (13
    // - 1 - 6) / 3 = 2 of them, whatever its own count claims.
    const std::int32_t room = std::max((rec.n - 1 - 6) / 3, 0);
    if (natr > room) natr = room;
    if (natr > kMaxTriplets) {
      notika::MSGPUT("Loadcase $$$$$$$ has more than 20 attributes; the first 20 are kept.");
      notika::MSGFIN(rc);
      notika::MSGUSE(1);
      natr = kMaxTriplets;
    }
    // Triplet i, counted from 1, takes words 3i + 4 to 3i + 6, so the first is in words 7, 8 and
    // 9.
    auto code = [&](int i) { return trx::IWord(rec, 3 * i + 4); };
    auto ident = [&](int i) { return trx::IWord(rec, 3 * i + 5); };
    // The name.
    const std::int32_t byNumber = conv == 3 ? lc : rc;
    // The number is the name unless a usable text name replaces it below.
    std::string name = trx::NumberName(byNumber), text;
    bool named = false;
    if (conv == 1 || conv == 2) {
      if (conv == 1) {
        const trx::TextName tn = trx::NameFromText("TDLOAD", rc, byNumber, true);
        if (tn.status != 0 && !trx::Missing(tn.status)) return readError("GTXT73", tn.status);
        if (tn.status == 0) text = tn.text;
        // The load text is taken as the name only if the first triplet has code 10 and identifies
        // this same load case.
        const bool keyed = natr >= 1 && code(1) == 10 && ident(1) == lc;
        if (tn.status == 0 && keyed && !tn.given.empty()) {
          // A load name that is too long is reported and leaves named false, so the result name is
          // tried next. A name that merely repeats the number falls through in the same way.
          trx::LongName("Load", rc, tn.given, "Load case internal number or result name will be used.", "  ");
        } else if (tn.status == 0 && keyed && tn.name != trx::NumberName(byNumber)) {
          name = tn.name;
          named = true;
        }
      }
      // Reached directly for setting 2, and for setting 1 when no load name was accepted.
      if (!named) {
        const trx::TextName tn = trx::NameFromText("TDRESREF", rc, byNumber, true);
        if (tn.status != 0 && !trx::Missing(tn.status)) return readError("GTXT73", tn.status);
        if (tn.status == 0) {
          // A blank result text does not overwrite a text already found with the load name.
          if (strlib::UsedLen(tn.text) > 0 || text.empty()) text = tn.text;
          if (!tn.given.empty()) trx::LongName("Result", rc, tn.given, "Result case internal number will be used.", "  ");
          else name = tn.name;
        }
      }
    }
    if (strlib::UsedLen(text) == 0) text = "NONE";
    // The record.
    const std::int32_t sizes[] = {natr, natr, natr}, fields[] = {atr.fld, idr.fld, ref.fld};
    std::int32_t res = -1, cst = 0;
    ds::DERECV(atr.tab, 3, sizes, fields, res, cst);
    // A row number that is not positive counts as a failure even with status 0, and is then
    // reported as -1.
    if (cst != 0 || res <= 0) return readError("DERECV", cst != 0 ? cst : -1);
    irecs.push_back(res);
    dbx::PutText(nam, res, name, 8);
    dbx::PutText(txt, res, text, 72);
    caseNames[rc] = name;
    dbx::PutInt(rif, res, irif);
    // This must be stored before the combination part below, which finds basic cases by this
    // field.
    dbx::PutInt(irs, res, rc);
    dbx::PutInt(cal, res, type);
    dbx::PutInt(cpx, res, trx::IWord(rec, 5));
    dbx::PutText(lim, res, "NORMAL", 6);
    dbx::PutReal(fac, res, 1.0f);
    std::vector<std::int32_t> codes, ids;
    std::vector<float> vals;
    for (int i = 1; i <= natr; ++i) {
      codes.push_back(code(i));
      ids.push_back(ident(i));
      vals.push_back(trx::Word(rec, 3 * i + 6));
    }
    trx::PutInts(atr, res, codes);
    trx::PutInts(idr, res, ids);
    trx::PutReals(ref, res, vals);
    // Time steps: a series runs while the series identification stays.
    std::int32_t id = 0;
    // The first triplet of code 5 identifies the series. Without one the identification is 0, so
    // consecutive time steps without it form a single series.
    for (int i = 1; i <= natr; ++i)
      if (code(i) == 5) {
        id = ident(i);
        break;
      }
    for (int i = 1; i <= natr; ++i) {
      if (code(i) != 2) continue;
      timeSteps = true;
      // A series is compared only with the one open before it: identifications 1, 2, 1 give three
      // series. Cases without a code 2 triplet do not close the open series.
      if (!open || id != openId) {
        longest = std::max(longest, openSteps);
        open = true;
        openId = id;
        openSteps = 1;
        // Each series is recorded at its first step, short ones included, because whether the file
        // holds a time history is known only later.
        series.push_back({rc, byNumber});
      } else if (++openSteps > kTimeHistorySteps) {
        timeHistories = true;
      }
    }
    // A combination of the file: its basic cases must come before it.
    if (type >= 100) {
      const int gst = trx::ReadRecord("RDRESCMB", rc, cmb);
      if (gst != 0) return readError("GRES73", gst);
      const std::int32_t ncmb = trx::IWord(cmb, 3);
      // The count is checked before it sizes the lists. Each basic case takes three words after
      // word 3, so two cases reach word 9 and need a record of at least 10 words.
      if (ncmb < 0 || ncmb > kMaxBasicCases || 3 + 3 * ncmb > cmb.n - 1)
        return readError("GRES73", ncmb > kMaxBasicCases ? ncmb : velkor::kRsLongerThanBuffer);
      std::vector<std::int32_t> basics(static_cast<std::size_t>(ncmb), -1);
      std::vector<float> factors(static_cast<std::size_t>(ncmb)), phases(factors.size());
      for (std::int32_t i = 0; i < ncmb; ++i) {
        const std::int32_t brc = trx::IWord(cmb, 4 + 3 * i);
        std::int32_t ipos = 0, found = -1;
        ds::DSKEYI(irs.tab, irs.fld, brc, ipos, found);
        // The combination's own row already carries its result case number, so one that names
        // itself would be found; it is rejected like a case not yet read.
        if (found <= 0 || found == res) {
          notika::MSGPUT("Error in load combination from Results file.");
          notika::MSGPUT("Combination: $$$$$$$$  Resultcase: $$$$$$$$ ");
          notika::MSGFIN(rc);
          notika::MSGFIN(brc);
          notika::MSGUSE(2);
          // The entry is kept as -1 rather than dropped, so links, factors and phases stay aligned
          // and agree with the stored count.
          found = -1;
        }
        basics[static_cast<std::size_t>(i)] = found;
        factors[static_cast<std::size_t>(i)] = trx::Word(cmb, 5 + 3 * i);
        phases[static_cast<std::size_t>(i)] = trx::Word(cmb, 6 + 3 * i);
      }
      dbx::PutInt(cnb, res, ncmb);
      dbx::PutDynInts(cnm, res, basics);
      dbx::PutDynReals(cfc, res, factors);
      dbx::PutDynReals(cph, res, phases);
    }
  }
  notika::MSGPUT("Number of Loadcases Transferred...... : $$$$$$");
  notika::MSGFIN(nlc);
  notika::MSGUSE(0);
  // Done after the loop, when the names of all the cases are known.
  ReportNotFiniteForces(caseNames);
  if (loadCases > 0) {
    int nrec = 0, nref = 0, ge = 0;
    std::array<int, 3> high{};
    velkor::GNRC73("BELOAD1", nrec, high, nref, ge);
    // The setting is only ever cleared here; when element loads are present it is left as it was.
    if (ge != 0 || nrec == 0) setlb::DACHIC("ELEMENT LOADS EXIST", 0);
  }
  if (modes > 0) {
    notika::MSGPUT("Number of Modeshapes Transferred..... : $$$$$$");
    notika::MSGFIN(modes);
    notika::MSGUSE(0);
  }
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  // A file without result cases is a failure, though the settings below are still written.
  if (nlc == 0) status = 1;
  // The last series has no successor to close it, so its length is taken here. With series of 12
  // and 15 steps, 12 was taken when the second opened and 15 is taken now.
  longest = std::max(longest, openSteps);
  setlb::DACHIC("RAINFLOW NOF STEPS TIME", longest);
  setlb::DACHIC("TIME HISTORY LOAD CASES", static_cast<std::int32_t>(series.size()));
  std::string_view state = "AUTO";
  // One long series is enough, and then every series goes into the table. Otherwise these settings
  // and kvfati.dirlc keep their earlier values.
  if (timeSteps && timeHistories) {
    setlb::DACHTC("FATIGUE CHECK", "TIME HISTORY");
    setlb::DACHIC("RAINFLOW OPTION", 1);
    setlb::DACHIC("FATIGUE TIME OPTION", 0);
    kvfati.dirlc = series;
    state = "TIMEH";
  }
  int nstored = 0, istat = 0;
  lorvix::XSPTVC("SetAppState", strlib::FText<12>(state).view(), 12, 1, nstored, istat);
}

}  // namespace kolvanter::transfer
