// Creation and change of user SN curves.  What the user gives for a curve
// of up to three straight segments in log-log space (slopes, a stress or an
// intercept, and the numbers of cycles where the segments meet) becomes the
// ten parameters of SNC.PAR: M0, S0, logN0, logA0, M1, S1, logN1, logA1,
// M2, logA2, with log N = logA - M log S on each segment.
//
// A stochastic curve is given by log10 K0 (the mean intercept) and its
// standard deviation sd; the stored design intercept is logA0 = logK0 -
// 2 sd.  Stochastic curves exist only in databases whose table SNC has the
// field SNC.SLK.  All arithmetic is single precision.
#include <cmath>
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/efsnc.h"
#include "envfat/sealb.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

// Fixed widths of the texts in table SNC. kOpt is also the stride between the two tail texts,
// which Fill reads as one buffer and cuts at that width.
constexpr std::size_t kSn = 16, kText = 72, kOpt = 72;

// Uncertainty is a way of asking, not a kind that is stored: Accept saves such a curve with the
// type STOCHASTIC.
enum class Kind { User, LogA, Stochastic, Uncertainty };

// Dialog idents of a kind's set.  The stochastic set of the create dialog
// has a description field of its own; the change dialog has none there and
// shows the curve's description in the LogA set's field ("SDescr").
struct Idents {
  // "second" is the value that fixes the height of the first segment: S0 for User, logA0 for LogA,
  // logK0 for Stochastic. logN1h is the Ident read for logN1 when the third segment is a
  // horizontal tail.
  std::string_view descr, m0, second, logN0, dir2, m1, dir3, logN1h, logN1, m2;
};
constexpr Idents kUser{"Descr", "M0", "S0", "logN0", "Dir2segm", "M1", "Dir3segm", "logN1h",
                       "logN1", "M2"};
constexpr Idents kLogA{"SDescr", "AM0", "AlogA0", "AlogN0", "ADir2segm", "AM1", "ADir3segm",
                       "AlogN1h", "AlogN1", "AM2"};
constexpr Idents kStoch{"StoDescr", "SM0", "SlogK0", "SlogN0", "SDir2segm", "SM1", "SDir3segm",
                        "SlogN1h", "SlogN1", "SM2"};

// Two conditions must both hold: the table has the field for sd, and EFSTOF gives a value other
// than 0. The switch alone is not enough, since there would be nowhere to keep sd.
bool Available(const SncHandles& h) {
  std::int32_t on = 0;
  EFSTOF("GET", on);
  return h.slkFound && on != 0;
}

// A value of a known ident (undefined gives 0); VALUE unchanged for an
// ident the store does not know.  False on a failing read.
bool ReadKnown(std::string_view ident, float& value) {
  // Dialogs differ in which fields they have, so an unknown Ident is no failure. The caller's
  // value stands, which for Accept is what the session curve already held.
  if (!cmd::KnownIdent(ident)) return true;
  return cmd::GetRealOrZero(ident, value);
}

void Report(std::string_view name, std::string_view what) {
  notika::MSGPUT("SN-curve");
  notika::MSGADT(1, Stripped(name));
  notika::MSGADT(1, what);
  notika::MSGUSE(0);
}

// Adds one line to the pending message without issuing it. Accept issues the collected lines with
// its own MSGUSE once all checks are done.
void Inconsistent(std::string_view label, float value, std::string_view tail) {
  notika::MSGPUT(std::string("Non-consistent value of $$$$$$$$ = $$$$$$G$$$") + std::string(tail));
  notika::MSGFTX(label);
  notika::MSGFRE(value);
}

// Works on the curve kept in efcmds, which Fill loaded when the dialog opened. Values the dialog
// does not ask for, such as the thickness values, come from there, so Fill must have run for the
// same curve first. The order is: read, apply the tail choices, check, derive the dependent
// parameters, store. The table is not written before the checks have passed.
void Accept(const SncHandles& h, bool create, int& status) {
  EfCmdArea::Curve& c = efcmds.curve;
  std::string name, typeText;
  if (!cmd::GetTxt("Name", name, kSn) || !cmd::GetTxt("Curvtype", typeText, 72)) {
    status = 1;
    return;
  }
  // Upper case makes the comparison independent of the "Initial" form in which Fill shows the
  // type. This upper-case text is also what gets stored.
  const std::string type = strlib::Upper(strlib::Trimmed(typeText));
  const std::int32_t existing = SncFind(h, name);
  if (create && existing != -1) {
    // A library curve of the name is refused as plainly as a user curve.
    notika::MSGPUT("SN curve");
    notika::MSGADT(1, Stripped(name));
    notika::MSGADT(1, "exists. Names must be unique.");
    notika::MSGADT(1, "SN curve is NOT created.");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  // A type that is not one of the three named here counts as User, including one that starts with
  // LIBRARY, which is refused further down.
  const Kind kind = type == "STOCHASTIC"    ? Kind::Stochastic
                    : type == "LOGA"        ? Kind::LogA
                    : type == "UNCERTAINTY" ? Kind::Uncertainty
                                            : Kind::User;
  // Changes the type and sd of an existing curve and leaves SNC.PAR alone. The stored logA0
  // therefore stays, and the next Fill shows logK0 as logA0 + 2 sd: with logA0 = 12 and sd = 0.25
  // it shows 12.5.
  if (kind == Kind::Uncertainty) {
    float sd = 0.0f;
    if (!cmd::GetRealOrZero("USdlK0", sd) || existing == -1) {
      status = 1;
      return;
    }
    std::string t = strlib::Padded("STOCHASTIC", kText);
    std::int32_t nchr = kText;
    ds::DSCV01(ds::JPUT, h.tab, existing, h.typ, t, nchr);
    if (h.slkFound) ds::DSRV01(ds::JPUT, h.tab, existing, h.slk, sd);
    // The curve is changed, whichever dialog asked.
    Report(name, "modified");
    return;
  }
  const Idents& id = kind == Kind::LogA ? kLogA : kind == Kind::Stochastic ? kStoch : kUser;
  c.name = name;
  int ist = 0;
  c.text.assign(kText, ' ');
  // Falls back to the LogA description field when the dialog does not know the stochastic one.
  const std::string_view descr =
      kind == Kind::Stochastic && !cmd::KnownIdent(id.descr) ? kLogA.descr : id.descr;
  lorvix::XSGTXT(descr, c.text, ist);
  if (ist == 1) c.text = strlib::Padded(" ", kText);
  else if (ist != 0) {
    status = 1;
    return;
  }
  std::string dir2, dir3;
  if (!cmd::GetTxt(id.dir2, dir2, 20) || !cmd::GetTxt(id.dir3, dir3, 20)) {
    status = 1;
    return;
  }
  c.opt1 = dir2;
  c.opt2 = dir3;
  if (type.substr(0, 7) == "LIBRARY") {
    notika::MSGPUT("Library curves may not be created by the user");
    notika::MSGUSE(2);
    lorvix::XSNWTR(1);
    status = 1;
    return;
  }
  c.type = type;
  float* p = c.par;
  // Starts from the session's value, because ReadKnown leaves it unchanged when the dialog lacks
  // the Ident.
  float second = kind == Kind::Stochastic ? c.logK0 : kind == Kind::LogA ? p[3] : p[1];
  const bool horizontal3 = strlib::Trimmed(dir3) == "Horisontal tail";
  if (!ReadKnown(id.m0, p[0]) || !ReadKnown(id.second, second) || !ReadKnown(id.logN0, p[2]) ||
      !ReadKnown(id.m1, p[4]) || !ReadKnown(horizontal3 ? id.logN1h : id.logN1, p[6]) ||
      !ReadKnown(id.m2, p[8])) {
    status = 1;
    return;
  }
  if (kind == Kind::Stochastic) c.logK0 = second;
  else if (kind == Kind::LogA) p[3] = second;
  else p[1] = second;
  c.sd = 0.0f;
  if (kind == Kind::Stochastic && !ReadKnown("SSdlK0", c.sd)) {
    status = 1;
    return;
  }
  // The choice for the second segment goes first. Its three fixed forms clear logN1 and M2, so the
  // choice for the third segment counts only when the second is none of them, as with "Arbitrary
  // tail". The default tail has M1 = 2 M0 - 1: a slope of 3 gives 5.
  const std::string_view d2 = strlib::Trimmed(dir2), d3 = strlib::Trimmed(dir3);
  if (d2 == "Default tail") {
    p[4] = 2.0f * p[0] - 1.0f, p[6] = 0.0f, p[8] = 0.0f;
  } else if (d2 == "Aligned with first") {
    p[4] = p[0], p[6] = 0.0f, p[8] = 0.0f;
  } else if (d2 == "Horisontal tail") {
    p[4] = 0.0f, p[6] = 0.0f, p[8] = 0.0f;
  } else if (d3 == "Aligned with second") {
    // No third segment: the second one runs on, as the library's curves
    // of two segments are stored.
    p[6] = 0.0f, p[8] = 0.0f;
  } else if (d3 == "Horisontal tail") {
    p[8] = 0.0f;
  }
  // The checks, every failure collected into one message.
  bool failed = false;
  // A zero in M1, logN1 or M2 stands for a horizontal or absent segment, so the order checks below
  // skip it.
  if (kind == Kind::Stochastic && c.logK0 <= 0.0f) {
    notika::MSGPUT("Non-consistent value of  log(K0) = $$$$$$G$$$");
    notika::MSGFRE(c.logK0);
    failed = true;
  }
  if (kind == Kind::LogA && p[3] <= 0.0f) {
    Inconsistent("logA0", p[3], "");
    failed = true;
  } else if (kind == Kind::LogA && p[0] > 0.0f) {
    // S0 must be derived before the test of S0 that follows. With logA0 = 13, logN0 = 7 and M0 = 3
    // it is 10**(6/3) = 100.
    p[1] = std::pow(10.0f, (p[3] - p[2]) / p[0]);
  }
  if (kind != Kind::Stochastic && p[1] <= 0.0f) {
    Inconsistent("S0", p[1], "");
    failed = true;
  }
  if (p[2] <= 0.0f) {
    Inconsistent("logN0", p[2], "");
    failed = true;
  }
  if (p[6] > 0.0f && p[6] <= p[2]) {
    Inconsistent("logN1", p[6], " <= logN0");
    failed = true;
  }
  // Equal slopes pass, which "Aligned with first" depends on, as it sets M1 to M0.
  if (p[4] > 0.0f && p[4] < p[0]) {
    Inconsistent("M1", p[4], " <= m0");
    failed = true;
  }
  if (p[8] > 0.0f && p[8] < p[4]) {
    Inconsistent("M2", p[8], " <= m1");
    failed = true;
  }
  if (failed) {
    notika::MSGPUT("SN-curve");
    notika::MSGADT(1, Stripped(name));
    notika::MSGADT(1, create ? "is NOT created" : "is NOT modified");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  // The design line lies two standard deviations below the mean: logK0 = 12.4 and sd = 0.2 give
  // logA0 = 12.0, and S0 then follows from logA0, logN0 and M0.
  if (kind == Kind::Stochastic) {
    p[3] = c.logK0 - 2.0f * c.sd;
    p[1] = std::pow(10.0f, (p[3] - p[2]) / p[0]);
  } else {
    // For LogA this leads back to the intercept given, apart from rounding: 3 * log10(100) + 7 =
    // 13.
    p[3] = p[0] * std::log10(p[1]) + p[2];
  }
  // The remaining values make neighbouring segments meet, and each needs the one before it. With
  // M0 = 3, S0 = 100, logN0 = 7, logA0 = 13, M1 = 5, logN1 = 8 and M2 = 7: logA1 = 13 + 2 * 2 =
  // 17, log S1 = 2 - 1/5 = 1.8, and logA2 = 17 + 2 * 1.8 = 20.6. Both lines then give log N = 8 at
  // S1. A segment that is absent or horizontal gets 0.
  p[7] = p[4] > 0.0f && p[1] > 0.0f ? p[3] + (p[4] - p[0]) * std::log10(p[1]) : 0.0f;
  p[5] = p[6] > 0.0f && p[1] > 0.0f && p[4] > 0.0f
             ? std::pow(10.0f, std::log10(p[1]) - (p[6] - p[2]) / p[4])
             : 0.0f;
  p[9] = p[8] > 0.0f && p[5] > 0.0f ? p[7] + (p[8] - p[4]) * std::log10(p[5]) : 0.0f;

  std::int32_t rec = existing;
  if (!create && rec == -1) {
    status = 1;
    return;
  }
  // The record is made after the checks, so refused input leaves no empty curve behind.
  if (create) {
    std::int32_t st = 0;
    ds::DSRECN(h.tab, rec, st);
    if (st != 0 || rec == -1) {
      notika::MSGPUT("Cannot establish SN-curve");
      notika::MSGADT(1, Stripped(name));
      notika::MSGADT(1, "status");
      notika::MSGADI(1, st);
      notika::MSGUSE(2);
      status = 1;
      return;
    }
  }
  const cmd::Fld f{h.tab, 0, true};
  auto fld = [&](std::int32_t id) { return cmd::Fld{f.tab, id, true}; };
  cmd::PutText(fld(h.nam), rec, name, kSn);
  cmd::PutText(fld(h.txt), rec, c.text, kText);
  cmd::PutText(fld(h.typ), rec, c.type, kText);
  cmd::PutTexts(fld(h.opt), rec, {c.opt1, c.opt2}, kOpt);
  cmd::PutReals(fld(h.par), rec, std::span<const float>(c.par, kSnParams));
  cmd::PutReals(fld(h.thi), rec, std::span<const float>(c.thi, kSnThick));
  if (h.slkFound) ds::DSRV01(ds::JPUT, h.tab, rec, h.slk, c.sd);
  Report(name, create ? "created" : "modified");
}

// A value not above TINY is shown as an empty field instead of 0. Accept reads an undefined Ident
// as 0, so the value survives the round trip.
bool PutValue(std::string_view ident, float value, float tiny) {
  return value <= tiny ? cmd::Undefine(ident) : cmd::PutReal(ident, value);
}

// Loads the session curve, from the table for a change or from defaults for a new curve, and then
// puts it into the Idents of every set the dialog has, so that the user can switch type without
// losing values.
void Fill(const SncHandles& h, bool create, int& status) {
  EfCmdArea::Curve& c = efcmds.curve;
  const bool avail = Available(h);
  const auto states = [&] {
    if (cmd::KnownIdent("Stochastic") && cmd::KnownIdent("Uncertainty"))
      return cmd::Validate("Stochastic", avail) && cmd::Validate("Uncertainty", avail);
    return true;
  };
  if (!create) {
    std::string name(kSn, ' ');
    int ist = 0;
    lorvix::XSGTXT("Name", name, ist);
    // No curve is picked yet: the type choices are still validated, but no values are filled.
    if (ist == 1) {
      states();
      status = 1;
      return;
    }
    const std::int32_t rec = ist == 0 ? SncFind(h, name) : -1;
    if (rec == -1) {
      status = 1;
      return;
    }
    const cmd::Fld t{h.tab, 0, true};
    auto fld = [&](std::int32_t id) { return cmd::Fld{t.tab, id, true}; };
    c.name = cmd::GetText(fld(h.nam), rec, kSn);
    c.text = cmd::GetText(fld(h.txt), rec, kText);
    c.type = cmd::GetText(fld(h.typ), rec, kText);
    std::string opts(2 * kOpt, ' ');
    std::int32_t narr = 0, nchr = 0;
    ds::DSCA01(ds::JGET, h.tab, rec, h.opt, ds::DsTexts{opts, kOpt}, 2, narr, nchr);
    c.opt1 = opts.substr(0, kOpt);
    c.opt2 = opts.substr(kOpt, kOpt);
    const std::vector<float> par = cmd::GetReals(fld(h.par), rec, kSnParams);
    const std::vector<float> thi = cmd::GetReals(fld(h.thi), rec, kSnThick);
    // Cleared first because the reads may return fewer values than the arrays hold, and leftovers
    // of the previous curve would otherwise remain.
    std::fill(std::begin(c.par), std::end(c.par), 0.0f);
    std::fill(std::begin(c.thi), std::end(c.thi), 0.0f);
    std::copy(par.begin(), par.end(), c.par);
    std::copy(thi.begin(), thi.end(), c.thi);
    c.sd = 0.0f;
    if (h.slkFound) ds::DSRV01(ds::JGET, h.tab, rec, h.slk, c.sd);
  } else {
    c = EfCmdArea::Curve{};
    c.text = "NONE";
    c.type = avail ? "Stochastic" : "User";
    c.opt1 = "Arbitrary tail";
    c.opt2 = "Aligned with second";
    // In SNC.PAR order: M0 = 3, logN0 = 7, M1 = 5. S0 and logA0 stay 0 and so appear as empty
    // fields for the user to fill.
    const float defaults[kSnParams] = {3, 0, 7, 0, 5, 0, 0, 0, 0, 0};
    std::copy(std::begin(defaults), std::end(defaults), c.par);
  }
  // The reverse of logA0 = logK0 - 2 sd in Accept; the two must change together.
  c.logK0 = c.par[3] + 2.0f * c.sd;
  if (!states()) {
    status = 1;
    return;
  }
  std::string type = strlib::Padded(strlib::Trimmed(c.type), kText);
  strlib::TXTFMT(type, "Initial");
  bool ok = cmd::PutTxt("Descr", c.text) && (!avail || cmd::PutTxt("SDescr", c.text)) &&
            (!avail || !cmd::KnownIdent(kStoch.descr) || cmd::PutTxt(kStoch.descr, c.text)) &&
            cmd::PutTxt("Curvtype", type) && cmd::PutTxt("Dir2segm", c.opt1) &&
            cmd::PutTxt("ADir2segm", c.opt1) && cmd::PutTxt("Dir3segm", c.opt2) &&
            cmd::PutTxt("ADir3segm", c.opt2) &&
            (!avail || (cmd::PutTxt("SDir2segm", c.opt1) && cmd::PutTxt("SDir3segm", c.opt2)));
  const float tiny = numlb::SMCONS(1);
  // Indexed like SNC.PAR. The blanks are S1, logA1 and logA2, which Accept derives and the dialog
  // does not offer.
  static constexpr std::string_view kPlain[kSnParams] = {"M0", "S0", "logN0", "logA0", "M1",
                                                         "",   "logN1", "", "M2", ""};
  for (int i = 0; ok && i < kSnParams; ++i) {
    if (kPlain[i].empty()) continue;
    const std::string plain(kPlain[i]);
    for (const std::string& ident : {plain, "A" + plain})
      if (ok && cmd::KnownIdent(ident)) ok = PutValue(ident, c.par[i], tiny);
    if (!avail) continue;
    // The stochastic set has the mean intercept in the place of S0, so index 1 takes logK0 instead
    // of the parameter.
    const std::string s = i == 1 ? "SlogK0" : "S" + plain;
    const float v = i == 1 ? c.logK0 : c.par[i];
    if (ok && cmd::KnownIdent(s)) ok = PutValue(s, v, tiny);
  }
  // logN1 goes to both of its Idents, since Accept reads one or the other depending on the choice
  // for the third segment.
  ok = ok && PutValue("logN1h", c.par[6], tiny) && PutValue("AlogN1h", c.par[6], tiny);
  if (ok && avail)
    ok = PutValue("SlogN1h", c.par[6], tiny) && cmd::PutReal("SSdlK0", c.sd) &&
         cmd::PutReal("USdlK0", c.sd);
  if (!ok) status = 1;
}

}  // namespace

void EFCSNC(std::string_view action, int& status) {
  status = 0;
  SncHandles h;
  const bool resolved = SncResolve(h);
  const bool createAcc = cmd::Is(action, "Cre+SNC+Acc"), changeAcc = cmd::Is(action, "Cha+SNC+Acc");
  const bool createUpd = cmd::Is(action, "Cre+SNC+Upd");
  const bool changeUpd = cmd::Is(action, "Cha+SNC+Upd") || cmd::Is(action, "Cha+SNC+Nam+Upd");
  // Tested before the table handles, so an unknown action is reported even when the table cannot
  // be resolved; status stays 0.
  if (!createAcc && !changeAcc && !createUpd && !changeUpd) {
    cmd::Illegal("EFCSNC", action);
    return;
  }
  if (!resolved) {
    status = 1;
    return;
  }
  if (createAcc || changeAcc)
    Accept(h, createAcc, status);
  else
    Fill(h, createUpd, status);
}

}  // namespace sealb
