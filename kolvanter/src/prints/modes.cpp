// The mode shape prints: the modal load factors of the selected modes
// (PRIMSH, table MODSHA) and their effective modal masses, the squares of
// the three translational factors, with the sums over the printed modes
// (PRIEMM, table MODMAS).
//
// The mode-shape loop is opened three times at level 1: to test the
// selection, for the modal data, and for the rows; each use closes it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/resread.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

using frame::Field;

// The modal data arrays hold this many modes; the reader stops there.
constexpr std::int32_t kMaxModes = 1001;
// The period printed for a mode whose angular frequency is not positive.
constexpr float kNoPeriod = 9999999.0f;

constexpr Field kFactorFields[] = {
    {1, "Mode", "Loadcase name of the mode shape", "A", 8, 0},
    {2, "Period", "Period of mode, T", "F", 7, 3},
    {3, "ML(X)", "X-direction modal load factor", "E", 9, 2},
    {4, "ML(Y)", "Y-direction modal load factor", "E", 9, 2},
    {5, "ML(Z)", "Z-direction modal load factor", "E", 9, 2},
    {6, "ML(XX)", "X-axis rotation modal load factor", "E", 9, 2},
    {7, "ML(YY)", "Y-axis rotation modal load factor", "E", 9, 2},
    {8, "ML(ZZ)", "Z-axis rotation modal load factor", "E", 9, 2},
};
constexpr Field kMassFields[] = {
    {1, "Mode", "Loadcase name of the mode shape", "A", 8, 0},
    {2, "Period", "Period of mode, T", "F", 7, 3},
    {3, "EMM(X)", "X-direction effective modal mass", "E", 9, 2},
    {4, "EMM(Y)", "Y-direction effective modal mass", "E", 9, 2},
    {5, "EMM(Z)", "Z-direction effective modal mass", "E", 9, 2},
};
constexpr std::string_view kMassTitles[] = {"Effective Modal Mass",
                                            "(modal load factors squared)"};

float Period(float w) { return w > 0.0f ? 2.0f * numlb::kPiSingle / w : kNoPeriod; }

// The print of both tables: MASS selects the effective modal masses.
void ModePrint(bool mass, int& istat) {
  istat = 0;
  dbx::DirGuard dir;
  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR("Mode", name.span(), st);
  std::int32_t ls = 0;
  access::KSTMOD(name.view(), 1, ls);
  access::MODEND();
  if (ls == -1) {
    notika::MSGPUT("No mode shapes selected.");
    notika::MSGPUT("Print terminated");
    notika::MSGUSE(1);
    istat = 1;
    return;
  }

  int s = 0, table = 0;
  if (mass) frame::DefineTable("MODMAS", kMassTitles, kMassFields, table, s);
  else frame::DefineTable("MODSHA", "Modal load factors", kFactorFields, table, s);
  if (frame::OpenRecordTable(table, 2, s)) return;

  std::vector<float> w(kMaxModes), ml(static_cast<std::size_t>(kMaxModes) * 6);
  std::int32_t nmod = 0;
  resultReaders.modres(name.view(), kMaxModes, nmod, w, ml);
  nmod = std::clamp(nmod, 0, kMaxModes);
  const auto factor = [&](std::int32_t k, int d) {
    return ml[static_cast<std::size_t>(d) * kMaxModes + static_cast<std::size_t>(k)];
  };

  std::array<float, 3> sums{};
  bool stop = false;
  access::KSTMOD(name.view(), 1, ls);
  std::int32_t k = 0;
  for (std::int32_t rec = 0; ls != -1 && k < nmod;) {
    access::MODSEL(rec);
    if (rec <= 0) break;
    std::string mode;
    {
      dbx::DirGuard common;
      common.set(1);
      mode = frame::Left(dbx::GetText(dbx::Resolve("RES.NAM"), rec, 8));
    }
    zentax::PTPCVA(table, 1, 1, mode, s);
    zentax::PTPRVA(table, 1, 2, Period(w[static_cast<std::size_t>(k)]), s);
    if (mass) {
      for (int d = 0; d < 3; ++d) {
        const float v = factor(k, d) * factor(k, d);
        sums[static_cast<std::size_t>(d)] += v;
        zentax::PTPRVA(table, 1, 3 + d, v, s);
      }
    } else {
      for (int d = 0; d < 6; ++d) zentax::PTPRVA(table, 1, 3 + d, factor(k, d), s);
    }
    ++k;
    zentax::PTWREC(table, s);
    if ((stop = frame::Stopped())) break;
  }
  access::MODEND();
  if (mass && !stop) {
    frame::Line(table, "  ", s);
    frame::Line(table, "Sum of          ", s);
    frame::Line(table, "Effective       ", s);
    std::string line = "Modal Mass      ";
    for (std::size_t d = 0; d < 3; ++d)
      line = frame::At(line, 19 + 10 * static_cast<int>(d), frame::Real(sums[d], "(1PE8.2)"));
    frame::Line(table, line, s);
  }
  if (s != 0) istat = 1;
}

}  // namespace

void PRIMSH(int& istat) { ModePrint(false, istat); }
void PRIEMM(int& istat) { ModePrint(true, istat); }

}  // namespace kolvanter::prints
