// The DEFINE WIND-FATIGUE commands of the wind parameters, the coherence
// coefficients of the general coherence model, the bent-can damage switch,
// the vortex-shedding parameters and the default member fixities.
//
// An input error is told at level 1 and clears the command's input-given
// flag; the value read stays stored (a coherence coefficient keeps its old
// one).  A default SN curve that does not exist keeps the dialog open.  A
// value the store cannot give ends the event with status 1 and, being no
// accepted input, clears the flag.
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"

namespace zephran {

namespace {

using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// Positions in LGIVEN of the input-given flags of these commands; the directions and speeds use 2
// and 3.
constexpr int kWindParameters = 1, kVortexParameters = 15, kDefaultFixities = 16;
// The largest single-precision value below 1 (bits 0x3F7FFFFF).
const float kBelowOne = std::nextafter(1.0f, 0.0f);

// The value store calls of one event: the first that fails ends it.
struct Store {
  // Once vs is not 0 the calls below do nothing, so a run of gets or puts can be tested once at
  // its end. Fields after the failing one keep what they held.
  int vs = 0;
  bool ok() const { return vs == 0; }
  void get(std::string_view ident, float& v) {
    if (ok()) lorvix::XSGREA(ident, v, vs);
  }
  void get(std::string_view ident, int& v) {
    if (ok()) lorvix::XSGINT(ident, v, vs);
  }
  void text(std::string_view ident, std::span<char> t) {
    if (ok()) lorvix::XSGTXT(ident, t, vs);
  }
  void put(std::string_view ident, float v) {
    if (ok()) lorvix::XSPREA(ident, v, vs);
  }
  void put(std::string_view ident, int v) {
    if (ok()) lorvix::XSPINT(ident, v, vs);
  }
  void put(std::string_view ident, std::string_view t) {
    if (ok()) lorvix::XSPTXT(ident, t, vs);
  }
};

// Tells one error and clears the flag but does not stop the caller, which goes on reading; one
// acceptance can therefore report several errors.
void InputError(std::string_view head, std::initializer_list<std::string_view> pieces, int flag) {
  MSGPUT(head);
  for (std::string_view p : pieces) MSGADT(1, p);
  MSGUSE(1);
  LGIVEN(flag) = false;
}
void WindError(std::initializer_list<std::string_view> pieces) {
  InputError("Define Wind Parameters input error:", pieces, kWindParameters);
}

bool KnownScheme(std::string_view s) { return s == "EFTHYMIOU" || s == "LLOYDS"; }

int UpdateWindParameters(WindState& w) {
  Store st;
  st.put("Cc", w.CC);
  st.put("Kappa", w.KAPPA);
  st.put("XluD", w.XLUD);
  st.put("XluH", w.XLUH);
  // A blank curve name is shown as DOE-T; the stored DEFSN itself stays blank until the dialog is
  // accepted.
  st.put("DefSN", w.DEFSN.blank() ? std::string_view("DOE-T") : w.DEFSN.trimmed());
  strlib::FText<16> dsn;
  // DSN shows the default curve held in the settings, which can differ from DefSN when the last
  // name entered did not exist.
  setlb::DAGETC("DEFAULT WIND SN CURVE", dsn.span());
  st.put("DSN", dsn.trimmed());
  st.put("DefScf", w.SCFMIN);
  st.put("DefScfTyp", KnownScheme(w.SCFDEF.trimmed()) ? w.SCFDEF.trimmed() : std::string_view("EFTHYMIOU"));
  st.put("Damp", w.DAMPR);
  st.put("LoD", w.CHDRAT);
  st.put("AngTol", w.ANGTOL);
  st.put("PriDamLim", w.PRDLIM);
  st.put("EpsWndFrc", w.EPSWF);
  st.put("EpsCoh", w.EPSCOH);
  return st.ok() ? 0 : 1;
}

// Returns 1 when the store fails or the SN curve is unknown, and 0 for values out of range, which
// have been told and have cleared the flag.
int AcceptWindParameters(WindState& w) {
  LGIVEN(kWindParameters) = true;
  Store st;
  auto fail = [&] {
    LGIVEN(kWindParameters) = false;
    return 1;
  };
  st.get("Cc", w.CC);
  // The store is tested before the range, so that no range message is given for a value that was
  // not read; the same order is kept below.
  if (!st.ok()) return fail();
  if (w.CC == 0.0f) WindError({"The coherence function constant is zero."});
  st.get("Kappa", w.KAPPA);
  if (!st.ok()) return fail();
  if (w.KAPPA == 0.0f) WindError({"The ground surface roughness is zero."});
  st.get("XluD", w.XLUD);
  if (!st.ok()) return fail();
  if (w.XLUD <= 0.0f) WindError({"Turbulence length scale for Davenport", "spectrum is less or equal to zero."});
  st.get("XluH", w.XLUH);
  if (!st.ok()) return fail();
  if (w.XLUH <= 0.0f) WindError({"Turbulence length scale for Harris", "spectrum is less or equal to zero."});

  strlib::FText<16> sn;
  st.text("DefSN", sn.span());
  if (!st.ok()) return fail();
  w.DEFSN = sn;
  std::int32_t idir = 0, iadr = -1, ires = -2;
  kolvanter::access::KGCADR("SNC", sn.view(), idir, iadr, ires);
  // A negative ires means that no curve has this name. The return comes before the settings are
  // written, so the previous default curve stays in force there.
  if (ires < 0) {
    WindError({"SN curve", sn.trimmed(), "does not exist."});
    return 1;
  }
  setlb::DACHTC("DEFAULT WIND SN CURVE", sn.view());

  // The dialog has no field of its own for the minimum SCF: what the
  // update put is read back, and without it the stored value stays.
  float scfmin = w.SCFMIN;
  st.get("DefScf", scfmin);
  // Code 1 is taken as no value present. It must be reset, or the Store would skip the remaining
  // reads.
  if (st.vs == 1) st.vs = 0;
  if (!st.ok()) return fail();
  w.SCFMIN = scfmin;
  if (w.SCFMIN < 0.0f) InputError("Define Wind Parameters input error: Default", {"minimum SCF is less than zero."}, kWindParameters);
  strlib::FText<72> scheme;
  st.text("DefScfTyp", scheme.span());
  if (!st.ok()) return fail();
  // Leading blanks go first, as the cut to 10 characters would otherwise take letters off the end;
  // EFTHYMIOU has 9.
  kolvanter::access::ADJLFT(scheme.span());
  w.SCFDEF.assign(scheme.view().substr(0, 10));
  // An unknown scheme is replaced and told at level 0, so it does not clear the flag as the range
  // errors do.
  if (!KnownScheme(w.SCFDEF.trimmed())) {
    MSGPUT("Define Wind Parameters input error: Default");
    MSGADT(1, "SCF scheme must be EFTHYMIOU or LLOYDS");
    MSGPUT("Default SCF scheme is set to EFTHYMIOU");
    MSGUSE(0);
    w.SCFDEF.assign("EFTHYMIOU");
  }
  // A newly chosen default scheme overrules the one of the joint SCF
  // assignment.
  if (w.SCFDEF.view() != w.SCFDEFLAST.view()) {
    w.SCFTYP = w.SCFDEF;
    w.SCFDEFLAST = w.SCFDEF;
  }

  st.get("Damp", w.DAMPR);
  if (!st.ok()) return fail();
  if (w.DAMPR <= 0.0f) WindError({"The ratio of total to critical damping is", "less or equal to zero."});
  st.get("LoD", w.CHDRAT);
  st.get("AngTol", w.ANGTOL);
  if (!st.ok()) return fail();
  if (w.ANGTOL <= 0.0f) WindError({"The angular tolerance for analysis planes", "is less or equal to zero."});
  st.get("PriDamLim", w.PRDLIM);
  // The two limits are read into locals, so that the state gets just the bounded values.
  float eps = 0.0f, coh = 0.0f;
  st.get("EpsWndFrc", eps);
  st.get("EpsCoh", coh);
  if (!st.ok()) return fail();
  // An entry of 0 or less becomes 1e-20, 2 becomes the value just below 1, and 0.3 stays.
  w.EPSWF = eps <= 0.0f ? 1.0e-20f : eps > 1.0f ? kBelowOne : eps;
  w.EPSCOH = coh <= 0.0f ? 1.0e-20f : coh > 1.0f ? 1.0f : coh;
  return 0;
}

// The nine coefficients in dialog order, with their names in the messages.
struct Coefficient {
  // Indices into CGEN: rows are along, lateral and vertical, columns x, y and z. The echo prints
  // the rows in the same order.
  const char* ident;
  const char* text;
  int row, col;
};
constexpr std::array<Coefficient, 9> kCoefficients = {{
    {"CxAlo", "Constant Cx along is negative.", 0, 0},
    {"CyAlo", "Constant Cy along is negative.", 0, 1},
    {"CzAlo", "Constant Cz along is negative.", 0, 2},
    {"CxLat", "Constant Cx lateral is negative.", 1, 0},
    {"CyLat", "Constant Cy lateral is negative.", 1, 1},
    {"CzLat", "Constant Cz lateral is negative.", 1, 2},
    {"CxVer", "Constant Cx vertical is negative.", 2, 0},
    {"CyVer", "Constant Cy vertical is negative.", 2, 1},
    {"CzVer", "Constant Cz vertical is negative.", 2, 2},
}};

// One loop serves both ways, so that the dialog fields and the cells cannot get out of step.
int Coherence(WindState& w, bool accept) {
  Store st;
  for (const Coefficient& c : kCoefficients) {
    float& cell = w.CGEN[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)];
    if (!accept) {
      st.put(c.ident, cell);
      continue;
    }
    float v = 0.0f;
    st.get(c.ident, v);
    if (!st.ok()) {
      LGIVEN(kWindParameters) = false;
      return 1;
    }
    // The loop goes on after a negative coefficient, so that the others are still taken over.
    if (v < 0.0f) {
      InputError("Define Coherence Parameters input error:", {c.text}, kWindParameters);
      continue;
    }
    cell = v;
  }
  return st.ok() ? 0 : 1;
}

int BentCan(WindState& w, bool accept) {
  int vs = 0;
  if (!accept) {
    lorvix::XSPTXT("BentCanDam", w.BCOFF ? "Off" : "On", vs);
    return vs == 0 ? 0 : 1;
  }
  strlib::FText<16> choice;
  lorvix::XSGALT("BentCanDam", choice.span(), vs);
  if (vs != 0) return 1;
  // BCOFF is the reverse of the dialog's choice: a text other than On switches the damage
  // calculation off.
  w.BCOFF = choice.trimmed() != "On";
  return 0;
}

// The vortex-shedding parameters in dialog order.
std::array<std::pair<const char*, float*>, 11> VortexFields(WindState& w) {
  // The pointers lead straight into the state, so reading through this table overwrites it field
  // by field, and w must outlive the array.
  return {{{"AirDns", &w.AIRDNS},
           {"AirVis", &w.AIRVIS},
           {"AddMas", &w.ADDMAS},
           {"Strhal", &w.STRHAL},
           {"TrnRey", &w.TRNREY},
           {"TrbRat", &w.TRBRAT},
           {"EMod", &w.EMOD},
           {"MatDns", &w.MATDNS},
           {"CoaTck", &w.COATCK},
           {"CoaDns", &w.COADNS},
           {"MidScf", &w.MIDSCF}}};
}

int Vortex(WindState& w, bool accept) {
  Store st;
  if (!accept) {
    for (const auto& [ident, value] : VortexFields(w)) st.put(ident, *value);
    return st.ok() ? 0 : 1;
  }
  LGIVEN(kVortexParameters) = true;
  for (const auto& [ident, value] : VortexFields(w)) st.get(ident, *value);
  if (!st.ok()) {
    LGIVEN(kVortexParameters) = false;
    return 1;
  }
  // The analysis divides by these: a value that is not above 0 is refused,
  // and the run then takes the defaults.
  const std::pair<float, const char*> checked[] = {
      {w.AIRDNS, "The density of air is less or equal to zero."},
      {w.AIRVIS, "The kinematic viscosity of air is less or equal to zero."},
      {w.STRHAL, "The Strouhal number is less or equal to zero."},
      {w.EMOD, "The Young's modulus is less or equal to zero."}};
  // The test is written as not above 0 so that a NaN is refused too, which value <= 0 would let
  // through.
  for (const auto& [value, text] : checked)
    if (!(value > 0.0f)) InputError("Define Vortex Parameters input error:", {text}, kVortexParameters);
  return 0;
}

int Fixities(WindState& w, bool accept) {
  Store st;
  if (!accept) {
    st.put("FixDefLbf", w.FIXLO);
    st.put("FixDefUbf", w.FIXHI);
    st.put("FixDefStp", w.NFIXST);
    return st.ok() ? 0 : 1;
  }
  st.get("FixDefLbf", w.FIXLO);
  st.get("FixDefUbf", w.FIXHI);
  st.get("FixDefStp", w.NFIXST);
  if (!st.ok()) {
    LGIVEN(kDefaultFixities) = false;
    return 1;
  }
  // A single step uses just the lower bound: with 0.2 and 0.7 entered, the upper one becomes 0.2.
  // The input counts as accepted although the notice is at level 1, and this test comes first so
  // that the bounds are not compared.
  if (w.NFIXST == 1) {
    w.FIXHI = w.FIXLO;
    MSGPUT("Default vortex fixity steps = 1, upper bound");
    MSGADT(1, "default fixity is ignored.");
    MSGUSE(1);
    LGIVEN(kDefaultFixities) = true;
  } else if (w.FIXLO > w.FIXHI) {
    MSGPUT("Lower bound default fixity:");
    MSGADR(1, w.FIXLO, "Pretty", 3);
    MSGADT(1, "is larger than upper bound");
    MSGADR(1, w.FIXHI, "Pretty", 3);
    MSGADT(0, ". Correct input.");
    MSGUSE(1);
  } else {
    LGIVEN(kDefaultFixities) = true;
  }
  return 0;
}

}  // namespace

void KWFDWP(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  const std::string_view act = strlib::Trimmed(action);
  // Cuts off the four characters of +Acc or +Upd; a shorter string is passed whole, as the
  // subtraction would wrap around.
  const std::string_view what = act.size() >= 4 ? act.substr(0, act.size() - 4) : act;
  const bool accept = act.ends_with("+Acc"), update = act.ends_with("+Upd");
  // Other endings are ignored with status 0, as is an unknown command name.
  if (!accept && !update) return;
  if (what == "Def+Wnd+Wnp+Par") {
    status = accept ? AcceptWindParameters(w) : UpdateWindParameters(w);
  } else if (what == "Def+Wnd+Coh+Par") {
    status = Coherence(w, accept);
  } else if (what == "Def+Wnd+Wnp+Bnt") {
    status = BentCan(w, accept);
  } else if (what == "Def+Wnd+Wnp+Dir") {
    status = WindDirections(accept);
  } else if (what == "Def+Wnd+Wnp+Spd") {
    status = WindSpeeds(accept);
  } else if (what == "Def+Wnd+Wnp+Prb") {
    status = WindProbabilities(accept);
  } else if (what == "Def+Wnd+Wnp+Drg") {
    status = DragFactors(accept);
  }
}

void KWFDVP(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  const std::string_view act = strlib::Trimmed(action);
  const bool accept = act.ends_with("+Acc"), update = act.ends_with("+Upd");
  if (!accept && !update) return;
  // No length test is needed here: the ending has matched, so there are at least four characters.
  const std::string_view what = act.substr(0, act.size() - 4);
  if (what == "Def+Wnd+Vtp+Par") {
    status = Vortex(w, accept);
  } else if (what == "Def+Wnd+Vtp+Def") {
    status = Fixities(w, accept);
  }
}

}  // namespace zephran
