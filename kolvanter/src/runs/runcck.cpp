// The body of the Run command for the member, cone, hydrostatic and
// punching-shear checks: the pairs of code of practice and check type that
// cannot be checked are refused, the selections are counted, the run is
// announced and its record created, and the member, cone or joint driver
// takes over.  A refused or ignored command leaves no run record and no
// iterator open, and counts as a refused command.
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::runs {

namespace {

// A refusal: its lines framed by blank lines, at level 0.  A run from a
// command file then ends with the status of a refused command.
void RefuseRun(std::string_view first, std::string_view second = {}) {
  notika::MSGPUT(" ");
  notika::MSGPUT(first);
  if (!second.empty()) notika::MSGPUT(second);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  lorvix::LxTtyNoteFailure(2);
}

// A run that stopped before its end is not kept: a run that covers part
// of its selection would print as if it were whole, and its rows hold the
// room the next run needs.
void DropStoppedRun(std::string_view name) {
  std::int32_t st = 0;
  DELRUN(name, st);
  notika::MSGPUT("Run $$$$$$$$ is not kept: its results are deleted to give their room back");
  notika::MSGFTX(name);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

// True when the pair was refused (told).
bool RunRefused(std::string_view code, std::string_view type) {
  auto is = [](std::string_view a, std::string_view b) { return strlib::EqualFixed(a, b); };
  const bool npd = is(code, "NPD-NS3472"), norsok = is(code, "NORSOK"), euro = is(code, "NOR-EURO");
  const bool yieldOrStability = is(type, "YIELD") || is(type, "STABILITY");
  if ((npd || norsok) && is(type, "HYDROSTATIC")) {
    RefuseRun("HYDROSTATIC check using NPD/NORSOK is not available. Effects",
           "from hydrostatics are accounted for in STABILITY/MEMBER check");
  } else if (euro && is(type, "HYDROSTATIC")) {
    RefuseRun("HYDROSTATIC check not available for EUROCODE-NS3472");
  } else if (euro && is(type, "PUNCH")) {
    RefuseRun("Punching not available for EUROCODE-NS3472 code of practice");
  } else if (euro && is(type, "CONE")) {
    RefuseRun("CONE check not available for EUROCODE-NS3472 code of practice");
  } else if (!norsok && !euro && code.substr(0, 3) != "API" && is(type, "MEMBER")) {
    RefuseRun("MEMBER check not available for selected code of practice");
  } else if (norsok && yieldOrStability) {
    RefuseRun("Use MEMBER check for NORSOK code of practice");
  } else if (euro && yieldOrStability) {
    RefuseRun("Use MEMBER check for EUROCODE-NS3472 code of practice");
  } else {
    return false;
  }
  return true;
}

enum class RunCheckClass { Member, Cone, Joint, Unknown };

void RunLines2(std::string_view a, std::string_view b, int level) {
  notika::MSGPUT(a);
  notika::MSGPUT(b);
  notika::MSGUSE(level);
}

void RunCount(std::string_view text, std::int32_t n) {
  notika::MSGPUT(text);
  notika::MSGFIN(n);
  notika::MSGUSE(0);
}

void CloseRunIterators(RunCheckClass cls) {
  if (cls == RunCheckClass::Joint)
    access::JNTEND();
  else
    access::MEMEND();
  access::RESEND();
}

}  // namespace

void RUNCCK() {
  strlib::FText<16> type, code, loadset;
  strlib::FText<8> name;
  strlib::FText<72> text;
  float threshold = 0.0f;
  setlb::DAGETC("CHECK TYPE", type.span());
  setlb::DAGETC("CODE OF PRACTICE", code.span());
  setlb::DAGETC("LOADSET", loadset.span());
  setlb::DAGETC("RUN NAME", name.span());
  setlb::DAGETC("RUN TEXT", text.span());
  setlb::DAGERC("THRESHOLD", threshold);
  if (RunRefused(code.view(), type.view())) return;

  auto is = [&](std::string_view t) { return strlib::EqualFixed(type.view(), t); };
  RunCheckClass cls = RunCheckClass::Unknown;
  if (is("YIELD") || is("STABILITY") || is("MEMBER") || is("HYDROSTATIC")) cls = RunCheckClass::Member;
  if (is("CONE")) cls = RunCheckClass::Cone;
  if (is("PUNCH")) cls = RunCheckClass::Joint;
  notika::MSGPUT(" ");
  notika::MSGUSE(0);

  bool error = false;
  std::int32_t nobj = 0, ncase = 0, st = 0;
  // The size of a selection from its setting; none selected is an error.
  auto selected = [&error](std::string_view key, std::string_view none, std::int32_t& n) {
    setlb::DAGEIC(key, n);
    if (n != 0) return;
    notika::MSGPUT(none);
    notika::MSGUSE(1);
    error = true;
  };
  if (cls == RunCheckClass::Member || cls == RunCheckClass::Cone) {
    access::MEMFST(" ", st);
    selected("MEMBERS SO FAR", "No members have been selected to be checked", nobj);
  } else if (cls == RunCheckClass::Joint) {
    access::JNTFST(" ", st);
    selected("JOINTS SO FAR", "No joints have been selected to be checked", nobj);
  } else {
    notika::MSGPUT("Unknown check type $$$$$$$$$$$$$$$$$$$$$");
    notika::MSGFTX(type.view());
    notika::MSGUSE(2);
    error = true;
  }
  access::RESFST(" ", st);
  selected("LOADCASES SO FAR", "No loadcases have been selected to be checked", ncase);
  if (is("HYDROSTATIC")) {
    strlib::FText<9> plane;
    float depth = 0.0f;
    setlb::DAGETC("WPLANE DEFINED", plane.span());
    setlb::DAGERC("WATER DEPTH", depth);
    if (strlib::EqualFixed(plane.view(), "NONE")) {
      RunLines2("The water plane has not been defined. Please use command:",
             "DEFINE HYDROSTATIC-DATA WATER-PLANE...", 1);
      error = true;
    }
    if (depth < numlb::SMCONS(4)) {
      RunLines2("The water depth has not been defined. Please use command:",
             "DEFINE HYDROSTATIC-DATA WATER-DEPTH...", 1);
      error = true;
    }
  }
  if (error) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("The RUN command you have issued is ignored. Please try again");
    notika::MSGUSE(1);
    lorvix::LxTtyNoteFailure(2);
    CloseRunIterators(cls);
    return;
  }

  notika::MSGPUT("The Type of Check you Selected is...........: $$$$$$$$$$$$");
  notika::MSGFTX(type.view());
  notika::MSGUSE(0);
  notika::MSGPUT("Your Current Code of Practice is............: $$$$$$$$$$$$$");
  notika::MSGFTX(code.view());
  notika::MSGUSE(0);
  notika::MSGPUT("Your Current Loadset is.....................: $$$$$$$$$$$$$$$$");
  notika::MSGFTX(loadset.view());
  notika::MSGUSE(0);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  if (cls == RunCheckClass::Joint)
    RunCount("The number of joints to be checked is.......: $$$$$$", nobj);
  else
    RunCount("The number of members to be checked is......: $$$$$$", nobj);
  RunCount("The number of loadcases to be checked is... : $$$$$$", ncase);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  notika::MSGPUT("Performing code check.......................: Please Wait");
  notika::MSGUSE(0);

  std::int32_t irec = -1;
  GTRUN("PUT", name.span(), text.span(), code.span(), type.span(), loadset.span(), threshold, irec);
  // Without its record the run has nowhere to keep its rows.
  if (irec <= 0) {
    CloseRunIterators(cls);
    return;
  }
  if (cls == RunCheckClass::Member)
    MEMCHK(type.view(), code.view(), irec, name.view());
  else if (cls == RunCheckClass::Cone)
    CONCHK(nobj, type.view(), code.view(), irec);
  else
    JNTCHK(type.view(), code.view(), irec, strlib::kFalse);
  if (runEnd.stopped) DropStoppedRun(name.view());
}

}  // namespace kolvanter::runs
