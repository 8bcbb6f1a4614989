// Frames as results interface files: a frame read from its text
// description (the sample jacket examples/jacket.txt, or any frame; the
// lines are listed in doc/guide.md, "Your own frame: a description
// analysed") or a jacket generated to a given size, analysed by the
// frame's stiffness method and written through the interface's writers.
//
// A description is a list of lines, each a keyword and its values
// separated by blanks; "%" starts a comment: nodes, supports (fixed,
// pinned, codes, springs), materials, sections (tube, cone, I/H, box,
// channel, bar, general), axis vectors, eccentricities, members between
// any two nodes (with segments, eccentric and pinned ends), load cases
// and their loads (nodal forces and moments, line loads, self-weight,
// buoyancy, waves by Morison's equation, combinations) and the still
// water of the wind cases.  Items are numbered 1 ... N in the order
// given, as the readers of the file count them; a member of several
// segments is as many elements.
//
// Every case is solved by one linear analysis of the frame (slender beams
// rigidly joined at the nodes, or pinned where a member's end says so):
// the forces of each element at its two ends in its own axes (x from end
// 1 to end 2, z the part of the axis vector normal to x, y = z x x), and
// of a described frame the displacements of every node and the reactions
// of its supports and springs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jacket {

// A record of a data group as written: word 1 its length, then its words.
struct Record {
  std::string group;
  std::vector<float> words;
};

// A text record of a group of one reference value: a name text and lines.
struct TextRecord {
  std::string group;
  int ref = 0;
  std::string name;                // 8 characters, blank-padded
  std::vector<std::string> lines;  // 72 characters each, blank-padded
};

// A data group that is not in the predefined list, with the type code its
// temporary pointer table is made with.
struct Definition {
  std::string group;
  int code = 0;
};

struct Model {
  int nodes = 0;
  int elements = 0;
  int cases = 0;
  std::vector<Definition> definitions;
  std::vector<Record> records;      // in the order written
  std::vector<TextRecord> texts;    // written after the records
};

// Build the model from the description TEXT.  False, with ERROR naming
// the line and what is wrong with it, when the description is not sound.
bool ReadDescription(std::string_view text, Model& model, std::string& error);
// The same from the file PATH.
bool ReadDescriptionFile(const std::string& path, Model& model, std::string& error);

// A generated jacket of MEMBERS beams (one member each) and CASES static
// load cases, with its element forces from a frame analysis: battered legs
// on a grid, bays with X braces in the panels and in the plan, deck legs
// and a deck of beams; the dead load, the live load, then storms from
// twelve directions.  False, with ERROR saying which, when the size is
// outside what the tool makes.
inline constexpr int kMinMembers = 36;
inline constexpr int kMaxMembers = 10000;
inline constexpr int kMaxCases = 1000;
inline constexpr int kMaxForceRecords = 3000000;  // members times load cases
bool Generate(int members, int cases, Model& model, std::string& error);

// The dynamic results that a generated jacket carries on request, after
// its static load cases, from the same frame: its masses are those of the
// steel and the topsides of the dead load, lumped at the nodes, and its
// waves load the members below the water (Morison, deep water).
//  - Wave frequencies: complex load cases of the steady response to a
//    wave of unit height from each of DIRECTIONS headings evenly round the
//    compass at each of FREQUENCIES wave frequencies (spaced evenly in
//    their logarithm, two of them the two lowest natural frequencies), from the
//    eigen modes with 2 % of critical damping; the transfer functions of
//    a stochastic fatigue run.
//  - Wave heights: quasi-static load cases of STEPS steps through each of
//    HEIGHTS waves, 20 m high and lower, from each of DIRECTIONS headings;
//    the waves of a deterministic fatigue run.
//  - Time histories: one series of STEPS time steps of half a second per
//    heading, of the steady dynamic response to two regular waves; the
//    load histories of a time-history fatigue run.
//  - Modes: the lowest MODES eigen modes, their shapes normalised to a
//    modal mass of 1, with their modal load factors and section forces;
//    the modes of an earthquake run.
//  - Wind: for each of WIND headings evenly round the compass, three
//    static wind load cases, the along-wind, lateral and vertical gust
//    components in this order, each with its wind attributes on the result
//    case (11 the first case of a direction, 12 the mean wind speed of
//    30 m/s, 13 the gust component and the heading in radians, 14 the
//    reference level of 10 m, 15 the height exponent 0.125; of a
//    description with its STILL-WATER also 8 the water depth and 17 the z
//    of the sea bed), the drag of the members at or above the still water
//    (z = 0 unless the description gives it) as line loads (BELOAD1) of
//    0.5 rho Cd D U(z)^2 at the member's mid height above the still
//    water, at least 1 m (Cd 1.2, U(z) = 30 (z / 10)^0.125, the lateral
//    and vertical components 0.5 and 0.25 of it, across the wind and
//    upwards), and the element forces of those loads.  They follow the
//    static load cases; the modes follow them.
// The transfer takes one kind of wave case from a file, so at most one of
// the three kinds of wave case is asked for at a time.
struct Dynamics {
  int frequencyDirections = 0, frequencies = 0;
  int heightDirections = 0, heights = 0, heightSteps = 0;
  int seriesDirections = 0, seriesSteps = 0;
  int modes = 0;
  int windDirections = 0;
};
inline constexpr int kMaxWindDirections = 6;
inline constexpr int kMaxDirections = 36;
inline constexpr int kMaxFrequencies = 359;
inline constexpr int kMaxHeights = 10;
inline constexpr int kMaxHeightSteps = 36;
inline constexpr int kMaxSeriesSteps = 2000;
inline constexpr int kMaxModes = 50;
bool Generate(int members, int cases, const Dynamics& dynamics, Model& model, std::string& error);
// The described model with the dynamic results that DYNAMICS asks for,
// as a generated jacket takes them: the masses are those of the steel,
// the waves come from their headings, the added mass of the water acts
// across each member below the still water (z = 0).
bool ReadDescription(std::string_view text, const Dynamics& dynamics, Model& model, std::string& error);
bool ReadDescriptionFile(const std::string& path, const Dynamics& dynamics, Model& model, std::string& error);

// Write the model's records to the current output results file: the
// temporary tables of the groups that are not predefined, then every
// record and text record.  0, or the first status that left a table or a
// record out (a table: negative; a record: other than 0 and 7305, the
// enlargement of its table), with ERROR naming the writer and the data
// group.
int WriteModel(const Model& model, std::string& error);

// Open MD-file 1 as the new results file NAME + ".QIN", write the model
// into it, save it as superelement 1 and close it, on a data handling
// system already started.  0 or a failing status, with ERROR saying what
// failed; a file that fails once open is closed unfinished.
int WriteResults(const Model& model, std::string_view name, std::string& error);

// The same after starting the interface-file toolkit when it has not been
// started (messages and the library's lines to unit IOUT), as the
// application starts it.
int WriteFile(const Model& model, std::string_view name, int IOUT, std::string& error);

}  // namespace jacket
