// Print-table output: activation (field placement on the device, column
// headings, page headings, the print file), text lines and records, the
// field values, repeated-value suppression, the CSV form, and the page
// hand-off at the end of a full screen page.
//
// Placement on the device: a record line whose table fits the device is one
// output line.  A wider table is broken: fields keep their column boxes on
// the first output line; a field whose box would end past the device width
// starts a new output line at column 1 and the fields after it keep their
// distance to it; a group is kept on one output line when it fits one.
// Continuation lines are shifted right to end with the widest output line.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/print/links.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax_impl.h"

namespace zentax {

using namespace impl;

namespace impl {

// Device numbers count from 1, so activeDevice must already have been set by PTATAB, which checks
// the range first; with 0 the subtraction would index far outside the vector.
Device& ActiveDev() { return S().devices[static_cast<std::size_t>(S().activeDevice - 1)]; }

bool IsScreen() { return ActiveDev().type == static_cast<int>(DeviceType::Screen); }

// Both flags survive until PTATAB or a later PTSEND changes them, so output calls skip their work
// and still return status 0.
bool Halted() { return S().tableAborted || S().stopPrinting; }

void PageCheck(int lines, int headingMode) {
  if (headingMode < 0 || headingMode > 2) headingMode = 1;
  if (!IsScreen()) {
    zentas::NEWPAG(lines, headingMode);
    return;
  }
  if (lines != 0 && zentas::CurrentLine() + lines < ActiveDev().pageLength) {
    zentas::NEWSCR(lines, headingMode);
    return;
  }
  int st = 0;
  PTSEND(st);
  if (!Halted()) zentas::NEWSCR(lines, headingMode);
}

void WriteOutLine(std::string_view text) {
  std::size_t n = std::min(strlib::UsedLen(text), static_cast<std::size_t>(ActiveDev().width));
  std::string line = n == 0 ? std::string(" ") : std::string(text.substr(0, n));
  if (IsScreen()) zentas::WRSCR(line);
  else zentas::WRLINE(line);
}

// Runs once per activation, since PTATAB clears `started`. On a file it forces the first page; on
// a screen it just sets the flag.
void FirstOutput(int headingMode) {
  if (S().started) return;
  S().started = true;
  if (!IsScreen()) zentas::NEWPAG(0, headingMode);
}

}  // namespace impl

namespace {

using platform::fio::EditE;
using platform::fio::EditF;
using platform::fio::EditI;

// Table numbers index the vector directly, unlike device and group numbers, which need 1
// subtracted.
Table& T(int t) { return S().tables[static_cast<std::size_t>(t)]; }

// `col` counts from 1. Characters that fall outside the buffer are dropped and the buffer never
// grows, so it must have its full size before anything is put into it.
void Put(std::string& buf, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    long at = col - 1 + static_cast<long>(i);
    if (at >= 0 && at < static_cast<long>(buf.size())) buf[static_cast<std::size_t>(at)] = text[i];
  }
}

// Here `l` and `f` count from 0, whereas recLine, seq, firstSeq and lastSeq count from 1; that is
// the reason for the +1 and -1 at the callers. The column returned counts from 1.
int BoxStart(const Table& tb, int l, int f) {
  return tb.boxStart[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)];
}
int BoxWidth(const Table& tb, int l, int f) {
  return tb.boxWidth[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)];
}
int Field(const Table& tb, int l, int f) {
  return tb.fields[static_cast<std::size_t>(l)][static_cast<std::size_t>(f)];
}

// Places the record's fields on output lines of the device; 0 or 90.
int PlaceFields(int table, int devWidth) {
  PtState& s = S();
  const Table& tb = T(table);
  s.out.clear();
  // The table fits: each record line becomes exactly one output line, even one without fields, and
  // the stored columns are used unchanged. The CSV separator goes in the column right after the
  // value.
  if (tb.width <= devWidth) {
    for (int l = 0; l < tb.nLines; ++l) {
      OutLine ol;
      for (int f = 0; f < tb.nFields[static_cast<std::size_t>(l)]; ++f) {
        int d = Field(tb, l, f);
        int start = A(d, kAStart), w = A(d, kAWidth);
        PlacedField pf{d, l + 1, f + 1, BoxStart(tb, l, f), BoxWidth(tb, l, f), start, w, start + w};
        ol.fields.push_back(pf);
        ol.lastCol = std::max(ol.lastCol, start + w - 1);
      }
      s.out.push_back(std::move(ol));
    }
    return 0;
  }
  // Runs parallel to s.out, so the two must be pushed together; the shift pass below reads both
  // with the same index.
  std::vector<bool> keepsColumns;  // output line begins a record line other than the first
  for (int l = 0; l < tb.nLines; ++l) {
    int offset = 0;
    bool lineOpen = false;
    for (int f = 0; f < tb.nFields[static_cast<std::size_t>(l)]; ++f) {
      int d = Field(tb, l, f);
      int bs = BoxStart(tb, l, f), bw = BoxWidth(tb, l, f);
      // s.out may be partly filled at this point; PTATAB clears it when it sees the error.
      if (bw > devWidth) return kPtFieldWiderThanDevice;
      bool newLine = !lineOpen;
      int g = A(d, kAGroup);
      const Group* grp = g > 0 ? &tb.groups[static_cast<std::size_t>(g - 1)] : nullptr;
      // Tested at the first member of a group only. On an 80-column device with offset 0, a group
      // over columns 60 to 95 does not fit here but is 36 wide, so it moves whole to a new line. A
      // group wider than the device is left to break field by field.
      if (!newLine && grp != nullptr && grp->firstSeq == f + 1) {
        int ls = grp->lastSeq - 1;
        int spanEnd = BoxStart(tb, l, ls) + BoxWidth(tb, l, ls) - 1;
        if (spanEnd - offset > devWidth && spanEnd - bs + 1 <= devWidth) newLine = true;
      }
      // With offset 0 and 80 columns, a box of 10 at column 75 would end at 84 and so opens a new
      // line.
      if (!newLine && bs - offset + bw - 1 > devWidth) newLine = true;
      if (newLine) {
        // `offset` is what is subtracted from table columns to get device columns. After a break
        // it is bs - 1, which puts the box at column 1. The first field of a record line keeps its
        // own column, unless its box would end past the device.
        offset = lineOpen ? bs - 1 : 0;
        if (!lineOpen && bs + bw - 1 > devWidth) offset = bs - 1;
        s.out.push_back(OutLine{});
        keepsColumns.push_back(!lineOpen && l > 0);
        lineOpen = true;
      }
      OutLine& ol = s.out.back();
      int w = A(d, kAWidth);
      int box = bs - offset;
      // Mode 3 centres the value in its box, other modes set it to the right edge: a value of 6 in
      // a box of 10 moves 2 or 4 columns. Here the CSV separator follows the box, not the value.
      int start = box + (tb.mode == 3 ? (bw - w) / 2 : bw - w);
      ol.fields.push_back(PlacedField{d, l + 1, f + 1, box, bw, start, w, box + bw});
      ol.lastCol = std::max(ol.lastCol, box + bw - 1);
    }
  }
  // The widest end is known only once every field is placed, hence a second pass. If one line ends
  // at 78 and another at 30, the latter moves right by 48. No lastCol exceeds devWidth at this
  // point, so the shift cannot push a box off the device.
  int maxLast = 0;
  for (const OutLine& ol : s.out) maxLast = std::max(maxLast, ol.lastCol);
  for (std::size_t i = 0; i < s.out.size(); ++i) {
    if (keepsColumns[i]) continue;
    int shift = maxLast - s.out[i].lastCol;
    for (PlacedField& pf : s.out[i].fields) {
      // Box, value and separator columns must move by the same amount, because headings use the
      // box and the value calls use `start`.
      pf.boxStart += shift;
      pf.start += shift;
      pf.csvCol += shift;
    }
    s.out[i].lastCol += shift;
  }
  return 0;
}

// Title of a group over the span of its members on one output line.
void GroupTitle(std::string& row, int spanStart, int spanEnd, const std::string& name,
                bool moreLeft, bool moreRight) {
  // The title is cut when too long, centred without marks when fewer than 4 columns are spare, and
  // framed otherwise. A 5-character title over 12 columns gives "/--TITLE---/". An end mark is "-"
  // instead of "/" where the group goes on to another output line.
  int span = spanEnd - spanStart + 1;
  int n = static_cast<int>(name.size());
  int spare = span - n;
  if (spare < 0) {
    Put(row, spanStart, std::string_view(name).substr(0, static_cast<std::size_t>(span)));
  } else if (spare < 4) {
    Put(row, spanStart + spare / 2, name);
  } else if (spare < 6) {
    Put(row, spanStart, moreLeft ? "-" : "/");
    Put(row, spanEnd, moreRight ? "-" : "/");
    Put(row, spanStart + 1, name);
  } else {
    Put(row, spanStart, moreLeft ? "-" : "/");
    Put(row, spanEnd, moreRight ? "-" : "/");
    int inner = span - 2;
    int at = spanStart + 1 + (inner - n) / 2;
    for (int c = spanStart + 1; c < spanEnd; ++c) Put(row, c, "-");
    Put(row, at, name);
  }
}

void BuildHeadingRows(int table, bool csv) {
  // Needs the finished s.out of PlaceFields. Each output line adds an optional group row and a
  // title row; one underline closes the set.
  PtState& s = S();
  const Table& tb = T(table);
  s.headingRows.clear();
  int rowWidth = 0;
  for (const OutLine& ol : s.out) rowWidth = std::max(rowWidth, ol.lastCol);
  // Spare room at the right, because Put would silently drop whatever runs past the row.
  rowWidth += 2 * kNameLen + 2;
  int widestLine = 0;
  int firstCol = 0;
  for (std::size_t li = 0; li < s.out.size(); ++li) {
    const OutLine& ol = s.out[li];
    widestLine = std::max(widestLine, ol.lastCol);
    if (!ol.fields.empty())
      firstCol = firstCol == 0 ? ol.fields[0].start : std::min(firstCol, ol.fields[0].start);
    bool grouped = false;
    for (const PlacedField& pf : ol.fields) grouped = grouped || A(pf.desc, kAGroup) != 0;
    if (grouped) {
      std::string row(static_cast<std::size_t>(rowWidth), ' ');
      for (int g = 1; g <= tb.nGroups; ++g) {
        // Fields are visited from left to right, so `first` keeps the leftmost box start and
        // `last` ends at the rightmost box end. A `first` of 0 means the group has no member on
        // this output line.
        int first = 0, last = 0;
        for (const PlacedField& pf : ol.fields)
          if (A(pf.desc, kAGroup) == g) {
            if (first == 0) first = pf.boxStart;
            last = pf.boxStart + pf.boxWidth - 1;
          }
        if (first == 0) continue;
        // Tells whether the group also has members on output lines `from` up to, but not
        // including, `to`; the lines before and after this one are asked separately.
        auto onOther = [&](std::size_t from, std::size_t to) {
          for (std::size_t k = from; k < to; ++k)
            for (const PlacedField& pf : s.out[k].fields)
              if (A(pf.desc, kAGroup) == g) return true;
          return false;
        };
        GroupTitle(row, first, last, NameText(tb.groups[static_cast<std::size_t>(g - 1)].nameSlot),
                   onOther(0, li), onOther(li + 1, s.out.size()));
      }
      row.resize(strlib::UsedLen(row));
      s.headingRows.push_back(row);
    }
    std::string row(static_cast<std::size_t>(rowWidth), ' ');
    int lastSemi = 0;
    // A title stays in its field's column box, which is as wide as the
    // longer of the value and the title: a longer title fills the box, a
    // shorter one stands over the value as its type asks.
    for (const PlacedField& pf : ol.fields) {
      std::string name = FieldName(pf.desc);
      int n = static_cast<int>(name.size());
      int type = A(pf.desc, kAType);
      // For a box of 10 at column 21 and a title of 5, an integer field's title starts at 26, a
      // character field's at 21 and a real field's at 23.
      int at = type == kInt ? pf.boxStart + pf.boxWidth - n
               : type == kChar ? pf.boxStart
                               : pf.boxStart + (pf.boxWidth - n) / 2;
      Put(row, at, name);
      if (csv) {  // after the box, so that no title loses a character to it
        lastSemi = pf.boxStart + pf.boxWidth;
        Put(row, lastSemi, ";");
      }
    }
    // A CSV row ends exactly at its last semicolon; other rows lose their trailing blanks.
    row.resize(csv ? static_cast<std::size_t>(lastSemi) : strlib::UsedLen(row));
    s.headingRows.push_back(row);
  }
  std::size_t longest = 0;
  for (const std::string& r : s.headingRows) longest = std::max(longest, r.size());
  // In mode 1 the line starts at the leftmost first value of all output lines, in other modes at
  // column 1. It runs to the longer of the heading rows and the output lines.
  int from = tb.mode == 1 ? std::max(firstCol, 1) : 1;
  int to = std::max(static_cast<int>(longest), widestLine);
  std::string under(static_cast<std::size_t>(std::max(to, 0)), ' ');
  for (int c = from; c <= to; ++c) under[static_cast<std::size_t>(c - 1)] = '-';
  s.headingRows.push_back(under);
}

void BlankRecord() {
  // Until this has run the buffers are empty and Put drops everything. Two columns beyond the
  // device width take a separator that follows a field ending in the last column; WriteOutLine
  // cuts them off again.
  for (OutLine& ol : S().out) ol.buf.assign(static_cast<std::size_t>(ActiveDev().width + 2), ' ');
}

int OpenPrintFile(Device& d) {
  std::string prefix(d.prefix.trimmed());
  if (prefix == "[]") prefix.clear();  // the default prefix: the current directory
  int ios = zentas::links::OpenPrintFile(d.unit, prefix, d.file.trimmed(), d.ext.trimmed(), "NEW");
  if (ios != 0) {
    // Every failure is counted, for PtRunPrint to compare, but reported once per device until
    // openFailureTold is cleared by a successful open, PTDFIL or PtForgetOpenFailures.
    ++S().openFailures;
    if (!d.openFailureTold) {
      strlib::FText<60> text;
      PTEMSG(kPtOpenPrintFile, text.span());
      zentas::links::ReportOpenFailure(text.trimmed(), prefix, d.file.trimmed(), d.ext.trimmed(), ios);
      d.openFailureTold = true;
    }
    return kPtOpenPrintFile;
  }
  d.fileOpen = true;
  d.openFailureTold = false;
  const PtState& s = S();
  // Written right after the open, so it comes before any table output in the file.
  zentas::links::HeadingPage(d.unit, s.hProgram.view(), s.hTitle.view(), s.hVersion.view(),
                             s.hUpdate.view(), s.hNotes.view(), s.hDate.view(),
                             d.width == 79 ? "NARROW" : "LONG");
  return 0;
}

}  // namespace

int impl::CheckActive(int table) {
  // The test for 0 is needed because a caller passing table 0 would otherwise match the "none
  // active" value.
  if (S().activeTable == 0 || table != S().activeTable) return kPtTableNotActive;
  return 0;
}

namespace {

// The placed field of a value call: 39, 45, or 0 with `pf` set (nullptr
// when the field is on no output line).
int Locate(int table, int line, int seq, PlacedField*& pf, OutLine*& ol) {
  // Cleared first so that no error return leaves stale pointers. The results point into s.out:
  // BlankRecord keeps them valid, the next PlaceFields does not.
  pf = nullptr;
  ol = nullptr;
  const Table& tb = T(table);
  if (line < 1 || line > tb.nLines) return kPtNoSuchLineInRecord;
  if (seq < 1 || seq > tb.nFields[static_cast<std::size_t>(line - 1)]) return kPtNoSuchFieldOnLine;
  for (OutLine& o : S().out)
    for (PlacedField& p : o.fields)
      if (p.recLine == line && p.seq == seq) {
        pf = &p;
        ol = &o;
        return 0;
      }
  return 0;
}

// Repeated-value suppression: whether the value of a chain field is to be
// printed in this record.
bool DependentPrints(int desc, bool isInt, int ivalue, std::string_view text) {
  PtState& s = S();
  auto it = std::find_if(s.deps.begin(), s.deps.end(), [desc](const DepEntry& e) { return e.desc == desc; });
  // A field outside the chain is not suppressed.
  if (it == s.deps.end()) return true;
  // Forces the entries from `from` onward to print at their next call, optionally forgetting their
  // last values too.
  auto markLater = [&](auto from, bool clear) {
    for (auto k = from; k != s.deps.end(); ++k) {
      k->printNext = true;
      if (clear) {
        k->lastInt = 0;
        k->lastText.clear();
      }
    }
  };
  if (zentas::CurrentLine() + static_cast<int>(s.out.size()) > zentas::PageLength() - 2)
    markLater(it, false);
  if (it->printNext) {
    it->printNext = false;
    it->lastInt = ivalue;
    it->lastText = std::string(text);
    return true;
  }
  bool differs = isInt ? ivalue != it->lastInt : text != it->lastText;
  if (!differs) return false;
  it->lastInt = ivalue;
  it->lastText = std::string(text);
  // A change forces all later chain fields. For the records (1,5), (1,5), (2,5) the second prints
  // neither value and the third prints both, although 5 is unchanged. This works only if the
  // values are given in chain order: a later field handled first would be compared before it is
  // marked.
  markLater(it + 1, true);
  return true;
}

}  // namespace

void PTATAB(std::string_view name, int& table, int& status) {
  PtState& s = S();
  if (s.tableUnderDef) { status = kPtOtherTableUnderDef; return; }
  if (name.empty() || strlib::UsedLen(name) < 1 || strlib::UsedLen(name) > 10) { status = kPtTableNameLength; return; }
  int t = FindTable(name);
  if (t == 0) { status = kPtTableNotFound; return; }
  if (s.currentDevice < 1 || s.currentDevice > static_cast<int>(s.devices.size())) {
    status = kPtNoActiveDevice;
    return;
  }
  // Up to here a failure leaves `table` and the active table untouched. From here on a failure
  // ends with no table active, and output calls return kPtTableNotActive.
  table = t;
  s.tableAborted = false;
  s.activeTable = t;
  // Output goes by activeDevice, taken over here, and not by currentDevice.
  s.activeDevice = s.currentDevice;
  s.started = false;
  s.recordsWritten = false;
  Device& d = ActiveDev();
  bool screen = IsScreen();
  if ((status = PlaceFields(t, d.width)) != 0) {
    s.activeTable = 0;
    s.out.clear();
    return;
  }
  // Must follow PlaceFields, since the rows are built from the placed boxes.
  BuildHeadingRows(t, d.type == static_cast<int>(DeviceType::Csv));

  // Page set-up.  The old headings go first, so that the new page length
  // is measured against the headings of this table only.
  zentas::MAIHDG({}, 0, false);
  zentas::SUBHDG({}, 0, false);
  zentas::TABHDG({}, 0);
  zentas::INIUNI(d.unit);
  zentas::INIPAG(d.pageLength, d.width, 1, false);
  std::vector<std::string> main, sub;
  if (!screen) {
    // Heading lines are cut to the room the page module has for them.
    int room = zentas::HeadingRoom(true);
    for (int i = 0; i < std::min(s.headingLines, zentas::kMainHeadingMax); ++i)
      main.emplace_back(strlib::Trimmed(s.heading[static_cast<std::size_t>(i)].view().substr(
          0, static_cast<std::size_t>(std::min(room, 60)))));
    room = zentas::HeadingRoom(false);
    const Table& tb = T(t);
    for (std::size_t i = 0; i < std::min<std::size_t>(tb.headerLines.size(), zentas::kSubHeadingMax); ++i) {
      std::string line = ReadText(tb.headerLines[i]);
      line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::min(room, 132))));
      sub.push_back(line);
    }
  }
  // The views refer to the strings in `main`, which must therefore stay alive and unchanged
  // through the call; the same goes for `sub` and `rows` below.
  std::vector<std::string_view> views(main.begin(), main.end());
  // fileOpen is read before the open further down, so it still tells whether the file was open
  // before this activation.
  zentas::MAIHDG(views, static_cast<int>(views.size()), !d.fileOpen);
  views.assign(sub.begin(), sub.end());
  zentas::SUBHDG(views, static_cast<int>(views.size()), s.resetSubPage || screen);
  // The request holds for one activation.
  s.resetSubPage = false;
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < std::min<std::size_t>(s.headingRows.size(), zentas::kTableHeadingMax); ++i)
    rows.push_back(s.headingRows[i].substr(0, std::min(s.headingRows[i].size(), static_cast<std::size_t>(d.width))));
  views.assign(rows.begin(), rows.end());
  zentas::TABHDG(views, static_cast<int>(views.size()));

  s.deps.clear();
  const Table& tb = T(t);
  // The vector takes the order of the chain, which DependentPrints relies on. The guard ends the
  // walk after kMaxDeps entries even if the links form a loop. printNext starts true, so the first
  // record shows every value.
  for (int x = tb.depHead, guard = 0; x != 0 && guard < kMaxDeps; x = A(x, kADepNext), ++guard)
    s.deps.push_back(DepEntry{x, true, 0, {}});

  // The file is opened by the first activation that needs it and stays open for the tables that
  // follow.
  if (!screen && !d.fileOpen && OpenPrintFile(d) != 0) {
    status = kPtOpenPrintFile;
    s.activeTable = 0;
    s.out.clear();
    return;
  }
  s.stopPrinting = false;
  s.pendNeeded = false;
  BlankRecord();
  status = 0;
}

void PTWLIN(int table, std::string_view text, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  // After an abort at the page end this error comes back until PTPEND or a new activation clears
  // the flag.
  if (S().pendNeeded) { status = kPtEndNotCalled; return; }
  if (Halted()) return;
  FirstOutput(0);
  // Lines before the first record (nomenclature, notes) go without the
  // table heading; a line among the records that starts a page is a
  // continuation of the table and gets the heading under the repeat switch.
  PageCheck(1, S().recordsWritten && T(table).repeatHeading ? 1 : 0);
  // The page check may have handed over a full screen, and the answer may have been to abort or
  // stop.
  if (Halted()) return;
  WriteOutLine(text);
}

void PTNPAG(int table, int mode, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  if (S().pendNeeded) { status = kPtEndNotCalled; return; }
  if (Halted()) return;
  // With the repeat switch, mode 1 (also used for a mode out of range) forces a new page, while 0
  // and 2 ask for room for the heading rows. Without it only mode 1 acts, and no table heading is
  // requested.
  if (T(table).repeatHeading) {
    if (mode < 0 || mode > 2) mode = 1;
    if (mode == 1) PageCheck(0, 1);
    else PageCheck(static_cast<int>(S().headingRows.size()), mode);
  } else if (mode == 1) {
    PageCheck(0, 0);
  }
}

void PTRESV(int table, int lines, int mode, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  if (S().pendNeeded) { status = kPtEndNotCalled; return; }
  if (Halted()) return;
  if (mode != 0) mode = 1;
  FirstOutput(mode);
  // A `lines` of 0 forces a new page, as in PageCheck.
  PageCheck(lines, mode);
}

void PTWREC(int table, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  PtState& s = S();
  if (!Halted()) {
    int mode = T(table).repeatHeading ? 1 : 0;
    FirstOutput(mode);
    // Room is asked for all output lines of the record at once, so that it is not split over two
    // pages.
    PageCheck(static_cast<int>(s.out.size()), mode);
  }
  if (!Halted()) {
    bool csv = ActiveDev().type == static_cast<int>(DeviceType::Csv);
    for (OutLine& ol : s.out) {
      if (csv)
        for (std::size_t i = 0; i < ol.fields.size(); ++i) {
          const PlacedField& pf = ol.fields[i];
          // Separators are added at write time, so they also appear beside fields left empty or
          // suppressed; the last field of an output line gets a blank instead.
          Put(ol.buf, pf.csvCol, i + 1 < ol.fields.size() ? ";" : " ");
        }
      WriteOutLine(ol.buf);
    }
    s.recordsWritten = true;
  }
  // Done even when halted, otherwise the values of a dropped record would show up in the next one.
  BlankRecord();
}

void PTPIVA(int table, int line, int seq, int value, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  PlacedField* pf;
  OutLine* ol;
  if ((status = Locate(table, line, seq, pf, ol)) != 0) return;
  int d = T(table).fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
  if (A(d, kAType) != kInt) { status = kPtFieldNotInteger; return; }
  if (pf == nullptr) { status = kPtErrPIVA; return; }
  // A suppressed value leaves its columns blank, because the buffers were blanked after the
  // previous record.
  if (!DependentPrints(d, true, value, {})) return;
  // A value wider than its field fills it with "*".
  const std::string f = EditI(value, pf->width);
  Put(ol->buf, pf->start, f);
}

void PTPRVA(int table, int line, int seq, double value, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  PlacedField* pf;
  OutLine* ol;
  if ((status = Locate(table, line, seq, pf, ol)) != 0) return;
  int d = T(table).fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
  // Real fields do not go through DependentPrints, so repeated values are printed each time.
  if (A(d, kAType) != kReal) { status = kPtFieldNotReal; return; }
  if (pf == nullptr) { status = kPtErrPRVA; return; }
  int w = pf->width;
  int dec = PTGFPR(table, d, kADecimals);
  std::string f;
  if (PTGFPR(table, d, kAFormat) == 1) {
    // The limits are the largest values that fit, with one place less for negatives because of the
    // sign. Width 8 with 2 decimals allows -9999.99 to 99999.99; anything beyond is shown as
    // stars.
    double hi = (std::pow(10.0, w - 1) - 1.0) / std::pow(10.0, dec);
    double lo = (1.0 - std::pow(10.0, w - 2)) / std::pow(10.0, dec);
    f = value > hi || value < lo ? std::string(static_cast<std::size_t>(w), '*') : EditF(value, w, dec);
  } else {
    int e = PTGFPR(table, d, kAExpDigits);
    int sc = PTGFPR(table, d, kAScale);
    // With one exponent digit the exponent cannot pass 9, so with scale 1 a magnitude above 10^10
    // becomes stars.
    if (e == 1 && std::fabs(value) > std::pow(10.0, sc + 9)) f = std::string(static_cast<std::size_t>(w), '*');
    else f = EditE(value, w, dec, e, sc);
  }
  if (static_cast<int>(f.size()) != w) { status = kPtErrPRVA; return; }
  Put(ol->buf, pf->start, f);
}

void PTPCVA(int table, int line, int seq, std::string_view text, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  PlacedField* pf;
  OutLine* ol;
  if ((status = Locate(table, line, seq, pf, ol)) != 0) return;
  int d = T(table).fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
  if (A(d, kAType) != kChar) { status = kPtFieldNotChar; return; }
  if (pf == nullptr) { status = kPtErrPCVA; return; }
  // A blank text returns before the chain is consulted, so it neither counts as a change nor
  // replaces the remembered value.
  if (strlib::UsedLen(text) == 0) return;
  std::string v(text.substr(0, std::min(text.size(), static_cast<std::size_t>(pf->width))));
  // Cut and padded before the comparison, so texts that differ only beyond the field width count
  // as repeats.
  v.resize(static_cast<std::size_t>(pf->width), ' ');
  if (!DependentPrints(d, false, 0, v)) return;
  Put(ol->buf, pf->start, v);
}

void PTPFTX(int table, int line, int seq, std::string_view text, int mode, int& status) {
  if ((status = CheckActive(table)) != 0) return;
  PlacedField* pf;
  OutLine* ol;
  if ((status = Locate(table, line, seq, pf, ol)) != 0) return;
  if (pf == nullptr) { status = kPtErrPFTX; return; }
  std::string_view t = strlib::Trimmed(text);
  if (t.empty()) return;
  // Mode 2 lets the text run over the following fields to the end of the output line: from column
  // 11 with lastCol 60 there is room for 50 characters. Values put there later overwrite it. The
  // field's type is not checked.
  int room = mode == 2 ? ol->lastCol - pf->start + 1 : pf->width;
  Put(ol->buf, pf->start, t.substr(0, std::min(t.size(), static_cast<std::size_t>(std::max(room, 0)))));
}

strlib::Logical PTPEND() {
  // Clears just the pending state; tableAborted stays set, so further lines are skipped without an
  // error.
  S().pendNeeded = false;
  return strlib::ToLogical(S().stopPrinting);
}

void PTSEND(int& status) {
  PtState& s = S();
  status = 0;
  // Answer 0 aborts the table and requires PTPEND, 1 goes on, and 2 stops printing without
  // requiring PTPEND. Any other answer leaves the flags as they were.
  switch (zentas::links::PageEnd()) {
    case 0:
      s.tableAborted = true;
      s.stopPrinting = false;
      s.pendNeeded = true;
      break;
    case 1:
      s.tableAborted = false;
      s.stopPrinting = false;
      break;
    case 2:
      s.tableAborted = false;
      s.stopPrinting = true;
      break;
    default:
      status = kPtSendActionRange;
  }
}

void PTDFIL(std::string_view device, std::string_view prefix, std::string_view name, int& status) {
  PtState& s = S();
  int dn = FindDevice(device);
  if (dn == 0) { status = kPtDeviceNotFound; return; }
  Device& d = s.devices[static_cast<std::size_t>(dn - 1)];
  if (d.type == static_cast<int>(DeviceType::Screen)) { status = kPtDeviceNotFile; return; }
  if (strlib::UsedLen(name) == 0) { status = kPtDeviceFileNameEmpty; return; }
  if (d.fileOpen) platform::fio::Close(d.unit);
  auto lead = [](std::string_view v) {
    std::size_t i = v.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string_view() : v.substr(i);
  };
  d.prefix.assign(lead(prefix));
  d.file.assign(lead(name));
  d.ext.assign(d.type == static_cast<int>(DeviceType::Csv) ? ".csv" : ".LIS");
  // Makes the next PTATAB on this device open the newly named file, and a failure there is
  // reported afresh.
  d.fileOpen = false;
  d.openFailureTold = false;
  status = 0;
}

int PtOpenFailures() { return S().openFailures; }

void PtForgetOpenFailures() {
  for (Device& d : S().devices) d.openFailureTold = false;
}

void PtRunPrint(void (*print)(std::string_view action, int& status), std::string_view action,
                int& status) {
  // Lets each print run report a failing device once more. The counter itself is not reset, so the
  // run is judged by comparing it before and after.
  PtForgetOpenFailures();
  const int before = PtOpenFailures();
  print(action, status);
  // A positive status from `print` is kept; 0 or a negative one becomes 1 if any open failed
  // during the run.
  if (PtOpenFailures() != before && status <= 0) status = 1;
}

void PTCLOS(bool all, int device, int& status) {
  PtState& s = S();
  status = 0;
  if (!all) {
    if (device < 1 || device > static_cast<int>(s.devices.size())) { status = kPtNoSuchDevice; return; }
    if (platform::fio::Close(s.devices[static_cast<std::size_t>(device - 1)].unit) != 0) status = kPtCloseOldFile;
    return;
  }
  // A failed close does not end the loop: the remaining files are still closed, and one failure is
  // enough to set the status.
  for (const Device& d : s.devices)
    if (d.type != static_cast<int>(DeviceType::Screen) && d.fileOpen)
      if (platform::fio::Close(d.unit) != 0) status = kPtCloseOldFile;
}

}  // namespace zentax
