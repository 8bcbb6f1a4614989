#include "skizra/src/graph.h"

#include <algorithm>

#include "startup/msg/notika.h"
#include "ui/tty/tty.h"

namespace skizra {
namespace {

// The curve-data pool holds at most this many vectors and values.
constexpr std::size_t kMaxVectors = 100, kMaxValues = 20000;

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

std::size_t PoolValues() {
  std::size_t n = 0;
  for (const auto& v : graph.vectors) n += v.size();
  return n;
}

int AxisIndex(std::string_view axis) {
  const std::string a = Trim(axis);
  return a == "X" ? 0 : a == "Y" ? 1 : 2;
}

GraphCurve* Curve(int number) {
  if (number < 1 || static_cast<std::size_t>(number) > graph.curves.size()) return nullptr;
  return &graph.curves[static_cast<std::size_t>(number - 1)];
}

}  // namespace

std::vector<std::array<float, 2>> GraphState::Points(int number) const {
  std::vector<std::array<float, 2>> p;
  if (number < 1 || static_cast<std::size_t>(number) > curves.size()) return p;
  const GraphCurve& c = curves[static_cast<std::size_t>(number - 1)];
  if (c.x < 1 || c.y < 1) return p;
  const std::vector<float>& x = vectors[static_cast<std::size_t>(c.x - 1)];
  const std::vector<float>& y = vectors[static_cast<std::size_t>(c.y - 1)];
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) p.push_back({x[i], y[i]});
  return p;
}

void GraphRecordClear() {
  graph.added.clear();
  graph.addedColours.clear();
  graph.text.clear();
  graph.axisTitles = {};
  graph.axisScales = {};
  graph.titles = {};
  graph.adjustment.clear();
}

int* GraphCurveColour(int curve) {
  for (std::size_t i = 0; i < graph.added.size(); ++i)
    if (graph.added[i] == curve) return &graph.addedColours[i];
  return nullptr;
}

void SZWVEC(int& number, int n, std::span<const float> values, int& status) {
  const std::size_t m = std::min(static_cast<std::size_t>(std::max(n, 0)), values.size());
  if (number >= 1) {
    if (static_cast<std::size_t>(number) > graph.vectors.size()) {
      status = 2;
      return;
    }
    graph.vectors[static_cast<std::size_t>(number - 1)].assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(m));
    status = 0;
    return;
  }
  if (graph.vectors.size() >= kMaxVectors || PoolValues() + m > kMaxValues) {
    status = 1;
    return;
  }
  graph.vectors.emplace_back(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(m));
  number = static_cast<int>(graph.vectors.size());
  status = 0;
}

void SZKVEC(int number) {
  if (number < 0) {
    graph.vectors.clear();
    return;
  }
  if (number >= 1 && static_cast<std::size_t>(number) <= graph.vectors.size())
    graph.vectors.erase(graph.vectors.begin() + (number - 1));
}

void SZWCRV(int x, int y, int z, int label, std::string_view legend, int& curve, int& status) {
  (void)z;
  (void)label;
  GraphCurve c;
  c.x = x;
  c.y = y;
  c.legend = Trim(legend);
  graph.curves.push_back(c);
  curve = static_cast<int>(graph.curves.size());
  status = 0;
}

void SZKCUR(int curve) {
  if (curve < 0) {
    graph.curves.clear();
    graph.added.clear();
    graph.addedColours.clear();
  }
}

void SZDCXY(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view curveType, int& xVector, int& yVector, int& curve, int& status) {
  status = 0;
  xVector = yVector = curve = -1;
  if (n <= 0) return;
  if (graph.curveStatus != 0) {
    status = graph.curveStatus;
    return;
  }
  int xv = 0, yv = 0;
  SZWVEC(xv, n, x, status);
  if (status == 0) SZWVEC(yv, n, y, status);
  if (status != 0) return;
  SZWCRV(xv, yv, 0, 0, legend, curve, status);
  if (status == 0) SZOCUR("PUT", curve, curveType, status);
  xVector = xv;
  yVector = yv;
}

void SZOCUR(std::string_view option, int curve, std::string_view curveType, int& status) {
  (void)option;
  GraphCurve* c = Curve(curve);
  if (c == nullptr) {
    status = 2;
    return;
  }
  c->type = Trim(curveType);
  graph.added.push_back(curve);
  graph.addedColours.push_back(-1);
  status = 0;
}

void SZOTYP(std::string_view option, std::string_view object, int curve, std::string_view type) {
  (void)option;
  GraphCurve* c = Curve(curve);
  if (c == nullptr) return;
  const std::string o = Trim(object);
  if (o == "Curve-Line") c->line = Trim(type);
  else if (o == "Curve-Marker") c->marker = Trim(type);
  else if (o == "Curve-Fill") c->fill = Trim(type);
}

void SZOPTX(std::string_view option, int n, std::span<const std::string> lines) {
  (void)option;
  graph.text.clear();
  for (std::size_t i = 0; i < std::min({static_cast<std::size_t>(std::max(n, 0)), lines.size(), std::size_t{20}}); ++i)
    graph.text.push_back(Trim(lines[i]));
}

void SZOATI(std::string_view option, std::string_view axis, std::string_view title) {
  (void)option;
  graph.axisTitles[static_cast<std::size_t>(AxisIndex(axis))] = Trim(title.substr(0, std::min<std::size_t>(title.size(), 60)));
}

void SZOTIT(std::string_view option, int line, std::string_view title) {
  (void)option;
  if (line < 1 || line > 8) return;
  graph.titles[static_cast<std::size_t>(line - 1)] = Trim(title.substr(0, std::min<std::size_t>(title.size(), 60)));
}

void SZOASP(std::string_view option, std::string_view axis, std::string_view value) {
  (void)option;
  graph.axisScales[static_cast<std::size_t>(AxisIndex(axis))] = Trim(value);
}

void SZOGAD(std::string_view option, std::string_view adjustment) {
  (void)option;
  graph.adjustment = Trim(adjustment);
}

void SZDGRA(int& status) {
  graph.calls.emplace_back("SZDGRA");
  if (!graph.scripted) {
    // Graphs are not drawn in this build: the display says so, and a run
    // from a command file ends with the status of a command not carried
    // out, rather than passing for a drawn graph.
    notika::MSGPUT("SZDGRA: not yet available");
    notika::MSGUSE(2);
    lorvix::LxTtyNoteFailure(2);
    status = 1;
    return;
  }
  status = graph.graphStatus;
  if (status == 0) ++graph.graphsDrawn;
}

void GraphResetForTest() {
  graph = GraphState{};
  graph.scripted = true;
}

}  // namespace skizra
