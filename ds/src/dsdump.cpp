// The debug dump of the library state.  This writes the library section
// (parameters, control table, pages and directories in the common block);
// the sections of each open directory follow them in the full dump.
//
// A positive unit gets its own file "dsdump.dmp" unless it is one of the
// standard units (0, 5, 6), which are written to as they are and never
// closed, so that a dump cannot take over the program's own output.
#include <cstdlib>
#include <string>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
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
  out(Pairs({{"JCODEW=", JCODEW}, {"JDSVNO=", JDSVNO}}, 11));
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
        EditI(sl.dbdir, 6) + EditI(sl.szddt, 6) + EditI(DsDataPages(sl.msdir), 6) +
        EditI(sl.msdir, 9) + " " + std::string(sl.txdir.view().substr(0, 24)));
  }
}

}  // namespace

void DSDUMP(std::int32_t iunit, std::int32_t isect) {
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
  Writer out{unit};
  if (dsstate.started && (isect <= 0 || isect == 1)) Section1(out);
  if (own) {
    int ios = 0;
    utilka::AUXFUN(unit, ios);
  }
}

}  // namespace ds
