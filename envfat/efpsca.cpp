// The prints of wave statistics given as scatter diagrams: one row per sea
// state and the totals.  "SCATTER" shows Tz and the spectrum shape with
// its parameters, "ISSC-SCATTER" the mean period T1 and the ISSC shape, and
// the all-parameter diagram the swell and wind parts of its Ochi-Hubble
// shapes.  A diagram given by occurrences (PAR(3) at least 2, the total
// number) prints whole occurrences, one given by probabilities their sum.
// The shape and spreading columns are filled only where they change from
// the row above.
#include <string>
#include <vector>

#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace sealb {

namespace {

constexpr std::size_t kScaName = 8;
constexpr std::int32_t kScaPar = 215, kScaCells = 625;
// Parameters read of a shape function.
constexpr std::int32_t kScaShapePar = 8;

enum class ScatterKind { kScatter, kIssc, kAllParameters };

constexpr PrintField kScaFields[] = {
    {1, "Hs", "Significant wave height", "E", 9, 3},
    {2, "Tz", "Zero upcrossing period", "F", 7, 3},
    {3, "Prob", "Probability of occurence", "E", 9, 3},
    {4, "Typ", "Type of wave spectrum shape", "A", 3, 0},
    {5, "L-param", "L-parameter in the General Gamma spectrum", "F", 6, 3},
    {6, "N-param", "N-parameter in the General Gamma spectrum", "F", 6, 3},
    {7, "Gamma", "Enhancement factor in the JONSWAP spectrum", "F", 7, 3},
    {8, "SigmaA", "Left width of the JONSWAP spectrum", "F", 6, 3},
    {9, "SigmaB", "Right width of the JONSWAP spectrum", "F", 6, 3},
    {10, "WaveSpr", "Name of the spreading function if short crested", "A", 8, 0},
};
constexpr PrintField kIssFields[] = {
    {1, "Hs", "Significant wave height", "E", 9, 3},
    {2, "T1", "Mean period", "F", 8, 4},
    {3, "Prob", "Probability of occurence", "E", 10, 3},
    {4, "Type", "Type of wave spectrum shape", "A", 4, 0},
    {5, "WaveSpr", "Name of the spreading function if short crested", "A", 8, 0},
};
constexpr PrintField kApsFields[] = {
    {1, "Hs swell", "Significant wave height, swell", "E", 9, 3},
    {2, "Tp swell", "Wave height period, swell", "F", 7, 3},
    {3, "Sh swell", "Shape factor, swell", "F", 7, 3},
    {4, "Hs wind", "Significant wave height, wind", "E", 9, 3},
    {5, "Tp wind", "Wave height period, wind", "F", 7, 3},
    {6, "Sh wind", "Shape factor, wind", "F", 7, 3},
    {7, "Prob", "Probability of occurence", "E", 9, 3},
    {8, "Typ", "Type of wave spectrum", "A", 3, 0},
};

struct ScatterLayout {
  ScatterKind kind;
  std::string_view table;
  std::span<const PrintField> fields;
  int probSeq;    // the field that is "Occur" in occurrence mode
  int spreadSeq;  // the spreading function's field, 0 none
};

const ScatterLayout kScatterLayouts[] = {
    {ScatterKind::kScatter, "PRISCA", kScaFields, 3, 10},
    {ScatterKind::kIssc, "PRISSC", kIssFields, 3, 5},
    {ScatterKind::kAllParameters, "PRIAPS", kApsFields, 7, 0},
};

// The type of shape function NAME and its parameters; false when it
// cannot be read (the reader has told the user).
bool ReadShape(std::string_view name, std::string& type, std::vector<float>& par) {
  type.assign(16, ' ');
  std::string text(3 * 72, ' ');
  std::int32_t scale[2] = {}, npar = kScaShapePar, st = 0;
  par.assign(kScaShapePar, 0.0f);
  EFFUNC("GET", name, type, text, scale, npar, par, st);
  return st == 0;
}

// The cells of one diagram as stored; every array as long as the heights.
struct ScatterCells {
  std::string text;
  std::vector<float> par, hs, tz, prb;
  std::vector<std::string> spc, spr;
};

ScatterCells ReadCells(std::int32_t rec) {
  ScatterCells c;
  c.text = cmd::GetText(cmd::Field("WST.TXT"), rec, 72);
  c.par = cmd::GetReals(cmd::Field("WST.PAR"), rec, kScaPar);
  c.par.resize(3, 0.0f);
  c.hs = cmd::GetDynReals(cmd::Field("WST.HSI"), rec, kScaCells);
  c.tz = cmd::GetDynReals(cmd::Field("WST.TZI"), rec, kScaCells);
  c.prb = cmd::GetDynReals(cmd::Field("WST.PRB"), rec, kScaCells);
  c.spc = cmd::GetDynTexts(cmd::Field("WST.SPC"), rec, kScaName, kScaCells);
  c.spr = cmd::GetDynTexts(cmd::Field("WST.SPR"), rec, kScaName, kScaCells);
  // A short array reads as zeros and blank names, never past its end.
  const std::size_t n = c.hs.size();
  c.tz.resize(n, 0.0f);
  c.prb.resize(n, 0.0f);
  c.spc.resize(n, std::string(kScaName, ' '));
  c.spr.resize(n, std::string(kScaName, ' '));
  return c;
}

// STATUS -1 when the user stopped the output; the table is then removed.
void PrintScatter(const ScatterLayout& lay, std::string_view name, std::int32_t dest,
                  std::int32_t& status) {
  status = 0;
  const std::int32_t rec = cmd::FindName(cmd::Field("WST.NAM"), name, kScaName);
  if (rec == -1) {
    RemovePrintTable(lay.table);
    return;
  }
  const ScatterCells c = ReadCells(rec);
  const std::size_t n = c.hs.size();
  const bool occurrences = c.par[2] >= 2.0f;
  const bool aps = lay.kind == ScatterKind::kAllParameters;
  std::string type;
  std::vector<float> shape;
  // The all-parameter diagram is printed only with Ochi-Hubble shapes.
  if (aps && (n == 0 || !ReadShape(c.spc[0], type, shape) ||
              !strlib::EqualFixed(type, "WAV-SHA-OCHIHUBB"))) {
    RemovePrintTable(lay.table);
    status = -1;
    return;
  }

  int table = 0;
  if (BeginPrintTable(lay.table, table) != 0) return;
  int s = 0;
  zentax::PTTHLN(table, "Print of scatter diagram: " + std::string(strlib::Trimmed(name)), s);
  const bool described = !strlib::Trimmed(c.text).empty();
  if (described) zentax::PTTHLN(table, std::string_view(c.text).substr(0, 44), s);
  zentax::PTBREC(table, s);
  // Heights and probabilities with a 0.ddd mantissa.
  zentax::PTFRFM(table, 9, 3, "E", 0, s);
  for (const PrintField& f : lay.fields) {
    if (s != 0) break;
    if (f.seq == lay.probSeq && occurrences)
      s = DefineField(table, {f.seq, "Occur", "Number of occurences", "I", 8, 0});
    else
      s = DefineField(table, f);
  }
  if (s == 0) s = ActivatePrintTable(lay.table, table);
  if (s != 0) {
    RemovePrintTable(lay.table);
    return;
  }

  auto stopped = [&]() {
    if (!PrintStopped()) return false;
    RemovePrintTable(lay.table);
    status = -1;
    return true;
  };
  auto line = [&](std::string_view t) {
    zentax::PTWLIN(table, t, s);
    return stopped();
  };
  auto record = [&]() {
    zentax::PTWREC(table, s);
    return stopped();
  };

  if (aps) {
    zentax::PTNOMN(table, s);
    if (stopped() || line(" ")) return;
  }
  if (dest == 1) {
    if (line(" ") || line("Name:       " + std::string(strlib::Trimmed(name)))) return;
    if (described && line("Decription: " + std::string(strlib::Trimmed(c.text)))) return;
  }
  if (line(" ") || line(" ")) return;
  zentax::PTNPAG(table, 2, s);

  std::string prevSpc(kScaName, '$'), prevSpr(kScaName, '$');
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& spc = c.spc[i];
    const std::string& spr = c.spr[i];
    zentax::PTPRVA(table, 1, 1, c.hs[i], s);
    zentax::PTPRVA(table, 1, 2, c.tz[i], s);
    // Every row carries its probability or occurrence, also where its
    // shape repeats the row above.
    if (occurrences) {
      zentax::PTPIVA(table, 1, lay.probSeq, cmd::Nint(c.prb[i] * c.par[2]), s);
    } else {
      zentax::PTPRVA(table, 1, lay.probSeq, c.prb[i], s);
      sum += c.prb[i];
    }
    if (!strlib::EqualFixed(spc, prevSpc)) {
      if (!ReadShape(spc, type, shape)) {
        RemovePrintTable(lay.table);
        return;
      }
      const auto p = [&](int k) { return shape[static_cast<std::size_t>(k - 1)]; };
      if (lay.kind == ScatterKind::kScatter) {
        if (strlib::EqualFixed(type, "WAV-SHA-GAMMA")) {
          zentax::PTPCVA(table, 1, 4, "Gam", s);
          zentax::PTPRVA(table, 1, 5, p(2), s);
          zentax::PTPRVA(table, 1, 6, p(3), s);
        } else if (strlib::EqualFixed(type, "WAV-SHA-PM")) {
          zentax::PTPCVA(table, 1, 4, "P-M", s);
        } else if (strlib::EqualFixed(type, "WAV-SHA-JONSWAP")) {
          zentax::PTPCVA(table, 1, 4, "JON", s);
          zentax::PTPRVA(table, 1, 7, p(2), s);
          zentax::PTPRVA(table, 1, 8, p(3), s);
          zentax::PTPRVA(table, 1, 9, p(4), s);
        }
      } else if (lay.kind == ScatterKind::kIssc) {
        if (strlib::EqualFixed(type, "WAV-SHA-ISSC")) zentax::PTPCVA(table, 1, 4, "ISSC", s);
      } else if (strlib::EqualFixed(type, "WAV-SHA-OCHIHUBB")) {
        zentax::PTPRVA(table, 1, 3, p(2), s);
        zentax::PTPRVA(table, 1, 4, p(3), s);
        zentax::PTPRVA(table, 1, 5, p(4), s);
        zentax::PTPRVA(table, 1, 6, p(5), s);
        zentax::PTPCVA(table, 1, 8, "O-H", s);
      }
    }
    if (lay.spreadSeq > 0 && !strlib::EqualFixed(spr, prevSpr))
      zentax::PTPCVA(table, 1, lay.spreadSeq, spr, s);
    prevSpc = spc;
    prevSpr = spr;
    if (record()) return;
  }
  if (record()) return;
  if (occurrences) {
    if (line(LabelledValue("Total number of occurences: ", 29, cmd::Nint(c.par[2]), 8))) return;
  } else if (line(LabelledValue("Total probability: ", 20, sum, 3, 16))) {
    return;
  }
  if (!aps && (line(LabelledValue("Number of statistics points: ", 30,
                                  static_cast<std::int32_t>(n), 6)) ||
               line(" ")))
    return;
  RemovePrintTable(lay.table);
}

}  // namespace

void EFPSCA(std::string_view name, std::int32_t dest, std::int32_t& status) {
  PrintScatter(kScatterLayouts[0], name, dest, status);
}

void EFPISS(std::string_view name, std::int32_t dest, std::int32_t& status) {
  PrintScatter(kScatterLayouts[1], name, dest, status);
}

void EFPAPS(std::string_view name, std::int32_t dest, std::int32_t& status) {
  PrintScatter(kScatterLayouts[2], name, dest, status);
}

}  // namespace sealb
