// The ASSIGN commands: damping functions and response spectra to the
// global earthquake directions, probabilities and wave statistics to the
// frequency-domain wave directions, spectrum shapes and spreading functions
// to the sea states of a wave statistics, cumulative wave-height
// occurrences to the deterministic wave directions, and a thickness
// correction to an SN curve.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace sealb {

using cmd::Fld;
using cmd::Is;

namespace {

constexpr std::int32_t kMaxNames = 1000;
constexpr std::size_t kName = 8;

bool PutFunNames(std::string_view ident, std::string_view prefix) {
  return cmd::PutNameList(ident, "FUN.NAM", prefix, kMaxNames, kName);
}

// ---- earthquake directions ------------------------------------------------------------

struct Eqd {
  Fld nam = cmd::Field("EQD.NAM"), dmp = cmd::Field("EQD.DMP"), spc = cmd::Field("EQD.SPC"),
      scl = cmd::Field("EQD.SCL");
};

// The record of a global direction, made when missing with the other name
// "UNDEFINE" (SPC or DMP as OTHER says) and scale 1.0.
std::int32_t EqdRecord(const Eqd& e, std::string_view dir, const Fld& other) {
  std::int32_t rec = cmd::FindName(e.nam, dir, kName);
  if (rec != -1) return rec;
  rec = cmd::NewRecord(e.nam, Fld{}, 0);
  if (rec == -1) return -1;
  cmd::PutText(e.nam, rec, dir, kName);
  cmd::PutText(other, rec, "UNDEFINE", kName);
  float one = 1.0f;
  ds::DSRV01(ds::JPUT, e.scl.tab, rec, e.scl.fld, one);
  return rec;
}

// ---- frequency-domain and deterministic directions --------------------------------------

std::int32_t FwdKey(float theta) { return cmd::Nint((360.0f + theta) * 100.0f); }
// The FWD record of the direction in "WavDir"; -1 when there is none
// (silently) or the value cannot be read (STATUS 1).
std::int32_t FwdRecord(int& status) {
  float theta = 0.0f;
  if (!cmd::GetReal("WavDir", theta)) {
    status = 1;
    return -1;
  }
  return cmd::FindInt(cmd::Field("FWD.DIR"), FwdKey(theta));
}
std::int32_t DwdKey(float theta) { return cmd::Nint(100.0f * theta) + 36000; }

// ---- wave statistics cells -----------------------------------------------------------------

struct Wst {
  Fld nam = cmd::Field("WST.NAM"), typ = cmd::Field("WST.TYP"), hsi = cmd::Field("WST.HSI"),
      tzi = cmd::Field("WST.TZI"), spc = cmd::Field("WST.SPC"), spr = cmd::Field("WST.SPR");
};

constexpr std::int32_t kCells = 625;

// The record of the wave statistics named in "StaNam"; reported when it is
// gone.  -1 with STATUS 1 on any failure.
std::int32_t StatisticsRecord(const Wst& w, std::string& name, int& status) {
  if (!cmd::GetTxt("StaNam", name, kName)) {
    status = 1;
    return -1;
  }
  const std::int32_t rec = cmd::FindName(w.nam, name, kName);
  if (rec != -1) return rec;
  notika::MSGPUT("Wave statistics $$$$$$$$$$$$ does not exist");
  notika::MSGFTX(strlib::Trimmed(name));
  notika::MSGPUT("It may have been deleted by another command");
  notika::MSGUSE(2);
  lorvix::XSNWTR(1);
  status = 1;
  return -1;
}

// Cell bounds of "Part": Hs and Tz ranges, bounds included.
struct Bounds {
  bool all = true;
  float lowHs = 0.0f, uppHs = 0.0f, lowTz = 0.0f, uppTz = 0.0f;
  bool inside(float hs, float tz) const {
    return all || (lowHs <= hs && hs <= uppHs && lowTz <= tz && tz <= uppTz);
  }
};

bool ReadBounds(Bounds& b) {
  static constexpr std::string_view kSea[] = {"All", "Part"};
  strlib::FText<20> sea;
  if (!cmd::GetTxt("SeaSta", sea.span())) return false;
  const int k = cmd::KeyIndex(sea.view(), kSea);
  if (k < 1) return false;
  b.all = k == 1;
  if (b.all) return true;
  return cmd::GetReal("LowHs", b.lowHs) && cmd::GetReal("UppHs", b.uppHs) &&
         cmd::GetReal("LowTz", b.lowTz) && cmd::GetReal("UppTz", b.uppTz);
}

// Set the name of every cell inside the bounds in per-cell field CELLS.
void AssignCells(const Wst& w, std::int32_t rec, const Fld& cells, const Bounds& b,
                 std::string_view name) {
  std::vector<std::string> names = cmd::GetDynTexts(cells, rec, kName, kCells);
  const std::vector<float> hs = cmd::GetDynReals(w.hsi, rec, kCells);
  const std::vector<float> tz = cmd::GetDynReals(w.tzi, rec, kCells);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const float h = i < hs.size() ? hs[i] : 0.0f, t = i < tz.size() ? tz[i] : 0.0f;
    if (b.inside(h, t)) names[i] = strlib::Padded(name, kName);
  }
  cmd::PutDynTexts(cells, rec, names, kName);
}

// The shape function of the given kind whose parameters 2.. match VALUES
// within 1.0E-5, or a new one numbered after the largest number in use.
std::string ShapeFunction(std::string_view type, std::string_view prefix,
                          std::span<const float> values, int& status) {
  std::int32_t n = 0;
  const std::string names = cmd::Names("FUN.NAM", type, kMaxNames, kName, n);
  const Fld nam = cmd::Field("FUN.NAM"), par = cmd::Field("FUN.PAR"), typ = cmd::Field("FUN.TYP");
  const auto room = static_cast<std::int32_t>(values.size() + 1);
  std::int32_t largest = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string name = names.substr(static_cast<std::size_t>(i) * kName, kName);
    const std::vector<float> p = cmd::GetReals(par, cmd::FindName(nam, name, kName), room);
    if (!p.empty()) largest = std::max(largest, cmd::Nint(p[0]));
    if (p.size() < values.size() + 1) continue;
    bool same = true;
    for (std::size_t k = 0; k < values.size(); ++k)
      if (std::abs(p[k + 1] - values[k]) >= 1.0e-5f) same = false;
    if (same) return name;
  }
  const std::string name = cmd::Numbered(prefix, largest + 1);
  const std::int32_t rec = cmd::NewRecord(nam, par, room);
  if (rec == -1) {
    status = 1;
    return name;
  }
  cmd::PutText(nam, rec, name, kName);
  cmd::PutText(typ, rec, type, 16);
  std::vector<float> p{static_cast<float>(largest + 1)};
  p.insert(p.end(), values.begin(), values.end());
  cmd::PutReals(par, rec, p);
  return name;
}

// ---- thickness correction --------------------------------------------------------------------

bool PutPositiveOrUndefined(std::string_view ident, float v) {
  return v > 0.0f ? cmd::PutReal(ident, v) : cmd::Undefine(ident);
}

}  // namespace

void EFAEQD(std::string_view action, int& status) {
  status = 0;
  if (Is(action, "Ass+EqD+Nam+Fil")) {
    if (!PutFunNames("DmpNam", "EQU-DMP")) status = 1;
    return;
  }
  if (!Is(action, "Ass+EqD+Acc")) {
    cmd::Illegal("EFAEQD", action);
    status = 1;
    return;
  }
  std::string dir, damping;
  if (!cmd::GetTxt("GloDir", dir, kName) || !cmd::GetTxt("DmpNam", damping, kName)) {
    status = 1;
    return;
  }
  const Eqd e;
  const std::int32_t rec = EqdRecord(e, dir, e.spc);
  if (rec == -1) {
    status = 1;
    return;
  }
  cmd::PutText(e.dmp, rec, damping, kName);
}

void EFAEQS(std::string_view action, int& status) {
  status = 0;
  const Eqd e;
  if (Is(action, "Ass+EqS+Nam+Fil")) {
    if (!PutFunNames("SpcNam", "EQU-SPC")) status = 1;
    return;
  }
  if (Is(action, "Ass+EqS+Nam+Upd")) {
    std::string dir;
    if (!cmd::GetTxt("GloDir", dir, kName)) {
      status = 1;
      return;
    }
    float scale = 1.0f;
    const std::int32_t rec = cmd::FindName(e.nam, dir, kName);
    if (rec != -1) ds::DSRV01(ds::JGET, e.scl.tab, rec, e.scl.fld, scale);
    if (!cmd::PutReal("Scale", scale)) status = 1;
    return;
  }
  if (!Is(action, "Ass+EqS+Acc")) {
    cmd::Illegal("EFAEQS", action);
    status = 1;
    return;
  }
  std::string dir, spectrum;
  float scale = 0.0f;
  if (!cmd::GetTxt("GloDir", dir, kName) || !cmd::GetTxt("SpcNam", spectrum, kName) ||
      !cmd::GetReal("Scale", scale)) {
    status = 1;
    return;
  }
  const std::int32_t rec = EqdRecord(e, dir, e.dmp);
  if (rec == -1) {
    status = 1;
    return;
  }
  cmd::PutText(e.spc, rec, spectrum, kName);
  ds::DSRV01(ds::JPUT, e.scl.tab, rec, e.scl.fld, scale);
}

void EFAWDP(std::string_view action, int& status) {
  status = 0;
  if (Is(action, "Ass+WDP+Dir+Fil")) {
    std::vector<float> dirs(kMaxNames);
    std::int32_t n = 0, st = 0;
    EFLFWD(kMaxNames, n, dirs, st);
    dirs.resize(static_cast<std::size_t>(n));
    if (!cmd::PutRealVec("WavDir", dirs)) status = 1;
    return;
  }
  const bool upd = Is(action, "Ass+WDP+Dir+Upd");
  if (!upd && !Is(action, "Ass+WDP+Acc")) {
    cmd::Illegal("EFAWDP", action);
    status = 1;
    return;
  }
  const Fld prb = cmd::Field("FWD.PRB");
  const std::int32_t rec = FwdRecord(status);
  if (rec == -1) return;
  float p = 0.0f;
  if (upd) {
    ds::DSRV01(ds::JGET, prb.tab, rec, prb.fld, p);
    if (!cmd::PutReal("Prob", p)) status = 1;
    return;
  }
  if (!cmd::GetReal("Prob", p)) {
    status = 1;
    return;
  }
  ds::DSRV01(ds::JPUT, prb.tab, rec, prb.fld, p);
}

void EFAWSS(std::string_view action, int& status) {
  status = 0;
  if (Is(action, "Ass+WSS+Nam+Fil")) {
    if (!cmd::PutNameList("StaNam", "WST.NAM", " ", kMaxNames, kName))
      status = 1;
    return;
  }
  if (Is(action, "Ass+WSS+Upd")) {
    if (!cmd::PutTxt("SpcTyp", "Pierson Moskowitz") || !cmd::PutTxt("SeaSta", "All") ||
        !cmd::PutReal("Gamma", 3.3f) || !cmd::PutReal("SigmaA", 0.07f) ||
        !cmd::PutReal("SigmaB", 0.09f) || !cmd::PutReal("LFac", 5.0f) ||
        !cmd::PutReal("NFac", 4.0f))
      status = 1;
    return;
  }
  if (!Is(action, "Ass+WSS+Acc")) {
    cmd::Illegal("EFAWSS", action);
    status = 1;
    return;
  }
  static constexpr std::string_view kShapes[] = {"Pierson Moskowitz", "Jonswap", "General Gamma",
                                                 "ISSC"};
  std::string name;
  strlib::FText<20> shapeText;
  if (!cmd::GetTxt("StaNam", name, kName) || !cmd::GetTxt("SpcTyp", shapeText.span())) {
    status = 1;
    return;
  }
  const int shape = cmd::KeyIndex(shapeText.view(), kShapes);
  Bounds b;
  float gamma = 0.0f, sigmaa = 0.0f, sigmab = 0.0f, l = 0.0f, nexp = 0.0f;
  if (shape < 1 || !ReadBounds(b) || !cmd::GetReal("Gamma", gamma) ||
      !cmd::GetReal("SigmaA", sigmaa) || !cmd::GetReal("SigmaB", sigmab) ||
      !cmd::GetReal("LFac", l) || !cmd::GetReal("NFac", nexp)) {
    status = 1;
    return;
  }
  const Wst w;
  const std::int32_t rec = StatisticsRecord(w, name, status);
  if (rec == -1) return;
  const std::string type = cmd::GetText(w.typ, rec, 17);
  if (type.substr(0, 16) == "ALL-PARAM-SCATTE") {
    notika::MSGPUT("Wave statistics $$$$$$$$ is of type ALL-PARAM-SCATTER,");
    notika::MSGFTX(strlib::Trimmed(name));
    notika::MSGPUT("hence a spectrum shape cannot be assigned.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  const bool issc = strlib::EqualFixed(type, "ISSC-SCATTER");
  if ((shape == 4) != issc) {
    notika::MSGPUT("Wave statistics");
    notika::MSGADT(1, strlib::Trimmed(name));
    if (shape == 4) {
      notika::MSGADT(1, "is not of type ISSC-SCATTER. Assign wave");
      notika::MSGADT(1, "statistics of correct type for the ISSC");
      notika::MSGADT(1, "spectrum.");
    } else {
      notika::MSGADT(1, "is of type ISSC-SCATTER and can not be");
      notika::MSGADT(1, std::string("assiged to ") + std::string(kShapes[shape - 1]) +
                            " spectrum.");
    }
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  std::string function;
  if (shape == 1) {
    function = "PDPM1";
    if (cmd::EnsureFunction(function, "WAV-SHA-PM", 4) == -1) status = 1;
  } else if (shape == 4) {
    function = "PDIS";
    if (cmd::EnsureFunction(function, "WAV-SHA-ISSC", 4) == -1) status = 1;
  } else if (shape == 2) {
    const float v[] = {gamma, sigmaa, sigmab};
    function = ShapeFunction("WAV-SHA-JONSWAP", "PDJO", v, status);
  } else {
    const float v[] = {l, nexp};
    function = ShapeFunction("WAV-SHA-GAMMA", "PDGM", v, status);
  }
  if (status != 0) return;
  AssignCells(w, rec, w.spc, b, function);
}

void EFAWSF(std::string_view action, int& status) {
  status = 0;
  const Wst w;
  if (Is(action, "Ass+WSF+Sta+Fil")) {
    if (!cmd::PutNameList("StaNam", "WST.NAM", " ", kMaxNames, kName))
      status = 1;
    return;
  }
  if (Is(action, "Ass+WSF+Spr+Fil")) {
    std::int32_t n = 0;
    const std::string names =
        cmd::Names("FUN.NAM", "WAV-SPR", kMaxNames - 1, kName, n) + strlib::Padded("NONE", kName);
    if (!cmd::PutNames("SprNam", names, kName, n + 1)) status = 1;
    return;
  }
  const bool upd = Is(action, "Ass+WSF+Sta+Upd");
  if (!upd && !Is(action, "Ass+WSF+Acc")) {
    cmd::Illegal("EFAWSF", action);
    status = 1;
    return;
  }
  std::string name, spreading;
  if (upd) {
    const std::int32_t rec = StatisticsRecord(w, name, status);
    if (rec == -1) return;
    const std::vector<std::string> spr = cmd::GetDynTexts(w.spr, rec, kName, 1);
    if (!cmd::PutTxt("SprNam", spr.empty() ? std::string(kName, ' ') : spr[0])) status = 1;
    return;
  }
  if (!cmd::GetTxt("StaNam", name, kName) || !cmd::GetTxt("SprNam", spreading, kName)) {
    status = 1;
    return;
  }
  const std::int32_t rec = StatisticsRecord(w, name, status);
  if (rec == -1) return;
  Bounds b;
  if (!ReadBounds(b)) {
    status = 1;
    return;
  }
  AssignCells(w, rec, w.spr, b, spreading);
}

void EFAWST(std::string_view action, int& status) {
  status = 0;
  const bool upd = Is(action, "Ass+WSt+Dir+Upd");
  if (!upd && !Is(action, "Ass+WSt+Acc")) {
    cmd::Illegal("EFAWST", action);
    status = 1;
    return;
  }
  const Fld sta = cmd::Field("FWD.STA");
  const std::int32_t rec = FwdRecord(status);
  if (rec == -1) return;
  if (upd) {
    const std::string s = cmd::GetText(sta, rec, kName);
    const bool none = strlib::EqualFixed(s, "UNDEFINE") || strlib::EqualFixed(s, "$NONE");
    if (!(none ? cmd::Undefine("StaNam") : cmd::PutTxt("StaNam", s))) status = 1;
    return;
  }
  std::string name;
  if (!cmd::GetTxt("StaNam", name, kName)) {
    status = 1;
    return;
  }
  cmd::PutText(sta, rec, name, kName);
}

void EFAINW(std::string_view action, int& status) {
  status = 0;
  constexpr std::int32_t kWaves = 10;
  if (Is(action, "Ass+IWa+Upd")) {
    if (!cmd::Validate("OccVec", false)) status = 1;
    return;
  }
  const bool fil = Is(action, "Ass+IWa+Dir+Fil"), upd = Is(action, "Ass+IWa+Dir+Upd"),
             occ = Is(action, "Ass+IWa+Occ+Fil"), acc = Is(action, "Ass+IWa+Acc");
  if (!fil && !upd && !occ && !acc) {
    cmd::Illegal("EFAINW", action);
    status = 1;
    return;
  }
  const Fld dir = cmd::Field("DWD.DIR"), dis = cmd::Field("DWD.DIS"), hgt = cmd::Field("DWD.HGT"),
            occf = cmd::Field("DWD.OCC");
  if (cmd::Count(dir) < 1) {
    notika::MSGPUT("No deterministic wave directions exist");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  if (fil) {
    std::vector<float> dirs(kMaxNames);
    std::int32_t n = 0, st = 0;
    EFLDWD(kMaxNames, n, dirs, st);
    dirs.resize(static_cast<std::size_t>(n));
    if (!cmd::PutRealVec("WavDir", dirs)) status = 1;
    return;
  }
  float theta = 0.0f;
  int ist = 0;
  lorvix::XSGREA("WavDir", theta, ist);
  // The dialog fills its lists as it opens, before a direction is chosen:
  // the rows of the occurrences are labelled once there is one.
  if (occ && ist == 1) return;
  if (ist != 0) {
    status = 1;
    return;
  }
  const std::int32_t rec = cmd::FindInt(dir, DwdKey(theta));
  if (rec == -1) {
    notika::MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
    notika::MSGFRE(theta);
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  const std::vector<float> heights = cmd::GetReals(hgt, rec, kWaves);
  if (upd) {
    const std::vector<float> o = cmd::GetReals(occf, rec, kWaves);
    bool ok = cmd::Validate("OccVec", true) && cmd::PutTxt("Distr", cmd::GetText(dis, rec, 72));
    if (ok && !o.empty() && o[0] > 0.0f)
      ok = cmd::PutReal("Total", o[0]) && cmd::PutRealVec("OccVec", o);
    else if (ok)
      ok = cmd::Undefine("Total") && cmd::Undefine("OccVec");
    if (!ok) status = 1;
    return;
  }
  if (occ) {
    std::string labels;
    for (float h : heights) {
      std::array<char, 10> number;
      int used = 0;
      strlib::TXTREA(h, "L", "Pretty", 3, number, 10, used);
      labels += "Number of waves with H <= " + std::string(number.data(), number.size());
    }
    if (!cmd::PutNames("OccVec", labels, 36, static_cast<std::int32_t>(heights.size())))
      status = 1;
    return;
  }
  std::string distr;
  if (!cmd::GetTxt("Distr", distr, 72)) {
    status = 1;
    return;
  }
  distr = strlib::Upper(distr);
  std::vector<float> values;
  bool failed = false;
  if (strlib::Trimmed(distr) == "LINEAR") {
    float total = 0.0f;
    if (!cmd::GetReal("Total", total)) {
      status = 1;
      return;
    }
    values.assign(heights.size(), 0.0f);
    if (total >= 1.0f && !heights.empty()) {
      // The exceedance line needs a first height above 0.
      if (!(heights[0] > 0.0f)) {
        notika::MSGPUT("Wave height 1 must be above 0 for a LINEAR distribution.");
        notika::MSGPUT("Wave direction $$$$$F$$ is NOT updated.");
        notika::MSGFRE(theta);
        notika::MSGUSE(2);
        status = 1;
        return;
      }
      values[0] = total;
      const float logn = std::log10(total);
      for (std::size_t i = 1; i < heights.size(); ++i)
        values[i] = total - std::pow(10.0f, (1.0f - heights[i] / heights[0]) * logn);
    }
  } else {
    if (!cmd::GetRealVec("OccVec", values, kWaves)) {
      status = 1;
      return;
    }
    const auto height = [&](std::size_t i) { return i < heights.size() ? heights[i] : 0.0f; };
    for (std::size_t i = 1; i < values.size(); ++i) {
      if (values[i] < values[i - 1]) continue;
      notika::MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$ is greater than");
      notika::MSGFRE(height(i));
      notika::MSGFRE(values[i]);
      notika::MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$");
      notika::MSGFRE(height(i - 1));
      notika::MSGFRE(values[i - 1]);
      notika::MSGUSE(2);
      failed = true;
    }
  }
  if (failed) {
    notika::MSGPUT("Wave direction $$$$$F$$ is NOT updated since occurrences not descending.");
    notika::MSGFRE(theta);
    notika::MSGPUT("Cumulative distribution must be specified.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  cmd::PutText(dis, rec, distr, 72);
  cmd::PutReals(occf, rec, values);
  notika::MSGPUT("Wave direction $$$$$$$F$$ updated");
  notika::MSGFRE(theta);
  notika::MSGUSE(0);
}

void EFASNT(std::string_view action, int& status) {
  status = 0;
  constexpr std::size_t kSn = 16;
  const bool upd = Is(action, "Ass+SNT+Upd");
  if (!upd && !Is(action, "Ass+SNT+Acc")) {
    cmd::Illegal("EFASNT", action);
    status = 1;
    return;
  }
  std::string name(kSn, ' ');
  int ist = 0;
  lorvix::XSGTXT("Name", name, ist);
  std::array<float, kSnThick> thi{};
  if (upd) {
    if (ist < 0) {
      status = 1;
      return;
    }
    std::string kind = "None";
    if (ist == 0) {
      std::int32_t st = 0;
      EFTSNC("GET", name, thi, st);
      if (st != 0) {
        status = 1;
        return;
      }
      const float ref = thi[0], cut = thi[1], k = thi[2];
      if (std::abs(k) < 0.001f)
        kind = "None";
      else if (std::abs(k - 0.25f) < 0.001f && std::abs(ref - cut) < 0.001f * ref)
        kind = "Standard T curve";
      else
        kind = "Arbitrary";
    }
    if (!cmd::PutTxt("Tcorr", kind) || !PutPositiveOrUndefined("ThickRef", thi[0]) ||
        !PutPositiveOrUndefined("ThickCut", thi[1]) ||
        !PutPositiveOrUndefined("Exponent", thi[2]) ||
        !PutPositiveOrUndefined("ThickRefStdT", thi[0]))
      status = 1;
    return;
  }
  strlib::FText<20> kind;
  if (ist != 0 || !cmd::GetTxt("Tcorr", kind.span())) {
    status = 1;
    return;
  }
  const bool none = kind.trimmed() == "None";
  if (kind.trimmed() == "Standard T curve") {
    float ref = 0.0f;
    if (!cmd::GetReal("ThickRefStdT", ref)) {
      status = 1;
      return;
    }
    thi = {ref, ref, 0.25f};
  } else if (!none) {
    if (!cmd::GetReal("ThickRef", thi[0]) || !cmd::GetReal("ThickCut", thi[1]) ||
        !cmd::GetReal("Exponent", thi[2])) {
      status = 1;
      return;
    }
  }
  std::int32_t st = 0;
  EFTSNC("PUT", name, thi, st);
  if (st != 0) {
    status = 1;
    return;
  }
  notika::MSGPUT(none ? "No thickness correction" : "Thickness correction");
  notika::MSGADT(1, "assigned to SN-curve");
  notika::MSGADT(1, strlib::Trimmed(name));
  notika::MSGUSE(0);
}

}  // namespace sealb
