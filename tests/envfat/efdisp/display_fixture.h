// Set-up of the curve display tests: the graph displays prepared on a
// drawing device that accepts drawing, the stores of SN curves and
// functions, and the read-back of a curve's points.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "envfat/efcmdint.h"
#include "envfat/efconv.h"
#include "envfat/efdisp/efdisp.h"
#include "skizra/src/devcat.h"
#include "skizra/src/drawing.h"
#include "skizra/src/szdis.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "tests/envfat/cmd_fixture.h"

namespace eftest {

using DisplayPoints = std::vector<std::array<float, 2>>;

// Starts each test from emptied drawing-library state and reads the results back out of that
// library's global records. SetUp resets the records, starts the library and lets EFDIGR begin a
// display. A test then stores curves or functions, calls a display routine, and reads the graph
// through Curves, Points, TextBox and the title helpers. Because the state is global, the helpers
// are static and TearDown repeats the resets. A derived fixture that wants no open display calls
// EndDrawing after this SetUp.
class EnvfatDisplayTest : public EnvfatCmdTest {
 protected:
  void SetUp() override {
    EnvfatCmdTest::SetUp();
    skizra::DrawingResetForTest();
    skizra::SzdisResetForTest();
    skizra::DevcatResetForTest();
    skizra::GraphResetForTest();
    sealb::EfDisplayResetForTest();
    sealb::EfConvResetForTest();
    StartDrawingLibrary();
    // The 9 makes the assertion fail if EFDIGR leaves the status untouched.
    std::int32_t st = 9;
    sealb::EFDIGR(st);
    ASSERT_EQ(st, 0);
    // The curve displays draw into the display that EFDIGR began: it stays
    // open for the drawings the tests call themselves.
  }
  void TearDown() override {
    // A test may have ended the drawing itself, which leaves drwknd at -1; ending it again here
    // would fail the assertion in EndDrawing.
    if (skizra::szdis.drwknd > 0) EndDrawing();
    skizra::DrawingResetForTest();
    skizra::SzdisResetForTest();
    skizra::DevcatResetForTest();
    skizra::GraphResetForTest();
    sealb::EfDisplayResetForTest();
    sealb::EfConvResetForTest();
    EnvfatCmdTest::TearDown();
  }
  bool WithLibrary() const override { return false; }

  // Ends the display and the drawing that the preparation left open.
  static void EndDrawing() {
    int st = 9;
    skizra::SZEDIS(st);
    skizra::SZEDRW(st);
    ASSERT_EQ(st, 0);
  }
  // The drawing library started as the program's start-up does.
  static void StartDrawingLibrary() {
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
  }

  // The assertion on rec leaves only this helper, not the calling test, so a failed store also
  // shows up later as a missing curve. A nonzero slk makes the curve stochastic: 0.2 with slope 3
  // adds a mean curve 10^(2 * 0.2 / 3) = 1.359 times higher.
  static void StoreCurve(std::string_view name, const std::vector<float>& par, float slk = 0.0f) {
    const sealb::cmd::Fld nam = sealb::cmd::Field("SNC.NAM");
    const std::int32_t rec = sealb::cmd::NewRecord(nam, sealb::cmd::Fld{}, 0);
    ASSERT_GT(rec, 0);
    sealb::cmd::PutText(nam, rec, name, 16);
    std::vector<float> p = par;
    // Short lists are filled with zeros to ten values, and a second slope of 0 means a flat end:
    // {3, 100, 7, 13} has its knee at 10^(13 - 3 * 2) = 1E7 cycles and no slope after it.
    p.resize(10, 0.0f);
    sealb::cmd::PutReals(sealb::cmd::Field("SNC.PAR"), rec, p);
    const sealb::cmd::Fld f = sealb::cmd::Field("SNC.SLK");
    float v = slk;
    DSRV01(JPUT, f.tab, rec, f.fld, v);
  }
  static void StoreFunction(std::string_view name, std::string_view type, const std::vector<float>& par,
                            const std::vector<float>& x = {}, const std::vector<float>& y = {}) {
    const sealb::cmd::Fld nam = sealb::cmd::Field("FUN.NAM"), fpar = sealb::cmd::Field("FUN.PAR");
    const std::int32_t rec = sealb::cmd::NewRecord(nam, fpar, static_cast<std::int32_t>(par.size()));
    ASSERT_GT(rec, 0);
    sealb::cmd::PutText(nam, rec, name, 8);
    sealb::cmd::PutText(sealb::cmd::Field("FUN.TYP"), rec, type, 16);
    sealb::cmd::PutTexts(sealb::cmd::Field("FUN.TXT"), rec, {"Display of " + std::string(name), "Omega", "S(omega)"},
                  72);
    sealb::cmd::PutReals(fpar, rec, par);
    // Without points the function exists but has nothing to draw, which the tests of uncalculated
    // spectra rely on.
    if (x.empty()) return;
    std::int32_t st = 0;
    sealb::EFWFUN(name, static_cast<std::int32_t>(x.size()), x, y, st);
    ASSERT_EQ(st, 0);
  }
  // Packs names into fixed-width fields: JON1 and JON2 at width 8 give 16 characters, the second
  // name starting at offset 8. Curve names take 16, function names 8. It hides the base class's
  // Names, so a derived fixture needs a using declaration to reach that one.
  static std::string Names(const std::vector<std::string>& names, std::size_t len) {
    std::string all;
    for (const std::string& n : names) all += strlib::Padded(n, len);
    return all;
  }
  // What the graph of "SEALB GRAPH" shows of one curve: its legend and the
  // keywords of its curve, line, marker and fill types.
  struct ShownCurve {
    std::string legend, type, line, marker, fill;
  };
  static int GraphNumber() {
    int kind = 0, number = 0, st = 0;
    skizra::SZWFND("GRAPH", "SEALB GRAPH", kind, number, st);
    // Falling back to 1 keeps the index in Graph at 0 or above when the display is not found.
    return st == 0 ? number : 1;
  }
  static const skizra::GraphRecord& Graph() {
    return skizra::graph.records[static_cast<std::size_t>(GraphNumber() - 1)];
  }
  static const skizra::SzGraphOptions& Options() { return skizra::Display(1, GraphNumber()).graph; }
  static std::vector<ShownCurve> Curves() {
    static constexpr std::string_view lines[] = {"DEFAULT", "BLANK", "SOLID", "END-POINTS", "DOTTED", "DASHED",
                                                 "DASH-DOT"};
    static constexpr std::string_view markers[] = {"DEFAULT", "NONE",   "DELTA",   "NABLA", "PLUS",
                                                   "CROSS",   "SQUARE", "DIAMOND", "CIRCLE"};
    static constexpr std::string_view fills[] = {"DEFAULT", "HOLLOW", "HATCHED", "SOLID"};
    const auto word = [](std::span<const std::string_view> table, int code) {
      // The tables begin at code -1, DEFAULT, so line code 1 reads entry 2, SOLID. A code outside
      // the table is returned as its number, to show in the failure text.
      const int at = code + 1;
      return at >= 0 && at < static_cast<int>(table.size()) ? std::string(table[static_cast<std::size_t>(at)])
                                                            : std::to_string(code);
    };
    std::vector<ShownCurve> v;
    const skizra::GraphRecord& g = Graph();
    for (int i = 0; i < g.count; ++i) {
      const skizra::GraphEntry& e = g.entries[static_cast<std::size_t>(i)];
      ShownCurve c;
      // The legend belongs to the curve, found by its number from 1, while line and marker types
      // go by position in the graph.
      c.legend = skizra::graph.curves[static_cast<std::size_t>(e.curve - 1)].legend.str();
      c.type = e.type == 1 ? "Points" : e.type == 2 ? "Histogram" : std::to_string(e.type);
      c.line = word(lines, Options().lineTypes[static_cast<std::size_t>(i)]);
      c.marker = word(markers, Options().markerTypes[static_cast<std::size_t>(i)]);
      c.fill = word(fills, e.fill);
      v.push_back(c);
    }
    return v;
  }
  static std::vector<std::string> TextBox() {
    std::vector<std::string> v;
    for (int i = 0; i < Graph().textLines; ++i) v.push_back(Graph().text[static_cast<std::size_t>(i)].str());
    return v;
  }
  static std::string AxisTitle(int axis) { return Options().axes[static_cast<std::size_t>(axis)].title.str(); }
  static std::string Title(int line) { return skizra::szdis.titles[static_cast<std::size_t>(line - 1)].str(); }
  // The points of curve record NUMBER (from 1), empty when there is none.
  static DisplayPoints Points(int number) {
    DisplayPoints p;
    // nextCurve is the number the next curve will get, so the last valid one is nextCurve - 1.
    if (number < 1 || number >= skizra::graph.nextCurve) return p;
    const auto& vectors = skizra::graph.curves[static_cast<std::size_t>(number - 1)].vectors;
    std::vector<float> x(static_cast<std::size_t>(skizra::SZGLEN(vectors[0]))), y(x.size());
    int nx = static_cast<int>(x.size()), ny = nx, st = 0;
    skizra::SZGVEC(vectors[0], 1, nx, x, st);
    skizra::SZGVEC(vectors[1], 1, ny, y, st);
    for (int i = 0; i < std::min(nx, ny); ++i) p.push_back({x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]});
    return p;
  }
  // The points of curve NUMBER, compared relative to each value.
  static void ExpectPoints(int number, const DisplayPoints& expected) {
    // The tolerance is 1e-4 of the expected value, but not below 1e-6, so that an expected 0 can
    // still match.
    const DisplayPoints got = Points(number);
    ASSERT_EQ(got.size(), expected.size()) << number;
    for (std::size_t i = 0; i < got.size(); ++i)
      for (std::size_t k = 0; k < 2; ++k)
        EXPECT_NEAR(got[i][k], expected[i][k], 1e-4f * std::max(1e-2f, std::fabs(expected[i][k])))
            << number << " point " << i << " coordinate " << k;
  }
  // The value of a text-box line, right-justified to column LAST.
  static float TextValue(const std::string& line, std::size_t first, std::size_t last) {
    // Columns count from 1: with first 8 and last 19 the line must be 19 long and end in a
    // nonblank, and the number is read from index 7, past the label. These are EXPECT checks
    // because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(line.size(), last) << line;
    EXPECT_NE(line.back(), ' ') << line;
    return std::stof(line.substr(first - 1));
  }
};

}  // namespace eftest
