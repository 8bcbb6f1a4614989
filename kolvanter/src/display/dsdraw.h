// The drawing calls of the model display.  Every drawing routine of the
// drawing library that the joint, member and diagram drawings use is
// reached through the one table `dsdraw`, so that a test can put a
// recorder in its place and read what would have been drawn.  The table
// holds the drawing library's routines of the same names (SZSELB, SZDELE,
// MEMD3D, LBLD3D, SZDSOL, SZDTUB, SZDTWS, SECOUT, KVDBED, SZOCOL, SZDLIN,
// SZDTXL, SZSTXA, SZ2TXT), the kernel's LINWID, the access layer's KVGRES
// and the element displacements that the program hands over.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kolvanter::display {

struct DrawCalls {
  // Label slot SLOT (0 the centre, n node n) of element PICK: N lines.
  void (*selb)(int pick, int slot, int n, std::span<const std::string_view> lines);
  // An element of TYPE: NV nodes, XYZ x, y, z per node.  Status 0, -1.
  void (*dele)(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type,
               int& status);
  // SZDELE with a line width of its own.
  void (*memd3d)(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type,
                 float width, int& status);
  // The joint symbol at P.
  void (*lbld3d)(std::span<const float, 3> p);
  void (*dsol)(int pick, std::span<const float, 2> x, std::span<const float, 2> y,
               std::span<const float, 2> z, float r, int& status);
  void (*dtub)(int pick, std::span<const float, 2> x, std::span<const float, 2> y,
               std::span<const float, 2> z, float r1, float r2, int& status);
  void (*dtws)(int pick, std::span<const float, 2> x, std::span<const float, 2> y,
               std::span<const float, 2> z, std::span<const float, 3> v, int np,
               std::span<const float> yp, std::span<const float> zp, std::span<const float> t,
               int& status);
  void (*secout)(std::string_view type, std::span<const float> g, float length, int& np,
                 std::span<float> yp, std::span<float> zp, std::span<float> t, int& status);
  void (*kvdbed)(int pick, std::span<const float, 2> x, std::span<const float, 2> y,
                 std::span<const float, 2> z, std::span<const float, 3> orient, float ra, float rb,
                 int np, std::span<const float> yp, std::span<const float> zp,
                 std::span<const float> t, std::string_view mode, std::span<const float, 2> xi,
                 std::span<const float, 12> d, float resolution, int& status);
  // The primitives and colours of the drawing library, and the kernel's
  // line width.
  void (*ocol)(std::string_view action, std::string_view object, int number, std::span<char> colour);
  void (*dlin)(int pick, std::span<const float, 2> x, std::span<const float, 2> y,
               std::span<const float, 2> z, int type, int& status);
  void (*dtxl)(int id, std::span<const float, 3> p, std::span<const std::string_view> lines, int n,
               int& status);
  void (*stxa)(std::span<const float, 6> p, int mode, float& angle, float hjust, float vjust,
               int multiLine);
  void (*txt2)(std::string_view text);
  void (*linwid)(float width);
  // The section forces of a load case at points of a member (the access
  // layer's KVGRES).
  void (*gres)(std::int32_t npos, std::span<const std::int32_t> ielm, std::span<const float> rpos,
               std::int32_t imem, std::int32_t ires, std::int32_t& ical, std::int32_t& icpx,
               std::span<char> name, std::span<float> rf, std::span<float> cf, std::int32_t& status);
  // The displacements of elements along a member, as SetElementDisplacements
  // (display.h) hands them over; none until then.
  void (*elmpos)(int npos, std::span<const std::int32_t> elem, std::span<const float> elen,
                 std::span<const float> xi, std::int32_t ires, std::int32_t kind, std::string_view axes,
                 std::string_view defkind, std::span<const float> cos, std::int32_t& ical, std::int32_t& icpx,
                 std::span<char> lcname, std::span<float> d, std::span<float> w, std::int32_t& status);
};

// The calls as the program makes them.
DrawCalls DefaultDrawCalls();
inline DrawCalls dsdraw = DefaultDrawCalls();
inline void DrawCallsResetForTest() { dsdraw = DefaultDrawCalls(); }

}  // namespace kolvanter::display
