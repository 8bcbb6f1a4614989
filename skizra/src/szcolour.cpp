// The named colour table, the object colours of the displays and their
// colour sources, and the kernel colour index an object is drawn with.
#include <algorithm>
#include <string>

#include "krux/krux.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

struct Palette {
  std::string_view name;
  float hue, lightness, saturation;
};
// SZWCTI copies these 34 entries by position, so the order is part of the meaning: entry k becomes
// kernel index k - 1. RED, the third entry, is index 2 and YELLOW is index 7. The fixed index
// tables below count on these places; a colour inserted in the middle would shift the default
// colours of objects and curves.
constexpr Palette kDefault[] = {
    {"BACKGROUND", 0, 0, 0},          {"ANTI-BACKGROUND", 0, 100, 0},    {"RED", 120, 50, 100},
    {"GREEN", 240, 50, 100},          {"BLUE", 0, 50, 100},              {"CYAN", 300, 50, 100},
    {"MAGENTA", 60, 50, 100},         {"YELLOW", 180, 50, 100},          {"ORANGE", 150, 50, 100},
    {"YELLOW-GREEN", 210, 50, 100},   {"TURQUOISE", 270, 50, 100},       {"CYAN-BLUE", 330, 50, 100},
    {"VIOLET", 30, 50, 100},          {"PURPLE", 90, 50, 100},           {"DARK-GREY", 0, 33, 0},
    {"LIGHT-GREY", 0, 66, 0},         {"REDDISH-BROWN", 120, 50, 50},    {"ABSINTHE", 180, 50, 50},
    {"GREYISH-GREEN", 240, 50, 50},   {"STEEL-GREY", 300, 50, 50},       {"LAVENDER", 0, 50, 50},
    {"GREYISH-MAGENTA", 60, 50, 50},  {"DARK-RED", 120, 25, 100},        {"DARK-GREEN", 240, 25, 100},
    {"DARK-BLUE", 0, 25, 100},        {"DIM-RED", 120, 75, 100},         {"DIM-GREEN", 240, 75, 100},
    {"DIM-BLUE", 0, 75, 100},         {"VERY-DARK-GREY", 0, 14, 0},      {"MEDIUM-DARK-GREY", 0, 44, 0},
    {"MEDIUM-LIGHT-GREY", 0, 56, 0},  {"VERY-LIGHT-GREY", 0, 86, 0},     {"BLACK", 0, 0, 0},
    {"WHITE", 0, 100, 0}};

// Object kinds in the order of their numbers.
constexpr std::array<std::string_view, 9> kObjects = {
    "POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE", "ELEMENT-CENTROID", "ELEMENT-NODE",
    "ELEMENT-EDGE", "TEXT", "CURVE"};
// The place in this list, less one, is the second index of szdis.csource, so the order must agree
// with the one described there.
constexpr std::array<std::string_view, 5> kPrimitives = {"POINT", "LINE", "POLYGON-SURFACE",
                                                         "POLYGON-EDGE", "TEXT"};
// After DEFAULT the element kinds stand in the same order as in kObjects, where they are numbers 5
// to 7. SZWCIN relies on this when it turns a place in this list into an object number by adding
// 3.
constexpr std::array<std::string_view, 4> kSources = {"DEFAULT", "ELEMENT-CENTROID", "ELEMENT-NODE",
                                                      "ELEMENT-EDGE"};
// Kernel indexes for object numbers 1 to 8. With the default table an element centroid is yellow
// (7), an element node cyan (5), an element edge red (2) and the rest take the foreground. CURVE
// has no entry, because curves come to SZWGCO with negative numbers.
constexpr std::array<int, 8> kObjectDefaults = {1, 1, 1, 1, 7, 5, 2, 1};
constexpr std::array<int, 13> kCurveCycle = {7, 5, 3, 1, 6, 2, 4, 8, 9, 10, 11, 12, 13};

void Illegal(std::string_view what, std::string_view text) {
  notika::MSGPUT(what);
  notika::MSGADT(1, text);
  notika::MSGUSE(2);
}

// The colour value named by COLOUR: a table entry's index, -1 DEFAULT, or
// -2 when it names neither.
int ColourValue(std::string_view colour) {
  // Only the first ncol entries are offered for matching, since names beyond them may be left from
  // an earlier, longer table. The table is searched before the word DEFAULT, so an entry of that
  // name would win.
  std::vector<std::string_view> names;
  for (int k = 0; k < szdis.ncol; ++k) names.push_back(szdis.ctab[static_cast<std::size_t>(k)].name.view());
  if (const int k = internal::Key(colour, names); k > 0) return k - 1;
  constexpr std::array<std::string_view, 1> kDefaultWord = {"DEFAULT"};
  return internal::Key(colour, kDefaultWord) == 1 ? kDefaultColour : -2;
}

// Goes the opposite way to ColourValue: -1 gives DEFAULT, a table index gives the entry's name in
// upper case, and a value outside -1..255 gives blanks.
void ColourName(int value, std::span<char> colour) {
  if (value == kDefaultColour) {
    strlib::AssignPadded(colour, "DEFAULT");
  } else if (value < kDefaultColour || value >= kColourEntries) {
    strlib::AssignPadded(colour, "");
  } else {
    strlib::AssignPadded(colour, strlib::Upper(szdis.ctab[static_cast<std::size_t>(value)].name.trimmed()));
  }
}

}  // namespace

// COLOUR is read when setting and written for GET; every ACTION other than GET sets. The colour is
// decoded before the place that holds it is looked up, so an illegal name leaves the stored
// colours as they were.
void SZOCOL(std::string_view action, std::string_view object, int number, std::span<char> colour) {
  if (strlib::IsTrue(SZWCHK("Selected DIS", strlib::kFalse, strlib::kTrue, "SZOCOL"))) return;
  const bool get = strlib::Trimmed(action) == "GET";
  const int obj = internal::Key(object, kObjects);
  if (obj == 0) return Illegal("SZOCOL called with illegal OBJECT:", object);
  int value = 0;
  if (!get) {
    value = ColourValue(std::string_view(colour.data(), colour.size()));
    if (value == -2)
      return Illegal("SZOCOL called with illegal COLOUR:", std::string_view(colour.data(), colour.size()));
  }
  // Curve colours belong to the graph, not to the display record, and therefore need a second
  // check. A curve without a colour place reads as blank, and setting it is passed over without a
  // message.
  if (obj == 9) {
    if (strlib::IsTrue(SZWCHK("Selected GRA", strlib::kFalse, strlib::kTrue, "SZOCOL"))) return;
    int* held = GraphCurveColour(number);
    if (held == nullptr) {
      if (get) strlib::AssignPadded(colour, "");
      return;
    }
    if (!get) {
      *held = value;
      return;
    }
    return ColourName(*held, colour);
  }
  // The pointer is used without a test of its own; the "Selected DIS" check at the top has to come
  // first.
  SzDisplay& d = *internal::Selected();
  int* held = nullptr;
  switch (obj) {
    case 1: held = &d.point; break;
    case 2: held = &d.line; break;
    case 3: held = &d.surface; break;
    case 5: held = &d.centroid; break;
    case 6: held = &d.node; break;
    case 7: held = &d.elementEdge; break;
    case 8: held = &d.text; break;
    default: break;
  }
  if (obj == 4) {
    if (!get) {
      // When setting, a number below 1 means all ten edges, and one above ten changes nothing.
      // Reading needs one definite edge, so GET reports both cases as errors and returns blanks.
      if (number < 1) d.edge.fill(value);
      else if (number <= kEdges) d.edge[static_cast<std::size_t>(number - 1)] = value;
      return;
    }
    if (number < 1 || number > kEdges) {
      notika::MSGPUT("SZOCOL called with GET and illegal polygon");
      notika::MSGADT(1, "edge number:");
      notika::MSGADI(1, number);
      notika::MSGUSE(2);
      strlib::AssignPadded(colour, "");
      return;
    }
    held = &d.edge[static_cast<std::size_t>(number - 1)];
  }
  // HELD is set by now: CURVE has returned, POLYGON-EDGE has just set it and the switch covers the
  // other seven kinds.
  if (!get) {
    *held = value;
    return;
  }
  ColourName(*held, colour);
}

void SZWCIN(std::string_view primitive, std::string_view source) {
  if (strlib::IsTrue(SZWCHK("Selected DIS", strlib::kFalse, strlib::kTrue, "SZWCIN"))) return;
  const int p = internal::Key(primitive, kPrimitives);
  if (p == 0) return Illegal("SZWCIN called with illegal primitive:", primitive);
  const int s = internal::Key(source, kSources);
  if (s == 0) return Illegal("SZWCIN called with illegal high-level object:", source);
  // The row depends on the display number alone, so displays of different kinds with the same
  // number share it. ELEMENT-NODE is the third source and is stored as 6, its number in kObjects.
  szdis.csource[static_cast<std::size_t>(szdis.selidx - 1)][static_cast<std::size_t>(p - 1)] =
      s == 1 ? kDefaultColour : s + 3;
}

int SZWGCO(int objnum, int colour) {
  const SzDis& s = szdis;
  // In a drawing without colour, everything becomes foreground except a request for the background
  // index, which must stay background or the object would become visible. This test comes first,
  // so OBJNUM is not examined in that case.
  if (!s.colourOn && colour != s.bgIndex) return s.fgIndex;
  if (colour >= 0) return colour;
  if (objnum >= 1 && objnum <= 8) return kObjectDefaults[static_cast<std::size_t>(objnum - 1)];
  // Curve n is passed as -n, and the cycle repeats after 13: -1 gives index 7, -13 gives 13 and
  // -14 gives 7 again.
  if (objnum < 0) return kCurveCycle[static_cast<std::size_t>((-objnum - 1) % 13)];
  notika::MSGPUT("Illegal use of SZWGCO: Trying to get a");
  notika::MSGPUT("default colour for an unknown object");
  notika::MSGADT(1, "number:");
  notika::MSGADI(1, objnum);
  notika::MSGUSE(2);
  return s.fgIndex;
}

void SZWSCO(int objnum, int colour) { krux::COTIND(SZWGCO(objnum, colour)); }

// Only fills the table in szdis; the kernel sees the colours when SZWCTB is called afterwards.
// NAMES and VALUES are read for "Specified" alone, with VALUES holding hue, lightness and
// saturation for each colour in turn.
void SZWCTI(std::string_view mode, int ncol, std::span<const std::string_view> names,
            std::span<const float> values) {
  SzDis& s = szdis;
  s.markA = s.markB = -1;
  // Two entries are kept for the device's background and foreground, which leaves room for at most
  // 254 colours.
  const int n = std::min(ncol, kColourEntries - 2);
  const std::string_view m = strlib::Trimmed(mode);
  s.fgIndex = 1;
  s.bgIndex = 0;
  if (m == "Default") {
    for (std::size_t k = 0; k < std::size(kDefault); ++k) {
      SzColour& c = s.ctab[k];
      c.name.assign(kDefault[k].name);
      c.hue = kDefault[k].hue;
      c.lightness = kDefault[k].lightness;
      c.saturation = kDefault[k].saturation;
    }
    s.ncol = static_cast<int>(std::size(kDefault));
    s.markA = 35;
    s.markB = 36;
    return;
  }
  const bool mono = m.substr(0, std::min<std::size_t>(4, m.size())) == "Mono";
  if (!mono && m != "Specified") {
    // An unknown mode leaves no named colours, and the two marker colours then take indexes 1 and
    // 2.
    s.ncol = 0;
    s.markA = 1;
    s.markB = 2;
    return;
  }
  if (mono) {
    // The colour word starts at position 5, after "Mono" and one separating character. The start
    // is limited to the length because substr throws when it lies past the end, as it would for
    // plain "Mono". Without a known word, hue and saturation stay 0 and the ramp is grey.
    auto part = [&](std::size_t from, std::string_view word) { return m.substr(std::min(from, m.size())).substr(0, word.size()) == word; };
    float hue = 0.0F, sat = 0.0F;
    if (part(5, "Red")) hue = 120.0F, sat = 100.0F;
    else if (part(5, "Green")) hue = 240.0F, sat = 100.0F;
    else if (part(5, "Blue")) hue = 0.0F, sat = 100.0F;
    // The lightness falls evenly from 86 to 14 percent, clear of pure white and black. Four shades
    // get 86, 62, 38 and 14.
    for (int k = 3; k <= n + 2; ++k) {
      SzColour& c = s.ctab[static_cast<std::size_t>(k - 1)];
      c.hue = hue;
      c.saturation = sat;
      // One shade gets the lightest value: the ramp has no spacing then.
      c.lightness = n < 2 ? 86.0F : 86.0F - 72.0F * static_cast<float>(k - 3) / static_cast<float>(n - 1);
    }
  } else {
    for (int i = 1; i <= n; ++i) {
      // Colour i goes to entry i + 2, kernel index i + 1, behind the two device entries. A missing
      // name becomes blank, while an incomplete triple in VALUES leaves the entry's earlier
      // numbers in place.
      SzColour& c = s.ctab[static_cast<std::size_t>(i + 1)];
      const auto iu = static_cast<std::size_t>(i - 1);
      c.name.assign(iu < names.size() ? names[iu] : std::string_view());
      if (3 * iu + 2 < values.size()) {
        c.hue = values[3 * iu];
        c.lightness = values[3 * iu + 1];
        c.saturation = values[3 * iu + 2];
      }
    }
  }
  // A zero or negative count still leaves the two device entries. With 10 colours ncol is 12 and
  // the markers get 13 and 14; a completely full table leaves them at -1, which SZWCTB takes as no
  // markers.
  s.ncol = std::max(n, 0) + 2;
  if (s.ncol < kColourEntries) {
    s.markA = s.ncol + 1;
    s.markB = s.ncol + 2;
  }
}

void SZWCTB() {
  if (strlib::IsTrue(SZWCHK("Colour Init", strlib::kFalse, strlib::kTrue, "SZWCTB"))) return;
  const SzDis& s = szdis;
  std::vector<float> h, l, sat;
  // Entries 1 and 2 are passed over because they are the device's own. The arrays therefore start
  // with entry 3, which is loaded at kernel index 2.
  for (int k = 3; k <= s.ncol; ++k) {
    const SzColour& c = s.ctab[static_cast<std::size_t>(k - 1)];
    // Turns the table's hue circle so that red is 0: red 120 becomes 0, green 240 becomes 120, and
    // blue 0 becomes -120 and wraps to 240.
    float hue = c.hue - 120.0F;
    if (hue < 0.0F) hue += 360.0F;
    h.push_back(hue);
    l.push_back(c.lightness / 100.0F);
    sat.push_back(c.saturation / 100.0F);
  }
  krux::COTHLS(2, h, l, sat, s.ncol - 2);
  if (s.markA >= 0 && s.markB >= 0) SZWMKC(s.markA, s.markB);
}

// Loads a blue at MARKA and a green at MARKB straight into the kernel. They have no entry in the
// table, so ColourValue cannot find them by name.
void SZWMKC(int markA, int markB) {
  const std::array<float, 1> ar{0.048F}, ag{0.254F}, ab{0.603F};
  krux::COTRGB(markA, ar, ag, ab, 1);
  const std::array<float, 1> br{0.273F}, bg{0.605F}, bb{0.137F};
  krux::COTRGB(markB, br, bg, bb, 1);
}

}  // namespace skizra
