// The limits of material and section data: a sound vector of every kind
// passes, and each limit refuses its field with the value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kolvanter/src/access/physical.h"

namespace {

namespace access = kolvanter::access;

// FAULT as "field value rule", "" for none.
std::string Said(const std::optional<access::PropertyFault>& fault) {
  return fault ? access::FaultText(*fault) : std::string();
}

TEST(PhysicalLimits, Materials) {
  struct Case {
    std::vector<float> pro;
    std::string said;
  };
  const Case cases[] = {
      {{2.1e11f, 0.3f, 7850, 0, 1.2e-5f, 3.55e8f, 0}, ""},
      // An older record of six entries, a negative thermal expansion.
      {{2.1e11f, 0.3f, 7850, 0, -1.0e-6f, 3.55e8f}, ""},
      {{2.1e11f, 0.5f, 7850, 0, 1.2e-5f, 3.55e8f, 4.9e8f}, ""},
      {{2.1e11f, -0.999f, 0, 0, 1.2e-5f, 3.55e8f, 0}, ""},
      {{0, 0.3f, 7850, 0, 1.2e-5f, 3.55e8f, 0}, "Young's modulus 0.000E+00 must be greater than 0"},
      {{2.1e11f, 0.51f, 7850, 0, 1.2e-5f, 3.55e8f, 0},
       "Poisson's ratio 5.100E-01 must be greater than -1 and at most 0.5"},
      {{2.1e11f, 0.3f, 7850, -0.02f, 1.2e-5f, 3.55e8f, 0}, "specific damping -2.000E-02 must not be negative"},
      {{2.1e11f, 0.3f, 7850, 0, 1.2e-5f, -1.0f, 0}, "yield strength -1.000E+00 must be greater than 0"},
      // The first fault is told.
      {{-1.0f, 0.3f, -1.0f, 0, 1.2e-5f, -1.0f, 0}, "Young's modulus -1.000E+00 must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EQ(Said(access::MaterialFault(c.pro)), c.said);
  }
}

TEST(PhysicalLimits, SectionGeometries) {
  struct Case {
    std::string_view type;
    std::vector<float> geo;
    std::string said;
  };
  const Case cases[] = {
      // Pipe: inner diameter, diameter, wall; the solid bar is the limit.
      {"GPIPE", {0.9f, 1.0f, 0.05f, 1, 1}, ""},
      {"GPIPE", {0.0f, 1.0f, 0.5f, 1, 1}, ""},
      {"GPIPE", {-0.2f, 1.0f, 0.6f, 1, 1}, "wall thickness 6.000E-01 must not exceed half the diameter"},
      // Symmetric I as the command stores it and as a results file holds
      // it: height, web, top width and flange, bottom width and flange.
      {"GIORHR", {0.5f, 0.02f, 0.3f, 0.03f, 0.3f, 0.03f, 1, 1, 0, 0}, ""},
      // Flanges that take the whole height leave no web.
      {"GIORH", {0.5f, 0.02f, 0.3f, 0.25f, 0.2f, 0.25f, 1, 1}, "flange thicknesses 5.000E-01 must be less than the height"},
      {"GIORHR", {0.5f, 0.02f, 0.3f, 0.03f, 0.0f, 0.03f, 1, 1, 0, 0},
       "bottom flange width 0.000E+00 must be greater than 0"},
      // Unsymmetric I: height, web, top width, offset, top flange, bottom
      // width, offset, bottom flange.
      {"GUSYI", {0.6f, 0.015f, 0.3f, -0.05f, 0.025f, 0.4f, 0.05f, 0.03f, 1, 1}, ""},
      {"GUSYI", {0.6f, 0.015f, 0.3f, 0.0f, -0.025f, 0.4f, 0.0f, 0.03f, 1, 1},
       "top flange thickness -2.500E-02 must be greater than 0"},
      // Channel (two flanges), angle and T ring (one each).
      {"GCHANR", {0.3f, 0.01f, 0.1f, 0.015f, 1, 1, 0, 0, 0}, ""},
      {"GCHAN", {0.3f, 0.01f, 0.1f, 0.15f, 1, 1}, "flange thicknesses 3.000E-01 must be less than the height"},
      {"GLSECR", {0.2f, 0.02f, 0.15f, 0.02f, 1, 1, 1, 0}, ""},
      {"GLSEC", {0.2f, 0.02f, -0.15f, 0.02f, 1, 1}, ""},
      {"GLSEC", {0.2f, 0.02f, 0.15f, 0.2f, 1, 1}, "flange thickness 2.000E-01 must be less than the height"},
      {"GRINGT", {0.3f, 0.012f, 0.15f, 0.02f, 1, 1}, ""},
      {"GRINGT", {0.3f, 0.012f, 0.15f, 0.3f, 1, 1}, "flange thicknesses 3.000E-01 must be less than the height"},
      {"GRINGF", {0.3f, 0.02f, 1, 1}, ""},
      {"GRINGF", {0.3f, -0.02f, 1, 1}, "thickness -2.000E-02 must be greater than 0"},
      // Box: height, web, bottom and top flange, width.
      {"GBOX", {0.5f, 0.02f, 0.03f, 0.025f, 0.3f, 1, 1}, ""},
      {"GBOX", {0.5f, 0.02f, 0.3f, 0.2f, 0.3f, 1, 1}, "flange thicknesses 5.000E-01 must be less than the height"},
      {"GBOX", {0.5f, 0.15f, 0.03f, 0.025f, 0.3f, 1, 1}, "web thicknesses 3.000E-01 must be less than the width"},
      // Bar: a triangle is still a bar.
      {"GBARM", {0.5f, 0.0f, 0.3f, 1, 1}, ""},
      {"GBARM", {0.5f, 0.0f, 0.0f, 1, 1}, "top and bottom width 0.000E+00 must be greater than 0"},
      {"GBARM", {0.5f, -0.1f, 0.3f, 1, 1}, "top width -1.000E-01 must not be negative"},
      // A type without geometry, and a short vector.
      {"GTONP", {-1.0f}, ""},
      {"GPIPE", {0.9f, 1.0f}, "wall thickness 0.000E+00 must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.said);
    EXPECT_EQ(Said(access::SectionFault(c.type, c.geo)), c.said);
  }
}

TEST(PhysicalLimits, GeneralSectionProperties) {
  // Area, torsion constant, Iy, Iz, Iyz, Wt, Wy, Wz, shear areas, ...
  std::vector<float> pro = {0, 0.5f, 1.5f, 2.5f, 3.5f, -0.1f, 0.1f, 0.2f, 0.3f, 0.4f, 0.45f, -1, 1, 0.6f, 0.7f};
  EXPECT_EQ(Said(access::SectionPropertyFault(pro)), "");
  pro[4] = 0.0f;
  EXPECT_EQ(Said(access::SectionPropertyFault(pro)), "second moment Iz 0.000E+00 must be greater than 0");
  pro[4] = 3.5f;
  pro[9] = -0.4f;
  EXPECT_EQ(Said(access::SectionPropertyFault(pro)), "shear area y -4.000E-01 must not be negative");
}

}  // namespace
