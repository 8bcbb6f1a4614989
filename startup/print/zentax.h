// ZENTAX, the print-table module: every report of the system is printed
// through it.
//
// A caller describes a table once - name, header lines, a record of 1..8
// lines, the fields of each line (types I, F, E, A, DF, DE with widths and
// formats), optional groups and a dependency chain - then activates it on a
// logical device (screen, print file or CSV file) and fills it record by
// record.  The module lays the fields out, builds the column headings from
// the field names, wraps record lines wider than the device and hands the
// finished lines to the page module (zentas.h), which owns pages, headings
// and form feeds.
//
// Protocol of every caller: after each output call (PTWLIN, PTWREC, PTNPAG,
// PTRESV, PTNOMN, PTNOMP, PTWPAR) look at the status, then ask PTPEND; when
// it answers true the user has chosen to stop and the caller leaves its
// loop.
//
// Statuses: 0 success, a row of the message table (PTEMSG) for a caller's
// error, -1..-9 internal.  Nothing is thrown and no caller error stops the
// program; the only fatal stop is a descriptor number out of range in
// PTGFPR.
//
// Texts are fixed-length (std::string_view of the declared length; trailing
// blanks do not count) unless said otherwise.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace zentax {

// Pools and limits.
inline constexpr int kMaxDevices = 5;
inline constexpr int kMaxTables = 5;
inline constexpr int kMaxRecordLines = 8;
inline constexpr int kMaxFields = 36;  // per record line
inline constexpr int kMaxDescriptors = 200;
inline constexpr int kDescAttrs = 23;
inline constexpr int kMaxNames = 220;
inline constexpr int kNameLen = 60;
inline constexpr int kMaxTextLines = 600;
inline constexpr int kTextLen = 1310;
inline constexpr int kTextPiece = 131;
inline constexpr int kMaxHeaderLines = 10;
inline constexpr int kMaxNomLines = 10;
inline constexpr int kMaxGroups = 3;
inline constexpr int kMaxDeps = 5;
inline constexpr int kMaxDeviceWidth = 1310;
inline constexpr int kMaxParLists = 10;
inline constexpr int kMaxPars = 100;

enum class DeviceType : int { File = 0, Screen = 1, Csv = 2 };

// Field descriptor attributes (1-based, as dumped).
enum Attr : int {
  kAName = 1, kAText = 2, kAType = 3, kAWidth = 4, kAFormat = 5, kADecimals = 6,
  kAExpDigits = 7, kAStart = 8, kAGroup = 12, kAGroupPrev = 13, kAGroupNext = 14,
  kAScale = 17, kARelation = 19, kARef = 20, kARefLine = 21, kADepPrev = 22, kADepNext = 23
};
enum FieldType : int { kInt = 1, kReal = 2, kChar = 3, kDouble = 4 };

struct Device {
  strlib::FText<10> name;
  int unit = 0;
  int type = 0;
  int width = 131;
  int pageLength = 60;
  bool fileOpen = false;
  // Its print file could not be opened, and the user has been told: a
  // further try in the same command is not told again.
  bool openFailureTold = false;
  strlib::FText<80> prefix;
  strlib::FText<80> file;
  strlib::FText<4> ext;
};

struct Group {
  int nameSlot = 0;  // name buffer, 0 none
  int textLine = 0;  // first text-buffer line, 0 none
  int first = 0;     // descriptor of the first and last member, 0 none
  int last = 0;
  int firstSeq = 0;  // their sequence numbers
  int lastSeq = 0;
  int line = 0;      // record line of the members
};

struct Table {
  strlib::FText<10> name;  // blank: slot free
  int mode = 0;
  int width = 0;
  int nLines = 0;
  bool recordUnderDef = false;
  bool recordDefined = false;
  std::array<int, 4> defaults{};  // descriptors of the I, F/E, A, DF/DE defaults
  std::array<int, kMaxRecordLines> nFields{};
  std::array<std::array<int, kMaxFields>, kMaxRecordLines> fields{};  // descriptors
  // Column boxes of the layout (start column and column width).
  std::array<std::array<int, kMaxFields>, kMaxRecordLines> boxStart{};
  std::array<std::array<int, kMaxFields>, kMaxRecordLines> boxWidth{};
  std::vector<int> headerLines;  // first text-buffer line of each
  std::vector<int> nomLines;
  std::array<Group, kMaxGroups> groups{};
  int nGroups = 0;
  int depHead = 0;  // descriptor heading the dependency chain
  int nDeps = 0;
  bool listExplanations = true;
  bool listExtraLines = true;
  bool repeatHeading = true;
};

// Active table: the placed output lines of its record.
struct PlacedField {
  int desc = 0;
  int recLine = 0;   // 1-based
  int seq = 0;       // 1-based
  int boxStart = 0;  // placed column box
  int boxWidth = 0;
  int start = 0;     // value start column
  int width = 0;     // value width
  int csvCol = 0;    // CSV form: the column of the ";" after the placed field
};

struct OutLine {
  std::vector<PlacedField> fields;
  int lastCol = 0;
  std::string buf;  // the record text of this line
};

struct DepEntry {
  int desc = 0;
  bool printNext = true;
  int lastInt = 0;
  std::string lastText;
};

struct ParList {
  strlib::FText<72> title;
  std::vector<std::string> names;  // 9 characters each
  std::vector<char> types;
};

struct PtState {
  int dumpUnit = 0;
  std::array<strlib::FText<60>, 6> heading;
  int headingLines = 0;
  strlib::FText<8> hSystem;
  strlib::FText<9> hProgram;
  strlib::FText<256> hTitle;
  strlib::FText<8> hVersion;
  strlib::FText<8> hUpdate;
  strlib::FText<131> hNotes;
  strlib::FText<11> hDate;

  bool tableUnderDef = false;
  int defTable = 0;
  int nTables = 0;
  int lastReused = 0;
  int currentDevice = 0;
  bool resetSubPage = false;
  bool stopPrinting = false;
  bool tableAborted = false;
  bool pendNeeded = false;
  // Print files that could not be opened, counted from the start.
  int openFailures = 0;

  std::vector<Device> devices;
  std::array<Table, kMaxTables + 1> tables;  // index 0 unused

  // Field descriptors, 1..kMaxDescriptors; attribute 1 == -1 means free.
  std::array<std::array<int, kDescAttrs + 1>, kMaxDescriptors + 1> desc{};
  int descHigh = 0;
  std::array<std::string, kMaxNames + 1> names;  // blank: free
  int nameHigh = 0;
  std::array<std::string, kMaxTextLines + 1> text;
  std::array<int, kMaxTextLines + 1> textNext{};
  std::array<bool, kMaxTextLines + 1> textUsed{};
  int textHigh = 0;

  // Active table.
  int activeTable = 0;
  int activeDevice = 0;
  bool started = false;
  // A record of the active table has been written: from then on its text
  // lines are rows of the table, and a page they start carries its heading.
  bool recordsWritten = false;
  std::vector<OutLine> out;
  std::vector<std::string> headingRows;
  std::vector<DepEntry> deps;

  // Parameter lists.
  int parTable = 0;
  std::vector<ParList> parLists;
  int parLeadFields = 0;  // fields on record line 1 before the first pair
  int parNextCol = 0;     // first free column after them
  int parUsedCols = 0;    // columns used by parameter pairs
  int parPairs = 0;       // pairs of fields defined
};

inline PtState gPt;

// ---- module and devices ------------------------------------------------
void PTINIT(int dumpUnit, int& status);
void PTHEAD(std::string_view system, std::string_view program, std::string_view title,
            std::string_view version, std::string_view update, std::string_view notes,
            std::string_view date, int nExtra, std::span<const std::string_view> extra,
            int& status);
void PTDDEV(std::string_view name, int unit, int type, int& device, int& status);
void PTSDEV(int device, int pageLength, int width, int& status);
void PTNDEV(std::string_view name, int& device, int& status);
void PTGOUN(std::string_view name, int& unit, int& status);
void PTRLIN();

// ---- table definitions -------------------------------------------------
void PTBTAB(std::string_view name, int mode, int& table, bool& exists, int& status);
void PTDTAB(std::string_view name, int& status);
void PTFTAB(std::string_view name, int& status);  // same as PTDTAB
void PTTHLN(int table, std::string_view text, int& status);
void PTNOMT(int table, std::string_view text, int& status);
void PTNOMS(int table, bool listExplanations, bool listExtraLines, int& status);
void PTRHDG(int table, bool repeatHeading, int& status);
void PTBREC(int table, int& status);
void PTNLIN(int table, int lines, int& status);
void PTNFLD(int table, int line, int seq, std::string_view name, std::string_view explanation,
            std::string_view type, int& status);
void PTDFLD(int table, int line, int seq, int width, int decimals, int& status);
void PTIWID(int table, int width, int& status);
void PTCWID(int table, int width, int& status);
void PTFRFM(int table, int width, int decimals, std::string_view format, int scale, int& status);
void PTFPOS(int table, int line, int seq, int column, int& status);
// Whichever of PTEREC and PTETAB comes first while the record is under
// definition ends the record and lays it out; the other ends the table.
void PTEREC(int table, int& status);
void PTETAB(int table, int& status);
void PTDGRP(int table, std::string_view name, std::string_view text, int& group, int& status);
void PTGMEM(int table, int group, int line, int seq, int& status);
void PTLDEP(int table, int line, int seq, int& status);

// ---- output ------------------------------------------------------------
void PTATAB(std::string_view name, int& table, int& status);
void PTWLIN(int table, std::string_view text, int& status);
void PTNPAG(int table, int mode, int& status);
void PTRESV(int table, int lines, int mode, int& status);
void PTWREC(int table, int& status);
void PTPIVA(int table, int line, int seq, int value, int& status);
void PTPRVA(int table, int line, int seq, double value, int& status);
void PTPCVA(int table, int line, int seq, std::string_view text, int& status);
void PTPFTX(int table, int line, int seq, std::string_view text, int mode, int& status);
strlib::Logical PTPEND();
void PTSEND(int& status);
void PTDFIL(std::string_view device, std::string_view prefix, std::string_view name, int& status);
void PTCLOS(bool all, int device, int& status);

// A print file that cannot be opened fails the activation of its table
// with status 120, and is told once, at level 3, naming the file and the
// reason.  The count of such failures lets a command see that its report
// was lost; forgetting what was told lets the next command tell it again.
int PtOpenFailures();
void PtForgetOpenFailures();
// A print command: the callback PRINT with ACTION.  When a print file could
// not be opened on the way the failure has been told, and the command was
// not carried out: STATUS 1 (a status the callback set stays).
void PtRunPrint(void (*print)(std::string_view action, int& status), std::string_view action,
                int& status);

// ---- texts, nomenclature, parameter lists, messages, dump --------------
void PTEMSG(int status, std::span<char> text);
void PTWTXT(int table, std::string_view text1, std::string_view text2, int indent, int hang,
            int headingMode, int& status);
void PTNOMN(int table, int& status);
void PTNOMP(int table, int& status);
void PTBPAR(int table, std::string_view title, int& list, int& status);
void PTDPAR(int list, std::string_view name, std::string_view type, int& status);
void PTWPAR(int list, int count, std::span<const float> values, int& status);
void PTDUMP();
int PTGFPR(int table, int desc, int attr);

void PtResetForTest();

}  // namespace zentax
