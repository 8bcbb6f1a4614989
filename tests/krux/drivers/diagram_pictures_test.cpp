// Diagrams through the real drivers: the exact words a curve leaves in the
// command store, and whole diagrams written as PostScript and rendered to
// PNG pictures for a person to look at where ghostscript is installed.
#include <gtest/gtest.h>

#include <cmath>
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

class Diagrams : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    krux::KrxDiagramResetForTest();
    krux::krxSys.clock = [] { return std::time_t{0}; };
  }
};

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
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] == 1045 || w[i] == 1077) points.push_back(i), i += 2;
  }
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
  static bool HaveGhostscript() { return std::system("command -v gs >/dev/null 2>&1") == 0; }
  // Draws one picture on the PostScript device and renders it to NAME.png
  // in the test folder; the PNG stays there to be looked at.
  void Draw(const std::string& name, const std::function<void()>& draw) {
    const std::string eps = testing::TempDir() + "krux_diagram_" + name + ".eps";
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
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (gs) is not installed: " << name << " is not rendered";
    const std::string png = testing::TempDir() + "krux_diagram_" + name + ".png";
    const std::string log = eps + ".log";
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r60 -sOutputFile='" + png +
                            "' '" + eps + "' >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str().find("Error"), std::string::npos) << ss.str();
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
    krux::CROTAD(-90);
    krux::AXALAB();
    krux::CROTAD(0);
    krux::AXTIT("Load (MN)");
    krux::SELAX(1);
    krux::AXGRD(2, 3);
    krux::SELAX(2);
    krux::AXGRD(1, 3);
    std::array<float, 41> x{}, s{}, c{};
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

}  // namespace
