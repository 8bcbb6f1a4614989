// Creation and change of wave statistics: the records of table WST that
// describe the long-term sea states of the fatigue runs.  Four kinds:
//   "SCATTER"           cells of Hs and Tz, each with a probability;
//   "ISSC-SCATTER"      cells of Hs and T1;
//   "ALL-PARAM-SCATTER" cells of the six Ochi-Hubble parameters (swell and
//                       wind sea: Hs, Tp, shape), the swell's Hs and Tp in
//                       HSI and TZI, the other four in the cell's own shape
//                       function "PDOH<n>" of table FUN;
//   "NORDENSTROM"       the 215 parameters of a Nordenstrom long-term
//                       model, no cells.
// The cell kinds keep in PAR the numbers of distinct Hs and period values
// and the total of the input (probabilities as entered, or occurrences);
// SPC and SPR name each cell's spectrum shape and spreading function.
//
// A change is stored against the record the name stands for; what the
// change dialog remembered at the selection of a name (the record, its
// number of cells and its input kind) is taken again from that record when
// another name is stored.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ds/src/dsdyn.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

constexpr std::size_t kName = 8;
constexpr int kCells = 625;
// With 20 rows of five values the last weather value is par[114], inside the kNordPar values of
// the record.
constexpr int kRows = 20;
constexpr int kNordPar = 215;

// kTypes, kKinds and kStates run in parallel. KeyIndex gives the one-based position in kTypes, and
// that number selects the stored type text and the dialog state, so an entry moved in one table
// must move in all three.
constexpr std::string_view kTypes[] = {"Scatter Diagram", "ISSC Scatter Diagram", "Nordenstrom",
                                       "All Param Scatter"};
constexpr std::string_view kKinds[] = {"SCATTER", "ISSC-SCATTER", "NORDENSTROM",
                                       "ALL-PARAM-SCATTER"};
constexpr std::string_view kStates[] = {"ScatDia", "IsscScat", "NordS", "AllParScat"};
// The spelling of the second entry is also what goes into WST.INP and what InputOf, Load and
// StoreCells compare with. Changed here alone, occurrence input would be handled as probabilities.
constexpr std::string_view kInputs[] = {"Probability", "Occurence"};
constexpr std::string_view kTzDis[] = {"Normal", "Log Normal"};
constexpr std::string_view kWeather[] = {"Tv", "ProTv", "H0", "HcH0", "Gamma"};

// Dialog columns of a cell kind: the real columns, then the probability
// (real) or the occurrence (integer) column, and the input alternative.
struct Columns {
  std::vector<std::string_view> prob, occ;
  std::string_view input;
};
// The last column of each list is the probability or occurrence, the first two are Hs and period.
// Kind 3 has no cells and does not reach the default branch, because Load and Store handle it
// apart. The tables are static, so the returned reference stays valid.
const Columns& ColumnsOf(int kind) {
  static const Columns kScatter{{"ProHs", "ProTz", "Prob"}, {"OccHs", "OccTz", "Occur"}, "Input"};
  static const Columns kIssc{{"IProHs", "IProT1", "IProb"}, {"IOccHs", "IOccT1", "IOccur"},
                             "IInput"};
  static const Columns kAll{{"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw", "AProb"},
                            {"OHss", "OTps", "OShs", "OHsw", "OTpw", "OShw", "AOcc"},
                            "InpSpc"};
  return kind == 1 ? kScatter : kind == 2 ? kIssc : kAll;
}

struct Wst {
  cmd::Fld nam = cmd::Field("WST.NAM"), txt = cmd::Field("WST.TXT"), typ = cmd::Field("WST.TYP"),
           par = cmd::Field("WST.PAR"), hsi = cmd::Field("WST.HSI"), tzi = cmd::Field("WST.TZI"),
           prb = cmd::Field("WST.PRB"), spc = cmd::Field("WST.SPC"), spr = cmd::Field("WST.SPR"),
           asp = cmd::Field("WST.ASP"), inp = cmd::Field("WST.INP");
  cmd::Fld fnam = cmd::Field("FUN.NAM"), fpar = cmd::Field("FUN.PAR"),
           ftyp = cmd::Field("FUN.TYP");
};

// Load and Store both ask here, so that a reserved name is refused at storing even when it was not
// selected through Load.
bool Reserved(std::string_view name) {
  return strlib::EqualFixed(name, "RYX-NA") || strlib::EqualFixed(name, "RYX-WW");
}

void ReportReserved(std::string_view name) {
  notika::MSGPUT(strlib::Trimmed(name));
  notika::MSGADT(1, "scatter can not be changed.");
  notika::MSGUSE(2);
}

// Kind from the stored type: 1 to 4 as the option texts; another text is
// taken as the all-parameter kind.
int KindOf(std::string_view type) {
  for (int k = 1; k <= 3; ++k)
    if (strlib::EqualFixed(type, kKinds[k - 1])) return k;
  return 4;
}

// The input kind of a record: its INP text, else occurrences when the
// total of the input is above 10.
std::string InputOf(const Wst& w, std::int32_t rec) {
  const std::string inp(strlib::Trimmed(cmd::GetText(w.inp, rec, 20)));
  if (inp == "Occurence" || inp == "Probability") return inp;
  const std::vector<float> par = cmd::GetReals(w.par, rec, 3);
  // The comparison is strict: a total of 10 counts as probability, 11 as occurrences. A PAR with
  // fewer than three values gives probability.
  return par.size() >= 3 && par[2] > 10.0f ? "Occurence" : "Probability";
}

// Takes over the three values that StoreCells relies on for a change. The number of cells is the
// length of the HSI column, with a negative answer raised to 0.
void Remember(const Wst& w, std::int32_t rec) {
  std::int32_t n = 0;
  ds::DEDYNV(w.hsi.tab, rec, w.hsi.fld, n);
  efcmds.wstRec = rec;
  efcmds.wstCells = std::max(n, 0);
  efcmds.wstInput = InputOf(w, rec);
}

// The number of the PDOH function NAME, 0 when it has none.
std::int32_t PdohNumber(std::string_view name) {
  const std::string_view t = strlib::Trimmed(name);
  // PDOH12 yields 12, while PDOH alone and PDOH1A yield 0. A result of 0 leaves the largest number
  // found in StoreCells as it is.
  if (t.size() < 5 || t.substr(0, 4) != "PDOH") return 0;
  std::int32_t v = 0;
  for (char ch : t.substr(4)) {
    if (ch < '0' || ch > '9') return 0;
    v = v * 10 + (ch - '0');
  }
  return v;
}

// ---- load for change -----------------------------------------------------------------

void Load(const Wst& w, int& status) {
  // Fills the change dialog from the record of the name. Once a put fails, ok stays false, the
  // remaining puts are skipped and status becomes 1.
  std::string name;
  if (!cmd::GetTxt("Name", name, kName)) {
    status = 1;
    return;
  }
  const std::int32_t rec = cmd::FindName(w.nam, name, kName);
  if (rec == -1) {
    notika::MSGPUT("Wave statistics");
    notika::MSGADT(1, strlib::Trimmed(name));
    notika::MSGADT(1, "does not exists");
    notika::MSGUSE(2);
    lorvix::XSNWTR(1);
    status = 1;
    return;
  }
  const std::string text = cmd::GetText(w.txt, rec, 72);
  const std::vector<float> par = cmd::GetReals(w.par, rec, kNordPar);
  const std::string type = cmd::GetText(w.typ, rec, 17);
  if (Reserved(name)) {
    ReportReserved(name);
    status = 1;
    return;
  }
  const int kind = KindOf(type);
  bool states[6] = {kind == 1, kind == 2, kind == 3, kind == 4, false, false};
  bool ok = cmd::PutTxt("Name", name) && cmd::PutTxt("Descr", text) &&
            cmd::PutTxt("Type", kTypes[kind - 1]);
  // Zero-based access to PAR, at(2) being PAR(3). A record with fewer values than expected gives 0
  // instead of a read past the end.
  const auto at = [&](std::size_t i) { return i < par.size() ? par[i] : 0.0f; };
  if (ok && kind != 3) {
    Remember(w, rec);
    const std::vector<float> hs = cmd::GetDynReals(w.hsi, rec, kCells);
    const std::vector<float> tz = cmd::GetDynReals(w.tzi, rec, kCells);
    const std::vector<float> prb = cmd::GetDynReals(w.prb, rec, kCells);
    std::vector<std::vector<float>> cols{hs, tz};
    if (kind == 4) {
      std::vector<std::vector<float>> shape(4, std::vector<float>(hs.size(), 0.0f));
      const std::vector<std::string> spc = cmd::GetDynTexts(w.spc, rec, kName, kCells);
      for (std::size_t i = 0; i < hs.size() && i < spc.size(); ++i) {
        // The first value of a shape function is its own number, so the four dialog columns start
        // at its second value. They follow the order of ColumnsOf from the third column on.
        const std::vector<float> p = cmd::GetReals(w.fpar, cmd::FindName(w.fnam, spc[i], kName), 5);
        for (std::size_t k = 0; k < 4; ++k) shape[k][i] = k + 1 < p.size() ? p[k + 1] : 0.0f;
      }
      cols.insert(cols.end(), shape.begin(), shape.end());
    }
    const bool occurrence = efcmds.wstInput == "Occurence";
    const Columns& c = ColumnsOf(kind);
    const auto& idents = occurrence ? c.occ : c.prob;
    for (std::size_t k = 0; ok && k < cols.size(); ++k) ok = cmd::PutRealVec(idents[k], cols[k]);
    if (ok && occurrence) {
      // Occurrences are stored as fractions of their sum: with a total of 200 in PAR(3), a stored
      // 0.15 is shown as 30. Rounding removes the small error of the float division.
      std::vector<std::int32_t> occ;
      for (float p : prb) occ.push_back(cmd::Nint(p * at(2)));
      ok = cmd::PutIntVec(idents.back(), occ);
    } else if (ok) {
      ok = cmd::PutRealVec(idents.back(), prb);
    }
    states[4] = !occurrence;
    states[5] = occurrence;
  } else if (ok) {
    efcmds.wstRec = rec;
    // The row count is clamped before it drives the loop. Row 2, counted from 0, starts at 15 + 5
    // * 2 = 25 with Tv and ends at 29 with Gamma.
    const std::int32_t ntv = std::clamp(cmd::Nint(at(3)), 0, kRows);
    for (std::size_t k = 0; ok && k < 5; ++k) {
      std::vector<float> col;
      for (std::int32_t r = 0; r < ntv; ++r) col.push_back(at(15 + 5 * static_cast<std::size_t>(r) + k));
      ok = cmd::PutRealVec(kWeather[k], col);
    }
    // Clamped because it indexes kTzDis, which has two entries.
    const std::int32_t dis = std::clamp(cmd::Nint(at(6)), 0, 1);
    ok = ok && cmd::PutInt("NTz", cmd::Nint(at(5))) && cmd::PutTxt("TzDis", kTzDis[dis]) &&
         cmd::PutInt("NSD", cmd::Nint(at(7))) && cmd::PutReal("AT", at(12)) &&
         cmd::PutReal("BT", at(13)) && cmd::PutReal("Cond", at(14)) &&
         cmd::PutInt("NHs", cmd::Nint(at(4))) && cmd::PutReal("MaxHs", at(8)) &&
         cmd::PutReal("AH", at(9)) && cmd::PutReal("BH", at(10)) && cmd::PutReal("Steep", at(11));
    states[4] = states[5] = true;
  }
  static constexpr std::string_view kInputStates[] = {"InpProb", "InpOccu"};
  for (int i = 0; ok && i < 6; ++i)
    ok = cmd::SetState(i < 4 ? kStates[i] : kInputStates[i - 4], states[i]);
  if (!ok) status = 1;
}

// ---- store of the cell kinds ------------------------------------------------------------

void StoreCells(const Wst& w, int kind, bool create, std::string_view name,
                std::string_view descr, int& status) {
  // Dialog input is read and checked before any record changes. An unchanged number of cells
  // updates the record in place; otherwise a new record is written and, on a change, the old one
  // removed. For a change, efcmds must already describe the record of this name, which Store sees
  // to.
  const std::string_view type = kKinds[kind - 1];
  std::string asp;
  if (kind == 4) {
    if (!cmd::GetTxt("SpcTyp", asp, 20) || strlib::Trimmed(asp) != "Ochi Hubble") {
      status = 1;
      return;
    }
  }
  const Columns& c = ColumnsOf(kind);
  std::string input;
  if (create) {
    std::string alt;
    if (!cmd::GetTxt(c.input, alt, 20)) {
      status = 1;
      return;
    }
    const int k = cmd::KeyIndex(alt, kInputs);
    if (k < 1) {
      status = 1;
      return;
    }
    input = kInputs[k - 1];
  } else {
    // On a change the input kind is the remembered one, not a dialog choice, because Load put its
    // values into the columns of that kind.
    input = efcmds.wstInput == "Occurence" ? "Occurence" : "Probability";
  }
  const bool occurrence = input == "Occurence";
  const auto& idents = occurrence ? c.occ : c.prob;
  std::vector<std::vector<float>> cols(idents.size() - 1);
  for (std::size_t k = 0; k + 1 < idents.size(); ++k)
    if (!cmd::GetRealVec(idents[k], cols[k], kCells)) {
      status = 1;
      return;
    }
  std::vector<float> prob;
  std::vector<std::int32_t> occ;
  if (!(occurrence ? cmd::GetIntVec(idents.back(), occ, kCells)
                   : cmd::GetRealVec(idents.back(), prob, kCells))) {
    status = 1;
    return;
  }
  const std::size_t n = occurrence ? occ.size() : prob.size();
  float total = 0.0f;
  if (occurrence) {
    std::int32_t sum = 0;
    for (std::int32_t o : occ) sum += o;
    total = static_cast<float>(sum);
  } else {
    for (float p : prob) total += p;
  }
  // Occurrences that sum to 0 give no probabilities.
  if (n == 0 || (occurrence && total == 0.0f)) {
    notika::MSGPUT(n == 0 ? "No cells in the diagram specified. The"
                          : "The occurrences of the diagram sum to 0. The");
    notika::MSGPUT("scatter diagram is not stored");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  // The probability or occurrence column sets the number of cells. Shorter columns are filled with
  // 0 and longer ones cut, so that the later loops may index all of them up to n.
  for (auto& col : cols) col.resize(n, 0.0f);
  // Occurrences 30, 50 and 120 have the total 200 and become 0.15, 0.25 and 0.6. The total goes
  // into PAR(3), where Load needs it to recover the counts.
  if (occurrence)
    for (std::int32_t o : occ) prob.push_back(static_cast<float>(o) / total);
  const std::int32_t old = efcmds.wstCells;
  const bool sameCount = !create && static_cast<std::int32_t>(n) == old;
  // Shape functions of the all-parameter kind: numbered after the largest
  // number in use, so that no live name is taken twice.
  std::vector<std::string> oldSpc, oldSpr;
  if (!create) {
    // Read before anything is deleted or rewritten: the shape names tell which functions to reuse
    // or delete, and the spreading names are carried over to the new cells.
    oldSpc = cmd::GetDynTexts(w.spc, efcmds.wstRec, kName, kCells);
    oldSpr = cmd::GetDynTexts(w.spr, efcmds.wstRec, kName, kCells);
  }
  std::int32_t first = 0;
  if (kind == 4 && !sameCount) {
    std::int32_t count = 0, largest = 0;
    const std::string names = cmd::Names("FUN.NAM", "WAV-SHA-OCHIHUBB", 1000, kName, count);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string fn = names.substr(static_cast<std::size_t>(i) * kName, kName);
      // Functions of this record's old cells do not count, since they are deleted below before new
      // ones are made. If this record holds PDOH4 to PDOH6 and the others end at PDOH3, numbering
      // starts again at 4.
      const bool going = std::find_if(oldSpc.begin(), oldSpc.end(), [&](const std::string& s) {
                           return strlib::EqualFixed(s, fn);
                         }) != oldSpc.end();
      if (!going) largest = std::max(largest, PdohNumber(fn));
    }
    first = largest + 1;
    // The last number needed is first + n - 1: with first at 9375, 625 cells just fit. PDOH9999
    // also fills the 8 characters of a name, so a fifth digit has no room.
    if (first + static_cast<std::int32_t>(n) - 1 > 9999) {
      notika::MSGPUT("No free names of spectrum shape functions PDOH1 ... PDOH9999. The");
      notika::MSGPUT("scatter diagram is not stored");
      notika::MSGUSE(2);
      status = 1;
      return;
    }
  }
  // Probability input: the total is shown whatever it is.
  if (!occurrence) {
    // The sum is reported but not used for scaling; the probabilities are stored as entered.
    notika::MSGPUT(kind == 4 ? "Total probability of all parameter scatter"
                             : "Total probability of scatter diagram");
    notika::MSGADT(1, strlib::Trimmed(name));
    notika::MSGADT(1, "is: $$$$$$G$$$");
    notika::MSGFRE(total);
    notika::MSGUSE(0);
  }
  // Classes of Hs and of the period: values within 0.001 of an open class
  // join it.
  const auto classes = [n](const std::vector<float>& v) {
    // A class is represented by its first value, so the count can depend on the input order. 1.0,
    // 1.0008, 1.0016 gives two classes, as the third value is 0.0016 from the first; 1.0008, 1.0,
    // 1.0016 gives one.
    std::vector<float> open;
    for (std::size_t i = 0; i < n; ++i)
      if (std::none_of(open.begin(), open.end(),
                       [&](float o) { return std::abs(v[i] - o) <= 0.001f; }))
        open.push_back(v[i]);
    return static_cast<float>(open.size());
  };
  const float par[3] = {classes(cols[0]), classes(cols[1]), total};

  std::int32_t rec = efcmds.wstRec;
  if (!sameCount) {
    // The old functions go before the new ones are named, because the numbering above may hand out
    // their numbers again. A name that is no longer found is passed over.
    if (!create && kind == 4)
      for (std::size_t i = 0; i < oldSpc.size() && static_cast<std::int32_t>(i) < old; ++i) {
        const std::int32_t f = cmd::FindName(w.fnam, oldSpc[i], kName);
        if (f != -1) ds::DERECD(w.fnam.tab, f);
      }
    rec = cmd::NewRecord(w.nam, w.par, 3);
    if (rec == -1) {
      status = 1;
      return;
    }
  }
  cmd::PutText(w.nam, rec, name, kName);
  cmd::PutText(w.txt, rec, descr, 72);
  cmd::PutText(w.typ, rec, type, 17);
  if (kind == 4) cmd::PutText(w.asp, rec, asp, 20);
  cmd::PutText(w.inp, rec, input, 20);
  cmd::PutReals(w.par, rec, par);
  cmd::PutDynReals(w.hsi, rec, cols[0]);
  cmd::PutDynReals(w.tzi, rec, cols[1]);
  cmd::PutDynReals(w.prb, rec, prob);
  std::vector<std::string> spc(n), spr(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (kind == 4) {
      std::string fn;
      std::int32_t frec = -1;
      if (sameCount && i < oldSpc.size()) {
        fn = oldSpc[i];
        frec = cmd::FindName(w.fnam, fn, kName);
      }
      // A function found through its old name keeps its number and has its parameters overwritten.
      // In a new record the numbers run on from first: with first at 4, cells 0, 1 and 2 get 4, 5
      // and 6.
      const std::int32_t number = frec != -1 ? PdohNumber(fn) : first + static_cast<std::int32_t>(i);
      if (frec == -1) {
        fn = cmd::Numbered("PDOH", number);
        frec = cmd::NewRecord(w.fnam, w.fpar, 5);
      }
      const float p[5] = {static_cast<float>(number), cols[2][i], cols[3][i], cols[4][i],
                          cols[5][i]};
      cmd::PutText(w.fnam, frec, fn, kName);
      cmd::PutReals(w.fpar, frec, p);
      cmd::PutText(w.ftyp, frec, "WAV-SHA-OCHIHUBB", 16);
      spc[i] = fn;
    } else {
      spc[i] = kind == 1 ? "PDPM1" : "PDIS";
    }
    // A changed record keeps its spreading by position, and added cells take that of the last old
    // cell. Going from 4 to 6 cells, cells 4 and 5 both use oldSpr[3], since the index is limited
    // to min(4, 4) - 1.
    if (create || oldSpr.empty())
      spr[i] = "NONE";
    else
      spr[i] = oldSpr[std::min(i, std::min(oldSpr.size(), static_cast<std::size_t>(std::max(old, 1))) - 1)];
  }
  cmd::PutDynTexts(w.spc, rec, spc, kName);
  cmd::PutDynTexts(w.spr, rec, spr, kName);
  if (!create && !sameCount) {
    // Deleted by record number and not by name, because the old and the new record both carry the
    // name here. It comes last, after the new record is complete.
    ds::DERECD(w.nam.tab, efcmds.wstRec);
    notika::MSGPUT("The number of wave statistics data for");
    notika::MSGADT(1, strlib::Trimmed(name));
    notika::MSGADT(1, "has changed. Check assigned wave spreading.");
    notika::MSGUSE(0);
  }
  // Kept in step with what was stored, so that a later change of the same name is compared with
  // the new record and its number of cells.
  efcmds.wstRec = rec;
  efcmds.wstCells = static_cast<std::int32_t>(n);
}

// ---- store of the Nordenstrom kind ---------------------------------------------------------

void StoreNordenstrom(const Wst& w, bool create, std::string_view name, std::string_view descr,
                      std::int32_t rec, int& status) {
  // Collects the parameters in memory, with untouched ones left at 0, and writes them after the
  // last check. A change writes to the given record in place, as there are no cells whose number
  // could differ.
  std::vector<float> par(kNordPar, 0.0f);
  par[0] = par[1] = par[2] = 1.0f;
  std::vector<std::vector<float>> cols(5);
  for (std::size_t k = 0; k < 5; ++k)
    if (!cmd::GetRealVec(kWeather[k], cols[k], kRows)) {
      status = 1;
      return;
    }
  // Gamma, the last column, sets the number of rows; values missing in the other columns become 0
  // and surplus ones are ignored. Row 1, column 2 goes to par[22], where Load reads it.
  const std::size_t ntv = cols[4].size();
  par[3] = static_cast<float>(ntv);
  for (std::size_t r = 0; r < ntv; ++r)
    for (std::size_t k = 0; k < 5; ++k) par[15 + 5 * r + k] = r < cols[k].size() ? cols[k][r] : 0.0f;
  std::int32_t ntz = 0, nsd = 0, nhs = 0;
  std::string dis;
  float at = 0, bt = 0, cond = 0, maxhs = 0, ah = 0, bh = 0, steep = 0;
  if (!cmd::GetInt("NTz", ntz) || !cmd::GetTxt("TzDis", dis, 20) || !cmd::GetInt("NSD", nsd) ||
      !cmd::GetReal("AT", at) || !cmd::GetReal("BT", bt) || !cmd::GetReal("Cond", cond) ||
      !cmd::GetInt("NHs", nhs) || !cmd::GetReal("MaxHs", maxhs) || !cmd::GetReal("AH", ah) ||
      !cmd::GetReal("BH", bh) || !cmd::GetReal("Steep", steep)) {
    status = 1;
    return;
  }
  const int k = cmd::KeyIndex(dis, kTzDis);
  if (k < 1) {
    status = 1;
    return;
  }
  par[5] = static_cast<float>(ntz);
  // KeyIndex counts from 1 and the stored value from 0: Normal is stored as 0, Log Normal as 1,
  // which Load uses as the index into kTzDis.
  par[6] = static_cast<float>(k - 1);
  par[7] = static_cast<float>(nsd);
  par[12] = at, par[13] = bt, par[14] = cond;
  par[4] = static_cast<float>(nhs);
  par[8] = maxhs, par[9] = ah, par[10] = bh, par[11] = steep;
  std::string spr = "NONE";
  if (!create) {
    // A change keeps the spreading function already assigned; without one the record gets NONE.
    const std::vector<std::string> old = cmd::GetDynTexts(w.spr, rec, kName, 1);
    if (!old.empty()) spr = old[0];
  } else {
    rec = cmd::NewRecord(w.nam, w.par, kNordPar);
    if (rec == -1) {
      status = 1;
      return;
    }
  }
  cmd::PutText(w.nam, rec, name, kName);
  cmd::PutText(w.txt, rec, descr, 72);
  cmd::PutText(w.typ, rec, "NORDENSTROM", 17);
  cmd::PutReals(w.par, rec, par);
  cmd::PutDynTexts(w.spc, rec, {"PDPM1"}, kName);
  cmd::PutDynTexts(w.spr, rec, {spr}, kName);
}

// Common path of all four kinds. The name is checked first, then efcmds is brought in line with
// its record, and then the kind picks the function that stores. The steps after that run if the
// store succeeded.
void Store(const Wst& w, std::string_view action, int& status) {
  const bool create = action.substr(0, 3) == "Cre";
  std::string name;
  if (!cmd::GetTxt("Name", name, kName)) {
    status = 1;
    return;
  }
  if (Reserved(name)) {
    ReportReserved(name);
    status = 1;
    return;
  }
  const std::int32_t rec = cmd::FindName(w.nam, name, kName);
  if ((create && rec != -1) || (!create && rec == -1)) {
    status = 1;
    return;
  }
  // A change is stored against the record of its name, also when another
  // one was selected last.
  if (create) {
    // Clears what an earlier selection left behind, so that StoreCells does not work against that
    // record.
    efcmds.wstRec = -1;
    efcmds.wstCells = 0;
  } else if (rec != efcmds.wstRec) {
    Remember(w, rec);
  }
  std::string descr, typeText;
  if (!cmd::GetTxt("Descr", descr, 72) || !cmd::GetTxt("Type", typeText, 20)) {
    status = 1;
    return;
  }
  const int kind = cmd::KeyIndex(typeText, kTypes);
  if (kind < 1) {
    status = 1;
    return;
  }
  if (kind == 3)
    StoreNordenstrom(w, create, name, descr, rec, status);
  else
    StoreCells(w, kind, create, name, descr, status);
  if (status != 0) return;
  if (kind != 3 || create) {
    int result = 0;
    std::string n = name;
    invoka::INVOK2("WSSNEW", n, result);
  }
  // Stored records refer to these shape functions by name, PDPM1 for the scatter and Nordenstrom
  // kinds and PDIS for the ISSC kind. If the first cannot be had, the second is not tried.
  if (cmd::EnsureFunction("PDPM1", "WAV-SHA-PM", 4) == -1 ||
      cmd::EnsureFunction("PDIS", "WAV-SHA-ISSC", 4) == -1)
    status = 1;
  // The record is stored whether or not the lists can be asked for.
  cmd::RefillLists(cmd::kStatisticsLists);
}

}  // namespace

// Picks the step by the action text and reports through status, 0 for done and 1 for refused or
// failed.
void EFCWST(std::string_view action, int& status) {
  status = 0;
  const Wst w;
  if (cmd::Is(action, "Cre+WSt+Upd")) {
    static constexpr std::string_view kUndefined[] = {
        "ProHs", "ProTz", "Prob",   "OccHs", "OccTz", "Occur", "IProHs", "IProT1", "IProb",
        "IOccHs", "IOccT1", "IOccur", "Tv",   "ProTv", "H0",    "HcH0",   "Gamma"};
    bool ok = cmd::PutTxt("Type", "Scatter Diagram") && cmd::PutTxt("Input", "Probability");
    for (std::string_view id : kUndefined) ok = ok && cmd::Undefine(id);
    ok = ok && cmd::PutInt("NTz", 20) && cmd::PutTxt("TzDis", "Normal") && cmd::PutInt("NSD", 3) &&
         cmd::PutReal("AT", 2.83f) && cmd::PutReal("BT", 0.44f) && cmd::PutReal("Cond", 0.12f) &&
         cmd::PutInt("NHs", 11) && cmd::PutReal("MaxHs", 21.0f) && cmd::PutReal("AH", 1.68f) &&
         cmd::PutReal("BH", 0.75f) && cmd::PutReal("Steep", 0.143f);
    if (!ok) status = 1;
    return;
  }
  if (cmd::Is(action, "Cha+WSt+Upd")) return;
  if (cmd::Is(action, "Cha+WSt+Nam+Fil")) {
    if (!cmd::PutNameList("Name", "WST.NAM", " ", 1000, kName)) status = 1;
    return;
  }
  if (cmd::Is(action, "Cha+WSt+Nam+Upd")) {
    Load(w, status);
    return;
  }
  if (cmd::Is(action, "Cre+WSt+Nam+Acc")) {
    std::string name;
    if (!cmd::GetTxt("Name", name, kName)) {
      status = 1;
      return;
    }
    // A free name is the good case and leaves status 0. Store repeats this test, without a
    // message, before it writes.
    if (cmd::FindName(w.nam, name, kName) == -1) return;
    notika::MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
    notika::MSGFTX(strlib::Trimmed(name));
    notika::MSGUSE(2);
    lorvix::XSNWTR(1);
    status = 1;
    return;
  }
  // Matches parts of the action, so any creation or change action that contains Acc ends in Store.
  // The test for Cre+WSt+Nam+Acc must therefore stay above it; placed later, accepting a name
  // would already store the record.
  const bool store = (action.find("Cre+WSt") != std::string_view::npos ||
                      action.find("Cha+WSt") != std::string_view::npos) &&
                     action.find("Acc") != std::string_view::npos;
  if (store) {
    Store(w, action, status);
    return;
  }
  cmd::Illegal("EFCWST", action);
  status = 1;
}

}  // namespace sealb
