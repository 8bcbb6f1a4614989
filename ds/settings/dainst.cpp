// The installation defaults that every model database carries, and the
// start-up options that override their current values.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/install.h"

namespace setlb {

namespace {

// One row of the defaults table.  Kinds: 'I' integer, 'R' real, 'D'
// double, 'T' text, 'A' integer array of 20 values.
struct Default {
  // Storing cuts the key to 16 characters in a value table and to 24 in an array table, so keys of
  // one kind must differ within that length.
  const char* key;
  char kind;
  // An 'A' row repeats this number in all 20 elements. An 'I' row with a marker in its text
  // ignores it.
  double value;        // numbers
  // In a 'T' row this is the text itself or a marker starting with @. In an 'I' row it is null or
  // a marker that IntegerOf works out at run time.
  const char* text;    // texts
  // Create compares this with "RESET" exactly, so "KEEP" and blank both store a flag of 0.
  const char* resflg;  // "RESET", "KEEP" or blank
};

constexpr const char* kReset = "RESET";
constexpr const char* kBlank = " ";

// Texts that start-up gives, by marker in Default::text.
struct Given {
  // These are views of DAINCD's arguments, not copies, so a Given must not outlive that call.
  std::string_view prefix, name, program, version, date;
  std::int32_t dbunit;
};

// A marker counts only when it is the whole text, so ".jnl" or "R1" passes through as it stands. A
// null text becomes one blank, which DAINCD then pads to the full length.
std::string TextOf(const Default& d, const Given& g) {
  const std::string_view t = d.text == nullptr ? std::string_view(" ") : d.text;
  if (t == "@PREFIX") return std::string(g.prefix);
  if (t == "@NAME") return std::string(g.name);
  if (t == "@PROGRAM") return std::string(g.program);
  if (t == "@VERSION") return std::string(g.version);
  if (t == "@DATE") return std::string(g.date);
  return std::string(t);
}

// The defaults in the order of creation; the graph axis rows repeat for
// X, Y and Z.
std::vector<Default> Defaults() {
  // A key may stand here once per kind, because each kind has its own table: "GRA BAR WIDT" is
  // created both as a double and as a real. A second row with the same kind and key would have no
  // effect, since an existing key is left alone.
  std::vector<Default> v = {
      {"COMPANY NAME", 'T', 0, " ", kBlank},
      {"DISP COLOUR", 'I', 1, nullptr, kBlank},
      {"DISP DESTINA", 'I', 1, nullptr, kReset},
      {"DISP WI LEFT", 'I', 60, nullptr, kBlank},
      {"DISP WI RIGH", 'I', 120, nullptr, kBlank},
      {"DISP WI BOTT", 'I', 40, nullptr, kBlank},
      {"DISP WI TOP", 'I', 100, nullptr, kBlank},
      {"DISP DEVICE", 'I', 0, "@DISPLAY", kBlank},
      {"DISPLAY ACTION", 'T', 0, " ", kBlank},
      {"DISPLAY GRAPHNAM", 'T', 0, "GRAPH COMMON", kBlank},
      {"DISPLAY ORIGIN", 'T', 0, " ", kBlank},
      {"DRAW EYE X", 'R', 0.6, nullptr, kBlank},
      {"DRAW EYE Y", 'R', -1.0, nullptr, kBlank},
      {"DRAW EYE Z", 'R', 0.5, nullptr, kBlank},
      {"DRAW CHARACT", 'I', 1, nullptr, kBlank},
      {"DRAW FONT", 'I', 0, nullptr, kBlank},
      {"DRAW FONT SZ", 'I', 2, nullptr, kBlank},
      {"DRAW FONT MM", 'R', 2.0, nullptr, kBlank},
      {"DRAW FONT FA", 'R', 1.0, nullptr, kBlank},
      {"DRAW FRAME", 'I', 0, nullptr, kBlank},
      {"DRAW GRID", 'I', 1, nullptr, kBlank},
      {"FIL DBS UNIT", 'I', 0, "@DBUNIT", kBlank},
      {"FIL DMP UNIT", 'I', 0, "@PUNCH", kBlank},
      {"FIL JNL EXT", 'T', 0, ".jnl", kBlank},
      {"FIL JNL UNIT", 'I', 9, nullptr, kBlank},
      {"FIL PLO PRFX", 'T', 0, "@PREFIX", kBlank},
      {"FIL PLO NAME", 'T', 0, "@NAME", kBlank},
      {"FIL PRT PRFX", 'T', 0, "@PREFIX", kBlank},
      {"FIL PRT NAME", 'T', 0, "@NAME", kBlank},
      {"FIL PRT STAT", 'I', 0, nullptr, kReset},
      {"FIL PRT UNIT", 'I', 4, nullptr, kBlank},
      {"FIL PRT EXT", 'T', 0, ".lis", kBlank},
      {"FIL RIF PRFX", 'T', 0, "@PREFIX", kBlank},
      {"FIL RIF NAME", 'T', 0, "R1", kBlank},
      {"FIL RIF EXT", 'T', 0, ".qin", kBlank},
      {"FIL THD FRST", 'I', 0, nullptr, kBlank},
      {"FIL THD PRFX", 'T', 0, "@PREFIX", kBlank},
      {"FIL THD NAME", 'T', 0, "@NAME", kBlank},
      {"FIL THD EXT1", 'T', 0, "QIN Direct Access", kBlank},
      {"FIL THD EXT2", 'T', 0, "XML Formatted", kBlank},
      {"GRA BAR 3D-O", 'I', 1, nullptr, kBlank},
      {"GRA BAR ABSC", 'I', 1, nullptr, kBlank},
      {"GRA BAR ANNO", 'I', 1, nullptr, kBlank},
      {"GRA BAR FILL", 'I', -1, nullptr, kBlank},
      {"GRA BAR WIDT", 'D', 0.8, nullptr, kBlank},
      {"GRA BAR WIDT", 'R', 0.8, nullptr, kBlank},
      {"GRA HIS COLU", 'I', 20, nullptr, kBlank},
      {"GRA HIS FILL", 'I', 0, nullptr, kBlank},
      {"GRA LIN L-TY", 'A', -1, nullptr, kBlank},
      {"GRA LIN MARK", 'I', 1, nullptr, kBlank},
      {"GRA LIN M-SI", 'D', 2.0, nullptr, kBlank},
      {"GRA LIN M-SI", 'R', 2.0, nullptr, kBlank},
      {"GRA LIN M-TY", 'A', -1, nullptr, kBlank},
      {"GRA PIE FILL", 'I', 0, nullptr, kBlank},
      {"GRA PIE EXPL", 'I', 1, nullptr, kBlank},
      {"GRA PIE SEGM", 'T', 0, " ", kBlank},
      {"GRA PIE LAB VIS", 'I', 2, nullptr, kBlank},
      {"GRA PIE LAB ORI", 'I', 1, nullptr, kBlank},
      {"GRA PIE LAB VAL", 'I', 2, nullptr, kBlank},
      {"GRA PIE LAB POS", 'I', 2, nullptr, kBlank},
  };
  // Static because the rows keep only c_str() pointers into these strings; with a local array the
  // returned vector would hold dangling keys. The title key is listed twice, once for its integer
  // row and once for its text row.
  static const std::string kAxisKeys[3][7] = {
      {"GRA X DEC-FO", "GRA X FIX/FR", "GRA X LOGLIN", "GRA X MIN", "GRA X MAX", "GRA X TITLE",
       "GRA X TITLE"},
      {"GRA Y DEC-FO", "GRA Y FIX/FR", "GRA Y LOGLIN", "GRA Y MIN", "GRA Y MAX", "GRA Y TITLE",
       "GRA Y TITLE"},
      {"GRA Z DEC-FO", "GRA Z FIX/FR", "GRA Z LOGLIN", "GRA Z MIN", "GRA Z MAX", "GRA Z TITLE",
       "GRA Z TITLE"},
  };
  // Each axis gets nine rows, 27 in all. The limits run from 0 to 1 and are stored in both
  // precisions under the same key.
  for (const auto& k : kAxisKeys) {
    v.push_back({k[0].c_str(), 'I', 0, nullptr, kBlank});
    v.push_back({k[1].c_str(), 'I', 0, nullptr, kBlank});
    v.push_back({k[2].c_str(), 'I', 1, nullptr, kBlank});
    v.push_back({k[3].c_str(), 'D', 0.0, nullptr, kBlank});
    v.push_back({k[3].c_str(), 'R', 0.0, nullptr, kBlank});
    v.push_back({k[4].c_str(), 'D', 1.0, nullptr, kBlank});
    v.push_back({k[4].c_str(), 'R', 1.0, nullptr, kBlank});
    v.push_back({k[5].c_str(), 'I', 1, nullptr, kBlank});
    v.push_back({k[6].c_str(), 'T', 0, " ", kBlank});
  }
  const std::vector<Default> tail = {
      {"PLOT COLOUR", 'I', 0, nullptr, "KEEP"},
      {"PLOT DEVICE", 'I', 0, "@HARDCOPY", kBlank},
      {"PLOT PAGE-SI", 'I', 4, nullptr, kBlank},
      {"PLOT ORIENT", 'I', 2, nullptr, kBlank},
      {"PRINT DEC-FO", 'I', 1, nullptr, kBlank},
      {"PRINT DESTIN", 'I', 1, nullptr, kReset},
      {"PRINT ORIENT", 'I', 2, nullptr, kBlank},
      {"PRINT SCR-HE", 'I', 0, "@SCREEN", kReset},
      {"PRINT PAG-HE", 'I', 60, nullptr, kReset},
      {"PROGRAM NAME", 'T', 0, "@PROGRAM", kBlank},
      {"SYSTEM NAME", 'T', 0, "QUELM", kBlank},
      {"VERSION DATE", 'T', 0, "@DATE", kBlank},
      {"VERSION ID", 'T', 0, "@VERSION", kBlank},
      {"TITLE PROG 1", 'T', 0, " ", kReset},
      {"TITLE PROG 2", 'T', 0, " ", kReset},
      {"TITLE PROG 3", 'T', 0, " ", kReset},
      {"TITLE PROG 4", 'T', 0, " ", kReset},
      {"TITLE USER 1", 'T', 0, " ", kBlank},
      {"TITLE USER 2", 'T', 0, " ", kBlank},
      {"TITLE USER 3", 'T', 0, " ", kBlank},
      {"TITLE USER 4", 'T', 0, " ", kBlank},
      {"VLD SET CMPNAM", 'I', 0, nullptr, kBlank},
      {"VLD SET DISPLAY", 'I', 0, nullptr, kBlank},
      {"VLD SET DRAWING", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA BAR", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA HIS", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA LIN", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA PIE", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA X", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA Y", 'I', 0, nullptr, kBlank},
      {"VLD SET GRA Z", 'I', 0, nullptr, kBlank},
      {"VLD SET GRAPH", 'I', 0, nullptr, kBlank},
      {"VLD SET PLOT", 'I', 0, nullptr, kBlank},
      {"VLD SET PRINT", 'I', 0, nullptr, kBlank},
      {"VLD SET TITLE", 'I', 0, nullptr, kBlank},
  };
  v.insert(v.end(), tail.begin(), tail.end());
  return v;
}

// The device code of a catalogue request with code 0 (or CODE), 0 when
// the catalogue has none.
std::int32_t CatalogueCode(std::string_view request, std::int32_t code, std::int32_t& status) {
  std::array<char, 80> name;
  name.fill(' ');
  // The element carries the code in and the answer out. Without a registered catalogue Devcat
  // leaves it alone and the input code comes back, so callers have to look at status before they
  // use the result.
  std::array<std::int32_t, 1> idev = {code};
  std::int32_t n = 0;
  Devcat(request, name, 80, idev, 1, n, status);
  return idev[0];
}

// Code 72 is taken when the name request for it gives no negative status; otherwise the
// catalogue's default decides. Without a registered catalogue the two requests give -3 and -2, so
// the result is 0.
std::int32_t DisplayDevice() {
  std::int32_t st = 0;
  CatalogueCode("DEVICE-NAME", 72, st);
  if (st >= 0) return 72;
  std::int32_t code = CatalogueCode("DISPLAY-DEFAULT", 0, st);
  return st == 0 ? code : 0;
}

// A nonzero status gives 0 rather than whatever code came back, so a failed request stores a
// defined value.
std::int32_t HardcopyDevice() {
  std::int32_t st = 0;
  const std::int32_t code = CatalogueCode("HARDCOPY-DEFAULT", 0, st);
  return st == 0 ? code : 0;
}

// Works out the number of an 'I' row. The result counts only while skip is false; DAINCD creates
// nothing for a skipped row.
std::int32_t IntegerOf(const Default& d, const Given& g, bool& skip) {
  skip = false;
  const std::string_view t = d.text == nullptr ? std::string_view() : d.text;
  if (t == "@DBUNIT") return g.dbunit;
  // I1MACH(3) is the standard punch unit of this machine.
  if (t == "@PUNCH") return numlb::I1MACH(3);
  if (t == "@SCREEN") {
    int lines = 0;
    utilka::AUXSCH(lines);
    // A screen height of 0 counts as unknown and is replaced by 24 lines.
    return lines == 0 ? 24 : lines;
  }
  if (t == "@DISPLAY" || t == "@HARDCOPY") {
    // Found out only for a missing key, so that a device choice stays.
    if (DAKEYX("IC", d.key) != 0) {
      // DAKEYX answers -1 for a key that exists, hence the test against 0. The 0 returned below is
      // only a placeholder.
      skip = true;
      return 0;
    }
    return t == "@DISPLAY" ? DisplayDevice() : HardcopyDevice();
  }
  return static_cast<std::int32_t>(d.value);
}

}  // namespace

// Creates the rows that the database lacks. Create and the array case leave existing keys as they
// are, so a repeated call adds missing settings without undoing the user's choices. A nonzero
// status ends the loop, and the rows created before it stay stored.
void DAINCD(std::string_view prefix, std::string_view name, std::string_view program,
            std::string_view version, std::string_view date, std::int32_t /*spare*/,
            std::int32_t dbunit, std::int32_t& status) {
  status = 0;
  const Given g{prefix, name, program, version, date, dbunit};
  for (const Default& d : Defaults()) {
    switch (d.kind) {
      case 'I': {
        bool skip = false;
        const std::int32_t v = IntegerOf(d, g, skip);
        if (!skip) DANWIC(d.key, v, d.resflg, status);
        break;
      }
      // The table holds doubles, so 0.6 is rounded to float precision here, while a 'D' row keeps
      // the full value.
      case 'R': DANWRC(d.key, static_cast<float>(d.value), d.resflg, status); break;
      case 'D': DANWDC(d.key, d.value, d.resflg, status); break;
      case 'T': {
        std::array<char, kTextLen> buf;
        // The buffer is blank-padded to 80 characters and has no terminating zero, so its length
        // must go along in the view.
        strlib::AssignPadded(buf, TextOf(d, g));
        DANWTC(d.key, std::string_view(buf.data(), buf.size()), d.resflg, status);
        break;
      }
      default: {
        // An existing array keeps its values: storing would overwrite them.
        if (DAKEYX("IA", d.key) != 0) break;
        // Both array rows carry -1, so the list is twenty times -1.
        const std::vector<std::int32_t> values(20, static_cast<std::int32_t>(d.value));
        DACHIA(d.key, 20, values, 1, status);
        break;
      }
    }
    if (status != 0) return;
  }
}

namespace {

// Fetches an option, trims it and turns it to upper case, so that "off" and "OFF" compare alike.
// The text means something only when status comes back 0, which the callers test first.
std::string OptionText(std::string_view option, int& status) {
  std::array<char, kTextLen> value;
  value.fill(' ');
  utilka::ArgGetTextF(option, value, status);
  std::string v(strlib::Trimmed(std::string_view(value.data(), value.size())));
  std::string up = v;
  utilka::AUXUPC(up);
  return up;
}

// A device named by an option: found among the catalogue's list by unique
// abbreviation, it becomes the catalogue's default and the setting.
void DeviceOption(std::string_view option, std::string_view list, std::string_view deflt,
                  std::string_view key) {
  int st = 0;
  std::array<char, kTextLen> value;
  value.fill(' ');
  utilka::ArgGetTextF(option, value, st);
  // A nonzero status leaves both the catalogue and the setting untouched, without a message.
  if (st != 0) return;
  constexpr int kMax = 50;
  // One flat block of 50 names of 80 characters, 4000 in all. Name k starts at k * 80, so the
  // third one (k = 2) starts at 160.
  std::vector<char> names(static_cast<std::size_t>(kMax) * kTextLen, ' ');
  std::array<std::int32_t, kMax> codes{};
  std::int32_t n = 0, status = 0;
  Devcat(list, names, kTextLen, codes, kMax, n, status);
  std::vector<std::string_view> table;
  // The table entries are views into names, which therefore must not be resized or destroyed
  // before the search is done.
  for (std::int32_t k = 0; k < n; ++k)
    table.emplace_back(names.data() + static_cast<std::size_t>(k) * kTextLen, kTextLen);
  // The result counts from 1; 0 or less means that no single device matched.
  const int i = strlib::TXTKEY(std::string_view(value.data(), value.size()), table,
                               static_cast<int>(table.size()));
  if (i <= 0) {
    // Nothing changes; the engineer is told which device stays.
    const std::string given(strlib::Trimmed(std::string_view(value.data(), value.size())));
    // DeviceNameOf reads the current setting, so the message names the device that remains in
    // force.
    notika::MSGPUT("/" + std::string(option) + "=" + given + " is not known in this program: " +
                   DeviceNameOf(key) + " is used.");
    notika::MSGUSE(1);
    return;
  }
  // codes runs parallel to the names, so match 1 belongs to codes[0].
  std::int32_t code = codes[static_cast<std::size_t>(i - 1)];
  const std::int32_t chosen = CatalogueCode(deflt, code, status);
  // The setting follows only when the catalogue accepted the new default, which keeps the two in
  // step. What is stored is the code the catalogue returned.
  if (status == 0) DACHIC(key, chosen);
}

}  // namespace

// Overrides current values only; the stored defaults stay, so a later reset brings them back. The
// keys must exist already, because the change routines report a missing key instead of creating
// it. DAINCD therefore has to come first.
void DAINMN() {
  int st = 0;
  std::array<char, kTextLen> company;
  company.fill(' ');
  // Read directly rather than through OptionText, which would turn the company name into upper
  // case.
  utilka::ArgGetTextF("COMPANY-NAME", company, st);
  if (st == 0) DACHTC("COMPANY NAME", std::string_view(company.data(), company.size()));

  std::string v = OptionText("DISPLAY-COLOUR", st);
  // Anything but OFF switches colour on. The plot option below works the other way round: anything
  // but ON switches it off.
  if (st == 0) DACHIC("DISP COLOUR", v == "OFF" ? 0 : 1);

  DeviceOption("DISPLAY-DEVICE", "DISPLAY-LIST", "DISPLAY-DEFAULT", "DISP DEVICE");

  float eye[3] = {0.0f, 0.0f, 0.0f};
  // The statuses start at 1, so a coordinate counts as given only when its call sets 0.
  int se[3] = {1, 1, 1};
  utilka::ArgGetRealF("EYE-X", eye[0], se[0]);
  utilka::ArgGetRealF("EYE-Y", eye[1], se[1]);
  utilka::ArgGetRealF("EYE-Z", eye[2], se[2]);
  // The eye point changes as a whole or not at all: EYE-X and EYE-Y without EYE-Z leave all three
  // coordinates as they were, so old and new values never mix.
  if (se[0] == 0 && se[1] == 0 && se[2] == 0) {
    DACHRC("DRAW EYE X", eye[0]);
    DACHRC("DRAW EYE Y", eye[1]);
    DACHRC("DRAW EYE Z", eye[2]);
  }

  v = OptionText("PLOT-COLOUR", st);
  if (st == 0) DACHIC("PLOT COLOUR", v == "ON" ? 1 : 0);

  DeviceOption("PLOT-FORMAT", "HARDCOPY-LIST", "HARDCOPY-DEFAULT", "PLOT DEVICE");

  v = OptionText("PLOT-PAGE-SIZE", st);
  // The length test comes first because substr(1, 1) throws on an empty string. For "A4" the
  // second character gives the size 4.
  if (st == 0 && v.size() >= 2) {
    int ist = 0;
    const std::int32_t size = strlib::TXTIVL(v.substr(1, 1), ist);
    // Only the page sizes the Plot dialog offers (A1 to A5).
    if (ist == 0 && size >= 1 && size <= 5) DACHIC("PLOT PAGE-SI", size);
  }

  v = OptionText("PLOT-ORIENTATION", st);
  // LANDSCAPE stores 1 and any other text stores 2, which is also the installation default.
  if (st == 0) DACHIC("PLOT ORIENT", v == "LANDSCAPE" ? 1 : 2);
}

}  // namespace setlb
