// Directory, superelement and load-set helpers of the session layer.
// Routines that read the common tables save the current directory, select
// directory 1 and restore the saved directory on every path; only SUPDIR
// "SET" and SETDIR leave another directory current.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "velkor/results/results.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"

namespace kolvanter::session {
namespace {

// SELLST hands this back in place of a load set that cannot be used.
constexpr std::string_view kNoLoadset = "** None **";

// Makes directory 1, with the superelement, results-file and load-set tables, current. It saves
// nothing, so the caller must have kept the old directory first, through GETDIR or a DirGuard.
void Common() {
  std::int32_t st = 0;
  SETDIR(1, st);
}

// A line with one field, filled with the value without its trailing blanks.
void PutField(std::string_view text, std::string_view value) {
  notika::MSGPUT(text);
  notika::MSGFTX(strlib::Trimmed(value));
}

// The file lines of a load-set report.
void FileLines(std::string_view prefix, std::string_view name) {
  PutField("Prefix  : " + std::string(53, '$'), prefix);
  PutField("Name    : " + std::string(53, '$'), name);
}

}  // namespace

// Besides reporting the directory this refreshes kvunit.dbunit, the unit that SETDIR works on.
// When no unit is current the remembered one is kept.
void GETDIR(std::int32_t& idir) {
  std::int32_t unit = 0;
  ds::DSCURR(unit, idir);
  if (unit > 0) kvunit.dbunit = unit;
}

void SETDIR(std::int32_t idir, std::int32_t& status) {
  status = 0;
  // Directory 0 means there is nothing to select, so putting back a saved 0 is a successful no-op.
  if (idir == 0) return;
  ds::DSDIRC(kvunit.dbunit, idir, status);
}

// Looks the name up in directory 1 and reads its directory number from SUP.DDS into idir. "GET"
// then returns to the caller's directory, while "SET" stays in the superelement's. idir is left
// untouched when the name is not found.
void SUPDIR(std::string_view oper, std::string_view name, std::int32_t& idir,
            std::int32_t& status) {
  status = 0;
  std::int32_t saved = 0, st = 0;
  GETDIR(saved);
  Common();
  const strlib::FText<16> key(name);
  const dbx::Fld nam = dbx::Resolve("SUP.NAM");
  // The lookup comes before the operation is examined, so an unknown name gives status 1 whatever
  // oper says.
  const std::int32_t rec = dbx::FindByName(nam, key.view());
  if (rec == -1) {
    PutField("I Cannot Find Superelement $$$$$$$$$$$$$$$$", key.view());
    notika::MSGPUT("Please try again!. If in doubt to the superelements");
    notika::MSGPUT("stored in your database, use : PRINT SUPERELEMENTS");
    notika::MSGUSE(1);
    SETDIR(saved, st);
    status = 1;
    return;
  }
  const dbx::Fld dds = dbx::Resolve("SUP.DDS");
  // Three characters decide: "SETTING" works as "SET", while "SE" matches neither operation.
  const std::string_view op = oper.substr(0, std::min<std::size_t>(3, oper.size()));
  if (op == "SET") {
    ds::DSIV01(ds::JGET, dds.tab, rec, dds.fld, idir);
    // The name is remembered as a setting because SELSUP falls back on it when called with a blank
    // name.
    setlb::DACHTC("SUPERELEMENT", key.view());
    SETDIR(idir, st);
    return;
  }
  if (op == "GET") {
    ds::DSIV01(ds::JGET, dds.tab, rec, dds.fld, idir);
    SETDIR(saved, st);
    return;
  }
  notika::MSGPUT("Programming error. Sorry!");
  PutField("Routine SUPDIR with a $$$ argument.", oper);
  notika::MSGPUT("Program deliberetly crashed for traceback");
  notika::MSGPUT("Please contact your QUELM representative");
  notika::MSGUSE(2);
  notika::MSGSYS("SUPDIR");
}

// Reads the superelement's SUP.HIE value into ihie and selects it on the results side with CSEL73.
// Status 1 covers both an unknown name, where ihie is not written, and a refused selection, where
// ihie already holds the value read.
void SELSUP(std::string_view name, std::int32_t& ihie, std::int32_t& status) {
  status = 0;
  dbx::DirGuard guard;
  Common();
  strlib::FText<16> key(name);
  if (key.blank()) {
    strlib::FText<80> current;
    setlb::DAGETC("SUPERELEMENT", current.span());
    key.assign(current.view());
  }
  const std::int32_t rec = dbx::FindByName(dbx::Resolve("SUP.NAM"), key.view());
  if (rec == -1) {
    status = 1;
    return;
  }
  const dbx::Fld hie = dbx::Resolve("SUP.HIE");
  ds::DSIV01(ds::JGET, hie.tab, rec, hie.fld, ihie);
  // CSEL73 gets a copy, so ihie keeps the value from the table whatever the call does with its
  // argument.
  int iref = ihie;
  int st = 0;
  velkor::CSEL73(iref, st);
  if (st != 0) status = 1;
}

std::int32_t RegisteredResultsFiles() {
  dbx::DirGuard guard;
  Common();
  const dbx::Fld rifIdx = dbx::Resolve("RIF.IDX");
  std::int32_t n = 0;
  if (rifIdx.fld > 0) {
    // The scan starts from -1, and the same value coming back marks its end; the record number
    // must therefore be passed on unchanged between calls.
    std::int32_t rec = -1;
    for (ds::DSADAD(rifIdx.tab, ds::JALLNX, rec); rec != -1; ds::DSADAD(rifIdx.tab, ds::JALLNX, rec))
      ++n;
  }
  return n;
}

// Works in two stages: first the use flag of every registered file's load set is refreshed, then
// the load set in name is made current. A blank name stops after the first stage. An unknown or
// unusable load set turns name into the "none" text with status still 0; status 1 is kept for a
// failure in the final setting calls, so callers must look at name as well.
void SELLST(std::span<char> name, std::int32_t& status) {
  status = 0;
  dbx::DirGuard guard;
  Common();
  const dbx::Fld rifIdx = dbx::Resolve("RIF.IDX"), rifPrf = dbx::Resolve("RIF.PRF"),
               rifNam = dbx::Resolve("RIF.NAM"), rifLsn = dbx::Resolve("RIF.LSN"),
               rifDat = dbx::Resolve("RIF.DAT");
  const dbx::Fld lstNam = dbx::Resolve("LST.NAM"), lstUse = dbx::Resolve("LST.USE"),
               lstRec = dbx::Resolve("LST.REC");

  // Every registered results file is opened again, and the usability of
  // its load set refreshed from what the open found.
  std::vector<std::int32_t> rifs;
  // The record numbers are gathered before any file is opened, which keeps the table scan apart
  // from the opens and the writes to LST.USE below.
  if (rifIdx.fld > 0) {
    std::int32_t rec = -1;
    for (ds::DSADAD(rifIdx.tab, ds::JALLNX, rec); rec != -1; ds::DSADAD(rifIdx.tab, ds::JALLNX, rec))
      rifs.push_back(rec);
  }
  for (const std::int32_t rec : rifs) {
    std::int32_t idx = 0;
    ds::DSIV01(ds::JGET, rifIdx.tab, rec, rifIdx.fld, idx);
    const std::string prefix = dbx::GetText(rifPrf, rec, 80), file = dbx::GetText(rifNam, rec, 80),
                      lsn = dbx::GetText(rifLsn, rec, 16), date = dbx::GetText(rifDat, rec, 72);
    const std::int32_t lst = dbx::FindByName(lstNam, lsn);
    // The text goes in as the request "READ" and is read back as the outcome, hence the trimming
    // before it is compared.
    strlib::FText<8> outcome("READ");
    velkor::OPEN73(idx, strlib::Trimmed(prefix), strlib::Trimmed(file), ".QIN", outcome.span());
    std::int32_t use = 0;
    const std::string_view result = outcome.trimmed();
    if (result == "RESULTS") {
      // In LST.USE 0 means usable and 1 means not; only the outcome "RESULTS" gives 0.
      use = 0;
    } else if (result == "ERROR") {
      PutField("I Cannot Find Results File associated with Loadset $$$$$$$$$$$$$$$$", lsn);
      notika::MSGPUT("The Results File details are as follows:");
      FileLines(prefix, file);
      PutField("Created : $$$$$$$$$$$$$$ ", date);
      notika::MSGUSE(2);
      Blank();
      PutField("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$", lsn);
      Blank();
      notika::MSGUSE(0);
      use = 1;
    } else {
      const bool empty = result == "EMPTY";
      PutField(empty ? "Results file associated with Loadset $$$$$$$$$$$$$$$$ is empty"
                     : "Results file associated with Loadset $$$$$$$$$$$$$$$$contains no Results",
               lsn);
      notika::MSGPUT("Someone might have tampered with the original Results File ");
      notika::MSGPUT("The Original Results File details are as follows:");
      FileLines(prefix, file);
      notika::MSGUSE(2);
      PutField("Created : $$$$$$$$$$$$$$ ", date);
      Blank();
      PutField("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$", lsn);
      if (empty) Blank();
      notika::MSGUSE(0);
      use = 1;
    }
    // A file whose load set is not in the LST table has been opened and reported on, but there is
    // no flag to store.
    if (lst != -1) ds::DSIV01(ds::JPUT, lstUse.tab, lst, lstUse.fld, use);
  }

  const strlib::FText<16> wanted(std::string_view(name.data(), name.size()));
  if (wanted.blank()) return;
  const std::int32_t lst = dbx::FindByName(lstNam, wanted.view());
  if (lst == -1) {
    PutField("I cannot Find Loadset $$$$$$$$$$$$$$$$", wanted.view());
    notika::MSGPUT("Your database is corrupted. You are advised to re-create");
    notika::MSGPUT("your database just to be on the safe side");
    notika::MSGUSE(1);
    strlib::AssignPadded(name, kNoLoadset);
    return;
  }
  std::int32_t use = 0;
  // Read after the loop above, so the flag reflects the opens just made and not those of an
  // earlier call.
  ds::DSIV01(ds::JGET, lstUse.tab, lst, lstUse.fld, use);
  // A load set without load cases has no results file to declare either.
  std::int32_t first = -1, n = 0;
  if (use == 0) {
    // One entry is asked for, since the first record of the load set is enough to lead to its
    // results file. The count is tested afterwards, so an empty list leaves first at -1.
    std::vector<std::int32_t> recs(1);
    n = 1;
    ds::DEDYIA(ds::JGET, lstRec.tab, lst, lstRec.fld, 1, n, recs);
    if (n > 0) first = recs[0];
  }
  if (use != 0 || first <= 0) {
    strlib::AssignPadded(name, kNoLoadset);
    return;
  }
  const dbx::Fld resRif = dbx::Resolve("RES.RIF");
  std::int32_t rif = 0;
  ds::DSIV01(ds::JGET, resRif.tab, first, resRif.fld, rif);
  // Holds the name of the call last attempted, for the error message. With SRES73 giving 0 and
  // SELSUP giving 1, the message names SELSUP with status 1.
  std::string_view callee = "SRES73";
  int in = rif, out = rif, err = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, err);
  if (err == 0) {
    callee = "SELSUP";
    std::int32_t ihie = 0;
    // The blank name makes SELSUP take the superelement from the settings. It runs only once the
    // results file has been accepted.
    SELSUP(std::string_view(), ihie, err);
  }
  if (err != 0) {
    notika::MSGPUT("An error occured during The Loadset setting");
    notika::MSGPUT("Routine KCSELR, Call to $$$$$$, Status = $$$$$");
    notika::MSGFTX(callee);
    notika::MSGFIN(err);
    notika::MSGPUT("Please contact your QUELM representative");
    notika::MSGUSE(0);
    status = 1;
  }
}

void CHKSUP(std::int32_t& status) {
  std::int32_t idir = 0;
  GETDIR(idir);
  status = 0;
  // The test looks at the current directory alone: 2 and above pass, while 0 and 1 give the
  // warning and status 1.
  if (idir > 1) return;
  status = 1;
  Blank();
  notika::MSGPUT("WARNING - This database does not contain any superelements.");
  notika::MSGPUT("Use commands FILE OPEN and FILE TRANSFER to read .QIN file.");
  Blank();
  notika::MSGUSE(2);
}

// Gives a cube centred on the joints' extents, its half side being half their diagonal, so the
// model fits inside whichever way it is turned about the centre. Extents 0 to 2, 0 to 4 and 0 to 4
// have diagonal 6, so half is 3 and the box is -2 to 4, -1 to 5 and -1 to 5. JNT.XYZ is resolved
// in the current directory, which the caller must have selected.
void JNTBOX(std::array<float, 6>& box, std::int32_t& status) {
  status = 0;
  // The extents live in the shared kvdisp and remain there after the call, so they are cleared
  // before the joints are taken.
  kvdisp.ClearExtents();
  const dbx::Fld xyz = dbx::Resolve("JNT.XYZ");
  int joints = 0;
  if (xyz.fld > 0) {
    std::int32_t rec = -1;
    for (ds::DSADAD(xyz.tab, ds::JALLNX, rec); rec != -1; ds::DSADAD(xyz.tab, ds::JALLNX, rec)) {
      std::array<float, 3> p{};
      std::int32_t n = 0;
      ds::DSRA01(ds::JGET, xyz.tab, rec, xyz.fld, p, 3, n);
      kvdisp.TakeJoint(p);
      ++joints;
    }
  }
  // The box is filled in even without joints, from the cleared extents alone, so status must be
  // tested before the box is used.
  if (joints == 0) status = 1;
  const float dx = std::fabs(kvdisp.xhi - kvdisp.xlo), dy = std::fabs(kvdisp.yhi - kvdisp.ylo),
              dz = std::fabs(kvdisp.zhi - kvdisp.zlo);
  const float cx = 0.5f * (kvdisp.xlo + kvdisp.xhi), cy = 0.5f * (kvdisp.ylo + kvdisp.yhi),
              cz = 0.5f * (kvdisp.zlo + kvdisp.zhi);
  const float half = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
  box = {cx - half, cx + half, cy - half, cy + half, cz - half, cz + half};
}

}  // namespace kolvanter::session
