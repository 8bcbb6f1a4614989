// Golden pictures: a fixed set of displays of the sample jacket drawn from
// one command file into plot files, each turned into pixels by its own
// reader and compared with the picture kept in tests/e2e/data/pictures.
// The clock of the run is fixed (the fixed-clock library), so that the
// date and time in the headers do not change the pictures.
//
// A picture that differs from its kept one in more than a few pixels fails
// the test; the difference picture (the differing pixels red over the kept
// picture in grey) is written beside the plot file and named in the
// failure.  KV_WRITE_REFERENCE=1 keeps this run's pictures as the new kept
// ones, when a change of the pictures is meant.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string_view>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/readers.h"

namespace {

using e2e::Outcome;
namespace fs = std::filesystem;
namespace gfx = krux::gfx;

// Monday 1 June 2026, 12:00 UTC.
constexpr const char* kFixedClock = "1780315200";

const char* kSession =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "SELECT MEMBERS ONLY ALL ;\n"
    "SELECT JOINTS ONLY ALL ;\n"
    "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
    "SET DISPLAY DESTINATION FILE\n"
    "SET PLOT FILE-PREFIX ./\n"
    "SET DRAWING CHARACTERS HARDWARE\n"
    // The model with the member and joint names.
    "SET PLOT FILE-NAME NAMES\n"
    "DISPLAY LABEL ON OFF OFF ON OFF OFF OFF OFF OFF OFF\n"
    "DISPLAY MEMBER\n"
    "DISPLAY LABEL OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF\n"
    // The usage colours and their legend, in every format.
    "RUN YIELD-CHECK R1 'yield check'\n"
    "DEFINE PRESENTATION DISPLAY COLOR-CODING ON\n"
    "SET PLOT FILE-NAME USAGE\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT PDF\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT SVG\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT PNG\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT HPGL-2\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT HPGL-7550\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT CGM-BINARY\n"
    "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    "SET PLOT FORMAT POSTSCRIPT\n"
    // A member's moment diagram, a mode's shape, a punch display.
    "SET PLOT FILE-NAME MOMENT\n"
    "DISPLAY DIAGRAM 2 MZ RELATIVE 1.0\n"
    "SET PLOT FILE-NAME SHAPE\n"
    "DISPLAY SHAPE DEFORMED 3 RELATIVE 1.0 0.0 CUBIC\n"
    "RUN PUNCH-CHECK P1 'punch check'\n"
    "SET PLOT FILE-NAME PUNCH\n"
    "DISPLAY CODE-CHECK-RESULTS P1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n"
    // SN curves: one of three segments alone, three together.
    "CREATE SN-CURVE USER-3S USER 'three' 3 1E6 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 8 9\n"
    "SET PLOT FILE-NAME SN1\n"
    "DISPLAY SN-CURVE ONLY USER-3S ;\n"
    "SET PLOT FILE-NAME SN3\n"
    "DISPLAY SN-CURVE ONLY API-X RYX-X USER-3S ;\n"
    // The spreading function and the earthquake spectrum.
    "CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine power 4' COSINE-POWER 4\n"
    "SET PLOT FILE-NAME SPREAD\n"
    "DISPLAY WAVE-SPREADING-FUNCTION COS4 30\n"
    "CREATE EARTHQUAKE-SPECTRUM EQS1 'Design spectrum' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n"
    "SET PLOT FILE-NAME QUAKE\n"
    "DISPLAY EARTHQUAKE-SPECTRUM ONLY EQS1 ;\n"
    "EXIT\n";

// A raster made K times smaller, each pixel the mean of its K x K block.
gfx::Raster Shrunk(const gfx::Raster& r, int k) {
  if (k <= 1) return r;
  gfx::Raster s(r.width() / k, r.height() / k, gfx::kWhite);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          const gfx::Rgb c = r.at(k * x + i, k * y + j);
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
        }
      const int n = k * k;
      s.set(x, y, gfx::Rgb{static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                           static_cast<std::uint8_t>(sum[2] / n)});
    }
  return s;
}

// Whether two pixels differ by more than the readers' smoothing can make
// them differ.
bool Differ(gfx::Rgb a, gfx::Rgb b) {
  return std::abs(a.r - b.r) > 48 || std::abs(a.g - b.g) > 48 || std::abs(a.b - b.b) > 48;
}

class GoldenPictures : public e2e::ProgramTest {
 protected:
  // The sample jacket with two modes, and the session on it with the clock
  // fixed.
  Outcome Session() {
    std::string make = "cd '" + dir_.string() + "' && '" + MAKE_JACKET_EXE + "' --modes 2 '" +
                       (source_ / "examples/jacket.txt").string() + "' JACKET >/dev/null 2>&1";
    EXPECT_EQ(std::system(make.c_str()), 0);
    std::ofstream(dir_ / "session.jnl") << kSession;
    std::string cmd = "cd '" + dir_.string() + "' && env ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='";
    cmd += FIXCLOCK_LIB;
    cmd += "' KV_FIXCLOCK=";
    cmd += kFixedClock;
    cmd += " TZ=UTC ";
    cmd += LineCommand("/PREFIX=./ /NAME=T /STATUS=New /COMMAND-FILE=session.jnl /DISPLAY-DEVICE=DUMMY "
                       "/PLOT-COLOUR=ON /PLOT-FORMAT=POSTSCRIPT");
    cmd += " </dev/null >out.txt 2>&1";
    Outcome r;
    r.code = e2e::ExitCode(std::system(cmd.c_str()));
    r.out = e2e::Read(dir_ / "out.txt");
    return r;
  }

  // The picture PIC (of plot file PLOT) against the kept picture KEPT.
  void Compare(const gfx::Raster& pic, const fs::path& plot, const std::string& kept) {
    const fs::path file = source_ / "tests/e2e/data/pictures" / kept;
    const fs::path got = dir_ / ("got-" + kept);
    ASSERT_TRUE(pic.write(got.string()));
    if (const char* w = std::getenv("KV_WRITE_REFERENCE"); w != nullptr && std::string_view(w) == "1")
      fs::copy_file(got, file, fs::copy_options::overwrite_existing);
    const gfx::Raster ref = drivers_test::ReadPng(file.string());
    ASSERT_FALSE(ref.empty()) << "no kept picture " << file << " (KV_WRITE_REFERENCE=1 keeps this run's)";
    ASSERT_EQ(pic.width(), ref.width()) << kept;
    ASSERT_EQ(pic.height(), ref.height()) << kept;
    gfx::Raster diff(ref.width(), ref.height(), gfx::kWhite);
    int differ = 0;
    for (int y = 0; y < ref.height(); ++y)
      for (int x = 0; x < ref.width(); ++x) {
        const gfx::Rgb a = pic.at(x, y), b = ref.at(x, y);
        const auto grey = static_cast<std::uint8_t>(191 + (b.r + b.g + b.b) / 12);
        if (Differ(a, b)) ++differ;
        diff.set(x, y, Differ(a, b) ? gfx::Rgb{255, 0, 0} : gfx::Rgb{grey, grey, grey});
      }
    if (differ > ref.width() * ref.height() / 1000) {
      const fs::path d = dir_ / ("diff-" + kept);
      diff.write(d.string());
      ADD_FAILURE() << plot.filename() << ": " << differ << " pixels differ from " << file
                    << "; the difference picture is " << d;
    }
  }
};

TEST_F(GoldenPictures, EachDisplayLooksAsItsKeptPicture) {
  const Outcome r = Session();
  ASSERT_EQ(r.code, 0) << r.out;
  struct Case {
    std::string plot;  // the plot file
    int shrink;        // the reader's picture made smaller by
  };
  // The plot files at 50 dots an inch; the PNG file, drawn at 100, at
  // half its size.
  const Case cases[] = {
      {"NAMES.PS", 1},  {"USAGE.PS", 1},    {"USAGE.PDF", 1}, {"USAGE.SVG", 1}, {"USAGE.PNG", 2},
      {"USAGE.HPG2", 1}, {"USAGE.HP70", 1}, {"USAGE.CGM", 1}, {"MOMENT.PS", 1}, {"SHAPE.PS", 1},  {"PUNCH.PS", 1},
      {"SN1.PS", 1},    {"SN3.PS", 1},      {"SPREAD.PS", 1}, {"QUAKE.PS", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plot);
    const fs::path plot = dir_ / c.plot;
    ASSERT_TRUE(fs::exists(plot)) << r.out;
    std::string kept = c.plot;
    for (char& ch : kept) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::replace(kept.begin(), kept.end(), '.', '-');
    kept += ".png";
    gfx::Raster pic;
    KV_READ_PLOT(plot, dir_ / ("read-" + kept), 50, pic);
    Compare(Shrunk(pic, c.shrink), plot, kept);
  }
}

}  // namespace
