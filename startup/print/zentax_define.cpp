// Print-table state, logical devices, table and record definitions, and the
// layout computed when a record definition ends.
//
// Layout of a record (modes):
//   1 absolute - every field has its start column (PTFPOS); fields of a
//                line in increasing order, at least one blank apart;
//   2 chained, 4 flowing - fields one blank apart from column 1; lines
//                narrower than the widest are shifted right to end with it;
//   3 columns  - K = the largest field count of a line; a line with fewer
//                fields fills the right-most of the K columns; each column
//                is as wide as its widest field box, values centred.
// A field's column box is as wide as the larger of its width and its name,
// since the name is its column title.
#include <algorithm>

#include "startup/print/links.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax_impl.h"

namespace zentax {

using namespace impl;

namespace impl {

// Checks a table or device name of fixed length. The three error codes come from the caller, so
// one routine serves several message rows; 0 means the name is usable. A zero-length view is told
// apart from a name made up of blanks, and trailing blanks do not count towards the limit of 10.
int CheckName(std::string_view name, int empty, int tooLong, int blank) {
  if (name.empty()) return empty;
  std::size_t n = strlib::UsedLen(name);
  if (n > 10) return tooLong;
  if (n == 0) return blank;
  return 0;
}

// A blank name marks a free slot, so such slots are passed over. The answer is a 1-based slot
// number, and 0 means not found, which lets callers test it directly in a condition.
int FindTable(std::string_view name) {
  for (int t = 1; t <= kMaxTables; ++t) {
    const Table& tb = S().tables[static_cast<std::size_t>(t)];
    if (!tb.name.blank() && strlib::EqualFixed(tb.name.view(), name)) return t;
  }
  return 0;
}

// Device numbers are the position in the vector plus 1, since 0 is kept for "not found". Code that
// indexes the vector with a device number has to subtract 1 again.
int FindDevice(std::string_view name) {
  for (std::size_t d = 0; d < S().devices.size(); ++d)
    if (strlib::EqualFixed(S().devices[d].name.view(), name)) return static_cast<int>(d) + 1;
  return 0;
}

// Accepts every slot in use, whether or not its definition has ended. PTNOMS and PTRHDG rely on
// this, so their settings can still be changed after PTETAB, unlike the calls that go through
// CheckDefining.
bool ValidTable(int table) {
  return table >= 1 && table <= kMaxTables && !S().tables[static_cast<std::size_t>(table)].name.blank();
}

// Cuts a text into pieces of 131 characters, each in its own buffer line, and links them through
// textNext; first receives the head of the chain. A text of 300 characters takes three lines
// holding 131, 131 and 38 characters. A blank text takes no line and succeeds with first = 0, the
// value that stands for "no text" elsewhere.
int StoreText(std::string_view text, int& first) {
  first = 0;
  text = strlib::Trimmed(text);
  int prev = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += kTextPiece) {
    int line = 0;
    // Freed lines are used again before the high-water mark grows. The lines of one text therefore
    // need not be neighbours, and must be followed through textNext, not by counting upwards.
    for (int i = 1; i <= S().textHigh; ++i)
      if (!S().textUsed[static_cast<std::size_t>(i)]) { line = i; break; }
    if (line == 0) {
      if (S().textHigh >= kMaxTextLines) {
        // Give back the pieces already taken: a refused text keeps no lines.
        FreeText(first);
        first = 0;
        return kPtTextBufferFull;
      }
      line = ++S().textHigh;
    }
    auto l = static_cast<std::size_t>(line);
    S().textUsed[l] = true;
    S().text[l] = std::string(text.substr(pos, kTextPiece));
    S().textNext[l] = 0;
    // The first piece becomes the head that the caller keeps; each later piece is hung on the one
    // before it. The link of a new line was set to 0 above, so the chain is properly ended after
    // every step, which the release on a full buffer depends on.
    if (prev == 0) first = line;
    else S().textNext[static_cast<std::size_t>(prev)] = line;
    prev = line;
  }
  return 0;
}

// Joins the pieces of a chain made by StoreText. Each piece is padded to 131 characters to keep
// the column positions, and the blanks this adds at the end are cut off afterwards. A head of 0
// gives an empty string.
std::string ReadText(int first) {
  std::string out;
  // The guard limits the walk to the size of the buffer, so that even a chain linked into a ring
  // ends.
  for (int l = first, guard = 0; l > 0 && l <= kMaxTextLines && guard < kMaxTextLines; ++guard) {
    std::string piece = S().text[static_cast<std::size_t>(l)];
    piece.resize(kTextPiece, ' ');
    out += piece;
    l = S().textNext[static_cast<std::size_t>(l)];
  }
  out.resize(strlib::UsedLen(out));
  return out;
}

// Releases a whole chain. A head of 0 does nothing, so callers can pass the head of a text that
// was never stored.
void FreeText(int first) {
  for (int l = first, guard = 0; l > 0 && l <= kMaxTextLines && guard < kMaxTextLines; ++guard) {
    auto i = static_cast<std::size_t>(l);
    // The link has to be read before the line is cleared, or the rest of the chain would be lost
    // and its lines would stay marked as used.
    l = S().textNext[i];
    S().textUsed[i] = false;
    S().text[i].clear();
    S().textNext[i] = 0;
  }
}

// Puts a name into the first blank slot, or into a new one above the high-water mark. A blank name
// succeeds with slot 0, meaning "no name". Names are not shared: two fields with the same name
// hold two slots, so freeing one does not disturb the other.
int StoreName(std::string_view name, int& slot) {
  slot = 0;
  name = strlib::Trimmed(name);
  if (name.empty()) return 0;
  for (int i = 1; i <= S().nameHigh; ++i)
    if (strlib::UsedLen(S().names[static_cast<std::size_t>(i)]) == 0) { slot = i; break; }
  if (slot == 0) {
    if (S().nameHigh >= kMaxNames) return kPtNameFieldsFull;
    slot = ++S().nameHigh;
  }
  S().names[static_cast<std::size_t>(slot)] = std::string(name);
  return 0;
}

std::string NameText(int slot) {
  if (slot < 1 || slot > kMaxNames) return {};
  return S().names[static_cast<std::size_t>(slot)];
}

void FreeName(int slot) {
  // Clearing the string is the whole release, because StoreName takes a blank slot as free.
  if (slot >= 1 && slot <= kMaxNames) S().names[static_cast<std::size_t>(slot)].clear();
}

// Hands out a free descriptor number from 1 to 200, or 0 together with an error when the pool is
// full. Numbers that were freed are handed out again, so a number must not be kept after FreeDesc.
int AllocDesc(int& desc) {
  desc = 0;
  for (int i = 1; i <= S().descHigh; ++i)
    if (S().desc[static_cast<std::size_t>(i)][kAName] == -1) { desc = i; break; }
  if (desc == 0) {
    if (S().descHigh >= kMaxDescriptors) return kPtFieldsFull;
    desc = ++S().descHigh;
  }
  // Zeroing also takes the descriptor out of the free state: attribute kAName is -1 when free, 0
  // when in use without a name, and positive when it holds a name slot. Other code reads 0 as "not
  // set", as with the width and the start column.
  S().desc[static_cast<std::size_t>(desc)].fill(0);
  return 0;
}

// Gives back the name slot and the explanation chain along with the descriptor, since the
// descriptor holds their numbers. An argument of 0 is ignored, which covers defaults that were
// never allocated.
void FreeDesc(int desc) {
  if (desc < 1 || desc > kMaxDescriptors) return;
  auto& d = S().desc[static_cast<std::size_t>(desc)];
  if (d[kAName] > 0) FreeName(d[kAName]);
  if (d[kAText] > 0) FreeText(d[kAText]);
  d.fill(0);
  d[kAName] = -1;
}

// Returns a reference, so it serves for reading and for writing. Neither index is checked: desc
// must come from AllocDesc, and attr is the 1-based Attr value.
int& A(int desc, int attr) {
  return S().desc[static_cast<std::size_t>(desc)][static_cast<std::size_t>(attr)];
}

std::string FieldName(int desc) {
  int slot = A(desc, kAName);
  return slot > 0 ? NameText(slot) : std::string();
}

}  // namespace impl

namespace {

// No range check is made here. Callers first pass the number through CheckDefining or ValidTable,
// or take it from a slot search.
Table& T(int t) { return S().tables[static_cast<std::size_t>(t)]; }

// The table under definition must be `table`: 8 when none is, 17 when
// another one is.
int CheckDefining(int table) {
  if (!S().tableUnderDef) return kPtTableNotUnderDef;
  if (table != S().defTable) return kPtNotTableBeingDefined;
  return 0;
}

// Stricter than CheckDefining: it also fails once the record has ended. This keeps fields, widths
// and positions from changing after EndRecord has computed the layout from them.
int CheckRecordDef(int table) {
  if (int st = CheckDefining(table)) return st;
  if (!T(table).recordUnderDef) return kPtRecordNotUnderDef;
  return 0;
}

// Field of a record under definition: 39 for the line, 45 for the sequence.
int FieldAt(int table, int line, int seq, int& desc) {
  // The table number is not checked here, so CheckRecordDef or CheckDefining has to come first. On
  // an error desc is left unchanged.
  const Table& tb = T(table);
  if (line < 1 || line > tb.nLines) return kPtNoSuchLineInRecord;
  if (seq < 1 || seq > tb.nFields[static_cast<std::size_t>(line - 1)]) return kPtNoSuchFieldOnLine;
  desc = tb.fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
  return 0;
}

// Returns everything the table holds in the shared pools and leaves the slot blank, which makes it
// free. The numbers of the texts, names and descriptors are known only through the table, so they
// are released before the slot is overwritten.
void DeleteTable(int t) {
  PtState& s = S();
  Table& tb = T(t);
  // The placed output lines and the dependency entries refer to descriptors by number. They are
  // dropped with the table, since those numbers may soon belong to fields of another one.
  if (s.activeTable == t) {
    s.activeTable = 0;
    s.out.clear();
    s.headingRows.clear();
    s.deps.clear();
  }
  // Without this the module would go on reporting a table under definition, and PTBTAB would
  // refuse to start another.
  if (s.tableUnderDef && s.defTable == t) {
    s.tableUnderDef = false;
    s.defTable = 0;
  }
  for (int l : tb.headerLines) FreeText(l);
  for (int l : tb.nomLines) FreeText(l);
  for (int g = 0; g < tb.nGroups; ++g) {
    FreeName(tb.groups[static_cast<std::size_t>(g)].nameSlot);
    FreeText(tb.groups[static_cast<std::size_t>(g)].textLine);
  }
  // Goes through all 8 possible lines instead of nLines, because PTNLIN can lower nLines after
  // fields have been defined on a higher line, and their descriptors must be freed too.
  for (int l = 0; l < kMaxRecordLines; ++l)
    for (int f = 0; f < tb.nFields[static_cast<std::size_t>(l)]; ++f)
      FreeDesc(tb.fields[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)]);
  for (int d : tb.defaults) FreeDesc(d);
  tb = Table{};
}

// Defaults are ordinary descriptors from the same pool as the fields, so each table uses up four
// of the 200 before its first field is defined.
int NewDefault(int type, int width, int format, int decimals, int expDigits, int scale, int& desc) {
  if (int st = AllocDesc(desc)) return st;
  A(desc, kAType) = type;
  A(desc, kAWidth) = width;
  A(desc, kAFormat) = format;
  A(desc, kADecimals) = decimals;
  A(desc, kAExpDigits) = expDigits;
  A(desc, kAScale) = scale;
  return 0;
}

}  // namespace

// ---- module and devices --------------------------------------------------

void PTINIT(int dumpUnit, int& status) {
  // Replaces the whole state, so devices, tables and headings defined earlier are gone and numbers
  // handed out before are void. It has to run ahead of the definitions.
  gPt = PtState{};
  PtState& s = S();
  for (auto& d : s.desc) d[kAName] = -1;
  s.dumpUnit = dumpUnit;
  status = 0;
}

void PTHEAD(std::string_view system, std::string_view program, std::string_view title,
            std::string_view version, std::string_view update, std::string_view notes,
            std::string_view date, int nExtra, std::span<const std::string_view> extra,
            int& status) {
  PtState& s = S();
  // There are six heading lines and the first two are reserved, which leaves room for four extra
  // ones.
  if (nExtra > 4) {
    status = kPtTooManyHeadingLines;
    return;
  }
  nExtra = std::max(nExtra, 0);
  std::string line = "PROGRAM: SSSSSSSS PPPPPPPPP VV.V-VV DD-MMM-YYYY";
  // Writes a value over its place in the pattern, cut or padded to exactly n characters so that
  // the columns after it do not move. A system name of 3 characters is followed by 5 blanks in
  // columns 9 to 16, counted from 0.
  auto put = [&line](std::size_t at, std::size_t n, std::string_view v) {
    std::string f(v.substr(0, std::min(n, v.size())));
    f.resize(n, ' ');
    line.replace(at, n, f);
  };
  put(9, 8, system);
  put(18, 9, program);
  put(28, 7, version);
  put(36, 11, date);
  for (auto& h : s.heading) h = strlib::FText<60>();
  s.heading[0].assign(line);
  // Extra lines start at index 2; index 0 is the program line and index 1 stays blank here. If the
  // caller announces more lines than it passes, the rest stay blank but are still counted in
  // headingLines.
  for (int i = 0; i < nExtra; ++i)
    if (static_cast<std::size_t>(i) < extra.size())
      s.heading[static_cast<std::size_t>(i + 2)].assign(extra[static_cast<std::size_t>(i)]);
  s.headingLines = 2 + nExtra;
  s.hSystem.assign(system);
  s.hProgram.assign(program);
  s.hTitle.assign(title);
  s.hVersion.assign(version);
  s.hUpdate.assign(update);
  s.hNotes.assign(notes);
  s.hDate.assign(date);
  status = 0;
}

void PTDDEV(std::string_view name, int unit, int type, int& device, int& status) {
  PtState& s = S();
  if ((status = CheckName(name, kPtDeviceNameEmpty, kPtDeviceNameTooLong, kPtDeviceNameBlank)) != 0) return;
  if (type < 0 || type > 2) {
    status = kPtBadDeviceType;
    return;
  }
  // The number of the existing device is returned along with the error, so a caller can carry on
  // with it. Its unit and type are not changed by the new arguments.
  if (int d = FindDevice(name)) {
    device = d;
    status = kPtDeviceExists;
    return;
  }
  if (static_cast<int>(s.devices.size()) >= kMaxDevices) {
    status = kPtTooManyDevices;
    return;
  }
  Device dv;
  dv.name.assign(strlib::Trimmed(name));
  dv.unit = unit;
  dv.type = type;
  if (type == static_cast<int>(DeviceType::Screen)) {
    dv.width = 79;
    int h = zentas::links::ScreenHeight();
    // Falls back to 24 lines when the interface reports no usable screen height.
    dv.pageLength = h > 0 ? h : 24;
  } else {
    dv.width = 131;
    // The page length is taken over at this moment, so the page module should have its length by
    // then; a later change there does not reach the device. PTSDEV can replace the value.
    dv.pageLength = zentas::PageLength();
  }
  dv.prefix.assign("[]");
  dv.file.assign("ZENTAX");
  dv.ext.assign(type == static_cast<int>(DeviceType::Csv) ? ".csv" : ".LIS");
  s.devices.push_back(dv);
  device = static_cast<int>(s.devices.size());
  status = 0;
}

void PTSDEV(int device, int pageLength, int width, int& status) {
  PtState& s = S();
  if (device < 1 || device > static_cast<int>(s.devices.size())) {
    status = kPtNoSuchDevice;
    return;
  }
  Device& d = s.devices[static_cast<std::size_t>(device - 1)];
  // A width or page length of 0 or less means "leave as it is", so either one can be changed
  // alone. A width of 2000 is cut to 1310 without an error.
  if (width > 0) d.width = std::min(width, kMaxDeviceWidth);
  if (pageLength > 0) d.pageLength = pageLength;
  status = 0;
}

void PTNDEV(std::string_view name, int& device, int& status) {
  if ((status = CheckName(name, kPtDeviceNameEmpty, kPtDeviceNameTooLong, kPtDeviceNameBlank)) != 0) return;
  int d = FindDevice(name);
  if (d == 0) {
    status = kPtDeviceNotFound;
    return;
  }
  device = d;
  // Besides looking up the number, this selects the device that PTRLIN works on. PTGOUN also looks
  // a device up by name but leaves the selection alone.
  S().currentDevice = d;
  status = 0;
}

void PTGOUN(std::string_view name, int& unit, int& status) {
  if ((status = CheckName(name, kPtDeviceNameEmpty, kPtDeviceNameTooLong, kPtDeviceNameBlank)) != 0) return;
  if (S().devices.empty()) {
    status = kPtNoDeviceNames;
    return;
  }
  int d = FindDevice(name);
  if (d == 0) {
    status = kPtDeviceNameMissing;
    return;
  }
  unit = S().devices[static_cast<std::size_t>(d - 1)].unit;
  status = 0;
}

void PTRLIN() {
  PtState& s = S();
  if (s.currentDevice < 1 || s.currentDevice > static_cast<int>(s.devices.size())) return;
  const Device& d = s.devices[static_cast<std::size_t>(s.currentDevice - 1)];
  if (d.type == static_cast<int>(DeviceType::Screen)) zentas::gPage.currentLine = 0;
  // The print mode follows the width of the selected device: 79 columns give narrow, 131 normal,
  // 133 wide. Call PTNDEV first; without a selected device the routine returns before changing
  // anything.
  zentas::gPage.printMode = d.width <= 80    ? zentas::kModeNarrow
                            : d.width <= 132 ? zentas::kModeNormal
                                             : zentas::kModeWide;
  s.resetSubPage = true;
}

// ---- tables ----------------------------------------------------------------

void PTBTAB(std::string_view name, int mode, int& table, bool& exists, int& status) {
  PtState& s = S();
  exists = false;
  if (s.tableUnderDef) {
    status = kPtOtherTableUnderDef;
    return;
  }
  if (name.empty() || strlib::UsedLen(name) > 10) {
    status = kPtTableNameLength;
    return;
  }
  if (mode < 1 || mode > 4) {
    status = kPtTableModeUndefined;
    return;
  }
  if (strlib::UsedLen(name) == 0) {
    status = kPtTableNameBlank;
    return;
  }
  // A known name is a success with exists set to true, but no definition is opened and the mode
  // argument is ignored. The caller must then skip its definition calls, which would be refused.
  if (int t = FindTable(name)) {
    table = t;
    exists = true;
    status = 0;
    return;
  }
  int slot = 0;
  for (int t = 1; t <= s.nTables; ++t)
    if (T(t).name.blank()) { slot = t; break; }
  if (slot == 0 && s.nTables < kMaxTables) slot = ++s.nTables;
  if (slot == 0) {
    // With all five slots taken, tables are given up in turn: lastReused 0 gives slot 1, 1 gives
    // slot 2, and 5 gives slot 1 again. The old table loses its definition even if it is the
    // active one, so a table number kept by a caller can come to mean another table.
    slot = s.lastReused % kMaxTables + 1;
    s.lastReused = slot;
    DeleteTable(slot);
  }
  Table& tb = T(slot);
  tb = Table{};
  std::array<int, 4> d{};
  // The defaults are, in order, integer, real, character and double. Both real kinds start as
  // format E with width 10, 3 decimals, 2 exponent digits and scale 1.
  int st = NewDefault(kInt, 8, 0, 0, 0, 0, d[0]);
  if (st == 0) st = NewDefault(kReal, 10, 2, 3, 2, 1, d[1]);
  if (st == 0) st = NewDefault(kChar, 8, 0, 0, 0, 0, d[2]);
  if (st == 0) st = NewDefault(kDouble, 10, 2, 3, 2, 1, d[3]);
  if (st != 0) {
    // Entries not reached are still 0 and are skipped. As the name has not been set yet, the slot
    // stays free for the next call.
    for (int x : d) if (x > 0) FreeDesc(x);
    status = st;
    return;
  }
  tb.name.assign(strlib::Trimmed(name));
  tb.mode = mode;
  tb.defaults = d;
  s.tableUnderDef = true;
  s.defTable = slot;
  s.parLists.clear();
  s.parTable = 0;
  table = slot;
  status = 0;
}

void PTDTAB(std::string_view name, int& status) {
  int t = FindTable(name);
  if (t == 0) {
    status = kPtNoTableNamed;
    return;
  }
  DeleteTable(t);
  status = 0;
}

void PTFTAB(std::string_view name, int& status) { PTDTAB(name, status); }

namespace {

// Shared by the header and nomenclature lines: which selects the list of the table, and the caller
// supplies the error codes. The list keeps just the head of each stored chain, and a refused line
// leaves the list as it was.
void AddLine(int table, std::string_view text, std::vector<int> Table::*which, int maxLines,
             int full, int empty, int blank, int& status) {
  if ((status = CheckDefining(table)) != 0) return;
  Table& tb = T(table);
  if (static_cast<int>((tb.*which).size()) >= maxLines) {
    status = full;
    return;
  }
  if (text.empty()) {
    status = empty;
    return;
  }
  if (strlib::UsedLen(text) > static_cast<std::size_t>(kTextLen)) {
    status = kPtTextLineTooLong;
    return;
  }
  if (strlib::UsedLen(text) == 0) {
    status = blank;
    return;
  }
  int first = 0;
  if ((status = StoreText(text, first)) != 0) return;
  (tb.*which).push_back(first);
}

}  // namespace

void PTTHLN(int table, std::string_view text, int& status) {
  AddLine(table, text, &Table::headerLines, kMaxHeaderLines, kPtHeaderFull, kPtTableNameBlank, kPtTableNameLineBlank, status);
}

void PTNOMT(int table, std::string_view text, int& status) {
  AddLine(table, text, &Table::nomLines, kMaxNomLines, kPtNomenclatureFull, kPtNomenclatureLineEmpty, kPtNomenclatureLineBlank, status);
}

void PTNOMS(int table, bool listExplanations, bool listExtraLines, int& status) {
  if (!ValidTable(table)) {
    status = kPtNoSuchTable;
    return;
  }
  T(table).listExplanations = listExplanations;
  T(table).listExtraLines = listExtraLines;
  status = 0;
}

void PTRHDG(int table, bool repeatHeading, int& status) {
  if (!ValidTable(table)) {
    status = kPtNoSuchTable;
    return;
  }
  T(table).repeatHeading = repeatHeading;
  status = 0;
}

void PTBREC(int table, int& status) {
  if ((status = CheckDefining(table)) != 0) return;
  Table& tb = T(table);
  // A table has exactly one record, which passes from undefined to under definition to defined.
  // There is no way back, so a finished record can be changed only by deleting the table and
  // defining it anew.
  if (tb.recordUnderDef) {
    status = kPtRecordUnderDef;
    return;
  }
  if (tb.recordDefined) {
    status = kPtRecordDefined;
    return;
  }
  tb.nLines = 1;
  tb.recordUnderDef = true;
  status = 0;
}

void PTNLIN(int table, int lines, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  if (lines < 1 || lines > kMaxRecordLines) {
    status = kPtRecordLinesOutOfRange;
    return;
  }
  T(table).nLines = lines;
  status = 0;
}

void PTNFLD(int table, int line, int seq, std::string_view name, std::string_view explanation,
            std::string_view type, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  Table& tb = T(table);
  if (tb.nLines < 1) {
    status = kPtRecordLinesUnset;
    return;
  }
  if (line < 1 || line > tb.nLines) {
    status = kPtNoSuchLineInRecord;
    return;
  }
  if (seq > kMaxFields) {
    status = kPtFieldSeqTooLarge;
    return;
  }
  if (seq < 1) {
    status = kPtFieldSeqBelowOne;
    return;
  }
  // This is a reference into the table, so the increment further down is what adds the field.
  int& count = tb.nFields[static_cast<std::size_t>(line - 1)];
  if (seq <= count) {
    status = kPtFieldSeqDefined;
    return;
  }
  // Fields of a line must be defined in order without gaps: after fields 1 and 2, only 3 is
  // accepted. The fields array can therefore be read up to the count with no check for holes.
  if (seq != count + 1) {
    status = kPtFieldSeqNotNext;
    return;
  }
  const std::string code = strlib::Upper(strlib::Trimmed(type));
  int ftype = 0, format = 0;
  if (code == "I") ftype = kInt;
  else if (code == "F") { ftype = kReal; format = 1; }
  else if (code == "E") { ftype = kReal; format = 2; }
  else if (code == "A") ftype = kChar;
  else if (code == "DF") { ftype = kDouble; format = 1; }
  else if (code == "DE") { ftype = kDouble; format = 2; }
  else {
    status = kPtUnknownFieldType;
    return;
  }
  int desc = 0;
  if ((status = AllocDesc(desc)) != 0) return;
  A(desc, kAType) = ftype;
  A(desc, kAFormat) = format;
  // The field is entered and counted before its name and explanation are stored. Should one of
  // those fail, the descriptor still belongs to the table and DeleteTable can give it back.
  tb.fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)] = desc;
  ++count;
  std::size_t nlen = strlib::UsedLen(name);
  if (nlen > static_cast<std::size_t>(kNameLen)) {
    status = kPtFieldNameLength;
    return;
  }
  if (nlen > 0) {
    int slot = 0;
    if ((status = StoreName(name, slot)) != 0) return;
    A(desc, kAName) = slot;
  }
  std::size_t elen = strlib::UsedLen(explanation);
  if (elen > static_cast<std::size_t>(kTextLen)) {
    status = kPtFieldTextTooLong;
    return;
  }
  if (elen > 0) {
    int first = 0;
    if ((status = StoreText(explanation, first)) != 0) return;
    A(desc, kAText) = first;
  }
  status = 0;
}

void PTDFLD(int table, int line, int seq, int width, int decimals, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  int desc = 0;
  if ((status = FieldAt(table, line, seq, desc)) != 0) return;
  int type = A(desc, kAType);
  if (type == kInt) {
    if (width < 1 || width > 20) { status = kPtIntWidth; return; }
    A(desc, kAWidth) = width;
  } else if (type == kChar) {
    if (width < 1 || width > 72) { status = kPtCharWidth; return; }
    A(desc, kAWidth) = width;
  } else if (A(desc, kAFormat) == 1) {
    if (width < 3 || width > 20) { status = kPtRealWidth; return; }
    // Leaves at least one column ahead of the decimal point: with 3 decimals, width 4 is refused
    // and width 5 is accepted.
    if (width <= decimals + 1) { status = kPtTooManyDecimals; return; }
    A(desc, kAWidth) = width;
    A(desc, kADecimals) = decimals;
  } else {
    if (width < 7 || width > 20) { status = kPtRealWidth; return; }
    A(desc, kAWidth) = width;
    A(desc, kADecimals) = decimals;
    A(desc, kAExpDigits) = 2;
  }
  status = 0;
}

void PTIWID(int table, int width, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  if (width < 1 || width > 20) { status = kPtIntWidth; return; }
  // Changes the default of this table alone. Fields read it when the record ends, so it also
  // applies to fields defined earlier that have no width of their own.
  A(T(table).defaults[0], kAWidth) = width;
}

void PTCWID(int table, int width, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  if (width < 1 || width > 72) { status = kPtCharWidth; return; }
  A(T(table).defaults[2], kAWidth) = width;
}

void PTFRFM(int table, int width, int decimals, std::string_view format, int scale, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  const std::string f = strlib::Upper(strlib::Trimmed(format));
  if (f != "F" && f != "E") { status = kPtUnknownRealFormat; return; }
  scale = std::max(scale, 0);
  if (f == "F") {
    if (width < 3 || width > 20 || width < decimals + 1) { status = kPtRealWidth; return; }
  } else {
    // Format E needs six columns besides the decimals and the scale. The initial default just
    // meets this: 3 decimals + scale 1 + 6 = 10.
    if (width < 7 || width > 20 || width < decimals + scale + 6) { status = kPtRealWidth; return; }
  }
  // This is the default for single reals; the one for doubles, at index 3, keeps its values.
  int d = T(table).defaults[1];
  A(d, kAWidth) = width;
  A(d, kAFormat) = f == "F" ? 1 : 2;
  A(d, kAScale) = scale;
  A(d, kADecimals) = decimals;
  A(d, kAExpDigits) = 2;
}

void PTFPOS(int table, int line, int seq, int column, int& status) {
  if ((status = CheckRecordDef(table)) != 0) return;
  int desc = 0;
  if ((status = FieldAt(table, line, seq, desc)) != 0) return;
  if (T(table).mode != 1) { status = kPtAbsoluteNotMode1; return; }
  // Column 0 cannot be allowed, because a start of 0 is how EndRecord recognises a field without a
  // position.
  if (column < 1) { status = kPtPositionOutsideTable; return; }
  A(desc, kAStart) = column;
}

namespace {

// Computes the layout in steps that build on each other: relations, box widths, box starts, table
// width, value starts. On an error the record stays under definition, so the caller can correct it
// and end it again.
int EndRecord(int table) {
  Table& tb = T(table);
  const int nl = tb.nLines;
  auto fld = [&tb](int l, int f) { return tb.fields[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)]; };
  auto nf = [&tb](int l) { return tb.nFields[static_cast<std::size_t>(l)]; };
  for (int l = 0; l < nl; ++l)
    if (nf(l) == 0) return kPtLineWithoutFields;

  // Placement relations.
  int maxK = 0, lineK = 0;
  // The strict comparison makes lineK the first of the lines with the largest field count; mode 3
  // takes that line as the reference for its columns.
  for (int l = 0; l < nl; ++l)
    if (nf(l) > maxK) { maxK = nf(l); lineK = l + 1; }
  switch (tb.mode) {
    case 1:
      for (int l = 0; l < nl; ++l)
        for (int f = 0; f < nf(l); ++f)
          if (A(fld(l, f), kAStart) < 1) return kPtMode1NeedsAbsolute;
      break;
    case 2:
    case 4:
      for (int l = 0; l < nl; ++l)
        for (int f = 0; f < nf(l); ++f) {
          int d = fld(l, f);
          A(d, kARelation) = f == 0 ? 0 : 5;
          // f counts from 0 while sequence numbers count from 1, so f is already the sequence
          // number of the field to the left. The first field of a line has no neighbour and gets
          // 0.
          A(d, kARef) = f == 0 ? 0 : f;
          A(d, kARefLine) = f == 0 ? 0 : l + 1;
        }
      break;
    case 3:
      for (int l = 0; l < nl; ++l)
        for (int f = 0; f < nf(l); ++f) {
          int d = fld(l, f);
          A(d, kARelation) = 2;
          // Pushes shorter lines to the right. With 3 columns, the two fields of a shorter line
          // get 0 + 1 + 3 - 2 = 2 and 3, leaving column 1 empty. The result is used below as the
          // column number.
          A(d, kARef) = f + 1 + maxK - nf(l);
          A(d, kARefLine) = lineK;
        }
      break;
    default:
      return kPtInvalidTableMode;
  }

  // Field and column widths.
  auto& bs = tb.boxStart;
  auto& bw = tb.boxWidth;
  for (int l = 0; l < nl; ++l)
    for (int f = 0; f < nf(l); ++f) {
      int d = fld(l, f);
      // No field may enter the layout with width 0, so the missing width is fetched here and
      // written into the descriptor. From then on the field no longer follows its default.
      if (A(d, kAWidth) == 0) A(d, kAWidth) = PTGFPR(table, d, kAWidth);
      bw[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)] =
          std::max(A(d, kAWidth), static_cast<int>(FieldName(d).size()));
    }
  auto box = [&](std::array<std::array<int, kMaxFields>, kMaxRecordLines>& a, int l, int f) -> int& {
    return a[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)];
  };

  // Start columns of the boxes.
  if (tb.mode == 1) {
    for (int l = 0; l < nl; ++l)
      for (int f = 0; f < nf(l); ++f) {
        box(bs, l, f) = A(fld(l, f), kAStart);
        // The comparison includes equality to force a blank between boxes: a box at column 1 with
        // width 8 ends at 8, so a start at 9 is refused and 10 is accepted. It uses the box width,
        // so a long field name can cause the overlap as well.
        if (f > 0 && box(bs, l, f) <= box(bs, l, f - 1) + box(bw, l, f - 1)) return kPtMode1Overlap;
      }
  } else if (tb.mode == 3) {
    // Columns are numbered from 1, leaving index 0 unused. The starts need one more entry than the
    // widths, since the loop below also writes the start after the last column.
    std::vector<int> colW(static_cast<std::size_t>(maxK + 1), 0), colS(static_cast<std::size_t>(maxK + 2), 1);
    for (int l = 0; l < nl; ++l)
      for (int f = 0; f < nf(l); ++f) {
        auto k = static_cast<std::size_t>(A(fld(l, f), kARef));
        colW[k] = std::max(colW[k], box(bw, l, f));
      }
    // Each column starts one blank after the one before it: widths 8, 5 and 10 give starts 1, 10
    // and 16.
    for (int k = 1; k <= maxK; ++k)
      colS[static_cast<std::size_t>(k + 1)] = colS[static_cast<std::size_t>(k)] + colW[static_cast<std::size_t>(k)] + 1;
    for (int l = 0; l < nl; ++l)
      for (int f = 0; f < nf(l); ++f) {
        auto k = static_cast<std::size_t>(A(fld(l, f), kARef));
        // Centres the box in its column. A box of 7 in a column of 10 moves right by 1, the odd
        // blank staying on its right.
        box(bs, l, f) = colS[k] + (colW[k] - box(bw, l, f)) / 2;
      }
  } else {
    int widest = 0;
    std::vector<int> ends(static_cast<std::size_t>(nl), 0);
    for (int l = 0; l < nl; ++l) {
      int col = 1;
      for (int f = 0; f < nf(l); ++f) {
        box(bs, l, f) = col;
        col += box(bw, l, f) + 1;
      }
      // After the last field, col has passed both the box and its blank, so the last used column
      // is col - 2. Boxes of 5 and 8 leave col at 16 and end at column 14.
      ends[static_cast<std::size_t>(l)] = col - 2;
      widest = std::max(widest, col - 2);
    }
    // Needs the widest line, hence the second pass. If the widest line ends at 14, a line with a
    // single box of 4 is shifted by 10 and covers columns 11 to 14.
    for (int l = 0; l < nl; ++l)
      for (int f = 0; f < nf(l); ++f) box(bs, l, f) += widest - ends[static_cast<std::size_t>(l)];
  }
  if (tb.mode != 1) {
    // All boxes move by the same amount, which keeps gaps and alignment, and the leftmost one
    // starts in column 1. Mode 1 is left out because its columns were fixed by the caller.
    int smallest = 1 << 30;
    for (int l = 0; l < nl; ++l)
      for (int f = 0; f < nf(l); ++f) smallest = std::min(smallest, box(bs, l, f));
    for (int l = 0; l < nl; ++l)
      for (int f = 0; f < nf(l); ++f) box(bs, l, f) -= smallest - 1;
  }

  // Table width and printed start columns.
  tb.width = 0;
  for (int l = 0; l < nl; ++l) {
    int last = nf(l) - 1;
    // Boxes on a line run from left to right, so the last one gives the right edge of the line.
    tb.width = std::max(tb.width, box(bs, l, last) + box(bw, l, last) - 1);
    for (int f = 0; f < nf(l); ++f) {
      int d = fld(l, f);
      // Columns left over when the name is wider than the value. For a width of 6 under a name of
      // 10 characters the spare is 4: mode 3 starts the value 2 columns into the box, modes 2 and
      // 4 put it at the right end, and mode 1 keeps the column given by PTFPOS.
      int spare = box(bw, l, f) - A(d, kAWidth);
      if (tb.mode == 3) A(d, kAStart) = box(bs, l, f) + spare / 2;
      else if (tb.mode != 1) A(d, kAStart) = box(bs, l, f) + spare;
    }
  }
  return 0;
}

int EndTable(int table) {
  Table& tb = T(table);
  // A table without a finished record cannot be closed. Once it is closed, PTBTAB accepts the next
  // table.
  if (!tb.recordDefined || tb.recordUnderDef) return kPtRecordNotReady;
  S().tableUnderDef = false;
  S().defTable = 0;
  return 0;
}

void EndRecordOrTable(int table, int& status) {
  if ((status = CheckDefining(table)) != 0) return;
  Table& tb = T(table);
  if (tb.recordUnderDef) {
    // The flags change only after the layout has succeeded, so a failed call is still about the
    // record and the next one tries it again instead of ending the table.
    if ((status = EndRecord(table)) != 0) return;
    tb.recordUnderDef = false;
    tb.recordDefined = true;
    return;
  }
  status = EndTable(table);
}

}  // namespace

void PTEREC(int table, int& status) { EndRecordOrTable(table, status); }
void PTETAB(int table, int& status) { EndRecordOrTable(table, status); }

void PTDGRP(int table, std::string_view name, std::string_view text, int& group, int& status) {
  if ((status = CheckDefining(table)) != 0) return;
  Table& tb = T(table);
  // Groups refer to finished fields, so they can be defined only between the end of the record and
  // the end of the table.
  if (!tb.recordDefined || tb.recordUnderDef) { status = kPtRecordNotReady; return; }
  std::size_t n = strlib::UsedLen(name);
  if (n < 1 || n > static_cast<std::size_t>(kNameLen)) { status = kPtGroupNameLength; return; }
  if (strlib::UsedLen(text) > static_cast<std::size_t>(kTextLen)) { status = kPtGroupNameLength; return; }
  for (int g = 0; g < tb.nGroups; ++g)
    if (NameText(tb.groups[static_cast<std::size_t>(g)].nameSlot) == strlib::Trimmed(name)) {
      status = kPtGroupNameExists;
      return;
    }
  if (tb.nGroups >= kMaxGroups) { status = kPtGroupsFull; return; }
  Group g;
  if ((status = StoreName(name, g.nameSlot)) != 0) return;
  if ((status = StoreText(text, g.textLine)) != 0) {
    // The name was stored first and is given back, since the group is not entered and nothing else
    // would know its slot.
    FreeName(g.nameSlot);
    return;
  }
  tb.groups[static_cast<std::size_t>(tb.nGroups++)] = g;
  // The count has just been raised, so it equals the 1-based number of the new group.
  group = tb.nGroups;
}

void PTGMEM(int table, int group, int line, int seq, int& status) {
  if ((status = CheckDefining(table)) != 0) return;
  Table& tb = T(table);
  if (!tb.recordDefined || tb.recordUnderDef) { status = kPtRecordNotReady; return; }
  if (group < 1 || group > tb.nGroups) { status = kPtNoSuchGroup; return; }
  if (line < 1 || line > tb.nLines) { status = kPtNoSuchRecordLine; return; }
  if (seq < 1 || seq > tb.nFields[static_cast<std::size_t>(line - 1)]) { status = kPtFieldSeqOutOfRange; return; }
  int d = tb.fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
  // A field can belong to one group at most; its links to the previous and next member have room
  // for a single chain.
  if (A(d, kAGroup) != 0) { status = kPtFieldInGroup; return; }
  Group& g = tb.groups[static_cast<std::size_t>(group - 1)];
  A(d, kAGroup) = group;
  // The first member fixes the record line of the group; later members must come from the same
  // line.
  if (g.first == 0) {
    g.first = g.last = d;
    g.firstSeq = g.lastSeq = seq;
    g.line = line;
    return;
  }
  if (line != g.line) { A(d, kAGroup) = 0; status = kPtGroupMemberOtherLine; return; }
  // Members form an unbroken run that grows at either end. With fields 3 and 4 in the group, 2
  // goes in front and 5 goes behind, while 6 is refused until 5 is a member. On refusal the group
  // mark set above is taken back, leaving the field free for another group.
  if (seq == g.firstSeq - 1) {
    A(d, kAGroupNext) = g.first;
    A(g.first, kAGroupPrev) = d;
    g.first = d;
    g.firstSeq = seq;
  } else if (seq == g.lastSeq + 1) {
    A(d, kAGroupPrev) = g.last;
    A(g.last, kAGroupNext) = d;
    g.last = d;
    g.lastSeq = seq;
  } else {
    A(d, kAGroup) = 0;
    status = kPtGroupMemberNotNeighbour;
  }
}

// Appends a field to the dependency chain, in the order of the calls. The record need not have
// ended, but the table must still be under definition. Only integer and character fields are
// accepted.
void PTLDEP(int table, int line, int seq, int& status) {
  if ((status = CheckDefining(table)) != 0) return;
  Table& tb = T(table);
  int d = 0;
  if ((status = FieldAt(table, line, seq, d)) != 0) return;
  int type = A(d, kAType);
  if (type != kInt && type != kChar) { status = kPtDependencyType; return; }
  // A field already in the chain stays where it is (a second link would
  // close the chain into a ring).
  for (int x = tb.depHead, guard = 0; x != 0 && guard < kMaxDeps; x = A(x, kADepNext), ++guard)
    if (x == d) return;
  if (tb.nDeps >= kMaxDeps) { status = kPtDependenciesFull; return; }
  if (tb.depHead == 0) {
    tb.depHead = d;
    // The head refers to itself as its predecessor, so walking backwards ends at a field whose
    // predecessor is itself, not at 0. Walking forwards ends at 0.
    A(d, kADepPrev) = d;
  } else {
    int tail = tb.depHead;
    while (A(tail, kADepNext) != 0) tail = A(tail, kADepNext);
    A(tail, kADepNext) = d;
    A(d, kADepPrev) = tail;
  }
  ++tb.nDeps;
}

void PtResetForTest() {
  // Same reset as PTINIT, with the dump unit left at 0. The descriptors must again be marked free
  // by hand, because a fresh state fills them with 0, which means in use.
  gPt = PtState{};
  for (auto& d : gPt.desc) d[kAName] = -1;
}

}  // namespace zentax
