// The graph data (the curve-data pool, the curve table, the graph records)
// and the graph options.
#include "skizra/src/graph.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "skizra/src/graphint.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {

namespace internal {

GraphSlot* Slot(int number) {
  GraphState& g = graph;
  for (int i = 0; i < g.slotsUsed; ++i)
    if (g.slots[static_cast<std::size_t>(i)].number == number) return &g.slots[static_cast<std::size_t>(i)];
  return nullptr;
}

GraphRecord* CurrentGraph() {
  if (szdis.selknd != 1 || szdis.selidx < 1) return nullptr;
  return &graph.records[static_cast<std::size_t>(szdis.selidx - 1)];
}

SzGraphOptions* CurrentOptions() {
  if (szdis.selknd != 1 || szdis.selidx < 1) return nullptr;
  return &Display(1, szdis.selidx).graph;
}

int EntryOf(int curve) {
  const GraphRecord* r = CurrentGraph();
  if (r == nullptr) return 0;
  for (int i = 0; i < r->count; ++i)
    if (r->entries[static_cast<std::size_t>(i)].curve == curve) return i + 1;
  return 0;
}

const GraphCurveRecord* CurveRecord(int curve) {
  if (curve < 1 || curve >= graph.nextCurve) return nullptr;
  return &graph.curves[static_cast<std::size_t>(curve - 1)];
}

int AxisNumber(std::string_view axis) {
  const std::string_view a = strlib::Trimmed(axis);
  return a == "X" ? 0 : a == "Y" ? 1 : 2;
}

void Unimplemented(std::string_view text, std::string_view option, int level) {
  notika::MSGPUT(text);
  notika::MSGADT(1, option);
  notika::MSGUSE(level);
}

}  // namespace internal

namespace {

using internal::CurrentGraph;
using internal::CurrentOptions;
using internal::EntryOf;
using internal::Unimplemented;

constexpr std::array<std::string_view, 4> kObjects = {"TEXT", "CURVE-LINE", "CURVE-MARKER", "CURVE-FILL"};
constexpr std::array<std::string_view, 5> kFonts = {"STANDARD", "SIMPLEX-ROMAN", "COMPLEX-ROMAN", "COMPLEX-ITALIC",
                                                    "DUPLEX-ITALIC"};
constexpr std::array<std::string_view, 7> kLines = {"DEFAULT", "BLANK", "SOLID", "END-POINTS", "DOTTED", "DASHED",
                                                    "DASH-DOT"};
constexpr std::array<std::string_view, 9> kMarkers = {"DEFAULT", "NONE",   "DELTA",   "NABLA", "PLUS",
                                                      "CROSS",   "SQUARE", "DIAMOND", "CIRCLE"};
constexpr std::array<std::string_view, 4> kFills = {"DEFAULT", "HOLLOW", "HATCHED", "SOLID"};
constexpr std::array<std::string_view, 7> kTypes = {"Points", "Histogram", "Bar2D", "Bar3D", "Pie2D", "Surface", "Contour"};
constexpr std::array<int, 7> kTypeCodes = {1, 2, 3, 4, 5, 11, 12};

char First(std::string_view option) {
  return option.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
}

bool NeedsGraph(std::string_view routine) {
  return strlib::IsTrue(SZWCHK("Selected GRA", strlib::kFalse, strlib::kTrue, routine));
}

// A stored text of at most N characters.
std::string_view Cut(std::string_view s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }

// Appends a vector of N elements of KIND to the slot list under NUMBER.
void Append(int number, int n, int element, int kind) {
  GraphState& g = graph;
  GraphSlot& s = g.slots[static_cast<std::size_t>(g.slotsUsed++)];
  s.number = number;
  s.length = n;
  s.element = element;
  s.kind = kind;
  if (kind == 1) {
    s.start = g.valuesUsed + 1;
    g.valuesUsed += n;
  } else {
    s.start = g.charsUsed + 1;
    g.charsUsed += n * element;
  }
}

// Stores or replaces vector NUMBER of KIND: SIZE units of its store,
// copied by COPY into the store at the slot's start.
template <typename Copy>
void Store(int& number, int n, int element, int kind, int capacity, Copy copy, int& status) {
  GraphState& g = graph;
  status = 1;
  if (n < 0) return;
  const int size = kind == 1 ? n : n * element;
  const int used = kind == 1 ? g.valuesUsed : g.charsUsed;
  if (number < 1) {
    if (used + size > capacity || g.slotsUsed >= kPoolVectors) return;
    number = g.nextVector++;
    Append(number, n, element, kind);
  } else {
    GraphSlot* s = internal::Slot(number);
    if (s == nullptr || s->kind != kind) {
      status = 2;
      return;
    }
    const int old = kind == 1 ? s->length : s->length * s->element;
    if (used - old + size > capacity) return;
    if (s->length != n || s->element != element) {
      SZKVEC(number);
      Append(number, n, element, kind);
    }
  }
  const GraphSlot& s = *internal::Slot(number);
  if (size > 0) copy(s.start - 1);
  status = 0;
}

void Text(std::span<char> out, std::string_view text) { strlib::AssignPadded(out, text); }

}  // namespace

void GraphRecordClear() {
  GraphRecord* r = CurrentGraph();
  SzGraphOptions* o = CurrentOptions();
  if (r == nullptr || o == nullptr) return;
  *r = GraphRecord{};
  SzGraphOptions fresh;
  fresh.grid = 3;
  fresh.lineTypes.fill(-1);
  fresh.markerTypes.fill(-1);
  fresh.markers = true;
  fresh.markerSize = 2.0F;
  constexpr std::array<std::string_view, 3> titles = {"X", "Y", "Z"};
  for (std::size_t a = 0; a < 3; ++a) fresh.axes[a].title.assign(titles[a]);
  fresh.pieInside = 1;
  fresh.pieRotate = 0;
  fresh.pieLabels = true;
  fresh.pieValues = false;
  *o = fresh;
}

int* GraphCurveColour(int curve) {
  const int e = EntryOf(curve);
  if (e == 0) return nullptr;
  return &CurrentGraph()->entries[static_cast<std::size_t>(e - 1)].colour;
}

void GraphResetForTest() { graph = GraphState{}; }

// ---- pool -------------------------------------------------------------------------

void SZWVEC(int& number, int n, std::span<const float> values, int& status) {
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  if (values.size() < count) {
    status = 1;
    return;
  }
  Store(number, n, 0, 1, kPoolValues,
        [&](int at) { std::copy_n(values.begin(), count, graph.values.begin() + at); }, status);
}

void SZWTXT(int& number, int n, std::string_view texts, int element, int& status) {
  const auto size = static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(std::max(element, 0));
  if (element < 1 || texts.size() < size) {
    status = 1;
    return;
  }
  Store(number, n, element, 2, kPoolChars,
        [&](int at) { std::copy_n(texts.begin(), size, graph.chars.begin() + at); }, status);
}

void SZKVEC(int number) {
  GraphState& g = graph;
  if (number < 0) {
    g.slotsUsed = g.valuesUsed = g.charsUsed = 0;
    g.nextVector = 1;
    return;
  }
  int at = -1;
  for (int i = 0; i < g.slotsUsed && at < 0; ++i)
    if (g.slots[static_cast<std::size_t>(i)].number == number) at = i;
  if (at < 0) return;
  const GraphSlot gone = g.slots[static_cast<std::size_t>(at)];
  const int size = gone.kind == 1 ? gone.length : gone.length * gone.element;
  if (gone.kind == 1) {
    std::copy(g.values.begin() + gone.start - 1 + size, g.values.begin() + g.valuesUsed,
              g.values.begin() + gone.start - 1);
    g.valuesUsed -= size;
  } else {
    std::copy(g.chars.begin() + gone.start - 1 + size, g.chars.begin() + g.charsUsed,
              g.chars.begin() + gone.start - 1);
    g.charsUsed -= size;
  }
  for (int i = 0; i < g.slotsUsed; ++i) {
    GraphSlot& s = g.slots[static_cast<std::size_t>(i)];
    if (i != at && s.kind == gone.kind && s.start > gone.start) s.start -= size;
  }
  for (int i = at; i + 1 < g.slotsUsed; ++i)
    g.slots[static_cast<std::size_t>(i)] = g.slots[static_cast<std::size_t>(i + 1)];
  --g.slotsUsed;
}

int SZGLEN(int number) {
  const GraphSlot* s = internal::Slot(number);
  return s == nullptr ? 0 : s->length;
}

void SZGVEC(int number, int first, int& n, std::span<float> values, int& status) {
  const GraphSlot* s = internal::Slot(number);
  if (s == nullptr || s->kind != 1) {
    n = 0;
    status = 2;
    return;
  }
  status = 0;
  const int from = std::max(first, 1);
  const int count = std::clamp(std::min(n, s->length - from + 1), 0, static_cast<int>(values.size()));
  std::copy_n(graph.values.begin() + (s->start - 1 + from - 1), count, values.begin());
  n = count;
}

void SZGTXT(int number, int first, int& n, std::span<char> texts, int& status, int length) {
  const GraphSlot* s = internal::Slot(number);
  if (s == nullptr || s->kind != 2 || length < 1) {
    n = 0;
    status = 2;
    return;
  }
  status = s->element > length ? 4 : 0;
  const int from = std::max(first, 1);
  const int count = std::clamp(std::min(n, s->length - from + 1), 0, static_cast<int>(texts.size()) / length);
  const auto len = static_cast<std::size_t>(length);
  const auto each = static_cast<std::size_t>(std::min(s->element, length));
  for (int i = 0; i < count; ++i) {
    const std::span<char> out = texts.subspan(static_cast<std::size_t>(i) * len, len);
    std::fill(out.begin(), out.end(), ' ');
    const auto at = static_cast<std::size_t>(s->start - 1 + (from - 1 + i) * s->element);
    std::copy_n(graph.chars.begin() + static_cast<std::ptrdiff_t>(at), each, out.begin());
  }
  n = count;
}

// ---- curve table --------------------------------------------------------------------

void SZSCUR(int& curve, int& status) {
  GraphState& g = graph;
  status = 0;
  if (curve < 0) {
    if (g.nextCurve > kCurveRecords) {
      g.currentCurve = 0;
      return;
    }
    curve = g.nextCurve++;
    g.curves[static_cast<std::size_t>(curve - 1)] = GraphCurveRecord{};
    g.currentCurve = curve;
    return;
  }
  if (curve >= g.nextCurve) {
    status = 1;
    return;
  }
  g.currentCurve = curve;
}

void SZWCRV(int x, int y, int z, int label, std::string_view legend, int& curve, int& status) {
  curve = -1;
  SZSCUR(curve, status);
  if (status != 0 || graph.currentCurve < 1) {
    curve = -1;
    return;
  }
  constexpr std::array<std::string_view, 4> names = {"X", "Y", "Z", "Label"};
  std::array<int, 4> v = {x, y, z, label};
  for (std::size_t k = 0; k < v.size(); ++k)
    if (v[k] > 0) SZOARR("PUT", names[k], v[k]);
  SZOLEG("PUT", legend);
}

void SZKCUR(int curve) {
  if (curve >= 0) {
    notika::MSGPUT("SZKCUR currently only supports an ID input value");
    notika::MSGADT(1, "less than 0");
    notika::MSGUSE(2);
    return;
  }
  graph.nextCurve = 1;
  graph.currentCurve = 0;
}

void SZDCXY(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view curveType, int& xVector, int& yVector, int& curve, int& status) {
  status = 0;
  xVector = yVector = curve = -1;
  if (n <= 0) return;
  int xv = 0, yv = 0;
  SZWVEC(xv, n, x, status);
  if (status != 0) return;
  xVector = xv;
  SZWVEC(yv, n, y, status);
  if (status != 0) return;
  yVector = yv;
  SZWCRV(xv, yv, 0, 0, legend, curve, status);
  if (status == 0) SZOCUR("ADD", curve, curveType, status);
}

// ---- options --------------------------------------------------------------------------

void SZOASP(std::string_view option, std::string_view axis, std::span<char> value) {
  if (NeedsGraph("SZOASP")) return;
  SzAxisOptions& a = CurrentOptions()->axes[static_cast<std::size_t>(internal::AxisNumber(axis))];
  const char c = First(option);
  if (c == 'G') return Text(value, a.log ? "LOG" : "LINEAR");
  if (c != 'P') return Unimplemented("SZOASP called with unimplemented option:", option, 5);
  const char second = value.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[1]))) : ' ';
  a.log = second != 'I';
}
void SZOASP(std::string_view option, std::string_view axis, std::string_view value) {
  std::string v(value);
  SZOASP(option, axis, std::span<char>(v));
}

void SZOPTX(std::string_view option, int n, std::span<std::string> lines) {
  if (NeedsGraph("SZOPTX")) return;
  GraphRecord& r = *CurrentGraph();
  const char c = First(option);
  if (c == 'P') {
    const int m = std::min({n, kTextBoxLines, static_cast<int>(lines.size())});
    for (int i = 0; i < m; ++i) r.text[static_cast<std::size_t>(i)].assign(lines[static_cast<std::size_t>(i)]);
    r.textLines = std::max(m, 0);
    return;
  }
  if (c != 'G') return Unimplemented("SZOPTX called with unimplemented option:", option, 2);
  const int m = std::min({r.textLines, n, static_cast<int>(lines.size())});
  for (int i = 0; i < m; ++i) {
    std::string& l = lines[static_cast<std::size_t>(i)];
    if (l.empty()) l.assign(26, ' ');
    Text(l, r.text[static_cast<std::size_t>(i)].view());
  }
}

void SZOATI(std::string_view option, std::string_view axis, std::span<char> title) {
  if (NeedsGraph("SZOATI")) return;
  SzAxisOptions& a = CurrentOptions()->axes[static_cast<std::size_t>(internal::AxisNumber(axis))];
  switch (First(option)) {
    case 'G': return Text(title, a.title.view());
    case 'P':
      if (!a.titleLocked) a.title.assign(Cut(std::string_view(title.data(), title.size()), 60));
      return;
    case 'L': a.titleLocked = true; return;
    case 'U': a.titleLocked = false; return;
    default: return Unimplemented("SZOATI called with unimplemented option:", option, 5);
  }
}
void SZOATI(std::string_view option, std::string_view axis, std::string_view title) {
  std::string t(title);
  SZOATI(option, axis, std::span<char>(t));
}

void SZOTIT(std::string_view option, int line, std::span<char> title) {
  const char c = First(option);
  const bool known = line >= 1 && line <= 8;
  if (c == 'P') {
    if (known) szdis.titles[static_cast<std::size_t>(line - 1)].assign(Cut(std::string_view(title.data(), title.size()), 60));
    return;
  }
  if (c != 'G') return Unimplemented("SZOTIT called with unimplemented option:", option, 5);
  Text(title, "");
  if (known) Text(title, szdis.titles[static_cast<std::size_t>(line - 1)].view());
}
void SZOTIT(std::string_view option, int line, std::string_view title) {
  std::string t(title);
  SZOTIT(option, line, std::span<char>(t));
}

void SZOCUR(std::string_view option, int curve, std::string_view curveType, int& status) {
  if (NeedsGraph("SZOCUR")) {
    status = 3;
    return;
  }
  if (curve < 1 || curve >= graph.nextCurve) {
    status = 2;
    return;
  }
  GraphRecord& r = *CurrentGraph();
  if (First(option) != 'A') {
    status = 0;
    return Unimplemented("SZOCUR called with unimplemented option:", option, 5);
  }
  if (r.count >= kGraphEntries) {
    status = 1;
    return;
  }
  status = 0;
  r.entries[static_cast<std::size_t>(r.count++)].curve = curve;
  SZOCTY("PUT", curve, curveType);
}

void SZOTYP(std::string_view option, std::string_view object, int curve, std::span<char> type) {
  if (strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kFalse, strlib::kTrue, "SZOTYP"))) return;
  const int o = internal::Key(object, kObjects);
  if (o == 0) {
    notika::MSGPUT("SZOTYP called with illegal OBJECT:");
    notika::MSGADT(1, object);
    notika::MSGUSE(2);
    return;
  }
  const bool put = strlib::Trimmed(option) == "PUT";
  const std::string_view given(type.data(), type.size());
  const auto illegal = [&] {
    notika::MSGPUT("SZOTYP called with illegal TYPE:");
    notika::MSGADT(1, given);
    notika::MSGADT(1, "when setting");
    notika::MSGADT(1, object);
    notika::MSGUSE(2);
  };
  if (o == 1) {
    SzDisplay& d = *internal::Selected();
    if (!put) return Text(type, d.font >= 1 && d.font <= 5 ? kFonts[static_cast<std::size_t>(d.font - 1)] : "");
    const int k = internal::Key(given, kFonts);
    if (k == 0) return illegal();
    d.font = k;
    return;
  }
  if (NeedsGraph("SZOTYP")) return;
  const int e = EntryOf(curve);
  if (e == 0) return;
  const auto pos = static_cast<std::size_t>(e - 1);
  SzGraphOptions& g = *CurrentOptions();
  GraphEntry& entry = CurrentGraph()->entries[pos];
  int* held = o == 2 ? &g.lineTypes[pos] : o == 3 ? &g.markerTypes[pos] : &entry.fill;
  const std::span<const std::string_view> table =
      o == 2 ? std::span<const std::string_view>(kLines)
             : o == 3 ? std::span<const std::string_view>(kMarkers) : std::span<const std::string_view>(kFills);
  if (!put) {
    const int at = *held + 2;  // code -1 is entry 1
    if (at >= 1 && at <= static_cast<int>(table.size())) Text(type, table[static_cast<std::size_t>(at - 1)]);
    return;
  }
  const int k = internal::Key(given, table);
  if (k == 0) return illegal();
  *held = k - 2;
}
void SZOTYP(std::string_view option, std::string_view object, int curve, std::string_view type) {
  std::string t(type);
  SZOTYP(option, object, curve, std::span<char>(t));
}

void SZOGAD(std::string_view option, std::span<char> adjustment) {
  if (NeedsGraph("SZOGAD")) return;
  GraphRecord& r = *CurrentGraph();
  const char c = First(option);
  if (c == 'G') return Text(adjustment, r.adjust == 1 ? "Adjust" : "Fixed");
  if (c != 'P') return Unimplemented("SZOGAD called with unimplemented option:", option, 5);
  const char a = First(std::string_view(adjustment.data(), adjustment.size()));
  if (a == 'A') r.adjust = 1;
  else if (a == 'F') r.adjust = 0;
  else Unimplemented("SZOGAD called with illegal CADJ:", std::string_view(adjustment.data(), adjustment.size()), 5);
}
void SZOGAD(std::string_view option, std::string_view adjustment) {
  std::string t(adjustment);
  SZOGAD(option, std::span<char>(t));
}

void SZOCTY(std::string_view option, int curve, std::span<char> curveType) {
  if (NeedsGraph("SZOCTY")) return;
  const int e = EntryOf(curve);
  if (e == 0) return;
  GraphEntry& entry = CurrentGraph()->entries[static_cast<std::size_t>(e - 1)];
  const char c = First(option);
  if (c == 'G') {
    Text(curveType, "");
    for (std::size_t k = 0; k < kTypeCodes.size(); ++k)
      if (kTypeCodes[k] == entry.type) Text(curveType, kTypes[k]);
    return;
  }
  if (c != 'P') return Unimplemented("SZOCTY called with unimplemented option:", option, 2);
  const std::string_view given(curveType.data(), curveType.size());
  const int k = internal::Key(given, kTypes);
  if (k == 0) {
    notika::MSGPUT("SZOCTY called with illegal curve type:");
    notika::MSGADT(1, given);
    notika::MSGUSE(2);
    return;
  }
  entry.type = kTypeCodes[static_cast<std::size_t>(k - 1)];
  if (entry.fill != -1) return;
  const auto type = static_cast<CurveType>(entry.type);
  if (type == CurveType::Histogram) entry.fill = szdis.defaultFills[0];
  else if (type == CurveType::Bar2D || type == CurveType::Bar3D) entry.fill = szdis.defaultFills[1];
  else if (type == CurveType::Pie2D) entry.fill = szdis.defaultFills[2];
}
void SZOCTY(std::string_view option, int curve, std::string_view curveType) {
  std::string t(curveType);
  SZOCTY(option, curve, std::span<char>(t));
}

void SZOARR(std::string_view option, std::string_view designation, int& vector) {
  GraphState& g = graph;
  const char c = First(option);
  const std::string_view d = strlib::Trimmed(designation);
  const char d0 = First(d);
  const int which = d == "X" || d == "x"   ? kVecX
                    : d == "Y" || d == "y" ? kVecY
                    : d == "Z" || d == "z" ? kVecZ
                    : d0 == 'L'            ? kVecLabel
                    : d0 == 'A'            ? kVecWidth
                                           : -1;
  GraphCurveRecord* r = g.currentCurve >= 1 ? &g.curves[static_cast<std::size_t>(g.currentCurve - 1)] : nullptr;
  if (c == 'G') {
    vector = -1;
    if (r != nullptr && which >= 0) vector = r->vectors[static_cast<std::size_t>(which)];
    return;
  }
  if (c != 'P') return Unimplemented("SZOARR called with unimplemented option:", option, 5);
  if (r == nullptr || which < 0 || internal::Slot(vector) == nullptr) return;
  r->vectors[static_cast<std::size_t>(which)] = vector;
}

void SZOLEG(std::string_view option, std::span<char> legend) {
  GraphState& g = graph;
  GraphCurveRecord* r = g.currentCurve >= 1 ? &g.curves[static_cast<std::size_t>(g.currentCurve - 1)] : nullptr;
  const char c = First(option);
  if (c == 'G') {
    Text(legend, "");
    if (r != nullptr) Text(legend, r->legend.view());
    return;
  }
  if (c != 'P') return Unimplemented("SZOLEG called with unimplemented option:", option, 5);
  if (r != nullptr) r->legend.assign(Cut(std::string_view(legend.data(), legend.size()), 60));
}
void SZOLEG(std::string_view option, std::string_view legend) {
  std::string t(legend);
  SZOLEG(option, std::span<char>(t));
}

}  // namespace skizra
