// The static wind-load file of a wind model whose results interface file
// holds no static wind loads: the dialog names the file (prefix, name and
// format, kept in the model database's settings), and its accept reads
// the loads from it and makes the model's results file and superelement
// current again.
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "lorvix/cbk/store.h"
#include "velkor/results/results.h"
#include "zephran/kwcomn.h"
#include "zephran/kwstand.h"

namespace zephran {

namespace dbx = kolvanter::dbx;

namespace {

using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

constexpr int kStaticLoadsGiven = 7;

// A failed value-store or settings call of the dialog: the file is not
// read, and the run refuses to start without it.
void LoadFileError(std::string_view routine, int istat, int& status) {
  MSGPUT("An error occured during the reading of Static");
  MSGADT(1, "Wind Load File.");
  MSGPUT("Routine KWFCLO, Call to $$$$$$, Status = $$$$$");
  notika::MSGFTX(routine);
  notika::MSGFIN(istat);
  MSGPUT("Please contact your local QUELM representative");
  MSGUSE(2);
  LGIVEN(kStaticLoadsGiven) = false;
  status = 1;
}

void OpenUpdate(int& status) {
  strlib::FText<80> prefix, name;
  setlb::DAGETC("FIL LIF PRFX", prefix.span());
  setlb::DAGETC("FIL LIF NAME", name.span());
  int istat = 0;
  lorvix::XSPTXT("KWPrefix", prefix.view(), istat);
  if (istat == 0) lorvix::XSPTXT("KWName", name.view(), istat);
  if (istat != 0) LoadFileError("XSPTXT", istat, status);
}

void OpenAccept(int& status) {
  strlib::FText<12> prefix, name;
  strlib::FText<80> format;
  int istat = 0;
  std::string_view routine = "XSGTXT";
  lorvix::XSGTXT("KWPrefix", prefix.span(), istat);
  if (istat == 0) lorvix::XSGTXT("KWName", name.span(), istat);
  if (istat == 0) {
    routine = "XSGALT";
    lorvix::XSGALT("KWFormat", format.span(), istat);
  }
  if (istat != 0) {
    LoadFileError(routine, istat, status);
    return;
  }
  const std::string_view fmt = format.view();
  std::string ext;
  if (fmt.substr(0, 3) == "QIN") {
    ext = ".QIN";
  } else if (fmt.substr(0, 3) == "FEM") {
    ext = ".FEM";
  } else {
    ext = std::string(format.trimmed());
  }
  setlb::DACHTC("FIL LIF PRFX", prefix.view());
  setlb::DACHTC("FIL LIF NAME", name.view());
  setlb::DACHTC("FIL LIF EXT", ext);
  std::string file(120, ' ');
  utilka::AUXCAT(prefix.view(), name.view(), ext, file);
  const std::string_view shown = strlib::Trimmed(file);

  dbx::DirGuard guard;
  guard.set(1);
  const dbx::Fld rifIdx = dbx::Resolve("RIF.IDX");
  std::int32_t nrif = 0;
  if (rifIdx.ok()) ds::DSNREC(rifIdx.tab, nrif);
  if (ext == ".FEM") {
    MSGPUT(" ");
    MSGPUT("Checking wind load data on Load File");
    MSGADT(1, shown);
    MSGUSE(0);
    int st = 0;
    KWLFEM(nrif + 1, prefix.view(), name.view(), 0, st);
    // Loads that could not be read are not given: the run must not start
    // as if they were.
    if (st != 0) LGIVEN(kStaticLoadsGiven) = false;
    MSGPUT("Checking of");
    MSGADT(1, shown);
    MSGADT(1, "completed");
    MSGUSE(0);
  }
  // The model's results file and superelement current again.
  int in = nrif, out = nrif, err = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, err);
  if (err != 0) {
    status = 1;
    LGIVEN(kStaticLoadsGiven) = false;
    return;
  }
  strlib::FText<16> sup;
  setlb::DAGETC("SUPERELEMENT", sup.span());
  const dbx::Fld supNam = dbx::Resolve("SUP.NAM"), supHie = dbx::Resolve("SUP.HIE");
  const std::int32_t srec = dbx::FindByName(supNam, sup.view());
  int iref = srec > 0 ? dbx::GetInt(supHie, srec) : 0;
  velkor::CSEL73(iref, err);
  status = err;
}

}  // namespace

void KWFCLO(std::string_view action, int& status) {
  status = 0;
  LGIVEN(kStaticLoadsGiven) = true;
  if (action.find("Opn+Upd") != std::string_view::npos) {
    OpenUpdate(status);
  } else if (action.find("Opn+Acc") != std::string_view::npos) {
    OpenAccept(status);
  }
}

}  // namespace zephran
