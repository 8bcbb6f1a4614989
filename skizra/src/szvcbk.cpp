// The view-control callback of the two View dialogs: the window
// interface's (token "ViG") and line mode's ("ViL", typed as VIEW).  Each
// accepted action turns, zooms, pans or frames the selected display, writes
// the line-mode command that repeats it to the journal and asks the user
// interface to redraw the display next ("DISPLAY_REFRESH", "View+Refresh").
//
// The values of the dialog fields are remembered for the whole run, one
// per action and parameter, so that an update of either dialog shows what
// was last accepted.  Zooms and pans by picked corners are journalled with
// the picked coordinates, so that a replayed journal repeats them through
// the XYZoom and XYPan fields of line mode without picks.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "lorvix/start/lorvix.h"

namespace skizra {
namespace {

constexpr std::string_view kPick = "*pick", kNone = "-none";

struct ViewAction {
  std::string_view name;   // matched over the shorter length, "+" included
  int params;
  std::array<std::string_view, 4> gIdent, lIdent;  // fields in ViG and in ViL
  std::array<float, 4> defaults;
  std::string_view journal;
};

constexpr int kActions = 17;
constexpr std::array<ViewAction, kActions> kTable{{
    {"Zom+In+", 2, {kPick, kPick}, {kPick, kPick}, {0, 0}, "VIEW XYZOOM IN"},
    {"Zom+Out+", 2, {kPick, kPick}, {kPick, kPick}, {0, 0}, "VIEW XYZOOM OUT"},
    {"Fra+", 0, {}, {}, {}, "VIEW FRAME"},
    {"Pan+", 2, {kPick, kPick}, {kPick, kPick}, {0, 0}, "VIEW XYPAN"},
    {"Rot+Up+", 1, {"AngleUD"}, {"AngleU"}, {10}, "VIEW ROTATE UP"},
    {"Rot+Dwn+", 1, {"AngleUD"}, {"AngleD"}, {10}, "VIEW ROTATE DOWN"},
    {"Rot+Lft+", 1, {"AngleLR"}, {"AngleL"}, {10}, "VIEW ROTATE LEFT"},
    {"Rot+Rgt+", 1, {"AngleLR"}, {"AngleR"}, {10}, "VIEW ROTATE RIGHT"},
    {"Rot+Clk+", 1, {"AngleC"}, {"AngleC"}, {10}, "VIEW ROTATE CLOCKWISE"},
    {"Rot+Xax+", 1, {"AngleX"}, {"AngleX"}, {10}, "VIEW ROTATE X-AXIS"},
    {"Rot+Yax+", 1, {"AngleY"}, {"AngleY"}, {10}, "VIEW ROTATE Y-AXIS"},
    {"Rot+Zax+", 1, {"AngleZ"}, {"AngleZ"}, {10}, "VIEW ROTATE Z-AXIS"},
    {"Rot+To+", 3, {"AngleTX", "AngleTY", "AngleTZ"}, {"AngleTX", "AngleTY", "AngleTZ"}, {-20, -20, 0},
     "VIEW ROTATE TO"},
    {"Pos+", 3, {"Xpos", "Ypos", "Zpos"}, {"Xpos", "Ypos", "Zpos"}, {1, 1, 1}, "VIEW POSITION"},
    {"XYZ+In+", 4, {kNone, kNone, kNone, kNone}, {"IX1", "IY1", "IX2", "IY2"}, {0, 0, 0, 0}, "VIEW XYZOOM IN"},
    {"XYZ+Out+", 4, {kNone, kNone, kNone, kNone}, {"OX1", "OY1", "OX2", "OY2"}, {0, 0, 0, 0}, "VIEW XYZOOM OUT"},
    {"XYP+", 4, {kNone, kNone, kNone, kNone}, {"PX1", "PY1", "PX2", "PY2"}, {0, 0, 0, 0}, "VIEW XYPAN"},
}};

// The remembered field values of both dialogs, for the run of the program.
std::array<std::array<float, 4>, kActions>& Values() {
  SzDis& s = szdis;
  if (!s.viewValuesSet) {
    for (std::size_t a = 0; a < kTable.size(); ++a) s.viewValues[a] = kTable[a].defaults;
    s.viewValuesSet = true;
  }
  return s.viewValues;
}

void NotRecognized(std::string_view action) {
  notika::MSGPUT("Error detected in SZVIEW");
  notika::MSGPUT("Action code not recognized: $$$$$$$$$$$$$$$$");
  notika::MSGFTX(action);
  notika::MSGUSE(2);
}

void WithAction(std::string_view first, std::string_view action) {
  notika::MSGPUT(first);
  notika::MSGPUT("Action code = $$$$$$$$$$$$$$$$$$$$$$");
  notika::MSGFTX(action);
}

// The index of the action named from the fifth character up to and
// including the "+" that begins "+Acc", or -1.
int ActionIndex(std::string_view action) {
  const std::size_t acc = action.find("+Acc");
  if (action.size() < 5 || acc == std::string_view::npos || acc < 4) return -1;
  const std::string_view name = action.substr(4, acc - 4 + 1);
  std::array<std::string_view, kActions> names{};
  for (std::size_t a = 0; a < kTable.size(); ++a) names[a] = kTable[a].name;
  const int k = strlib::TXTKEY(name, names, kActions);
  return k >= 1 && k <= kActions ? k - 1 : -1;
}

}  // namespace

void SZVIEW(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  std::array<char, 72> journal{};
  journal.fill(' ');
  // The values the action uses: a field that cannot be read gives the
  // value last accepted for it.
  std::array<float, 4> p{};

  const std::string_view token = act.substr(0, std::min<std::size_t>(3, act.size()));
  const bool graphics = token == "ViG";
  if (!graphics && token != "ViL") {
    NotRecognized(act);
    status = 1;
    return;
  }
  auto& values = Values();
  int st = 0;
  if (act.find("+Upd") != std::string_view::npos) {
    for (std::size_t a = 0; a < kTable.size(); ++a) {
      const ViewAction& t = kTable[a];
      for (int j = 0; j < t.params; ++j) {
        const std::string_view id = (graphics ? t.gIdent : t.lIdent)[static_cast<std::size_t>(j)];
        if (id != kPick && id != kNone) lorvix::XSPREA(id, values[a][static_cast<std::size_t>(j)], st);
      }
    }
    return;
  }
  const int index = ActionIndex(act);
  if (index < 0) {
    NotRecognized(act);
    status = 1;
    return;
  }
  const ViewAction& t = kTable[static_cast<std::size_t>(index)];
  std::array<float, 4>& remembered = values[static_cast<std::size_t>(index)];
  if (strlib::IsTrue(SZWCHK("Selected DIS", strlib::kFalse, strlib::kFalse, ""))) {
    // Nothing to turn, zoom or pan: the view is not changed and the
    // command is not carried out.
    notika::MSGPUT("No display is drawn yet: give a DISPLAY command before VIEW.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  int picks = 0;
  for (int j = 0; j < t.params; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    const std::string_view id = (graphics ? t.gIdent : t.lIdent)[uj];
    if (id == kPick) {
      ++picks;
    } else if (id == kNone) {
      notika::MSGPUT("Programming error in SZVIEW");
      notika::MSGPUT("Parameter no. $$ is \"-none\".");
      notika::MSGFIN(j + 1);
      notika::MSGPUT("Action code = $$$$$$$$$$$$$$$$$$$$$$");
      notika::MSGFTX(act);
      notika::MSGUSE(1);
      status = 1;
      return;
    } else {
      float value = 0.0F;
      int rst = 0;
      lorvix::XSGREA(id, value, rst);
      if (rst == 0) remembered[uj] = value;
      p[uj] = remembered[uj];
    }
  }
  std::array<std::array<float, 2>, 2> points{};
  if (picks > 0) {
    // Typed in line mode there is no pointer to pick with: the pick is
    // cancelled at once.
    if (!graphics && lorvix::startState.lineMode) {
      notika::MSGPUT("No position can be picked on this display device.");
      notika::MSGUSE(1);
      WithAction("Command cancelled within pick sequence.", act);
      notika::MSGUSE(1);
      status = 1;
      return;
    }
    if (act.find("Zom") != std::string_view::npos) notika::MSGPUT("Pick two corners of zoom window.");
    else if (act.find("Pan") != std::string_view::npos) notika::MSGPUT("Pick point to pan from and point to pan to.");
    for (int k = 1; k <= picks; ++k) {
      notika::MSGPUT("Mark point $ of $ within graphics display.");
      notika::MSGFIN(k);
      notika::MSGFIN(picks);
      notika::MSGUSE(0);
      std::array<float, 2> at{};
      int pst = 0;
      SZGPCK("None", at, pst);
      if (pst == -1) {
        WithAction("Command cancelled within pick sequence.", act);
        notika::MSGUSE(1);
        status = 1;
        return;
      }
      points[static_cast<std::size_t>(k - 1)] = at;
    }
    p = {points[0][0], points[0][1], points[1][0], points[1][1]};
  } else if (t.params == 4) {
    points = {{{p[0], p[1]}, {p[2], p[3]}}};
  }

  switch (index + 1) {
    case 1: case 15: SZWZOM(1, points[0], points[1]); break;
    case 2: case 16: SZWZOM(2, points[0], points[1]); break;
    case 3: SZWFRA(); break;
    case 4: case 17: SZWPAN(points[0], points[1]); break;
    case 5: SZSROT(4, p[0]); break;
    case 6: SZSROT(5, p[0]); break;
    case 7: SZSROT(6, p[0]); break;
    case 8: SZSROT(7, p[0]); break;
    case 9: SZSROT(8, p[0]); break;
    case 10: SZSROT(1, p[0]); break;
    case 11: SZSROT(2, p[0]); break;
    case 12: SZSROT(3, p[0]); break;
    case 13: SZSPOS(1, std::array<float, 3>{p[0], p[1], p[2]}); break;
    case 14: SZSPOS(2, std::array<float, 3>{p[0], p[1], p[2]}); break;
    default: break;
  }
  strlib::TXTAPS(journal, 0, t.journal);
  const int numbers = picks > 0 ? 4 : t.params;
  for (int j = 0; j < numbers; ++j) strlib::TXTAPR(journal, 1, p[static_cast<std::size_t>(j)]);
  const std::string_view line(journal.data(), journal.size());
  if (!strlib::Trimmed(line).empty()) {
    lorvix::XSPTXT("JnlTextReplace", line, st);
    lorvix::XSPTXT("NextCallback", "DISPLAY_REFRESH", st);
    lorvix::XSPTXT("NextAction", "View+Refresh", st);
  }
}

}  // namespace skizra
