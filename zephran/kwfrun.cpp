// The wind fatigue run: KWFRUN, the wind branch of the Run command, checks
// that every input group of the run was given and installs the defaults
// of the optional ones; KUKAVUL opens the run files, writes their
// headings, echoes the run input and calls the analysis driver KWFANA.
//
// Run files, in the working directory, named from the run name with
// initial capitals (WIND1 gives Wind1): unit 15 Kolvanter.lis (the input
// echo and the results print), unit 16 Diagnostics.txt, unit 27 Lives.frs
// (unformatted), unit 37 Kolvanter.dmp (only when a dump is asked for).
// They are created new by the session's first run and by a run of
// another name, and appended to by further runs of the same name; units
// 15 and 16 are closed after every run, units 27 and 37 stay open until a
// run of another name or the end of the program, and are flushed after
// every run so that nothing written is lost when the program dies.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/runs/runs.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "lorvix/cbk/store.h"
#include "lorvix/tty/tty.h"
#include "zephran/kwana.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/wind.h"

namespace zephran {

namespace {

namespace fio = platform::fio;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// Input-given flags tested by the run.
enum RunGiven : int {
  kRunWindParameters = 1, kRunDirections = 2, kRunSpeeds = 3, kRunProbabilities = 4, kRunDragFactors = 5, kRunPlanes = 6,
  kRunStaticLoads = 7, kRunWindType = 8, kRunJointScf = 10, kRunBentCanScf = 11, kRunScenario = 12,
  kRunVortexParameters = 15, kRunDefaultFixities = 16, kRunVortexFixity = 18, kRunModelValid = 20
};

// A message of TEXTS, each after one blank, with a line of one blank after
// it when BLANK, at LEVEL.
void Tell(std::initializer_list<std::string_view> texts, int level, bool blank) {
  bool first = true;
  for (std::string_view t : texts) {
    if (first) {
      MSGPUT(t);
    } else {
      MSGADT(1, t);
    }
    first = false;
  }
  if (blank) MSGPUT(" ");
  MSGUSE(level);
}

void WindParameterDefaults(WindState& w) {
  w.CC = 8.0f;
  w.KAPPA = 0.0015f;
  w.DEFSN.assign("DOE-T");
  w.XLUH = 1800.0f;
  w.XLUD = 1200.0f;
  w.SCFDEF.assign("EFTHYMIOU");
  w.SCFTYP.assign("EFTHYMIOU");
  w.DAMPR = 0.01f;
  w.CHDRAT = 10.0f;
  w.ANGTOL = 15.0f;
  w.PRDLIM = 1e-10f;
  w.EPSWF = 1e-5f;
  w.EPSCOH = 0.001f;
}

void VortexDefaults(WindState& w) {
  w.AIRDNS = 1.225f;
  w.AIRVIS = 1.5e-5f;
  w.ADDMAS = 1.0f;
  w.STRHAL = 0.2f;
  w.TRNREY = 4.0f;
  w.TRBRAT = 0.1f;
  w.EMOD = 2.1e11f;
  w.MATDNS = 7380.0f;
  w.COATCK = 0.0001f;
  w.COADNS = 1245.0f;
  w.MIDSCF = 1.6f;
}

// Whether every required input group was given; the missing ones are
// told, the optional ones get their defaults.
bool InputGiven(WindState& w) {
  bool ok = true;
  if (!LGIVEN(kRunWindParameters)) {
    Tell({"Command DEFINE WIND-FATIGUE WIND-PARAMETERS", "is not accessed. Default values are used."}, 0, false);
    WindParameterDefaults(w);
  }
  const auto required = [&](int flag, std::initializer_list<std::string_view> texts, bool blank) {
    if (LGIVEN(flag)) return;
    Tell(texts, 2, blank);
    ok = false;
  };
  constexpr std::string_view kNotAccessed = "has not been accessed or has input errors.";
  if (w.IWLSRC == 1) required(kRunDirections, {"Command DEFINE WIND-FATIGUE WIND-DIRECTIONS", kNotAccessed}, true);
  required(kRunSpeeds, {"Command DEFINE WIND-FATIGUE WIND-SPEEDS", kNotAccessed}, true);
  required(kRunProbabilities, {"Command DEFINE WIND-FATIGUE WIND-PROBABITIES", kNotAccessed}, true);
  if (!LGIVEN(kRunDragFactors)) {
    MSGPUT("Command DEFINE WIND-FATIGUE DRAG-CORRECTION-");
    MSGADT(0, "FACTORS");
    MSGADT(1, kNotAccessed);
    MSGPUT(" ");
    MSGUSE(2);
    ok = false;
  }
  required(kRunPlanes, {"Command CREATE WIND-FATIGUE ANALYSIS-PLANES", kNotAccessed}, false);
  if (w.IWLSRC == 0) required(kRunStaticLoads, {"Error in reading static wind loads from", "QIN file."}, true);
  if (w.IWLSRC == 1)
    required(kRunStaticLoads, {"Command CREATE WIND-FATIGUE STATIC-WIND-LOADS", kNotAccessed}, true);
  if (!LGIVEN(kRunWindType)) {
    Tell({"Command ASSIGN WIND-FATIGUE WIND-TYPE", "is not accessed. Default values are used"}, 0, false);
    w.IWTYPE = 2;
    w.IWBAND = 1;
  }
  if (!LGIVEN(kRunJointScf)) {
    Tell({"Command ASSIGN WIND-FATIGUE JOINT-SCF", "is not accessed. Default values are used"}, 0, true);
    w.SCFTYP.assign("EFTHYMIOU");
  }
  required(kRunBentCanScf, {"Command ASSIGN WIND-FATIGUE BENT-CAN-SCF", "must be accessed."}, true);
  required(kRunScenario, {"Command ASSIGN WIND-FATIGUE RUN_SCENARIO", kNotAccessed}, true);
  if (w.IWTYPE == 1 || w.IWTYPE == 3) {
    if (!LGIVEN(kRunVortexParameters)) {
      Tell({"Command DEFINE WIND-FATIGUE VORTEX-PARAMETERS", "is not accessed. Default values are used"}, 0, false);
      VortexDefaults(w);
    }
    if (!LGIVEN(kRunDefaultFixities)) {
      Tell({"Command DEFINE WIND-FATIGUE", "DEFAULT-MEMBER-FIXITIES", "is not accessed. Default values are used"}, 0,
           true);
      w.NFIXST = 1;
      w.FIXLO = w.FIXHI = 0.3f;
    }
    required(kRunVortexFixity, {"Command ASSIGN WIND-FATIGUE VORTEX-FIXITY has", "not been accessed or has input errors."},
             true);
    if (!LGIVEN(kRunModelValid)) ok = false;
  }
  // Without a model read from the results file no analysis can run,
  // whatever its wind type.
  if (w.IWLSRC != 0 && w.IWLSRC != 1) {
    Tell({"No wind model is read from the Results Interface File.", "Give a wind command after FILE TRANSFER."}, 2,
         true);
    ok = false;
  }
  return ok;
}

// The run stopped: TEXTS told at level 2 with a blank line after them, and
// the stop kept for the exit status of a command-file run, as for every
// run that does not do its work.
void Stopped(std::initializer_list<std::string_view> texts) {
  Tell(texts, 2, true);
  lorvix::LxTtyNoteFailure(2);
}

// The buffeting analysis works on the eigenfrequencies, the mode shapes,
// the eigenmode and static element forces and the static wind loads of
// the results file: one value that is not a number (or infinite), or an
// eigenfrequency that is not positive, spoils the modal sums of every
// connection.  Each such value is told by its mode, joint, member or load
// case; whether all were usable is returned.
class ResultsCheck {
 public:
  bool ok() const { return bad_ == 0; }
  // A message of at most kShown per kind, then the count of the others.
  void Tell(int kind, const std::function<void()>& put) {
    ++bad_;
    if (++told_[static_cast<std::size_t>(kind)] > kShown) return;
    put();
    MSGUSE(2);
  }
  void Rest(int kind, std::string_view what) {
    const int more = told_[static_cast<std::size_t>(kind)] - kShown;
    if (more <= 0) return;
    MSGPUT("... and");
    notika::MSGADI(1, more);
    MSGADT(1, std::string("more ") + std::string(what) + " not finite.");
    MSGUSE(2);
  }

 private:
  static constexpr int kShown = 10;
  int bad_ = 0;
  std::array<int, 4> told_{};
};

// The count of the values of COUNT that VALUE(k) finds not finite.
template <class Value>
int NotFinite(int count, Value value) {
  int n = 0;
  for (int k = 1; k <= count; ++k) n += std::isfinite(value(k)) ? 0 : 1;
  return n;
}

int CaseNumber(const WindState& w, int l) {
  return w.rawslc.holds(1, l) ? static_cast<int>(std::lround(w.rawslc(1, l))) : l;
}

bool BuffetingResultsUsable(WindState& w) {
  ResultsCheck check;
  const int modes = std::min(w.NMODA, w.NEIGEN);
  for (int m = 1; m <= modes && w.rafreq.holds(m); ++m) {
    const float f = w.rafreq(m);
    if (!std::isfinite(f)) {
      check.Tell(0, [&] {
        MSGPUT("Eigenfrequency of mode");
        notika::MSGADI(1, m);
        MSGADT(1, "is not finite.");
      });
    } else if (!(f > 0.0f)) {
      check.Tell(0, [&] {
        MSGPUT("Eigenfrequency of mode");
        notika::MSGADI(1, m);
        MSGADT(1, "is not positive:");
        notika::MSGADR(1, f, "Pretty", 6);
        MSGADT(1, "Hz.");
      });
    }
  }
  check.Rest(0, "eigenfrequencies");
  for (int m = 1; m <= modes; ++m)
    for (int k = 1; k <= w.NNODE && w.iainod.holds(k); ++k) {
      const int node = w.iainod(k), row = 6 * (node - 1);
      const int n = NotFinite(6, [&](int c) { return w.ramode.holds(row + c, m) ? w.ramode(row + c, m) : 0.0f; });
      if (n == 0) continue;
      check.Tell(1, [&] {
        MSGPUT("Mode shape not finite: mode");
        notika::MSGADI(1, m);
        MSGADT(0, ", joint");
        notika::MSGADI(1, w.ianode.holds(k) ? w.ianode(k) : node);
        MSGADT(0, ",");
        notika::MSGADI(1, n);
        MSGADT(1, n == 1 ? "value." : "values.");
      });
    }
  check.Rest(1, "mode shapes");
  const auto member = [&](int i) { return w.iamtop.holds(1, i) ? w.iamtop(1, i) : i; };
  for (int m = 1; m <= modes; ++m)
    for (int i = 1; i <= w.NMEMB; ++i) {
      const int n = NotFinite(12, [&](int r) { return w.rafmod.holds(r, i, m) ? w.rafmod(r, i, m) : 0.0f; });
      if (n == 0) continue;
      check.Tell(2, [&] {
        MSGPUT("Eigenmode element forces not finite: mode");
        notika::MSGADI(1, m);
        MSGADT(0, ", member");
        notika::MSGADI(1, member(i));
        MSGADT(0, ",");
        notika::MSGADI(1, n);
        MSGADT(1, n == 1 ? "value." : "values.");
      });
    }
  check.Rest(2, "eigenmode element forces");
  for (int l = 1; l <= w.NSTCAS; ++l) {
    for (int i = 1; i <= w.NMEMB; ++i) {
      const int n = NotFinite(12, [&](int r) { return w.rafsta.holds(r, i, l) ? w.rafsta(r, i, l) : 0.0f; });
      if (n == 0) continue;
      check.Tell(3, [&] {
        MSGPUT("Static wind element forces not finite: member");
        notika::MSGADI(1, member(i));
        MSGADT(0, ", load case");
        notika::MSGADI(1, CaseNumber(w, l));
        MSGADT(0, ",");
        notika::MSGADI(1, n);
        MSGADT(1, n == 1 ? "value." : "values.");
      });
    }
    int loads = 0;
    for (int k = 1; k <= w.NNODE; ++k)
      loads += NotFinite(3, [&](int c) { return w.rawsnl.holds(c, k, l) ? w.rawsnl(c, k, l) : 0.0f; });
    loads += NotFinite(6, [&](int c) { return w.rawslp.holds(c, l) ? w.rawslp(c, l) : 0.0f; });
    if (loads == 0) continue;
    check.Tell(3, [&] {
      MSGPUT("Static wind loads not finite: load case");
      notika::MSGADI(1, CaseNumber(w, l));
      MSGADT(0, ",");
      notika::MSGADI(1, loads);
      MSGADT(1, loads == 1 ? "value." : "values.");
    });
  }
  check.Rest(3, "static wind forces and loads");
  return check.ok();
}

// The static wind load cases that carry no load at any joint; when none
// carries one the buffeting analysis has no wind load to work with.
bool BuffetingLoadsGiven(WindState& w) {
  std::vector<int> unloaded;
  for (int l = 1; l <= w.NSTCAS; ++l) {
    bool any = false;
    for (int k = 1; k <= w.NNODE && !any; ++k)
      for (int c = 1; c <= 3 && !any; ++c) any = w.rawsnl.holds(c, k, l) && w.rawsnl(c, k, l) != 0.0f;
    if (!any) unloaded.push_back(CaseNumber(w, l));
  }
  if (unloaded.empty() && w.NWRET >= 1) return true;
  const bool none = w.NWRET < 1 || unloaded.size() == static_cast<std::size_t>(std::max(w.NSTCAS, 0));
  MSGPUT(unloaded.size() == 1 ? "Static wind load case" : "Static wind load cases");
  for (std::size_t k = 0; k < unloaded.size(); ++k) {
    if (k > 0) MSGADT(0, ",");
    notika::MSGADI(1, unloaded[k]);
  }
  MSGADT(1, unloaded.size() == 1 ? "carries no wind load." : "carry no wind load.");
  if (none) {
    MSGPUT("No static wind load reaches the joints:");
    MSGPUT("the buffeting analysis has no wind load.");
    MSGPUT("The wind fatigue analysis run is stopped.");
    MSGPUT(" ");
    MSGUSE(2);
    lorvix::LxTtyNoteFailure(2);
    return false;
  }
  MSGPUT(" ");
  MSGUSE(1);
  return true;
}

// Whether STEM can name files in the working directory: letters, digits,
// "_" and "-" only, so that a run name never reaches another directory.
bool SafeStem(std::string_view stem) {
  if (stem.empty()) return false;
  return std::all_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The run files' names from the run name: initial capitals (a name with a
// lower-case letter is kept as it is).
std::string Stem(std::string_view runName) {
  strlib::FText<8> t(strlib::Trimmed(runName));
  strlib::TXTFMT(t.span(), "Initial");
  return std::string(strlib::Trimmed(t.view()));
}

struct RunTexts {
  strlib::FText<8> name;
  strlib::FText<72> text;
  strlib::FText<80> resultsFile, loadFile;
  strlib::FText<16> program, version;
  strlib::FText<80> title, update, fifth;
  strlib::FText<11> date;
  std::string stem;
};

void Line(int unit, std::string_view text) { fio::WriteLine(unit, text.empty() ? std::string_view(" ") : text); }

const std::string& StarLine() {
  static const std::string star = " " + std::string(72, '*');
  return star;
}

void Heading(int unit, std::string_view title) {
  Line(unit, " ");
  for (int k = 0; k < 3; ++k) fio::WriteLine(unit, "");
  Line(unit, StarLine());
  fio::WriteLine(unit, "");
  Line(unit, title);
}

void RunBlock(int unit, const RunTexts& t, bool loadFile) {
  Line(unit, " ");
  Line(unit, std::string(" RUN NAME                : ") + std::string(t.name.view()));
  Line(unit, std::string(" RUN DESCRIPTION         : ") + std::string(t.text.view()));
  Line(unit, std::string(" RESULTS INTERFACE FILE  : ") + std::string(t.resultsFile.view()));
  if (loadFile) Line(unit, std::string(" STATIC WIND LOAD FILE   : ") + std::string(t.loadFile.view()));
  Line(unit, std::string(" PROGRAM/ID/RELEASE DATE : ") + std::string(t.program.view()) + std::string(t.version.view()) +
                 std::string(t.date.view()));
  fio::WriteLine(unit, "");
  Line(unit, StarLine());
  fio::WriteLine(unit, "");
  if (loadFile) fio::WriteLine(unit, "");
}

void ScfLegend(int unit) {
  for (std::string_view l : {"SCF factors: S1  S2  S3  S4  S5  S6  S7  S8",
                             "-------------------------------------------",
                             "S1 = Axial                 Crown  Chordside", "S2 = Axial                 Crown  Braceside",
                             "S3 = In-plane Bending      Crown  Chordside", "S4 = In-plane Bending      Crown  Braceside",
                             "S5 = Axial                 Saddle Chordside", "S6 = Axial                 Saddle Braceside",
                             "S7 = Out-of-plane Bending  Saddle Chordside", "S8 = Out-of-plane Bending  Saddle Braceside"})
    Line(unit, " " + std::string(l));
  fio::WriteLine(unit, "");
  fio::WriteLine(unit, "");
}

void ProgramHeading(int unit, const RunTexts& t) {
  utilka::AUXHDG(unit, t.program.view(), t.title.view(), t.version.view(), t.update.view(), t.fifth.view(),
                 t.date.view(), "SHORT");
}

void CloseUnit(int unit) {
  int st = 0;
  utilka::AUXFUN(unit, st);
}

// Opens UNIT for the run file SECOND + EXT, in STATUS (NEW or APPEND);
// with TWICE a failed open is tried once more as NEW.  0, or the I/O
// status after the failure was told.
int OpenRunFile(int unit, const RunTexts& t, std::string_view second, std::string_view ext, std::string& status,
                std::string_view form, bool twice) {
  const std::string name = t.stem + std::string(second);
  int ios = 0;
  utilka::OPENSQ(unit, "", name, ext, status, form, ios);
  if (ios != 0 && twice) {
    status = "NEW";
    utilka::OPENSQ(unit, "", name, ext, status, form, ios);
  }
  if (ios == 0) return 0;
  MSGPUT("Error return from OPENSQ when opening file");
  MSGADT(1, name + std::string(ext));
  MSGADT(1, "IOSTAT =");
  notika::MSGADI(1, ios);
  MSGPUT(" ");
  MSGUSE(2);
  return ios;
}

void ReadRunTexts(RunTexts& t) {
  const WindState& w = windState;
  t.resultsFile.assign(WindResultsFileName());
  setlb::DAGETC("RUN NAME", t.name.span());
  setlb::DAGETC("RUN TEXT", t.text.span());
  t.stem = Stem(t.name.view());
  if (w.IWLSRC == 1) {
    strlib::FText<80> prefix, name;
    strlib::FText<4> ext;
    setlb::DAGETC("FIL LIF PRFX", prefix.span());
    setlb::DAGETC("FIL LIF NAME", name.span());
    setlb::DAGETC("FIL LIF EXT", ext.span());
    utilka::AUXCAT(prefix.view(), name.view(), ext.view(), t.loadFile.span());
  }
  invoka::InvokaVersionTexts("VERSION_0", t.program.span(), t.title.span(), t.version.span(), t.update.span(),
                             t.fifth.span(), t.date.span());
}

}  // namespace

void KWFREE() {
  WindState& w = windState;
  for (IArray* a : {&w.iacon, &w.iacnod, &w.iabuf1, &w.iabuf2, &w.iavor1, &w.iavor2, &w.iavor3, &w.iavor4,
                    &w.iavor5, &w.iacom1})
    a->release();
  for (RArray* a : {&w.raplnd, &w.rampar, &w.ramfrq, &w.ramhsp, &w.ramst1, &w.ramsws, &w.rawsp8, &w.rawsp1,
                    &w.ramod1, &w.ramws3, &w.rawsp3, &w.rawsq3, &w.rawsp2, &w.rahsws, &w.rahs7w, &w.rabuf1,
                    &w.rabuf2, &w.rabhs1, &w.rabhs2, &w.ravor1, &w.ravor2, &w.ravor3, &w.ravor4, &w.ravhs1,
                    &w.ravhs2, &w.ravhs3, &w.ravhs4, &w.ravhs5, &w.racom1, &w.racom2})
    a->release();
}

void KWFANA(int& status) {
  WindState& w = windState;
  if (!w.anaStarted) {
    w.NRUNS = 0;
    w.anaStarted = true;
  }
  const auto range = [&](std::string_view which, int d) {
    MSGPUT(std::string("ASSIGN RUN SCENARIO: ") + std::string(which) + " wind direction");
    notika::MSGADI(1, d);
    MSGADT(1, "to be analysed is out of range.");
    MSGUSE(1);
    status = 1;
  };
  if (w.IRDIR1 < 1 || w.IRDIR1 > w.NWDIR) return range("First", w.IRDIR1);
  if (w.IRDIR2 < 1 || w.IRDIR2 > w.NWDIR) return range("Last", w.IRDIR2);
  if (w.IRDIR2 < w.IRDIR1) {
    MSGPUT("ASSIGN RUN SCENARIO: Last wind direction");
    notika::MSGADI(1, w.IRDIR2);
    MSGADT(1, "to be analysed is less than first wind");
    MSGADT(1, "direction");
    notika::MSGADI(1, w.IRDIR1);
    MSGUSE(1);
    status = 1;
    return;
  }
  status = windAnalysis.analyse();
  // A failed analysis leaves its workspace: the allocation routines
  // release an array before they allocate it again.
  if (status == 0) KWFREE();
}

void KUKAVUL(int& status) {
  WindState& w = windState;
  w.IUWDMP = kUnitWindDump;
  RunTexts t;
  ReadRunTexts(t);

  std::string fileStatus;
  if (w.firstRun) {
    fileStatus = "NEW";
    w.lastRunName = t.name;
    CloseUnit(kUnitWindDump);
  } else {
    fileStatus = "APPEND";
  }
  if (!strlib::EqualFixed(t.name.view(), w.lastRunName.view())) {
    w.lastRunName = t.name;
    fileStatus = "NEW";
    for (int u : {kUnitWindLis, kUnitWindDiag, kUnitWindLives, kUnitWindDump}) CloseUnit(u);
  }
  status = OpenRunFile(kUnitWindLis, t, "Kolvanter", ".lis", fileStatus, "FORMATTED", true);
  if (status != 0) {
    CloseUnit(kUnitWindLis);
    CloseUnit(kUnitWindDiag);
    return;
  }
  if (w.firstRun) ProgramHeading(kUnitWindLis, t);
  status = OpenRunFile(kUnitWindDiag, t, "Diagnostics", ".txt", fileStatus, "FORMATTED", true);
  if (status != 0) {
    CloseUnit(kUnitWindLis);
    CloseUnit(kUnitWindDiag);
    return;
  }
  if (w.firstRun || fileStatus == "NEW") {
    if (w.firstRun) {
      ProgramHeading(kUnitWindDiag, t);
      w.lastRunName = t.name;
    }
    status = OpenRunFile(kUnitWindLives, t, "Lives", ".frs", fileStatus, "UNFORMATTED", false);
    if (status != 0) {
      CloseUnit(kUnitWindLis);
      CloseUnit(kUnitWindDiag);
      return;
    }
  }
  strlib::TXTFMT(t.name.span(), "Left");
  strlib::TXTFMT(t.text.span(), "Left");
  strlib::TXTFMT(t.program.span(), "Left");
  strlib::TXTFMT(t.version.span(), "Left");
  strlib::TXTFMT(t.date.span(), "Left");

  const bool loadFile = w.IWLSRC == 1;
  if (w.LPRSTR || w.LPRPOW) {
    if (w.firstDump) {
      fileStatus = "NEW";
      w.firstDump = false;
    }
    status = OpenRunFile(kUnitWindDump, t, "Kolvanter", ".dmp", fileStatus, "FORMATTED", true);
    if (status != 0) {
      CloseUnit(kUnitWindLis);
      CloseUnit(kUnitWindDiag);
      return;
    }
    if (fileStatus == "NEW") {
      ProgramHeading(kUnitWindDump, t);
      Heading(kUnitWindDump, " DUMP PRINT OF           : HOTSPOT STRESSES AND SPECTRUM DATA");
      RunBlock(kUnitWindDump, t, loadFile);
      w.NDMPLN = 50;
    }
  }
  w.LFIRST = w.firstRun;
  w.firstRun = false;

  Heading(kUnitWindLis, " PRINT OF                : WIND FATIGUE RESULTS");
  Heading(kUnitWindDiag, " PRINT OF                : WIND FATIGUE DIAGOSTICS");
  RunBlock(kUnitWindLis, t, loadFile);
  RunBlock(kUnitWindDiag, t, loadFile);
  ScfLegend(kUnitWindDiag);
  KWFECH();

  KWFANA(status);
  CloseUnit(kUnitWindLis);
  CloseUnit(kUnitWindDiag);
  for (int u : {kUnitWindLives, kUnitWindDump})
    if (fio::IsOpen(u)) fio::Flush(u);
}

void KWFRUN() {
  WindState& w = windState;
  if (!InputGiven(w)) {
    Stopped({"Input ERRORS have been detected.", "The wind fatigue analysis run is stopped."});
    return;
  }
  strlib::FText<8> name;
  strlib::FText<72> text;
  int vs = 0;
  lorvix::XSGTXT("Run", name.span(), vs);
  if (vs == 0) setlb::DACHTC("RUN NAME", name.view());
  lorvix::XSGTXT("Txt", text.span(), vs);
  if (vs == 0) setlb::DACHTC("RUN TEXT", text.view());
  setlb::DAGETC("RUN NAME", name.span());
  if (!SafeStem(Stem(name.view()))) {
    Stopped({"Run name", strlib::Trimmed(name.view()), "cannot name the run files: use letters, digits, \"_\" and",
             "\"-\" only.", "The wind fatigue analysis run is stopped."});
    return;
  }
  if (w.IWTYPE == 1 || w.IWTYPE == 2) {
    if (!BuffetingResultsUsable(w)) {
      MSGPUT("Results not finite or not physical: no joint connection is checked.");
      Stopped({"The wind fatigue analysis run is stopped."});
      return;
    }
    if (!BuffetingLoadsGiven(w)) return;
  }
  int status = 0;
  KUKAVUL(status);
  if (status == 0) {
    MSGPUT(" ");
    MSGPUT("Run:");
    MSGADT(1, strlib::Trimmed(name.view()));
    MSGADT(0, ". Wind fatigue analysis completed.");
    MSGUSE(0);
    // The lives file lists the connections whose SCFs were read.
    if (w.NBRSCF < 1) {
      MSGPUT("No joint SCFs are read (ASSIGN WIND-FATIGUE JOINT-SCF ... READ):");
      MSGPUT("the lives file");
      MSGADT(1, Stem(name.view()) + "Lives.frs");
      MSGADT(1, "holds no records.");
      MSGUSE(0);
    }
    return;
  }
  Stopped({"Error return from KUKAVUL. Error detected ", "in run execution.", "The wind fatigue analysis is stopped."});
}

void InstallWindRun() { kolvanter::runs::runBodies.windFatigue = KWFRUN; }

}  // namespace zephran
