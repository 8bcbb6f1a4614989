// The prints of functions of the function table: the ordinates of a wave
// spectrum or an earthquake function as pairs of angular frequency and
// ordinate (table "DMPSPC"; three pairs a line on the screen, one in a
// file), a constant earthquake damping as one line (table "EQUDAM"), and
// the spectrum statistics, one table "WSPFUN" per spectrum type with the
// parameters of that type.
#include <algorithm>
#include <string>
#include <vector>

#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace sealb {

namespace {

constexpr std::string_view kFunTable = "DMPSPC", kDmpTable = "EQUDAM", kWspTable = "WSPFUN";
// A function's stored values are read up to this many.
constexpr std::int32_t kFunPoints = 201;

constexpr PrintField kFunFreq{1, "Freq", "Angular frequency", "E", 10, 3};
constexpr PrintField kFunOrdinate{2, "Ordinate", "Spectrum/function ordinate", "E", 10, 3};

// One function record as EFFUNC returns it.
struct FunRecord {
  std::string type = std::string(16, ' '), text = std::string(3 * 72, ' ');
  std::vector<float> par;
  std::string_view Line1() const { return std::string_view(text).substr(0, 72); }
};

bool ReadFunction(std::string_view name, std::int32_t room, FunRecord& f) {
  std::int32_t scale[2] = {}, npar = room, st = 0;
  f.par.assign(static_cast<std::size_t>(room), 0.0f);
  EFFUNC("GET", name, f.type, f.text, scale, npar, f.par, st);
  return st == 0;
}

// A print table of NAME that is removed when it cannot be activated and
// as soon as the user stops the output.
struct FunOutput {
  std::string_view name;
  int table = 0;
  // Activates the table whose definition left status S; false (the table
  // removed) when either failed.
  bool Activate(int s) {
    if (s == 0) s = ActivatePrintTable(name, table);
    if (s != 0) RemovePrintTable(name);
    return s == 0;
  }
  // Writes TEXT; true when the user stopped.
  bool Line(std::string_view text) {
    int s = 0;
    zentax::PTWLIN(table, text, s);
    return Stopped();
  }
  bool Stopped() {
    if (!PrintStopped()) return false;
    RemovePrintTable(name);
    return true;
  }
};

// TITLE followed by the trimmed NAME, and the first 44 characters of LINE
// when it is not blank, as the table's title lines.
void TitleLines(int table, std::string_view title, std::string_view name, std::string_view line,
                int& s) {
  zentax::PTTHLN(table, std::string(title) + std::string(strlib::Trimmed(name)), s);
  if (!strlib::Trimmed(line).empty()) zentax::PTTHLN(table, line.substr(0, 44), s);
}

// The further fields of the spectrum statistics table of a type, after
// its title line.
struct WspType {
  std::string_view type, title;
  std::vector<PrintField> fields;
};

const std::vector<WspType>& WspTypes() {
  static const std::vector<WspType> types = {
      {"WAV-SPC-OCHIHUBB",
       "Ochi-Hubble Wave Spectra",
       {{4, "HsS", "Significant wave height of swell-part", "F", 6, 3},
        {5, "TpS", "Peak period of swell-part", "F", 6, 3},
        {6, "GammS", "Shape parameter of swell-part", "E", 9, 3},
        {7, "HsW", "Significant wave height of wind-part", "F", 6, 3},
        {8, "TpW", "Peak period of wind-part", "F", 6, 3},
        {9, "GammW", "Shape parameter of wind-part", "E", 9, 3}}},
      {"WAV-SPC-JONSWAP",
       "Jonswap Wave Spectra",
       {{4, "OmgP", "Angular peak frequency", "F", 6, 3},
        {5, "Alhpa", "Slope parameter", "E", 9, 3},
        {6, "Gamma", "Peak enhancement factor", "F", 7, 3},
        {7, "SigmaA", "Left width", "F", 7, 3},
        {8, "SigmaB", "Right width", "F", 7, 3}}},
      {"WAV-SPC-PM", "Pierson-Moskowitz Wave Spectra", {{4, "OmgP", "Angular peak frequency", "F", 6, 3}}},
      {"WAV-SPC-ISSC", "ISSC Wave Spectra", {{4, "OmgP", "Angular peak frequency", "F", 6, 3}}},
      {"WAV-SPC-GAMMA",
       "General Gamma Wave Spectra",
       {{4, "L-para", "L-parameter", "F", 6, 3}, {5, "N-para", "N-parameter", "F", 6, 3}}},
      {"WAV-SPC-TH",
       "Thorsethaugen Wave Spectra",
       {{4, "OmgP", "Angular peak frequency", "F", 6, 3}, {5, "Tp", "Peak period", "F", 6, 3}}},
      {"WAV-SPC-USER", "User-Specified Wave Spectra", {}},
  };
  return types;
}

// The parameters shown after the period, by type: the first and the
// number of them.
struct WspShown {
  std::string_view type;
  int first, count;
};
constexpr WspShown kWspShown[] = {
    {"WAV-SPC-PM", 4, 1},      {"WAV-SPC-ISSC", 4, 1}, {"WAV-SPC-JONSWAP", 4, 5},
    {"WAV-SPC-GAMMA", 5, 2},   {"WAV-SPC-TH", 4, 2},   {"WAV-SPC-OCHIHUBB", 4, 6},
};

void WspBegin(const FunRecord& f, std::int32_t& status) {
  int table = 0, s = 0;
  efprints.wspTable = 0;
  if (BeginPrintTable(kWspTable, table) != 0) return;
  const bool issc = strlib::EqualFixed(f.type, "WAV-SPC-ISSC");
  const WspType* kind = nullptr;
  for (const WspType& t : WspTypes())
    if (strlib::EqualFixed(f.type, t.type)) kind = &t;
  if (kind != nullptr) zentax::PTTHLN(table, kind->title, s);
  zentax::PTBREC(table, s);
  // Heights and shape parameters with a 0.ddd mantissa.
  zentax::PTFRFM(table, 9, 3, "E", 0, s);
  if (s == 0) s = DefineField(table, {1, "Name", "Name of the wave spectrum", "A", 8, 0});
  if (s == 0) s = DefineField(table, {2, "Hs", "Significant wave height", "E", 9, 3});
  if (s == 0)
    s = DefineField(table, {3, issc ? "T1" : "Tz", issc ? "Mean period" : "Zero upcrossing period",
                            "F", 7, 3});
  if (kind != nullptr)
    for (const PrintField& fld : kind->fields)
      if (s == 0) s = DefineField(table, fld);
  if (s == 0) s = ActivatePrintTable(kWspTable, table);
  if (s != 0) return;
  efprints.wspTable = table;
  zentax::PTNOMN(table, s);
  for (int k = 0; k < 2 && !PrintStopped(); ++k) zentax::PTWLIN(table, " ", s);
  if (PrintStopped()) {
    status = -1;
    return;
  }
  zentax::PTNPAG(table, 2, s);
}

void WspRow(std::string_view name, const FunRecord& f, std::int32_t& status) {
  const int table = efprints.wspTable;
  if (table == 0) return;
  int s = 0;
  const auto p = [&](int k) { return f.par[static_cast<std::size_t>(k - 1)]; };
  zentax::PTPCVA(table, 1, 1, name, s);
  zentax::PTPRVA(table, 1, 2, p(2), s);
  zentax::PTPRVA(table, 1, 3, p(3), s);
  for (const WspShown& w : kWspShown)
    if (strlib::EqualFixed(f.type, w.type))
      for (int k = 0; k < w.count; ++k) zentax::PTPRVA(table, 1, 4 + k, p(w.first + k), s);
  zentax::PTWREC(table, s);
  if (PrintStopped()) status = -1;
}

}  // namespace

void EFPFUN(std::int32_t kind, std::int32_t dest, std::string_view name, std::int32_t& status) {
  status = 0;
  const bool screen = dest == 1;
  const std::size_t q = screen ? 3 : 1;
  FunRecord f;
  if (!ReadFunction(name, 10, f)) return;
  int table = 0, s = 0;
  if (BeginPrintTable(kFunTable, table) != 0) return;
  if (!screen)
    TitleLines(table, kind == 1 ? "Print of wave spectrum: " : "Print of response spectrum/function: ",
               name, f.Line1(), s);
  zentax::PTBREC(table, s);
  // Frequencies and ordinates with a 0.ddd mantissa.
  zentax::PTFRFM(table, 10, 3, "E", 0, s);
  for (std::size_t k = 0; k < q && s == 0; ++k) {
    const int seq = static_cast<int>(2 * k);
    s = DefineField(table, {seq + 1, kFunFreq.heading, kFunFreq.text, "E", 10, 3});
    if (s == 0) s = DefineField(table, {seq + 2, kFunOrdinate.heading, kFunOrdinate.text, "E", 10, 3});
  }
  FunOutput out{kFunTable, table};
  if (!out.Activate(s)) return;
  auto line = [&](std::string_view t) { return out.Line(t); };
  if (screen) {
    if (line(" ") || line(" ") ||
        line(std::string(kind == 1 ? "   Print of wave spectrum: "
                                   : "    Print of response spectrum/function: ") +
             std::string(strlib::Trimmed(name))))
      return;
    if (!strlib::Trimmed(f.Line1()).empty() &&
        line("   " + std::string(f.Line1().substr(0, 69))))
      return;
  }
  if (line(" ")) return;
  zentax::PTNPAG(table, 2, s);

  std::vector<float> x(kFunPoints, 0.0f), y(kFunPoints, 0.0f);
  std::int32_t stored = 0, st = 0;
  EFGFUN(name, stored, x, y, st);
  if (st != 0) {
    RemovePrintTable(kFunTable);
    return;
  }
  if (strlib::EqualFixed(f.type, "WAV-SPC-GAMMA")) {
    if (!line("No spectrum ordinates exist for a general gamma spectrum")) {
      line(" ");
      RemovePrintTable(kFunTable);
    }
    return;
  }
  // The count the record gives, but never more points than are stored.
  const std::size_t n = static_cast<std::size_t>(
      std::clamp(cmd::Nint(f.par.empty() ? 0.0f : f.par[0]), 0, std::clamp(stored, 0, kFunPoints)));
  zentas::MAIHDG({}, 0, false);
  zentas::SUBHDG({}, 0, false);
  zentas::TABHDG({}, 0);
  for (std::size_t offset = 0; offset < n; offset += q) {
    const std::size_t pairs = std::min(q, n - offset);
    for (std::size_t k = 0; k < pairs; ++k) {
      zentax::PTPRVA(table, 1, static_cast<int>(2 * k + 1), x[offset + k], s);
      zentax::PTPRVA(table, 1, static_cast<int>(2 * k + 2), y[offset + k], s);
    }
    zentax::PTWREC(table, s);
    if (out.Stopped()) return;
  }
  if (line(" ")) return;
  RemovePrintTable(kFunTable);
}

void EFPDMC(std::int32_t dest, std::string_view name, std::string_view text,
            std::span<const float> par, std::int32_t& status) {
  status = 0;
  int table = 0, s = 0;
  if (BeginPrintTable(kDmpTable, table) != 0) return;
  TitleLines(table, "Print of constant damping: ", name, text, s);
  zentax::PTBREC(table, s);
  if (s == 0) s = DefineField(table, {1, "Freq", "Dummy text string", "E", 10, 3});
  FunOutput out{kDmpTable, table};
  if (!out.Activate(s)) return;
  auto line = [&](std::string_view t) { return out.Line(t); };
  if (dest == 1) {
    if (line(" ") ||
        line("Print of constant damping function: " + std::string(strlib::Trimmed(name))))
      return;
    if (!strlib::Trimmed(text).empty() && line(text.substr(0, std::min<std::size_t>(text.size(), 72))))
      return;
  }
  const float damping = par.empty() ? 0.0f : par[0];
  if (line(" ") || line(" ") ||
      line(LabelledValue("Damping as fraction of critical damping: ", 43, damping, 4, 10)) ||
      line(" "))
    return;
  RemovePrintTable(kDmpTable);
}

void EFPWSP(std::int32_t op, std::string_view name, std::int32_t& status) {
  status = 0;
  if (op < 1 || op > 3) {
    status = -1;
    return;
  }
  // The end removes the table whatever the name stands for.
  if (op == 3) {
    RemovePrintTable(kWspTable);
    efprints.wspTable = 0;
    return;
  }
  FunRecord f;
  if (!ReadFunction(name, 9, f)) return;
  if (op == 1) WspBegin(f, status);
  else WspRow(name, f, status);
}

}  // namespace sealb
