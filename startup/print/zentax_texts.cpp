// Around the tables: status texts, wrapped texts, the nomenclature block,
// parameter lists, the dump of the module's state and the guarded access to
// field attributes.
//
// Wrapped text (PTWTXT): text 1 is a label from column indent + 1; text 2
// follows on the same line and continues on further lines from column
// indent + hang.  ".BR." in text 2 ends a line, ".SP." ends it and leaves a
// blank line (any case); otherwise a line breaks after its last blank or
// "-" within the room.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/print/links.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax_impl.h"

namespace zentax {

using namespace impl;
using platform::fio::EditI;

namespace {

// Table numbers run from 1 and index the array directly with no range check, so callers check the
// number first, as CheckActive or the bounds test in PTGFPR does.
Table& T(int t) { return S().tables[static_cast<std::size_t>(t)]; }

// One line of wrapped or listed text, after its page check.
bool Line(std::string_view text, int headingMode) {
  // The page check can itself stop the output, so Halted is asked after it. A false result tells
  // the caller to return without writing more.
  PageCheck(1, headingMode);
  if (Halted()) return false;
  WriteOutLine(text);
  return true;
}

// Columns count from 1. Characters that fall outside the line are dropped and the line never
// grows, so its length stays the device width.
void PutAt(std::string& line, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    long at = col - 1 + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(line.size())) line[static_cast<std::size_t>(at)] = text[i];
  }
}

// Position of the first ".BR." or ".SP." marker at or after `from`, or npos;
// `space` tells which.
std::size_t FindMarker(std::string_view t, std::size_t from, bool& space) {
  // Adding 4 to i, rather than subtracting it from the unsigned size, keeps texts shorter than a
  // marker from wrapping round; they simply give npos.
  for (std::size_t i = from; i + 4 <= t.size(); ++i) {
    if (t[i] != '.' || t[i + 3] != '.') continue;
    char a = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i + 1])));
    char b = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i + 2])));
    if ((a == 'B' && b == 'R') || (a == 'S' && b == 'P')) {
      // Set only on a hit; after npos the caller's flag is unchanged.
      space = a == 'S';
      return i;
    }
  }
  return std::string_view::npos;
}

std::string Dev(int width) { return std::string(static_cast<std::size_t>(std::max(width, 1)), ' '); }

}  // namespace

// A negative status is negated to index the internal table, so -3 reads entry 3. Status 0 has no
// text of its own and gets the out-of-range message.
void PTEMSG(int status, std::span<char> text) {
  if (status >= 1 && status <= 126) {
    strlib::AssignPadded(text, kMessages[static_cast<std::size_t>(status)]);
  } else if (status >= -9 && status <= -1) {
    strlib::AssignPadded(text, kInternalMessages[static_cast<std::size_t>(-status)]);
  } else {
    // Built here rather than in the shared message buffer, so that a
    // message being composed there stays as it is.
    strlib::AssignPadded(text, "MESSAGE OUT OF RANGE, REQUESTED NR = " + EditI(status, 9));
  }
}

void PTWTXT(int table, std::string_view text1, std::string_view text2, int indent, int hang,
            int headingMode, int& status) {
  // The assignment also clears status, so each later return reports success unless it sets a code
  // first. That includes returns caused by halted output.
  if ((status = CheckActive(table)) != 0) return;
  if (Halted()) return;
  const int w = ActiveDev().width;
  text1 = strlib::Trimmed(text1);
  text2 = strlib::Trimmed(text2);
  const int l1 = static_cast<int>(text1.size());
  if (text1.empty() && text2.empty()) return;
  if (l1 > w) { status = kPtWrapLabelTooLong; return; }
  indent = std::max(indent, 0);
  if (indent > w / 2) { status = kPtIndentTooLarge; return; }
  const int v = w - indent;
  // The hang is held between 1 and half of what the indent leaves: width 80 and indent 10 give v =
  // 70 and a hang of at most 35. The second lower bound matters when v is 1, because v / 2 is then
  // 0.
  hang = std::max(hang, 1);
  hang = std::min(hang, v / 2);
  hang = std::max(hang, 1);

  std::string line = Dev(w);
  PutAt(line, indent + 1, text1);
  // With indent 0 and hang 10, a label of 4 characters puts the text in column 10. A label of 12
  // reaches past the hang, so the text starts in column 14, after one blank.
  int col = (l1 < hang || l1 == 0) ? indent + hang : indent + l1 + 2;
  if (col > w && !text2.empty()) {
    // The label fills the line: the text starts on the next one.
    if (!Line(line, headingMode)) return;
    line = Dev(w);
    col = indent + hang;
  }
  if (text2.empty()) {
    Line(line, headingMode);
    return;
  }
  std::size_t p = 0;
  while (p < text2.size()) {
    // Counts columns col to w inclusive: width 80 and column 11 leave 70 characters.
    const std::size_t room = static_cast<std::size_t>(w - col + 1);
    bool space = false;
    std::size_t m = FindMarker(text2, p, space);
    std::size_t end = 0, next = 0;
    bool blankAfter = false;
    // Markers are tested before the "rest fits" case, otherwise a short remainder would be printed
    // with its marker in it. The marker itself takes no room, so text that exactly fills the line
    // before it still counts. A marker further away is left for a later pass.
    if (m != std::string_view::npos && m - p <= room) {
      end = m;
      next = m + 4;
      blankAfter = space;
    } else if (text2.size() - p <= room) {
      end = next = text2.size();
    } else {
      std::size_t k = std::string_view::npos;
      // The search starts one character past the room, because a blank there can be dropped at the
      // break, while a hyphen is printed and must lie inside. With room 10, "ABCDEFGHIJ KL" breaks
      // at index 10 and prints all ten letters.
      for (std::size_t i = std::min(p + room, text2.size() - 1) + 1; i-- > p;) {
        if (text2[i] == ' ' || (text2[i] == '-' && i < p + room)) { k = i; break; }
      }
      // A word longer than the room is not cut. Lines already written stay on the output when this
      // status is returned.
      if (k == std::string_view::npos) { status = kPtCannotWrap; return; }
      end = next = k + 1;
    }
    // Limiting the length to room drops the blank that may sit just past the last column.
    PutAt(line, col, text2.substr(p, std::min(end - p, room)));
    if (!Line(line, headingMode)) return;
    if (blankAfter && !Line("", headingMode)) return;
    // In all three cases next lies beyond p, so each pass makes progress. Blanks after a break are
    // skipped to keep continuation lines flush with the hang column.
    p = next;
    while (p < text2.size() && text2[p] == ' ') ++p;
    line = Dev(w);
    col = indent + hang;
  }
}

void PTNOMN(int table, int& status) {
  PtState& s = S();
  if (s.pendNeeded) { status = kPtEndNotCalled; return; }
  if ((status = CheckActive(table)) != 0) return;
  // On a screen nothing is printed and status stays 0, so PTNOMP still goes on to its page call.
  if (IsScreen() || Halted()) return;
  FirstOutput(0);
  // Five lines cover the two blank lines, the title, the blank line after it and the first line of
  // an entry, which keeps the title from standing alone.
  PageCheck(5, 0);
  if (Halted()) return;
  if (!Line("", 0) || !Line("", 0) || !Line("NOMENCLATURE:", 0)) return;
  const Table& tb = T(table);
  if (tb.listExplanations) {
    if (!Line("", 0)) return;
    int longest = 0;
    for (int l = 0; l < tb.nLines; ++l)
      for (int f = 0; f < tb.nFields[static_cast<std::size_t>(l)]; ++f)
        longest = std::max(longest, static_cast<int>(FieldName(tb.fields[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)]).size()));
    for (int g = 0; g < tb.nGroups; ++g)
      longest = std::max(longest, static_cast<int>(NameText(tb.groups[static_cast<std::size_t>(g)].nameSlot).size()));
    // The hang exceeds every name, so explanations at the same indent line up. With a longest name
    // of 8 the hang is 13: ungrouped texts start in column 13, grouped ones in column 18. PTWTXT
    // may still reduce the hang on a narrow device.
    const int hang = longest + 5;
    for (int l = 0; l < tb.nLines; ++l)
      for (int f = 0; f < tb.nFields[static_cast<std::size_t>(l)]; ++f) {
        int d = tb.fields[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)];
        int g = A(d, kAGroup);
        int indent = 0;
        // Group numbers count from 1 and 0 means no group, hence the g - 1 below.
        if (g > 0) {
          const Group& grp = tb.groups[static_cast<std::size_t>(g - 1)];
          indent = 5;
          // The group's own name and text are printed once, just before its first field. A group
          // with neither gets only the blank line.
          if (grp.first == d) {
            if (!Line("", 0)) return;
            std::string name = NameText(grp.nameSlot);
            std::string text = ReadText(grp.textLine);
            if (!name.empty() || !text.empty()) {
              PTWTXT(table, name, text, 0, hang, 0, status);
              if (status != 0 || Halted()) return;
            }
          }
        }
        std::string name = FieldName(d);
        std::string expl = A(d, kAText) > 0 ? ReadText(A(d, kAText)) : std::string();
        if (name.empty() && expl.empty()) continue;
        PTWTXT(table, name, expl, indent, hang, 0, status);
        if (status != 0 || Halted()) return;
      }
  }
  if (tb.listExtraLines && !tb.nomLines.empty()) {
    if (!Line("", 0)) return;
    // Each entry is the number of a text's first line. Without a label and with hang 1, the text
    // runs from column 1.
    for (int first : tb.nomLines) {
      PTWTXT(table, "", ReadText(first), 0, 1, 0, status);
      if (status != 0 || Halted()) return;
    }
  }
}

void PTNOMP(int table, int& status) {
  PTNOMN(table, status);
  if (status != 0 || Halted()) return;
  PTNPAG(table, 1, status);
}

// ---- parameter lists -------------------------------------------------------

void PTBPAR(int table, std::string_view title, int& list, int& status) {
  PtState& s = S();
  if (!s.tableUnderDef) { status = kPtTableNotUnderDef; return; }
  if (table != s.defTable) { status = kPtNotTableBeingDefined; return; }
  Table& tb = T(table);
  if (!tb.recordUnderDef) { status = kPtRecordNotUnderDef; return; }
  if (tb.mode != 1) { status = kPtAbsoluteNotMode1; return; }
  // Parameter lists belong to one table at a time. Beginning a list for another table discards the
  // earlier lists, and list numbers start again at 1.
  if (s.parTable != table) s.parLists.clear();
  if (static_cast<int>(s.parLists.size()) >= kMaxParLists) { status = kPtFieldsFull; return; }
  // Only the first list lays out the columns; later lists of the same table share the pairs
  // already placed.
  if (s.parLists.empty()) {
    int col = 2;
    int n = tb.nFields[0];
    for (int f = 0; f < n; ++f) {
      int d = tb.fields[0][static_cast<std::size_t>(f)];
      int width = std::max(PTGFPR(table, d, kAWidth), static_cast<int>(FieldName(d).size()));
      // Fields without a start column are given one now, so that the pairs can be placed to their
      // right. A first field of width 8 starts in column 2 and the next free column is 11.
      if (A(d, kAStart) == 0) A(d, kAStart) = col;
      col = std::max(col, A(d, kAStart) + width + 1);
    }
    s.parTable = table;
    s.parLeadFields = n;
    s.parNextCol = col;
    s.parUsedCols = 0;
    s.parPairs = 0;
  }
  // PTDPAR builds names of exactly 9 characters. This is the table's character default, so PTGFPR
  // returns it for any character field that has no width of its own.
  A(tb.defaults[2], kAWidth) = 9;
  ParList pl;
  pl.title.assign(title);
  s.parLists.push_back(pl);
  list = static_cast<int>(s.parLists.size());
  status = 0;
}

void PTDPAR(int list, std::string_view name, std::string_view type, int& status) {
  PtState& s = S();
  if (list < 1 || list > static_cast<int>(s.parLists.size()) || s.parTable == 0) { status = kPtNoSuchTable; return; }
  ParList& pl = s.parLists[static_cast<std::size_t>(list - 1)];
  if (static_cast<int>(pl.names.size()) >= kMaxPars) { status = kPtFieldsFull; return; }
  std::string_view t = strlib::Trimmed(type);
  char letter = t.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  if (letter != 'I' && letter != 'F' && letter != 'E' && letter != 'A') { status = kPtUnknownFieldType; return; }
  // Seven characters plus " =" make at most 9, so the padding count below cannot go negative.
  // "TEMP" becomes "TEMP =" with three blanks in front.
  std::string n(strlib::Trimmed(name).substr(0, std::min<std::size_t>(strlib::UsedLen(name), 7)));
  n += " =";
  pl.names.push_back(std::string(9 - n.size(), ' ') + n);
  pl.types.push_back(letter);

  const int table = s.parTable;
  Table& tb = T(table);
  // Once the record is closed, a parameter can still join the list but adds no columns; PTWPAR
  // spreads it over the existing pairs.
  if (!tb.recordUnderDef) { status = 0; return; }
  int valueWidth = letter == 'I' ? A(tb.defaults[0], kAWidth)
                   : letter == 'A' ? A(tb.defaults[2], kAWidth)
                                   : A(tb.defaults[1], kAWidth);
  // Name, blank, value and a separating blank: a value width of 8 makes a pair of 19 columns.
  int pair = 9 + 1 + valueWidth + 1;
  int devWidth = 131;
  if (s.currentDevice >= 1 && s.currentDevice <= static_cast<int>(s.devices.size()))
    devWidth = s.devices[static_cast<std::size_t>(s.currentDevice - 1)].width;
  int col = s.parNextCol + s.parUsedCols;
  status = 0;
  // The sum is the last column of the value: column 11 and a pair of 19 end in column 28. A pair
  // that does not fit is no error, since PTWPAR continues on further records.
  if (col + pair - 2 > devWidth) return;
  int seq = tb.nFields[0] + 1;
  std::string typeCode(1, letter);
  PTNFLD(table, 1, seq, "Parameter", "", "A", status);
  if (status == 0) PTFPOS(table, 1, seq, col, status);
  if (status == 0) PTNFLD(table, 1, seq + 1, "Value", "", typeCode, status);
  if (status == 0) PTFPOS(table, 1, seq + 1, col + 10, status);
  if (status != 0) return;
  // Counted only after both fields are defined and positioned, so parPairs holds complete pairs.
  s.parUsedCols += pair;
  ++s.parPairs;
}

void PTWPAR(int list, int count, std::span<const float> values, int& status) {
  PtState& s = S();
  if (list < 1 || list > static_cast<int>(s.parLists.size())) { status = kPtNoSuchTable; return; }
  const int table = s.parTable;
  if ((status = CheckActive(table)) != 0) return;
  if (Halted() || s.parPairs == 0) return;
  const ParList& pl = s.parLists[static_cast<std::size_t>(list - 1)];
  const int firstSeq = s.parLeadFields + 1;
  // Writes the record, then asks PTPEND. A true answer ends the list early with status still 0.
  auto write = [&]() {
    PTWREC(table, status);
    return status == 0 && !strlib::IsTrue(PTPEND());
  };
  if (!pl.title.blank()) {
    // The title goes into the first name field and is written as a record of its own, ahead of the
    // values.
    PTPFTX(table, 1, firstSeq, pl.title.view(), 2, status);
    if (status != 0 || !write()) return;
  }
  // The shortest of the three limits holds, so surplus names or values are ignored. A zero or
  // negative count prints no pairs.
  int n = std::min({count, static_cast<int>(pl.names.size()), static_cast<int>(values.size())});
  int pairIndex = 0;
  for (int i = 0; i < n; ++i) {
    // Names and values alternate after the lead fields: with 3 lead fields, the second pair uses
    // fields 6 and 7.
    int seq = firstSeq + 2 * pairIndex;
    PTPCVA(table, 1, seq, pl.names[static_cast<std::size_t>(i)], status);
    if (status != 0) return;
    float v = values[static_cast<std::size_t>(i)];
    char type = pl.types[static_cast<std::size_t>(i)];
    // Values arrive as floats, so integers are rounded, halves away from zero: 2.5 gives 3. For
    // type A only the name is put.
    if (type == 'I') PTPIVA(table, 1, seq + 1, static_cast<int>(std::lround(v)), status);
    else if (type != 'A') PTPRVA(table, 1, seq + 1, v, status);
    if (status != 0) return;
    // A full record is written and filling restarts at the first pair. Seven values with three
    // pairs give records of 3, 3 and 1, the last one written after the loop.
    if (++pairIndex == s.parPairs) {
      pairIndex = 0;
      if (!write()) return;
    }
  }
  if (pairIndex > 0 && !write()) return;
  if (!s.stopPrinting) {
    PTWLIN(table, " ", status);
    PTPEND();
  }
}

// ---- attributes and dump ---------------------------------------------------

int PTGFPR(int table, int desc, int attr) {
  PtState& s = S();
  // The state is dumped before the error is raised, so that the tables can be examined afterwards.
  if (desc < 1 || desc > s.descHigh) {
    PTDUMP();
    zentas::ILLUSE("PTGFPR", "Pointer to ITFLD is out of range", desc);
  }
  if (attr < 1 || attr > kDescAttrs) return 0;
  int v = A(desc, attr);
  // Zero means "not set": the field's own value wins, otherwise the table's default descriptor for
  // the field's type is read. An attribute deliberately set to 0 therefore also takes the default.
  if (v != 0) return v;
  if (table < 1 || table > kMaxTables) return 0;
  int type = A(desc, kAType);
  if (type < 1 || type > 4) return 0;
  int d = T(table).defaults[static_cast<std::size_t>(type - 1)];
  return d > 0 ? A(d, attr) : 0;
}

// Reads attributes through A and not through PTGFPR, which calls this dump on a bad descriptor and
// could otherwise call it again.
void PTDUMP() {
  PtState& s = S();
  const int u = s.dumpUnit;
  // If the file cannot be opened, the dump is skipped without any message or status.
  if (zentas::links::OpenFile(u, "", "PTDUMP", ".DMP", "NEW", "FORMATTED") != 0) {
    platform::fio::Close(u);
    return;
  }
  auto out = [u](const std::string& line) { platform::fio::WriteLine(u, line); };
  // Breaks a list into lines of perLine numbers, each starting with head: 45 numbers at 20 a line
  // give 20, 20 and 5. An empty list writes nothing.
  auto numbers = [&out](const std::string& head, const std::vector<int>& v, std::size_t perLine, int w) {
    std::string line = head;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0 && i % perLine == 0) {
        out(line);
        line = head;
      }
      line += EditI(v[i], w);
    }
    if (!v.empty()) out(line);
  };
  int defining = s.tableUnderDef ? s.defTable : 0;
  const std::pair<const char*, int> counters[] = {
      {" Number of tables                         :", s.nTables},
      {" Number of defined logical devices        :", static_cast<int>(s.devices.size())},
      {" Table being defined at the moment        :", defining},
      {" Number of fields used in field buffer    :", s.descHigh},
      {" Number of names used in name buffer      :", s.nameHigh},
      {" Last table used in common block          :", s.lastReused},
      {" Number of lines in program heading print :", s.headingLines},
      {" Number of lines in text buffer           :", s.textHigh}};
  for (const auto& [label, value] : counters) out(label + EditI(value, 8));

  out(" The following devices have been defined:");
  for (std::size_t d = 0; d < s.devices.size(); ++d) {
    const Device& dv = s.devices[d];
    out("     Device" + EditI(static_cast<int>(d) + 1, 3) + ":" + std::string(3, ' ') + (dv.fileOpen ? "T" : "F") +
        EditI(dv.unit, 4) + EditI(dv.type, 4) + EditI(dv.width, 4) + EditI(dv.pageLength, 4));
  }
  for (int t = 1; t <= kMaxTables; ++t) {
    const Table& tb = T(t);
    out(" Table number:" + EditI(t, 4) + " with data:" + EditI(tb.mode, 5) + "    r" + EditI(tb.width, 5));
  }
  for (int t = 1; t <= kMaxTables; ++t) {
    const Table& tb = T(t);
    out(" Table number:" + EditI(t, 4) + " with the following table header lines");
    numbers(" ", tb.headerLines, 20, 3);
    out(" Table nomenclature:" + EditI(t, 4) + " with the following additional text");
    numbers(" ", tb.nomLines, 20, 3);
  }
  for (int t = 1; t <= kMaxTables; ++t) {
    const Table& tb = T(t);
    out(" Table number " + EditI(t, 4) + ", with the following specification:");
    const std::pair<const char*, int> spec[] = {
        {"Number of lines in record        :", tb.nLines},
        {"Pointer to default integer size  :", tb.defaults[0]},
        {"Pointer to default real size     :", tb.defaults[1]},
        {"Pointer to default character size:", tb.defaults[2]},
        {"Number of lines in record        :", tb.defaults[3]}};
    for (const auto& [label, value] : spec) out(std::string(5, ' ') + label + EditI(value, 4));
    out("     Wrap mode for lines (l/r):");
    std::string wrap = "     " + EditI(tb.defaults[3], 3);
    for (int l = 0; l < kMaxRecordLines; ++l) wrap += "  r";
    out(wrap);
    out("     Number of defined groups:" + EditI(tb.nGroups, 4));
  }
  for (int t = 1; t <= kMaxTables; ++t) {
    const Table& tb = T(t);
    out(" Table number:" + EditI(t, 4) + ", is defined by" + EditI(tb.nLines, 4) + " lines with fields");
    for (int l = 0; l < tb.nLines; ++l) {
      // Copies just the used part of the line's field array, whose length is in nFields.
      std::vector<int> v(tb.fields[static_cast<std::size_t>(l)].begin(),
                         tb.fields[static_cast<std::size_t>(l)].begin() + tb.nFields[static_cast<std::size_t>(l)]);
      // The helper is silent on an empty list, so the bare label is written here to keep one entry
      // for each record line.
      if (v.empty()) out("     Fields:");
      numbers("     Fields:", v, 15, 4);
    }
  }
  out(" The following fields have been defined:");
  for (int d = 1; d <= s.descHigh; ++d) {
    std::string line = " Fld" + EditI(d, 3) + ":";
    for (int a = 1; a <= kDescAttrs; ++a) line += EditI(A(d, a), 3);
    out(line);
  }
  out(" The following table names have been specified:");
  for (int t = 1; t <= kMaxTables; ++t) out(" " + T(t).name.str());
  out(" The following fields have been defined:");
  for (int n = 1; n <= s.nameHigh; ++n) out(" " + s.names[static_cast<std::size_t>(n)]);
  out(" The following text strings have been specified:");
  for (int l = 1; l <= s.textHigh; ++l) {
    out(" String number: " + EditI(l, 5) + " continued on line:" + EditI(s.textNext[static_cast<std::size_t>(l)], 5));
    out(" " + s.text[static_cast<std::size_t>(l)]);
  }
  platform::fio::Close(u);
}

}  // namespace zentax
