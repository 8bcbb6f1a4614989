// The independent readers of the plot files, each turning a plot file into
// a PNG picture that the tests read as a raster: Ghostscript for
// PostScript, poppler's pdftoppm for PDF, librsvg's rsvg-convert for SVG,
// LibreOffice for CGM, hp2xx for HP-GL; a PNG file is read as it is.  A
// reader that says anything, or fails, fails the check; one that is not
// installed skips the test, and fails it under CI (KV_NEED_READER).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/krux/drivers/drivers_fixture.h"

namespace e2e {

// The reader of a plot file, by its extension; empty for none.
inline std::string ReaderOf(const std::filesystem::path& plot) {
  const std::string ext = plot.extension().string();
  if (ext == ".PS") return "gs";
  if (ext == ".PDF") return "pdftoppm";
  if (ext == ".SVG") return "rsvg-convert";
  if (ext == ".CGM") return "soffice";
  if (ext == ".HPG2" || ext == ".HP70") return "hp2xx";
  return "";
}

// PLOT turned into the PNG picture PNG at DPI dots an inch (a PNG plot
// file is taken as it is): what the reader said, empty when it said
// nothing and succeeded.  PostScript is drawn on the whole A4 page it was
// made for; a CGM file as LibreOffice's presentation program shows it.
inline std::string RenderPlot(const std::filesystem::path& plot, const std::filesystem::path& png, int dpi) {
  const std::string in = "'" + plot.string() + "'";
  const std::string out = "'" + png.string() + "'";
  const std::string d = std::to_string(dpi);
  const std::string reader = ReaderOf(plot);
  std::string cmd;
  if (reader == "gs") {
    cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r" + d + " -sPAPERSIZE=a4 -sOutputFile=" + out + " " + in;
  } else if (reader == "pdftoppm") {
    std::string stem = png.string();
    stem.resize(stem.size() - png.extension().string().size());
    cmd = "pdftoppm -q -png -singlefile -r " + d + " " + in + " '" + stem + "'";
  } else if (reader == "rsvg-convert") {
    cmd = "rsvg-convert -b white --dpi-x " + d + " --dpi-y " + d + " -o " + out + " " + in;
  } else if (reader == "soffice") {
    // LibreOffice shows the metafile as a slide, written out as PDF (its
    // own pictures drop the thinnest lines) and drawn by pdftoppm.  It
    // names the PDF after the plot file, in the folder it is given, and
    // keeps its profile in a folder of the test.
    const std::filesystem::path folder = png.parent_path();
    const std::filesystem::path pdf = folder / (plot.stem().string() + ".pdf");
    std::string stem = png.string();
    stem.resize(stem.size() - png.extension().string().size());
    cmd = "timeout 120 soffice -env:UserInstallation=file://" + (folder / "office").string() +
          " --headless --convert-to pdf --outdir '" + folder.string() + "' " + in + " >/dev/null && pdftoppm -q -png -singlefile -r " +
          d + " '" + pdf.string() + "' '" + stem + "'";
  } else if (reader == "hp2xx") {
    cmd = "hp2xx -q -m png -d " + d + " -f " + out + " " + in;
  } else {
    cmd = "cp " + in + " " + out;
  }
  const drivers_test::ReaderRun run = drivers_test::RunReader(cmd);
  if (run.status != 0) return run.output + "(exit " + std::to_string(run.status) + ")";
  if (!std::filesystem::exists(png)) return "no picture " + png.string();
  return run.output;
}

}  // namespace e2e

// The plot file PLOT read by its reader into the raster PIC, through the
// PNG picture PNG at DPI dots an inch; the reader says nothing.
#define KV_READ_PLOT(plot, png, dpi, pic)                                          \
  do {                                                                             \
    const std::string reader_ = ::e2e::ReaderOf(plot);                             \
    if (!reader_.empty()) KV_NEED_READER(reader_);                                 \
    EXPECT_EQ(::e2e::RenderPlot((plot), (png), (dpi)), "") << (plot);              \
    (pic) = ::drivers_test::ReadPng((png).string());                               \
    ASSERT_FALSE((pic).empty()) << "the reader gave no picture of " << (plot);     \
  } while (false)
