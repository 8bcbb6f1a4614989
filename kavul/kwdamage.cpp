// The buffeting damage run (DAMAGE) and the analysis of one run
// (AnalyseWindFatigue): the number of coherence matrices, the working
// arrays, and the run over the wind directions: per direction its wind
// state, the joint entry of the list, the walk over the analysis joints
// (kwdwalk.cpp, over the worker processes by kwdwork.cpp) and the table of
// the direction; after the last direction the tables over all directions.
//
// The run changes IWDIR, IHSPOS, IWSIDE, NMODE, IPLANE, ISLC, NJENT and
// LLSTGC while it works; it restores all but IWDIR at the end of every
// direction and IWDIR at the end of the run.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwdamage.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;
using notika::MSGADI;
using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

void Print(std::string_view line) {
  if (fio::IsOpen(15)) fio::WriteLine(15, line);
}

bool SameColumns(int a, int b) {
  const KavulState& s = kavulState;
  for (std::size_t c = 1; c <= 3; ++c)
    if (s.CGEN[c][static_cast<std::size_t>(a)] != s.CGEN[c][static_cast<std::size_t>(b)]) return false;
  return true;
}

void Set(int ncoh, std::array<int, 3> c) {
  KavulState& s = kavulState;
  s.NCOH = ncoh;
  for (std::size_t k = 0; k < 3; ++k) s.ICOHC[k + 1] = c[k];
}
void Set(int ncoh, std::array<int, 3> c, std::array<int, 3> cs) {
  Set(ncoh, c);
  for (std::size_t k = 0; k < 3; ++k) kavulState.ICOHS[k + 1] = cs[k];
}

bool Allocated(std::initializer_list<bool> ok) {
  return std::all_of(ok.begin(), ok.end(), [](bool b) { return b; });
}

void ReleaseRun() {
  KavulState& s = kavulState;
  for (KArray<float>* a : {&s.COHMAT, &s.MODCOH, &s.MODPR, &s.MODPR1, &s.DSUMJ, &s.DSTAJ, &s.DMODJ, &s.DSUM,
                           &s.DSTA, &s.DMOD})
    a->release();
  // The block lists, which serve every direction of the run, go too: their
  // pages go back beside what the session does next (their giving back
  // cost the run's process about 10 ms at 2,000 members at the program's
  // end).
  KavulGust& g = kavulGust;
  g.BLKCOH.release();
  g.BLKSIZ.release();
  g.BLKCOL.release();
}

}  // namespace

void KWNCOH() {
  KavulState& s = kavulState;
  const bool lat = s.IGUSTL == 0, ver = s.IGUSTV == 0;
  switch (s.ICOHF) {
    case 0:
      if ((s.ISPEC == 1 || s.ISPEC == 3) && (lat || ver)) Set(2, {1, 2, 2});
      else Set(1, {1, 1, 1});
      break;
    case 1:
      if (s.ISPEC == 3 && (lat || ver)) Set(2, {1, 2, 2});
      else Set(1, {1, 1, 1});
      break;
    case 3:
      Set(1, {1, 1, 1});
      break;
    case 2:
      if (s.ISPEC == 3) {
        if (lat && ver) {
          if (SameColumns(2, 3)) Set(2, {1, 2, 2}, {2, 2, 2});
          else Set(3, {1, 2, 3}, {2, 2, 3});
        } else if (lat) {
          Set(2, {1, 2, 2}, {2, 2, 2});
        } else if (ver) {
          Set(2, {1, 2, 2}, {3, 3, 3});
        } else {
          Set(1, {1, 1, 1});
        }
        break;
      }
      if (s.IGUSTA != 0 && s.IGUSTA != 1) {
        Set(3, {1, 2, 3}, {1, 2, 3});
        break;
      }
      {
        const bool al = s.IGUSTA == 0;
        const bool al_ = SameColumns(1, 2), lv = SameColumns(2, 3), av = SameColumns(1, 3);
        if (al && lat && ver) {
          if (al_ && lv) Set(1, {1, 1, 1}, {1, 1, 1});
          else if (lv) Set(2, {1, 2, 2}, {1, 2, 2});
          else if (al_) Set(2, {1, 1, 2}, {1, 3, 3});
          else if (av) Set(2, {1, 2, 1}, {1, 2, 1});
          else Set(3, {1, 2, 3}, {1, 2, 3});
        } else if (al && lat) {
          if (al_) Set(1, {1, 1, 1}, {1, 1, 1});
          else Set(2, {1, 2, 2}, {1, 2, 2});
        } else if (al && ver) {
          if (av) Set(1, {1, 1, 1}, {1, 1, 1});
          else Set(2, {1, 2, 2}, {1, 3, 3});
        } else if (al) {
          Set(1, {1, 1, 1}, {1, 1, 1});
        } else if (lat && ver) {
          if (lv) Set(1, {1, 1, 1}, {2, 2, 2});
          else Set(2, {1, 1, 2}, {2, 3, 3});
        } else if (lat) {
          Set(1, {1, 1, 1}, {2, 2, 2});
        } else if (ver) {
          Set(1, {1, 1, 1}, {3, 3, 3});
        } else {
          Set(3, {1, 2, 3}, {1, 2, 3});
        }
      }
      break;
    default:
      s.NCOH = 1;
      break;
  }
  Print(" ");
  std::string line(131, ' ');
  const std::string_view head = " NUMBER OF COHERENCE MATRICES FOR THE ALONG AND LATERALS WIND DIRECTIONS :";
  line.replace(0, head.size(), head);
  std::string n(2, ' ');
  int used = 0;
  strlib::TXTINT(s.NCOH, "Left", n, 2, used);
  line.replace(75, 2, n);
  Print(line);
  Print(" Note! 1,2 or 3 coherence matrices are formed depending on the choice of");
  Print("       wind spectrum and coherence model. The execution time increases");
  Print("       with the number of coherence matrices applied in the run.");
  Print(" ");
  Print(" " + std::string(75, '*'));
}

void DAMAGE(int ncon, int& status) {
  KavulState& s = kavulState;
  status = 0;
  MSGPUT(" ");
  MSGPUT("Wind buffeting fatigue analysis started.");
  MSGUSE(0);
  const int llstgc0 = s.LLSTGC, iwdir0 = s.IWDIR, ihspos0 = s.IHSPOS, iwside0 = s.IWSIDE, nmode0 = s.NMODE,
            iplane0 = s.IPLANE, islc0 = s.ISLC;
  s.JERR = s.JERR2 = s.IGUST = 0;
  {
    std::string t(11, ' ');
    int used = 0;
    strlib::TXTREA(s.PRDLIM, "Left", "(1PE10.3)", 0, t, 11, used);
    s.PRDTXT.assign(t);
    s.PRDTXC.assign(std::string(strlib::Trimmed(t)) + ",");
  }
  s.RUNTYP.assign("BUFFET");
  kavulFatPrivate.directionEmpty = false;
  // The SN curves FAT2 reads are kept from here to the end of the run and
  // no further: the next command may redefine them.
  struct KeptCurves {
    KeptCurves() { KwKeepSnCurves(true); }
    ~KeptCurves() { KwKeepSnCurves(false); }
    KeptCurves(const KeptCurves&) = delete;
    KeptCurves& operator=(const KeptCurves&) = delete;
  } keptCurves;
  // The totals over the directions add those of this run only: a direction
  // not walked yet has consumed nothing, whatever an earlier run left.
  kavulFat.DMGDIR.fill(0.0f);
  s.LNTRAT = s.TRATIO > 0.0f ? std::log(s.TRATIO) : 0.0f;
  s.ASPEC = {0.0f, 2.0f, 0.45f, -0.75f, 2.0f / 3.0f};
  s.BSPEC = {0.0f, 0.468f, 5.0f / (3.0f * 0.468f), 4.0f / 3.0f, 5.0f / 3.0f, 5.0f / 6.0f};
  s.LCOHDF = 0;
  s.KCOHAL = 4;
  KWNCOH();

  s.NPAIRM = s.NMDOF * (s.NMDOF + 1) / 2;
  s.NPAIRW = s.NWLDOF * (s.NWLDOF + 1) / 2;
  s.NMPAIR = s.NMODE * (s.NMODE + 1) / 2;
  s.NFRQ = s.NMODE * s.NWSPD;
  s.NPAIR = strlib::IsTrue(s.LCOHDF) ? s.NPAIRM : s.NPAIRW;
  s.NHSEV = s.IHSPOS < 1 ? 16 : 1;
  const int nj = s.NJCHK;
  if (!Allocated({s.COHMAT.allocate({s.NPAIR, s.NFRQ, s.NCOH, 1}), s.MODCOH.allocate({s.NFRQ, s.NCOH, 3, s.NMODE}),
                  s.MODPR.allocate({s.NMPAIR, s.NMODE, 1, 1}), s.MODPR1.allocate({s.NMPAIR, 1, 1, 1}),
                  s.DSUMJ.allocate({6, s.NWSPD, nj, 1}), s.DSTAJ.allocate({7, s.NWSPD, 3, nj}),
                  s.DMODJ.allocate({s.NMODE, s.NWSPD, 3, nj}), s.DSUM.allocate({6, s.NWSPD, 1, 1}),
                  s.DSTA.allocate({7, s.NWSPD, 3, 1}), s.DMOD.allocate({s.NMODE, s.NWSPD, 3, 1}),
                  s.SCFTAB.allocate({16, 3, 6, 1}), s.MODSTR.allocate({s.NMODE, 16, 6, 1}),
                  s.MODAMP.allocate({s.NMODE, 1, 1, 1}), s.DSPD.allocate({s.NWSPD, 8, 2, 1}),
                  s.DSPDM.allocate({s.NMODE + 1, s.NWSPD, 8, 2})})) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    ReleaseRun();
    status = -6;
    return;
  }

  auto direction = [&](std::string_view which, int d, std::string_view tail) {
    MSGPUT("ASSIGN RUN SCENARIO:");
    MSGADT(1, which);
    MSGADI(1, d);
    MSGADT(1, tail);
    MSGUSE(1);
    status = 1;
  };
  if (s.IWDIRF < 1 || s.IWDIRF > s.NWDIR) return direction("First wind direction", s.IWDIRF, "to be analysed is out of range");
  if (s.IWDIRL < 1 || s.IWDIRL > s.NWDIR) return direction("Last wind direction", s.IWDIRL, "to be analysed is out of range");
  if (s.IWDIRL < s.IWDIRF) {
    direction("Last wind direction", s.IWDIRL, "to be analysed is less than first wind");
    MSGADT(1, "direction");
    MSGADI(1, s.IWDIRF);
    MSGUSE(1);
    return;
  }
  KWLCON(ncon, status);
  if (status != 0) return;

  bool limit = false;
  int limitDirection = 0;
  for (s.IWDIR = s.IWDIRF; s.IWDIR <= s.IWDIRL && !limit; ++s.IWDIR) {
    MSGPUT("- Wind direction");
    MSGADI(1, s.IWDIR);
    MSGADT(0, ", angle =");
    MSGADR(1, s.WDIRAN[static_cast<std::size_t>(std::clamp(s.IWDIR, 0, kMaxDirs))], "Pretty", 6);
    MSGADT(1, "degrees");
    MSGUSE(0);
    if (s.ISPEC == 3 || s.ICOHF == 2 || s.ICOHF == 3 || s.IWDIR == s.IWDIRF) {
      KWBUFK(s.WDIRAN[static_cast<std::size_t>(std::clamp(s.IWDIR, 0, kMaxDirs))], status);
      if (status != 0) return;
    }
    s.NCEVAL = 0;
    kavulFat.IDIRW = s.IWDIR - s.IWDIRF + 1;
    kavulFat.RNDIR = static_cast<float>(s.IWDIRL - s.IWDIRF + 1);
    if (s.IWDIRF != s.IWDIRL) {
      READIN({1, s.IWDIR}, status);
      if (status != 0) return;
    }
    const int njent0 = s.NJENT;
    const JointEntry entry = KWRSTR();
    s.NMODE = entry.modes;
    s.IPLANF = entry.firstPlane;
    s.IPLANL = entry.lastPlane;
    KWGETR(entry, status);
    if (status != 0) return;
    const int jo = entry.otherEnd, pos = entry.position, side = entry.side;
    s.LJOALL = jo == 0 ? 1 : 0;
    s.NJFND = 0;
    const int direction_ = s.IWDIR;
    KwWalk walk{ncon, jo, pos, side, status};
    const KwJointEnd end = KwJoints(walk);
    if (walk.limit) {
      limit = true;
      limitDirection = walk.limitDirection;
    }
    if (end == KwJointEnd::Return) return;
    if (end == KwJointEnd::Released) {
      s.IWDIR = iwdir0;
      ReleaseRun();
      return;
    }
    s.LLSTGC = llstgc0;
    s.IHSPOS = ihspos0;
    s.IWSIDE = iwside0;
    s.NMODE = nmode0;
    s.IPLANE = iplane0;
    s.ISLC = islc0;
    s.NJENT = njent0;
    s.SUMMOD = SumMode::NotSummed;
    if (!limit && (s.IANCAS == 2 || s.IANCAS == 3)) KWDTBL();
    s.IWDIR = direction_;
  }
  // The limit ended the walk before the last direction, whose booking
  // gives the totals over the directions: every connection evaluated gets
  // its totals over the directions walked, so that the closing tables
  // neither lose nor misstate them.
  if (s.IANCAS == 2 || s.IANCAS == 3) {
    if (limit && limitDirection < s.IWDIRL)
      for (int e = 1; e <= s.NCEVAL && s.JCONW.holds(5, e); ++e)
        KwBookOverDirections(e, s.JCONW(1, e), s.JCONW(2, e), s.JCONW(3, e));
    KWATBL();
    if (s.LOADTY == 2) KWWLIV(ncon);
    KWWRST();
  }
  s.IWDIR = iwdir0;
  ReleaseRun();
}

int AnalyseWindFatigue() {
  KavulState& s = kavulState;
  auto direction = [&](std::string_view which, int d, std::string_view tail) {
    MSGPUT("ASSIGN RUN SCENARIO:");
    MSGADT(1, which);
    MSGADI(1, d);
    MSGADT(1, tail);
    MSGUSE(1);
    return 1;
  };
  if (s.IWDIRF < 1 || s.IWDIRF > s.NWDIR) return direction("First wind direction", s.IWDIRF, "to be analysed is out of range.");
  if (s.IWDIRL < 1 || s.IWDIRL > s.NWDIR) return direction("Last wind direction", s.IWDIRL, "to be analysed is out of range.");
  if (s.IWDIRL < s.IWDIRF) {
    MSGPUT("ASSIGN RUN SCENARIO: Last wind direction");
    MSGADI(1, s.IWDIRL);
    MSGADT(1, "to be analysed is less than first wind");
    MSGADT(1, "direction");
    MSGADI(1, s.IWDIRF);
    MSGUSE(1);
    return 1;
  }
  int status = 0;
  for (int d = s.IWDIRF; d <= s.IWDIRL; ++d) {
    const int ngust = s.IGCS != 0 ? (s.IGCL + s.IGCS - s.IGCF) / s.IGCS : 0;
    for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) {
      READIN({g, d}, status);
      if (status != 0) return status;
    }
  }
  const JointEntry entry{s.JNODEF, s.JNODO, s.JNODEL, s.IHSPOS, s.IWSIDE, s.NMODE, s.IPLANF, s.IPLANL};
  s.NJENT = 0;
  KWCHKI(entry, status);
  if (strlib::IsTrue(status)) return 1;
  if (!KWADDJ(entry)) return 1;
  int ncon = 0;
  KWNCON(ncon, status);
  if (ncon <= 0 || status != 0) return -1;
  s.NCON = ncon;
  if (!Allocated({s.JCON.allocate({5, ncon, 1, 1}), s.JCONW.allocate({5, ncon, 1, 1}),
                  s.JCONA.allocate({5, ncon, 1, 1}), s.DAMW.allocate({ncon, 1, 1, 1}),
                  s.DAMA.allocate({ncon, 1, 1, 1}), s.DAMHS.allocate({16, ncon, 1, 1}),
                  s.DAMHSA.allocate({16, ncon, 1, 1})})) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    return -6;
  }
  // The applied SCF table of the run, a free row for every connection:
  // each row is one joint, element end and plane.
  try {
    kavulScf.applied.assign(static_cast<std::size_t>(ncon), ScfApplied{});
  } catch (const std::bad_alloc&) {
    kavulScf.applied.clear();
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    return -6;
  }
  kavulScf.NSCFAP = 0;
  ++s.NANPAS;
  auto run = [&](std::string_view name, auto routine) {
    routine(ncon, status);
    if (status == 0) return true;
    MSGPUT("Error return from");
    MSGADT(1, name);
    MSGADT(0, ". ");
    MSGUSE(2);
    return false;
  };
  switch (s.LOADTY) {
    case 1:
      if (!run("DAMAGE", DAMAGE) || !run("VORDAM", VORDAM) || !run("COMDAM", COMDAM)) return status;
      break;
    case 2:
      if (!run("DAMAGE", DAMAGE)) return status;
      break;
    case 3:
      if (!run("VORDAM", VORDAM)) return status;
      break;
    default:
      break;
  }
  return 0;
}

void TakeRunInput(const RunInput& in) {
  KavulGust& g = kavulGust;
  g.XLU = in.XLU;
  g.ROUGH = in.ROUGH;
  g.CCOH = in.CCOH;
  g.EPSCOH = in.EPSCOH;
  g.DAMPR = in.DAMPR;
  g.SPCUT = in.SPCUT;
  g.SPCUTN = in.SPCUTN;
  g.WSCAL = in.WSCAL;
  g.UMEAN = in.UMEAN;
  g.HEXP = in.HEXP;
  g.GUSTF = in.GUSTF;
  g.WPROF = in.WPROF;

  KavulScf& c = kavulScf;
  c.SCFTYP.assign(in.SCFTYP);
  c.SCFDEF.assign(in.SCFDEF);
  c.CHDRAT = in.CHDRAT;
  // The static pass divides the forces by the mean velocity squared; a run
  // without one (the model read has warned of it) is taken unscaled.
  c.UMEAN = in.UMEAN > 0.0f ? in.UMEAN : 1.0f;
  c.WSCAL = in.WSCAL;
  c.userPairs.clear();
  for (int r = 1; r <= in.NPAIRS && in.PAIRJT.holds(2, r) && in.PAIRSC.holds(8, r) && in.PAIRRL.holds(r); ++r) {
    if (in.PAIRJT(1, r) == 0) break;
    ScfUserPair p;
    p.joint = in.PAIRJT(1, r);
    p.brace = in.PAIRJT(2, r);
    for (int k = 1; k <= 8; ++k) p.scf[static_cast<std::size_t>(k)] = in.PAIRSC(k, r);
    p.scope = in.PAIRRL(r);
    c.userPairs.push_back(p);
  }
  c.bentCanScfs.clear();
  for (int b = 1; b <= in.NBENT && in.BENTJT.holds(b); ++b) {
    if (in.BENTJT(b) == 0) break;
    BentCanScf can;
    can.joint = in.BENTJT(b);
    for (int p = 1; p <= kMaxPlanes; ++p)
      for (int k = 1; k <= 4; ++k)
        if (in.BENTSC.holds(p, b, k))
          can.scf[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = in.BENTSC(p, b, k);
    c.bentCanScfs.push_back(can);
  }

  // The lives file looks the brace SCF assignments up by their two joints.
  KavulFat& f = kavulFat;
  kavulVortex.assignedScf.clear();
  for (int r = 1; r <= in.NPAIRS && in.PAIRJT.holds(2, r) && in.PAIRCD.holds(r); ++r) {
    if (in.PAIRJT(1, r) == 0) break;
    kavulVortex.assignedScf.push_back({in.PAIRJT(1, r), in.PAIRJT(2, r), in.PAIRCD(r)});
  }
  f.IUWDMP = in.IUWDMP;
  f.NDMPLN = in.NDMPLN;
  f.IPWDF = in.IPWDF;
  f.IPWDL = in.IPWDL;
  f.IPJNF = in.IPJNF;
  f.IPJNL = in.IPJNL;
  f.IPPLF = in.IPPLF;
  f.IPPLL = in.IPPLL;
  f.IPHSF = in.IPHSF;
  f.IPHSL = in.IPHSL;
}

int DumpLineCount() { return kavulFat.NDMPLN; }

std::vector<AppliedScf> AppliedScfTable() {
  std::vector<AppliedScf> rows;
  KavulScf& c = kavulScf;
  for (int r = 1; r <= std::min(c.NSCFAP, c.NSCFMX()); ++r) {
    const ScfApplied& a = c.row(r);
    if (a.joint == 0) break;
    AppliedScf out;
    out.joint = a.joint;
    out.brace = a.brace;
    out.plane = a.plane;
    out.jtype = a.jtype;
    out.sncurve = a.sncurve;
    out.rule = a.rule;
    out.scf = a.scf;
    rows.push_back(out);
  }
  return rows;
}

}  // namespace kavul
