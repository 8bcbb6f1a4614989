// The model and results access layer: the services every command, print
// and check uses over the model database.  Lookups of records by name, the
// dialog-field text helpers, section records with their properties and
// stress points, member property lookups per check position, member and
// element lengths, check positions, member check and fatigue data, the
// selection iterators, chord and brace topology at joints, load-case data
// and combinations, and the results of a load case read and combined.
//
// Texts are fixed-length and blank-padded: an input text is a string_view
// of its declared length, an output text a span of the receiver's length.
// Relative positions along a member run from 0.0 at end 1 to 1.0 at end 2.
// Record addresses are positive; -1 means none.  Routines that read the
// common tables select directory 1 and restore the caller's directory on
// every path.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {

// The programming-error stop of a lookup called with an argument it does
// not know: the four lines at level 0 (the argument filled into LINE2),
// then the system-error exit naming ROUTINE.
[[noreturn]] void ProgrammingStop(std::string_view routine, std::string_view line2,
                                  std::string_view arg, std::string_view crashed);

// ---- dialog-field text helpers ---------------------------------------------------
// The dialog field IDENT as text, right-justified in TEXT; ISTAT the value
// store's status.
void GTTXTR(std::string_view ident, std::span<char> text, int& istat);
// IVAL right-justified in the first NDIG characters of TEXT (rest blank).
void INTTXT(std::int32_t ival, std::span<char> text, int ndig);
// The words of LABEL joined by "-"; when TEXT is longer than LABEL, "-" and
// RVAL written (F6.4), left-justified, are appended.
void RLTXTL(std::string_view label, float rval, std::span<char> text);
// TEXT moved to its left edge (at most 132 characters kept); a blank text
// stays as it is.
void ADJLFT(std::span<char> text);

// ---- record lookups ---------------------------------------------------------------
// CODE "MEM", "JNT" (current directory), "SEC", "MAT" (current, then
// directory 1) or "SNC" (directory 1 only).  IRES 0 found in the current
// directory, 1 in directory 1, -1 found but hidden, -2 not found (IADR -1).
void KGCADR(std::string_view code, std::string_view name, std::int32_t& idir, std::int32_t& iadr,
            std::int32_t& ires);
void GTJNAM(std::int32_t iadr, std::span<char> name);
// The member's name and the names of its end-1 and end-2 joints.
void GTMNAM(std::int32_t iadr, std::span<char> n1, std::span<char> n2, std::span<char> n3);
// The joint's name, left-justified in 8 characters.
std::string GTJNML(std::int32_t iadr);
// The name and type of the section record IADR, of the current directory
// when it holds the record, else of directory 1; false (both blank) when
// neither does.
bool SECADR(std::int32_t iadr, std::string& name, std::string& type);
// The member's name, blank unless it exists, is not deleted and passes MODE
// (" " any, "B" a brace end, "C" a chord end).
void MEMKEY(std::int32_t iadr, std::string_view mode, std::span<char> name);
void JNTKEY(std::int32_t iadr, std::span<char> name);

// ---- section records ---------------------------------------------------------------
// The working vector WORK (L values) holds the geometry at IGEO (NGEO
// values), the properties at IPRO (NPRO) and the stress-point coordinates
// at IHSC (2 x NHS).  SCTPUT with IADR -1 creates the record (reported) and
// returns its address; STATUS -1 after "SCTPUT Error from DS".
void SCTPUT(std::string_view name, std::string_view type, std::string_view text,
            std::int32_t idir, std::int32_t& iadr, std::span<float> work, std::int32_t L,
            std::int32_t igeo, std::int32_t ngeo, std::int32_t ipro, std::int32_t npro,
            std::int32_t ihsc, std::int32_t nhs, ds::DsTexts hsnames, std::int32_t& isess,
            std::int32_t& status);
// NHS > 0 on entry asks for the stress points.  STATUS -2 for an unknown
// section.
void SCTGET(std::string_view name, std::span<char> type, std::span<char> text, std::int32_t& idir,
            std::int32_t& iadr, std::span<float> work, std::int32_t L, std::int32_t& igeo,
            std::int32_t& ngeo, std::int32_t& ipro, std::int32_t& npro, std::int32_t& ihsc,
            std::int32_t& nhs, ds::DsTexts hsnames, std::int32_t& isess, std::int32_t& iunits,
            std::int32_t& ivis, std::int32_t& status);
// CODE "GEO" (a general section gives its properties), "PRO" or "MAT".
void GTSARR(std::string_view code, std::int32_t iadr, std::int32_t idir, std::span<char> type,
            std::span<float> vec, std::int32_t& n);
// The chord and brace data of member IMEM when its section changes from
// OLDSEC to NEWSEC between tube and non-tube.
void SECCHG(std::int32_t imem, std::string_view oldsec, std::string_view newsec);
// Properties (positions 1..17 of PRO, which must hold 17 values) of the
// geometry GEO, and the stress points when HOTSPOTS is true; STATUS -1
// for a type it does not serve.
void SCTPRO(std::string_view type, std::span<float> geo, strlib::Logical hotspots,
            std::span<float> pro, std::int32_t& nhs, ds::DsTexts names, std::span<float> coord,
            std::int32_t& status);
void SCTPNT(std::string_view type, std::span<const float> geo, std::span<const float> pro,
            std::int32_t& nhs, ds::DsTexts names, std::span<float> coord, std::int32_t& status);

// ---- stress-point tables -------------------------------------------------------------
// N points named 1..N (right-justified in two characters) with (y, z)
// pairs in COORD; HSPGEN works from the property vector.
void HSPBOX(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPCHN(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPIOR(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPLSC(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPPIP(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPUSY(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPBAR(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPGEN(std::span<const float> pro, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
void HSPDOB(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> coord);
// One flag per point (1 checked) for CHECK "CODECHECK" or "FATIGUE"; any
// other check or section type stops the program.
void HSPACT(std::string_view sectyp, std::string_view check, std::int32_t n,
            std::span<std::int32_t> flags);

// ---- member property lookups per check position ---------------------------------
// The segment (1-based) of each relative position; a position beyond the
// member's length leaves its entry as it was.
void MEMLEN(std::int32_t imem, std::int32_t n, std::span<const float> rel,
            std::span<std::int32_t> seg);
// KIND "SEC" or "MAT": the directory and record of the section or material
// of each position's segment (-1 when the name is not found).
void KGMADR(std::string_view kind, std::int32_t imem, std::int32_t n, std::span<const float> rel,
            std::span<std::int32_t> dir, std::span<std::int32_t> adr);
// CODE "GEO", "PRO", "MAT", "HSC" or "LEN": one column of NOUT (in: the
// declared first dimension; out: the values of the last column) per
// position.  A tapered segment interpolates its geometry (and the
// properties computed from it).  STATUS -1 when a position's section or
// material is in neither directory (reported; its column is zero).
void KGTMRM(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, std::int32_t& nout, std::span<float> values,
            std::int32_t& status);
// CODE "TYP", "SEC" (the end section's name near the end of a tapered
// segment) or "MAT": one text per position.  STATUS as for KGTMRM.
void KGTMCV(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, ds::DsTexts texts, std::int32_t& status);
// CODE "NHS": the number of stress points of each position's section.
void KGTMIV(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, std::span<std::int32_t> counts);
// CODE "CFL", "FFL" or "ADD" (3 for every point of a bar): the flags of
// each position's section, one column of NOUT per position.
void KGTMIM(std::string_view code, std::int32_t imem, std::int32_t npos,
            std::span<const float> rel, std::int32_t& nout, std::span<std::int32_t> values);

// CODE "HSN": the stress-point names (NAMES.len characters each) of each
// position's section, one column of COUNT (in: the declared first
// dimension; out: the names of the last position) per position.  More
// names than declared is a programming error (system-error exit).
void KGTMCM(std::string_view code, std::int32_t imem, std::int32_t npos, std::span<const float> rel,
            std::int32_t& count, ds::DsTexts names);

// ---- check positions -------------------------------------------------------------------
// The ten options of a position list, in the order the callers give them.
struct PositionOptions {
  bool end1 = false, end2 = false, midspan = false, elements = false, sections = false,
       materials = false, chord1 = false, brace1 = false, chord2 = false, brace2 = false;
};
// A new POS record for member IMEM from its NSEG segments (element
// numbers, lengths, section and material names), linked into the member
// field IDFLD ("MEM.CHK" or "MEM.FCK"; below 1: linked to nothing).
// MINIMUM is the shortest segment, as a fraction of MLEN, that gets a
// midspan position; MAXDIST the largest distance between positions.
// STATUS 0, 1 more than 300 positions (reported, nothing stored), -1 the
// record was not created.
void BLDPOS(std::int32_t imem, std::int32_t idfld, float mlen, std::span<const std::int32_t> elems,
            std::span<const float> lens, std::span<const std::string> secs,
            std::span<const std::string> mats, std::int32_t nseg, const PositionOptions& opt,
            float minimum, float maxdist, std::int32_t& status);
// The member's code-check positions (count 0 without a list).
void GTMPOS(std::int32_t imem, std::int32_t& n, std::span<float> vals);
// The element holding each of the NPOS relative positions POSREL of the
// member (its number without sign) and the coordinate there, -1 at the
// element's first node and +1 at its second (turned for an element that
// runs against the member).  A position at an element boundary belongs to
// the earlier element.  One beyond the member's end by more than round-off
// gets element 0 (reported): its forces are not to be read.  No positions
// is a programming error (system-error exit).
void KVMPOS(std::int32_t imem, std::int32_t npos, std::span<const float> posrel, std::span<std::int32_t> ielem,
            std::span<float> xi);
// As KVMPOS for the points of a deflection print: an element holds a
// position only when its end reaches the position exactly.
void KVMPSI(std::int32_t imem, std::int32_t npos, std::span<const float> posrel, std::span<std::int32_t> ielem,
            std::span<float> xi);
// The code-check position at REL: STATUS 0 within 0.0001, 2 the nearest
// (IPOS), 1 none.
void CHKPOS(std::int32_t imem, float rel, std::int32_t& ipos, std::int32_t& status);
// The same among the positions POSREL that GTMPOS gave: a caller after
// several positions of one member reads them once.
void NearestPosition(std::span<const float> posrel, float rel, std::int32_t& ipos, std::int32_t& status);

// ---- member and element lengths --------------------------------------------------
// The length between the end joints, end eccentricities included.
void GTMLEN(std::int32_t imem, float& length);
// The member's elements of positive length with their lengths, relative
// start positions (N + 1 values, the last 1.0) and segment indices.
void GTMELL(std::int32_t imem, std::int32_t& n, std::span<std::int32_t> elems, std::span<float> lens,
            std::span<float> rel, std::span<std::int32_t> segs);
// OPTION "BY-SEG" (every segment), "BY-ELE" (consecutive segments of one
// element merged) or "BY-ADR" (as "BY-ELE", the identifiers being the
// records of the members made from the elements, -1 when none).
void GTELEN(std::int32_t imem, std::string_view option, std::int32_t& n, std::span<std::int32_t> ids,
            std::span<float> lens, std::span<float> rel, std::span<std::int32_t> segs);
// The external number of an internal element number from the element
// records of the current results file; -1 and status -1 when not found.
void GTEEXT(std::int32_t internal, std::int32_t& external, std::int32_t& status);
// While one of these lives (a run that asks for the external number of
// every member's elements), GTEEXT answers from one table of the element
// records instead of reading them from the first on every call: the table
// is made at the first call and again after the result readers made
// another results file current or were told of one (ResultsCacheReset).
// Nothing of it is kept past the last one,
// so a later run sees the elements and files of its own time.
// Makes GTEEXT's table now when an ElementNumberScope lives and it is not
// made (nothing otherwise): a run about to share its members out over
// worker processes makes it once, so that every worker starts with it.
// STATUS as GTEEXT's when the element records cannot be counted.
void ElementNumbersPrepare(std::int32_t& status);
class ElementNumberScope {
 public:
  ElementNumberScope();
  ~ElementNumberScope();
  ElementNumberScope(const ElementNumberScope&) = delete;
  ElementNumberScope& operator=(const ElementNumberScope&) = delete;
};

// While one of these lives (a check or fatigue run, which changes no load
// case), the force readers keep what they read of each load-case record
// instead of reading it at every call.  Nothing of it is kept past the
// last one.
class LoadCaseScope {
 public:
  LoadCaseScope();
  ~LoadCaseScope();
  LoadCaseScope(const LoadCaseScope&) = delete;
  LoadCaseScope& operator=(const LoadCaseScope&) = delete;
};

// ---- member check and fatigue data --------------------------------------------------
// The end-1 (1-3) and end-2 (4-6) eccentricity vectors; zero when
// eccentricities are not used.  STATUS -1 for member -1.
void GTMECC(std::int32_t imem, std::span<float> ecc, std::int32_t& status);
// The 16 buckling and stability values and 15 texts (of TEXTS.len
// characters) of a member for a check type and code of practice.  The
// slenderness is taken from kvmpro at the member's position nearest 0.5.
void GTMBKL(std::int32_t imem, std::string_view checkType, std::string_view code,
            std::span<float> values, ds::DsTexts texts);
// The effective-length factors of a brace from the slenderness of its
// chord (equal about both axes); STATUS (FLAG) 1 when the rule does not
// apply to the member's end statuses, the factors then unset.
void BRKFAC(std::int32_t imem, float& ky, float& kz, std::int32_t& status);
void GTMKFC(std::int32_t imem, float& ky, float& kz, std::int32_t& flag);
// The relative positions of the member's fatigue list.
void GTMFCK(std::int32_t imem, std::int32_t& n, std::span<float> vals);
// The fatigue safety factor of each of N positions (1.0 where none is
// stored or the stored one is below 1e-5, reported).
void GTMFSF(std::int32_t imem, std::int32_t n, std::span<float> sf, std::int32_t& status);
// For each of 24 hot spots the hot spot whose value it takes (0: its own)
// under a symmetry option; STATUS -1 unknown option, -2 a symmetry option
// on a section that is not a tube (reported), untouched otherwise.
void MIRMAP(std::string_view sectyp, std::string_view option, std::int32_t n,
            std::span<std::int32_t> map, std::int32_t& status);
// The part damage of each of 24 hot spots at each of N positions (24
// values per position), from the earlier fatigue run IRUN (>= 0) or from
// the part damage records of the positions; SECTYPES one section type per
// position.  STATUS is set, never cleared: 1 no part damage data, or the
// mirror map's failure.
void GTMFPD(std::int32_t imem, std::int32_t irun, std::int32_t n, ds::DsTexts sectypes,
            float global, std::span<float> damage, std::int32_t& status);
// OPTION "GET" (DEFINED true when a plane was defined) or "PUT": the four
// values of the water plane.
void GTWPLN(std::string_view option, std::span<float> plane, strlib::Logical& defined);

// ---- selection iterators ---------------------------------------------------------------
// NAME blank, " CURRENT" or " Current": the current selection; "     ALL"
// or "     All": every record (for load cases "     All" is the current
// selection); otherwise a record of that name, else a stored set of that
// name.  STATUS -1 failure (reported), 0 a walk was opened, > 0 the single
// record named.  The records come from the next call until -1.
void MEMFST(std::string_view name, std::int32_t& status);
void MEMNXT(std::int32_t& rec);
void MEMEND();
void JNTFST(std::string_view name, std::int32_t& status);
void JNTNXT(std::int32_t& rec);
void JNTEND();
void RESFST(std::string_view name, std::int32_t& status);
void RESNXT(std::int32_t& rec);
void RESEND();
// The members, joints or load cases that NAME selects (as for the first
// calls, "     ALL" leaving out deleted records) stored in the set SETNAME
// of that object type, created or emptied first; the set of the current
// selection itself is left alone.  A stored set named becomes the current
// selection.  STATUS 0, or -1 (reported: no current selection, an unknown
// name).
void MEMSET(std::string_view name, std::string_view setName, std::int32_t& status);
void JNTSET(std::string_view name, std::string_view setName, std::int32_t& status);
void RESSET(std::string_view name, std::string_view setName, std::int32_t& status);
// Whether the record belongs to what the last first call named.
void MEMLST(std::int32_t rec, strlib::Logical& inside);
void JNTLST(std::int32_t rec, strlib::Logical& inside);
// The sort key of a record from its name field (USRARG points to the
// field's identifier): two words of four characters, lower-case letters
// counted as upper case.
void NAMKEY(std::int32_t idir, std::int32_t idir2, std::int32_t itab, std::int32_t iadr,
            void* usrarg, std::span<std::int32_t> keys);

// ---- chord and brace topology ------------------------------------------------------------
// The end (1 or 2, relative position 0.0 or 1.0) of the member at the
// joint; ERR 1, the outputs untouched, when it is at neither end.
void GTMEND(std::int32_t imem, std::int32_t ijnt, std::int32_t& end, float& rel, std::int32_t& err);
// OP "GET" reads, any other writes, the status and chord of the member's
// end at the joint.  A joint at neither end changes nothing (reported).
void MENDST(std::string_view op, std::int32_t ijnt, std::int32_t imem, std::int32_t& sta,
            std::int32_t& cho);
void MEMSTA(std::string_view op, std::int32_t ijnt, std::int32_t imem, std::int32_t& sta,
            std::int32_t& cho);
// The cosine of the angle between two members as seen from the joint.
void GTMANG(std::int32_t m1, std::int32_t m2, std::int32_t ijnt, float& cosine);
// The footprint of a brace of diameter DB on a chord of diameter DC at the
// joint: OUT(1), OUT(2) its far and near edge along the chord axis from
// the chord's working point.  STATUS 10 on entry asks instead for the
// length of the chord's end segment beyond the far edge and the ratio of
// the thickness beyond it.  STATUS 0, 1 the brace lies out of the joint
// plane, -1..-6 a record missing, a diameter not positive or the members
// on the same two joints, -8 an angle below 10 or above 170 degrees.
void MEMJGE(std::int32_t brace, std::int32_t chord, std::int32_t ijnt, float db, float dc,
            std::span<float> out, std::int32_t& status);
// The angle THETA between the axes of two members (direction cosines COSB
// and COSC) and the turn PHI of the first member's y axis about its axis.
void BRCPHI(std::span<const float> cosb, std::span<const float> cosc, float& theta, float& phi);
// The angles of a brace against the chord at a joint (radians): PHI the
// turn of its y axis, THETA the angle between the two (0 to pi/2), PSI its
// position around the chord.
void BRCANG(std::int32_t ijnt, std::int32_t brace, std::int32_t chord, float& phi, float& theta,
            float& psi);
// The angle in degrees at P0 between P1 - P0 and P2 - P0.
float VECANG(std::span<const float> p0, std::span<const float> p1, std::span<const float> p2);
// Offers MEMBERS(I), whose end END lies at the joint, as the aligned
// chord (see the topology notes in topology.cpp).
void SETCHO(std::int32_t ijnt, std::span<const std::int32_t> members, std::int32_t i,
            std::int32_t end, std::int32_t& best, float& bestD, float& bestT, std::int32_t& status,
            std::int32_t& flag);
// The braces of the joint with their relative positions at it, the chord
// each meets and that chord's relative position.
void GTJBRC(std::int32_t ijnt, std::int32_t& count, std::span<std::int32_t> braces,
            std::span<float> braceRel, std::span<std::int32_t> chords, std::span<float> chordRel);
// One (joint, member) pair per call; start with JOINT -1 and call while
// the joint returned is not -1.
void GTJMPR(std::string_view memberName, std::string_view jointName, std::int32_t& member,
            strlib::Logical& memberOpen, std::int32_t& joint, strlib::Logical& jointOpen,
            std::int32_t& end, std::int32_t& status);
// One row of the chord-and-brace listing of a joint.
struct ChordBraceRow {
  std::string member = std::string(8, ' ');
  std::string type;
  float diameter = 0.0f, yield = 0.0f, thickness = 0.0f, canLength = 0.0f;
  std::string chord = std::string(8, ' ');
  std::string can = std::string(8, ' ');
};
using ChordBraceRows = std::vector<ChordBraceRow>;
// COUNT the joint's members (without empty slots).
void GTJCBL(std::int32_t ijnt, std::span<char> jointName, std::int32_t& count, ChordBraceRows& rows);
// Warns (level 0) for each brace row wider than its chord's row.
void BCDWRN(const ChordBraceRows& rows);
// The member that contains finite element ELEM (either direction), or -1.
void MEMELM(std::int32_t elem, std::int32_t& imem);
// The can or stub run at the member end nearest REL (below 0.2: end 1).
void MEMLSG(std::int32_t imem, float rel, std::int32_t& flag, float& len, std::span<float> d,
            std::span<float> t);

// ---- load-case data and combinations -------------------------------------------------
// OP "READ", "CHANGE" or "CREATE" of the load case NAME in the current
// (common) directory.  STATUS 0, -1 create of a name that exists
// (reported), -2 read or change of a missing name.
void KVMANR(std::string_view op, std::string_view name, std::span<char> text, std::int32_t& icpx,
            std::span<char> limsta, float& factor, std::int32_t& ncase, std::int32_t& status);
// OPT "GET" reads name, limit state, factor and complex flag of a case; any
// other stores the limit state (6 characters) with its factor.
void RESDAT(std::string_view opt, std::int32_t iarec, std::span<char> limsta, float& factor,
            std::int32_t& icpx, std::span<char> name);
// A load combination of type ICTYPE (0 static, 1 quasi-static, 2 scan) of
// NLC basic cases with factors and phases in degrees (radians on return
// when created; unchanged when refused), appended to load set IALST.
// STATUS 0, -2 or -3 a rule broken (reported, nothing written), or the
// record creation's status.
void CRTCMB(std::string_view name, std::string_view text, std::int32_t ictype, std::int32_t nlc,
            std::span<const std::int32_t> irecs, std::span<const float> facs,
            std::span<float> phases, std::int32_t ialst, std::int32_t& status);
// The text vector of a dialog item, each entry (LEN characters)
// right-justified.
void GTVTXR(std::string_view ident, std::span<char> texts, std::int32_t len, std::int32_t maxn,
            std::int32_t& n, int& istat);

// ---- member forces and node results ------------------------------------------------------
// Adds N values of layout ITYPIN (0 real, 1 interleaved, 2 split complex)
// times FACTOR at PHASE (radians) into ROUT of layout ITYPOUT.  STATUS -1
// N < 1, -2 / -3 a layout outside 0..2 (ROUT untouched).
void CMBADD(std::int32_t n, std::int32_t itypin, std::span<const float> rin, float factor,
            float phase, std::int32_t itypout, std::span<float> rout, std::int32_t& status);
// The section forces of one result case at NPOS check positions of member
// IMEM (element and relative position within it per position): RF six
// reals and CF twelve (split) per position.  STATUS 0; 1 some positions
// without forces (also in a combination); 2 none; -1 no case; -2 illegal
// combination; -3 no results of an earthquake case; other negative values
// the reader's.
void KVGRES(std::int32_t npos, std::span<const std::int32_t> ielm, std::span<const float> rpos,
            std::int32_t imem, std::int32_t ires, std::int32_t& ical, std::int32_t& icpx,
            std::span<char> name, std::span<float> rf, std::span<float> cf, std::int32_t& status);
// The same with only position VALUESAT (from 1; 0 every one) given its
// forces, the others left 0; the status and what is told are those of a
// read of all.
void KVGRES(std::int32_t npos, std::span<const std::int32_t> ielm, std::span<const float> rpos,
            std::int32_t imem, std::int32_t ires, std::int32_t& ical, std::int32_t& icpx,
            std::span<char> name, std::span<float> rf, std::span<float> cf, std::int32_t& status,
            std::int32_t valuesAt);
// The displacements (KIND 1), velocities (2), accelerations (3) or
// reactions (4) of node INODE for a result case; statuses as KVGRES, -4
// the node reader failed for a basic case.
void GTRES(std::int32_t inode, std::int32_t ires, std::int32_t kind, std::int32_t& ical,
           std::int32_t& icpx, std::span<char> name, std::span<float> r, std::span<float> c,
           std::int32_t& status);
// The forces of one basic result case at NPT points (element, natural
// coordinate -1..+1) in the member axes TM (3 x 3, by columns): from the
// results file IFILE, or for IFILE < 0 from the stored forces of directory
// |IFILE|.  STATUS 0, 1 some points without forces, 2 none, negative a
// read error (reported).  VALUESAT as for KVGRES, but the other points
// keep what RF and CF hold (the stored forces are given at every point).
void KVGBLC(std::int32_t npt, std::span<const std::int32_t> elems, std::span<const float> rel,
            std::span<const float> tm, std::int32_t ifile, std::int32_t irs, std::span<float> rf,
            std::span<float> cf, std::int32_t& status, std::int32_t valuesAt = 0);
// The six motions of a node for one basic result case; STATUS 1 no result
// of that kind, -2 the load case is unknown, negative a read error.
void NODRES(std::int32_t inode, std::int32_t kind, std::int32_t ifile, std::int32_t irs,
            std::span<float> r, std::span<float> c, std::int32_t& status);
// Node values turned from the node's own axes to the global ones (in
// place; complex values as (real, imaginary) pairs).  STATUS negative when
// the node's transformation cannot be read.
void TRNDIS(std::int32_t inode, std::int32_t icpx, std::span<const std::int32_t> idof, std::int32_t n,
            std::span<float> values, std::int32_t& status);
// The polynomial of degree N through N + 1 points (coefficients highest
// power first; STATUS -1 degree above 5, -2 singular) and its values.
void POLFIT(std::int32_t n, std::span<const float> x, std::span<const float> y,
            std::span<float> coef, std::int32_t& status);
void POLVAL(std::int32_t n, std::span<const float> coef, std::int32_t m, std::span<const float> x,
            std::span<float> out);
// The local axes of beam element ELEM (12 values: x, y, z, then zeros)
// from the results file; STATUS 1 too few nodes or degenerate points, -1 a
// record or the local-axis reference missing.
void ELMCOS(std::int32_t elem, std::span<float> cos, std::int32_t& status);
// The geometry of a 2-node (type 15) or 3-node (type 23) beam element:
// the end points moved by the eccentricities (X by columns), the node
// distance LEN, the distance LFLEX of the eccentric ends, the axial
// offsets E1 and E2 of the nodes from those ends, and the local axes as
// rows (AXES by columns).  STATUS -1 wrong type or a record missing, -2 no
// local-axis reference or unit vector.
void GTELGM(std::int32_t elem, std::int32_t& eltyp, std::span<float> x, float& len, float& lflex,
            float& e1, float& e2, std::span<float> axes, std::int32_t& status);
// The loads of one element for one result case.  A line load varies
// linearly from distance X1 to X2 from end 1; a point load acts at X.
// Imaginary parts for complex cases.
struct LineLoad {
  float x1 = 0.0f, x2 = 0.0f;
  std::array<float, 3> qs{}, qe{}, qsi{}, qei{};
};
struct PointLoad {
  float x = 0.0f;
  std::array<float, 3> p{}, pi{};
};
struct ElementLoads {
  float ln = 0.0f, le = 0.0f;
  std::array<float, 9> axes{};
  std::vector<LineLoad> lines;
  std::vector<PointLoad> points;
};
// The loads of ELEM under the load combination COMB (an "RBLODCMB"
// record) of a result case.  STATUS 0 gathered (possibly none), -1 the
// geometry is missing, complex loads on a type-23 element or a record of
// the wrong size, -2 a list is full, -3 a read error.
void ELMLOD(std::int32_t elem, std::span<const float> comb, std::int32_t icpx, ElementLoads& loads,
            std::int32_t& status);
// The section forces (6, or 12 for a complex case) at XI from the end-1
// forces F1 and the loads between end 1 and XI.
void LODFRC(std::int32_t icpx, std::span<const float> f1, float xi, float le, const ElementLoads& loads,
            std::span<float> out);
// B becomes the value at distance E along a span of length L whose values
// are A at 0 and B at L.
void LINVAL(float a, float& b, float l, float e);
// The distance of point P from the plane N.x = d (PLANE: N, then d),
// positive on the side N.P >= d.
void SGNDST(std::span<const float> p, std::span<const float> plane, float& dist);

// ---- mode shapes --------------------------------------------------------------------------
// Opens the mode-shape loop of LEVEL (one deeper than the loops open) on
// the level's selection (blank, " CURRENT", " Current", "     All") or on
// one mode shape by name.  STATUS 0 a set loop, the record of a single
// mode shape, or -1 (reported).  A badly nested level ends the program.
void KSTMOD(std::string_view name, std::int32_t level, std::int32_t& status);
// The next mode shape of the innermost open loop; -1 at the end.
void MODSEL(std::int32_t& rec);
// Closes the innermost open loop.
void MODEND();
// Prepares the selections of NLEVEL nested loops (1 to 3) before they
// open: blank, " CURRENT" or " Current" makes levels 2 to NLEVEL copies of
// level 1; one mode shape by name makes them that one; a stored set of
// mode shapes becomes level 1 (one level) or is copied into levels 2 to
// NLEVEL; "     ALL" or "     All" changes no level.  The mode shapes
// chosen are stored in the set SETNAME unless it is blank.  STATUS 0, or
// -1 (reported; also while a loop is open, and without a message when an
// inner level's set could not be made).
void MODSET(std::string_view name, std::string_view setName, std::int32_t nlevel,
            std::int32_t& status);
// For every mode shape that NAME selects (a set or one mode), in loop order: its period
// and its six modal load factors (MLF by columns, leading dimension LD;
// at most LD modes).  A mode without factors on the results file gets a
// row of zeros, reported.
void MODRES(std::string_view name, std::int32_t ld, std::int32_t& nmod, std::span<float> period,
            std::span<float> mlf);

// ---- extremes and design amplitudes ------------------------------------------------------
// The smallest and largest of the fourteen displacement values of every
// node (six real parts, six imaginary parts, the lengths of the two
// translation vectors) under result case IRES; NDEL the values delivered
// (the lesser of ROOM and 14).  STATUS as passed in when done, 1 the room
// is below 14, -1 a node's displacements cannot be read, -2 the results
// file has no nodes.
void XTRDIS(std::int32_t ires, std::int32_t room, std::span<float> vmin, std::span<float> vmax,
            std::int32_t& ndel, std::int32_t& status);
// Whether the results file holds displacements of any node under result
// case IRES (a static case the analysis gave no displacements has none).
bool HasNodeDisplacements(std::int32_t ires);
// The smallest and largest of the twelve force values (six real parts, six
// imaginary parts, 0 for a load case whose RES.CPX is 0 or 3) at every
// check position of every member under load case IRES; IRES -99 takes
// every load case of the current selection, IRES then holding each in
// turn.  NDEL as for XTRDIS.  STATUS as passed in when done, 1 the room is
// below 12, -1 the forces of a member cannot be read.  Without a load-case
// selection the -99 call ends at once, the extremes untouched.
void XTRFRC(std::int32_t& ires, std::int32_t room, std::span<float> vmin, std::span<float> vmax,
            std::int32_t& ndel, std::int32_t& status);
// The design forces R of a static part S and a dynamic amplitude D: the
// extreme of s +- d on the side of s, but for the axial force of an
// alternative starting with "S" (stability) the compressive one.
void STADYN(std::string_view alt, std::int32_t kind, std::span<const float> s, std::span<const float> d,
            std::span<float> r);

// ---- tubular joint data ------------------------------------------------------------------
// The joint shared by members M1 and M2: STATUS 0, 1 they share both
// joints (JNT unchanged), -1 a member record missing, -3 none shared.
void COMJNT(std::int32_t m1, std::int32_t m2, std::int32_t& jnt, std::int32_t& status);
// The stored joint definition of the brace end nearest to REL: the method
// JDF, NTYP joint types with their shares, and the gap array GAP (14).
void CJBGAP(std::string_view name, std::int32_t brace, float rel, std::span<char> jdf,
            std::int32_t& ntyp, ds::DsTexts types, std::span<float> perc, std::span<float> gap);
// The diameter, thickness and material values of member IMEM at REL and
// at mid-length into DATA (13); KIND "CHORD" adds section properties.
void JNTMDA(std::string_view tag, std::string_view kind, std::int32_t imem, float rel,
            std::span<float> data);
// The gap of two braces on a chord at joint IJNT (GAP, 14 values; negative
// for an overlap, with the overlap data).  STATUS 0, remarks 1-4, or a
// negative geometry error.
void BRCGEO(std::int32_t brace1, std::int32_t brace2, std::int32_t chord, std::int32_t ijnt,
            std::span<float> gap, std::int32_t& status);
// The overlap lengths GAP(3)-GAP(5) from the overlap GAP(1) of two braces
// of diameters D1, D2 at angles TH1, TH2 to the chord.  STATUS -1 the
// overlap exceeds a footprint, -3 braces within 5 degrees (nothing
// written), 1 within 10 degrees, else unchanged.
void OVLGEO(float x, float d1, float d2, float th1, float th2, std::span<float> gap,
            std::int32_t& status);
// The status of the end of IMEM at IJNT as a text ("LEG", "PILE", "NONE",
// "UNDEF", "CHORD", "BRACE"); STATUS -1 unknown status, a joint at neither
// end or the fields missing (TEXT unchanged).
void MEMSTX(std::int32_t imem, std::int32_t ijnt, std::span<char> text, std::int32_t& status);

// ---- material take-off ---------------------------------------------------------------------
// The outer and inner perimeters of a section; STATUS -1 a type without a
// perimeter rule (reported).
void SECPER(std::string_view sectyp, std::span<const float> geo, float& pout, float& pin,
            std::int32_t& status);
// The length of the end of BRACE at IJNT that lies inside the joint's
// chord (0 without a chord there).
void BRCCUT(std::int32_t brace, std::int32_t ijnt, float& lcut, std::int32_t& status);
// I = 0: the number of rows of the take-off table of directory IDIR in I.
// Otherwise row I in key order: names, density, area, perimeters and
// length; beyond the last row the names "@@@@@@@@".  STATUS -1 a database
// or perimeter failure.
void MTOGET(std::int32_t idir, std::int32_t& i, std::span<char> mat, std::span<char> sec, float& dens,
            float& area, float& pout, float& pin, float& len, std::int32_t& status);
// The segments of member IMEM with their joint names (end segments only),
// parts ("STUB", "CAN" or the end status; inner segments blank),
// materials, sections, lengths less the brace cuts, and masses.  IMEM 0
// only checks the fields.  STATUS -1 a field or an end status missing.
void MTOMEM(std::int32_t imem, std::int32_t& nseg, std::span<char> memnam, ds::DsTexts jnames,
            ds::DsTexts parts, ds::DsTexts mats, ds::DsTexts secs, std::span<float> lens,
            std::span<float> mass, std::int32_t& status);
// The end segment at joint IJNT of every member there, as MTOMEM gives it.
void MTOJNT(std::int32_t ijnt, std::int32_t& nmem, std::span<char> jntnam, ds::DsTexts memnames,
            ds::DsTexts parts, ds::DsTexts mats, ds::DsTexts secs, std::span<float> lens,
            std::span<float> mass, std::int32_t& status);

// Forget every record the result readers keep (a database reopened, or
// another results file made current behind their backs).
void ResultsCacheReset();
// How many times the result readers have made a results file current
// since the access layer's state was last reset.
std::int32_t ResultsFileSwitches();
// Everything the access layer keeps between calls forgotten, the field
// handles and the result readers' records alike.
void AccessResetForTest();

// ---- cans and stubs --------------------------------------------------------------------
// The length of a can of section SECTION on member CHORD at joint JOINT:
// the farthest weld toe of the braces there plus FACTOR times the can's
// diameter, at least MINLENGTH.  METHOD and MATERIAL are not used.
// STATUS -1 a joint, member or section missing, -2 a diameter below 1e-9
// (length 0 in both), 1 the member is neither the joint's chord nor its
// aligned member and no brace was measured, else the status of the last
// brace measured (-1 after a failed one, reported).
void CANLEN(std::int32_t chord, std::int32_t joint, std::string_view method,
            std::string_view material, std::string_view section, float minLength, float factor,
            float& length, std::int32_t& status);
// The same for a stub on brace BRACE, measured against the chords at the
// joint; STATUS -2 also when the member is the joint's chord or aligned
// member.
void STBLEN(std::int32_t brace, std::int32_t joint, std::string_view method,
            std::string_view material, std::string_view section, float minLength, float factor,
            float& length, std::int32_t& status);
// Write the can or stub of LENGTH, MATERIAL and SECTION (blank: as the
// member's body) at member IMEM's end at joint IJNT, taking the length from
// the neighbouring segments, and rebuild the member's check positions; a
// LENGTH of -1.0 or less removes it.  STATUS 0, or 1 after a message.
void MEMSEG(std::int32_t imem, std::int32_t ijnt, std::string_view material,
            std::string_view section, float length, std::int32_t& status);


// ---- joint classification and joint merging ---------------------------------------
// The joint type of BRACE at joint IJNT: the joint's braces (COUNT, BRACES,
// as GTJBRC lists them), their classes (1 the brace itself, 2 and 3 the
// other near braces of a K or KT joint, 4 far braces, 0 the rest), their
// three angles against the joint's chord (BRCANG), and NTYP types of
// TYPES.len characters with their WEIGHTS in percent (at most as many as
// both hold).  TOLERANCE (radians) bounds the angle around the chord of
// braces in one plane.  NTYP 0 for a member that is not a brace there
// (reported).
void JCLASS(std::int32_t ijnt, std::int32_t brace, std::int32_t& count, std::span<std::int32_t> braces,
            std::span<std::int32_t> classes, std::span<float> aux, std::span<float> thetas,
            std::span<float> phis, float tolerance, std::int32_t& ntyp, ds::DsTexts types,
            std::span<float> weights);
// The joints that may be merged into MASTER, COUNT of them in JOINTS (80;
// -1 after them): with MAXDIST a distance, those found along the master's
// chord and aligned member within it and within "MERGE FRACTION" chord
// diameters; with MAXDIST -99 or -999, those of the given JOINTS (up to the
// first entry below 1) that lie within that reach on the chord line
// (the others reported).  COUNT 0 when the master has no chord or its
// section is unknown (reported).
void MRGSEL(std::int32_t master, float maxDistance, std::span<std::int32_t> joints,
            std::int32_t& count);
// Merges the COUNT joints of JOINTS into MASTER, which gets NAME (blank:
// kept) and TEXT: their braces and basic members move to the master, each
// keeping its end point through a new eccentricity; the merged joints keep
// their chords.  COUNTS: joints merged, braces moved.  STATUS 0; -2 a
// joint would bring the master over its room for members (that joint left
// as it was); -3 an eccentricity record was refused.
void MRGJNT(std::string_view name, std::string_view text, std::int32_t master, std::int32_t count,
            std::span<const std::int32_t> joints, std::span<std::int32_t> counts, std::int32_t& status);

}  // namespace kolvanter::access
