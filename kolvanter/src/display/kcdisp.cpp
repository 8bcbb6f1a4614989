// The display command: the Display menu and its dialogs.  It keeps the
// values of every dialog, creates the display "KCDISP" about the model cube
// the first time it draws, brackets each drawing, hands the picture to a
// driver and writes the identification box in the upper right corner.  A
// redraw or plot repeats the last accepted request with the values it used.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "envfat/sealb.h"
#include "kolvanter/src/display/dscmd.h"
#include "kolvanter/src/display/dsint.h"
#include "kolvanter/src/session/session.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::display {
namespace {

// The position plus one is the kind number in the switch of DrawKind, so "Dis+Shp+Acc" at position
// 5 is kind 6. A new action has to go at the end, with a case of its own there.
constexpr std::array<std::string_view, 7> kKinds = {"Dis+Sup+Acc", "Dis+Mem+Acc", "Dis+Jnt+Acc", "Dis+Ccr+Acc",
                                                    "Dis+Fcr+Acc", "Dis+Shp+Acc", "Dis+Dia+Acc"};
// The first three belong to memflg, the next five to jlbflg and the last to zaxis. Dialogs indexes
// the list with an offset of 3, so the order has to match those arrays.
constexpr std::array<std::string_view, 9> kLabelIdents = {"MemFlg", "SecFlg", "MatFlg", "JntFlg", "StaFlg",
                                                          "TypFlg", "RngFlg", "JsyFlg", "ZaxFlg"};
// These identifiers, the names below and k.buckling share one index.
constexpr std::array<std::string_view, 6> kBucklingIdents = {"Bleny", "Blenz", "Bfacy", "Bfacz", "Bcury", "Bcurz"};
constexpr std::array<std::string_view, 6> kBucklingNames = {"Buckling length y", "Buckling length z",
                                                            "Buckling factor y", "Buckling factor z",
                                                            "Buckling curve y",  "Buckling curve z"};

// A text shorter than HEAD is simply not a match, and an empty one causes no error because substr
// starts at 0.
bool Begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// A value of the store as a trimmed text of at most LEN characters; the
// store's status in ST.
std::string GetText(std::string_view ident, std::size_t len, int& st) {
  std::string t(len, ' ');
  lorvix::XSGTXT(ident, t, st);
  return std::string(strlib::Trimmed(t));
}
std::string GetAlt(std::string_view ident, std::size_t len, int& st) {
  std::string t(len, ' ');
  lorvix::XSGALT(ident, t, st);
  return std::string(strlib::Trimmed(t));
}
// FALLBACK is returned for any non-zero status, even if the store has written to v by then.
float GetReal(std::string_view ident, float fallback) {
  float v = fallback;
  int st = 0;
  lorvix::XSGREA(ident, v, st);
  return st == 0 ? v : fallback;
}
// A switch that cannot be read counts as off.
bool GetFlag(std::string_view ident) {
  strlib::Logical v = strlib::kFalse;
  int st = 0;
  lorvix::XSGLOG(ident, v, st);
  return st == 0 && strlib::IsTrue(v);
}
void PutFlag(std::string_view ident, bool on) {
  int st = 0;
  lorvix::XSPLOG(ident, on ? strlib::kTrue : strlib::kFalse, st);
}
strlib::Logical Flag(bool on) { return on ? strlib::kTrue : strlib::kFalse; }

void Level2(std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) notika::MSGPUT(l);
  notika::MSGUSE(2);
}

void NoModel(std::string_view action) {
  notika::MSGPUT("KCDISP: Model does not exist, cannot be displayed.");
  notika::MSGPUT("KCDISP: Action code =");
  notika::MSGADT(1, strlib::Trimmed(action));
  notika::MSGUSE(2);
}

void Failed(std::string_view routine, int status, std::string_view action) {
  notika::MSGPUT("KCDISP: Error returned from ");
  notika::MSGADT(0, routine);
  notika::MSGADT(0, "= $$");
  notika::MSGFIN(status);
  notika::MSGPUT("KCDISP: Action code =");
  notika::MSGADT(1, strlib::Trimmed(action));
  notika::MSGUSE(2);
}

std::string Num(float v, int digits) { return detail::Number(v, "Pretty", digits, 24); }

// The range of the code-check and fatigue dialogs.
void ReadRange(Kcdisp& k) {
  int st = 0;
  k.range = "ABOVE";
  k.range = GetAlt("Range", 7, st);
  // "Above" and "Below" both keep their single limit in lower; upper has a meaning only for
  // "Between". rangeKey is the form that DSPCCR takes, range the one shown in the box.
  if (k.range == "Above") {
    k.rangeKey = "ABOVE";
    k.lower = GetReal("Above", 0.0f);
  } else if (k.range == "Below") {
    k.rangeKey = "BELOW";
    k.lower = GetReal("Below", 0.0f);
  } else if (k.range == "Between") {
    k.rangeKey = "BETWEEN";
    k.lower = GetReal("Minimum", 0.0f);
    k.upper = GetReal("Maximum", 0.0f);
  } else {
    k.lower = 1.0f;
    k.upper = 0.0f;
  }
}

void RangeLines(const Kcdisp& k, std::vector<std::string>& id, std::string_view above, std::string_view below) {
  id.push_back("Range    : " + k.range);
  // One limit needs one line, and the direction is already in the Range line. ABOVE and BELOW
  // serve only for two limits, because the captions of the code check and fatigue boxes differ.
  if (k.rangeKey != "BETWEEN") {
    id.push_back("Limit    : " + Num(k.lower, 3));
  } else {
    id.push_back(std::string(above) + Num(k.lower, 3));
    id.push_back(std::string(below) + Num(k.upper, 3));
  }
}

// Puts back the undeformed shape, code 0 without a load case. The member and code-check drawings
// are handed shpdat too, so without this a new request would inherit the deformation of an earlier
// one.
void ResetShape(Kcdisp& k) {
  std::int32_t e = 0;
  const float rad = k.phase * std::numbers::pi_v<float> / 180.0f;
  GTCSHP("NONE", "", "ABSOLUTE", k.modelSize, k.shapeFactor, rad, k.func, k.shpdat, k.shpscl, e);
  k.shpdat = {0, -1};
  k.shpscl = {k.shapeFactor, k.phase};
}

// The picture of the current kind; false when a dialog value could not be
// had (the message is given).
bool DrawKind(int kind, bool fresh, std::string_view action, std::vector<std::string>& id) {
  Kcdisp& k = kcdisp;
  std::int32_t e = 0;
  int st = 0;
  switch (kind) {
    case 1:
      DSELEM(k.premod, k.resol, k.memflg, k.jlbflg, e);
      id.emplace_back("Finite Elements");
      k.legend = false;
      return true;
    case 2:
      DSMSEL(k.premod, k.resol, k.memflg, k.jlbflg, k.shpdat, k.shpscl, k.stability, k.buckling, k.zaxis, e);
      id.emplace_back("Selected Members");
      // Only the buckling values that are switched on get a line, at most two after the check in
      // Dialogs.
      if (k.stability)
        for (std::size_t i = 0; i < 6; ++i)
          if (k.buckling[i] != 0) id.emplace_back(kBucklingNames[i]);
      k.legend = false;
      return true;
    case 3:
      DSJSEL(k.memflg, k.jlbflg, e);
      id.emplace_back("Selected Joints");
      k.legend = false;
      return true;
    case 4: {
      if (fresh) {
        k.run = GetText("RunNam", 8, st);
        if (st != 0 || k.run.empty()) {
          Level2({"Blank Run Name specified"});
          return false;
        }
        k.loadOpt = GetAlt("LoadOpt", 30, st);
        // iopt tells DSPCCR what to show: 0 for the worst load case and 1 for a named one. "Each
        // Position" below changes these to 3 and 2.
        if (k.loadOpt == "Worst Loadcase") {
          k.resultCase = "Worst";
          k.iopt = 0;
        } else {
          k.resultCase = GetText("ResNam", 8, st);
          if (st != 0 || k.resultCase.empty()) {
            Level2({"Blank Load Case Name specified"});
            return false;
          }
          k.iopt = 1;
        }
        k.parameter = GetAlt("ParNam", 20, st);
        if (k.parameter == "Max Usage Factor") {
          k.parameter = "USFmax";
          k.legend = true;
        } else if (k.parameter == "Each Position") {
          k.parameter = "EachPos";
          // Has to follow the load case choice above, because it looks at resultCase: "Worst"
          // gives 3, a named case 2.
          k.iopt = k.resultCase == "Worst" ? 3 : 2;
          k.legend = true;
        } else {
          // Only a warning: the drawing goes on with iopt as the load case choice set it.
          notika::MSGPUT("Given parameter name is ignored.");
          notika::MSGUSE(1);
        }
        ReadRange(k);
      }
      k.ipos = 0;
      k.ival = 0;
      DSPCCR(k.run, k.resultCase, k.iopt, 0, 0, k.memflg, k.jlbflg, true, k.lower, k.rangeKey, k.upper, k.shpdat,
             k.shpscl, k.resol, e);
      // A run or load case that is not there, or a parameter the run has
      // not: nothing is drawn, and the command was not carried out.
      if (e > 0) return false;
      id.push_back("Run      : " + k.run);
      id.push_back("Loadcase : " + k.resultCase);
      id.push_back("Parameter: " + k.parameter);
      RangeLines(k, id, "USF Above: ", "USF Below: ");
      return true;
    }
    case 5: {
      if (fresh) {
        k.run = GetText("RunNam", 8, st);
        if (st != 0 || k.run.empty()) {
          Level2({"Blank Run Name specified"});
          return false;
        }
        const std::string par = GetAlt("ParNam", 20, st);
        // Joins the text of the dialog to the short name shown in the box and to the two numbers
        // that make DSPCCR show that quantity.
        struct Choice {
          std::string_view dialog, shortName;
          std::int32_t ipos, ival;
        };
        constexpr std::array<Choice, 4> kChoices = {{{"Max Usage Factor", "USFmax", 0, 0},
                                                     {"Accumulated Damage", "Damage", -2, 1},
                                                     {"Fatigue Life", "Life", -2, 2},
                                                     {"Life Each Position", "LifePos", -2, 3}}};
        // The first entry is also the fallback: an unknown text is reported and then drawn as the
        // maximum usage factor.
        const Choice* c = &kChoices[0];
        bool known = false;
        for (const Choice& x : kChoices)
          if (x.dialog == par) {
            c = &x;
            known = true;
          }
        if (!known) {
          notika::MSGPUT("Given parameter is not implemented.");
          notika::MSGPUT("Given parameter $$$$$$$$$$$$$$$$$$$$ is ignored.");
          notika::MSGFTX(par);
          notika::MSGUSE(1);
        }
        // KCDISP compares this short name with "Life" and "LifePos" when it draws the legend, so a
        // name changed in the table has to change there too.
        k.parameter = c->shortName;
        k.ipos = c->ipos;
        k.ival = c->ival;
        ReadRange(k);
      }
      // Set on repeated drawings as well, since the code check keeps its own choice in the same
      // two fields.
      k.iopt = 0;
      k.resultCase = "Worst";
      DSPCCR(k.run, k.resultCase, k.iopt, k.ipos, k.ival, k.memflg, k.jlbflg, false, k.lower, k.rangeKey, k.upper,
             k.shpdat, k.shpscl, k.resol, e);
      if (e > 0) return false;
      id.push_back("Run      : " + k.run);
      id.push_back("Parameter: " + k.parameter);
      RangeLines(k, id, "Above    : ", "Below    : ");
      k.legend = true;
      return true;
    }
    case 6: {
      if (fresh) {
        k.shape = GetAlt("Shape", 8, st);
        if (st != 0) return Failed("XSGALT", st, action), false;
        k.shapeCase = GetText("ResNam", 8, st);
        if (st != 0 || k.shapeCase.empty()) {
          Level2({"Blank Load Case Name specified"});
          return false;
        }
        k.periodCase = k.shapeCase;
        float deg = 0.0f;
        lorvix::XSGREA("ResAng", deg, st);
        if (st != 0) return Failed("XSGREA", st, action), false;
        // Kept in degrees, as the dialog shows it. The conversion to radians is made in the call
        // of GTCSHP, so 90 goes in as 1.5708.
        k.phase = deg;
        k.func = GetAlt("Func", 8, st);
        if (st != 0) return Failed("XSGALT", st, action), false;
        k.shapeScaling = GetAlt("ScaleOpt", 8, st);
        if (st != 0) return Failed("XSGALT", st, action), false;
        // The dialog has a field for each kind of scaling. A relative factor of 1 draws the
        // largest displacement as a tenth of the model, while an absolute one multiplies the
        // displacements directly.
        lorvix::XSGREA(k.shapeScaling == "Relative" ? "Factor" : "AbsFactor", k.shapeFactor, st);
        if (st != 0) return Failed("XSGREA", st, action), false;
        GTCSHP(k.shape, k.shapeCase, k.shapeScaling, k.modelSize, k.shapeFactor,
               k.phase * std::numbers::pi_v<float> / 180.0f, k.func, k.shpdat, k.shpscl, e);
        // Without displacements a deformed shape would be the undeformed one.
        if (k.shpdat[0] > 0 && !access::HasNodeDisplacements(k.shpdat[1])) {
          const std::string msg = "Loadcase " + k.shapeCase + " has no nodal displacements in the results file:";
          Level2({msg, "its deformed shape cannot be drawn."});
          // GTCSHP has already set the deformed shape in kcdisp; it is taken out again so that a
          // later drawing does not use it.
          ResetShape(k);
          return false;
        }
      }
      DSMSEL(k.premod, k.resol, k.memflg, k.jlbflg, k.shpdat, k.shpscl, k.stability, k.buckling, false, e);
      id.push_back("Shape    : " + k.shape);
      id.push_back("Loadcase : " + k.shapeCase);
      // The amplification really used, which under relative scaling differs from the factor typed
      // in.
      id.push_back("A-Factor : " + Num(k.shpscl[0], 3));
      // GTCFRQ rewrites the text it is given, so it gets a copy of eight characters and periodCase
      // stays as it was typed.
      std::string key(8, ' ');
      key.replace(0, std::min<std::size_t>(8, k.periodCase.size()), k.periodCase.substr(0, 8));
      float omega = 0.0f;
      std::int32_t fst = 0;
      GTCFRQ(key, omega, fst);
      if (fst == 0)
        id.push_back("Period   : " + (omega > 0.0f ? Num(2.0f * std::numbers::pi_v<float> / omega, 4)
                                                   : std::string(" Infinity")));
      k.legend = false;
      return true;
    }
    case 7: {
      if (fresh) {
        k.diaCase = GetText("ResNam", 8, st);
        if (st != 0 || k.diaCase.empty()) {
          Level2({"Blank Load Case Name specified"});
          return false;
        }
        k.diaComp = GetAlt("CmpNam", 8, st);
        if (st != 0) return Failed("XSGALT", st, action), false;
        k.diaScaling = GetAlt("ScaleOpt", 8, st);
        if (st != 0) return Failed("XSGALT", st, action), false;
        // Has to select the same way as GTCDIA, which takes any option beginning with R as
        // relative.
        lorvix::XSGREA(Begins(k.diaScaling, "R") ? "Factor" : "AbsFactor", k.diaFactor, st);
        if (st != 0) return Failed("XSGREA", st, action), false;
        // A copy padded to eight characters, because GTCDIA changes its text to capitals and
        // diaCase is shown as the user gave it.
        std::string name(8, ' ');
        name.replace(0, std::min<std::size_t>(8, k.diaCase.size()), k.diaCase.substr(0, 8));
        GTCDIA(name, k.diaComp, k.diaScaling, k.modelSize, k.diaFactor, k.diadat, k.diascl, e);
      }
      // diaValues and diaLimit are not part of this dialog; they come from the last accepted Label
      // dialog.
      DSDIAG(k.diadat, k.memflg, k.jlbflg, k.diaValues, k.diaLimit, k.diascl, e);
      id.push_back("Loadcase : " + k.diaCase);
      id.push_back("Diagram  : " + k.diaComp);
      id.push_back("A-Factor : " + Num(k.diascl[0], 3));
      k.legend = false;
      return true;
    }
    default:
      return true;
  }
}

// The dialogs that are answered without a drawing, and the switches of the
// Label, Stability and Presentation dialogs.  The kind to draw in KIND
// (0 none), whether the request is new in FRESH; false when the call ends.
bool Dialogs(std::string_view act, int& kind, bool& fresh, int& status) {
  Kcdisp& k = kcdisp;
  int st = 0;
  if (act == "Dis+Lab+Upd") {
    for (std::size_t i = 0; i < 3; ++i) PutFlag(kLabelIdents[i], k.memflg[i] != 0);
    for (std::size_t i = 0; i < 5; ++i) PutFlag(kLabelIdents[3 + i], k.jlbflg[i] != 0);
    PutFlag("ZaxFlg", k.zaxis);
    return false;
  }
  if (act == "Dis+Lab+Acc") {
    for (std::size_t i = 0; i < 3; ++i) k.memflg[i] = Flag(GetFlag(kLabelIdents[i]));
    for (std::size_t i = 0; i < 5; ++i) k.jlbflg[i] = Flag(GetFlag(kLabelIdents[3 + i]));
    k.zaxis = GetFlag("ZaxFlg");
    k.diaValues = GetAlt("DiaFlg", 3, st) == "On";
    // With the values switched off the limit goes back to zero and does not wait in kcdisp for the
    // next time.
    k.diaLimit = k.diaValues ? GetReal("DgvLim", 0.0f) : 0.0f;
    // Nothing has been chosen for display yet: the switches are kept for the first picture and the
    // call ends without an error.
    if (k.kind < 1) return false;
    kind = k.kind;
    // Accepting labels brings back the plain picture without the buckling values, which only the
    // Stability dialog switches on.
    k.stability = false;
    return true;
  }
  if (act == "Dis+Sta+Upd") {
    for (std::size_t i = 0; i < 6; ++i) PutFlag(kBucklingIdents[i], k.buckling[i] != 0);
    return false;
  }
  if (act == "Dis+Sta+Acc") {
    k.stability = true;
    int on = 0;
    for (std::size_t i = 0; i < 6; ++i) {
      k.buckling[i] = Flag(GetFlag(kBucklingIdents[i]));
      on += k.buckling[i] != 0 ? 1 : 0;
    }
    // Three or more switches give the message and status 1, and no picture is made.
    if (on > 2) {
      notika::MSGPUT("Maximum 2 parameters can be selected at the same time");
      notika::MSGUSE(1);
      status = 1;
      return false;
    }
    if (k.kind < 1) return false;
    // Buckling values are written on the members, so this dialog draws the member picture whatever
    // was shown before.
    kind = 2;
    return true;
  }
  if (act == "Dis+Pre+Upd") {
    lorvix::XSPTXT("PreMod", k.premod, st);
    lorvix::XSPREA("Resol", k.resol, st);
    return false;
  }
  if (act == "Dis+Pre+Acc") {
    std::string mode = GetAlt("PreMod", 20, st);
    // A mode that could not be read leaves the old one in force, and the resolution does the same
    // through its fallback.
    if (st == 0) k.premod = mode;
    k.resol = GetReal("Resol", k.resol);
    if (k.kind < 1) return false;
    kind = k.kind;
    k.stability = false;
    return true;
  }
  if (act == "Dis+Shp+Upd") {
    lorvix::XSPTXT("Shape", k.shape, st);
    lorvix::XSPTXT("ResNam", k.shapeCase, st);
    lorvix::XSPREA("ResAng", k.phase, st);
    lorvix::XSPTXT("Func", k.func, st);
    lorvix::XSPTXT("ScaleOpt", k.shapeScaling, st);
    lorvix::XSPREA("Factor", k.shapeFactor, st);
    return false;
  }
  if (act == "Dis+Dia+Upd") {
    lorvix::XSPTXT("ResNam", k.diaCase, st);
    lorvix::XSPTXT("CmpNam", k.diaComp, st);
    lorvix::XSPTXT("ScaleOpt", k.diaScaling, st);
    lorvix::XSPREA("Factor", k.diaFactor, st);
    return false;
  }
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (act == kKinds[i]) {
      // Remembered before anything is drawn, since a redraw, a plot and the Label and Presentation
      // dialogs all go back to it.
      k.kind = kind = static_cast<int>(i) + 1;
      fresh = true;
      // The member picture keeps the buckling values if they were on; every other kind drops them.
      if (kind != 2) k.stability = false;
      return true;
    }
  notika::MSGPUT("KCDISP: Unknown action code :");
  notika::MSGADT(1, act);
  notika::MSGUSE(2);
  status = 1;
  return false;
}

// Whether a plot can go where the plot format sends it: the printer's
// format with no printer named is told on the screen, with how to name one,
// before the kernel is asked to open it (which it could only end with a
// fatal stop).
bool PrinterReady() {
  constexpr std::int32_t kPrinterDevice = 6;
  std::int32_t device = 0;
  setlb::DAGEIC("PLOT DEVICE", device);
  // Only the last two digits name the device, so 106 is a printer as well as 6.
  if (device % 100 != kPrinterDevice) return true;
  const std::string fault = krux::gfx::PrinterFault(krux::gfx::PrinterProfile());
  // An empty text means that the printer can be used; otherwise the text itself is the first line
  // of the message.
  if (fault.empty()) return true;
  notika::MSGPUT(fault);
  notika::MSGPUT("The plot is not made. Name the printer in the environment variable");
  notika::MSGPUT("KOLVANTER_PRINTER, or as device= in the [windows] section of the");
  notika::MSGPUT("installation file quelm.ini, in the form <name>,<driver> <port>:");
  notika::MSGPUT("  KOLVANTER_PRINTER=\"PAGES,png /home/me/pages\"");
  notika::MSGPUT("writes each page as a PNG picture into the folder /home/me/pages;");
  notika::MSGPUT("the driver lp sends each page to the print queue <name>.");
  notika::MSGUSE(1);
  return false;
}

}  // namespace

// The way through: sort out the action, let Dialogs or the remembered kind decide what to draw,
// make sure there is a model and a display, open drawing and display, draw, and write the box.
// After the printer check every way out goes through finish.
void KCDISP(std::string_view action, int& status) {
  status = 0;
  Kcdisp& k = kcdisp;
  const std::string_view act = strlib::Trimmed(action);
  // Tested first, so an action that is a plot is not treated as a redraw as well.
  const bool plot = Begins(act, "Plo") || Begins(act, "Fil+Plo");
  const bool redraw = !plot && act.find("Refresh") != std::string_view::npos;
  // Each flag is set only after its opening call succeeded, so finish does not end something that
  // was never begun.
  bool drawingBegun = false, displayBegun = false;
  std::int32_t savedDest = 0;
  int kind = 0;
  bool fresh = false;
  int st = 0;

  // The end of every call: what was begun is ended, the plot destination
  // given back, and the picture claimed for this program.
  const auto finish = [&]() {
    // The display was begun inside the drawing and is therefore ended first.
    if (displayBegun) skizra::SZEDIS(st);
    if (drawingBegun) skizra::SZEDRW(st);
    if (plot) {
      setlb::DACHIC("DISP DESTINA", savedDest);
      // The plot has switched the output to destination 2. Unless that was already the user's
      // choice, the device of the display is selected again here.
      if (savedDest != 2) {
        std::int32_t device = 0;
        setlb::DAGEIC("DISP DEVICE", device);
        skizra::SZSDEV(device, st);
      }
    } else {
      // A later redraw or plot reads this name to find out whose picture is to be repeated.
      setlb::DACHTC("DISPLAY ORIGIN", "KOLVANTER");
    }
  };

  // Returns directly and not through finish: savedDest has not been read yet, and finish would
  // write its initial 0 as the destination.
  if (plot && !PrinterReady()) {
    status = 1;
    return;
  }
  if (plot || redraw) {
    // Must be read before the destination is set to 2 further down, as finish gives this value
    // back.
    setlb::DAGEIC("DISP DESTINA", savedDest);
    std::array<char, 20> origin{};
    origin.fill(' ');
    setlb::DAGETC("DISPLAY ORIGIN", origin);
    // The current picture was drawn by the other program, so its own routine repeats it and the
    // kind kept here does not matter.
    if (strlib::Trimmed(std::string_view(origin.data(), origin.size())) == "SEALB") {
      sealb::EFCPLO(action, status);
      return finish();
    }
    // Neither a redraw nor a plot has anything to repeat before the first accepted request.
    if (k.kind < 1) return finish();
    kind = k.kind;
  } else if (!Dialogs(act, kind, fresh, status)) {
    return finish();
  }

  if (plot) setlb::DACHIC("DISP DESTINA", 2);
  std::int32_t sup = 0;
  session::CHKSUP(sup);
  if (sup == 1) {
    NoModel(action);
    status = 1;
    return finish();
  }
  skizra::SZDSET(st);
  std::array<char, 29> name{};
  name.fill(' ');
  setlb::DAGETC("SUPERELEMENT", name);
  std::vector<std::string> id = {"Model    : " + std::string(strlib::Trimmed(std::string_view(name.data(), 29)))};
  // Done once: later drawings use the same display, cube and model size. When no box can be had,
  // created stays false and the next call tries again.
  if (!k.created) {
    std::array<float, 6> cube{};
    std::int32_t jst = 0;
    session::JNTBOX(cube, jst);
    if (jst == 1) {
      NoModel(action);
      status = 1;
      return finish();
    }
    // The distance between the first two values of the box, for example 50 for -20 and 30.
    // Relative scaling of shapes and diagrams is measured against it, so it has to be known before
    // DrawKind runs.
    k.modelSize = std::fabs(cube[0] - cube[1]);
    skizra::SZNDIS("3D", "KCDISP", st);
    skizra::SZSWIN("3D", "KCDISP", cube, st);
    k.created = true;
  }
  // Comes after the model size is set, because ResetShape passes it on. A repeated drawing skips
  // this, as it needs the shape it had.
  if (fresh) ResetShape(k);
  skizra::SZBDRW(st);
  if (st != 0) {
    Failed("SZBDRW", st, action);
    status = 1;
    return finish();
  }
  drawingBegun = true;
  skizra::SZBDIS("3D", "KCDISP", st);
  if (st != 0) {
    Failed("SZBDIS", st, action);
    status = 1;
    return finish();
  }
  displayBegun = true;
  // The message has been given by then; finish still has to close the drawing and the display.
  if (!DrawKind(kind, fresh, action, id)) {
    status = 1;
    return finish();
  }
  // k.legend outlives the call, so a redraw shows the legend again. The last argument is true only
  // for the two life parameters of the fatigue picture.
  if (k.legend) {
    std::int32_t e = 0;
    DSLEGD(e, k.legend, kind == 5 && (k.parameter == "Life" || k.parameter == "LifePos"));
  }
  // The views point into ID, so no line may be added after this.
  std::vector<std::string_view> lines(id.begin(), id.end());
  skizra::SZDMON(1.0f, 1.0f, static_cast<int>(lines.size()), lines, st);
  if (st != 0) {
    Failed("SZDMON", st, action);
    status = 1;
    return finish();
  }
  int stored = 0;
  // Plotting is allowed only from here, after a complete picture; each failure above has returned
  // before this point.
  lorvix::XSPTVC("SetAppFlag", "AllowPlot", 9, 1, stored, st);
  finish();
}

}  // namespace kolvanter::display
