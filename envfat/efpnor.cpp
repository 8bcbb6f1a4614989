// The print of a wave statistics of Nordenstrom's model, table "NORMOD":
// the model's parameters in four text sections, the last one the zero
// upcrossing periods and limiting significant wave heights the model uses.
// The parameters are stored normalised by the characteristic length L and
// gravity g; the print shows them in physical units.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace sealb {

namespace {

constexpr std::string_view kNorTable = "NORMOD";
constexpr std::size_t kNorName = 8;
// Room of the stored parameters; 15 fixed ones and 5 per visual period.
constexpr std::int32_t kNorPar = 215;

// A line of text with fields placed right-justified or centred at columns.
class NorLine {
 public:
  // VALUE in columns FIRST..LAST in the form STYLE ("(F7.3)").
  NorLine& Real(float value, int first, int last, std::string_view style = "(F7.3)") {
    const int width = last - first + 1;
    std::string out(static_cast<std::size_t>(width), ' ');
    int len = 0;
    strlib::TXTREA(value, "R", style, 0, out, width, len);
    return Put(out, first);
  }
  // VALUE centred in columns FIRST..LAST.
  NorLine& Int(std::int32_t value, int first, int last) {
    const int width = last - first + 1;
    std::string out(static_cast<std::size_t>(width), ' ');
    int len = 0;
    strlib::TXTINT(value, "C", out, width, len);
    return Put(out, first);
  }
  const std::string& Text() const { return text_; }

 private:
  NorLine& Put(const std::string& field, int first) {
    const std::size_t at = static_cast<std::size_t>(first - 1);
    if (text_.size() < at + field.size()) text_.resize(at + field.size(), ' ');
    text_.replace(at, field.size(), field);
    return *this;
  }
  std::string text_;
};

// The characteristic length of the caller's directory; the model's values
// scale with it and it cancels in what is printed, so a length that cannot
// be read or is not positive takes 1 rather than dividing by it.
float CharLength() {
  std::int32_t st = 0;
  EFSDIR("RESET", st);
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  float l[1] = {0.0f};
  std::int32_t n = 0;
  setlb::DAGERA("CHAR LENGTH", 1, std::max(dir, 1), n, l, st);
  if (st != 0 || n < 1) setlb::DAGERA("CHAR LENGTH", 1, 1, n, l, st);
  EFSDIR("EF", st);
  return (st == 0 && n >= 1 && l[0] > 0.0f) ? l[0] : 1.0f;
}

// The visual periods, every fifth parameter from the 16th.
std::vector<float> VisualPeriods(const std::vector<float>& par, std::int32_t ntv) {
  std::vector<float> v(static_cast<std::size_t>(ntv));
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = par[15 + 5 * i];
  return v;
}

// Why the statistics NAME is not printed: its lower bound of Tz is not
// positive.
void NorRefused(std::string_view name, float g, std::int32_t dist, float spread) {
  const auto pretty = [](float v) {
    std::string out(10, ' ');
    int used = 0;
    strlib::TXTREA(v, "Left", "Pretty", 3, out, 10, used);
    return std::string(strlib::Trimmed(out));
  };
  notika::MSGPUT("Wave statistics " + std::string(strlib::Trimmed(name)) + " is not printed:");
  notika::MSGPUT("its lower bound of the zero upcrossing period is not positive.");
  if (!(g > 0.0f)) {
    notika::MSGPUT("GRAVITY is " + pretty(g) + ", it must be above 0.");
  } else if (dist <= 0 && spread >= 1.0f) {
    notika::MSGPUT("Cond Coeff times NumbOf SD is " + pretty(spread) + ", it must be below 1");
    notika::MSGPUT("for a Normal distribution of Tz.");
  }
  notika::MSGUSE(2);
}

}  // namespace

void EFNORP(std::int32_t ntz, std::int32_t ntv, std::int32_t dist, std::int32_t nsd, float l,
            float c, float s, float g, float at, float bt, std::span<const float> tv, float& delta,
            std::span<float> tz, std::span<float> hl) {
  delta = 0.0f;
  if (ntz < 1 || ntv < 1) return;
  const float r = std::sqrt(g / l);
  const float tlo = at * std::pow(tv[0], bt) * r;
  const float thi = at * std::pow(tv[static_cast<std::size_t>(ntv - 1)], bt) * r;
  const float sigma = std::sqrt(std::log(1.0f + c * c));
  float flo = 0.0f, fhi = 0.0f;
  if (dist <= 0) {
    flo = 1.0f - c * static_cast<float>(nsd);
    fhi = 1.0f + c * static_cast<float>(nsd);
  } else {
    flo = std::exp(-static_cast<float>(nsd) * sigma);
    fhi = 1.0f / flo;
  }
  const std::size_t last = static_cast<std::size_t>(ntz - 1);
  tz[0] = tlo * flo;
  tz[last] = thi * fhi;
  if (ntz >= 2) {
    delta = std::log(tz[last] / tz[0]) / static_cast<float>(ntz - 1);
    const float l0 = std::log(tz[0]);
    for (std::size_t i = 1; i <= last; ++i) tz[i] = std::exp(l0 + static_cast<float>(i) * delta);
  }
  for (std::size_t i = 0; i <= last; ++i) hl[i] = s * tz[i] * tz[i] / (2.0f * numlb::kPiSingle);
}

void EFPNOR(std::string_view name, float g, std::int32_t& status) {
  status = 0;
  const float l = CharLength();
  const cmd::Fld nam = cmd::Field("WST.NAM");
  const std::int32_t rec = cmd::FindName(nam, name, kNorName);
  if (rec == -1) return;
  const std::string text = cmd::GetText(cmd::Field("WST.TXT"), rec, 72);
  std::vector<float> par = cmd::GetReals(cmd::Field("WST.PAR"), rec, kNorPar);
  par.resize(kNorPar, 0.0f);
  auto p = [&](int i) { return par[static_cast<std::size_t>(i - 1)]; };
  // The visual periods that the stored parameters hold, however many the
  // count says.
  const std::int32_t ntv = std::clamp(cmd::Nint(p(4)), 0, (kNorPar - 15) / 5);
  const std::int32_t nhs = cmd::Nint(p(5)), ntz = std::max(cmd::Nint(p(6)), 0);
  const std::int32_t dist = cmd::Nint(p(7)), nsd = cmd::Nint(p(8));

  // The periods of the last section.  Their lower bound must be positive:
  // a Normal distribution wide enough to reach Tz = 0, or a gravity that
  // is not positive, would print periods that are no numbers.
  std::vector<float> tz(static_cast<std::size_t>(ntz)), hl(tz.size());
  float delta = 0.0f;
  if (ntv > 0) {
    EFNORP(ntz, ntv, dist, nsd, l, p(15), p(12), g, p(13), p(14), VisualPeriods(par, ntv), delta, tz, hl);
    if (!tz.empty() && !(tz.front() > 0.0f && std::isfinite(tz.back()))) {
      NorRefused(name, g, dist, p(15) * static_cast<float>(nsd));
      return;
    }
  } else {
    tz.clear();
  }

  int s = 0, table = 0;
  if (BeginPrintTable(kNorTable, table) != 0) return;
  zentax::PTTHLN(table, "Wave statistic using", s);
  zentax::PTTHLN(table, "Nordenstroems model", s);
  zentax::PTBREC(table, s);
  const std::string head = std::string(strlib::Trimmed(name)) + " :";
  const int used = std::max(strlib::TXTLEN(text), 1);
  zentax::PTNFLD(table, 1, 1, head, " ", "A", s);
  zentax::PTDFLD(table, 1, 1, 10, 0, s);
  zentax::PTNFLD(table, 1, 2, std::string_view(text).substr(0, static_cast<std::size_t>(used)),
                 " ", "A", s);
  zentax::PTDFLD(table, 1, 2, used, 0, s);
  zentax::PTEREC(table, s);
  zentax::PTETAB(table, s);
  zentax::PTATAB(strlib::Padded(kNorTable, 10), table, s);
  if (s != 0) return;

  // After every output call: a print-table error ends the print with
  // status 1, the user's stop with -1.
  auto done = [&]() {
    if (s != 0) status = 1;
    else if (strlib::IsTrue(zentax::PTPEND())) status = -1;
    return status != 0;
  };
  auto line = [&](std::string_view t) {
    zentax::PTWLIN(table, t, s);
    return done();
  };
  auto blanks = [&](int n) {
    for (int k = 0; k < n; ++k)
      if (line(" ")) return true;
    return false;
  };
  auto reserve = [&](int n) {
    zentax::PTRESV(table, n, 1, s);
    return done();
  };
  auto titled = [&](std::string_view title) {
    return line(title) || line(std::string(title.size(), '='));
  };

  if (blanks(2)) return;
  zentax::PTNPAG(table, 2, s);
  if (done() || blanks(2) || reserve(5) ||
      titled("Parameters of Distributions of Visual Wave Heigths (Hv):") ||
      line(" Period Tv    Prob(Tv)      H0       HC-H0      Gamma") ||
      line("-----------  ----------  --------  ---------  ---------"))
    return;
  for (std::int32_t i = 1; i <= ntv; ++i) {
    const int b = 11 + 5 * i;
    NorLine v;
    v.Real(p(b), 3, 9);
    if (p(b + 1) <= 0.001f) v.Real(p(b + 1), 14, 23, "(1PE10.3)");
    else v.Real(p(b + 1), 15, 21);
    v.Real(p(b + 2), 26, 32).Real(p(b + 3), 37, 43).Real(p(b + 4), 48, 54);
    if (line(v.Text())) return;
  }

  if (reserve(11) || blanks(2) ||
      titled("Relationship, Zero Upcrossing Period (Tz) & Visual Period (Tv):") ||
      blanks(1))
    return;
  if (dist <= 0) {
    if (line("     Probability Distribution of Tz is Normal")) return;
  } else if (line("     Probability Distribution of Tz: Log-Normal") ||
             line("     Standard Formula Used         : Tz = AT * Tv**BT")) {
    return;
  }
  if (blanks(1) || line("NumbOf Tz  NumbOf SD  Cond Coeff     AT        BT") ||
      line("---------  ---------  ----------  --------  --------"))
    return;
  NorLine tzl;
  tzl.Int(ntz, 1, 9).Int(nsd, 12, 20).Real(p(15), 24, 30).Real(p(13), 35, 41).Real(p(14), 45, 51);
  if (line(tzl.Text())) return;

  if (reserve(10) || blanks(2) ||
      titled("Significant Wave Heights (Hs) and Wave Height Limitation:") ||
      blanks(1) || line("     Standard Formula Used: Hs = AH * Hv**BH") || blanks(1) ||
      line("NumbOf Hs  Max Value  Steepness     AH        BH") ||
      line("---------  ---------  ---------  --------  --------"))
    return;
  NorLine hsl;
  hsl.Int(nhs, 1, 9).Real(p(9), 13, 19).Real(p(12), 24, 30).Real(p(10), 34, 40).Real(p(11), 44, 50);
  if (line(hsl.Text())) return;

  if (reserve(static_cast<int>(tz.size()) + 7) || blanks(2) ||
      titled("Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:") ||
      blanks(1) || line("Period Tz    Limit Of Hs") || line("---------    -----------"))
    return;
  for (std::size_t i = 0; i < tz.size(); ++i) {
    NorLine v;
    v.Real(std::sqrt(l / g) * tz[i], 2, 8).Real(l * hl[i], 16, 22);
    if (line(v.Text())) return;
  }
}

}  // namespace sealb
