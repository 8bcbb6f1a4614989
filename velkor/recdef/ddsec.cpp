// The cross-section records, the analysis-type and result-parameter texts
// and the version record of the data definitions.
#include <array>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/recdef/recdef.h"

namespace recdef {

namespace {

// One value slot of a section record. The position in its array matters: DDSECD and DDSECA hand
// the slots out by index, so reordering an array changes what callers receive, and the name,
// description, kind and second code found at one index belong together.
struct Field {
  std::string_view name;
  std::string_view desc;
  // Copied unchanged into KINDS by DDSECA; no routine here branches on it. 0 occurs just in kVoid,
  // 3 on the shear area factors and 4 on the integration point counts.
  int kind;
  // Zero, or the 1-based position of an earlier field of the same record. In kIorh, BB holds 3 and
  // the third field is BT, while TB holds 4 and the fourth is TT. Inserting a field ahead of such
  // a target means renumbering these codes.
  int second;
};

// Ties a record name to its texts and its field array. The views and the span refer to literals
// and constexpr arrays of static storage, so they stay valid for the whole run.
struct Section {
  std::string_view record;
  std::string_view shortName;
  std::string_view title;
  std::span<const Field> fields;
};

constexpr std::string_view kSfy = "Factor modifying shear area, Y-direction";
constexpr std::string_view kSfz = "Factor modifying shear area, Z-direction";
// Placeholder that keeps a position occupied. It counts in NF and is copied out like a real field,
// so callers see the name "-void-" with kind 0 and the fields after it keep their numbers.
constexpr Field kVoid{"-void-", "** Not defined", 0, 0};

constexpr Field kBarm[] = {
    {"HZ", "Height of beam", 1, 0},
    {"BT", "Width of bar at top", 1, 0},
    {"BB", "Width of bar at bottom", 1, 2},
    {"SFY", kSfy, 3, 0},
    {"SFZ", "Factor modifying shear area  Z-direction", 3, 0},
    {"NLOBY", "Number of integration points, Y-direction", 4, 0},
    {"NLOBZ", "Number of integration points, Z-direction", 4, 0},
};

// The leading placeholder takes position 1, so AREA is field 2, SZ is field 15 and NF comes out as
// 15, not 14.
constexpr Field kBeamg[] = {
    kVoid,
    {"AREA", "Cross section area", 5, 0},
    {"IX", "Torsional moment of inertia about shear centre", 5, 0},
    {"IY", "Moment of inertia about Y-axis", 5, 0},
    {"IZ", "Moment of inertia about Z-axis", 5, 0},
    {"IYZ", "Product of inertia about Y and Z axes", 5, 0},
    {"WXMIN", "Min. torsional section modulus about shear centre", 5, 0},
    {"WYMIN", "Min. section modulus about Y-axis", 5, 0},
    {"WZMIN", "Min. section modulus about Z-axis", 5, 0},
    {"SHARY", "Shear area in direction of Y-axis", 5, 0},
    {"SHARZ", "Shear area in direction of Z-axis", 5, 0},
    {"SHCENY", "Shear centre location from centroid, Y-component", 5, 0},
    {"SHCENZ", "Shear centre location from centroid, Z-component", 5, 0},
    {"SY", "Static area moment about Y-axis", 5, 0},
    {"SZ", "Static area moment about Z-axis", 5, 0},
};

// The bottom flange comes before the top one here, the reverse of kIorh. TT therefore refers back
// to position 3 (TB), and BY refers to position 1 (HZ).
constexpr Field kBox[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of each web", 1, 0},
    {"TB", "Thickness of bottom flange", 1, 0},
    {"TT", "Thickness of top flange", 1, 3},
    {"BY", "Width of beam", 1, 1},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"NLOBY", "Number of integr. points in each horizontal wall", 4, 0},
    {"NLOBZ", "Number of integr. points in each vertical wall", 4, 0},
};

// The placeholder sits at position 7, which makes K field 8 and NF 10.
constexpr Field kChan[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BY", "Width of top and bottom flange", 1, 0},
    {"TZ", "Thickness of top and bottom flange", 1, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    kVoid,
    {"K", "Web orientation", 2, 0},
    {"NLOBY", "Number of integr. points in each flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

// Same as kChan up to K; R then takes position 9 and moves NLOBY and NLOBZ to 10 and 11, so
// positions of the integration counts cannot be shared between the two records.
constexpr Field kChanr[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BY", "Width of top and bottom flange", 1, 0},
    {"TZ", "Thickness of top and bottom flange", 1, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    kVoid,
    {"K", "Web orientation", 2, 0},
    {"R", "Radius of inside curvature", 1, 0},
    {"NLOBY", "Number of integr. points in each flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

constexpr Field kDobo[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BY", "Effective width of plates", 1, 0},
    {"TT", "Thickness of top plate", 1, 0},
    {"TB", "Thickness of bottom plate", 1, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"NLOBY", "Number of integr. points in each flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

constexpr Field kIorh[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BT", "Width of top flange", 1, 0},
    {"TT", "Thickness of top flange", 1, 0},
    {"BB", "Width of bottom flange", 1, 3},
    {"TB", "Thickness of bottom flange", 1, 4},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"NLOBYT", "Number of integr. points in top flange", 4, 0},
    {"NLOBYB", "Number of integr. points in bottom flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

// RT and RB are inserted at positions 9 and 10, behind the fields the second codes point to, so BB
// and TB keep the codes 3 and 4 of kIorh.
constexpr Field kIorhr[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BT", "Width of top flange", 1, 0},
    {"TT", "Thickness of top flange", 1, 0},
    {"BB", "Width of bottom flange", 1, 3},
    {"TB", "Thickness of bottom flange", 1, 4},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"RT", "Radius of inside curvature (top)", 1, 0},
    {"RB", "Radius of inside curvature (bottom)", 1, 0},
    {"NLOBYT", "Number of integr. points in top flange", 4, 0},
    {"NLOBYB", "Number of integr. points in bottom flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

// There is no placeholder before K as in the channel records, so K is field 7 here and field 8
// there.
constexpr Field kLsec[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BY", "Width of flange", 1, 0},
    {"TZ", "Thickness of flange", 1, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"K", "Web orientation", 2, 0},
    {"NLOBY", "Number of integr. points in top flange", 4, 0},
    {"NLOBZ", "Number of integr. points in bottom flange", 4, 0},
};

constexpr Field kLsecr[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BY", "Width of flange", 1, 0},
    {"TZ", "Thickness of flange", 1, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"K", "Web orientation", 2, 0},
    {"R", "Radius of inside curvature", 1, 0},
    {"NLOBY", "Number of integr. points in top flange", 4, 0},
    {"NLOBZ", "Number of integr. points in bottom flange", 4, 0},
};

// T is the one field outside kBeamg with kind 5; the other thickness fields have kind 1.
constexpr Field kPipe[] = {
    {"DI", "Inner diameter of tube", 1, 0},
    {"DY", "Outer diameter of tube", 1, 0},
    {"T", "Thickness of tube", 5, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"NCIR", "Number of integr. points in circumferential dir.", 4, 0},
    {"NRAD", "Number of integr. points in radial dir.", 4, 0},
};

constexpr Field kTonp[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BT", "Width of top flange", 1, 0},
    {"TT", "Thickness of top flange", 1, 0},
    {"BP", "Effective width of plate", 1, 0},
    {"TP", "Thickness of plate", 1, 0},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"NLOBYT", "Number of integr. points in top flange", 4, 0},
    {"NLOBYB", "Number of integr. points in bottom flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

// B1 between BT and TT shifts TT to position 5, so the second codes of BB, B2 and TB are 3, 4 and
// 5, pointing to BT, B1 and TT.
constexpr Field kUsyi[] = {
    {"HZ", "Height of beam", 1, 0},
    {"TY", "Thickness of web", 1, 0},
    {"BT", "Width of top flange", 1, 0},
    {"B1", "Half width of top flange in positive Y dir.", 1, 0},
    {"TT", "Thickness of top flange", 1, 0},
    {"BB", "Width of bottom flange", 1, 3},
    {"B2", "Half width of bottom flange in positive Y dir.", 1, 4},
    {"TB", "Thickness of bottom flange", 1, 5},
    {"SFY", kSfy, 3, 0},
    {"SFZ", kSfz, 3, 0},
    {"NLOBYT", "Number of integr. points in top flange", 4, 0},
    {"NLOBYB", "Number of integr. points in bottom flange", 4, 0},
    {"NLOBZ", "Number of integr. points in web", 4, 0},
};

// FindSection takes the first match from the top, so record names must be unique. A new section
// needs its Field array and a row here; the field count follows from the span and is not kept
// separately.
constexpr Section kSections[] = {
    {"GBARM", "BAR", "Massive Bar section", kBarm},
    {"GBEAMG", "GENERAL", "General section", kBeamg},
    {"GBOX", "BOX", "Box section", kBox},
    {"GCHAN", "CHANNEL", "Channel section", kChan},
    {"GCHANR", "CURVED-CHANNEL", "Channel section with inside curvature", kChanr},
    {"GDOBO", "DOUBLE-BOTTOM", "Double Bottom section", kDobo},
    {"GIORH", "I", "I or H section", kIorh},
    {"GIORHR", "CURVED-I", "I or H section with inside curvature", kIorhr},
    {"GLSEC", "L", "L section", kLsec},
    {"GLSECR", "CURVED-L", "L section with inside curvature", kLsecr},
    {"GPIPE", "PIPE", "Pipe section", kPipe},
    {"GTONP", "T-ON-PLATE", "T on Plate section", kTonp},
    {"GUSYI", "UNSYMMETRICAL-I", "Unsymmetrical I section", kUsyi},
};

// The section record named NAME (trailing blanks ignored, case-sensitive).
const Section* FindSection(std::string_view name) {
  // A name may arrive blank-filled from a fixed-length text: "GBOX    " has to be cut to "GBOX"
  // before the exact comparison can succeed.
  const std::string_view n = strlib::Trimmed(name);
  for (const Section& s : kSections)
    if (s.record == n) return &s;
  return nullptr;
}

struct Coded {
  int code;
  std::string_view text;
};

// The order of the entries is the order of the iteration: DDANTX takes the next code from the
// following entry, and its start reads the first two entries directly.
constexpr Coded kAnalysis[] = {
    {0, "Static linear Analysis"},
    {1, "Free harmonic response analysis (eigenvalues)"},
    {2, "Forced linear harmonic response analysis, frequency domain"},
    {3, "Forced linear arbitrary response analysis, time domain"},
    {4, "Static non-linear analysis"},
    {5, "Forced non-linear arbitrary response analysis, time domain"},
    {6, "Quasi-static linear analysis"},
    {7, "Forced linear freq. resp. anal., periodic non-harmonic loads"},
    {8, "Axisymmetric analysis with non-axisymmetric loaads"},
    {9, "Linear buckling analysis"},
};

// The codes are implied by position, counted from 1: code 1 is "Response frequency" and code 10
// "Load case value". An insertion anywhere but at the end renumbers the later parameters.
constexpr std::string_view kParameters[] = {
    "Response frequency", "Time instance",       "Angle (axis symmetry)", "Load parameter",
    "Wave direction",     "Wave height",         "Exitation frequency",   "Water depth",
    "Critical load level", "Load case value",
};

}  // namespace

void VERSION_11(std::span<char> name, std::span<char> description, std::span<char> version,
                std::span<char> note, std::span<char> field, std::span<char> date) {
  // The six texts stand in the order of the six output spans; the note and field positions hold a
  // single blank.
  strlib::FillVersion({"RECDEF", "QUELM data definitions", "5.5-04", " ", " ", "30-MAY-2011"}, name,
                      description, version, note, field, date);
}

// NARR is the caller's statement of how many fields it can take. Calling with NARR 0 serves as a
// size query: for "GBOX" it gives NF 9 and IERR -2, after which the arrays can be sized and the
// call repeated.
void DDSECD(std::string_view NAME, int NARR, std::span<char> SHORT, std::span<char> TITLE,
            std::span<const std::span<char>> FNAMES, std::span<const std::span<char>> FDESCS,
            int& NF, int& IERR) {
  IERR = 0;
  const Section* s = FindSection(NAME);
  if (s == nullptr) {
    IERR = -1;
    return;
  }
  // Both texts are written before the room check, so SHORT and TITLE are valid even when the call
  // ends with -2.
  strlib::AssignPadded(SHORT, s->shortName);
  strlib::AssignPadded(TITLE, s->title);
  NF = static_cast<int>(s->fields.size());
  if (NARR < NF) {
    IERR = -2;
    return;
  }
  for (std::size_t i = 0; i < s->fields.size(); ++i) {
    // The span lengths are tested apart from NARR, so a span shorter than NF is filled as far as
    // it goes and IERR stays 0. An empty span skips that output.
    if (i < FNAMES.size()) strlib::AssignPadded(FNAMES[i], s->fields[i].name);
    if (i < FDESCS.size()) strlib::AssignPadded(FDESCS[i], s->fields[i].desc);
  }
}

// Uses the same lookup and field order as DDSECD, so KINDS[i] and CODES2[i] describe the field
// whose name DDSECD puts in FNAMES[i].
void DDSECA(std::string_view NAME, int NARR, std::span<int> KINDS, std::span<int> CODES2, int& NF,
            int& IERR) {
  IERR = 0;
  const Section* s = FindSection(NAME);
  if (s == nullptr) {
    IERR = -1;
    return;
  }
  NF = static_cast<int>(s->fields.size());
  // NF is already set at this point, so a caller with too little room learns the size it needs.
  if (NARR < NF) {
    IERR = -2;
    return;
  }
  for (std::size_t i = 0; i < s->fields.size(); ++i) {
    if (i < KINDS.size()) KINDS[i] = s->fields[i].kind;
    if (i < CODES2.size()) CODES2[i] = s->fields[i].second;
  }
}

// CODE is changed just by the -1 start; to go on, the caller passes NEXT back as CODE. The loop
// must end on IERR 1, because NEXT then still holds its old value and gives no sign of the end.
void DDANTX(int& CODE, int& NEXT, std::span<char> TEXT, int& IERR) {
  if (CODE == -1) {
    CODE = kAnalysis[0].code;
    IERR = 0;
    strlib::AssignPadded(TEXT, kAnalysis[0].text);
    NEXT = kAnalysis[1].code;
    return;
  }
  // Index of the final entry, 9 for the ten codes. Handling it separately below keeps kAnalysis[i
  // + 1] inside the table.
  constexpr std::size_t last = std::size(kAnalysis) - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    if (kAnalysis[i].code != CODE) continue;
    strlib::AssignPadded(TEXT, kAnalysis[i].text);
    if (i == last) {
      IERR = 1;
    } else {
      IERR = 0;
      NEXT = kAnalysis[i + 1].code;
    }
    return;
  }
  // For an unknown code TEXT, NEXT and CODE keep what the caller had in them, unlike DDPRTX, which
  // presets its outputs.
  IERR = -1;
}

void DDPRTX(int CODE, int& NEXT, std::span<char> TEXT, int& IERR) {
  NEXT = 0;
  IERR = 0;
  // Set before the range test, so that TEXT holds something defined when the code is rejected.
  strlib::AssignPadded(TEXT, "?");
  constexpr int count = static_cast<int>(std::size(kParameters));
  // CODE is passed by value, so a start with -1 is not written back as in DDANTX: the caller gets
  // the text of code 1 and NEXT 2.
  const int code = CODE == -1 ? 1 : CODE;
  if (code < 1 || code > count) {
    IERR = -1;
    return;
  }
  // Codes count from 1 and the array from 0; the range test above keeps the index within 0 to 9.
  // Code 0 is rejected there, so a NEXT of 0 passed back in gives -1.
  strlib::AssignPadded(TEXT, kParameters[code - 1]);
  if (code == count) {
    IERR = 1;
    return;
  }
  NEXT = code + 1;
}

}  // namespace recdef
