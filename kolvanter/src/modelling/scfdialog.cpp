// The SCF records and the "SCF distribution" dialog of the joint and the
// member SCF commands: the record shown, the dialog read with its hot-spot
// checks, and a new record written.
//
// A record other than a parametric one has the components 1, 5, 6 (axial
// force, in-plane and out-of-plane bending) and three values per hot-spot
// row; a parametric one names its formula in SCF.RUL and has three empty
// arrays.  "Global" writes no record: the positions get the address -1.
#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr std::int32_t kMaxRows = 24;
constexpr std::array<std::string_view, 6> kParametric = {"EFTHYMIOU", "GIBSTEIN", "KUANG",
                                                         "LLOYDS",    "MARSHALL", "WORDSWORTH"};

struct SectionLabel {
  std::string_view type, label;
};
constexpr SectionLabel kLabels[] = {
    {"GPIPE", "Pipe"},    {"GIORH", "Symmetric I"}, {"GIORHR", "Symmetric I"}, {"GUSYI", "Unsymmetric I"},
    {"GLSEC", "Angle"},   {"GLSECR", "Angle"},      {"GCHAN", "Channel"},      {"GCHANR", "Channel"},
    {"GBOX", "Box"},      {"GBARM", "Bar"},         {"GBEAMG", "General"},
};

// The Idents of one matrix distribution: hot spots, axial, in-plane,
// out-of-plane.
struct Matrix {
  std::string_view dis, sym;
  std::array<std::string_view, 4> ids;
};
constexpr Matrix kMatrices[] = {
    {"Symmetric", "SYMMETRIC", {"HotM", "SCFaxM", "SCFipM", "SCFopM"}},
    {"Bi Symmetric", "BI-SYMMETRIC", {"HotD", "SCFaxD", "SCFipD", "SCFopD"}},
    {"Non Symmetric", "NON-SYMMETRIC", {"Hot", "SCFax", "SCFipb", "SCFopb"}},
};

const Matrix* MatrixOf(std::string_view key, bool bySym) {
  for (const auto& m : kMatrices)
    if ((bySym ? m.sym : m.dis) == key) return &m;
  return nullptr;
}

bool Starts(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

void UndefineMatrices(Store& st) {
  for (const auto& m : kMatrices)
    for (std::string_view id : m.ids) st.Undefined(id);
}

float At(const std::vector<float>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; }

void Warn(ScfCommand c, bool required, std::int32_t j) {
  if (c == ScfCommand::Joint) {
    notika::MSGPUT(required ? "Required hotspot number $$$ has NO SCF values specified"
                            : "Hotspot number $$$ has SCF values specified, but is not used");
    notika::MSGFIN(j);
  } else {
    notika::MSGPUT(required ? "Required hotspot number" : "Hotspot number");
    notika::MSGADI(1, j);
    if (required) {
      notika::MSGADT(1, "has NO SCF values");
      notika::MSGADT(1, "specified.");
    } else {
      notika::MSGADT(1, "has SCF values");
      notika::MSGADT(1, "specified,");
      notika::MSGADT(1, "but is not used.");
    }
  }
  notika::MSGUSE(1);
}

void ReadMatrix(const Matrix& mx, ScfState& s, int& vs) {
  std::array<std::int32_t, kMaxRows> hot{};
  int n = 0;
  lorvix::XSGIVC(mx.ids[0], hot, kMaxRows, n, vs);
  if (vs != 0) return;
  n = std::clamp(n, 0, kMaxRows);
  std::array<std::array<float, kMaxRows>, 3> col{};
  for (std::size_t k = 0; k < 3; ++k) {
    int nv = 0;
    lorvix::XSGRVC(mx.ids[k + 1], col[k], kMaxRows, nv, vs);
    if (vs != 0) return;
  }
  s.rows.assign(hot.begin(), hot.begin() + n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    for (std::size_t k = 0; k < 3; ++k) s.vals.push_back(col[k][i]);
}

}  // namespace

char InterfaceMode() {
  std::string mode(15, ' ');
  setlb::DAGETC("INTERFACE MODE", mode);
  return mode[0];
}

void Store::Real(std::string_view id, float v) {
  if (vs == 0) lorvix::XSPREA(id, v, vs);
}
void Store::Text(std::string_view id, std::string_view t) {
  if (vs == 0) lorvix::XSPTXA(id, t, vs);
}
void Store::Undefined(std::string_view id) {
  if (vs == 0) lorvix::XSUNDF(id, vs);
}
float Store::GetReal(std::string_view id) {
  float v = 0.0f;
  if (vs == 0) lorvix::XSGREA(id, v, vs);
  return v;
}
std::string Store::GetText72(std::string_view id) {
  strlib::FText<72> t;
  if (vs == 0) lorvix::XSGTXT(id, t.span(), vs);
  return std::string(t.view());
}
std::string Store::Alt(std::string_view id) {
  strlib::FText<72> t;
  if (vs == 0) lorvix::XSGALT(id, t.span(), vs);
  return std::string(t.trimmed());
}

// The hot spots of the section shown that the rows leave out although
// the check needs them, and the rows the check does not use.
void CheckHotSpots(const SectionHotSpots& s, const std::vector<std::int32_t>& rows, std::string_view dis,
                   const std::function<void(bool required, std::int32_t j)>& warn) {
  const std::int32_t nhs = std::clamp(s.nhs, 0, kMaxRows);
  for (std::int32_t j = 1; j <= nhs; ++j) {
    const bool given = std::find(rows.begin(), rows.end(), j) != rows.end();
    const bool used = s.ffl[static_cast<std::size_t>(j - 1)] == 1;
    if (given && !used) warn(false, j);
    if (given || !used) continue;
    if ((dis == "Bi Symmetric" && j <= 7) || (dis == "Symmetric" && (j <= 7 || j >= 19))) warn(true, j);
  }
}

void ScfSection(SectionHotSpots& s, std::int32_t m, float rel) {
  const float pos[] = {rel};
  std::string type(8, ' ');
  std::int32_t st = 0;
  access::KGTMCV("TYP", m, 1, pos, ds::DsTexts{type, 8}, st);
  s.sectype = type;
  std::array<std::int32_t, 1> nhs{};
  access::KGTMIV("NHS", m, 1, pos, nhs);
  s.nhs = std::clamp(nhs[0], 0, kMaxRows);
  std::array<std::int32_t, 64> flags{};
  std::int32_t nout = kMaxRows;
  access::KGTMIM("FFL", m, 1, pos, nout, flags);
  s.ffl.fill(0);
  std::copy_n(flags.begin(), kMaxRows, s.ffl.begin());
  const std::string_view t = strlib::Trimmed(type);
  for (const auto& l : kLabels) {
    if (l.type != t) continue;
    int vs = 0;
    lorvix::XSPTXT("SecTyp", l.label, vs);
  }
}

void ShowScf(ScfCommand c, ScfState& s, std::int32_t rec, int& vs) {
  vs = 0;
  Store st{vs};
  const char mode = InterfaceMode();
  std::string rule(16, ' ');
  std::vector<std::int32_t> rows;
  std::vector<float> par;
  std::string sym(16, ' ');
  if (rec < 0) {
    s.alt = "Global";
    s.descr = "None";
  } else {
    s.descr = dbx::GetText(dbx::Resolve("SCF.TXT"), rec, 72);
    rule = dbx::GetText(dbx::Resolve("SCF.RUL"), rec, 16);
    sym = dbx::GetText(dbx::Resolve("SCF.SYM"), rec, 16);
    rows = dbx::GetInts(dbx::Resolve("SCF.HSI"), rec, kMaxRows);
    par = dbx::GetReals(dbx::Resolve("SCF.PAR"), rec, 3 * kMaxRows);
  }
  s.rule = rule;
  st.Text("Descr", strlib::Trimmed(s.descr));
  const std::string_view r = strlib::Trimmed(rule), y = strlib::Trimmed(sym);
  if (std::find(kParametric.begin(), kParametric.end(), r) != kParametric.end()) s.alt = "Parametric";
  if (r == "LOCAL") {
    s.alt = "Local";
    if (y == "UNIFORM") {
      s.dis = "Uniform";
      st.Real("SCFaxU", At(par, 0)), st.Real("SCFipU", At(par, 1)), st.Real("SCFopU", At(par, 2));
      st.Real("SCFaxC", At(par, 0)), st.Real("SCFaxS", At(par, 0));
      st.Real("SCFipC", At(par, 1)), st.Real("SCFopS", At(par, 2));
    } else if (y == "CROWN-SADDLE") {
      s.dis = "Crown Saddle";
      st.Real("SCFaxC", At(par, 3)), st.Real("SCFaxS", At(par, 0));
      st.Real("SCFipC", At(par, 4)), st.Real("SCFopS", At(par, 2));
      st.Real("SCFaxU", At(par, 0)), st.Real("SCFipU", At(par, 4)), st.Real("SCFopU", At(par, 2));
    } else if (const Matrix* mx = MatrixOf(y, true)) {
      if (mode == 'U') {
        s.dis = mx->dis;
        UndefineMatrices(st);
      } else if (mode == 'X') {
        s.dis = mx->dis;
        const std::size_t n = rows.size();
        int stored = 0;
        if (vs == 0) lorvix::XSPIVC(mx->ids[0], rows, static_cast<int>(n), stored, vs);
        for (std::size_t k = 0; k < 3 && vs == 0; ++k) {
          std::vector<float> col;
          for (std::size_t i = 0; i < n; ++i) col.push_back(At(par, 3 * i + k));
          lorvix::XSPRVC(mx->ids[k + 1], col, static_cast<int>(n), stored, vs);
        }
      } else {
        s.dis = std::string(y);
      }
    }
  }
  if (c == ScfCommand::Member && Starts(r, "BUTT")) {
    s.alt = "Butt Weld";
    if (Starts(y, "W")) {
      s.option = "With Slope";
      st.Real("BWslope", At(par, 0));
    } else {
      s.option = "Manual";
      st.Real("BWecc", At(par, 0)), st.Real("BWlen", At(par, 1));
    }
  }
  if (c == ScfCommand::Member && Starts(r, "CONE")) {
    s.alt = "Cone Transition";
    s.option = Starts(y, "O") ? "Outside" : Starts(y, "I") ? "Inside" : "Maximum";
    st.Real("StfA", At(par, 0)), st.Real("Stfd", At(par, 1));
  }
  if (r.empty()) {
    s.alt = "Global";
    std::array<float, 3> g{1.0f, 1.0f, 1.0f};
    std::int32_t n = 0, gs = 0;
    setlb::DAGERA("GLOBAL SCF", 3, 1, n, g, gs);
    st.Real("SCFaxU", g[0]), st.Real("SCFipU", g[1]), st.Real("SCFopU", g[2]);
    st.Real("SCFaxC", g[0]), st.Real("SCFaxS", g[0]), st.Real("SCFipC", g[1]), st.Real("SCFopS", g[2]);
    if (c == ScfCommand::Member) {
      std::array<float, 3> d{4.0f, 0.0f, 0.0f};
      setlb::DAGERA("DEF BC PARAM", 3, 1, n, d, gs);
      st.Real("BWslope", d[0]), st.Real("BWecc", d[1]), st.Real("BWlen", d[2]);
      st.Real("StfA", d[1]), st.Real("Stfd", d[2]);
      st.Text("ButOpt", "With Slope"), st.Text("CTOpt", "Maximum");
    }
    UndefineMatrices(st);
  }
  if (vs != 0) return;
  st.Text("SCF", s.alt);
  if (s.alt == "Parametric") st.Text("Par", r);
  if (s.alt == "Local") st.Text("Dis", s.dis);
  if (c == ScfCommand::Member && s.alt == "Butt Weld") st.Text("ButOpt", s.option);
  if (c == ScfCommand::Member && s.alt == "Cone Transition") st.Text("CTOpt", s.option);
  if (c == ScfCommand::Joint) st.Text("Side", s.side);
}

void ReadScf(ScfCommand c, ScfState& s, int& vs) {
  vs = 0;
  Store st{vs};
  s.descr = st.GetText72("Descr");
  if (vs != 0) return;
  s.alt = st.Alt("SCF");
  s.rows.clear();
  s.cmp.clear();
  s.vals.clear();
  s.global = false;
  s.rule = std::string(16, ' ');
  s.sym = std::string(16, ' ');
  auto bothSides = [&] {
    s.side = "Both sides";
    s.chordSide = s.braceSide = true;
  };
  if (vs != 0) return;
  if (s.alt == "Parametric") {
    s.rule = strlib::Padded(st.Alt("Par"), 16);
    if (c == ScfCommand::Joint) bothSides();
    return;
  }
  if (s.alt == "Global") {
    s.global = true;
    if (c == ScfCommand::Joint) bothSides();
    return;
  }
  const std::array<std::int32_t, 3> components{1, 5, 6};
  auto one = [&](float a, float b, float e, std::string_view sym) {
    s.rows = {1};
    s.vals = {a, b, e};
    s.sym = strlib::Padded(sym, 16);
  };
  if (s.alt == "Local") {
    if (c == ScfCommand::Joint) {
      s.side = strlib::Padded(st.Alt("Side"), 10);
      const std::string_view side = strlib::Trimmed(s.side);
      s.chordSide = side == "Chord side" || side == "Both sides";
      s.braceSide = side == "Brace side" || side == "Both sides";
    }
    const std::string dis = st.Alt("Dis");
    s.rule = strlib::Padded("LOCAL", 16);
    s.cmp.assign(components.begin(), components.end());
    if (dis == "Uniform") {
      const float a = st.GetReal("SCFaxU"), b = st.GetReal("SCFipU"), e = st.GetReal("SCFopU");
      one(a, b, e, "UNIFORM");
    } else if (dis == "Crown Saddle" && c == ScfCommand::Joint) {
      const float saddle = st.GetReal("SCFaxS"), crown = st.GetReal("SCFaxC"), ip = st.GetReal("SCFipC"),
                  op = st.GetReal("SCFopS");
      s.rows = {1, 7};
      s.vals = {saddle, ip, op, crown, ip, op};
      s.sym = strlib::Padded("CROWN-SADDLE", 16);
    } else if (const Matrix* mx = MatrixOf(dis, false); mx != nullptr && vs == 0) {
      ReadMatrix(*mx, s, vs);
      s.sym = strlib::Padded(mx->sym, 16);
      if (vs == 0) CheckHotSpots(s, s.rows, dis, [c](bool required, std::int32_t j) { Warn(c, required, j); });
    }
    return;
  }
  if (c != ScfCommand::Member) return;
  s.cmp.assign(components.begin(), components.end());
  if (Starts(s.alt, "Butt")) {
    s.rule = strlib::Padded("BUTT-WELD", 16);
    const std::string opt = st.Alt("ButOpt");
    if (Starts(opt, "W")) one(st.GetReal("BWslope"), 0.0f, 0.0f, "WITH-SLOPE");
    if (Starts(opt, "M")) {
      const float e = st.GetReal("BWecc"), l = st.GetReal("BWlen");
      one(e, l, 0.0f, "MANUAL");
    }
  } else if (Starts(s.alt, "Cone")) {
    s.rule = strlib::Padded("CONE-TRANSITION", 16);
    const std::string opt = st.Alt("CTOpt");
    const float a = st.GetReal("StfA"), l = st.GetReal("Stfd");
    one(a, l, 0.0f, Starts(opt, "Out") ? "OUTSIDE" : Starts(opt, "Ins") ? "INSIDE" : "MAXIMUM");
  }
}

std::int32_t WriteScf(const ScfState& s) {
  const dbx::Fld txt = dbx::Resolve("SCF.TXT"), sct = dbx::Resolve("SCF.SCT"), rul = dbx::Resolve("SCF.RUL"),
                 sym = dbx::Resolve("SCF.SYM"), hsi = dbx::Resolve("SCF.HSI"), cmp = dbx::Resolve("SCF.CMP"),
                 par = dbx::Resolve("SCF.PAR");
  std::vector<std::int32_t> rows(s.rows.begin(), s.rows.begin() + std::min<std::ptrdiff_t>(s.rows.size(), kMaxRows));
  std::vector<std::int32_t> comps(s.cmp.begin(), s.cmp.begin() + std::min<std::ptrdiff_t>(s.cmp.size(), 3));
  std::vector<float> vals(s.vals.begin(), s.vals.begin() + std::min<std::ptrdiff_t>(s.vals.size(), 3 * kMaxRows));
  const std::int32_t nr = static_cast<std::int32_t>(rows.size()), nc = static_cast<std::int32_t>(comps.size()),
                     nv = static_cast<std::int32_t>(vals.size());
  const std::int32_t sizes[] = {nr, nc, nv}, fields[] = {hsi.fld, cmp.fld, par.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(hsi.tab, 3, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) return -1;
  dbx::PutText(txt, rec, s.descr, 72);
  dbx::PutText(sct, rec, s.sectype, 8);
  dbx::PutText(rul, rec, s.rule, 16);
  dbx::PutText(sym, rec, s.sym, 16);
  std::int32_t cnt = nr;
  if (nr > 0) ds::DSIA01(ds::JPUT, hsi.tab, rec, hsi.fld, rows, nr, cnt);
  cnt = nc;
  if (nc > 0) ds::DSIA01(ds::JPUT, cmp.tab, rec, cmp.fld, comps, nc, cnt);
  cnt = nv;
  if (nv > 0) ds::DSRA01(ds::JPUT, par.tab, rec, par.fld, vals, nv, cnt);
  return rec;
}

}  // namespace kolvanter::modelling
