// The library's messages: composition from the message table and the way
// out after a fatal one.
//
// A message has up to seven lines of 79 characters.  Line 1 carries the
// class header; the texts stand in columns 19-79 of the lines after it (for
// the information class from line 1 on, after the header).  Each run of "$"
// in a fixed text takes the next value, right-justified; a value that does
// not fit shows as asterisks.  Lines that carry the caller's text (a file
// name, a parameter name) or an I/O status text are never searched for
// fields, so that a "$" in a file name cannot shift the values.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace ds {
namespace {

// Special text lines filled from the caller's data.
constexpr const char* kFileLine = "\x01" "F";
constexpr const char* kStatusLine = "\x01" "S";
constexpr const char* kParamLine = "\x01" "P";

// Damage: a fatal error whose cause lies in the file, not in the program.
// Resource: a fatal error whose cause is a lack of memory, neither the file
// nor the program.
enum class Cls : char {
  Info = 'I', Table = 'T', Field = 'F', Program = 'P', Internal = 'N', Damage = 'D', Resource = 'R'
};

struct MsgDef {
  int number;
  Cls cls;
  std::array<const char*, 6> text;
};

// clang-format off
const MsgDef kMessages[] = {
  {-2, Cls::Internal, {"Incorrect computed goto branching or", "other error which should not occur"}},
  {-3, Cls::Internal, {"Addressing error  $$$$$$$$$$$$  $$$$$$$$$$$$"}},
  {-4, Cls::Internal, {"Illegal value of parameter JNALLO = $$$$", "JNALLO*JNBYIN is not divisible by JNBYRE and JNBYDP", "JNBYIN = $$$$    JNBYRE = $$$$    JNBYDP = $$$$"}},
  {-6, Cls::Internal, {"JLNPAG has to be dividable by JLNFRC", "JLNPAG = $$$$$$$$ and JLNFRC = $$$$$$$$"}},
  {-9, Cls::Info, {"Failed to ALLOCATE space", "Requested RECORD size = $$$$$$$$$$$$ would exceed", "max. DIRECTORY size MSDIR = $$$$$$$$$$$$ integer words"}},
  {-10, Cls::Info, {"Failed to ALLOCATE space", "Insufficient contiguous FREE PAGES in DS COMMON block", "Size of requested area = $$$$$$$$$$$$ integer words"}},
  {-11, Cls::Info, {"Failed to OPEN DATABASE file", kFileLine, kStatusLine}},
  {-12, Cls::Info, {"Failed to ALLOCATE DISC SPACE for DATABASE file", kFileLine, kStatusLine}},
  {-13, Cls::Info, {"Failed to READ from DATABASE file", kFileLine, kStatusLine}},
  {-14, Cls::Info, {"Failed to WRITE to DATABASE file", kFileLine, kStatusLine}},
  {-15, Cls::Info, {"Failed to CLOSE DATABASE file", kFileLine, kStatusLine}},
  {-16, Cls::Info, {"Failed to OPEN DATABASE file", kFileLine, "File is not a DATABASE file created by DS"}},
  {-17, Cls::Info, {"Failed to OPEN DATABASE file", kFileLine, "DATABASE file has to be converted", "DATABASE file version = $$$$$$  DS version = $$$$$$"}},
  {-18, Cls::Info, {"Failed to OPEN DATABASE file", kFileLine, "Illegal parameter value in DATABASE file", "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG", "DATABASE:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$", "Required:   $$$$$  $$$$$  $$$$$  $$$$$  $$$$$  $$$$$"}},
  {-19, Cls::Info, {"DATABASE file", kFileLine, "has previously NOT BEEN CLOSED properly", "DATABASE file may be incorrect or incomplete", "No. times opened = $$$$$$ and closed = $$$$$$"}},
  {-20, Cls::Info, {"Failed to OPEN DATABASE file", kFileLine, "DATABASE file is IN USE: another program has it open", "Try again when that program has closed it"}},
  {-21, Cls::Program, {"Number of bytes per INTEGER do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
  {-22, Cls::Program, {"Number of bytes per REAL do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
  {-23, Cls::Program, {"Number of bytes per DOUBLE PRECISION do not correspond", "Initialization value = $$$$ and compiled value = $$$$"}},
  {-24, Cls::Program, {"MCDIR = $$$$$$$$ has to be positive"}},
  {-25, Cls::Program, {"MCDIR = $$$$$$$$ is too large", "Size of DS COMMON block control table = $$$$$$$$$$$$", "would exceeds size of DS COMMON block = $$$$$$$$$$$$"}},
  {-26, Cls::Program, {"MXDIR = $$$$$$$$ has to be positive"}},
  {-27, Cls::Program, {"Illegal value of xxSTAT = $$$$"}},
  {-28, Cls::Program, {"DBUNI = $$$$$$$$ has to be positive"}},
  {-29, Cls::Program, {"DBUNI = $$$$$$$$ is already in use"}},
  {-30, Cls::Program, {"Illegal value of PARAM = $$$$"}},
  {-31, Cls::Table, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
  {-32, Cls::Table, {"IDTAB = $$$$$$$$ has already been defined"}},
  {-33, Cls::Table, {"IDTAB = $$$$$$$$ is undefined"}},
  {-34, Cls::Table, {"Illegal value of INIST = $$$$$$$$", "IDTAB = $$$$$$$$"}},
  {-35, Cls::Table, {kParamLine, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDTAB = $$$$$$$$"}},
  {-36, Cls::Program, {"IDTAB = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
  {-37, Cls::Program, {"IDTAB = $$$$$$$$ is undefined"}},
  {-38, Cls::Program, {"Illegal value of JSORT = $$$$$$$$"}},
  {-39, Cls::Program, {"Illegal value of MSDIR = $$$$$$$$$$$$", "is greater than 2**(8*JNBYIN-JNGBTS-1)", "JNBYIN = $$$$    JNGBTS = $$$$"}},
  {-40, Cls::Program, {"Record $$$$$$$$$$ Page $$$$$$$$ is not available"}},
  {-41, Cls::Program, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
  {-42, Cls::Program, {"IDFLD = $$$$$$$$ is undefined"}},
  {-43, Cls::Info, {"Failed to OPEN DATABASE file", kFileLine, "DATABASE file is DAMAGED: its ROLLBACK file cannot be used", "Damage found in ROLLBACK file record $$$$$$$$", "The ROLLBACK file is kept for inspection"}},
  {-44, Cls::Field, {"\"CALL DSTAB\" before \"CALL DSFLD\""}},
  {-45, Cls::Field, {"Illegal value of KDFLD = $$$$$$$$", "IDFLD = $$$$$$$$"}},
  {-46, Cls::Field, {"Illegal value of LBLCK = $$$$$$$$ < 2", "IDFLD = $$$$$$$$ is \"KEY\" or \"dynamic\" kind"}},
  {-47, Cls::Field, {"Illegal value of IKTAB = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
  {-48, Cls::Field, {"Illegal value of LBLCK = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"KEY\" or \"dynamic\" kind"}},
  {-49, Cls::Field, {"Illegal value of LAFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length array\" kind"}},
  {-50, Cls::Field, {"Illegal value of LAFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length array\" kind"}},
  {-51, Cls::Field, {"LSFLD = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDFLD = $$$$$$$$ is \"character string KEY\" kind"}},
  {-52, Cls::Field, {"Illegal value of LSFLD = $$$$$$$$ < 1", "IDFLD = $$$$$$$$ is \"fixed length character\" kind"}},
  {-53, Cls::Field, {"Illegal value of LSFLD = $$$$$$$$ =/ JNONE", "IDFLD = $$$$$$$$ is not \"fixed length character\" kind"}},
  {-54, Cls::Field, {kParamLine, "New value $$$$$$$$ =/ $$$$$$$$ Old value", "IDFLD = $$$$$$$$"}},
  {-55, Cls::Field, {"IDFLD = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
  {-56, Cls::Field, {"IDFLD = $$$$$$$$ has already been defined"}},
  {-57, Cls::Field, {"IDFLD = $$$$$$$$ is undefined"}},
  {-58, Cls::Damage, {"DATABASE file", kFileLine, "is DAMAGED: a record, page map or index read from it", "does not hold together"}},
  {-59, Cls::Field, {"Variable length FIELD must be last in TABLE", "Detected at IDFLD = $$$$$$$$"}},
  {-60, Cls::Info, {"$$$$$$ TABLE and FIELD description errors detected", "DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$ CLOSED"}},
  {-61, Cls::Program, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY ALREADY defined on DATABASE file"}},
  {-62, Cls::Program, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "IDDIR = $$$$$$$$ is out of range 1 to $$$$$$$$"}},
  {-63, Cls::Program, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY NOT defined on DATABASE file"}},
  {-64, Cls::Program, {"Creating DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "Too many DIRECTORIES in COMMON maximum is $$$$$$$$"}},
  {-65, Cls::Program, {"No DIRECTORY to be processed", "on DATABASE file DBUNI = $$$$$$$$"}},
  {-66, Cls::Program, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is already OPEN"}},
  {-67, Cls::Program, {"DIRECTORY DBUNI = $$$$$$$$ and IDDIR = $$$$$$$$", "DIRECTORY is NOT OPEN"}},
  {-69, Cls::Program, {"Sorry - DIRECTORY copying not implemented"}},
  {-71, Cls::Program, {"No current DIRECTORY", "Use \"CALL DSDIRO\" or \"CALL DSDIRC\" first"}},
  {-72, Cls::Program, {"IAREC = $$$$$$$$$$$$$$$$ is out of range"}},
  {-74, Cls::Program, {"Attempt to access deleted RECORD", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
  {-75, Cls::Program, {"No RECORD with this address", "IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$"}},
  {-76, Cls::Program, {"IDTAB = $$$$$$$$ and IAREC = $$$$$$$$$$$$ mismatch", "RECORD at given address has IDTAB = $$$$$$$$"}},
  {-81, Cls::Program, {"Use \"CALL DSRECV\"", "IDTAB = $$$$$$$$ is \"variable length\" kind"}},
  {-82, Cls::Program, {"Use \"CALL DSRECN\"", "IDTAB = $$$$$$$$ is \"fixed length\" kind"}},
  {-83, Cls::Program, {"IDFLD = $$$$$$$$ is not \"variable length\" kind"}},
  {-84, Cls::Program, {"IDFLD = $$$$$$$$ does not belong to IDTAB = $$$$$$"}},
  {-85, Cls::Program, {"Illegal value of ASZFLD($$) = $$$$$$$$", "IDFLD = $$$$$$$$"}},
  {-86, Cls::Program, {"$$$$ is incorrect value of NVFLD - should be $$$$"}},
  {-87, Cls::Program, {"IDFLD = $$$$$$$$ is repeated", "in location $$ and $$ of AIDFLD array"}},
  {-89, Cls::Program, {"Illegal value of JDIRCT = $$$$$$$$"}},
  {-90, Cls::Program, {"Illegal value of JKSIGN = $$$$$$$$"}},
  {-91, Cls::Program, {"IXKEY = $$$$$$$$ is out of range 1 to $$$$$$$$", "IDTAB = $$$$$$$$"}},
  {-92, Cls::Program, {"IDFLD = $$$$$$$$ is not a KEY"}},
  {-93, Cls::Program, {"IDFLD = $$$$$$$$ is not an integer KEY"}},
  {-94, Cls::Program, {"IDFLD = $$$$$$$$ is not a character KEY"}},
  {-95, Cls::Program, {"IDFLD = $$$$$$$$ is not an integer array KEY"}},
  {-96, Cls::Program, {"Length of used character KEY variable = $$$$$$$$", "is less than declared character KEY length = $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
  {-97, Cls::Program, {"Length of used integer KEY array = $$$$$$$$ is", "less than declared integer KEY array length = $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
  {-98, Cls::Program, {"KEY IDFLD = $$$$$$$$ is not sorted"}},
  {-99, Cls::Resource, {"Insufficient MEMORY to sort a KEY index", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$", "Too few FREE PAGES in DS COMMON block for $$$$$$$$$$$$ words", "The KEY index keeps every entry but is NOT SORTED"}},
  {-101, Cls::Program, {"\"CALL DSXXXX\" is illegal"}},
  {-102, Cls::Program, {"Entry point $$$$", "Illegal value of JXXX = $$$$$$$$"}},
  {-103, Cls::Program, {"Argument of entry point = $$$$ is of wrong kind", "IDFLD = $$$$$$$$ cannot be accessed"}},
  {-104, Cls::Program, {"Illegal array length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
  {-106, Cls::Program, {"Illegal character string length", "Input length = $$$$$$$$ is out of range $ to $$$$$$$$", "IDTAB = $$$$$$$$ and IDFLD = $$$$$$$$"}},
  {-110, Cls::Program, {"FIELD kind = $$$$$$$$ is not implemented", "IDFLD = $$$$$$$$ cannot be accessed"}},
};
// clang-format on

const MsgDef kIllegalNumber = {0, Cls::Internal, {"Illegal error number = $$$$"}};

constexpr int kTextColumn = 19;   // first column of a text line
constexpr int kTextRoom = kMsgWidth - kTextColumn + 1;

const MsgDef& FindMessage(int number) {
  for (const MsgDef& m : kMessages)
    if (m.number == number) return m;
  return kIllegalNumber;
}

// Put `text` into columns 19-79 of `line`, cut at the right.
void PlaceText(std::string& line, std::string_view text) {
  std::size_t n = std::min<std::size_t>(text.size(), kTextRoom);
  line.replace(kTextColumn - 1, n, text.substr(0, n));
}

std::string StatusText(std::int32_t ios) {
  char buf[80];
  std::span<char> text(buf, sizeof buf);
  utilka::AUXIOE(ios, text);
  return std::string(buf, sizeof buf);
}

}  // namespace

void DSIMSC(std::int32_t ierr, std::string_view rname, std::span<const std::int32_t> ivals,
            std::string_view text, DsMessage& msg) {
  for (std::string& l : msg.line) l.assign(kMsgWidth, ' ');
  const MsgDef& def = FindMessage(ierr);
  std::vector<std::int32_t> values(ivals.begin(), ivals.end());
  if (&def == &kIllegalNumber) values.assign(1, ierr);

  const bool info = def.cls == Cls::Info;
  const int first = info ? 0 : 1;   // line of the first text
  bool fixed[kMsgLines] = {};       // lines whose "$" runs take values
  int ntext = 0;
  for (const char* t : def.text) {
    if (t == nullptr) break;
    int l = first + ntext++;
    std::string_view s(t);
    if (s == kFileLine) {
      PlaceText(msg.line[l], text);
    } else if (s == kStatusLine) {
      std::int32_t ios = values.empty() ? 0 : values[0];
      if (ierr == DsStatus(DsMsg::ReadFailed) && ios == platform::fio::kIosEof)
        PlaceText(msg.line[l], "DATABASE file is empty or incomplete");
      else
        PlaceText(msg.line[l], StatusText(ios));
    } else if (s == kParamLine) {
      PlaceText(msg.line[l], std::string("Illegal value of ") + std::string(text));
    } else {
      PlaceText(msg.line[l], s);
      fixed[l] = true;
    }
  }
  msg.nlines = first + ntext;

  // Each run of "$" in a fixed line takes the next value, in reading order.
  std::size_t k = 0;
  for (int l = 0; l < kMsgLines && k < values.size(); ++l) {
    if (!fixed[l]) continue;
    std::string& line = msg.line[l];
    std::size_t c = 0;
    while (k < values.size() && (c = line.find('$', c)) != std::string::npos) {
      std::size_t e = line.find_first_not_of('$', c);
      if (e == std::string::npos) e = line.size();
      utilka::AUXITF(std::span<char>(line.data(), line.size()), static_cast<int>(c) + 1,
                     static_cast<int>(e), values[k++]);
      c = e;
    }
  }

  std::string head;
  switch (def.cls) {
    case Cls::Info: head = "%DS--------INFO:"; break;
    case Cls::Table: head = "%DS--------ERROR: TABLE description ERROR detected in "; break;
    case Cls::Field: head = "%DS--------ERROR: FIELD description ERROR detected in "; break;
    case Cls::Program: head = "%DS--------FATAL: PROGRAMMING ERROR detected in "; break;
    case Cls::Internal: head = "%DS--------FATAL: INTERNAL DS ERROR detected in "; break;
    case Cls::Damage: head = "%DS--------FATAL: DAMAGED DATABASE file detected in "; break;
    case Cls::Resource: head = "%DS--------FATAL: INSUFFICIENT MEMORY detected in "; break;
  }
  if (!info) {
    std::string name(rname.substr(0, std::min<std::size_t>(rname.size(), 6)));
    name.resize(6, ' ');
    head += name;
  }
  msg.line[0].replace(0, head.size(), head);
  msg.fatal = def.cls == Cls::Program || def.cls == Cls::Internal || def.cls == Cls::Damage ||
              def.cls == Cls::Resource;
}

void DSMSGF(std::int32_t ierr, std::string_view rname, std::int32_t /*nvdim*/,
            std::span<std::int32_t> ivals, std::string_view text) {
  if (&FindMessage(ierr) == &kIllegalNumber && !ivals.empty()) ivals[0] = ierr;
  DsMessage msg;
  DSIMSC(ierr, rname, ivals, text, msg);
  if (msg.fatal) DSDUMP(dsstate.iduni, 0);
  DSERRO(msg.fatal ? -1 : 0, msg.nlines, msg, kMsgWidth);
}

void DSERRO(std::int32_t ifatal, std::int32_t nlines, const DsMessage& lines,
            std::int32_t linelen) {
  const bool fatal = (ifatal & 1) != 0;
  const int n = std::clamp(nlines, 0, kMsgLines);
  auto put = [&](const std::string& l) {
    notika::MSGPUT(std::string_view(l).substr(0, std::min<std::size_t>(l.size(), linelen)));
    notika::MSGUSE(0);
  };
  if (fatal && dsstate.inFatal) {
    // A fatal error while the first one is being handled: no second close.
    notika::MSGPUT("%DS--------FATAL: Recursive CALL DSERRO");
    notika::MSGUSE(5);
    for (int i = 0; i < n; ++i) put(lines.line[i]);
    utilka::WALK();
    utilka::AUXSTP(1);
  }
  if (fatal) dsstate.inFatal = true;
  for (int i = 0; i < n; ++i) put(lines.line[i]);
  if (!fatal) return;
  std::int32_t ierr = 0;
  DSDBFS(0, 0, ierr);
  utilka::WALK();
  notika::MsgShowBox(102, "FATAL SYSTEM ERROR FROM DSERRO");
  utilka::AUXSTP(1);
}

void DsReport(DsMsg number, std::string_view rname, std::initializer_list<std::int32_t> values,
              std::string_view text) {
  std::vector<std::int32_t> v(values);
  if (v.empty()) v.push_back(0);
  DSMSGF(static_cast<std::int32_t>(number), rname, static_cast<std::int32_t>(v.size()), v, text);
}

void DsDamaged(std::string_view rname) {
  const DsState& s = dsstate;
  const bool current = s.ccdir >= 1 && s.ccdir < static_cast<std::int32_t>(s.slot.size());
  const std::int32_t unit = current ? s.slot[s.ccdir].undir : 0;
  DsFatal(DsMsg::DamagedData, rname, {}, unit >= 1 ? DsFileName(unit) : std::string(" "));
}

void DsFileFailed(std::string_view rname, std::int32_t ios) {
  const DsState& s = dsstate;
  const bool current = s.ccdir >= 1 && s.ccdir < static_cast<std::int32_t>(s.slot.size());
  const std::int32_t unit = current ? s.slot[s.ccdir].undir : 0;
  notika::MSGPUT("The model database file cannot be read or written in " + std::string(rname) + ":");
  notika::MSGPUT(unit >= 1 ? DsFileName(unit) : std::string(" "));
  notika::MSGPUT(utilka::AuxIoReason(ios));
  notika::MSGPUT("The session ends; the database keeps what was last saved");
  notika::MSGUSE(3);
  if (!dsstate.inFatal) {
    dsstate.inFatal = true;
    std::int32_t ierr = 0;
    DSDBFS(0, 0, ierr);
  }
  utilka::AUXSTP(1);
}

void DsFatal(DsMsg number, std::string_view rname, std::initializer_list<std::int32_t> values,
             std::string_view text) {
  DsReport(number, rname, values, text);
  // Only reached if a message of a returning class was passed as fatal.
  DsReport(DsMsg::Internal, rname, {});
  utilka::AUXSTP(1);
}

}  // namespace ds
