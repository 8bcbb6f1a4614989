// The shared area of the access layer's caches: the field handles its
// routines keep between calls, one set per group of routines (a handle
// held by one routine is never moved by another), and what the result
// readers read last (records of the results file, the member
// transformation, the load-case record).  Nothing here is data of the
// database: all of it may be forgotten at any time, and is when another
// database is opened (ResultsCacheReset, with every handle forgotten by
// dbx::ForgetCachedHandles).  Internal to the access layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"

namespace kolvanter::access {

// What the member-force reader read of one result case of the current
// results file: the status of its RDRESREF record with the complex flag it
// gave, and its RBLODCMB record (a read that failed is not kept).
struct ResultCaseRecords {
  bool resRefKnown = false;
  int resRefStatus = 0;
  int complex = 0;
  bool combKnown = false;
  int combStatus = 0;
  std::array<float, 100> comb{};
};

// An RVFORCES record read lately: its words as the reader delivered them.
struct ForceRecord {
  int irs = 0, elem = 0;  // irs 0: the slot is empty
  int nwg = 0;
  std::array<float, 100> rv{};
};

// Recently read force records, one slot per (case, element) by
// ForceRecordSlot: the cases of one element take consecutive slots, so that
// an element's forces read again for each of its positions, or a member
// read again for each brace of its joint, come from here as long as fewer
// than kForceRecords records were read in between.
inline constexpr std::size_t kForceRecords = 4096;
inline std::size_t ForceRecordSlot(int irs, int elem) {
  return (static_cast<std::uint32_t>(irs) + static_cast<std::uint32_t>(elem) * 2654435761u) % kForceRecords;
}

// What the member-force reader read of one element lately: its RDPOINTS
// record of point distribution PID with the status of the read, and the
// axes that ELMCOS gave it (a failed read is not kept).  Slot ELEM % kElementSlots.
struct ElementRecords {
  int elem = 0;  // 0: the slot is empty
  bool pointsKnown = false;
  int pid = 0, pointsStatus = 0;
  std::array<float, 50> points{};
  bool axesKnown = false;
  std::array<float, 12> axes{};
};
inline constexpr std::size_t kElementSlots = 4096;

// The results file and the element in hand of the member-force reader.
struct ResultsFileCache {
  int file = 0;           // the results file made current last (0 none)
  int resCase = 0;        // result case whose RDRESREF was read last
  int complex = 0;
  int elem = 0;           // element of the RVFORCES record in hand
  int elemCase = 0;
  std::array<float, 100> rv{};
  int points = 0, ielcor = 0, forces = 0, pointsElem = 0;
  int npx = 0, ntr = 0, nblock = 0;
  std::array<float, 20> xi{};
  std::array<int, 6> map{};
  int nfc = 0;
  std::array<float, 9> t{};        // combined matrix of the element
  std::vector<float> matrices;     // one matrix per point when NTR = NPX > 1
  bool tValid = false;
  ElementLoads loads;              // the loads of the element and case in hand
  bool loadsUsable = false;
  // The inverse of the power matrix of the internal coordinates xi, for
  // the fit between them (0 not formed, 1 formed, -1 singular).
  int fitState = 0;
  std::array<float, 36> fit{};
  // That fit's coefficients for the series of the record, forces and
  // kind in hand (valid until one of them is read again).
  bool coefValid = false;
  std::array<float, 72> coef{};
  // The records below are of the files open at this count of openings
  // and closings (velkor::ResultsFileOpenings).
  std::int64_t openings = 0;
  std::unordered_map<int, ResultCaseRecords> cases;  // by result case
  // Whether force records are kept (-1 not yet asked of the file).
  int keepForces = -1;
  std::vector<ForceRecord> records;                  // kForceRecords once used
  std::vector<ElementRecords> elements;              // kElementSlots once used
};

// The node reader's own state.
struct ResultsNodeCache {
  int file = 0, resCase = 0, complex = 0, kind = 0, def = 0;
  std::string defRecord;
  std::array<int, 6> map{};
  std::vector<float> buf = std::vector<float>(2000, 0.0f);
};

// The stored-forces route's load case.
struct ResultsStoredCache {
  int resCase = 0, complex = 0;
  bool known = false;
};

// The data of a load-case record as the combiners read it.
struct CaseData {
  std::string name = std::string(8, ' ');
  std::int32_t cpx = 0, cal = 0, cnb = 0, rif = 0, irs = 0;
};

// The transposed direction cosines of a member as the force combiner
// turns the element forces with them, read under schema generation GEN
// (member 0: the slot is empty).
struct MemberAxes {
  std::int32_t mem = 0;
  std::uint32_t gen = 0;
  std::array<float, 9> tm{};
};
// The members whose forces were read lately, one slot per member by
// MEM % kMemberAxesSlots: the joint check reads the forces of a joint's
// members in turn at every load case.
inline constexpr std::size_t kMemberAxesSlots = 64;

// The members and case read last by the combiners.
struct ResultsCombineCache {
  std::array<MemberAxes, kMemberAxesSlots> axes{};
  std::int32_t res = 0;
  std::int32_t resCount = -1;
  CaseData nodeCase;  // the load case GTRES read last (the record res)
};

// The external numbers of the elements of one results file, while an
// ElementNumberScope lives: internal number to external number (the first
// record of a number), as far as the walk over the records went.
// The load-case records the force readers read, by record, while a
// LoadCaseScope lives.
struct LoadCaseRecordCache {
  int scopes = 0;
  std::unordered_map<std::int32_t, CaseData> cases;
};

struct ElementNumberCache {
  int scopes = 0;          // ElementNumberScope objects alive
  bool built = false;
  std::int32_t switches = 0;  // fileSwitches when the table was made or last found valid
  // The input file the table was made of and the count of openings and
  // closings then: a switch that declares the same file again keeps it.
  int file = 0;
  std::int64_t openings = 0;
  std::unordered_map<std::int32_t, std::int32_t> external;
};

// The handles of the section and material reads of the member property
// lookups, in a directory that they keep as long as it stays current: one
// set for the current directory, one for the common directory (1) that
// sections, materials and SN curves fall back to, so that a lookup that
// falls back resolves neither set again.
struct PropertyHandles {
  dbx::Cached secNam{"SEC.NAM"}, matNam{"MAT.NAM"}, memNam{"MEM.NAM"}, jntNam{"JNT.NAM"}, sncNam{"SNC.NAM"},
      secVis{"SEC.VIS"}, matVis{"MAT.VIS"}, secTyp{"SEC.TYP"}, secGeo{"SEC.GEO"}, secPro{"SEC.PRO"},
      secHsc{"SEC.HSC"}, secHsn{"SEC.HSN"}, secCfl{"SEC.CFL"}, secFfl{"SEC.FFL"}, secAdd{"SEC.ADD"},
      matPro{"MAT.PRO"};
};

struct AccessCaches {
  // Of the member and joint selection iterators.
  struct {
    dbx::Cached memNam{"MEM.NAM"}, memKey{"MEM.KEY"}, jntNam{"JNT.NAM"}, jntKey{"JNT.KEY"};
  } iter;

  // Of the joint geometry and classification data.
  struct {
    dbx::Cached memJnt{"MEM.JNT"}, memJdf{"MEM.JDF"}, memJtp{"MEM.JTP"}, memJgp{"MEM.JGP"},
        memCle{"MEM.CLE"}, jtpTyp{"JTP.TYP"}, jtpPer{"JTP.PER"};
  } joint;

  // Of the record name lookups.
  struct {
    dbx::Cached jntNam{"JNT.NAM"}, jntKey{"JNT.KEY"}, memNam{"MEM.NAM"}, memJnt{"MEM.JNT"},
        memKey{"MEM.KEY"}, memSta{"MEM.STA"};
  } lookup;

  // Of the member check and fatigue data.
  struct {
    dbx::Cached memJnt{"MEM.JNT"}, memEcc{"MEM.ECC"}, memCon{"MEM.CON"}, memLen{"MEM.LEN"},
        memNam{"MEM.NAM"}, memCbk{"MEM.CBK"}, memRbk{"MEM.RBK"}, memFck{"MEM.FCK"},
        memFcc{"MEM.FCC"}, memSta{"MEM.STA"}, memCho{"MEM.CHO"}, jntXyz{"JNT.XYZ"},
        eccNum{"ECC.NUM"}, eccVec{"ECC.VEC"}, posVal{"POS.VAL"}, posFsf{"POS.FSF"},
        posFpd{"POS.FPD"}, fpdSct{"FPD.SCT"}, fpdRul{"FPD.RUL"}, fpdSym{"FPD.SYM"},
        fpdHsi{"FPD.HSI"}, fpdDam{"FPD.DAM"}, runMem{"RUN.MEM"}, runRes{"RUN.RES"};
  } mcheck;

  // Of the load-case records.
  struct {
    dbx::Cached nam{"RES.NAM"}, txt{"RES.TXT"}, rif{"RES.RIF"}, irs{"RES.IRS"}, cal{"RES.CAL"},
        cpx{"RES.CPX"}, tag{"RES.TAG"}, lim{"RES.LIM"}, fac{"RES.FAC"}, atr{"RES.ATR"},
        idr{"RES.IDR"}, ref{"RES.REF"}, cnb{"RES.CNB"}, cnm{"RES.CNM"}, cfc{"RES.CFC"},
        cph{"RES.CPH"};
  } loadcase;

  // Of the member property lookups per check position.
  struct {
    dbx::Cached memLen{"MEM.LEN"}, memSec{"MEM.SEC"}, memSe2{"MEM.SE2"}, memMat{"MEM.MAT"};
  } mprop;

  // Of the section records.
  struct {
    dbx::Cached secNam{"SEC.NAM"}, secTxt{"SEC.TXT"}, secTyp{"SEC.TYP"}, secGeo{"SEC.GEO"},
        secPro{"SEC.PRO"}, secHsc{"SEC.HSC"}, secHsn{"SEC.HSN"}, secCfl{"SEC.CFL"},
        secFfl{"SEC.FFL"}, secAdd{"SEC.ADD"}, secVis{"SEC.VIS"}, secKey{"SEC.KEY"},
        secUts{"SEC.UTS"};
  } section;

  // Of the material take-off.
  struct {
    dbx::Cached memNam{"MEM.NAM"}, memJnt{"MEM.JNT"}, memMat{"MEM.MAT"}, memSec{"MEM.SEC"},
        memLen{"MEM.LEN"}, jntNam{"JNT.NAM"}, jntMem{"JNT.MEM"}, jntCho{"JNT.CHO"};
  } mto;

  // Of the check positions.
  struct {
    dbx::Cached memChk{"MEM.CHK"}, memJnt{"MEM.JNT"}, memNam{"MEM.NAM"}, posVal{"POS.VAL"};
  } position;

  // Of the chord and brace topology at joints.
  struct {
    dbx::Cached memJnt{"MEM.JNT"}, memSta{"MEM.STA"}, memCho{"MEM.CHO"}, memNam{"MEM.NAM"},
        memSec{"MEM.SEC"}, memMat{"MEM.MAT"}, memLen{"MEM.LEN"}, jntMem{"JNT.MEM"},
        jntCho{"JNT.CHO"}, jntCh2{"JNT.CH2"}, jntXyz{"JNT.XYZ"}, jntNam{"JNT.NAM"};
  } topology;

  // Of the section and material reads: [1] in the common directory, [0]
  // in any other.
  std::array<PropertyHandles, 2> property;

  // Of the result readers.
  ResultsFileCache file;
  // The switches of the current results file that the readers made.
  std::int32_t fileSwitches = 0;
  ResultsNodeCache node;
  ResultsStoredCache stored;
  ResultsCombineCache combine;
  ElementNumberCache elementNumbers;
  LoadCaseRecordCache caseRecords;
};
inline AccessCaches accessCaches;

// The property handles for directory DIR.
inline PropertyHandles& PropertyIn(std::int32_t dir) { return accessCaches.property[dir == 1 ? 1 : 0]; }

}  // namespace kolvanter::access
