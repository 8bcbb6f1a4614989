// The files of a fatigue run: the dump files named from the dump name of
// the fatigue dump definition, on the three dump units of kvunit, and for a
// time-history run the damage work file (prefix)(name).QIN, converted at the
// end of the run to .QIF or .QIU when "FIL THD EXT1" asks for it.
//
// Stochastic and deterministic runs: (dump).PEX on the first dump unit
// when the exceedance, stress-range or stress-range-distribution dump is on;
// (dump).DMP on the second when any of their dumps is on.  Time-history
// runs: (dump).DMP on the first unit for the damage dump, (dump).TMS on the
// second for the stress series or ranges, and with the comma-separated
// print destination (dump).csv on the third.  Every dump file is opened as a
// new print file; a time-history dump file that cannot be opened is tried
// once more after its unit is closed.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "startup/util/files.h"
#include "velkor/results/results.h"

namespace kolvanter::fatigue {

namespace {

using session::kvunit;

bool On(std::int32_t v) { return strlib::IsTrue(v); }
// The dump items of kvunit by their numbers (1 exceedance probability,
// 10 and 11 the stress-range distributions).
bool Dump(int item) { return On(kvunit.ldmp[static_cast<std::size_t>(item - 1)]); }
bool PexItems() { return Dump(1) || Dump(10) || Dump(11); }

int FirstUnit() { return kvunit.scratch1 > 0 ? kvunit.scratch1 : 31; }
int SecondUnit() { return kvunit.scratch2 > 0 ? kvunit.scratch2 : 89; }
int ThirdUnit() { return kvunit.scratch3 > 0 ? kvunit.scratch3 : 91; }

std::string DumpName() { return std::string(strlib::Trimmed(kvunit.dmpnam.view())); }

// "Error when opening NAME.EXT, Ensure that the file is not in use", and
// on a line of its own the reason, the text of the I/O status IOS.
void OpenError(std::string_view ext, int ios) {
  notika::MSGPUT("Error when opening");
  notika::MSGADT(1, DumpName() + std::string(ext) + ",");
  notika::MSGADT(1, "Ensure that the file is not in use");
  notika::MSGPUT(utilka::AuxIoReason(ios));
  notika::MSGUSE(2);
}

// The dump file (dump).EXT opened on UNIT, once more after closing the unit
// when RETRY; the failure reported.
int OpenDump(int unit, std::string_view ext, bool retry) {
  int st = 0;
  utilka::AUXOPP(unit, "", DumpName(), ext, "NEW", st);
  if (st != 0 && retry) {
    int cst = 0;
    utilka::AUXCLS(unit, cst);
    utilka::AUXOPP(unit, "", DumpName(), ext, "NEW", st);
  }
  if (st != 0) OpenError(ext, st);
  return st;
}

// A setting text left-adjusted and trimmed.
std::string Setting(std::string_view key) {
  std::string t(80, ' ');
  setlb::DAGETC(key, t);
  const std::size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return std::string(strlib::Trimmed(std::string_view(t).substr(b)));
}

// (prefix)(name) of the damage file, cut to 72 characters.
std::string DamageFileName() {
  std::string n = Setting("FIL THD PRFX") + Setting("FIL THD NAME");
  if (n.size() > 72) n.resize(72);
  return n;
}

// The damage file could not be prepared: WHAT failed with status ST, and
// the reason when known (REASON not empty).
void DamageFileError(std::string_view what, int st, const std::string& reason = {}) {
  notika::MSGPUT("Error when preparing the time history damage file");
  notika::MSGADT(1, DamageFileName() + ".QIN");
  notika::MSGPUT(what);
  notika::MSGADT(1, "status");
  notika::MSGADI(1, st);
  if (!reason.empty()) notika::MSGPUT(reason);
  notika::MSGUSE(2);
}

// The current load set's results file (file 1) made current again as input
// and output.  File 1 is declared before its superelement is selected: a
// selection made while the damage file is still the input would drop the
// damage file's headers that are not saved yet, and its groups would then
// be missing from the converted file.
int CurrentLoadSetAgain() {
  std::string name(16, ' ');
  std::int32_t st = 0;
  session::SELLST(name, st);
  if (st != 0) return st;
  int in = 1, out = 1, ierr = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  if (ierr != 0 && ierr != 7341) return ierr;
  int ref = 0;
  velkor::CSEL73(ref, ierr);
  return ierr < 0 ? ierr : 0;
}

// The damage work file: opened as results file 4 with its IDENT group, then
// the load set's file 1 current again.
int PrepareDamageFile() {
  std::array<char, 16> status{};
  strlib::AssignPadded(status, "NEW");
  velkor::OPEN73(4, "", DamageFileName(), ".QIN", status);
  if (strlib::EqualFixed(std::string_view(status.data(), status.size()), "ERROR")) {
    // The file system's reason when the file itself could not be opened.
    const int err = velkor::OpenErrno();
    DamageFileError("Cannot open the file,", -1,
                    err != 0 ? utilka::AuxIoReason(platform::fio::IosFromErrno(err, true, true))
                             : std::string());
    return -1;
  }
  int in = 4, out = 4, ierr = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  if (ierr != 0 && ierr != 7341) {
    DamageFileError("Cannot declare the file,", ierr);
    return ierr;
  }
  const std::array<float, 5> ident{5.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  int nrec = 5;
  velkor::PRES73("IDENT", 5, ident, nrec, ierr);
  if (ierr < 0) {
    DamageFileError("Cannot write its IDENT group,", ierr);
    return ierr;
  }
  const int st = CurrentLoadSetAgain();
  if (st != 0) DamageFileError("Cannot select the current load set again,", st);
  return st;
}

// The row text with its trailing blanks removed.
std::string Row(const std::string& r) { return std::string(strlib::Trimmed(r)); }

// TEXT placed at columns FROM..TO (1-based) of ROW.
void Place(std::string& row, int from, int to, std::string_view text) {
  const std::size_t w = static_cast<std::size_t>(to - from + 1);
  const std::string t = strlib::Padded(text, w);
  row.replace(static_cast<std::size_t>(from - 1), w, t);
}
std::string Int(std::int32_t v, int width) {
  std::string t(static_cast<std::size_t>(width), ' ');
  int len = 0;
  strlib::TXTINT(v, "Left", t, width, len);
  return t;
}
std::string Real(float v, std::string_view just, std::string_view form, int width) {
  std::string t(static_cast<std::size_t>(width), ' ');
  int len = 0;
  strlib::TXTREA(v, just, form, 0, t, width, len);
  return t;
}

void Heading(int unit, std::string_view text) { platform::fio::WriteLine(unit, " " + std::string(text)); }

}  // namespace

std::int32_t FatigueFilesOpen(FatigueRunKind kind, std::int32_t printDestin) {
  if (strlib::Trimmed(kvunit.dmpnam.view()).empty()) kvunit.dmpnam.assign("KOLVANTER");
  if (kind != FatigueRunKind::kTimeHistory) {
    if (PexItems()) {
      if (const int st = OpenDump(FirstUnit(), ".PEX", false); st != 0) return st;
    }
    if (On(kvunit.ldmpon)) {
      if (const int st = OpenDump(SecondUnit(), ".DMP", false); st != 0) return st;
    }
    return 0;
  }
  if (On(kvunit.lthfil)) {
    if (const int st = PrepareDamageFile(); st != 0) return st;
  }
  if (On(kvunit.ltimdm)) {
    if (const int st = OpenDump(FirstUnit(), ".DMP", true); st != 0) return st;
  }
  if (On(kvunit.ltimst) || On(kvunit.ltimrg)) {
    if (const int st = OpenDump(SecondUnit(), ".TMS", true); st != 0) return st;
    if (printDestin == 3) {
      if (const int st = OpenDump(ThirdUnit(), ".csv", true); st != 0) return st;
    }
  }
  return 0;
}

void FatigueEndTables(const WorstDamage& worst) {
  if (On(kvunit.ltimdm)) {
    const int u = FirstUnit();
    platform::fio::WriteLine(u, " ");
    Heading(u, "Overall Worst Damage:");
    Heading(u, "---------------------");
    Heading(u, "Member   LC  Pos Name              Joint    Hotspot Damage");
    std::string r(66, ' ');
    Place(r, 1, 8, strlib::Trimmed(worst.member.substr(std::min(worst.member.find_first_not_of(' '), worst.member.size()))));
    Place(r, 10, 12, Int(worst.direction, 3));
    Place(r, 14, 16, Int(worst.position, 3));
    Place(r, 18, 33, worst.posText);
    Place(r, 36, 43, worst.jointText);
    Place(r, 45, 51, Int(worst.hotSpot, 7));
    Place(r, 53, 66, Real(worst.damage, "Left", "(1PE14.7)", 14));
    // A record under its heading: one blank and its text.
    platform::fio::WriteLine(u, " " + Row(r));
  }
  if (On(kvunit.ltimst))
    FatigueStressTable(" ", "Max and min stress values of current analysis:", kvthsx);
}

int FatigueDumpUnit() { return SecondUnit(); }
int FatigueExceedanceUnit() { return FirstUnit(); }
int FatigueCsvUnit() { return ThirdUnit(); }

void FatigueStressTable(std::string_view lead, std::string_view title, const Kvthsx& x) {
  const int u = SecondUnit();
  const auto line = [&](std::string_view text) { platform::fio::WriteLine(u, std::string(lead) + std::string(text)); };
  platform::fio::WriteLine(u, " ");
  line(title);
  line(std::string(title.size(), '-'));
  line("Member   LC   Pos  Hot  Step      Time(s)   Stresses");
  for (std::size_t e = 0; e < 2; ++e) {
    std::string r(55, ' ');
    Place(r, 1, 8, x.member[e].view().substr(0, 8));
    Place(r, 10, 13, Int(x.direction[e], 4));
    Place(r, 15, 18, Int(x.position[e], 4));
    Place(r, 20, 23, Int(x.hotSpot[e], 4));
    Place(r, 25, 30, Int(x.step[e], 6));
    Place(r, 32, 41, Real(x.time[e], "Right", "(F10.3)", 10));
    Place(r, 44, 55, Real(x.stress[e], "Right", "(1PE10.3)", 12));
    line(Row(r));
  }
  platform::fio::WriteLine(u, " ");
}

std::int32_t FatigueFilesConvert(bool convert) {
  int in = 4, out = 4, ierr = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  // The headers of the damage groups saved with the file.
  int ref = 1;
  velkor::PSEL73(ref, ierr);
  int cst = 0;
  std::string format = strlib::Upper(Setting("FIL THD EXT1"));
  const bool qif = convert && format == "QIF FORMATTED", qiu = convert && format == "QIU UNFORMATTED";
  int first = 0;
  auto note = [&](int st) {
    if (first == 0 && st < 0) first = st;
  };
  if (qif || qiu) {
    const int unit = qif ? 35 : 36;
    const std::string ext = qif ? ".QIF" : ".QIU";
    int st = 0;
    utilka::OPENSQ(unit, "", DamageFileName(), ext, "NEW", qif ? "FORMATTED" : "UNFORMATTED", st);
    int copied = st != 0 ? -1 : 0;
    if (st == 0) {
      int vin = 4, vout = unit;
      velkor::SRES73(vin, "VELKOR", vout, qif ? "FORMATTED" : "UNFORMATTED", 0, ierr);
      int sup = 0;
      velkor::CSEL73(sup, ierr);
      if (ierr < 0) copied = ierr;
      else velkor::MRES73(0, copied);
      int close = 0;
      utilka::AUXCLS(unit, close);
      if (copied >= 0 && close != 0) copied = -1;
    }
    velkor::CLOS73(0, cst);
    if (copied >= 0) {
      std::error_code ec;
      std::filesystem::remove(DamageFileName() + ".QIN", ec);
    } else {
      notika::MSGPUT("Error when converting the time history damage file");
      notika::MSGADT(1, DamageFileName() + ".QIN");
      notika::MSGADT(1, "to");
      notika::MSGADT(1, DamageFileName() + ext + ".");
      notika::MSGPUT("The file");
      notika::MSGADT(1, DamageFileName() + ".QIN");
      notika::MSGADT(1, "is kept");
      notika::MSGUSE(2);
      note(copied < 0 ? copied : -1);
    }
  } else {
    velkor::CLOS73(0, cst);
  }
  note(cst);
  note(CurrentLoadSetAgain() != 0 ? -1 : 0);
  return first;
}

std::int32_t FatigueFilesClose(FatigueRunKind kind, std::int32_t printDestin) {
  const bool th = kind == FatigueRunKind::kTimeHistory;
  std::int32_t first = 0;
  auto close = [&](int unit) {
    int st = 0;
    utilka::AUXCLS(unit, st);
    if (st == 0) return;
    notika::MSGPUT("Error when closing the fatigue dump file on unit");
    notika::MSGADI(1, unit);
    notika::MSGUSE(2);
    if (first == 0) first = st;
  };
  if ((!th && PexItems()) || (th && On(kvunit.ltimdm))) close(FirstUnit());
  if ((th && (On(kvunit.ltimst) || On(kvunit.ltimrg))) || (!th && On(kvunit.ldmpon))) {
    close(SecondUnit());
    if (th && printDestin == 3) close(ThirdUnit());
  }
  return first;
}

}  // namespace kolvanter::fatigue
