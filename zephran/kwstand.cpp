#include "zephran/kwstand.h"

#include <algorithm>
#include <string>

#include "kolvanter/src/session/kvmsg.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "kavul/kavul.h"

namespace zephran {

namespace {

// The run's parameters as the analysis takes them.  The wind load scale
// and the two band cut-off ratios are the run-control reals that the input
// echo starts every run with (1, 100, 100).
kavul::RunInput RunInputOf(WindState& w) {
  kavul::RunInput in;
  in.XLU = w.XLU;
  in.ROUGH = w.KAPPA;
  in.CCOH = w.CC;
  in.EPSCOH = w.EPSCOH;
  in.DAMPR = w.DAMPR;
  in.WSCAL = w.runControlReals[0];
  in.SPCUT = w.runControlReals[1];
  in.SPCUTN = w.runControlReals[2];
  in.UMEAN = w.VMEAN;
  in.HEXP = w.ALPHA;
  in.GUSTF = w.FGU;
  in.WPROF = w.WPROF;
  in.SCFTYP = w.SCFTYP.view();
  in.SCFDEF = w.SCFDEF.view();
  in.CHDRAT = w.CHDRAT;
  in.NPAIRS = w.NBRSCF;
  in.PAIRJT = w.iabrjt.view();
  in.PAIRSC = w.rabrsc.view();
  in.PAIRRL = w.cabrjt.view();
  in.NBENT = w.NBCSCF;
  in.BENTJT = w.iabcsc.view();
  in.BENTSC = w.rabscf.view();
  in.PAIRCD = w.iabrsn.view();
  in.IUWDMP = w.IUWDMP;
  in.NDMPLN = w.NDMPLN;
  in.IPWDF = w.IPDIR1;
  in.IPWDL = w.IPDIR2;
  in.IPJNF = w.IPNOD1;
  in.IPJNL = w.IPNOD2;
  in.IPPLF = w.IPPLN1;
  in.IPPLL = w.IPPLN2;
  in.IPHSF = w.IPHOT1;
  in.IPHSL = w.IPHOT2;
  return in;
}

// The retained wind-load directions of the results-file reader as the
// analysis takes them: per direction its row in the mode shapes, per joint
// with retained directions its column of the coordinates and its count.
// The load-file route sets these itself.
void BindRetainedLoads(WindState& w, kavul::KavulState& k) {
  const int ndof = std::max(0, w.NWRET);
  const int njoint = w.iawjnt.allocated ? std::clamp(w.NWJRET, 0, w.iawjnt.extent(1)) : 0;
  if (!k.LCDOF.allocate({ndof, 1, 1, 1}) || !k.WLNODE.allocate({njoint, 1, 1, 1}) ||
      !k.NWLCMP.allocate({njoint, 1, 1, 1})) {
    k.NMDOF = k.NMDOFC = k.NWLDOF = 0;
    k.FMAX = 0.0f;
    return;
  }
  int kept = 0;
  for (int n = 1; n <= ndof && w.iawdof.holds(n, 2); ++n) {
    const int pos = w.iawdof(n, 1), d = w.iawdof(n, 2);
    const int node = w.iainod.holds(pos) ? w.iainod(pos) : 0;
    k.LCDOF(n) = node >= 1 ? 6 * (node - 1) + d : 0;
    kept = n;
  }
  for (int j = 1; j <= njoint; ++j) {
    k.WLNODE(j) = w.iawjnt(1, j);
    k.NWLCMP(j) = w.iawjnt(2, j);
  }
  k.NMDOF = k.NMDOFC = kept;
  k.NWLDOF = njoint;
  k.FMAX = w.WRETMX;
}

}  // namespace

void KWBIND() {
  WindState& w = windState;
  kavul::KavulState& k = kavul::kavulState;
  k.NNODT = w.NNODE;
  k.NELT = w.NMEMRD;
  k.NBEAM = w.NBEAM;
  k.NBCREC = w.NBNDST;
  k.NSTLC = w.NSTCAS;
  k.NSTCAS = w.NSTCAS;
  k.NTDOF = w.NDOF3;
  k.NEIGP1 = w.NEIGEN + 1;
  k.NODMAX = w.MAXNOD;
  k.NODTAB = w.iasnod.view();
  k.COORD = w.racord.view();
  k.JNINT = w.iainod.view();
  k.JNNOD = w.ianode.view();
  k.NODELX = w.iajmem.view();
  k.ELCONN = w.iajmls.view();
  k.ELTAB = w.iamtop.view();
  k.ELSNUM = w.iasmem.view();
  k.ELSIDX = w.iaxmem.view();
  k.ELDATA = w.rasect.view();
  k.ELBEAM = w.iaelem.view();
  k.BCNODE = w.iabcnd.view();
  k.BCFIX = w.iabcfx.view();
  k.LCTAB = w.rawslc.view();
  k.LCNUM = w.iawdlc.view();
  k.MODFRC = w.rafmod.view();
  k.STWLC = w.rafsta.view();
  k.NODLOD = w.rawsnl.view();
  k.STLSUM = w.rawslp.view();
  k.NODLDM = w.rawsnm.view();
  k.STLSDR = w.rawsdr.view();
  k.LDOFTB = w.iawdof.view();
  k.WLOADV = w.rawsdp.view();
  k.LDCOOR = w.rawsnd.view();
  k.EIGFRQ = w.rafreq.view();
  k.PHI = w.ramode.view();
  if (w.IWLSRC == 0) BindRetainedLoads(w, k);
  k.SLEVEL = w.SLEVEL;
  k.SELTYP = w.SELTYP;
  k.SELMOD = w.SELMOD;
  k.UNITF = w.UNITF;
  k.EPSWF = w.EPSWF;
  k.ANGTOL = w.ANGTOL;
  k.PRDLIM = w.PRDLIM;
  k.BCOFF = strlib::ToLogical(w.BCOFF);
  k.NWDIR = w.NWDIR;
  k.NWSPD = w.NWSPD;
  for (std::size_t d = 0; d < k.WDIRAN.size(); ++d) k.WDIRAN[d] = w.WDIRS[d];
  for (std::size_t i = 0; i < k.WSPEED.size(); ++i) k.WSPEED[i] = w.WSPD[i];
  k.WPROB = w.WPROB;
  k.WDRAGF = w.WDRAG;
  k.ISPEC = w.ISPEC;
  k.ICOHF = w.ICOHF;
  k.LOADTY = w.IWTYPE;
  k.IBAND = w.IWBAND;
  k.IGUSTA = w.IGUSTA;
  k.IGUSTL = w.IGUSTL;
  k.IGUSTV = w.IGUSTV;
  k.IGCF = w.IGCF;
  k.IGCL = w.IGCL;
  k.IGCS = w.IGCS;
  for (std::size_t d = 0; d < 3; ++d)
    for (std::size_t c = 0; c < 3; ++c) k.CGEN[c + 1][d + 1] = w.CGEN[d][c];
  k.TRATIO = w.TT0;
  k.ZBASE = w.HBASE;
  k.ZREF = w.ZREF;
  // The run scenario and the analysis planes.
  k.IANCAS = w.ISCEN;
  k.IWDIRF = w.IRDIR1;
  k.IWDIRL = w.IRDIR2;
  k.JNODEF = w.JNODE1;
  k.JNODO = w.JNODE2;
  k.JNODEL = w.JNODE3;
  k.IBRACE = w.IBRACE;
  k.IPLANF = w.IPLAN1;
  k.IPLANL = w.IPLAN2;
  k.IOUTPR = w.IOUTPR;
  k.IHSPOS = w.IINSP;
  k.IWSIDE = w.IWSIDE;
  k.NMODE = w.NMODA;
  k.LPROGR = strlib::ToLogical(w.LPROGR);
  k.LPRHSS = strlib::ToLogical(w.LPRSTR);
  k.LPRSPC = strlib::ToLogical(w.LPRPOW);
  k.NJCHK = w.NJLIST;
  k.JNODES.assign(static_cast<std::size_t>(std::max(w.NJLIST, 1)) + 1, 0);
  for (int j = 1; j <= w.NJLIST && w.iaajnt.holds(j); ++j) k.JNODES[static_cast<std::size_t>(j)] = w.iaajnt(j);
  if (w.NJLIST < 1) k.JNODES[1] = w.JNODE1;
  const auto bentCans = static_cast<std::size_t>(
      std::clamp(w.NBCSNC, 0, std::min(w.iabcan.allocated ? w.iabcan.extent(0) : 0,
                                        w.cabcsn.allocated ? w.cabcsn.extent(0) : 0)));
  kavul::KWBCSN(std::span<const std::int32_t>(w.iabcan.v.data(), bentCans),
                std::span<const Text16>(w.cabcsn.v.data(), bentCans));
  k.NPLANE = w.NPLAN;
  for (std::size_t p = 0; p < k.PLNOD.size(); ++p)
    for (std::size_t c = 0; c < 3; ++c) {
      k.PLNOD[p][c + 1] = w.IPLJNT[p][c];
      k.PLNORM[p][c + 1] = w.PLNRM[p][c];
    }
}

namespace {

// The vortex-shedding data of the run: the parameters, the default member
// fixities and the member fixity and dimension assignments, in the order of
// the commands (a joint 0 ends each list).
void TakeVortexInput(WindState& w) {
  kavul::KavulVortex& v = kavul::kavulVortex;
  v.RHOAIR = w.AIRDNS;
  v.VISCA = w.AIRVIS;
  v.CADDM = w.ADDMAS;
  v.STROUH = w.STRHAL;
  v.RETRAN = w.TRNREY;
  v.TURBIR = w.TRBRAT;
  v.EVORT = w.EMOD;
  v.RHOST = w.MATDNS;
  v.TCOAT = w.COATCK;
  v.RHOCT = w.COADNS;
  v.SCFMSP = w.MIDSCF;
  v.HEXP = w.ALPHA;
  v.WPROF = w.WPROF;
  v.FIXLO = w.FIXLO;
  v.FIXHI = w.FIXHI;
  v.NFIXST = w.NFIXST;
  v.IVFXND.assign(1, {});
  v.VFXBND.assign(1, {});
  for (int r = 1; r <= w.NVFIX && w.iavfxn.holds(3, r) && w.ravfxv.holds(4, r); ++r) {
    if (w.iavfxn(1, r) == 0) break;
    v.IVFXND.push_back({0, w.iavfxn(1, r), w.iavfxn(2, r), w.iavfxn(3, r)});
    v.VFXBND.push_back({0.0f, w.ravfxv(1, r), w.ravfxv(2, r), w.ravfxv(3, r), w.ravfxv(4, r)});
  }
  v.NVFIX = static_cast<int>(v.IVFXND.size()) - 1;
  v.IVLNND.assign(1, {});
  v.VLNDIM.assign(1, {});
  for (int r = 1; r <= w.NVDIM && w.iavdmn.holds(2, r) && w.ravdim.holds(3, r); ++r) {
    if (w.iavdmn(1, r) == 0) break;
    v.IVLNND.push_back({0, w.iavdmn(1, r), w.iavdmn(2, r)});
    v.VLNDIM.push_back({0.0f, w.ravdim(1, r), w.ravdim(2, r), w.ravdim(3, r)});
  }
  v.NVLEN = static_cast<int>(v.IVLNND.size()) - 1;
}

}  // namespace

void KWBRUN() {
  WindState& w = windState;
  kavul::TakeRunInput(RunInputOf(w));
  TakeVortexInput(w);
}

// The model read sets the axes of the members of the current selection: the
// dialogs it runs from hold no member selection of their own.
void KWMLOC(int& status) { kavul::KWMLOC(std::string(8, ' '), status); }

// The joint and member arrays are not rebuilt here: the module rebuilds
// them at the start of every command, and while the model is first read a
// rebuild would put the database's members in place of those the read has
// just taken from the results file.
void KWRFRC(int ifile, int icase, int iref2, int iref3, int itype, int& status) {
  KWBIND();
  kavul::KWRFRC(ifile, icase, iref2, iref3, itype, status);
}

void KWLFEM(int ifile, std::string_view prefix, std::string_view name, int unused, int& status) {
  KWBIND();
  kavul::KWLFEM(ifile, prefix, name, unused, status);
  WindState& w = windState;
  const kavul::KavulState& k = kavul::kavulState;
  w.NWRET = k.NMDOF;
  w.NWJRET = k.NWLDOF;
  w.WRETMX = k.FMAX;
  w.ZMUD = k.ZMUD;
}

}  // namespace zephran
