// The predefined data-group list and the data-group lookups of the current
// input file (LDGR73) and output file (IDGR73).
#include <array>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/results/dgtypes.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"

namespace velkor {

namespace {

// A listed name and its code, in the same decimal form as a header's NRTAB, so that Digits serves
// both. A code of 0 is a valid entry and means neither digit is set.
struct Predefined {
  std::string_view name;
  std::int64_t code;
};

// The named entries in list order; the rest of the 200 are blank, code 0.
constexpr Predefined kNamed[] = {
    {"IDENT", 20},    {"CPDATA", 0},    {"DATE", 40},     {"TEXT", 40},     {"GNODE", 31},
    {"GCOORD", 21},   {"GELMNT1", 31},  {"GELREF1", 21},  {"GELTH", 21},    {"GBEAMG", 20},
    {"GIORH", 20},    {"GUSYI", 20},    {"GCHAN", 20},    {"GBOX", 20},     {"GPIPE", 20},
    {"GBARM", 20},    {"GTONP", 20},    {"MISOSEL", 20},  {"MISOPL", 20},   {"MISOHL", 20},
    {"MISOHNL", 20},  {"MISOEML", 20},  {"MISOAL", 20},   {"MORSMEL", 20},  {"MORSSEL", 20},
    {"MAXSPR", 20},   {"MAXDMP", 20},   {"MGSPRNG", 20},  {"MGDAMP", 20},   {"ADDATA", 21},
    {"AMDSTIFF", 3},  {"AMDMASS", 3},   {"AMDDAMP", 3},   {"AMDLOAD", 3},   {"AME", 22},
    {"BNBCD", 21},    {"BLDEP", 51},    {"BQDP", 21},     {"BNDOF", 21},    {"BNTRCOS", 21},
    {"BNDISPL", 52},  {"BNLOAD", 52},   {"BEUSLO", 52},   {"BEUVLO", 52},   {"BELLO2", 52},
    {"BELOAD1", 52},  {"BNMASS", 51},   {"GELMNT2", 21},  {"GGELDES", 0},   {"BSELL", 22},
    {"CADATA", 0},    {"GELINT", 21},   {"GCROINT", 21},  {"GECCEN", 21},   {"GUNIVEC", 21},
    {"GLMASS", 20},   {"GELSTRP", 21},  {"ASTR", 0},      {"BGRAV", 51},    {"BROT", 20},
    {"BEISTE", 52},   {"BELFIX", 21},   {"BNTEMP", 52},   {"BNINCO", 52},   {"BNACCLO", 52},
    {"MORSSOL", 20},  {"MTRSOL", 21},   {"MTRMEL", 21},   {"MTRSEL", 21},   {"BNWALO", 22},
    {"BEWALO1", 22},  {"BEMASS1", 31},  {"ACFD", 20},     {"BELLAX", 52},   {"BNLOAX", 52},
    {"GDOBO", 20},    {"GLSEC", 20},    {"GIORHR", 20},   {"GCHANR", 20},   {"GLSECR", 20},
    {"MSHGLSP", 20},  {"MGLMASS", 20},  {"MGLDAMP", 20},  {"MGMASS", 20},   {"MCNT", 20},
    {"AMATRIX", 1},   {"GSETMEMB", 3},  {"TDNODE", 41},   {"TDELEM", 41},   {"TDRESREF", 41},
    {"TDSERIES", 41}, {"TDSUPNAM", 41}, {"TDSETNAM", 41}, {"TDLOAD", 41},   {"TDSECT", 41},
    {"TDMATER", 41},  {"TSLAYER", 41},  {"HIERARCH", 1},  {"HSUPTRAN", 1},  {"HSUPSTAT", 1},
    {"GSLAYER", 21},  {"GSLPLATE", 21}, {"GSLSTIFF", 21}, {"GSEPSPEC", 21}, {"GECC", 21},
    {"GSLSOLID", 21}, {"BRIGDI", 21},   {"BRIGVE", 21},   {"BRIGAC", 51},   {"BEDRAG1", 31},
    {"BNIEQ", 51},    {"AMDDISP", 3},   {"AMDACCL", 3},   {"AMDVELO", 3},   {"AMDFREQ", 1},
    {"TDSCONC", 41},  {"SCONCEPT", 1},  {"SCONMESH", 1},  {"SCONPLIS", 1},  {"SPROSELE", 1},
    {"SPROSECT", 1},  {"SPROMATR", 1},  {"SPROSEGM", 1},  {"SPROHYDR", 1},  {"SPROCODE", 1},
    {"SPROORIE", 1},  {"SPROECCE", 1},  {"SPROPILE", 1},  {"SPROSOIL", 1},  {"RSUMLOAD", 1},
    {"RSUMREAC", 1},  {"RSUMMASS", 0},  {"WDRESREF", 1},  {"W1PANPRE", 1},  {"W1PANEL", 2},
    {"W1MOTION", 2},  {"W1VELOCI", 2},  {"W1ACCELE", 2},  {"RVFATDAM", 2},  {"TDFATDAM", 41},
};
// Ties the list to its count, so that an entry dropped or added by accident stops the build.
static_assert(std::size(kNamed) == 140);

// The last digit is the number of reference values, the tens digit the record type: 52 gives NREF
// 2 and IREC 5. Hundreds are dropped, so 252 gives the same pair; GRES73 reads them from NRTAB
// itself to choose double precision.
void Digits(std::int64_t code, int& NREF, int& IREC) {
  NREF = static_cast<int>(code % 10);
  IREC = static_cast<int>((code % 100) / 10);
}

std::string_view Name(std::int64_t n) { return vkrslt.groupName[static_cast<std::size_t>(n)].view(); }

// The range test comes first because n may be a remembered number, and Header and Name may only be
// asked for a header that exists. Name and file are compared anew each time, so a number kept from
// an earlier lookup is not taken on trust.
bool Matches(std::int64_t n, std::string_view IDGR, std::int64_t file) {
  return n >= 1 && n <= vkrslt.nGroups && Header(n, Hw::IFTAB) == file && SameGroup(Name(n), IDGR);
}

// With no slot chosen the file number is 0, and Slot is not asked.
std::int64_t FileOf(std::int64_t s) { return s != 0 ? Slot(s).fileNo : 0; }

void Found(std::string_view IDGR, int IND, int NREF, int IREC) {
  if (vkrslt.traceLevel < 4) return;
  Print(Line("     Pointer table, IDGR: ").text(IDGR).text("  IND:").i(IND, 4).text("  NREF:")
            .i(NREF, 2).text("  IREC:").i(IREC, 2));
}

void PredefinedLine(std::string_view IDGR, int NREF, int IREC) {
  if (vkrslt.traceLevel < 4) return;
  Print(Line("     Predefined data group, IDGR: ").text(IDGR).text("  NREF:").i(NREF, 2)
            .text("  IREC:").i(IREC, 2));
}

void UnknownLine(std::string_view IDGR) {
  if (vkrslt.traceLevel >= 4) Print(Line("     Unknown data group type, IDGR: ").text(IDGR));
}

// Position of header n counted in words from 1: header 1 gives 1, header 2 gives kHeaderWords + 1.
// No header yields 0, which leaves IND = 0 free to mean that there is no table. GRES73 turns the
// position back into n, so both formulas must change together.
int Index(std::int64_t n) { return static_cast<int>(kHeaderWords * (n - 1) + 1); }

// Header n found by a lookup that keeps it in `cache`.
void Take(std::int64_t n, std::int64_t& cache, std::string_view IDGR, int& IND, int& NREF, int& IREC) {
  // The caller passes its own cache, so lookups for input and for output do not displace each
  // other's last header.
  cache = n;
  IND = Index(n);
  Digits(Header(n, Hw::NRTAB), NREF, IREC);
  Found(IDGR, IND, NREF, IREC);
}

}  // namespace

// Names count as equal over eight places, with a shorter one filled up with blanks: "DATE" equals
// "DATE" followed by four blanks. Characters after the eighth are ignored, and case matters.
bool SameGroup(std::string_view a, std::string_view b) {
  const auto at = [](std::string_view s, std::size_t i) { return i < s.size() ? s[i] : ' '; };
  for (std::size_t i = 0; i < 8; ++i)
    if (at(a, i) != at(b, i)) return false;
  return true;
}

// The result, not the code, tells whether a name is listed, since "CPDATA" is found with code 0.
// When the name is not listed, code keeps the caller's value.
bool PredefinedCode(std::string_view name, std::int64_t& code) {
  for (const Predefined& p : kNamed) {
    if (!SameGroup(p.name, name)) continue;
    code = p.code;
    return true;
  }
  // The blank entries of the list.
  if (SameGroup("", name)) {
    code = 0;
    return true;
  }
  return false;
}

namespace {

// The header of IDGR on the current input file, else on the output file,
// as LDGR73 finds it, without a word; 0 where neither has one.
std::int64_t InputGroup(std::string_view IDGR) {
  const std::int64_t in = FileOf(vkrslt.curIn);
  const std::int64_t out = FileOf(vkrslt.curOut);
  // The remembered header is accepted only if it lies on the input file. One that was found on the
  // output file is searched for again, so a header of the input file still goes first.
  if (vkrslt.lookupCache != 0 && Matches(vkrslt.lookupCache, IDGR, in)) return vkrslt.lookupCache;
  // The file is the outer loop, so all headers are tried for the input file before any is taken
  // from the output file, whatever their order in the table.
  for (const std::int64_t file : {in, out})
    for (std::int64_t n = 1; n <= vkrslt.nGroups; ++n)
      if (Matches(n, IDGR, file)) return n;
  return 0;
}

}  // namespace

// There are three outcomes. A header found gives IND, its digits and IERR 0; a name that is only
// listed gives kRsNoTable with IND 0 but NREF and IREC filled from the list; an unknown name gives
// kRsUnknownGroup and zeros.
void LDGR73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& IERR) {
  IERR = 0;
  IND = NREF = IREC = 0;
  const std::int64_t found = InputGroup(IDGR);
  // Only here is the input cache renewed; InputGroup just reads it, so RecordsReadOutOfMap leaves
  // it as it was.
  if (found != 0) return Take(found, vkrslt.lookupCache, IDGR, IND, NREF, IREC);
  std::int64_t code = 0;
  if (PredefinedCode(IDGR, code)) {
    Digits(code, NREF, IREC);
    IERR = kRsNoTable;
    PredefinedLine(IDGR, NREF, IREC);
    return;
  }
  IERR = kRsUnknownGroup;
  UnknownLine(IDGR);
}

// A name without a header gives false, even if it is in the predefined list.
bool RecordsReadOutOfMap(std::string_view IDGR) {
  const std::int64_t n = InputGroup(IDGR);
  return n != 0 && ReadOutOfMap(Header(n, Hw::IFTAB));
}

// Unlike LDGR73, this gives an IND only for a header on the output file itself. A header of the
// same name elsewhere merely lends its digits, so the caller learns the group's form together with
// kRsNoTable.
void IDGR73(std::string_view IDGR, int& IND, int& NREF, int& IREC, int& STATUS) {
  STATUS = 0;
  IND = 0;
  const std::int64_t out = FileOf(vkrslt.curOut);
  std::int64_t other = 0;  // a header of the name on another file
  std::int64_t found = 0;
  const std::int64_t kept = vkrslt.outLookupCache;
  if (kept >= 1 && kept <= vkrslt.nGroups && SameGroup(Name(kept), IDGR)) {
    if (Header(kept, Hw::IFTAB) == out) found = kept;
    else other = kept;
  }
  // A match on another file does not end the search, as the output file's own header may come
  // later. If there are several such matches, the last one is kept in other.
  for (std::int64_t n = 1; found == 0 && n <= vkrslt.nGroups; ++n) {
    if (!SameGroup(Name(n), IDGR)) continue;
    if (Header(n, Hw::IFTAB) == out) found = n;
    else other = n;
  }
  if (found != 0) return Take(found, vkrslt.outLookupCache, IDGR, IND, NREF, IREC);
  std::int64_t code = 0;
  const bool predefined = PredefinedCode(IDGR, code);
  if (predefined || other != 0) {
    // The list goes before a header of another file: a name listed with 21 gives NREF 1 and IREC
    // 2, whatever that header's NRTAB holds.
    Digits(predefined ? code : Header(other, Hw::NRTAB), NREF, IREC);
    PredefinedLine(IDGR, NREF, IREC);
    STATUS = kRsNoTable;
    return;
  }
  // NREF and IREC are not cleared on entry here, so without this the caller's old values would
  // remain.
  NREF = IREC = 0;
  STATUS = kRsUnknownGroup;
  UnknownLine(IDGR);
}

}  // namespace velkor
