// The application's tables in the model database: the common tables of
// directory 1 (after the environment and fatigue library's six), the model
// and result tables of a superelement's directory, and the material
// take-off table of a scratch directory.
//
// Each table routine is one fixed sequence: the table in init mode (new
// records cleared) with its description, then its fields in the order
// listed, which fixes their identifiers in a new directory.  Key fields get
// a new index of block length 1000 (10000 for "PCH.NAM"); a description
// ends, as a rule, with the kind's name in brackets.  Refusals of a
// definition are reported and counted by the database library itself; the
// routines always return status 0.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "ds/src/dstabdef.h"
#include "ds/src/dsgrups.h"
#include "envfat/sealb.h"
#include "kolvanter/src/session/session.h"

namespace kolvanter::session {
namespace {

// Fills the count or length column of a field row where the kind takes none: TXT has N and 72, one
// text of 72 characters; XYZ has 3 and N, three numbers; DIR has 3 and 8, three texts of 8
// characters.
constexpr std::int32_t N = ds::JNONE;
constexpr std::int32_t kKeyBlock = 1000;

using Field = ds::DsFieldDef;

}  // namespace

// ---- the common directory ----------------------------------------------------

void KVICST(std::int32_t& status) {
  // The status passes from call to call without a test, so a refused definition does not stop
  // those after it. No routine is told a directory: they act on the current one, which the caller
  // must have selected.
  sealb::EFDDWD(status);
  sealb::EFDFUN(status);
  sealb::EFDFWD(status);
  sealb::EFDSNC(status);
  sealb::EFDWST(status);
  sealb::EFDEQD(status);
  DEFRES(status);
  DEFLST(status);
  DEFMAT(status);
  DEFRIF(status);
  DEFSEC(status);
  DEFSUP(status);
  DEFWLD(status);
  DEFEQR(status);
}

// A load case is found by its name NAM or by its internal number IRS, each a key. For a
// combination, CNB counts the basic load cases and CNM, CFC and CPH hold their names, factors and
// phase angles, so the four must be written together.
void DEFRES(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Loadcase name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Loadcase text (JCVAF)"},
      {"RIF", ds::JIVAR, N, N, "Results Interface File Index (JIVAR)"},
      {"IRS", ds::JIKEY, N, N, "QUELM Internal loadcase number (JIKEY)"},
      {"CAL", ds::JIVAR, N, N, "Loadcase type (JIVAR)"},
      {"CPX", ds::JIVAR, N, N, "Loadcase complex flag (JIVAR)"},
      {"TAG", ds::JIVAR, N, N, "Loadcase tag (JIVAR)"},
      {"LIM", ds::JCVAF, N, 6, "Loadcase factors name (JCVAF)"},
      {"FAC", ds::JRVAR, N, N, "Loadcase factor (JRVAR)"},
      {"ATR", ds::JIARV, N, N, "Loadcase attributes (JIARV)"},
      {"IDR", ds::JIARV, N, N, "Loadcase attribute Identifications (JIARV)"},
      {"REF", ds::JRARV, N, N, "Loadcase attribute reference values (JRARV)"},
      {"CNB", ds::JIVAR, N, N, "Combination: Number of basic loadcases (JIVAR)"},
      {"CNM", ds::JIARD, N, N, "Combination: Basic loadcase names"},
      {"CFC", ds::JRARD, N, N, "Combination: Basic loadcase factors"},
      {"CPH", ds::JRARD, N, N, "Combination: Basic loadcase phase angles"},
      // Last, so that a database written before it keeps the identifiers
      // of the fields above; there every load case counts as not deleted.
      {"KEY", ds::JIVAR, N, N, "Loadcase session index (JIVAR)"},
  };
  ds::DsDefineTable("RES", "Loadcase table name is RES", kFields, status);
}

// REC holds record addresses of load cases, not names, so a load case that moves to another record
// must be changed here too. The 16 characters of NAM are also the width of LSN in RIF and RUN.
void DEFLST(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 16, "Loadset name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Loadset text (JCVAF)"},
      {"TYP", ds::JIVAR, N, N, "Loadset type (JIVAR)"},
      {"CMP", ds::JIVAR, N, N, "Loadset complex flag (JIVAR)"},
      {"REC", ds::JIARD, N, N, "Record addresses of loadcases within loadset JIARV"},
      {"USE", ds::JIVAR, N, N, "Loadset usability flag (JIVAR)"},
      {"UTS", ds::JIVAR, N, N, "Loadset units (JIVAR)"},
  };
  ds::DsDefineTable("LST", "Loadset table name is LST", kFields, status);
}

// Both KVICST and KVIUST call this, so a changed row alters the common directory and a
// superelement's directory alike. NAM must stay as wide as MAT in the member table, which refers
// to a material by name.
void DEFMAT(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Material name (JCKEY)"},
      {"IDX", ds::JIKEY, N, N, "Material index (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Material text (JCVAF)"},
      {"TYP", ds::JCVAF, N, 72, "Material type (JCVAF)"},
      {"PRO", ds::JRARV, N, N, "Material properties (JRARV)"},
      {"VIS", ds::JIVAR, N, N, "Material visibility (JIVAR)"},
      {"KEY", ds::JIVAR, N, N, "Material session index (JIVAR)"},
      {"UTS", ds::JIVAR, N, N, "Material units index (JIVAR)"},
  };
  ds::DsDefineTable("MAT", "Material table name is MAT", kFields, status);
}

void DEFRIF(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"IDX", ds::JIKEY, N, N, "Results file index (JIKEY)"},
      {"LSN", ds::JCKEY, N, 16, "Loadset name (JCKEY)"},
      {"PRF", ds::JCVAF, N, 80, "Results Interface File prefix (JCVAF)"},
      {"NAM", ds::JCVAF, N, 80, "Results Interface File name (JCVAF)"},
      {"DAT", ds::JCVAF, N, 72, "Results Interface File date (JCVAF)"},
  };
  ds::DsDefineTable("RIF", "Results Interface file table name is RIF", kFields, status);
}

// Shared by both directory routines, like DEFMAT. Section names have 8 characters here, in the
// member table and in Kvmred; widening one alone would cut names or make look-ups miss. HSN, HSC,
// CFL and FFL describe the same hot spots and must stay in step.
void DEFSEC(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Section name (JCKEY)"},
      {"IDX", ds::JIKEY, N, N, "Section index (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Section text (JCVAF)"},
      {"TYP", ds::JCVAF, N, 8, "Section type (JCVAF)"},
      {"GEO", ds::JRARD, N, N, "Section geometry (JRARD)"},
      {"PRO", ds::JRARV, N, N, "Section properties (JRARV)"},
      {"HSN", ds::JCARD, N, N, "Section hotspot name (JCARD)"},
      {"HSC", ds::JRARD, N, N, "Section hotspot coordinates (JRARD)"},
      {"CFL", ds::JIARD, N, N, "Section hotspot code check flag (JIARD)"},
      {"FFL", ds::JIARD, N, N, "Section hotspot fatigue check flag (JIARD)"},
      {"ADD", ds::JIARD, N, N, "Way of adding shear stresses (JIARD)"},
      {"VIS", ds::JIVAR, N, N, "Section visibility (JIVAR)"},
      {"KEY", ds::JIVAR, N, N, "Section session index (JIVAR)"},
      {"UTS", ds::JIVAR, N, N, "Section units index (JIVAR)"},
  };
  ds::DsDefineTable("SEC", "Section table name is SEC", kFields, status);
}

// NAM and TYP are the keys. IDX is a plain value here, unlike in MAT and SEC, so there is no index
// to search it by. DDS leads to the superelement's own directory.
void DEFSUP(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 16, "Superelement name (JCKEY)"},
      {"TYP", ds::JIKEY, N, N, "Superelement type (JIKEY)"},
      {"IDX", ds::JIVAR, N, N, "Superelement index (JIVAR)"},
      {"TXT", ds::JCVAF, N, 72, "Superelement text (JCVAF)"},
      {"HIE", ds::JIVAR, N, N, "Superelement hierarchy reference number (JIVAR)"},
      {"DDS", ds::JIVAR, N, N, "Superelement DS directory JIVAR"},
      {"DAT", ds::JCVAF, N, 72, "Superelement data (JCVAF)"},
      {"RIF", ds::JIVAR, N, N, "Results Interface file number (JIVAR)"},
  };
  ds::DsDefineTable("SUP", "Superelement table name is SUP", kFields, status);
}

void DEFWLD(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Weld name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Weld text (JCVAF)"},
      {"TYP", ds::JCVAF, N, 72, "Weld type (JCVAF)"},
  };
  ds::DsDefineTable("WLD", "Weld table name is WLD", kFields, status);
}

// DIR, DMP, SPC and SCL have 3 elements each, so one subscript gives a direction together with its
// damping, spectrum and scaling factor.
void DEFEQR(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Earthquake results name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Earthquake analysis text (JCVAF)"},
      {"DIR", ds::JCAFF, 3, 8, "Earthquake direction name (JCAFF)"},
      {"DMP", ds::JCAFF, 3, 8, "Earthquake damping name (JCAFF)"},
      {"SPC", ds::JCAFF, 3, 8, "Earthquake spectum name (JCAFF)"},
      {"SCL", ds::JRARF, 3, N, "Earthquake spectrum scaling factor (JRARF)"},
      {"MET", ds::JCVAF, N, 4, "Analysis method (JCVAF)"},
      {"TYP", ds::JCVAF, N, 12, "Type of output from the analysis (JCVAF)"},
  };
  ds::DsDefineTable("EQR", "Earthquake analysis results table name is EQR", kFields, status);
}

// ---- a superelement's directory ----------------------------------------------

void KVIUST(std::int32_t& status) {
  // Seven model tables come first, then the two INIT calls, then fourteen more tables. The
  // functions below stand in another order: ECC and FPD follow JTP there but are called near the
  // end. Moving a function changes nothing; moving a call changes the sequence in which a new
  // directory is built.
  DEFMAT(status);
  DEFSEC(status);
  DEFMEM(status);
  DEFJNT(status);
  DEFPOS(status);
  DEFSCF(status);
  DEFJTP(status);
  ds::DMINIT("INIT");
  ds::D1BINI("INIT");
  DEFUSE(status);
  DEFRUN(status);
  DEFDIS(status);
  DEFFRC(status);
  DEFCHK(status);
  DEFPCH(status);
  DEFCTB(status);
  DEFSOR(status);
  DEFVEL(status);
  DEFACC(status);
  DEFECC(status);
  DEFXTR(status);
  DEFFPD(status);
  DEFUSB(status);
}

// A member refers to other tables in two ways: SEC and MAT hold names, looked up through the NAM
// key of the other table, while JNT, CHO, FCK, CHK and JTP hold record addresses, which are direct
// but go stale when the record they point to is removed.
void DEFMEM(std::int32_t& status) {
  // CON, SEC, LEN and MAT describe the segments of the member, for which kMaxSegments sets the
  // limit of 150. CBK has a fixed size: 10 texts of 21 characters, 210 in all.
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Member external name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Member description (JCVAF)"},
      {"TYP", ds::JIVAR, N, N, "Member type (JIVAR)"},
      {"JNT", ds::JAARF, 2, N, "Address of joints connected to Member (JAARF)"},
      {"CON", ds::JIARV, N, N, "Internal element numbers making the member (JIARV)"},
      {"SEC", ds::JCAVF, N, 8, "Section name referring to SEC table (JCAVF)"},
      {"SE2", ds::JCAVF, N, 8, "Section name referring to SE2 table (JCAVF)"},
      {"LEN", ds::JRARV, N, N, "Member segment length (JRARV)"},
      {"MAT", ds::JCAVF, N, 8, "Material name referring to MAT table (JCAVF)"},
      {"ECC", ds::JIARF, 2, N, "Eccentricity Vector Numbers (JIARF)"},
      {"LOC", ds::JAVAR, N, N, "Address of transformation matrix (JAVAR)"},
      {"COS", ds::JRARV, N, N, "Direction cosines (JRARV)"},
      {"KEY", ds::JIVAR, N, N, "Member session index (JIVAR)"},
      {"STA", ds::JIARF, 2, N, "Member chord/brace status (JIARF)"},
      {"CHO", ds::JAARF, 2, N, "Member chord addresses (JAARF)"},
      {"FCK", ds::JAVAR, N, N, "Member Fatigue check Positions record (JAVAR)"},
      {"CHK", ds::JAVAR, N, N, "Member Code check Positions record (JAVAR)"},
      {"CBK", ds::JCAFF, 10, 21, "Member character buckling related data (JCAFF)"},
      {"RBK", ds::JRARF, 11, N, "Member Real buckling related data (JRARF)"},
      {"JDF", ds::JCAFF, 2, 8, "Member joint definition method (JCAFF)"},
      {"JTP", ds::JAARF, 2, N, "Record addresses of BRACE joint type (JAARF)"},
      {"JGP", ds::JRARF, 14, N, "BRACE joint gap data for K type connection (JRARF)"},
      {"LCM", ds::JCAFF, 2, 9, "Member Can/Stub Length Calculation Method (JCAFF)"},
      {"STF", ds::JRARV, N, N, "Member stiffness (JRARV)"},
      {"CLE", ds::JRARV, N, N, "Chord length for use in paramteric SCFs (JRARV)"},
      {"RNG", ds::JRARV, N, N, "Ring stiffeners for use in paramteric SCFs (JRARV)"},
      {"RAD", ds::JAARV, N, N, "Address of ring stiff connected to brace (JAARV)"},
  };
  ds::DsDefineTable("MEM", "Member table name is MEM", kFields, status);
}

// A joint is found by its external name or its internal number. Its MEM field and the JNT field of
// the member table point at each other, so connecting or removing a member means changing both
// records.
void DEFJNT(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Joint external name (JCKEY)"},
      {"INT", ds::JIKEY, N, N, "Joint internal number (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Joint text (JCVAF)"},
      {"TYP", ds::JIVAR, N, N, "Joint type (JIVAR)"},
      {"XYZ", ds::JRARF, 3, N, "Joint coordinates (JRARF)"},
      {"BCO", ds::JRARF, 6, N, "Boundary conditions (JRARF)"},
      {"TRA", ds::JAVAR, N, N, "Record address of transformation matrix (JAVAR)"},
      {"MEM", ds::JAARV, N, N, "Address of members connected to joint (JAARV)"},
      {"ME2", ds::JAARV, N, N, "Address of basic memb connected to joint (JAARV)"},
      {"CHO", ds::JIARF, 2, N, "Address of Chord & Aligned member (JIARF)"},
      {"CH2", ds::JIARF, 2, N, "Address of Chord & Aligned member (JIARF)"},
      {"KEY", ds::JIVAR, N, N, "Joint session index (JIVAR)"},
  };
  ds::DsDefineTable("JNT", "Joint table name is JNT", kFields, status);
}

// There is no key field, so a position record cannot be looked up: the way in is the address in
// the member's FCK for fatigue or CHK for the code check. The arrays describe the same positions,
// so inserting a position must touch them all.
void DEFPOS(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"VAL", ds::JRARV, N, N, "Position values (JRARV)"},
      {"TXT", ds::JCAVF, N, 16, "Position text array. (JCAVF)"},
      {"COD", ds::JCAVF, N, 4, "Position code flag. (JCAVF)"},
      {"SNC", ds::JCAVF, N, 16, "SN Curve Name array. (JCAVF)"},
      {"SCF", ds::JAARV, N, N, "Stress Concentration Factor record adresses. (JAARV)"},
      {"FPD", ds::JAARV, N, N, "Fatigue Part Damage record adresses. (JAARV)"},
      {"FSF", ds::JRARV, N, N, "Position values of Fatigue Safety Factors (JRARV)"},
  };
  ds::DsDefineTable("POS", "Position table name is POS", kFields, status);
}

// The SCF field of a position record holds addresses of these records; IDX finds one by number.
// HSI and CMP hold the hot spot and force component indexes that go with the factors.
void DEFSCF(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"IDX", ds::JIKEY, N, N, "SCF index (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "SCF description text (JCVAF)"},
      {"SCT", ds::JCVAF, N, 8, "SCF type (JCVAF)"},
      {"RUL", ds::JCVAF, N, 16, "SCF rule (JCVAF)"},
      {"SYM", ds::JCVAF, N, 16, "SCF symmetry (JCVAF)"},
      {"HSI", ds::JIARV, N, N, "SCF hotspot indexes (JIARV)"},
      {"CMP", ds::JIARV, N, N, "SCF force component indexes (JIARV)"},
      {"PAR", ds::JRARV, N, N, "SCF properties (JRARV)"},
  };
  ds::DsDefineTable("SCF", "SCF table name is SCF", kFields, status);
}

// Also without a key; the member's JTP field holds the addresses. TYP and PER pair up: a brace
// split 60 to 40 between two joint types has two elements in each.
void DEFJTP(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"TYP", ds::JCAVF, N, 3, "Joint type (JCAVF)"},
      {"PER", ds::JRARV, N, N, "Percentage values (JRARV)"},
  };
  ds::DsDefineTable("JTP", "Joint typ table name is JTP", kFields, status);
}

// The member's ECC field holds eccentricity numbers, not addresses, so a vector is found through
// the key NUM.
void DEFECC(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NUM", ds::JIKEY, N, N, "Eccentricity Number (JIKEY)"},
      {"VEC", ds::JRARV, N, N, "Eccentricity Vector(JRARV)"},
  };
  ds::DsDefineTable("ECC", "Eccentricity Table Name is ECC", kFields, status);
}

void DEFFPD(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"IDX", ds::JIKEY, N, N, "FPD index (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "FPD description text (JCVAF)"},
      {"SCT", ds::JCVAF, N, 8, "FPD type (JCVAF)"},
      {"RUL", ds::JCVAF, N, 16, "FPD Rule (JCVAF)"},
      {"SYM", ds::JCVAF, N, 16, "FPD symmetry (JCVAF)"},
      {"HSI", ds::JIARV, N, N, "FPD hotspot indexes (JIARV)"},
      {"DAM", ds::JRARV, N, N, "FPD damage data (JRARV)"},
  };
  ds::DsDefineTable("FPD", "FPD table name is FPD", kFields, status);
}

// ---- result tables of a superelement -----------------------------------------

namespace {

// USE and USB share their layout.
void DefineUsage(std::string_view table, std::string_view text, std::int32_t& status) {
  // The key is INT, the usage factor as an integer, so that records can be taken in order of
  // usage, while REA keeps the real value. Both must be set from the same factor or the order will
  // not match the values. The names are not keys, so finding one member means reading through the
  // records.
  static constexpr Field kFields[] = {
      {"JNT", ds::JCVAF, N, 8, "Joint name (JCVAF)"},
      {"MEM", ds::JCVAF, N, 8, "Member name (JCVAF)"},
      {"RES", ds::JCVAF, N, 8, "Result case name (JCVAF)"},
      {"REA", ds::JRVAR, N, N, "Real value of the usage factor (JRVAR)"},
      {"INT", ds::JIKEY, N, N, "Integer (normalized) value of the Usage factor (JIKEY)"},
      {"REC", ds::JIVAR, N, N, "Record address of worst result (JIVAR)"},
  };
  ds::DsDefineTable(table, text, kFields, status);
}

// DIS, VEL and ACC: a key of two integers and a vector.
void DefineMotion(std::string_view table, std::string_view text, const char* keyText,
                  const char* vecText, std::int32_t& status) {
  // Not static like the other field lists, because the texts are arguments: a static list would
  // keep those of the first call, and VEL and ACC would be described as displacements.
  const Field fields[] = {
      {"KEY", ds::JIAKY, 2, N, keyText},
      {"VEC", ds::JRARV, N, N, vecText},
  };
  ds::DsDefineTable(table, text, fields, status);
}

}  // namespace

void DEFUSE(std::int32_t& status) { DefineUsage("USE", "Usage factor table name is USE", status); }

// The lists RES, RWS, WST, BWS and WSB are addresses in CHK or PCH, and an address does not say
// which of the two, so the reader must know the kind of run. Removing a result without removing
// its address here leaves the run pointing at a dead record. Results below the usage factor STR
// are not meant to be stored, so a member listed in MEM may have no result.
void DEFRUN(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "RUN name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Run description (JCVAF)"},
      {"COD", ds::JCVAF, N, 16, "Code of practice used (JCVAF)"},
      {"TYP", ds::JCVAF, N, 16, "Type of check performed (JCVAF)"},
      {"LSN", ds::JCVAF, N, 16, "Name of Loadset used during run (JCVAF)"},
      {"RWS", ds::JIARD, N, N, "Rec adr. of Worst member/joint in CHK/PCH table (JIARD)"},
      {"WST", ds::JIARD, N, N, "Rec adr. of members in the CHK/PCH table (JIARD)"},
      {"BWS", ds::JIARD, N, N, "Rec adr. of Worst brace /joint in CHK/PCH table (JIARD)"},
      {"WSB", ds::JIARD, N, N, "Rec adr. of braces  in the CHK/PCH table (JIARD)"},
      {"RES", ds::JIARD, N, N, "Run record addresses in CHK/PCH table (JIARD)"},
      {"NFL", ds::JIVAR, N, N, "Number of members/joints failed (JIVAR)"},
      {"STR", ds::JRVAR, N, N, "Ninimum usage factor to store Results (JRVAR)"},
      {"KEY", ds::JIVAR, N, N, "Session index (JIVAR)"},
      {"MSG", ds::JCARD, N, N, "Message array for members not checked (JCARD)"},
      {"LCS", ds::JIARD, N, N, "Rec adr. of loadcases checked (JIARD)"},
      {"MEM", ds::JIARD, N, N, "Rec adr. of members checked (JIARD)"},
  };
  ds::DsDefineTable("RUN", "RUN table name is RUN", kFields, status);
}

void DEFDIS(std::int32_t& status) {
  DefineMotion("DIS", "Displacement table name is DIS", "Member Displacement Key array (JIAKY)",
               "Displacement Vector (JRARV)", status);
}

// Keyed by two integers like DIS, but the positions POS that go with the forces in VEC need a
// field of their own, so DefineMotion does not fit.
void DEFFRC(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"KEY", ds::JIAKY, 2, N, "Member force Key array (JIAKY)"},
      {"POS", ds::JRARV, N, N, "Force Positions (JRARV)"},
      {"VEC", ds::JRARV, N, N, "Force Vector array (JRARV)"},
  };
  ds::DsDefineTable("FRC", "Force table name is FRC", kFields, status);
}

// No field is a key: the addresses in RUN lead here, and NAM is itself a pair of addresses. With
// usage factors 0.4, 0.9 and 0.7 in UFA, POS is 3, WST points at the second position and USF is
// 0.9, so a change to one position may require all of these to be set again.
void DEFCHK(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JAARF, 2, N, "Check result name (JAARF)"},
      {"POS", ds::JIVAR, N, N, "Number of positions checked (JIVAR)"},
      {"PVL", ds::JRARV, N, N, "Position check values (JRARV)"},
      {"PHA", ds::JRARV, N, N, "Worst phase angle values (JRARV)"},
      {"LTP", ds::JCVAF, N, 3, "Loadcase type (JCVAF)"},
      {"STP", ds::JCAVF, N, 8, "Section type/position (JCAVF)"},
      {"SNM", ds::JCAVF, N, 8, "Section name/position (JCAVF)"},
      {"CMS", ds::JCAVF, N, 72, "Code check outcome/position (JCAVF)"},
      {"CRS", ds::JCAVF, N, 16, "Code check character results (JCAVF)"},
      {"IDX", ds::JIARV, N, N, "Results Index array (JIARV)"},
      {"RRS", ds::JRARV, N, N, "Code check real results array/position checked (JRARV)"},
      {"WST", ds::JIVAR, N, N, "Worst position index (JIVAR)"},
      {"USF", ds::JRVAR, N, N, "Maximum usage factor (JRVAR)"},
      {"UFA", ds::JRARV, N, N, "Storage of usage factors/position (JRARV)"},
      {"IPF", ds::JIARV, N, N, "Print field identifiers (JIARV)"},
  };
  ds::DsDefineTable("CHK", "Codecheck Results table name is CHK", kFields, status);
}

// Unlike CHK this table has a key, made of four record addresses. PHA, CMS and IDX are single
// values where CHK has arrays, because a punch result has no list of positions.
void DEFPCH(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JAAKY, 4, N, "RUN name (JAAKY)", 10000},
      {"PHA", ds::JRVAR, N, N, "Phase angle producing maximum usage factor (JRVAR)"},
      {"LTP", ds::JCVAF, N, 3, "Loadcase condition (JCVAF)"},
      {"CMS", ds::JCVAF, N, 72, "Punch check outcome (JCVAF)"},
      {"JTP", ds::JCAVF, N, 3, "Joint type (JCAVF)"},
      {"JPR", ds::JRARV, N, N, "Joint type percentage (JRARV)"},
      {"IDX", ds::JIVAR, N, N, "Results Index array (JIVAR)"},
      {"RRS", ds::JRARV, N, N, "Real code check results (JRARV)"},
      {"USF", ds::JRVAR, N, N, "Maximum punch usage factor (JRVAR)"},
      {"IPF", ds::JIARV, N, N, "Print field identifiers (JIARV)"},
      {"CHO", ds::JIVAR, N, N, "Punch chord record address (JIVAR)"},
  };
  ds::DsDefineTable("PCH", "Punch check Results table name is PCH", kFields, status);
}

// NAM is as wide as the run name in RUN, so a run finds its print layout by its own name. FFR, FNM
// and FTX describe the print fields and FUL, SUM, MED and BRF flag them for four sizes of print; a
// new print field extends all seven.
void DEFCTB(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Run name (JCKEY)"},
      {"HDG", ds::JCAVF, N, 72, "Main table heading (JCVAF)"},
      {"FFR", ds::JCAVF, N, 1, "Field format (JCVAF)"},
      {"FNM", ds::JCAVF, N, 10, "Field name (JCVAF)"},
      {"FTX", ds::JCAVF, N, 72, "Field text (JCVAF)"},
      {"MFL", ds::JIVAR, N, N, "Maximum number of fields (JIVAR)"},
      {"FUL", ds::JIARV, N, N, "Full print table flag (JIARV)"},
      {"SUM", ds::JIARV, N, N, "Summary print table flag (JIARV)"},
      {"MED", ds::JIARV, N, N, "Medium print table flag (JIARV)"},
      {"BRF", ds::JIARV, N, N, "Brief print table flag (JIARV)"},
  };
  ds::DsDefineTable("CTB", "Code check text table name is CTB", kFields, status);
}

void DEFSOR(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JIARV, N, N, "Code/punch check result name (JIARV)"},
      {"REA", ds::JRVAR, N, N, "Real value of the usage factor (JRVAR)"},
      {"INT", ds::JIKEY, N, N, "Integer (normalized) value of the Usage factor (JIKEY)"},
  };
  ds::DsDefineTable("SOR", "Sort table name is SOR", kFields, status);
}

void DEFVEL(std::int32_t& status) {
  DefineMotion("VEL", "Velocity table name is VEL", "Member Velocity Key array (JIAKY)",
               "Velocity Vector (JRARV)", status);
}

void DEFACC(std::int32_t& status) {
  DefineMotion("ACC", "Acceleration table name is ACC", "Member Acceleration Key array (JIAKY)",
               "Acceleration Vector (JRARV)", status);
}

// The two groups, DIS with 14 numbers for each extreme and FRC with 12, have a flag each, which
// tells stored extremes from a record that is merely cleared. Set the flag together with its MIN
// and MAX.
void DEFXTR(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Resultcase name"},
      {"DIS.FLG", ds::JIVAR, N, N, "Nodal displacements storage flag"},
      {"DIS.MIN", ds::JRARF, 14, N, "Min nodal displacements"},
      {"DIS.MAX", ds::JRARF, 14, N, "MIN/MAX nodal displacements"},
      {"FRC.FLG", ds::JIVAR, N, N, "Extreme element forces storage flag"},
      {"FRC.MIN", ds::JRARF, 12, N, "MIN member forces"},
      {"FRC.MAX", ds::JRARF, 12, N, "MAX member forces"},
  };
  ds::DsDefineTable("XTR", "MIN/MAX result values within a resultcase", kFields, status);
}

void DEFUSB(std::int32_t& status) { DefineUsage("USB", "Usage factor table name is USB", status); }

// ---- the material take-off table -------------------------------------------

void DEFMTO(std::int32_t idir, std::int32_t& status) {
  // Unlike the routines above, this one is told its directory and reports a failure as -1.
  status = 0;
  std::int32_t unit = 0, kept = 0, e = 0;
  // The current directory is noted so that the last step can make it current again.
  ds::DSCURR(unit, kept);
  // Tested before any switch, so a refusal here leaves the current directory as it was.
  if (!ds::DsDirectoryOpen(unit, idir)) {
    status = -1;
    return;
  }
  ds::DSDIRC(unit, idir, e);
  if (e != 0) {
    status = -1;
    return;
  }
  // Defined field by field: the sort switch below needs the key's numbers.
  std::int32_t idtab = 0, idsor = 0, idseg = 0, iktab = 0, none = N;
  ds::DSTAB(idtab, "MTO", ds::JINIT, "Material-take-of table name is MTO");
  // The 16 characters are 8 for the material name and 8 for the section name. Three segments of
  // one material and section give three records with equal keys, which sorting brings together so
  // that their lengths can be summed.
  ds::DSFLD(idsor, "MTO.SOR", ds::JCKEY, iktab, kKeyBlock, N, 16,
            "Material+Section name used for sorting");
  ds::DSFLD(idseg, "MTO.SEG", ds::JRVAR, none, N, N, N, "Member segment length");
  ds::DSDIRU(unit, idir, 0, 0, e);
  // No return from here on: the directory has been switched and the last step must still bring
  // back the old one.
  if (e != 0) {
    status = -1;
  } else {
    // The take-off adds one record per segment unsorted and sorts once.
    ds::DSSORT(idtab, idsor, ds::JNONE, ds::JSTOFF);
    // DSSORT has no status argument, so its outcome is fetched into e separately.
    ds::DEDCID(e);
    if (e != 0) status = -1;
  }
  // Runs after success and after a failure in the steps just above. It can set status to -1 but
  // never back to 0, so an earlier failure is kept.
  ds::DSDIRC(unit, kept, e);
  if (e != 0) status = -1;
}

}  // namespace kolvanter::session
