// The environment of a stochastic fatigue run, built once before any
// member: the wave directions with their probabilities, wave frequencies
// and result cases (table FWD), the sea states of each direction's scatter
// diagram (WST), the unit-height spectrum of every distinct pair of period
// and spectrum shape and the weights of every distinct pair of main
// direction and spreading function (FUN).  Sea states are indices into the
// pair tables, so that a position's work grows with the distinct pairs and
// not with the sea states.
//
// A two-peak shape whose second component is given by its own height has
// ordinates that depend on the sea state's Hs once they are normalised to
// unit height: its pairs are told apart by Hs as well, so that every sea
// state gets its own swell height.  The single-peak shapes share a pair
// over all heights.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "envfat/efnum.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/session/kvmsg.h"
#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

constexpr float kDegrees = 180.0f / numlb::kPiSingle;
// Serves twice: ReadSeaStates gives sea states one spreading pair when their headings differ by
// less than this, about 0.000175 radian, and MakeWeights hands the same value to EFDIRM as its
// heading tolerance.
constexpr float kDirectionTolerance = 0.01f / kDegrees;  // 0.01 degree in radians

// The database fields read by the functions below, grouped by table. FUN holds both spectrum
// shapes and spreading functions; FUN.TYP tells them apart.
struct StoenvFields {
  dbx::Cached fwdDir{"FWD.DIR"}, fwdAng{"FWD.ANG"}, fwdPrb{"FWD.PRB"}, fwdSta{"FWD.STA"},
      fwdOmg{"FWD.OMG"}, fwdRes{"FWD.RES"};
  dbx::Cached wstNam{"WST.NAM"}, wstTyp{"WST.TYP"}, wstHsi{"WST.HSI"}, wstTzi{"WST.TZI"},
      wstPrb{"WST.PRB"}, wstSpc{"WST.SPC"}, wstSpr{"WST.SPR"};
  dbx::Cached funNam{"FUN.NAM"}, funTyp{"FUN.TYP"}, funPar{"FUN.PAR"}, funFrq{"FUN.FRQ"},
      funAmp{"FUN.AMP"};
};
StoenvFields stoenvFields;

// Names are compared and kept as map keys without their padding, so each text from the database
// passes through here first.
std::string Trim(std::string_view s) { return std::string(strlib::Trimmed(s)); }

// Lines of one message, emitted together at LEVEL.
std::int32_t Refuse(std::initializer_list<std::string_view> lines) {
  session::Say(lines, 2);
  // The fixed -1 lets a caller report and leave in one return statement; STOENV passes the failure
  // on.
  return -1;
}

// The equal-frequency warning of a set-up.
void EqualFrequencyWarning(std::span<const float> f, std::span<const float> equal) {
  using platform::fio::EditF;
  session::Say({" "}, 0);
  session::Say({"*** WARNING ***"}, 1);
  notika::MSGPUT("Two or more wave frequencies are of");
  notika::MSGADT(1, "are equal magnitude.");
  notika::MSGPUT("Number of frequencies =");
  notika::MSGADI(1, static_cast<int>(f.size()));
  notika::MSGADT(1, ":");
  // Prints six values to a line, the last line taking what is left: 14 frequencies give lines of
  // 6, 6 and 2.
  const auto sixes = [](std::span<const float> v) {
    for (std::size_t i = 0; i < v.size(); i += 6) {
      std::string line;
      for (std::size_t k = i; k < std::min(v.size(), i + 6); ++k)
        line += (k == i ? "" : " ") + EditF(v[k], 10, 6);
      notika::MSGPUT(line);
    }
  };
  sixes(f);
  // Up to four values fit behind the heading on its own line; from five on they are laid out in
  // sixes like the full list.
  if (equal.size() < 5) {
    std::string line = "Equal frequencies:";
    for (std::size_t k = 0; k < equal.size(); ++k) line += (k == 0 ? "    " : " ") + EditF(equal[k], 10, 6);
    notika::MSGPUT(line);
  } else {
    notika::MSGPUT("Equal frequencies:");
    sixes(equal);
  }
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

// The type of the function NAME, or nothing when there is no such record.
struct FunctionRecord {
  // Callers take zero or less as not found. The type then stays empty, so it equals none of the
  // known type names.
  std::int32_t rec = -1;
  std::string type;
};
FunctionRecord FindFunction(std::string_view name) {
  StoenvFields& f = stoenvFields;
  FunctionRecord r;
  r.rec = dbx::FindByName(f.funNam.get(), strlib::Padded(Trim(name), 8));
  if (r.rec > 0) r.type = Trim(dbx::GetText(f.funTyp.get(), r.rec, 16));
  return r;
}

// The 201 unit-height ordinates and the gamma form of pair P.
void MakeSpectrum(const StochasticTables& t, PeriodPair& p) {
  StoenvFields& f = stoenvFields;
  const FunctionRecord fun = FindFunction(p.shape);
  // Seven zeros first, so that parameters absent from the record read as 0 below.
  std::vector<float> par(7, 0.0f);
  std::string type = "WAV-SHA-PM";
  if (fun.rec <= 0) {
    notika::MSGPUT("Wave spectrum shape with name $$$$$$$$$$$$$$$$ does not exist");
    notika::MSGFTX(Trim(p.shape));
    notika::MSGPUT("Pierson-Moskowitz shape assumed");
    notika::MSGUSE(1);
  } else {
    const std::vector<float> v = dbx::GetReals(f.funPar.get(), fun.rec, 7);
    std::copy(v.begin(), v.end(), par.begin());
    type = fun.type;
    if (type != "WAV-SHA-PM" && type != "WAV-SHA-ISSC" && type != "WAV-SHA-GAMMA" &&
        type != "WAV-SHA-JONSWAP" && type != "WAV-SHA-OCHIHUBB") {
      notika::MSGPUT("Unknown spectrum shape type.");
      notika::MSGADT(0, ". Pierson-Moskowitz shape assumed.");
      notika::MSGUSE(2);
      type = "WAV-SHA-PM";
    }
  }
  std::span<const float> grid(t.grid);
  std::span<float> s(p.ordinates);
  // The height of 1 makes the ordinates unit-height ones. HotSpotDamage multiplies the moments by
  // Hs squared instead, so a sea state with Hs 3 takes 9 times the moments of its pair.
  float hs = 1.0f, tz = p.tz, alpha = 0.0f, omegap = 0.0f, g = 9.81f;
  std::int32_t st = 0;
  double period = p.tz;
  // Both at 0 mean that the shape has no gamma form. The JONSWAP and two-peak branches leave them
  // so, and EFGAMP is then passed over at the end.
  p.l = p.n = 0.0;
  if (type == "WAV-SHA-PM" || type == "WAV-SHA-ISSC") {
    sealb::EFSPEC(type == "WAV-SHA-PM" ? 1 : 4, kStoGrid, grid, s, hs, tz, alpha, omegap, 0.0f, 0.0f,
                  0.0f, 0.0f, g, st);
    // The exponents of the form w^-5 exp(-b w^-4). Both types have n = 4, so HotSpotDamage can use
    // one set of interpolation coefficients for neighbouring pairs of either type.
    p.l = 5.0;
    p.n = 4.0;
    // The gamma parameters of this type are derived from a scaled period, not from Tz itself: Tz
    // 10 gives 9.2044. The ordinates above still come from the plain Tz.
    if (type == "WAV-SHA-ISSC") period = 0.92044175 * static_cast<double>(p.tz);
  } else if (type == "WAV-SHA-GAMMA") {
    sealb::EFSPGM(kStoGrid, grid, 1.0f, p.tz, par[1], par[2], s);
    // The same two parameters go to EFSPGM and to the closed form, so that the grid ordinates and
    // the closed-form moments describe one shape.
    p.l = par[1];
    p.n = par[2];
  } else if (type == "WAV-SHA-JONSWAP") {
    // Only this branch reads the gravity setting; the Pierson-Moskowitz and ISSC calls pass the
    // 9.81 set above.
    setlb::DAGERC("GRAVITY", g);
    sealb::EFSPEC(2, kStoGrid, grid, s, hs, tz, alpha, omegap, 0.0f, par[1], par[2], par[3], g, st);
  } else {
    // Only WAV-SHA-OCHIHUBB arrives here, since unknown types were replaced above. The height of
    // the second component is divided by the sea state's Hs to suit the unit-height spectrum: a
    // height of 2 at Hs 4 becomes 0.5, and the later factor 16 brings its energy back to 0.25 * 16
    // = 4, the square of 2. This holds only while such pairs are keyed on Hs. An Hs of 0 gives 0
    // and avoids the division.
    float hsum = 0.0f, tzsum = 0.0f;
    sealb::EFSPOH(kStoGrid, grid, 1.0f, p.tz, par[1], p.hs > 0.0f ? par[2] / p.hs : 0.0f, par[3],
                  par[4], hsum, tzsum, s);
  }
  if (p.l != 0.0 || p.n != 0.0) sealb::EFGAMP(period, p.l, p.n, p.a, p.b);
}

// The weights of spreading pair M over the NDIR headings.
void MakeWeights(const StochasticTables& t, SpreadPair& m) {
  StoenvFields& f = stoenvFields;
  // The starting values describe a long-crested sea: one point at relative angle 0 with weight 1.
  // They stay in force for no function, a missing record, an unknown type and a user table without
  // points.
  std::int32_t nspr = 1, power = 0;
  std::vector<float> rel = {0.0f}, wgt = {1.0f};
  const std::string name = Trim(m.function);
  if (name != "NONE" && name != "$NONE" && !name.empty()) {
    const FunctionRecord fun = FindFunction(name);
    if (fun.rec <= 0) {
      notika::MSGPUT("Wave spreading function $$$$$$$$$$$$$$$$ does not exist");
      notika::MSGFTX(name);
      notika::MSGPUT("Long crested sea assumed");
      notika::MSGUSE(2);
    } else if (fun.type == "WAV-SPR-COS") {
      const std::vector<float> par = dbx::GetReals(f.funPar.get(), fun.rec, 7);
      // A cosine function is handed to EFDIRM as a point count of 0 with a power, in place of a
      // table. The power is stored as a real and rounded to the nearest integer; unlike the
      // spectrum parameters it is read from par[0].
      nspr = 0;
      power = par.empty() ? 0 : static_cast<std::int32_t>(std::lround(par[0]));
    } else if (fun.type == "WAV-SPR-USER") {
      const std::vector<float> par = dbx::GetReals(f.funPar.get(), fun.rec, 7);
      std::vector<float> frq = dbx::GetDynReals(f.funFrq.get(), fun.rec);
      std::vector<float> amp = dbx::GetDynReals(f.funAmp.get(), fun.rec);
      const long want = par.empty() ? 0 : std::lround(par[0]);
      // The count in par[0] is trusted no further than the lists reach: 9 announced with 9 angles
      // and 7 weights gives 7 points, if the direction limit allows as many. The fields FRQ and
      // AMP hold the relative angles and their weights here.
      const long have = std::min<long>({want, static_cast<long>(frq.size()), static_cast<long>(amp.size()),
                                        kStoDirections});
      if (have >= 1) {
        nspr = static_cast<std::int32_t>(have);
        rel.assign(frq.begin(), frq.begin() + have);
        wgt.assign(amp.begin(), amp.begin() + have);
      }
    } else {
      notika::MSGPUT("Unknown spreading function shape type $$$$$$$$$$$$$$$$");
      notika::MSGFTX(fun.type);
      notika::MSGUSE(2);
      session::Say({"Long crested sea assumed"}, 2);
    }
  }
  std::int32_t st = 0;
  // HotSpotDamage skips a direction of weight 0, so headings that receive nothing must hold
  // exactly 0.
  m.weight.fill(0.0f);
  sealb::EFDIRM(nspr, power, rel, wgt, t.ndir, std::span<const float>(t.heading).first(static_cast<std::size_t>(t.ndir)),
                m.heading, kDirectionTolerance, m.weight, st);
  if (st != 0) {
    notika::MSGPUT("Error discretising spreading function $$$$$$$$$$$$$$$");
    notika::MSGFTX(name);
    notika::MSGPUT("for wave dir $$$$$F$$");
    notika::MSGFRE(m.heading * kDegrees);
    notika::MSGUSE(1);
  }
}

// The 1-based index of the first pair of PAIRS that MATCH takes, or of a
// new one that MAKE fills; 0 when a new one would pass LIMIT.
template <class Pair, class Match, class Make>
std::int32_t PairIndex(std::vector<Pair>& pairs, int limit, Match&& match, Make&& make) {
  // The search runs from the front, so a value within tolerance of two pairs goes to the earlier
  // one. Pairs are only appended, which keeps the indices already stored in sea states valid.
  for (std::size_t j = 0; j < pairs.size(); ++j)
    if (match(pairs[j])) return static_cast<std::int32_t>(j + 1);
  // Tested before the pair is added, so the table never exceeds LIMIT and the caller can refuse
  // the run on 0.
  if (pairs.size() >= static_cast<std::size_t>(limit)) return 0;
  make(pairs.emplace_back());
  return static_cast<std::int32_t>(pairs.size());
}

// The directions and their sea states.
std::int32_t ReadSeaStates(StochasticTables& t) {
  StoenvFields& f = stoenvFields;
  const dbx::Fld& dir = f.fwdDir.get();
  std::vector<std::int32_t> recs;
  // The order of the records fixes the direction numbers that the sea states carry as indices into
  // heading, probability and result cases. Without the field the list stays empty and the run is
  // refused.
  for (std::int32_t cursor = -1, rec; dir.ok() && (rec = dbx::NextRecord(dir, dir.tab, cursor)) > 0;)
    recs.push_back(rec);
  if (recs.empty())
    return Refuse({"No frequency wave directions found", "Cannot perform a fatigue analysis"});
  if (recs.size() > static_cast<std::size_t>(kStoDirections)) {
    notika::MSGPUT("Number of frequency wave directions is $$$$$ but must not exceed $$$$$");
    notika::MSGFIN(static_cast<int>(recs.size()));
    notika::MSGFIN(kStoDirections);
    return Refuse({"Cannot perform a fatigue analysis"});
  }
  t.ndir = static_cast<std::int32_t>(recs.size());
  // Shape names already classified: true when the shape's ordinates
  // depend on Hs.
  std::map<std::string, bool> byHeight;
  // Looks each shape name up once and remembers the answer, because the question is asked for
  // every sea state. A shape without a record counts as independent of Hs.
  const auto dependsOnHeight = [&](const std::string& shape) {
    auto it = byHeight.find(shape);
    if (it == byHeight.end()) it = byHeight.emplace(shape, FindFunction(shape).type == "WAV-SHA-OCHIHUBB").first;
    return it->second;
  };
  float sum = 0.0f;
  std::string previous;
  bool anyPrevious = false;
  for (std::int32_t i = 1; i <= t.ndir; ++i) {
    const std::int32_t rec = recs[static_cast<std::size_t>(i - 1)];
    const float ang = dbx::GetReal(f.fwdAng.get(), rec), prb = dbx::GetReal(f.fwdPrb.get(), rec);
    const std::size_t di = static_cast<std::size_t>(i - 1);
    t.heading[di] = ang;
    const float degrees = ang * kDegrees;
    if (prb == 0.0f) {
      notika::MSGPUT("Direction probability is set to zero");
      notika::MSGPUT("Fatigue analysis not performed for for wave direction $$$$$$F$$");
      notika::MSGFRE(degrees);
      notika::MSGUSE(1);
    }
    const std::vector<std::int32_t> res = dbx::GetInts(f.fwdRes.get(), rec, kStoFrequencies);
    std::copy(res.begin(), res.end(), t.resultCase[di].begin());
    std::vector<float> omg = dbx::GetReals(f.fwdOmg.get(), rec, kStoFrequencies);
    const std::int32_t nomg = static_cast<std::int32_t>(omg.size());
    if (i == 1) {
      t.nomg = nomg;
      const float f1 = nomg > 0 ? omg.front() : 0.0f, fn = nomg > 0 ? omg.back() : 0.0f;
      // The grid divides the range of the first direction's frequencies into 200 equal steps,
      // which belongs with 201 points: from 0.2 to 2.2 the step is 0.01 and point 100 lies at 1.2.
      // The divisor must follow any change of kStoGrid.
      for (int k = 0; k < kStoGrid; ++k)
        t.grid[static_cast<std::size_t>(k)] = f1 + static_cast<float>(k) * (fn - f1) / 200.0f;
      // Element 0 is a filler and the frequencies start at 1, the same layout as the squared
      // amplitudes y that HotSpotDamage passes to INTP with this array.
      t.omegaDouble.assign(1, 0.0);
      for (float v : omg) t.omegaDouble.push_back(v);
      // One entry per equal pair, compared exactly: a frequency that occurs three times is entered
      // three times.
      std::vector<float> equal;
      for (std::size_t j = 0; j < omg.size(); ++j)
        for (std::size_t k = j + 1; k < omg.size(); ++k)
          if (omg[j] == omg[k]) equal.push_back(omg[j]);
      t.equalFrequencies = !equal.empty();
      // The flag lies outside kvfati.sto, so the reset in STOENV does not clear it and a repeated
      // set-up does not print the warning again.
      if (t.equalFrequencies && !kvfati.equalWarningPrinted) {
        kvfati.equalWarningPrinted = true;
        EqualFrequencyWarning(omg, equal);
      }
    } else if (nomg != t.nomg) {
      notika::MSGPUT("Number of wave frequencies must be the same for all wave directions,");
      notika::MSGPUT("but is varying, $$$$$$ for direction $$$$$$F$$ and $$$$$ for previous");
      notika::MSGFIN(nomg);
      notika::MSGFRE(degrees);
      notika::MSGFIN(t.nomg);
      notika::MSGUSE(2);
      return -1;
    }
    t.omega = std::move(omg);
    const std::string sta = Trim(dbx::GetText(f.fwdSta.get(), rec, 8));
    // A direction of probability 0 adds no sea states and needs no statistics. It is left only
    // here because its heading and result cases are still needed: the spreading of another main
    // direction can give it weight.
    if (prb == 0.0f) continue;
    if (sta == "NONE" || sta == "$NONE" || sta.empty()) {
      notika::MSGPUT("Wave statistics have not been assigned to wave direction $$$$$F$$");
      notika::MSGFRE(degrees);
      return Refuse({"Cannot perform a fatigue analysis"});
    }
    const std::int32_t wst = dbx::FindByName(f.wstNam.get(), strlib::Padded(sta, 8));
    if (wst <= 0) {
      notika::MSGPUT("Wave statistics with name $$$$$$$$$$$$$$$$ does not exist");
      notika::MSGFTX(sta);
      // The message library takes no text right after a field's last
      // place: the full stop is added behind the filled field.
      notika::MSGPUT("but is referred from direction $$$$F$$$");
      notika::MSGFRE(degrees);
      notika::MSGADT(0, ".");
      return Refuse({"Cannot perform a fatigue analysis"});
    }
    const std::string typ = Trim(dbx::GetText(f.wstTyp.get(), wst, 17));
    if (typ != "SCATTER" && typ != "ISSC-SCATTER" && typ != "ALL-PARAM-SCATTER") {
      notika::MSGPUT("Wave statistics with name");
      notika::MSGADT(1, sta);
      notika::MSGADT(1, "is referred from direction");
      notika::MSGADR(1, degrees, "Pretty", 7);
      notika::MSGADT(1, "and is type");
      notika::MSGADT(1, typ);
      notika::MSGADT(1, "but must be SCATTER for fatigue.");
      return Refuse({"Cannot perform a fatigue analysis."});
    }
    // Comparing neighbours is enough, since a list without a change between neighbours holds one
    // name. Directions of probability 0 do not take part.
    if (anyPrevious && sta != previous) t.sharedStatistics = false;
    previous = sta;
    anyPrevious = true;
    t.probability[di] = prb;
    sum += prb;
    const std::vector<float> hsi = dbx::GetDynReals(f.wstHsi.get(), wst);
    const std::vector<float> tzi = dbx::GetDynReals(f.wstTzi.get(), wst);
    const std::vector<float> pri = dbx::GetDynReals(f.wstPrb.get(), wst);
    const std::vector<std::string> spc = dbx::GetDynTexts(f.wstSpc.get(), wst, 8);
    const std::vector<std::string> spr = dbx::GetDynTexts(f.wstSpr.get(), wst, 8);
    // The shortest list decides: 12 heights, 12 periods and 10 probabilities give 10 sea states.
    // Shape and spreading names may be fewer; a missing spreading name is left empty, which
    // MakeWeights takes as long-crested.
    const std::size_t nss = std::min({hsi.size(), tzi.size(), pri.size(), std::size_t{625}});
    for (std::size_t k = 0; k < nss; ++k) {
      if (t.seaStates.size() >= static_cast<std::size_t>(kStoSeaStates)) {
        notika::MSGPUT("Total number of seastates when summed over all wave directions");
        notika::MSGPUT("is too large.");
        notika::MSGPUT("Number must be less than $$$$$$, or about $$$$$ seastates in");
        notika::MSGFIN(kStoSeaStates);
        notika::MSGFIN(kStoSeaStates / t.ndir);
        notika::MSGPUT("each scatter diagram when $$$ directions.");
        notika::MSGFIN(t.ndir);
        return Refuse({"Cannot perform a fatigue analysis."});
      }
      const float hs = hsi[k], tz = tzi[k];
      const std::string shape = k < spc.size() ? Trim(spc[k]) : std::string();
      const std::string spread = k < spr.size() ? Trim(spr[k]) : std::string();
      const bool keyedOnHeight = dependsOnHeight(shape);
      SeaStateRef s;
      // Periods within 0.1 percent share a pair: 9.995 joins 10, while 10.02 opens a new one. The
      // pair keeps the Tz of its first sea state and its spectrum is made for that value. Hs must
      // match exactly, and only for shapes that depend on it.
      s.period = PairIndex(
          t.periods, kStoPeriodPairs,
          [&](const PeriodPair& p) {
            return p.shape == shape && std::fabs(tz - p.tz) < 0.001f * tz && (!keyedOnHeight || p.hs == hs);
          },
          [&](PeriodPair& p) {
            p.tz = tz;
            p.hs = hs;
            p.shape = shape;
          });
      if (s.period == 0) {
        notika::MSGPUT("Total number of TZ-values/wave spectrum shape too large.");
        notika::MSGPUT("Number of different pairs values must be less than $$$$$");
        notika::MSGFIN(kStoPeriodPairs);
        notika::MSGADT(0, ".");
        return Refuse({"Cannot perform a fatigue analysis"});
      }
      // The main heading is part of the key because the weights are laid out around it, so one
      // spreading function used from eight distinct headings takes eight pairs.
      s.spread = PairIndex(
          t.spreads, kStoSpreadPairs,
          [&](const SpreadPair& p) { return p.function == spread && std::fabs(ang - p.heading) < kDirectionTolerance; },
          [&](SpreadPair& p) {
            p.heading = ang;
            p.function = spread;
          });
      if (s.spread == 0) {
        notika::MSGPUT("Total number of wave directions/wave spreading functions too large.");
        notika::MSGPUT("Number of different pairs must be less than $$$$$ .");
        notika::MSGFIN(kStoSpreadPairs);
        return Refuse({"Cannot perform a fatigue analysis."});
      }
      s.direction = i;
      s.hs = hs;
      // The joint probability of direction and sea state: 0.02 in the diagram of a direction with
      // 0.125 gives 0.0025. HotSpotDamage weights with this alone and uses the direction's own
      // probability only to skip it.
      s.probability = pri[k] * prb;
      t.seaStates.push_back(s);
    }
  }
  if (sum < 0.001f) return Refuse({"Sum of wave direction probabilities is zero", "Cannot perform a fatigue analysis"});
  // A warning only; the probabilities are not rescaled, so a sum of 0.9 leaves the damages
  // weighted by 0.9 in total.
  if (std::fabs(sum - 1.0f) > 0.001f) {
    notika::MSGPUT("Sum of wave direction probabilities is $$$$$$$$F$$$ but shall");
    notika::MSGFRE(sum);
    notika::MSGPUT("usually be 1.000 . Interprete results with care");
    notika::MSGUSE(1);
  }
  return 0;
}

}  // namespace

namespace {

// The closed-form tables of the gamma-form pairs, unless the run simulates
// its series.  Their tables hold one frequency less than the run's limit:
// a run at the limit is refused here rather than stopped in the middle of
// its members.
std::int32_t ClosedFormTables(StochasticTables& t) {
  std::int32_t rainflow = 0;
  setlb::DAGEIC("RAINFLOW OPTION", rainflow);
  // With rainflow counting HotSpotDamage integrates every pair on the grid and would not read
  // these tables.
  if (rainflow != 0 || t.nomg < 1) return 0;
  for (PeriodPair& p : t.periods) {
    if (!ClosedFormShape(p)) continue;
    // Tested only once a pair needs the tables, so a run at the limit with no such shape goes on.
    if (t.nomg >= kStoFrequencies) {
      notika::MSGPUT("Number of wave frequencies is $$$$ , but at most $$$$ are allowed");
      notika::MSGFIN(t.nomg);
      notika::MSGFIN(kStoFrequencies - 1);
      notika::MSGPUT("for the spectrum shapes of the gamma form");
      return Refuse({"Cannot perform a fatigue analysis"});
    }
    PairClosedForm(t.nomg, t.omegaDouble, p);
  }
  return 0;
}

}  // namespace

// Builds kvfati.sto and reports its sizes in ENV. Returns 0 on success, -1 when the input is
// refused and -99 when memory runs out; in both failures ENV keeps its default values, as the
// counts are filled in last.
std::int32_t STOENV(FatigueEnvironment& env) {
  env = FatigueEnvironment{};
  dbx::DirGuard guard;
  guard.set(1);
  StochasticTables& t = kvfati.sto;
  // The pairs and sea states are appended to, so those of an earlier set-up must go first.
  t = StochasticTables{};
  try {
    // The order matters: reading the sea states finds the pairs and sets the grid, the spectra
    // need that grid, and the closed-form tables need the exponents the spectra leave in each
    // pair. The weights need the headings of all directions, which are complete only after the
    // reading.
    if (ReadSeaStates(t) != 0) return -1;
    for (PeriodPair& p : t.periods) MakeSpectrum(t, p);
    if (ClosedFormTables(t) != 0) return -1;
    for (SpreadPair& m : t.spreads) MakeWeights(t, m);
  } catch (const std::bad_alloc&) {
    return -99;
  }
  env.frequencies = t.nomg;
  env.gridPoints = kStoGrid;
  env.periodPairs = static_cast<std::int32_t>(t.periods.size());
  env.spreadingPairs = static_cast<std::int32_t>(t.spreads.size());
  env.directions = t.ndir;
  env.seaStates = static_cast<std::int32_t>(t.seaStates.size());
  return 0;
}

}  // namespace kolvanter::fatigue
