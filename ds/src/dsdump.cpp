// The debug dump of the library state, section by section:
//   1 library state: parameters, control table, pages and directories in
//     the common block
//   2 DIRECTORY (the current directory's control values)
//   3 TABLES TABLE   4 FIELDS TABLE   5 RECORD ACCESS TABLE and KEY INFORMATION
//   6 VIRTUAL DATA ARRAY (every area of the data space in memory, with the
//     check of its head, length and tail)
//   7 DELETED AREA LIST (the ring of deleted areas)
//   8 NAME and DESCRIPTION
// The full dump writes section 1, then sections 2-6 and 8 of every open
// directory, and makes the directory current before it again.  Every line
// starts with the carriage-control blank.
//
// A positive unit gets its own file "dsdump.dmp" unless it is one of the
// standard units (0, 5, 6), which are written to as they are and never
// closed, so that a dump cannot take over the program's own output.
//
// The dump runs on the fatal path too, so it trusts no word it reads: a
// link, length or table number that leads outside the common block, the
// data space or the tables is shown, never followed.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsrecint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/util/files.h"

namespace ds {
namespace {

using platform::fio::EditI;

bool StandardUnit(std::int32_t u) { return u == 0 || u == 5 || u == 6; }

// Label-value pairs, three to a line, 5 blanks before the second and third.
std::string Pairs(std::initializer_list<std::pair<const char*, std::int64_t>> items, int width) {
  std::string line = " ";
  bool first = true;
  for (const auto& [label, value] : items) {
    if (!first) line += "     ";
    first = false;
    line += label;
    line += EditI(value, width);
  }
  return line;
}

struct Writer {
  std::int32_t unit;
  int status = 0;
  void operator()(const std::string& line) {
    if (status == 0) status = platform::fio::WriteLine(unit, line);
  }
};

std::string Rule(char c, int n) { return " " + std::string(static_cast<std::size_t>(n), c); }

// A heading: two blank lines, the title, its rule and a blank line.
void Heading(Writer& out, const std::string& title, char c, int n) {
  out("");
  out("");
  out(" " + title);
  out(Rule(c, n));
  out("");
}

// N packed words from common word index AT as a text of LEN characters.
std::string Unpack(std::int64_t at, int n, std::size_t len) {
  std::array<std::int32_t, 20> w{};
  for (int k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] = InBlock(at + k, at + k) ? Wd(at + k) : 0x20202020;
  std::string text(static_cast<std::size_t>(4 * n), ' ');
  utilka::AUXI2C(std::span<char>(text.data(), text.size()), std::span<const std::int32_t>(w.data(), n), n);
  text.resize(len, ' ');
  // Words never written (0, or the fill of fresh space) hold no characters:
  // they show as blanks, so that the file stays a text.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = ' ';
  return text;
}

std::string TableName(std::int32_t t, std::size_t len) {
  if (t < 1 || t > CurMxtab()) return std::string("######").append(len - 6, ' ');
  return Unpack(std::int64_t{dsstate.oftab} + std::int64_t{WWTAB} * t + kNmtab - 1, 4, len);
}
std::string FieldName(std::int32_t f, std::size_t len) {
  return Unpack(std::int64_t{dsstate.offld} + std::int64_t{WWFLD} * f + kNmfld - 1, 4, len);
}

void Section1(Writer& out) {
  const DsState& s = dsstate;
  strlib::FText<18> stamp;
  DSIDAT(stamp.span().first(9));
  DSITIM(stamp.span().subspan(10, 8));
  out("");
  out("");
  out(" DATA STRUCTURE SYSTEM (DS)   " + std::string(stamp.view()));
  out(" " + std::string(47, '#'));
  out("");
  out("");
  out(" LIBRARY PARAMETERS");
  out(" " + std::string(18, '*'));
  out("");
  out(" JMXINT=" + EditI(JMXINT, 34));
  out(Pairs({{"JNBYIN=", JNBYIN}, {"JNBYRE=", JNBYRE}, {"JNBYDP=", JNBYDP}}, 11));
  out(Pairs({{"JNALLO=", JNALLO}, {"JNGBTS=", JNGBTS}, {"JMXCKY=", JMXCKY}}, 11));
  out(Pairs({{"JCODEW=", JCODEW}, {"JDSVNO=", JDSVNO}, {"JNGRAN=", JNGRAN}}, 11));
  out(Pairs({{"JMXPAG=", JMXPAG}, {"JLNPAG=", JLNPAG}, {"JLNFRC=", JLNFRC}}, 11));
  out(Pairs({{"JSIZIA=", JSIZIA}, {"JSIZRA=", JSIZRA}, {"JSIZDA=", JSIZDA}}, 11));
  out(Pairs({{"MTDIR =", MTDIR}, {"WDBCT =", WDBCT}, {"WDBDR =", WDBDR}}, 11));
  out(Pairs({{"WCBCT =", WCBCT}, {"WDDCT =", WDDCT}}, 11));
  out(Pairs({{"WWTAB =", WWTAB}, {"WWFLD =", WWFLD}, {"WWRCA =", WWRCA}}, 11));
  out(Pairs({{"WWHED =", WWHED}, {"WWTAL =", WWTAL}}, 11));
  out("");
  out("");
  out(" COMMON BLOCK CONTROL TABLE");
  out(" " + std::string(26, '*'));
  out("");
  out(" SIZIA=" + EditI(s.sizia, 12));
  out(Pairs({{"MXPAG=", s.mxpag}, {"NOPAG=", s.nopag}, {"RBPAG=", s.rbpag}}, 12));
  out(Pairs({{"ACPAG=", s.acpag}, {"FLPAG=", s.flpag}, {"TIMEC=", s.timec}}, 12));
  out(Pairs({{"ICHCK=", s.ichck}, {"IEUNI=", s.ieuni}, {"IDUNI=", s.iduni}}, 12));
  out(Pairs({{"MCDIR=", s.mcdir}, {"NODIR=", s.nodir}, {"CCDIR=", s.ccdir}}, 12));
  out(Pairs({{"OFDCT=", s.ofdct}, {"OFTAB=", s.oftab}, {"OFFLD=", s.offld}}, 12));
  out(Pairs({{"OFRCA=", s.ofrca}, {"OFDBA=", s.ofdba}, {"OFCMA=", s.ofcma}}, 12));
  out("");
  out(" PAGES IN COMMON BLOCK");
  out(" " + std::string(21, '='));
  out("");
  out(" IDPAG  ALPAG                   CDPAG        FXPAG  TMPAG      ");
  out(" -----  ----------------------  -----------  -----  ------------");
  for (std::int32_t p = 0; p < s.mxpag; ++p) {
    const std::int32_t o = s.alpag[p];
    const bool dataOrAdm = (o >= 1 && o <= s.mcdir) || (o <= -1 && o >= -(s.mcdir + 1));
    if (!dataOrAdm && p != s.mxpag - 1) continue;
    std::string text;
    std::int64_t who = std::abs(std::int64_t{o});
    if (o >= 1 && o <= s.mcdir) {
      text = "DATA ICDIR=";
    } else if (o == 0) {
      text = "FREE";
    } else if (o <= -1 && o >= -s.mcdir) {
      text = "ADM. ICDIR=";
    } else if (o == -(s.mcdir + 1)) {
      text = "ADM. COMMON";
    } else {
      text = "SCRATCH";
      who = 0;
    }
    text.resize(11, ' ');
    const std::int32_t cd = s.cdpag[p];
    const char* state = cd == 0 ? "FREE " : cd > 0 ? "CLEAN" : "DIRTY";
    out(" " + EditI(p, 5) + EditI(o, 7) + " " + text + EditI(who, 5) + EditI(cd, 7) + " " + state +
        EditI(s.fxpag[p], 7) + EditI(s.tmpag[p], 14));
  }
  out("");
  out(" DIRECTORIES IN COMMON BLOCK");
  out(" " + std::string(27, '='));
  out("");
  out(" ICDIR UNDIR IDDIR   CMDIR  DBDIR SZDDT SZPAV   MSDIR  TXDIR");
  out(" ----- ----- ----- -------- ----- ----- ----- --------" " ------------------------");
  for (std::int32_t i = 1; i <= s.mcdir; ++i) {
    const DsSlot& sl = s.slot[i];
    if (sl.iddir == 0) continue;
    out(" " + EditI(i, 5) + EditI(sl.undir, 6) + EditI(sl.iddir, 6) + EditI(sl.cmdir, 9) +
        EditI(sl.dbdir, 6) + EditI(sl.szddt, 6) + EditI(DsDataPages(DsDataWords(sl)), 6) +
        EditI(sl.msdir, 9) + " " + std::string(sl.txdir.view().substr(0, 24)));
  }
}

void Section2(Writer& out) {
  const DsState& s = dsstate;
  const DsSlot& sl = s.slot[s.ccdir];
  Heading(out, "DIRECTORY", '*', 9);
  out(Pairs({{"ICDIR=", s.ccdir}, {"UNDIR=", sl.undir}, {"IDDIR=", sl.iddir}}, 12));
  out(Pairs({{"DOSTA=", sl.dosta}, {"XXUNI=", sl.xxuni}, {"PMDIR=", sl.pmdir}}, 12));
  out(Pairs({{"NEDIR=", sl.nedir}, {"CMDIR=", sl.cmdir}, {"DBDIR=", sl.dbdir}}, 12));
  out(Pairs({{"SZDDT=", sl.szddt}, {"MSDIR=", sl.msdir}, {"LSTRC=", sl.lstrc}}, 12));
  out(" TXDIR= " + std::string(sl.txdir.view()));
  const char* stamps[] = {"ITIME=", "CTIME=", "WTIME=", "RTIME="};
  for (int k = 0; k < 4; ++k)
    out(std::string(" ") + stamps[k] + " " + Unpack(std::int64_t{s.ofdct} + 10 + 5 * k, 5, 18));
  out(Pairs({{"MXTAB=", Dct(kMxtab)}, {"MXFLD=", Dct(kMxfld)}}, 12));
  out(Pairs({{"IDTBC=", Dct(kIdtbc)}, {"IDFLC=", Dct(kIdflc)}}, 12));
  out(Pairs({{"SZDIR=", Dct(kSzdir)}, {"SDDIR=", Dct(kSddir)}, {"NDDIR=", Dct(kNddir)}}, 12));
  out(Pairs({{"SZMIN=", Dct(kSzmin)}, {"MXDEL=", Dct(kMxdel)}, {"IADEL=", Dct(kIadel)}}, 12));
}

void Section3(Writer& out) {
  Heading(out, "TABLES TABLE", '=', 12);
  out(" IDTAB NMTAB        INIST ICODE ILTAB IFFLD IVFLD NOKEY IFKEY");
  out(" ----- ------------ ----- ----- ----- ----- ----- ----- -----");
  for (std::int32_t t = 1; t <= CurMxtab(); ++t) {
    if (Tab(t, kInist) == 0) continue;
    std::string line = " " + EditI(t, 5) + " " + TableName(t, 12);
    for (int k = kInist; k <= kIfkey; ++k) line += EditI(Tab(t, k), 6);
    out(line);
  }
}

void Section4(Writer& out) {
  Heading(out, "FIELDS TABLE", '=', 12);
  out(" IDFLD NMFLD        KDFLD IOFLD IPFLD INFLD IDTBF LAFLD LSFLD IKTAB LBLCK");
  out(" ----- ------------ ----- ----- ----- ----- ----- ----- ----- ----- -----");
  for (std::int32_t f = 1; f <= CurMxfld(); ++f) {
    if (Fld(f, kKdfld) == 0) continue;
    std::string line = " " + EditI(f, 5) + " " + FieldName(f, 12);
    for (int k = kKdfld; k <= kLblck; ++k) line += EditI(Fld(f, k), 6);
    out(line);
  }
}

void Section5(Writer& out) {
  Heading(out, "RECORD ACCESS TABLE", '=', 19);
  out(" IDTAB   NMTAB         NOREC    IAFST     IALST     SZREC     NDREC     NAREC");
  out(" -----  ------------  ------  --------  --------  --------  --------  --------");
  for (std::int32_t t = 1; t <= CurMxtab(); ++t) {
    if (Tab(t, kInist) == 0) continue;
    std::string line = " " + EditI(t, 5) + "  " + TableName(t, 12) + EditI(Rca(t, kNorec), 8);
    for (int k = kIafst; k <= kNarec; ++k) line += EditI(Rca(t, k), 10);
    out(line);
  }
  Heading(out, "RECORD ACCESS TABLE  -  KEY INFORMATION", '=', 39);
  out(" IDTAB   NMTAB         ISKEY   NLEVL    IATBL     IATB2 ");
  out(" -----  ------------  ------  ------  --------  --------");
  for (std::int32_t t = 1; t <= CurMxtab(); ++t) {
    if (Tab(t, kInist) == 0 || Rca(t, kIskey) == -1) continue;
    out(" " + EditI(t, 5) + "  " + TableName(t, 12) + EditI(Rca(t, kIskey), 8) +
        EditI(Rca(t, kNlevl), 8) + EditI(Rca(t, kIatbl), 10) + EditI(Rca(t, kIatb2), 10));
  }
}

// The five header words and the tail of the area whose head is at common
// word index I, with the check of its linkage.
struct Area {
  std::int32_t head = 0, prev = 0, next = 0, table = 0, length = 0, tail = 0;
  const char* error = "";
};

Area ReadArea(std::int64_t i) {
  const DsState& s = dsstate;
  Area a;
  if (!InBlock(i, i + 4)) {
    a.error = "HEAD-ADR";
    return a;
  }
  a.head = Wd(i);
  a.prev = Wd(i + 1);
  a.next = Wd(i + 2);
  a.table = Wd(i + 3);
  a.length = Wd(i + 4);
  const std::int64_t last = i + std::int64_t{a.length} - 1;
  a.tail = a.length >= 1 && InBlock(last, last) ? Wd(last) : ~a.head;
  // The head's address must lead back to this place.
  const std::int64_t w = DsAddrWord(a.head);
  const std::int64_t page = w / JLNPAG;
  const bool back = page < s.slot[s.ccdir].nmap &&
                    std::int64_t{Wd(std::int64_t{s.ofcma} + page)} + w % JLNPAG == i;
  if (!back)
    a.error = "HEAD-ADR";
  else if (a.length < 6)
    a.error = "ALLO-LEN";
  else if (a.tail != a.head)
    a.error = "TAIL-ADR";
  return a;
}

std::string ErrorText(const Area& a) {
  std::string e(a.error);
  e.resize(8, ' ');
  return e;
}

void Section6(Writer& out) {
  const DsState& s = dsstate;
  Heading(out, "VIRTUAL DATA ARRAY", '=', 18);
  out(" VIRTUAL   IARR                  ALLOC.            PREV.     NEXT      ERROR");
  out(" INDEX     INDEX     ADDRESS  G  LENGTH    TABLE   ADDRESS   ADDRESS   TEXT");
  out(" --------  --------  -------- -  --------  ------  --------  --------  --------");
  const std::int64_t szdir = DsUsedWords(Dct(kSzdir));
  const std::int64_t npages = s.slot[s.ccdir].nmap;
  // Pages read in part are read whole to be shown; one that cannot be read
  // is shown as not loaded.
  for (std::int32_t p = 0; p < s.mxpag; ++p) {
    std::int32_t st = 0;
    if (s.alpag[p] == s.ccdir && s.part[p].fp != 0) DsWholePage(p, st);
  }
  for (std::int64_t v = 0; v < szdir - 1;) {
    const std::int64_t page = v / JLNPAG;
    const std::int32_t at = page < npages ? Wd(std::int64_t{s.ofcma} + page) : 0;
    if (at <= 0 || s.part[static_cast<std::size_t>((at - 1) / JLNPAG)].fp != 0) {
      v = (page + 1) * JLNPAG;
      continue;
    }
    const std::int64_t i = std::int64_t{at} + v % JLNPAG;
    const Area a = ReadArea(i);
    const std::int64_t h = std::abs(std::int64_t{a.head});
    const std::string table = a.head < 0 ? std::string("######") : TableName(a.table, 6);
    out(" " + EditI(v, 8) + EditI(i, 10) + EditI(h, 10) + EditI(h % 8, 2) + EditI(a.length, 10) +
        "  " + table + EditI(a.prev, 10) + EditI(a.next, 10) + "  " + ErrorText(a));
    if (a.length < 6) break;
    v += a.length;
  }
}

void Section7(Writer& out) {
  const DsState& s = dsstate;
  Heading(out, "DELETED AREA LIST", '=', 17);
  out(Pairs({{"IADEL=", Dct(kIadel)}, {"SDDIR=", Dct(kSddir)}, {"NDDIR=", Dct(kNddir)}}, 12));
  out(" MXDEL=" + EditI(Dct(kMxdel), 12));
  out("");
  out(" HEAD      PREC.     SUCC.     TABLE         ALLOC.    TAIL      ERROR");
  out(" ADDRESS   ADDRESS   ADDRESS   IDENT.        LENGTH    ADDRESS   TEXT ");
  out(" --------  --------  --------  ------------  --------  --------  --------");
  const std::int32_t start = Dct(kIadel);
  if (start == -1) return;
  const std::int64_t szdir = DsUsedWords(Dct(kSzdir));
  std::int32_t cur = start;
  for (std::int64_t n = 0; n < Dct(kNddir); ++n) {
    const std::int64_t w = DsAddrWord(cur);
    if (cur == 0 || w >= szdir || w >= DsDataWords(s.slot[s.ccdir])) return;
    std::int32_t ierr = 0;
    const std::int32_t i = DSIADR(static_cast<std::int32_t>(std::abs(std::int64_t{cur})), 0, ierr);
    if (i == JUNSET) return;
    const Area a = ReadArea(i);
    out(" " + EditI(a.head, 8) + EditI(a.prev, 10) + EditI(a.next, 10) + "  " +
        TableName(a.table, 12) + EditI(a.length, 10) + EditI(a.tail, 10) + "  " + ErrorText(a));
    cur = static_cast<std::int32_t>(std::min<std::int64_t>(std::abs(std::int64_t{a.next}), JMXINT));
    if (cur == start) return;
  }
}

void Section8(Writer& out) {
  Heading(out, "NAME and DESCRIPTION ", '=', 12);
  out(" NMTAB            TXTAB ");
  out("     NMFLD        TXFLD ");
  out(" --- ------------ -----------------------------------------------------");
  const DsState& s = dsstate;
  std::int32_t last = 0;
  for (std::int32_t f = 1; f <= CurMxfld(); ++f) {
    if (Fld(f, kKdfld) == 0) continue;
    const std::int32_t t = Fld(f, kIdtbf);
    if (t != last) {
      out("");
      const std::string text = t >= 1 && t <= CurMxtab()
                                   ? Unpack(std::int64_t{s.oftab} + std::int64_t{WWTAB} * t + kTxtab - 1, 18, 72)
                                   : std::string(72, ' ');
      out(" " + TableName(t, 16) + " " + text);
      last = t;
    }
    out(" " + FieldName(f, 16) + " " +
        Unpack(std::int64_t{s.offld} + std::int64_t{WWFLD} * f + kTxfld - 1, 18, 72));
  }
}

// Write one section; a failed write ends it and is reported on the error
// unit.
void Section(std::int32_t unit, std::int32_t isect) {
  const DsState& s = dsstate;
  if (!s.started || isect < 1 || isect > 8) return;
  // Sections 2-8 describe the current directory.
  if (isect >= 2 && (s.ccdir < 1 || s.ccdir > s.mcdir || s.slot[s.ccdir].iddir == 0)) return;
  Writer out{unit};
  switch (isect) {
    case 1: Section1(out); break;
    case 2: Section2(out); break;
    case 3: Section3(out); break;
    case 4: Section4(out); break;
    case 5: Section5(out); break;
    case 6: Section6(out); break;
    case 7: Section7(out); break;
    default: Section8(out); break;
  }
  if (out.status == 0) return;
  strlib::FText<70> text;
  utilka::AUXIOE(out.status, text.span());
  platform::fio::WriteLine(s.ieuni, "%DS--------INFORMATION");
  platform::fio::WriteLine(s.ieuni, "           Failed to write to DSDUMP file");
  platform::fio::WriteLine(s.ieuni, std::string(11, ' ') + std::string(text.trimmed()));
}

}  // namespace

void DSIDMP(std::int32_t iunit, std::int32_t isect) {
  // The index leaves as their entries make them.
  DsKeyAppendsPut(0);
  Section(iunit, isect);
}

void DSDUMP(std::int32_t iunit, std::int32_t isect) {
  DsKeyAppendsPut(0);
  const std::int32_t unit = iunit < 0 ? -iunit : iunit;
  const bool own = iunit > 0 && !StandardUnit(iunit);
  if (own) {
    int ios = 0;
    utilka::OPENSQ(unit, " ", "dsdump", ".dmp", "NEW", "FORMATTED", ios);
    if (ios != 0) {
      utilka::AUXFUN(unit, ios);
      return;
    }
  }
  DsState& s = dsstate;
  if (isect >= 1) {
    Section(unit, isect);
  } else if (s.started) {
    Section(unit, 1);
    const std::int32_t prev = s.ccdir;
    std::int32_t written = 0;
    for (std::int32_t slot = 1; slot <= s.mcdir && written < s.nodir; ++slot) {
      if (s.slot[static_cast<std::size_t>(slot)].iddir == 0) continue;
      DSISEL(slot);
      for (std::int32_t k : {2, 3, 4, 5, 6, 8}) Section(unit, k);
      ++written;
    }
    DSISEL(prev);
  }
  if (own) {
    int ios = 0;
    utilka::AUXFUN(unit, ios);
  }
}

}  // namespace ds
