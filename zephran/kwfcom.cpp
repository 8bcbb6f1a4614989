// The wind module's version routine, its command callback with the
// first-call work and the dispatch by action text, and its list callback.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/runs/runs.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kwstand.h"
#include "zephran/wind.h"

namespace zephran {

namespace {

// Input-given flags whose first-call value is true.
constexpr std::array<int, 8> kGivenAtStart = {7, 9, 11, 13, 14, 17, 18, 19};

// Characters FROM (1-based) to FROM + N - 1 of TEXT; shorter at its end.
std::string_view Chars(std::string_view text, std::size_t from, std::size_t n) {
  // A text shorter than FROM gives an empty view, where substr could throw for a start beyond the
  // end. For "Ass+Wnd+Typ+Acc", characters 1 to 7 are "Ass+Wnd" and 8 to 11 are "+Typ", the pieces
  // the dispatch compares.
  if (text.size() < from) return {};
  return text.substr(from - 1, n);
}

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Compares whole tokens, plus sign included. N has to be written at the call, since it cannot be
// deduced from a braced list.
template <std::size_t N>
bool OneOf(std::string_view token, const std::array<std::string_view, N>& tokens) {
  return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// The module's defaults, settings and model, once per program run.
void FirstCall() {
  WindState& w = windState;
  // All flags are cleared before the listed ones are set, so the order matters. Flag 8 is not in
  // that list and stays false until a wind type is accepted.
  w.lgiven.fill(false);
  for (int k : kGivenAtStart) LGIVEN(k) = true;
  w.CGEN = {{{0.0f, 8.0f, 8.0f}, {0.0f, 6.0f, 6.0f}, {0.0f, 6.0f, 6.0f}}};
  // XLUH and XLUD are the lengths the spectrum accept copies into XLU for Harris and Davenport.
  // XLU and ISPEC below start as the Davenport pair and must agree with each other.
  w.XLUH = 1800.0f;
  w.XLUD = 1200.0f;
  w.XLU = 1200.0f;
  w.ISPEC = 2;
  w.ICOHF = 2;
  // A type or band already within 1 to 3 is kept. Other values get the same fallbacks the wind
  // type dialog uses, type 2 and band 1.
  if (w.IWTYPE < 1 || w.IWTYPE > 3) w.IWTYPE = 2;
  if (w.IWBAND < 1 || w.IWBAND > 3) w.IWBAND = 1;
  w.SCFTYP.assign("EFTHYMIOU");
  w.HBASE = 0.0f;
  // The negated test also catches a NaN, which would pass a plain "less than or equal to 0" check.
  for (float* f : {&w.FGU, &w.TT0, &w.UNITF})
    if (!(*f > 0.0f)) *f = 1.0f;

  std::int32_t st = 0;
  // These names are shared keys: SnCurveName reads the first one, and KWFCLO works with the three
  // load file settings, so a renamed key must be changed there too.
  setlb::DANWTC("DEFAULT WIND SN CURVE", strlib::FText<16>("DOE-T").view(), " ", st);
  setlb::DANWTC("FIL LIF PRFX", strlib::FText<80>(" ").view(), " ", st);
  setlb::DANWTC("FIL LIF NAME", strlib::FText<80>("L1").view(), " ", st);
  setlb::DANWTC("FIL LIF EXT", strlib::FText<80>(".FEM").view(), " ", st);

  // The chain stops at the first step that fails: a later step would work
  // on sizes or arrays that are not there.
  int status = 0;
  KWRSIZ(status);
  if (status == 0) status = KWARR1();
  if (status == 0) KWRRES(status);
  if (status == 0) KWPSNJ(status);

  // The application flags by the source of the static wind loads.
  const std::string qin = strlib::Padded("ReadQinFile", 12), fem = strlib::Padded("ReadFemFile", 12);
  // Source 0 sets the QIN flag and clears the FEM flag, source 1 does the reverse, and any other
  // value clears both.
  int nstored = 0, istat = 0;
  if (w.IWLSRC == 0) {
    lorvix::XSPTVC("SetAppFlag", qin, 12, 1, nstored, istat);
    lorvix::XSPTVC("ClrAppFlag", fem, 12, 1, nstored, istat);
  } else if (w.IWLSRC == 1) {
    lorvix::XSPTVC("SetAppFlag", fem, 12, 1, nstored, istat);
    lorvix::XSPTVC("ClrAppFlag", qin, 12, 1, nstored, istat);
  } else {
    // The two names are passed as one text of 24 characters holding two entries of 12, which is
    // why both were padded to exactly 12.
    lorvix::XSPTVC("ClrAppFlag", fem + qin, 12, 2, nstored, istat);
  }
  // Cleared whether or not the chain above succeeded, so the defaults are not laid over the user's
  // input by a later command.
  w.firstCall = false;
}

// Chooses the handler by the token after the verb. An unknown token leaves status 0.
void AssignVerb(std::string_view act, int& status) {
  status = 0;
  const std::string_view t = Chars(act, 8, 4);
  if (OneOf<4>(t, {"+Typ", "+Prf", "+Coh", "+Spc"})) {
    KWFAWN(act, status);
  } else if (Chars(act, 8, 8) == "+SNc+Bnt") {
    // Must stand before the general joint branch, which tests the same token and would otherwise
    // take the fatigue joint commands as well.
    KWASNB(act, status);
  } else if (t == "+Jnt" && Has(act, "Ass+Fat+Jnt")) {
    KWASNC(act, status);
  } else if (t == "+Jnt") {
    KWSCFA(act, status);
    if (Has(act, "+Jnt+SCF")) {
      // The table is rebuilt after a store that failed part-way too, but the
      // store's failure stays the command's.
      const int assigned = status;
      KWSCFT(act, status);
      if (assigned != 0) status = assigned;
    }
  } else if (t == "+Bnt") {
    KWSCFB(act, status);
  } else if (t == "+Fix" || t == "+Dim") {
    KWFAVX(act, status);
  } else if (t == "+Rsc") {
    KWFARS(act, status);
  } else if (t == "+Str") {
    KWFASP(act, status);
  }
}

// Splits the action into a seven-character verb and a four-character token: "Cha+Wnd+Dim+Acc"
// gives "Cha+Wnd" and "+Dim" and goes to KWFCHS. An unknown verb leaves status as the caller had
// it, which KWFCOM relies on.
void Dispatch(std::string_view act, int& status) {
  const std::string_view verb = Chars(act, 1, 7), t = Chars(act, 8, 4);
  if (verb == "Ass+Wnd" || verb == "Ass+Fat") {
    AssignVerb(act, status);
  } else if (verb == "Cha+Wnd") {
    status = 0;
    if (t == "+Dim") KWFCHS(act, status);
  } else if (verb == "Cre+Wnd") {
    status = 0;
    if (t == "+Pln") {
      // The load file dialog is reached only with source 1, the same value for which FirstCall
      // sets the FEM application flag.
      KWCPLN(act, status);
    } else if (t == "+Loa" && windState.IWLSRC == 1) {
      KWFCLO(act, status);
    }
  } else if (verb == "Def+Wnd" || verb == "Def+Coh") {
    status = 0;
    if (t == "+Wnp" || t == "+Coh") {
      KWFDWP(act, status);
    } else if (t == "+Vtp") {
      KWFDVP(act, status);
    }
  } else if (verb == "Del+Wnd") {
    status = 0;
    if (OneOf<3>(t, {"+Bnt", "+SNc", "+Dim"})) KWFDVX(act, status);
  } else if (verb == "Pri+Wnd") {
    status = 0;
    if (t == "+Inp") KWFPIN(act, status);
  } else if (verb == "Run+Wnd") {
    status = 0;
    kolvanter::runs::KCRUNC(act, status);
  }
}

// One list of reals from FILL put under IDENT; a list without values is
// marked undefined.
template <class Fill>
int PutList(std::string_view ident, Fill fill) {
  // FILL works in a fixed buffer of kListRoom values, and the count is capped to that size again
  // before the store call.
  std::array<float, kListRoom> values{};
  int count = 0, st = 0, istat = 0;
  fill(0, count, std::span<float>(values), st);
  if (count < 1) {
    lorvix::XSUNDF(strlib::Padded(ident, 20), istat);
  } else {
    int nstored = 0;
    lorvix::XSPRVC(strlib::Padded(ident, 20), values, std::min(count, kListRoom), nstored, istat);
  }
  return istat != 0 ? 1 : 0;
}

}  // namespace

void VERSION_22(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"ZEPHRAN", "Wind induced fatigue (KAVUL)", "2.1-13", " ", " ", "30-MAY-2011"}, module,
                      subtitle, version, update, fifth, date);
}

// The first command sets up the defaults and arrays the handlers work on, so this must come before
// the dispatch. Later commands run KWJTUP instead.
void KWFCOM(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (windState.firstCall) {
    FirstCall();
  } else {
    KWJTUP(status);
  }
  // Drops the result of the joint update, so the status returned is that of the command itself.
  status = 0;
  // A list action such as "WaterDepth+Fil" matches no verb, so Dispatch leaves the status KWCLST
  // has set.
  if (Has(act, "+Fil")) KWCLST(act, status);
  Dispatch(act, status);
}

// Passes the matching fill routine to PutList. An unknown list name stores nothing and returns 0.
void KWCLST(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "WaterDepth+Fil") {
    status = PutList("WaterDepth", KWLDEP);
  } else if (act == "WindDirection+Fil") {
    status = PutList("WindDirection", KWLDIR);
  }
}

void KWLDIR(int dummy, int& count, std::span<float> values, int& status) {
  (void)dummy;
  const WindState& w = windState;
  // The count is held within the file limit and the caller's buffer, and a negative NWDIRF gives
  // an empty list.
  count = std::clamp(w.NWDIRF, 0, std::min(kMaxFileDirs, static_cast<int>(values.size())));
  // The model's array is used from index 1, the output from 0.
  for (int k = 1; k <= count; ++k) values[static_cast<std::size_t>(k - 1)] = w.rawdir[static_cast<std::size_t>(k)];
  status = 0;
}

void KWLDEP(int dummy, int& count, std::span<float> values, int& status) {
  (void)dummy;
  const WindState& w = windState;
  count = std::clamp(w.NDEPTH, 0, std::min(kMaxDepths, static_cast<int>(values.size())));
  // Depths are divided by the unit factor on the way out: a stored 150 with factor 1.5 is listed
  // as 100. A factor of 0 or less counts as 1, which avoids a division by zero.
  const float f = w.UNITF > 0.0f ? w.UNITF : 1.0f;
  for (int k = 1; k <= count; ++k)
    values[static_cast<std::size_t>(k - 1)] = w.rawdep[static_cast<std::size_t>(k)] / f;
  status = 0;
}

}  // namespace zephran
