// The results-file command: the callback of the File menu's Open, Transfer,
// Interrogate and Connect dialogs.  It connects a results interface file to
// the model database (one file at most, registered in RIF), lists the
// superelements the file holds, transfers the model of one superelement
// into a new superelement directory (its SUP record in the common
// directory) and the file's load cases as a load set (its LST record).
//
// What must hold after every call:
// - a command that fails leaves the model database as it was before it: no
//   RIF record for a file that did not open or holds no model and results,
//   no superelement directory and no SUP record for a model that did not
//   transfer whole, no load cases and no LST record of a load set that did
//   not transfer whole, and the settings the transfer derives as before;
// - the menu's flags and the next dialog are handed to the user interface
//   only when the call ends done (status 0), so that a failed Open or
//   Transfer can be tried again;
// - the directory current at entry is current again, except after a
//   transfer, which leaves the new superelement's directory current.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/store.h"
#include "lorvix/start/lorvix.h"
#include "velkor/results/results.h"
#include "velkor/toolkit/toolkit.h"

namespace kolvanter::transfer {

namespace {

// A model database holds at most this many connected results files.
constexpr std::int32_t kMaxResultsFiles = 1;
constexpr std::string_view kUnknownDate = " Unknown  ";
// The superelement directory: its title, room for tables and fields, and
// its dynamic-data area in words.
constexpr std::string_view kSuperelementTitle = "Superelement directory";
constexpr std::int32_t kSupTables = 96;
constexpr std::int32_t kSupFields = 288;
constexpr std::int32_t kSupDynamicWords = 268435456;
// The model groups a results file must hold to be transferred: nodes,
// sections, elements and result cases.
constexpr std::array<std::string_view, 4> kRequiredGroups{"GNODE", "GBEAMG", "GELMNT1",
                                                          "RDRESREF"};
// The settings the transfer derives in the common directory, kept so that a
// failed transfer can put them back.
constexpr std::array<std::string_view, 5> kDerivedInts{
    "RAINFLOW NOF STEPS TIME", "TIME HISTORY LOAD CASES", "ELEMENT LOADS EXIST",
    "RAINFLOW OPTION", "FATIGUE TIME OPTION"};
constexpr int kMisoselValues = 20;

bool Has(std::string_view text, std::string_view token) {
  return text.find(token) != std::string_view::npos;
}

// The records of a table of the current directory in chain order.
std::vector<std::int32_t> Records(std::string_view anyField) {
  std::vector<std::int32_t> v;
  const dbx::Fld f = dbx::Resolve(anyField);
  if (!f.ok()) return v;
  for (std::int32_t cur = -1, rec = dbx::NextRecord({}, f.tab, cur); rec > 0;
       rec = dbx::NextRecord({}, f.tab, cur))
    v.push_back(rec);
  return v;
}

std::int32_t Count(std::string_view anyField) {
  return static_cast<std::int32_t>(Records(anyField).size());
}

// A text stored with its used length (at least one character).
void PutUsed(const dbx::Fld& f, std::int32_t rec, std::string_view text) {
  const std::string_view t = strlib::Trimmed(text);
  dbx::PutText(f, rec, t.empty() ? std::string_view(" ") : t, std::max<std::size_t>(t.size(), 1));
}

void SetDir(std::int32_t dir) {
  std::int32_t st = 0;
  session::SETDIR(dir, st);
}

// The settings that a transfer changes in the common directory, as they
// were before it.
struct DerivedSettings {
  std::array<std::int32_t, kDerivedInts.size()> ints{};
  std::array<float, kMisoselValues> misosel{};
  std::int32_t nmisosel = 0;
  strlib::FText<80> superelement, fatigue;

  void Take() {
    for (std::size_t k = 0; k < kDerivedInts.size(); ++k) setlb::DAGEIC(kDerivedInts[k], ints[k]);
    std::int32_t st = 0;
    setlb::DAGERA("MISOSEL", kMisoselValues, 1, nmisosel, misosel, st);
    if (st != 0) nmisosel = 0;
    setlb::DAGETC("SUPERELEMENT", superelement.span());
    setlb::DAGETC("FATIGUE CHECK", fatigue.span());
  }
  void Restore() const {
    for (std::size_t k = 0; k < kDerivedInts.size(); ++k) setlb::DACHIC(kDerivedInts[k], ints[k]);
    // The first material's vector is kept only when a transfer made it.
    setlb::DADLRA("MISOSEL");
    if (nmisosel > 0) {
      std::int32_t st = 0;
      setlb::DACHRA("MISOSEL", nmisosel, misosel, 1, st);
    }
    setlb::DACHTC("SUPERELEMENT", superelement.trimmed());
    setlb::DACHTC("FATIGUE CHECK", fatigue.trimmed());
  }
};

// The report of a failed call while the results file is read.
void ReadingError(std::string_view routine, std::string_view callee, int st) {
  notika::MSGPUT("An error occured during the reading of Results File");
  trx::CallLine(routine, callee, st);
  notika::MSGPUT("Please contact your local QUELM representative");
  notika::MSGUSE(0);
}

// The results library's reason for a file it could not open, as one
// message: its lines, each wider one going on in the next.  The texts fill
// fields, so that a "$" of a file name stays as it is.
void TellWhy() {
  constexpr std::size_t kWidth = 72, kLines = 24;
  std::vector<std::string_view> lines;
  for (const std::string& t : velkor::OpenFailure())
    for (std::size_t k = 0; k < t.size() && lines.size() < kLines; k += kWidth)
      lines.push_back(std::string_view(t).substr(k, kWidth));
  if (lines.empty()) return;
  for (const std::string_view l : lines) notika::MSGPUT(std::string(l.size(), '$'));
  for (const std::string_view l : lines) notika::MSGFTX(l);
  notika::MSGUSE(0);
}

}  // namespace

// ---- the records of the command -----------------------------------------------------

void RIFPUT(std::int32_t idx, std::string_view lsname, std::string_view prefix,
            std::string_view name, std::string_view date, std::int32_t& status) {
  const dbx::Fld fidx = dbx::Resolve("RIF.IDX");
  std::int32_t rec = -1;
  status = fidx.ok() ? 0 : 1;
  if (status == 0) ds::DSRECN(fidx.tab, rec, status);
  if (status != 0) return;
  dbx::PutInt(fidx, rec, idx);
  PutUsed(dbx::Resolve("RIF.LSN"), rec, lsname);
  dbx::PutText(dbx::Resolve("RIF.PRF"), rec, prefix, 80);
  dbx::PutText(dbx::Resolve("RIF.NAM"), rec, name, 80);
  dbx::PutText(dbx::Resolve("RIF.DAT"), rec, date, 72);
}

void SUPPUT(std::string_view name, std::int32_t type, std::int32_t index, std::string_view text,
            std::int32_t href, std::int32_t idir, std::string_view date, std::int32_t idx,
            std::int32_t& status) {
  const dbx::Fld fnam = dbx::Resolve("SUP.NAM");
  std::int32_t rec = -1;
  status = fnam.ok() ? 0 : 1;
  if (status == 0) ds::DSRECN(fnam.tab, rec, status);
  if (status != 0) return;
  PutUsed(fnam, rec, name);
  dbx::PutInt(dbx::Resolve("SUP.TYP"), rec, type);
  dbx::PutInt(dbx::Resolve("SUP.IDX"), rec, index);
  dbx::PutText(dbx::Resolve("SUP.TXT"), rec, text, 72);
  dbx::PutInt(dbx::Resolve("SUP.HIE"), rec, href);
  dbx::PutInt(dbx::Resolve("SUP.DDS"), rec, idir);
  dbx::PutText(dbx::Resolve("SUP.DAT"), rec, date, 72);
  dbx::PutInt(dbx::Resolve("SUP.RIF"), rec, idx);
}

void LSTPUT(std::string_view name, std::string_view text, std::int32_t type, std::int32_t cmp,
            std::int32_t nlc, std::span<const std::int32_t> irecs, std::int32_t& status) {
  const dbx::Fld fnam = dbx::Resolve("LST.NAM");
  std::int32_t rec = -1;
  status = fnam.ok() ? 0 : 1;
  if (status == 0) ds::DERECN(fnam.tab, rec, status);
  if (status != 0) return;
  dbx::PutText(fnam, rec, name, 16);
  dbx::PutText(dbx::Resolve("LST.TXT"), rec, text, 72);
  dbx::PutInt(dbx::Resolve("LST.TYP"), rec, type);
  dbx::PutInt(dbx::Resolve("LST.CMP"), rec, cmp);
  const std::size_t n = static_cast<std::size_t>(std::clamp<std::int32_t>(
      nlc, 0, static_cast<std::int32_t>(irecs.size())));
  std::vector<std::int32_t> recs(irecs.begin(), irecs.begin() + static_cast<std::ptrdiff_t>(n));
  dbx::PutDynInts(dbx::Resolve("LST.REC"), rec, recs);
  dbx::PutInt(dbx::Resolve("LST.USE"), rec, 0);
  dbx::PutInt(dbx::Resolve("LST.UTS"), rec, kcresf.lstuts);
}

// ---- the superelement list ---------------------------------------------------------

void SUPLST(std::int32_t& n, std::span<const int> hlist, std::vector<SupRow>& rows,
            std::int32_t& status) {
  status = 0;
  rows.clear();
  trx::Record r;
  auto fail = [&](std::string_view callee, int st) {
    ReadingError("SUPLST", callee, st);
    status = st != 0 ? st : -1;
    rows.clear();
    n = 0;
  };
  if (n <= 0) {
    const int st = trx::ReadRecord("IDENT", 1, r);
    if (st != 0) return fail("GRES73", st);
    SupRow row;
    row.key = 1;
    row.type = trx::IWord(r, 2);
    row.text.assign("First level superelement");
    rows.push_back(row);
    n = 1;
    return;
  }
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), hlist.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int h = hlist[i];
    const int st = trx::ReadRecord("HIERARCH", h, r);
    if (st != 0) return fail("GRES73", st);
    SupRow row;
    row.key = static_cast<std::int32_t>(i + 1);
    row.type = trx::IWord(r, 2);
    row.index = trx::IWord(r, 3);
    row.href = h;
    std::array<int, 75> route{};
    int nroute = 0, rst = 0;
    velkor::GRROUT(h, trx::IWord(r, 6), 0, route, nroute, rst);
    if (rst != 0) return fail("GRROUT", rst);
    // The route's integers, each after a blank, in a 150-character text
    // whose first character then tells whether the superelement can be
    // selected.
    std::string text;
    for (int k = 0; k < nroute && text.size() < 150; ++k) {
      text += ' ';
      text += *strlib::TxtFromInt(route[static_cast<std::size_t>(k)]);
    }
    text.resize(150, ' ');
    int iref = h, sst = 0;
    velkor::CSEL73(iref, sst);
    text[0] = sst == 0 ? '+' : '-';
    int none = 0;
    velkor::CSEL73(none, sst);
    row.text.assign(std::string_view(text).substr(0, 72));
    rows.push_back(row);
  }
  n = static_cast<std::int32_t>(rows.size());
}

void SUPPRI(std::span<SupRow> rows) {
  session::Blank();
  notika::MSGUSE(0);
  notika::MSGPUT("---------------------------------------------------------------");
  notika::MSGPUT("|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |");
  notika::MSGPUT("--------------------------------------------------------------|");
  notika::MSGUSE(0);
  notika::MSGPUT("|    S U P E R E L E M E N T                       | F I L E  |");
  notika::MSGPUT("|-------------------------------------------------------------|");
  notika::MSGPUT("|  Key   Type  Index  Text/Route                   |  Ref-Id  |");
  notika::MSGPUT("|-------------------------------------------------------------|");
  notika::MSGUSE(0);
  for (SupRow& row : rows) {
    notika::MSGPUT("|  $$$   $$$$   $$$   $$$$$$$$$$$$$$$$$$$$$$$$$$$$ |  $$$$    |");
    notika::MSGFIN(row.key);
    notika::MSGFIN(row.type);
    strlib::FText<3> index("N/A");
    if (row.index != 0) access::INTTXT(row.index, index.span(), 3);
    notika::MSGFTX(index.view());
    notika::MSGFTX(row.text.view().substr(0, 28));
    notika::MSGFIN(row.href);
    notika::MSGUSE(0);
    row.text2.assign("Unknown");
  }
  notika::MSGPUT("---------------------------------------------------------------");
  session::Blank();
  notika::MSGUSE(0);
}

// ---- the model transfer -------------------------------------------------------------

void KVCIMP(std::int32_t& status) {
  status = 0;
  std::int32_t conceptRead = 0;
  setlb::DAGEIC("CONCEPT READ", conceptRead);
  using Step = void (*)(std::int32_t&);
  const Step before[] = {KVCMAT, KVCSEC, KVCECC, KVCJNT, KVCPOS, KVCJTP, KVCMEM, KVCCHO};
  auto run = [&](Step step) {
    std::int32_t st = 0;
    step(st);
    if (st != 0) status = 1;
    return st == 0;
  };
  for (Step step : before)
    if (!run(step)) return;
  if (conceptRead == 1 && !run(KVSMEM)) return;
  run(KVCSET);
}

// ---- the callback ---------------------------------------------------------------------

namespace {

// The file work of one call, with the road every failure takes.
class Command {
 public:
  explicit Command(std::string_view action) : action_(action) {}

  void Run(int& status);

 private:
  // The error road: the report naming the callee, the entry directory
  // current again, status 1.
  void ErrorRoad(std::string_view callee, int st) {
    ReadingError("KCRESF", callee, st);
    Fail();
  }
  void Fail() {
    failed_ = true;
    restore_ = kcresf.entryDir;
  }
  void OnlyOneFile() {
    notika::MSGPUT("Only $$$ Results File may be connected to the database.");
    notika::MSGFIN(kMaxResultsFiles);
    notika::MSGPUT("The FILE OPEN command you have just issued is ignored");
    notika::MSGUSE(3);
    Fail();
  }
  void NoFileOpen() {
    notika::MSGPUT("No interface file is open.");
    notika::MSGPUT("Use command File Open to identify file.");
    notika::MSGUSE(3);
    Fail();
  }
  void NoResults() {
    session::Blank();
    notika::MSGPUT("Results File does not contain any Results");
    notika::MSGPUT("You cannot use this File");
    session::Blank();
    notika::MSGUSE(0);
    Fail();
  }

  void Prefill();
  void Open();
  bool HoldsModelAndResults();
  void List();
  void Interrogate();
  void Transfer();
  void TransferOne(const SupRow& row);
  // Removes directory IDIR when the file holds it and no SUP record names
  // it; false (the error road taken) when it cannot be removed.
  bool RemoveUnnamedDirectory(std::int32_t idir);
  void Loadset();
  void Closing();

  std::string_view action_;
  bool failed_ = false;
  bool stopped_ = false;  // done before the last step (status 0)
  bool newlyOpened_ = false;
  std::int32_t restore_ = 0;
  DerivedSettings before_;
  // The superelement transferred by this call, undone when its load set
  // fails.
  std::int32_t newDir_ = 0;
  std::int32_t supRecord_ = 0;
};

void Command::Prefill() {
  strlib::FText<80> prefix, name;
  setlb::DAGETC("FIL RIF PRFX", prefix.span());
  setlb::DAGETC("FIL RIF NAME", name.span());
  int st = 0;
  if (lorvix::XSPTXT("Prefix", prefix.view(), st) != 0) return ErrorRoad("XSPTXT", st);
  if (lorvix::XSPTXT("Name", name.view(), st) != 0) return ErrorRoad("XSPTXT", st);
  if (Has(action_, "Int+Upd")) {
    stopped_ = true;
    return;
  }
  if (Count("RIF.IDX") >= kMaxResultsFiles) OnlyOneFile();
}

// Whether the file's first superelement holds nodes, sections, elements
// and result cases; the file's selection is reset afterwards.
bool Command::HoldsModelAndResults() {
  int iref = 0, st = 0;
  velkor::CSEL73(iref, st);
  bool ok = st == 0;
  for (std::string_view group : kRequiredGroups) {
    if (!ok) break;
    int nrec = 0, nref = 0, gst = 0;
    std::array<int, 3> high{};
    velkor::GNRC73(group, nrec, high, nref, gst);
    ok = gst == 0 && nrec > 0;
  }
  int none = 0;
  velkor::CSEL73(none, st);
  return ok;
}

void Command::Open() {
  int st = 0;
  if (lorvix::XSGTXT("Prefix", kcresf.prefix.span(), st) != 0) return ErrorRoad("XSGTXT", st);
  if (lorvix::XSGTXT("Name", kcresf.name.span(), st) != 0) return ErrorRoad("XSGTXT", st);
  strlib::FText<72> format;
  if (lorvix::XSGALT("Format", format.span(), st) != 0) return ErrorRoad("XSGALT", st);
  // Only the interface-file kinds give an extension: the format text never
  // becomes part of the file name.
  const std::string_view kind = format.view().substr(0, 3);
  if (kind != "QIN" && kind != "QIF" && kind != "QIU") {
    notika::MSGPUT("Results file cannot be found");
    session::Blank();
    notika::MSGUSE(3);
    return Fail();
  }
  kcresf.ext.assign("." + std::string(kind));

  // A file registered already is not opened again.
  const dbx::Fld fidx = dbx::Resolve("RIF.IDX"), fprf = dbx::Resolve("RIF.PRF"),
                 fnam = dbx::Resolve("RIF.NAM");
  const std::vector<std::int32_t> rifs = Records("RIF.IDX");
  for (const std::int32_t rec : rifs) {
    const std::string prf = dbx::GetText(fprf, rec, 80), nam = dbx::GetText(fnam, rec, 80);
    if (prf != kcresf.prefix.view() || nam != kcresf.name.view()) continue;
    kcresf.fileIndex = dbx::GetInt(fidx, rec);
    notika::MSGPUT("The file $$$$$$$$$$$$$$$$ $$$$$$$$$$$$$$$$ is already open.");
    notika::MSGFTX(strlib::Trimmed(prf));
    notika::MSGFTX(strlib::Trimmed(nam));
    notika::MSGUSE(0);
    return;
  }
  if (static_cast<std::int32_t>(rifs.size()) >= kMaxResultsFiles) return OnlyOneFile();
  kcresf.fileIndex = static_cast<std::int32_t>(rifs.size()) + 1;
  strlib::FText<8> outcome("READ");
  velkor::OPEN73(kcresf.fileIndex, kcresf.prefix.trimmed(), kcresf.name.trimmed(),
                 kcresf.ext.trimmed(), outcome.span());
  const std::string_view result = outcome.trimmed();
  if (result == "ERROR") {
    TellWhy();
    notika::MSGPUT("Results file cannot be found");
    session::Blank();
    notika::MSGUSE(3);
    kcresf.fileIndex = 0;
    return Fail();
  }
  const bool usable = result == "RESULTS" && HoldsModelAndResults();
  if (!usable) {
    int e = 0;
    velkor::CLOS73(0, e);
    kcresf.fileIndex = 0;
    if (result == "EMPTY") {
      session::Blank();
      notika::MSGPUT("Results file is empty");
      notika::MSGPUT("Please try again");
      session::Blank();
      notika::MSGUSE(0);
      return Fail();
    }
    return NoResults();
  }
  newlyOpened_ = true;
}

void Command::List() {
  if (kcresf.entryDir > 1) {
    notika::MSGPUT("A Superelement is already present in database.");
    if (kcresf.interrogate) {
      notika::MSGUSE(0);
    } else {
      notika::MSGUSE(3);
      return Fail();
    }
  }
  if (Count("RIF.IDX") == 0 && kcresf.fileIndex == 0) return NoFileOpen();
  int none = 0, st = 0;
  velkor::CSEL73(none, st);
  if (st != 0) return ErrorRoad("CSEL73", st);
  std::vector<int> hlist(kMaxSuperelementKeys);
  int n = 0;
  velkor::GESLST(1, hlist, n, st);
  if (st != 0) return ErrorRoad("GESLST", st);
  std::int32_t rows = n, lst = 0;
  SUPLST(rows, std::span<const int>(hlist).first(static_cast<std::size_t>(std::max(n, 0))),
         kcresf.rows, lst);
  if (lst != 0) return ErrorRoad("SUPLST", lst);
  SUPPRI(kcresf.rows);
  kcresf.keys.clear();
  for (const SupRow& row : kcresf.rows)
    if (row.text.c[0] != '-') kcresf.keys.push_back(row.key);
}

void Command::Interrogate() {
  bool registered = false;
  const dbx::Fld fidx = dbx::Resolve("RIF.IDX");
  for (const std::int32_t rec : Records("RIF.IDX"))
    registered = registered || dbx::GetInt(fidx, rec) == kcresf.fileIndex;
  if (!registered) {
    int e = 0;
    velkor::CLOS73(0, e);
    if (e != 0) return ErrorRoad("CLOS73", e);
    kcresf.fileIndex = 0;
  }
  if (kcresf.entryDir > 1) {
    std::int32_t ihie = 0, st = 0;
    session::SELSUP(std::string_view(), ihie, st);
    if (st != 0) return ErrorRoad("CSEL73", st);
  }
}

void Command::Transfer() {
  kcresf.fileIndex = Count("RIF.IDX");
  if (kcresf.fileIndex == 0) return NoFileOpen();
  if (kcresf.entryDir > 1) {
    notika::MSGPUT("A Superelement is already present in database.");
    notika::MSGUSE(3);
    return Fail();
  }
  std::vector<std::int32_t> batch;
  int st = 0;
  if (kcresf.all) {
    batch = kcresf.keys;
  } else {
    // The list gives one key, or a vector of them.
    std::int32_t key = 0;
    const auto kind = lorvix::LxAiGetType(std::string("Super"));
    st = 1;
    if (kind && *kind == "IVC") st = -2;
    else if (kind && *kind != "UND") lorvix::XSGINT("Super", key, st);
    if (st == 0) {
      batch.push_back(key);
    } else if (st != 1) {
      std::vector<std::int32_t> keys(kMaxSuperelementKeys);
      int nval = 0;
      if (lorvix::XSGIVC("Super", keys, kMaxSuperelementKeys, nval, st) != 0 && st != 1)
        return ErrorRoad("XSGIVC", st);
      batch.assign(keys.begin(), keys.begin() + std::clamp(nval, 0, kMaxSuperelementKeys));
    }
    if (!batch.empty()) {
      strlib::FText<16> name;
      lorvix::XSGTXT("SupNam", name.span(), st);
      if (st != 0 && st != 1) return ErrorRoad("XSGTXT", st);
      kcresf.supName = name;
    }
  }
  // The database holds one superelement: a batch would give every SUP
  // record of it the one name the command holds.
  if (batch.size() > 1) {
    notika::MSGPUT("Only ONE superelement may be transferred at a time.");
    notika::MSGPUT("Please select ONE superelement to transfer.");
    notika::MSGUSE(1);
    return Fail();
  }
  if (batch.empty() || kcresf.supName.blank()) {
    notika::MSGPUT("Superelement is undefined.");
    notika::MSGPUT("Please select superelement to transfer.");
    notika::MSGUSE(1);
    return Fail();
  }
  const std::int32_t key = batch.front();
  const auto row = std::find_if(kcresf.rows.begin(), kcresf.rows.end(),
                                [&](const SupRow& r) { return r.key == key; });
  int iref = row != kcresf.rows.end() ? row->href : 0;
  st = row != kcresf.rows.end() ? 0 : velkor::kRsNotFound;
  if (st == 0) velkor::CSEL73(iref, st);
  if (st == velkor::kRsNotFound) {
    notika::MSGPUT("Selected Superelement with key $$$ does not exist in QIN file");
    notika::MSGFIN(key);
    notika::MSGUSE(2);
  }
  if (st != 0) return Fail();
  TransferOne(*row);
  if (failed_) return;
  restore_ = newDir_;
  session::Blank();
  notika::MSGPUT("Your current superelement is......... : $$$$$$$$$$$$$$$$");
  notika::MSGFTX(kcresf.supName.view());
  notika::MSGUSE(0);
}

bool Command::RemoveUnnamedDirectory(std::int32_t idir) {
  // A program stopped during a transfer leaves the superelement directory
  // it had saved, with no SUP record naming it: no model of it can be used,
  // and it stands in the way of the directory the transfer makes now.
  std::int32_t defined = -1, mxdir = 0, e = 0;
  strlib::FText<80> title;
  ds::DSDIRI(session::kvunit.dbunit, idir, title.span(), defined, mxdir, e);
  if (e != 0 || defined != 0) return true;
  const dbx::Fld dds = dbx::Resolve("SUP.DDS");
  for (const std::int32_t rec : Records("SUP.DDS"))
    if (dbx::GetInt(dds, rec) == idir) return true;
  std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
  ds::DSDIRO(session::kvunit.dbunit, idir, ds::JOLDRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
  if (e == 0) ds::DSDIRS(session::kvunit.dbunit, idir, 5, e);
  SetDir(1);
  if (e != 0) {
    ErrorRoad("DSDIRS", e);
    return false;
  }
  notika::MSGPUT("Superelement directory $$ of an interrupted transfer removed");
  notika::MSGFIN(idir);
  notika::MSGUSE(0);
  return true;
}

void Command::TransferOne(const SupRow& row) {
  const std::int32_t idir = 2;
  session::Blank();
  notika::MSGPUT("Transferring Geometry of Superelement $$$$$$$$$$$$$$$$");
  notika::MSGFTX(kcresf.supName.view());
  session::Blank();
  notika::MSGUSE(0);
  const std::int32_t supsBefore = Count("SUP.NAM");
  // A failure after the directory exists removes it again, so that no
  // half-made superelement stays in the database.
  auto removeDirectory = [&] {
    SetDir(1);
    std::int32_t e = 0;
    ds::DSDIRS(session::kvunit.dbunit, idir, 5, e);
    SetDir(supsBefore + 1);
    before_.Restore();
  };
  auto stepFailed = [&](std::string_view callee, std::int32_t st) {
    if (st == 0) return false;
    removeDirectory();
    ErrorRoad(callee, st);
    restore_ = supsBefore + 1;
    return true;
  };
  std::int32_t e = 0;
  if (!RemoveUnnamedDirectory(idir)) return;
  strlib::FText<80> title(kSuperelementTitle);
  std::int32_t mxtab = kSupTables, mxfld = kSupFields, msdir = kSupDynamicWords;
  ds::DSDIRO(session::kvunit.dbunit, idir, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
  if (e != 0) {
    SetDir(1);
    return ErrorRoad("DSDIRO", e);
  }
  ds::DEDIDT(e);
  if (stepFailed("DEDIDT", e)) return;
  ds::DEDYDT(e);
  if (stepFailed("DEDYDT", e)) return;
  session::KVIUST(e);
  if (stepFailed("KVIUST", e)) return;
  ds::DSDIRU(session::kvunit.dbunit, idir, 0, 0, e);
  if (stepFailed("DSDIRU", e)) return;
  ds::DEDCID(e);
  if (stepFailed("DEDCID", e)) return;

  KVCIMP(e);
  if (e != 0) {
    removeDirectory();
    Fail();
    restore_ = supsBefore + 1;
    return;
  }
  // The superelement's tables are saved whole before any record or setting
  // of the common directory names it: a program stopped at any moment then
  // leaves the whole model, or a directory that no SUP record names, which
  // the next transfer removes.  Without this save the common directory,
  // saved first at the end, could name a superelement whose tables never
  // reached the file.
  ds::DSDIRS(session::kvunit.dbunit, idir, 2, e);
  if (stepFailed("DSDIRS", e)) return;
  SetDir(1);
  SupRow done = row;
  done.name = kcresf.supName;
  done.text.assign("NONE");
  done.text2.assign("UNKNOWN");
  const std::vector<std::int32_t> sups = Records("SUP.NAM");
  SUPPUT(done.name.view(), done.type, done.index, done.text.view(), done.href, idir,
         done.text2.view(), kcresf.fileIndex, e);
  if (stepFailed("SUPPUT", e)) return;
  for (const std::int32_t rec : Records("SUP.NAM"))
    if (std::find(sups.begin(), sups.end(), rec) == sups.end()) supRecord_ = rec;
  newDir_ = idir;
  setlb::DACHTC("SUPERELEMENT", done.name.view());
  notika::MSGPUT("Transfer of Superelement Geometry Completed");
  session::Blank();
  notika::MSGUSE(0);
}

void Command::Loadset() {
  SetDir(1);
  const dbx::Fld fidx = dbx::Resolve("RIF.IDX"), flsn = dbx::Resolve("RIF.LSN");
  std::int32_t rif = -1;
  std::string lsnBefore;
  for (const std::int32_t rec : Records("RIF.IDX"))
    if (dbx::GetInt(fidx, rec) == kcresf.fileIndex) rif = rec;
  if (rif > 0) {
    lsnBefore = dbx::GetText(flsn, rif, 16);
    PutUsed(flsn, rif, kcresf.loadset.view());
  }
  const std::vector<std::int32_t> resBefore = Records("RES.NAM");
  std::int32_t nlc = 0, st = 0;
  std::vector<std::int32_t> irecs;
  KVCLCS(kcresf.fileIndex, nlc, irecs, st);
  if (st == 0) {
    LSTPUT(kcresf.loadset.view(), kcresf.text.view(), 0, 0, nlc, irecs, st);
    if (st != 0) {
      notika::MSGPUT("The loadset $$$$$$$$$$$$$$$$ could not be stored in the database.");
      notika::MSGFTX(kcresf.loadset.view());
      trx::CallLine("KCRESF", "LSTPUT", st);
      notika::MSGUSE(3);
    }
  }
  if (st != 0) {
    // The load cases of a load set that did not transfer whole go again,
    // and so does the superelement of the same command.
    SetDir(1);
    const dbx::Fld res = dbx::Resolve("RES.NAM");
    for (const std::int32_t rec : Records("RES.NAM"))
      if (std::find(resBefore.begin(), resBefore.end(), rec) == resBefore.end())
        ds::DERECD(res.tab, rec);
    if (rif > 0) PutUsed(flsn, rif, lsnBefore);
    if (newDir_ > 0) {
      if (supRecord_ > 0) ds::DSRECD(dbx::Resolve("SUP.NAM").tab, supRecord_);
      std::int32_t e = 0;
      ds::DSDIRS(session::kvunit.dbunit, newDir_, 5, e);
      newDir_ = 0;
      notika::MSGPUT("Therefore..................Superelement ignored");
      notika::MSGUSE(0);
    }
    before_.Restore();
    return Fail();
  }
  std::int32_t dst = 0;
  DIRLCS(dst);
  setlb::DACHTC("LOADSET", kcresf.loadset.view());
  notika::MSGPUT("Your current loadset is.............. : $$$$$$$$$$$$$$$$");
  notika::MSGFTX(kcresf.loadset.view());
  session::Blank();
  notika::MSGUSE(0);
}

void Command::Closing() {
  notika::MSGPUT("----------------------------------------");
  notika::MSGPUT("I M P O R T A N T  I N F O R M A T I O N");
  notika::MSGPUT("----------------------------------------");
  notika::MSGUSE(0);
  session::Blank();
  notika::MSGPUT("Materials transferred has been assigned a default yield if not");
  notika::MSGPUT("defined on the MISOSEL card. The following commands are useful");
  notika::MSGUSE(0);
  notika::MSGPUT("PRINT MATERIAL PROPERTY * (The * means all materials)");
  notika::MSGPUT("CHANGE MATERIAL <mat-name> YIELD-STRENGTH");
  notika::MSGUSE(0);
  session::Blank();
  notika::MSGPUT("For other defaults use: PRINT MEMBER & PRINT JOINT commands");
  notika::MSGUSE(0);
  session::Blank();
  notika::MSGUSE(0);
}

void Command::Run(int& status) {
  session::GETDIR(kcresf.entryDir);
  restore_ = kcresf.entryDir;
  SetDir(1);
  before_.Take();
  auto go = [&] { return !failed_ && !stopped_; };
  if (kcresf.prefill) Prefill();
  if (go() && (kcresf.open || kcresf.interrogate)) Open();
  if (go() && kcresf.open && newlyOpened_) {
    std::int32_t st = 0;
    RIFPUT(kcresf.fileIndex, "NONE", kcresf.prefix.view(), kcresf.name.view(), kUnknownDate, st);
    if (st != 0) {
      int e = 0;
      velkor::CLOS73(0, e);
      kcresf.fileIndex = 0;
      ErrorRoad("RIFPUT", st);
    } else {
      notika::MSGPUT("Use command FILE TRANSFER in order to select ONE superelement");
      notika::MSGUSE(0);
    }
  }
  if (go() && (kcresf.open || kcresf.interrogate)) {
    // The file opened, or was open already: it is the one to offer next.
    setlb::DACHTC("FIL RIF PRFX", kcresf.prefix.view());
    setlb::DACHTC("FIL RIF NAME", kcresf.name.view());
    setlb::DACHTC("FIL RIF EXT ", kcresf.ext.view());
  }
  if (go() && kcresf.list) List();
  // An interrogation puts the results files back as it found them also when
  // its list could not be read: a file left open here would stay the input
  // file under the index the next Open uses.
  if (kcresf.interrogate && !stopped_ && kcresf.fileIndex != 0) Interrogate();
  if (go() && (kcresf.loadsetSwitch || kcresf.connect)) {
    int st = 0;
    if (lorvix::XSGTXT("Loadset", kcresf.loadset.span(), st) != 0) ErrorRoad("XSGTXT", st);
    else if (lorvix::XSGTXT("Text", kcresf.text.span(), st) != 0) ErrorRoad("XSGTXT", st);
  }
  if (go() && kcresf.transfer) Transfer();
  if (go() && kcresf.loadsetSwitch) Loadset();
  if (go() && kcresf.transfer) Closing();
  std::int32_t st = 0;
  session::SETDIR(restore_, st);
  status = failed_ ? 1 : st;
}

// The switches and the menu's flag changes of an action text: the first
// row of the table whose tokens the text contains.
enum class Kind { kFill, kRefused, kWork };

Kind Classify(std::string_view a) {
  Kcresf& s = kcresf;
  if (Has(a, "Opn+Upd") || Has(a, "Int+Upd") || Has(a, "Rea+Upd") || Has(a, "Con+Upd")) {
    s.prefill = true;
  } else if (Has(a, "Opn+Acc")) {
    s.open = true;
    s.setFlags = {"QinTran"};
    s.clearFlags = {"QinOpen", "QinInt"};
    s.openDialog = true;
  } else if (Has(a, "Rea+Acc")) {
    s.open = s.transfer = s.loadsetSwitch = s.all = true;
  } else if (Has(a, "Rea+Sal+Acc")) {
    s.transfer = s.loadsetSwitch = true;
  } else if (Has(a, "Rea+Sel+Upd")) {
    s.open = s.list = true;
  } else if (Has(a, "Rea+Sel+Sup+Fil")) {
    return Kind::kFill;
  } else if (Has(a, "Rea+Sel+Acc")) {
    s.transfer = s.loadsetSwitch = true;
  } else if (Has(a, "Tra+Upd")) {
    s.list = true;
  } else if (Has(a, "Tra+Sup+Fil")) {
    return Kind::kFill;
  } else if (Has(a, "Tra+Acc")) {
    // Transfer stays offered: a second one is refused with its message,
    // which tells that the database holds its one superelement.
    s.transfer = s.loadsetSwitch = true;
    s.setFlags = {"Model"};
  } else if (Has(a, "Con+Acc") || Has(a, "Con+Loa+Acc")) {
    s.open = s.loadsetSwitch = s.connect = true;
  } else if (Has(a, "Int+Acc")) {
    s.interrogate = s.list = true;
  } else {
    return Kind::kRefused;
  }
  return Kind::kWork;
}

void HandFlags(std::string_view ident, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string texts;
  for (const std::string& n : names) texts += std::string(strlib::FText<12>(n).view());
  int nstored = 0, st = 0;
  lorvix::XSPTVC(ident, texts, 12, static_cast<int>(names.size()), nstored, st);
}

}  // namespace

void KcresfResetForTest() { kcresf = Kcresf{}; }

void KCRESF(std::string_view action, int& status) {
  status = 0;
  Kcresf& s = kcresf;
  s.prefill = s.open = s.transfer = s.loadsetSwitch = s.interrogate = s.connect = s.all =
      s.list = false;
  s.openDialog = false;
  s.fileIndex = 0;
  s.setFlags.clear();
  s.clearFlags.clear();
  const std::string_view act = strlib::Trimmed(action);
  switch (Classify(act)) {
    case Kind::kFill: {
      int nstored = 0, st = 0;
      if (lorvix::XSPIVC("Super", s.keys, static_cast<int>(s.keys.size()), nstored, st) != 0) {
        ReadingError("KCRESF", "XSPIVC", st);
        status = 1;
      }
      return;
    }
    case Kind::kRefused:
      notika::MSGPUT("Sorry, feature not implemented");
      notika::MSGPUT("Action code : $$$$$$$$$$$$$$$$$$$$");
      notika::MSGFTX(act);
      session::Blank();
      notika::MSGUSE(1);
      status = 1;
      return;
    case Kind::kWork:
      break;
  }
  Command(act).Run(status);
  if (status != 0) {
    // The analysis state that the load-case step handed over belongs to a
    // load set that was undone.
    int st = 0;
    lorvix::XSUNDF("SetAppState", st);
    return;
  }
  HandFlags("SetAppFlag", s.setFlags);
  HandFlags("ClrAppFlag", s.clearFlags);
  // In line mode the user types the next command himself: the Transfer
  // dialog is opened for him only by the window front end.
  if (s.openDialog && lorvix::startState.mainWindowExists) {
    int st = 0;
    lorvix::XSPTXT("OpenDialog", "Transfer", st);
  }
}

}  // namespace kolvanter::transfer
