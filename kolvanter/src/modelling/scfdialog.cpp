// The SCF records and the "SCF distribution" dialog of the joint and the
// member SCF commands: the record shown, the dialog read with its hot-spot
// checks, and a new record written.
//
// The record, the section kinds and the distribution idents are those of
// the fatigue library's SCF records (fatigue/scfrecord.h), which the wind
// module's SCF dialog shows and makes too; the member command adds the
// butt-weld and cone-transition records of its own fields.  "Global"
// writes no record: the positions get the address -1.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/scfrecord.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::modelling {
namespace {

bool Starts(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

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

}  // namespace

char InterfaceMode() {
  std::string mode(15, ' ');
  setlb::DAGETC("INTERFACE MODE", mode);
  return mode[0];
}

void ScfSection(SectionHotSpots& s, std::int32_t m, float rel) { s = fatigue::ShowSection(m, rel); }

void ShowScf(ScfCommand c, ScfState& s, std::int32_t rec, int& vs) {
  vs = 0;
  Store st{vs};
  const char mode = InterfaceMode();
  fatigue::ScfRecord shown;
  if (rec < 0) {
    s.alt = "Global";
    s.rec.descr = "None";
  } else {
    shown = fatigue::ReadScfRecord(rec);
    s.rec.descr = shown.descr;
  }
  s.rec.rule = shown.rule;
  const std::vector<float>& par = shown.vals;
  st.Text("Descr", strlib::Trimmed(s.rec.descr));
  const std::string_view r = strlib::Trimmed(shown.rule), y = strlib::Trimmed(shown.sym);
  if (fatigue::IsParametricRule(r)) s.alt = "Parametric";
  if (r == "LOCAL") {
    s.alt = "Local";
    if (const std::string_view dis = fatigue::ShowLocalScfs(y, par, st); !dis.empty()) {
      s.dis = dis;
    } else if (const fatigue::ScfTable* t = fatigue::ScfTableOfSym(y)) {
      if (mode == 'U') {
        s.dis = t->dis;
        fatigue::UndefineScfTables(st);
      } else if (mode == 'X') {
        s.dis = t->dis;
        fatigue::ShowScfTable(*t, shown.rows, par, st);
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
    fatigue::ShowGlobalScfs(st);
    if (c == ScfCommand::Member) {
      std::array<float, 3> d{4.0f, 0.0f, 0.0f};
      std::int32_t n = 0, gs = 0;
      setlb::DAGERA("DEF BC PARAM", 3, 1, n, d, gs);
      st.Real("BWslope", d[0]), st.Real("BWecc", d[1]), st.Real("BWlen", d[2]);
      st.Real("StfA", d[1]), st.Real("Stfd", d[2]);
      st.Text("ButOpt", "With Slope"), st.Text("CTOpt", "Maximum");
    }
    fatigue::UndefineScfTables(st);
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
  fatigue::ScfRecord& rec = s.rec;
  rec.descr = st.GetText72("Descr");
  if (vs != 0) return;
  s.alt = st.Alt("SCF");
  rec.rows.clear();
  rec.cmp.clear();
  rec.vals.clear();
  s.global = false;
  rec.rule = std::string(fatigue::kScfTextLen, ' ');
  rec.sym = std::string(fatigue::kScfTextLen, ' ');
  auto bothSides = [&] {
    s.side = "Both sides";
    s.chordSide = s.braceSide = true;
  };
  if (vs != 0) return;
  if (s.alt == "Parametric") {
    rec.rule = strlib::Padded(st.Alt("Par"), fatigue::kScfTextLen);
    if (c == ScfCommand::Joint) bothSides();
    return;
  }
  if (s.alt == "Global") {
    s.global = true;
    if (c == ScfCommand::Joint) bothSides();
    return;
  }
  const auto& components = fatigue::kScfLocalComponents;
  auto one = [&](float a, float b, float e, std::string_view sym) {
    rec.rows = {1};
    rec.vals = {a, b, e};
    rec.sym = strlib::Padded(sym, fatigue::kScfTextLen);
  };
  if (s.alt == "Local") {
    if (c == ScfCommand::Joint) {
      s.side = strlib::Padded(st.Alt("Side"), 10);
      const std::string_view side = strlib::Trimmed(s.side);
      s.chordSide = side == "Chord side" || side == "Both sides";
      s.braceSide = side == "Brace side" || side == "Both sides";
    }
    const std::string dis = st.Alt("Dis");
    rec.rule = strlib::Padded("LOCAL", fatigue::kScfTextLen);
    rec.cmp.assign(components.begin(), components.end());
    if (dis == "Uniform") {
      const float a = st.GetReal("SCFaxU"), b = st.GetReal("SCFipU"), e = st.GetReal("SCFopU");
      fatigue::UniformScfs(rec, a, b, e);
    } else if (dis == "Crown Saddle" && c == ScfCommand::Joint) {
      const float saddle = st.GetReal("SCFaxS"), crown = st.GetReal("SCFaxC"), ip = st.GetReal("SCFipC"),
                  op = st.GetReal("SCFopS");
      fatigue::CrownSaddleScfs(rec, crown, saddle, ip, op);
    } else if (const fatigue::ScfTable* t = fatigue::ScfTableOfDis(dis); t != nullptr && vs == 0) {
      fatigue::ReadScfTable(*t, rec, st);
      if (vs == 0) CheckHotSpots(s, rec.rows, dis, [c](bool required, std::int32_t j) { Warn(c, required, j); });
    }
    return;
  }
  if (c != ScfCommand::Member) return;
  rec.cmp.assign(components.begin(), components.end());
  if (Starts(s.alt, "Butt")) {
    rec.rule = strlib::Padded("BUTT-WELD", fatigue::kScfTextLen);
    const std::string opt = st.Alt("ButOpt");
    if (Starts(opt, "W")) one(st.GetReal("BWslope"), 0.0f, 0.0f, "WITH-SLOPE");
    if (Starts(opt, "M")) {
      const float e = st.GetReal("BWecc"), l = st.GetReal("BWlen");
      one(e, l, 0.0f, "MANUAL");
    }
  } else if (Starts(s.alt, "Cone")) {
    rec.rule = strlib::Padded("CONE-TRANSITION", fatigue::kScfTextLen);
    const std::string opt = st.Alt("CTOpt");
    const float a = st.GetReal("StfA"), l = st.GetReal("Stfd");
    one(a, l, 0.0f, Starts(opt, "Out") ? "OUTSIDE" : Starts(opt, "Ins") ? "INSIDE" : "MAXIMUM");
  }
}

std::int32_t WriteScf(const ScfState& s) {
  fatigue::ScfRecord r = s.rec;
  r.sectype = s.sectype;
  return fatigue::WriteScfRecord(r);
}

}  // namespace kolvanter::modelling
