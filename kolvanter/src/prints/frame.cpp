// The report frame of the Print commands.
#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints::frame {

namespace {

// Reports use names of at most six characters and build their titles in a
// buffer of 72.
constexpr std::size_t kNameLen = 6;
constexpr std::size_t kTitleLen = 72;
// A sixth definition frees one of the five tables, so a name is found
// again at most that often.
constexpr int kMaxRedefinitions = 6;

// The field width of an edit format "(F10.3)", "(1PE10.3)": the digits
// after the letter; 20 when there are none.
int FormatWidth(std::string_view format) {
  // The search skips a scale prefix: in "(1PE10.3)" it stops at E, and the loop below reads 1 and
  // 0 to give 10, ending at the point.
  std::size_t i = format.find_first_of("FEGI");
  if (i == std::string_view::npos) return 20;
  int w = 0;
  for (++i; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])) != 0; ++i)
    w = w * 10 + (format[i] - '0');
  return w > 0 ? w : 20;
}

}  // namespace

void DefineTable(std::string_view name, std::string_view title, std::span<const Field> fields,
                 int& table, int& s) {
  const std::string_view titles[] = {title};
  DefineTable(name, titles, fields, table, s);
}

// Leaves the definition open after the title lines, so the caller must still add its fields and
// end the table, as the DefineTable below does.
void BeginTable(std::string_view name, std::span<const std::string_view> titles, int& table,
                int& s) {
  zentax::PTRLIN();
  const std::string tname = strlib::Padded(name, kNameLen);
  bool exists = true;
  // A name that is free ends the loop after one PTBTAB call; a name already in use is freed by
  // PTFTAB and tried again.
  for (int k = 0; exists && k < kMaxRedefinitions; ++k) {
    zentax::PTBTAB(tname, 3, table, exists, s);
    if (exists) zentax::PTFTAB(tname, s);
  }
  for (std::string_view title : titles) zentax::PTTHLN(table, strlib::Padded(title, kTitleLen), s);
  zentax::PTBREC(table, s);
}

void DefineTable(std::string_view name, std::span<const std::string_view> titles,
                 std::span<const Field> fields, int& table, int& s) {
  BeginTable(name, titles, table, s);
  const std::string tname = strlib::Padded(name, kNameLen);
  for (const Field& f : fields) {
    zentax::PTNFLD(table, 1, f.seq, f.heading, f.text, f.type, s);
    zentax::PTDFLD(table, 1, f.seq, f.width, f.decimals, s);
  }
  zentax::PTETAB(table, s);
  zentax::PTEREC(table, s);
  zentax::PTATAB(tname, table, s);
}

void Report(void (*callback)(std::string_view action, int& istat), std::string_view action,
            int& istat) {
  zentax::PtRunPrint(callback, action, istat);
}

bool Stopped() { return strlib::IsTrue(zentax::PTPEND()); }

// The result is the stop request, not the status, which comes back in s. Blank text is written as
// one space.
bool Line(int table, std::string_view text, int& s) {
  zentax::PTWLIN(table, strlib::UsedLen(text) == 0 ? std::string_view(" ") : text, s);
  return Stopped();
}

// False only when JNTFST sets the iterator to -1.
bool OpenJoints() {
  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR("JntNam", name.span(), st);
  std::int32_t it = 0;
  access::JNTFST(name.view(), it);
  return it != -1;
}

JointBraces ReadBraces(std::int32_t joint) {
  JointBraces b;
  std::int32_t n = 0;
  access::GTJBRC(joint, n, b.braces, b.braceRel, b.chords, b.chordRel);
  // Keeps count inside the fixed arrays: -1 becomes 0, and anything above kMax becomes kMax.
  b.count = static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(JointBraces::kMax)));
  return b;
}

// True means stop, the opposite sense to OpenTextPrint. A stop after the first blank line skips
// the second.
bool OpenRecordTable(int table, int mode, int& s) {
  zentax::PTNOMN(table, s);
  if (Line(table, " ", s) || Line(table, " ", s)) return true;
  zentax::PTNPAG(table, mode, s);
  return Stopped();
}

bool OpenTextPrint(std::string_view name, std::string_view title, std::span<const Field> fields,
                   int& table, int& s) {
  DefineTable(name, title, fields, table, s);
  zentax::PTRHDG(table, false, s);
  // Both results are stored before the test, so the second blank line is written even when the
  // first reports a stop.
  const bool first = Line(table, " ", s);
  const bool second = Line(table, " ", s);
  return !first && !second;
}

std::string Real(float value, std::string_view format) {
  const int width = FormatWidth(format);
  std::string out(static_cast<std::size_t>(width), ' ');
  int used = 0;
  strlib::TXTREA(value, "Left", format, 0, out, width, used);
  // Cuts the buffer to the length TXTREA reports; a negative length gives an empty string.
  out.resize(static_cast<std::size_t>(std::max(used, 0)));
  return out;
}

// Columns count from 1, so col must be at least 1. At("AB", 5, "X") gives "AB  X"; a line already
// reaching col loses its text from there on.
std::string At(std::string line, int col, std::string_view value) {
  line.resize(static_cast<std::size_t>(col - 1), ' ');
  line.append(value);
  return line;
}

std::string Left(std::string_view text) {
  std::string t(text);
  access::ADJLFT(t);
  return t;
}

// Near an end the joint name replaces the number: 0.005 gives j1 and 0.995 gives j2, while 0.5 is
// printed as a number.
std::string PositionLabel(float rel, std::string_view j1, std::string_view j2) {
  if (rel < 0.01f) return Left(j1);
  if (rel > 0.99f) return Left(j2);
  return Real(rel, "(F4.2)");
}

// The three fixed codes come back unpadded, the others as four characters with trailing blanks, so
// callers must not rely on one length.
std::string SectionCode(std::string_view type) {
  const std::string_view t = strlib::Trimmed(type);
  if (t == "GBEAMG") return "GENE";
  if (t == "GLSECR") return "L";
  if (t == "GIORHR") return "I";
  // Characters 2 to 5 of the name in its eight: "GBOX" gives "BOX ".
  return strlib::Padded(t, 8).substr(1, 4);
}

}  // namespace kolvanter::prints::frame
