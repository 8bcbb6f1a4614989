// Diagrams through the real drivers: the exact words a curve leaves in the
// command store, and whole diagrams written as PostScript and rendered to
// PNG pictures for a person to look at where ghostscript is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "krux/diagram.h"
#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"
#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Drivers;
using drivers_test::StoredWords;

// Diagram settings outlive a single test, so they are reset for each one, and the clock stands
// still so that no output depends on the time of the run.
class Diagrams : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    krux::KrxDiagramResetForTest();
    krux::krxSys.clock = [] { return std::time_t{0}; };
  }
};

// The third y value, 1.0e30, counts as undefined. The curve must break there: a move and a draw
// for the points 1 and 2, then a new move and a draw for 4 and 5, with nothing stored for 3.
TEST_F(Diagrams, CurveWithAnUndefinedValueInTheCommandStore) {
  const std::string path = TempFile("curve.krx");
  krux::KRXPFO(8, path);
  krux::NITDEV(8);
  krux::DEFAX(0, 10, 1, 1);
  krux::DEFAX(0, 10, 1, 2);
  krux::BGNPIC(1);
  const float x[] = {1, 2, 3, 4, 5}, y[] = {1, 2, 1.0e30f, 4, 5};
  krux::PLOTAB(x, y, 5, 1);
  krux::PLOTAB(x, y, 5, -1);  // stores nothing
  krux::ENDPIC();
  krux::RLSDEV(8);
  const std::vector<std::int32_t> w = StoredWords(path);
  std::vector<std::size_t> points;
  // 1045 begins a move and 1077 a draw, each followed by two coordinates. Stepping over those
  // keeps their bits from being taken for command words.
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] == 1045 || w[i] == 1077) points.push_back(i), i += 2;
  }
  // An axis from 0 to 10 covers 0.15 to 0.85 of the page, 0.07 for each unit: 1 gives 0.15 + 0.07
  // = 0.22 and 4 gives 0.15 + 0.28 = 0.43. Both axes have the same range and y equals x, so one
  // number serves for both coordinates.
  const struct {
    std::int32_t word;
    float at;
  } want[] = {{1045, 0.22f}, {1077, 0.29f}, {1045, 0.43f}, {1077, 0.50f}};
  ASSERT_EQ(points.size(), std::size(want));
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(w[points[k]], want[k].word) << k;
    EXPECT_NEAR(std::bit_cast<float>(w[points[k] + 1]), want[k].at, 1e-6f) << k;
    EXPECT_NEAR(std::bit_cast<float>(w[points[k] + 2]), want[k].at, 1e-6f) << k;
  }
  EXPECT_EQ(Out(), "");
  std::remove(path.c_str());
}

// PostScript diagrams rendered to PNG.
class DiagramPictures : public Diagrams {
 protected:
  // Draws one picture on the PostScript device and renders it to NAME.png
  // in the temporary folder; the picture and its PostScript stay there to
  // be looked at where the test finds them wrong.
  void Draw(const std::string& name, const std::function<void()>& draw) {
    const std::string eps = testing::TempDir() + "krux_diagram_" + kvtest::RunTag() + "_" + name + ".eps";
    const std::string png = testing::TempDir() + "krux_diagram_" + kvtest::RunTag() + "_" + name + ".png";
    // Cleans up on every way out of Draw, including an early return, but keeps both files once the
    // test has failed. It holds references, so it has to be declared after the two names.
    struct Made {
      const std::string& eps;
      const std::string& png;
      ~Made() {
        if (::testing::Test::HasFailure()) return;
        std::remove(eps.c_str());
        std::remove(png.c_str());
      }
    } goes{eps, png};
    // Here the call yields an open file, which is handed to the device as its first option. Draw
    // stays its owner and closes it only after RLSDEV, when the device has finished with it.
    const int fd = krux::KRXPFO(90, eps);
    ASSERT_GE(fd, 0);
    // Colour, on portrait A4.
    const std::int32_t options[4] = {fd, 0, 1, 1};
    krux::NITOPT(options, 4);
    krux::NITDEV(90);
    krux::BGNPIC(1);
    draw();
    krux::ENDPIC();
    krux::RLSDEV(90);
    krux::KrxFileClose(fd);
    EXPECT_EQ(Out(), "");
    KV_NEED_READER("gs");
    const std::string log = eps + ".log";
    // Both output streams go to the log, because error lines are looked for there as well as in
    // the exit status. At 90 dots per inch an A4 page comes to about 744 by 1053 pixels.
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -sDEVICE=png16m -r90 -sOutputFile='" + png +
                            "' '" + eps + "' >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(drivers_test::ErrorLines(ss.str()), std::vector<std::string>{}) << ss.str();
    std::ifstream made(png, std::ios::binary);
    EXPECT_TRUE(made.good()) << png;
    std::remove(log.c_str());
  }
};

TEST_F(DiagramPictures, GraphWithLabelsGridAndLegend) {
  Draw("graph", [] {
    krux::CSIZES(0.012f, 0.02f);
    krux::DEFPAG(0.2f, 0.9f, 1);
    krux::DEFPAG(0.2f, 0.9f, 2);
    krux::DEFAX(0, 10, 2, 1);
    krux::DEFAX(-1, 1, 0.5f, 2);
    krux::AXIS(1, 1);
    krux::AXALAB();
    krux::AXTIT("Time (s)");
    krux::AXIS(1, -1);
    krux::AXIS(1, 2);
    // The labels of the second axis are drawn turned by -90 degrees. The rotation stays in force
    // until it is changed, so it is set back before the title.
    krux::CROTAD(-90);
    krux::AXALAB();
    krux::CROTAD(0);
    krux::AXTIT("Load (MN)");
    // Axis 2 was the last one drawn, so axis 1 has to be selected again before its grid.
    krux::SELAX(1);
    krux::AXGRD(2, 3);
    krux::SELAX(2);
    krux::AXGRD(1, 3);
    std::array<float, 41> x{}, s{}, c{};
    // 41 points 0.25 apart run from 0 to 10, the whole first axis. Point 20 lies at x = 5, where
    // the cosine is undefined; the legend text names that gap.
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] = 0.25f * static_cast<float>(i);
      s[i] = 0.8f * std::sin(x[i]);
      c[i] = i == 20 ? 1.0e30f : 0.6f * std::cos(x[i]);
    }
    krux::PLOTAB(x, s, 41, 1);
    krux::PLOTAB(x, c, 41, 4);
    krux::PLOMAR(std::span<const float>(x).subspan(0, 41), c, 41, 2);
    krux::LINE(0.62f, 0.86f, 0);
    krux::TABLEG(1, -1, "Sine");
    krux::TABLEG(4, 2, "Cosine, gap at 5 s");
  });
}

TEST_F(DiagramPictures, HatchedBarChart) {
  Draw("bars", [] {
    krux::CSIZES(0.012f, 0.02f);
    krux::DEFAX(0, 6, 1, 1);
    krux::DEFAX(0, 50, 10, 2);
    krux::AXIS(1, 1);
    krux::AXANOT("CEN", 1);
    krux::AXALAB();
    krux::AXIS(1, 2);
    krux::CROTAD(-90);
    krux::AXALAB();
    krux::CROTAD(0);
    const float p[] = {1, 2, 3, 4, 5}, zero[] = {0, 0, 0, 0, 0};
    const float wave[] = {12, 30, 44, 25, 8}, wind[] = {20, 36, 49, 31, 1.0e30f};
    // The two sets lie 0.2 to either side of 1 to 5, so each pair of bars stands side by side
    // around a whole number. The fifth wind value is undefined.
    const float left[] = {0.8f, 1.8f, 2.8f, 3.8f, 4.8f}, right[] = {1.2f, 2.2f, 3.2f, 4.2f, 5.2f};
    krux::HACBAR(left, zero, wave, 5, 0.35f, 45, 1);
    krux::HACREP(1, 0, 1, 0);
    krux::HACBAR(right, zero, wind, 5, 0.35f, 0, 1);
    krux::HACREP(1, 0, 0, 0);
    krux::SELAX(2);
    krux::AXGRD(1, 3);
    (void)p;
    krux::LINE(0.2f, 0.8f, 0);
    krux::BARLEG(0, 45, "Wave load");
    // The second set was drawn with this setting and then put back, so its legend entry needs it
    // again, together with the same angle 0.
    krux::HACREP(1, 0, 1, 0);
    krux::BARLEG(0, 0, "Wave and wind");
    krux::HACREP(1, 0, 0, 0);
  });
}

TEST_F(DiagramPictures, PieWithInsideAndOutsideLabels) {
  Draw("pie", [] {
    krux::CSIZES(0.011f, 0.018f);
    krux::DEFPIE(0.5f, 0.5f, 0.25f);
    // The masses add up to 100, so each value is also its percentage.
    const float mass[] = {46, 27, 15, 6, 4, 2};
    krux::PIEDEF(mass, 6);
    const std::int32_t on[] = {1};
    krux::PIESET("SUM", on, {});
    krux::PIEDEF(mass, 6);
    const char* names[] = {"Jacket", "Deck", "Piles", "Risers", "Conductors", "Appurtenances"};
    for (int i = 1; i <= 6; ++i) {
      // Odd segments are hatched at 30, 90 and 150 degrees. Even ones are filled with colour
      // indices 2, 3 and 4, and the index returns to 1 after each so that what follows is not
      // drawn in the fill colour.
      if (i % 2 == 1) {
        krux::HACSEG(i, names[i - 1], 30.0f * static_cast<float>(i));
      } else {
        krux::COTIND(i / 2 + 1);
        krux::FILSEG(i, names[i - 1], 1);
        krux::COTIND(1);
      }
    }
  });
}

// A bump over 1..3 in x and y with a hole of undefined values behind it.
constexpr int kBump = 25;
// The matrix is stored with x running fastest, element (i, j) at i + j * n. The peak is 1 at i = j
// = 12, where x = y = 2, and the corners fall to exp(-8), about 0.0003.
std::vector<float> BumpMatrix() {
  constexpr int n = kBump;
  std::vector<float> z(n * n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const float x = 1.0f + 2.0f * static_cast<float>(i) / (n - 1);
      const float y = 1.0f + 2.0f * static_cast<float>(j) / (n - 1);
      const float r2 = (x - 2.0f) * (x - 2.0f) + (y - 2.0f) * (y - 2.0f);
      z[static_cast<std::size_t>(i + j * n)] = std::exp(-4.0f * r2);
    }
  }
  // The hole is at y = 2.5 and x = 2.5 and 2.58, on the slope, where the bump would be about 0.14
  // and 0.12.
  z[static_cast<std::size_t>(18 + 18 * n)] = 1.0e30f;
  z[static_cast<std::size_t>(19 + 18 * n)] = 1.0e30f;
  return z;
}

TEST_F(DiagramPictures, BumpWithHiddenLines) {
  Draw("bump", [] {
    constexpr int n = kBump;
    std::vector<float> z = BumpMatrix();
    // One word for every 16 matrix points, rounded up: (625 + 15) / 16 = 40. The same array goes
    // to PLOMA3 and then to M3GRID, so it must stay alive and untouched between them.
    std::vector<std::int32_t> iw((n * n + 15) / 16);
    krux::VUAND(30, 35, 0);
    krux::PLOMA3(z, n, n, 1, 3, 1, 3, iw, static_cast<int>(iw.size()));
    krux::CSIZES(0.01f, 0.016f);
    krux::M3GRID(32, 0, 0, 5, 0, 0, z, n, iw);
    const char* titles[] = {"x (m)", "y (m)", "Pressure"};
    for (int axis = 1; axis <= 3; ++axis) {
      krux::AXIS3(axis);
      krux::AXALAB();
      krux::AXTIT(titles[axis - 1]);
    }
  });
}

TEST_F(DiagramPictures, ContoursOfTheBump) {
  Draw("contours", [] {
    const std::vector<float> z = BumpMatrix();
    krux::CSIZES(0.008f, 0.014f);
    krux::PLOREC(0.15f, 0.85f, 0.15f, 0.85f, 1);
    std::vector<std::int32_t> iw(4000);
    // Levels 0.1 to 0.9 all lie below the peak of 1. The widest ring, at 0.1, has a radius of
    // about 0.76 and so stays inside the square, whose sides are 1 away from the centre.
    krux::PLOCON(z, kBump, kBump, 0.1f, 0.9f, 0.1f, 1, iw, static_cast<int>(iw.size()));
  });
}

}  // namespace
