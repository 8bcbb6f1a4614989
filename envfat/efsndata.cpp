// The built-in SN curves: the published source values, transcribed once,
// group by group in the order of writing.
#include "envfat/efsndata.h"

namespace sealb {
namespace {

// Older groups.  Columns: name, group, description, M0, S0, logN0, M1, Sp,
// logNp, reference thickness, cutoff thickness, exponent, SLK.
constexpr SnSource1 kLibrary1[] = {
    {"RYX-X", "LIBRARY-RYXOLD", "Ryxmark X-curve", 4.1f, 3.4E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.4f},

    {"NS-B-SEA", "LIBRARY-NS", "NS 3472 B-curve sea cathodic", 4, 4.7437E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.1821f},
    {"NS-C-SEA", "LIBRARY-NS", "NS 3472 C-curve sea cathodic", 3.5f, 3.3221E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2041f},
    {"NS-D-SEA", "LIBRARY-NS", "NS 3472 D-curve sea cathodic", 3, 1.9659E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2095f},
    {"NS-E-SEA", "LIBRARY-NS", "NS 3472 E-curve sea cathodic", 3, 1.7299E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2509f},
    {"NS-F-SEA", "LIBRARY-NS", "NS 3472 F-curve sea cathodic", 3, 1.4671E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2183f},
    {"NS-F2-SE", "LIBRARY-NS", "NS 3472 F2-curve sea cathodic", 3, 1.2914E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2279f},
    {"NS-G-SEA", "LIBRARY-NS", "NS 3472 G-curve sea cathodic", 3, 1.0738E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.1793f},
    {"NS-T-SEA", "LIBRARY-NS", "NS 3472 T-curve sea cathodic", 3, 1.939E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2484f},
    {"NS-W-SEA", "LIBRARY-NS", "NS 3472 W-curve sea cathodic", 3, 9.233E6f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.1846f},

    {"API-X", "LIBRARY-API", "API X-curve", 4.38f, 3.5E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0.2838f},
    {"API-XP", "LIBRARY-API", "API XP-curve", 3.74f, 2.3E7f, 8.30103f, 0, 0, 0, 0, 0, 0, 0},

    {"NO-B1-S", "LIBRARY-NORSOK", "NORSOK curve B1 sea cathodic", 3, 1.483E8f, 6, 5, 5.904E7f, 8, 0, 0, 0, 0},
    {"NO-B2-S", "LIBRARY-NORSOK", "NORSOK curve B2 sea cathodic", 3, 1.2976E8f, 6, 5, 5.166E7f, 8, 0, 0, 0, 0},
    {"NO-C-S", "LIBRARY-NORSOK", "NORSOK curve C sea cathodic", 3, 1.1586E8f, 6, 5, 4.612E7f, 8, 0.025f, 0.025f, 0.15f, 0},
    {"NO-C1-S", "LIBRARY-NORSOK", "NORSOK curve C1 sea cathodic", 3, 1.0381E8f, 6, 5, 4.133E7f, 8, 0.025f, 0.025f, 0.15f, 0},
    {"NO-C2-S", "LIBRARY-NORSOK", "NORSOK curve C2 sea cathodic", 3, 9.268E7f, 6, 5, 3.69E7f, 8, 0.025f, 0.025f, 0.15f, 0},
    {"NO-D-S", "LIBRARY-NORSOK", "NORSOK curve D sea cathodic", 3, 8.341E7f, 6, 5, 3.321E7f, 8, 0.025f, 0.025f, 0.2f, 0},
    {"NO-E-S", "LIBRARY-NORSOK", "NORSOK curve E sea cathodic", 3, 7.414E7f, 6, 5, 2.952E7f, 8, 0.025f, 0.025f, 0.2f, 0},
    {"NO-F-S", "LIBRARY-NORSOK", "NORSOK curve F sea cathodic", 3, 6.58E7f, 6, 5, 2.62E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-F1-S", "LIBRARY-NORSOK", "NORSOK curve F1 sea cathodic", 3, 5.839E7f, 6, 5, 2.324E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-F3-S", "LIBRARY-NORSOK", "NORSOK curve F3 sea cathodic", 3, 5.191E7f, 6, 5, 2.066E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-G-S", "LIBRARY-NORSOK", "NORSOK curve G sea cathodic", 3, 4.634E7f, 6, 5, 1.845E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-W1-S", "LIBRARY-NORSOK", "NORSOK curve W1 sea cathodic", 3, 4.171E7f, 6, 5, 1.661E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-W2-S", "LIBRARY-NORSOK", "NORSOK curve W2 sea cathodic", 3, 3.707E7f, 6, 5, 1.476E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-W3-S", "LIBRARY-NORSOK", "NORSOK curve W3 sea cathodic", 3, 3.336E7f, 6, 5, 1.328E7f, 8, 0.025f, 0.0249f, 0.25f, 0},
    {"NO-T-S", "LIBRARY-NORSOK", "NORSOK curve T sea cathodic", 3, 8.341E7f, 6, 5, 2.095E7f, 9, 0.032f, 0.032f, 0.25f, 0},

    {"HSE-T-IA", "LIBRARY-HSE", "HSE curve T in Air", 3, 6.7E7f, 7, 5, 4.221E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-T-FC", "LIBRARY-HSE", "HSE curve T sea FC", 3, 2.154E7f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-T-CP", "LIBRARY-HSE", "HSE curve T sea CP", 3, 9.5E7f, 6.242f, 5, 4.221E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-P-CP", "LIBRARY-HSE", "HSE curve P(D) sea CP", 3, 8.4E7f, 6.011f, 5, 3.368E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-E-CP", "LIBRARY-HSE", "HSE curve E (1.14P) sea CP", 3, 7.368E7f, 6.011f, 5, 2.955E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-F-CP", "LIBRARY-HSE", "HSE curve F (1.34P) sea CP", 3, 6.269E7f, 6.011f, 5, 2.514E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-F2CP", "LIBRARY-HSE", "HSE curve F2 (1.52P) sea CP", 3, 5.526E7f, 6.011f, 5, 2.216E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-G-CP", "LIBRARY-HSE", "HSE curve G (1.83P) sea CP", 3, 4.59E7f, 6.011f, 5, 1.841E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-W-CP", "LIBRARY-HSE", "HSE curve W (2.54P) sea CP", 3, 3.307E7f, 6.011f, 5, 1.326E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-C-CP", "LIBRARY-HSE", "HSE curve C (0.76P) sea CP", 3, 1.1053E8f, 6.011f, 5, 4.432E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-P-FC", "LIBRARY-HSE", "HSE curve P(D) sea FC", 3, 1.718E7f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-E-FC", "LIBRARY-HSE", "HSE curve E (1.14P) sea FC", 3, 1.507E7f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-F-FC", "LIBRARY-HSE", "HSE curve F (1.34P) sea FC", 3, 1.282E7f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-F2FC", "LIBRARY-HSE", "HSE curve F2 (1.52P) sea FC", 3, 1.13E7f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-G-FC", "LIBRARY-HSE", "HSE curve G (1.83P) sea FC", 3, 9.39E6f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-W-FC", "LIBRARY-HSE", "HSE curve W (2.54P) sea FC", 3, 6.76E6f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-C-FC", "LIBRARY-HSE", "HSE curve C (0.76P) sea FC", 3, 2.26E7f, 8, 3, 0, 0, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-P-IA", "LIBRARY-HSE", "HSE curve P(D) in Air", 3, 5.3E7f, 7, 5, 3.368E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-E-IA", "LIBRARY-HSE", "HSE curve E (1.14P) in Air", 3, 4.649E7f, 7, 5, 2.955E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-F-IA", "LIBRARY-HSE", "HSE curve F (1.34P) in Air", 3, 3.955E7f, 7, 5, 2.514E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-F2IA", "LIBRARY-HSE", "HSE curve F2 (1.52P) in Air", 3, 3.487E7f, 7, 5, 2.216E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-G-IA", "LIBRARY-HSE", "HSE curve G (1.83P) in Air", 3, 2.896E7f, 7, 5, 1.841E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-W-IA", "LIBRARY-HSE", "HSE curve W (2.54P) in Air", 3, 2.087E7f, 7, 5, 1.326E7f, 8, 0.016f, 0.016f, 0.3f, 0},
    {"HSE-C-IA", "LIBRARY-HSE", "HSE curve C (0.76P) in Air", 3, 6.974E7f, 7, 5, 4.432E7f, 8, 0.016f, 0.016f, 0.3f, 0},

    {"DOE-E", "LIBRARY-DOE", "DOE curve E in Air", 3, 4.696E7f, 7, 5, 2.963E7f, 8, 0.022f, 0.022f, 0.25f, 0},
    {"DOE-F", "LIBRARY-DOE", "DOE curve F in Air", 3, 4.682E7f, 7, 5, 2.5E7f, 8, 0.022f, 0.022f, 0.25f, 0},
    {"DOE-F2", "LIBRARY-DOE", "DOE curve F2 in Air", 3, 3.505E7f, 7, 5, 2.212E7f, 8, 0.022f, 0.022f, 0.25f, 0},
    {"DOE-T", "LIBRARY-DOE", "DOE curve T in Air", 3, 5.263E7f, 7, 5, 3.321E7f, 8, 0.032f, 0.032f, 0.25f, 0},

    {"ABS-T-A", "LIBRARY-ABS", "ABS curve T in Air", 3, 5.27E7f, 7, 5, 3.323E7f, 8, 0.032f, 0.022f, 0.25f, 0},
    {"ABS-T-FC", "LIBRARY-ABS", "ABS curve T sea FC", 3, 1.695E7f, 8, 3, 0, 0, 0.032f, 0.022f, 0.25f, 0},
    {"ABS-T-CP", "LIBRARY-ABS", "ABS curve T sea CP", 3, 7.45E7f, 6.248f, 5, 3.323E7f, 8, 0.032f, 0.022f, 0.25f, 0},
    {"ABS-B-A", "LIBRARY-ABS", "ABS curve B in Air", 4, 1.002E8f, 7, 6, 6.835E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-C-A", "LIBRARY-ABS", "ABS curve C in Air", 3.5f, 7.82E7f, 7, 5.5f, 5.146E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-D-A", "LIBRARY-ABS", "ABS curve D in Air", 3, 5.34E7f, 7, 5, 3.367E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-E-A", "LIBRARY-ABS", "ABS curve E in Air", 3, 4.7E7f, 7, 5, 2.967E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-F-A", "LIBRARY-ABS", "ABS curve F in Air", 3, 3.98E7f, 7, 5, 2.51E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-F2A", "LIBRARY-ABS", "ABS curve F2 in Air", 3, 3.5E7f, 7, 5, 2.211E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-G-A", "LIBRARY-ABS", "ABS curve G in Air", 3, 2.92E7f, 7, 5, 1.845E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-W-A", "LIBRARY-ABS", "ABS curve W in Air", 3, 2.52E7f, 7, 5, 1.591E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-B-CP", "LIBRARY-ABS", "ABS curve B, sea Cathodic Protection", 4, 1.585E8f, 5.806f, 6, 6.835E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-C-CP", "LIBRARY-ABS", "ABS curve C, sea Cathodic Protection", 3.5f, 1.237E8f, 5.908f, 5.5f, 5.146E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-D-CP", "LIBRARY-ABS", "ABS curve D, sea Cathodic Protection", 3, 8.44E7f, 6.004f, 5, 3.367E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-E-CP", "LIBRARY-ABS", "ABS curve E, sea Cathodic Protection", 3, 7.44E7f, 6.004f, 5, 2.967E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-F-CP", "LIBRARY-ABS", "ABS curve F, sea Cathodic Protection", 3, 6.29E7f, 6.004f, 5, 2.51E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-F2CP", "LIBRARY-ABS", "ABS curve F2, sea Cathodic Protection", 3, 5.54E7f, 6.004f, 5, 2.211E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-G-CP", "LIBRARY-ABS", "ABS curve G, sea Cathodic Protection", 3, 4.62E7f, 6.004f, 5, 1.845E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-W-CP", "LIBRARY-ABS", "ABS curve W, sea Cathodic Protection", 3, 3.98E7f, 6.004f, 5, 1.591E7f, 8, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-B-FC", "LIBRARY-ABS", "ABS curve B, sea Free Corrosion", 4, 4.285E7f, 8, 4, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-C-FC", "LIBRARY-ABS", "ABS curve C, sea Free Corrosion", 3.5f, 2.959E7f, 8, 3.5f, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-D-FC", "LIBRARY-ABS", "ABS curve D, sea Free Corrosion", 3, 1.718E7f, 8, 3, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-E-FC", "LIBRARY-ABS", "ABS curve E, sea Free Corrosion", 3, 1.514E7f, 8, 3, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-F-FC", "LIBRARY-ABS", "ABS curve F, sea Free Corrosion", 3, 1.281E7f, 8, 3, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-F2FC", "LIBRARY-ABS", "ABS curve F2, sea Free Corrosion", 3, 1.127E7f, 8, 3, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-G-FC", "LIBRARY-ABS", "ABS curve G, sea Free Corrosion", 3, 9.41E6f, 8, 3, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
    {"ABS-W-FC", "LIBRARY-ABS", "ABS curve W, sea Free Corrosion", 3, 8.11E6f, 8, 3, 0, 0, 0.022f, 0.0219f, 0.25f, 0},
};

// The fifteen classes of the 2010 group in the order of writing.  Columns:
// class, M0 of the air and cathodic-protection curves, logA0 air, logA0
// cathodic protection, logA1 of both, logA0 = logA1 free corrosion,
// thickness parameters.
constexpr SnClass2010 kClasses2010[] = {
    {"B1", 4, 15.117f, 14.917f, 17.146f, 12.436f, 0, 0, 0},
    {"B2", 4, 14.885f, 14.685f, 16.856f, 12.262f, 0, 0, 0},
    {"C", 3, 12.592f, 12.192f, 16.32f, 12.115f, 0.025f, 0.025f, 0.15f},
    {"C1", 3, 12.449f, 12.049f, 16.081f, 11.972f, 0.025f, 0.025f, 0.15f},
    {"C2", 3, 12.301f, 11.901f, 15.835f, 11.824f, 0.025f, 0.025f, 0.15f},
    {"D", 3, 12.164f, 11.764f, 15.606f, 11.687f, 0.025f, 0.025f, 0.2f},
    {"E", 3, 12.01f, 11.61f, 15.35f, 11.533f, 0.025f, 0.025f, 0.2f},
    {"F", 3, 11.855f, 11.455f, 15.091f, 11.378f, 0.025f, 0.025f, 0.25f},
    {"F1", 3, 11.699f, 11.299f, 14.832f, 11.222f, 0.025f, 0.025f, 0.25f},
    {"F3", 3, 11.546f, 11.146f, 14.576f, 11.068f, 0.025f, 0.025f, 0.25f},
    {"G", 3, 11.398f, 10.998f, 14.33f, 10.921f, 0.025f, 0.025f, 0.25f},
    {"W1", 3, 11.261f, 10.861f, 14.101f, 10.784f, 0.025f, 0.025f, 0.25f},
    {"W2", 3, 11.107f, 10.707f, 13.845f, 10.63f, 0.025f, 0.025f, 0.25f},
    {"W3", 3, 10.97f, 10.57f, 13.617f, 10.493f, 0.025f, 0.025f, 0.25f},
    {"T", 3, 12.164f, 11.764f, 15.606f, 11.687f, 0.032f, 0.032f, 0.25f},
};

// The last eight curves of the 2010 group.  Columns: name, description, M0,
// logN0, logA0, M1, logA1, thickness parameters.
constexpr SnSource2 kFurther2010[] = {
    {"RYX2010_HS-BMAIR", "HS-curve Base Material Air HS steel", 4.7f, 6.30103f, 17.446f, 0, 0, 0, 0, 0},
    {"RYX2010_HS-BMVAM", "BM HS steel. Variable Ampl. > 235MPa", 4.7f, 7, 17.77f, 4.7f, 17.77f, 0, 0, 0},
    {"RYX2010_HS-SEACP", "HS-curve Base Mater. HS steel Sea CP", 4.7f, 7, 17.446f, 4.7f, 17.446f, 0, 0, 0},
    {"RYX2010_UM-TC", "Pipe umbilicals thickness correction", 4, 7, 15.301f, 5, 17.376f, 0.001f, 0.001f, 0.25f},
    {"RYX2010_UM-BM", "Pipe umbilicals base material", 4, 7, 15.301f, 5, 17.376f, 0, 0, 0},
    {"RYX2010_CN-AIR", "C-curve cast nodes air", 3, 7, 12.592f, 5, 16.32f, 0.038f, 0.038f, 0.15f},
    {"RYX2010_CN-SEACP", "C-curve cast nodes sea cath. protect", 3, 6, 12.192f, 5, 16.32f, 0.038f, 0.038f, 0.15f},
    {"RYX2010_CN-SEAFC", "C-curve cast node sea free corrosion", 3, 7, 12.115f, 3, 12.115f, 0.038f, 0.038f, 0.15f},
};

}  // namespace

// EFSNL1 stores the rows in this order and stops at a name already taken, so the order decides
// which curves exist after a stop. FromOlder derives the intercepts: NO-D-S gets 6 + 3 *
// log10(8.341E7) = 29.764 and 8 + 5 * log10(3.321E7) = 45.606, and at S0 the second line gives
// logN 6.000 again, so a changed S0 or Sp must keep the two lines meeting. Group texts are matched
// exactly by EFSNLB and must begin with LIBRARY for SnBuiltIn. Descriptions have 45 characters at
// most, because the units text is written from column 46.
std::span<const SnSource1> SnLibrary1() { return kLibrary1; }
// EFSNL2 runs through the classes three times, for air, cathodic protection and free corrosion, so
// a new row adds three curves. M0 serves the first two; free corrosion takes slope 3 even for B1.
// The caller supplies the second slope 5 and the knee, logN 7 in air and 6 with protection.
// From2010 adds 6 * slope to change N/mm^2 into N/m^2: class D in air becomes 12.164 + 18 =
// 30.164, hence S0 = 10^((30.164 - 7) / 3) = 5.26E7. With prefix and suffix a two-letter class
// already fills the 16-character name; a third letter would be cut off the end.
std::span<const SnClass2010> SnClasses2010() { return kClasses2010; }
// Written after the curves of the classes, with name and description taken as they stand, so a
// name may have 16 characters and a description 37 before the units text covers it. M1 = 0 gives a
// horizontal tail: RYX2010_HS-BMAIR gets 17.446 + 6 * 4.7 = 45.646 and S0 = 10^((45.646 - 6.30103)
// / 4.7) = 2.35E8 N/m^2, which EFSNSG returns as the fatigue limit. M1 = M0 with equal intercepts
// lays the second line on the first, so the curve runs on without a limit. The rows have no
// standard deviation; the stored value stays 0.
std::span<const SnSource2> SnFurther2010() { return kFurther2010; }

}  // namespace sealb
