// An RGB picture as Ghostscript's raw pixmap device writes it, and the
// count of its pixels of a colour in a region.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {

struct Pixmap {
  int w = 0, h = 0;
  std::string rgb;
  bool Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The header's four items, with "#" comment lines between them.
    auto item = [&in]() {
      std::string t;
      while (in >> t && t[0] == '#') std::getline(in, t);
      return t;
    };
    const std::string magic = item();
    w = std::atoi(item().c_str());
    h = std::atoi(item().c_str());
    const int maxval = std::atoi(item().c_str());
    in.get();
    rgb.resize(static_cast<std::size_t>(3 * w * h));
    in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    return magic == "P6" && maxval == 255 && in.good();
  }
  // Pixels of the region X0..X1, Y0..Y1 (fractions of the width and the
  // height, from the top left) for which KEEP(r, g, b) holds.
  template <class F>
  int Count(float x0, float x1, float y0, float y1, F keep) const {
    int n = 0;
    const auto at = [](float f, int size) { return static_cast<int>(f * static_cast<float>(size)); };
    for (int y = at(y0, h); y < at(y1, h); ++y)
      for (int x = at(x0, w); x < at(x1, w); ++x) {
        const auto k = static_cast<std::size_t>(3 * (y * w + x));
        if (keep(static_cast<unsigned char>(rgb[k]), static_cast<unsigned char>(rgb[k + 1]),
                 static_cast<unsigned char>(rgb[k + 2])))
          ++n;
      }
    return n;
  }
};

// The plot file PS rendered by Ghostscript at 100 dots an inch on the
// whole A4 page it was drawn for (not cropped to its bounding box, so that
// positions on the page can be checked) as the raw pixmap PPM and read
// into PIC; whether both succeeded.
inline bool RenderPixmap(const std::filesystem::path& ps, const std::filesystem::path& ppm, Pixmap& pic) {
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r100 -sPAPERSIZE=a4 -sOutputFile='" +
                          ppm.string() + "' '" + ps.string() + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0 && pic.Read(ppm);
}

}  // namespace e2e
