// The kernel's built-in message table: what each error number of a report
// means.  The report itself prints the numbers only.
#include <algorithm>
#include <array>

#include "krux/krxcom.h"

namespace krux {

namespace {

// Looks up the text for an error number in a constant table of entries with up to three lines
// each. KrxErrorText searches the table by number and returns the lines that are filled in, in
// table order. Nothing here changes state or reports an error, so the lookup can be made at any
// time and needs no earlier call.
struct Message {
  // The search key. It is independent of the entry's position in the table, so entries can be
  // added or moved without renumbering others.
  int number;
  // Lines that an entry leaves out are value-initialized to empty views, and KrxErrorText drops
  // those. Number 3 fills one line, number 50 two and number 26 all three. A fourth line does not
  // compile until the array size is raised.
  std::array<std::string_view, 3> lines;
};

// The numbers rise but have gaps, for example after 27, 42, 47, 54, 69 and 76, so a number must
// not be used as an index. Keep each number unique, because the search stops at the first match
// and a second entry with the same number would never be returned. Some sentences run on from one
// line to the next without a blank at the break, as in number 26, so code that joins lines has to
// put one in.
constexpr Message kMessages[] = {
    {1, {"End of medium - buffer limit exceeded."}},
    {2, {"Buffer not initialized or buffer already initialized."}},
    {3, {"No current buffer."}},
    {4, {"No device.", "Graphical output generated but no device is \"current\"."}},
    {5, {"Undefined device facility requested.", "Driver cannot fulfil request."}},
    {6, {"Segment reference not allowed for this device."}},
    {7, {"Picture segment open.", "The previous picture segment should be closed."}},
    {8, {"No picture segment open.", "Graphical output generated but no picture segment is open."}},
    {9, {"Picture segment does not exist.", "This is not a pseudo or retained segment."}},
    {10, {"Picture segment already exist.", "Identifier is used before."}},
    {11, {"Illegal value of argument.", "Argument outside allowable range."}},
    {12, {"Illegal area - argument indicates illegal area."}},
    {13, {"Illegal device number, unknown or not usable"}},
    {14, {"No background device has been selected."}},
    {15, {"Undefined arithmetic operation.", "Error in floating data."}},
    {16, {"Stack error - too many nested levels or unmatched calls."}},
    {17, {"String error - illegal character or control command."}},
    {18, {"Too large array."}},
    {19, {"System error. Contact system people."}},
    {20, {"Illegal routine call. NITBUF and ALOBUF may not be mixed."}},
    {21, {"System resources exceeded - some table has overflowed."}},
    {22, {"Recursive picture segment reference in pseudo picture."}},
    {23, {"Driver error. Contact system people."}},
    {24, {"Unmatched calls - end before begin."}},
    {25, {"Illegal command. Something is rotten in device independant",
          "                 picture code."}},
    {26, {"Inconsistend end of picture segment. Error when fetching",
          "picture segment from buffer or file. May be buffer crash",
          "or overwritten buffer. Contact system people."}},
    {27, {"Buffer inconsistency.", "Buffer area crashed, overwritten etc."}},
    {30, {"Library not initialized.", "Attempt to use library file without NITLIB."}},
    {31, {"Library already initialized.", "Attempt to NITLIB a library twice."}},
    {32, {"Too many libraries open", "Max 4 library files allowed open."}},
    {33, {"No current library."}},
    {34, {"File access error.", "I/O on file that is not opened, or illegal access",
          "(read/write not permitted)."}},
    {35, {"Unexpected I/O error - contact system people."}},
    {36, {"Library not properly closed.",
          "May be inconsistency in the library file because it was not", "closed in last run."}},
    {37, {"Segment table full, cannot store more segments."}},
    {38, {"Writing past end-of-file."}},
    {39, {"Library file not compatible with current KRUX-F version."}},
    {40, {"No tool active - infinite wait."}},
    {41, {"Illegal class number - input tool does not exist."}},
    {42, {"Too many tools enabled for event input."}},
    {44, {"Tool enabled for event input.",
          "Tool used in request or sample mode, or tool to be enabled",
          "is already set to event mode."}},
    {45, {"Tool not enabled for event input.",
          "Tool to be disabled from event mode was not enabled."}},
    {46, {"Current event report is of illegal type.",
          "Data in current event report is not of the requested type."}},
    {47, {"No current event.", "Event report data requested, but no current event."}},
    {50, {"Singular transformation matrix.", "Cannot invert the matrix."}},
    {51, {"Too many vertices in hatched or patterned polygon.",
          "Too 'large' polygon, polygon is closed."}},
    {52, {"Degenerate polygon.", "Cannot compute the polygon plane normal."}},
    {53, {"Too complex polygon.", "Cannot hold all intersections between line through the",
          "polygon and vertices. Internal table overflow."}},
    {54, {"Internal error when scanconverting the polygon."}},
    {61, {"Missing definition of axis.", "Both axes must be defined before drawing the axis",
          "or plotting data."}},
    {62, {"Illegal area dimensioning.", "Illegal length of axis, page etc."}},
    {63, {"No current axis.", "Drawing axis, title, ticks, grids etc. without SELAX."}},
    {64, {"No previous axis defined when drawing axis", "\"next to previous\"."}},
    {65, {"Illegal angle for axis title. Axis title must be either",
          "parallel or perpendicular (normal) to the axis."}},
    {66, {"Pie chart not defined. PIEDEF must be called before using",
          "the HACSEG and FILSEG routines."}},
    {67, {"Too many blanked areas.", "Internal storage in the blanking system has overflowed.",
          "Either too many points or too many areas added."}},
    {68, {"Illegal option name.", "The text string given to select an option did not match",
          "any of the legal choises."}},
    {69, {"One axis must be discrete.", "Some of the bar plotting routines requires a discrete axis."}},
    {71, {"Too small working array.", "Working array supplied to VADRIMOKE must be extended."}},
    {72, {"No viewing transformation present."}},
    {73, {"Illegal subarea - area or subarea have min length 2."}},
    {74, {"No 3-D surface present.", "Adding features without drawing a surface."}},
    {75, {"Singular matrix for inversion.",
          "Transformation matrix (KRUX-F + VADRIMOKE) is singular."}},
    {76, {"Undefined points mismatch.", "The same points must be undefined in two surfaces."}},
    {90, {"HLHS module has not been initiated."}},
    {91, {"Too many polygons added to HLHS module."}},
    {92, {"Too many vertices added to HLHS module."}},
    {93, {"Too many vertices in polygon  added to HLHS module."}},
    {94, {"Too complex polygon in HLHS module.",
          "Cannot hold all intersections between two polygons."}},
    {95, {"Internal error when splitting HLHS polygon."}},
    {96, {"Too many lines added to HLHS module."}},
    {100, {"Device Window does not exist."}},
    {101, {"Device Window already exists."}},
    {102, {"Illegal Device Window. Attempt to close Device Window 1,",
           "or a window not created by KRUX-F."}},
    {103, {"Parent Device Window does not exist."}},
    {104, {"Illegal reparent command.", "A top-level window may not be reparented."}},
    {105, {"Illegal Device Window identifier."}},
    {106, {"Illegal operation for this type of Device Window."}},
    {107, {"Referenced Device Window does not exist."}},
};

}  // namespace

// Returns between zero and three lines. The vector belongs to the caller, but its views point at
// the string literals of the table; those live as long as the program, so the views stay valid
// after the return. For number 4 the result is "No device." followed by the sentence on the
// missing current device.
std::vector<std::string_view> KrxErrorText(int number) {
  std::vector<std::string_view> lines;
  // A linear search from the top of the table, which does not rely on the entries being in order.
  const auto it = std::find_if(std::begin(kMessages), std::end(kMessages),
                               [&](const Message& m) { return m.number == number; });
  // A number without an entry, such as 28, zero or a negative one, gives an empty vector and not
  // an error, so a caller has to test for empty before it takes the first line.
  if (it == std::end(kMessages)) return lines;
  for (std::string_view l : it->lines) {
    // Only wholly empty lines are left out. Blanks inside a line are kept, so the second line of
    // number 25 comes back with its leading indentation.
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

}  // namespace krux
