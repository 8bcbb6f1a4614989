// The earthquake run: the body of the Run command for the check type
// "EARTHQUAKE".  It checks the run against what is stored, samples the
// spectrum and damping function of each earthquake direction taking part
// at the frequencies of the selected mode shapes, hands the combination to
// EQUMEM (members) or EQUJNT (joints), and records a run that succeeded
// in the run table and in the earthquake results table EQR.
//
// The directory current at the start is current again at every end.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "envfat/sealb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/quake/quake.h"
#include "kolvanter/src/runs/runs.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::quake {

namespace {

constexpr std::string_view kTerminated = "Earthquake analysis terminated";
constexpr std::string_view kFlagKeys[3] = {"EARTHQUAKE X-DIR", "EARTHQUAKE Y-DIR",
                                           "EARTHQUAKE Z-DIR"};

// What a run reads from the settings and from its dialog.
struct QuakeRun {
  strlib::FText<8> name, mode, objects;
  strlib::FText<16> loadset;
  strlib::FText<72> text;
  strlib::FText<12> type;
  strlib::FText<4> method;
  std::array<strlib::FText<8>, 3> spc, dmp;
  std::array<float, 3> scl{};
  bool members = true;
};

void Terminated(std::initializer_list<std::string_view> lines, std::string_view a, int level) {
  for (std::string_view l : lines) notika::MSGPUT(l);
  if (!a.empty()) notika::MSGFTX(a);
  notika::MSGPUT(kTerminated);
  notika::MSGUSE(level);
  // A run that ends here was not carried out: a command file says so by
  // its exit status.
  lorvix::LxTtyNoteFailure(2);
}

// The FUN record NAME when it is a function of the kind PREFIX
// ("EQU-DMP", "EQU-SPC"); -1 otherwise.
std::int32_t Function(std::string_view name, std::string_view prefix) {
  const std::int32_t rec = dbx::FindByName(dbx::Resolve("FUN.NAM"), strlib::Padded(name, 8));
  if (rec <= 0) return -1;
  const std::string type = dbx::GetText(dbx::Resolve("FUN.TYP"), rec, 16);
  return type.compare(0, prefix.size(), prefix) == 0 ? rec : -1;
}

// The record of the function WHAT ("damping function", "spectrum") NAME
// of direction DIR; -1 when it is missing (reported).
std::int32_t Named(std::string_view what, std::string_view prefix, std::string_view name,
                   std::string_view dir) {
  const std::int32_t rec = Function(name, prefix);
  if (rec > 0) return rec;
  const std::string_view n = strlib::Trimmed(name);
  if (n == "UNDEFINE" || n == "$NONE") {
    notika::MSGPUT("No earthquake " + std::string(what));
  } else {
    notika::MSGPUT("Missing earthquake " + std::string(what) + " $$$$$$$$$$");
    notika::MSGFTX(name);
  }
  Terminated({"has been assigned to direction $$$$$$$$"}, dir, 3);
  return -1;
}

// The spectra and damping of the directions taking part into T, in the
// common directory; false when a direction cannot be served (reported).
bool Directions(QuakeRun& q, QuakeTables& t) {
  const dbx::Fld nam = dbx::Resolve("EQD.NAM"), spc = dbx::Resolve("EQD.SPC"),
                 dmp = dbx::Resolve("EQD.DMP"), scl = dbx::Resolve("EQD.SCL");
  const std::span<const float> omega(t.omegas.data(), static_cast<std::size_t>(t.n));
  for (std::int32_t d = 1; d <= 3; ++d) {
    if (!t.active(d)) continue;
    const std::size_t k = static_cast<std::size_t>(d - 1);
    const std::string dir(1, t.flags[k]);
    const std::int32_t eqd = dbx::FindByName(nam, strlib::Padded(dir, 8));
    if (eqd <= 0) {
      Terminated({"No earthquake spectrum or damping function",
                  "has been assigned to direction $$$$$$$$"},
                 dir, 3);
      return false;
    }
    q.spc[k].assign(dbx::GetText(spc, eqd, 8));
    q.dmp[k].assign(dbx::GetText(dmp, eqd, 8));
    q.scl[k] = dbx::GetReal(scl, eqd);
    const std::int32_t fd = Named("damping function", "EQU-DMP", q.dmp[k].view(), dir);
    if (fd <= 0) return false;
    const std::int32_t fs = Named("spectrum", "EQU-SPC", q.spc[k].view(), dir);
    if (fs <= 0) return false;
    notika::MSGPUT("Direction $$$ has response spectrum ........: $$$$$$$$$");
    notika::MSGFTX(dir);
    notika::MSGFTX(q.spc[k].view());
    notika::MSGPUT("              and damping function .........: $$$$$$$$$");
    notika::MSGFTX(q.dmp[k].view());
    notika::MSGUSE(0);
    const std::span<float> xi(t.dampings.data() + QuakeTables::At(1, d),
                              static_cast<std::size_t>(t.n));
    const std::span<float> s(t.spectra.data() + QuakeTables::At(1, d),
                             static_cast<std::size_t>(t.n));
    sealb::EFGEQF(fd, t.n, omega, t.dmpKind[k].span(), xi);
    sealb::EFGEQF(fs, t.n, omega, t.spcKind[k].span(), s);
    const auto covered = std::count_if(s.begin(), s.end(), [](float v) { return v != 0.0f; });
    if (covered < t.n) {
      notika::MSGPUT("Spectrum $$$$$$$$ covers only $$$$ of the $$$$ frequencies");
      notika::MSGFTX(q.spc[k].view());
      notika::MSGFIN(static_cast<int>(covered));
      notika::MSGFIN(t.n);
      notika::MSGUSE(1);
    }
    for (float& v : s) v *= q.scl[k];
  }
  return true;
}

// The EQR record of a run that succeeded (common directory).
void PutEqr(const QuakeRun& q, const QuakeTables& t) {
  const dbx::Fld nam = dbx::Resolve("EQR.NAM");
  std::int32_t rec = -1, st = 0;
  ds::DSRECN(nam.tab, rec, st);
  if (st != 0 || rec <= 0) {
    notika::MSGPUT("Status $$$$$$$$");
    notika::MSGFIN(st != 0 ? st : -1);
    notika::MSGUSE(3);
    return;
  }
  dbx::PutText(nam, rec, q.name.view(), 8);
  dbx::PutText(dbx::Resolve("EQR.TXT"), rec, q.text.view(), 72);
  dbx::PutText(dbx::Resolve("EQR.MET"), rec, q.method.view(), 4);
  dbx::PutText(dbx::Resolve("EQR.TYP"), rec, q.type.view(), 12);
  // A direction that takes no part has blank names and the scale 0.
  std::string dirs(24, ' '), spcs(24, ' '), dmps(24, ' ');
  std::vector<float> scales(3, 0.0f);
  for (std::size_t k = 0; k < 3; ++k) {
    if (!t.active(static_cast<std::int32_t>(k + 1))) continue;
    dirs[8 * k] = t.flags[k];
    spcs.replace(8 * k, 8, q.spc[k].view());
    dmps.replace(8 * k, 8, q.dmp[k].view());
    scales[k] = q.scl[k];
  }
  for (auto [field, texts] : {std::pair{"EQR.DIR", &dirs}, std::pair{"EQR.SPC", &spcs},
                              std::pair{"EQR.DMP", &dmps}}) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = 3, nc = 8;
    ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{*texts, 8}, 3, n, nc);
  }
  const dbx::Fld fs = dbx::Resolve("EQR.SCL");
  std::int32_t n = 3;
  ds::DSRA01(ds::JPUT, fs.tab, rec, fs.fld, scales, 3, n);
}

}  // namespace

void RUNEQK() {
  QuakeRun q;
  auto tables = std::make_unique<QuakeTables>();
  QuakeTables& t = *tables;
  setlb::DAGETC("RUN NAME", q.name.span());
  setlb::DAGETC("LOADSET", q.loadset.span());
  setlb::DAGETC("RUN TEXT", q.text.span());
  for (std::size_t k = 0; k < 3; ++k) {
    strlib::FText<1> flag;
    setlb::DAGETC(kFlagKeys[k], flag.span());
    t.flags[k] = flag.view()[0];
  }
  setlb::DAGETC("EARTHQUAKE TYPE", q.type.span());
  setlb::DAGETC("EARTHQUAKE CHECK", q.method.span());
  q.members = strlib::EqualFixed(q.type.view(), "FORCE") || strlib::EqualFixed(q.type.view(), "STRESS");

  notika::MSGPUT("The type of EARTHQUAKE check you selected is: $$$$$$$$$$$$$$");
  notika::MSGFTX(q.method.view());
  notika::MSGUSE(0);
  notika::MSGPUT("The type of output you selected is..........: $$$$$$$$$$$$$$");
  notika::MSGFTX(q.type.view());
  notika::MSGPUT(" ");
  notika::MSGUSE(0);

  int ist = 0;
  access::GTTXTR("Mode", q.mode.span(), ist);
  access::GTTXTR(q.members ? "MemNam" : "JntNam", q.objects.span(), ist);

  dbx::DirGuard guard;
  const std::int32_t home = guard.saved();
  guard.set(1);
  if (dbx::FindByName(dbx::Resolve("EQR.NAM"), q.name.view()) > 0) {
    notika::MSGPUT("Earthquake analysis name $$$$$$$$");
    notika::MSGFTX(q.name.view());
    notika::MSGPUT("used before. Analysis terminated");
    notika::MSGUSE(2);
    return;
  }
  guard.set(home);

  // The mode shapes: there must be some, and no more than the tables hold.
  std::int32_t st = 0;
  access::KSTMOD(q.mode.view(), 1, st);
  if (st == -1) {
    Terminated({"No mode shapes selected."}, "", 1);
    access::MODEND();
    return;
  }
  std::int32_t count = 0;
  for (std::int32_t rec = -1;;) {
    access::MODSEL(rec);
    if (rec <= 0) break;
    ++count;
  }
  access::MODEND();
  if (count > kMaxModes) {
    notika::MSGPUT("More than $$$$ mode shapes selected.");
    notika::MSGFIN(kMaxModes);
    Terminated({}, "", 2);
    return;
  }

  if (q.members) {
    access::MEMFST(q.objects.view(), st);
  } else {
    access::JNTFST(q.objects.view(), st);
  }
  std::int32_t first = -1;
  if (st != -1) q.members ? access::MEMNXT(first) : access::JNTNXT(first);
  q.members ? access::MEMEND() : access::JNTEND();
  if (first <= 0) {
    Terminated({q.members ? "No members selected." : "No joints selected."}, "", 1);
    return;
  }
  std::int32_t sofar = 0;
  setlb::DAGEIC(q.members ? "MEMBERS SO FAR" : "JOINTS SO FAR", sofar);
  notika::MSGPUT(q.members ? "The number of members to be checked is......: $$$$$$"
                           : "The number of joints to be checked is.......: $$$$$$");
  notika::MSGFIN(sofar);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);

  access::MODRES(q.mode.view(), kMaxModes, t.n, t.omegas, t.gammas);
  guard.set(1);
  if (!Directions(q, t)) return;
  guard.set(home);
  notika::MSGPUT(" ");
  notika::MSGPUT("Performing earthquake check..................: Please Wait");
  notika::MSGUSE(0);

  st = 0;
  if (q.members)
    EQUMEM(q.mode.view(), q.objects.view(), q.name.view(), q.text.view(), q.method.view(),
           q.type.view(), t, st);
  else
    EQUJNT(q.mode.view(), q.objects.view(), q.name.view(), q.text.view(), q.method.view(),
           q.type.view(), t, st);
  if (st != 0) return;

  guard.set(home);
  std::string name(q.name.view()), text(q.text.view()), code = strlib::Padded(q.method.view(), 16),
      type = strlib::Padded(q.type.view(), 16), loadset(q.loadset.view());
  float strlim = 0.0f;
  std::int32_t irun = 0;
  runs::GTRUN("PUT", name, text, code, type, loadset, strlim, irun);
  guard.set(1);
  PutEqr(q, t);
  guard.set(home);
  notika::MSGPUT(" ");
  notika::MSGPUT("The $$$$$$$$$$$$$ results of the earthquake check is saved");
  notika::MSGFTX(q.type.view());
  notika::MSGPUT("as a loadcase with name $$$$$$$$$ .");
  notika::MSGFTX(q.name.view());
  notika::MSGUSE(0);
}

void InstallEarthquakeRun() { runs::runBodies.earthquake = RUNEQK; }

}  // namespace kolvanter::quake
