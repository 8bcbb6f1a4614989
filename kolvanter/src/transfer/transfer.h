// The transfer of one superelement's model from the current input results
// interface file into the model database, step by step.  Each step works
// in the superelement's directory, which the transfer driver has made
// current with its tables, and with the results file positioned on the
// superelement; each ends with its count line at level 0.
//
// Status 0 lets the next step run; any other status stops the transfer of
// the superelement.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace kolvanter::transfer {

// Words of the record buffer the steps read interface records into (the
// first entry is the record's word count, data-group word n is entry n+1).
inline constexpr int kRecordWords = 2000;

// Materials ("MISOSEL") into MAT.  Status -1 after a read error (reported;
// the materials made so far stay).
void KVCMAT(std::int32_t& status);
// Sections ("GBEAMG" and the specific section records) into SEC, with the
// hot spots of every section.  Status -1 when the file holds no "GBEAMG"
// record, -2 after a read error.
void KVCSEC(std::int32_t& status);
// Eccentricity vectors ("GECCEN") into ECC.  Status -1 after a read or
// record-creation error.
void KVCECC(std::int32_t& status);
// One joint per node ("GNODE", "GCOORD", "BNBCD") into JNT, and the model
// extents of kvdisp.  Status 1 when there is no node, or the failing
// service's status after an error.
void KVCJNT(std::int32_t& status);
// The two default check-position records of POS (code check, fatigue).
void KVCPOS(std::int32_t& status);
// The default joint-type record of JTP.
void KVCJTP(std::int32_t& status);
// One basic member per two-node beam element ("GELMNT1", "GELREF1",
// "RDPOINTS") into MEM, entered in its joints' member lists.  Status 0, 1
// when no member was made, -1 after a database or results-file error.
void KVCMEM(std::int32_t& status);
// The chord, aligned member and braces of every joint from the geometry,
// free ends and straight two-member joints marked, joints no beam member
// reached deleted.  Status that of the last end lookup (0 when all went
// well).
void KVCCHO(std::int32_t& status);

// The result cases of the file into RES of the common directory (current
// on entry), registered under results-file index IRIF: NLC of them, their
// records IRECS in file order.  Status 0, 1 when none was transferred or a
// read failed (reported).
void KVCLCS(std::int32_t irif, std::int32_t& nlc, std::vector<std::int32_t>& irecs,
            std::int32_t& status);

// A combined member NAME (8 characters; upper-cased in place, as are the
// joint names) with TEXT (72, stored unchanged) from joint JOINT1 to
// JOINT2: from the ELEMENTCOUNT ELEMENTS given in order, each running from
// its end 1, or else from the line of elements found between the joints
// (START, when positive, the first of them).  RESULT the number of
// elements combined, 0 when nothing was created (reported), -1 when the
// database refused the member record.
void MEMCRE(std::span<char> name, std::string_view text, std::span<char> joint1,
            std::span<char> joint2, std::int32_t startElement,
            std::span<const std::int32_t> elements, std::int32_t elementCount,
            std::int32_t& result);

// The structural concepts of the file made into members of the one-element
// members, cut at brace joints by the beam-split settings, with their stub,
// can and cone parts and their buckling, hydrostatic and material
// properties.  Status 0, also when nothing was made; -1 after a results-file
// error, a refused member record or a failed cone section (reported).
void KVSMEM(std::int32_t& status);

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

// The wave directions of the load cases in RES of the common directory
// into DWD (deterministic and time-history analysis) or FWD (stochastic),
// the fatigue check type chosen when it is "AUTO", and the time and step
// tables and the three flags of kvfati.  The caller's directory is current
// again on return.  Status 0 done, 1 no tables derived (the check type is
// then "NONE"), -6 a table could not be allocated.
void DIRLCS(std::int32_t& status);

// The time, step and time-series tables of kvfati and its time-histories
// flag derived again, as DIRLCS and KVCLCS made them, from the load cases
// in RES of a database whose transfer ran in an earlier session; nothing
// changes when the flag is set already.  True when the flag is set on
// return; false when the cases hold no time series of more than 10 steps,
// or the tables could not be allocated (reported).  The caller's
// directory is current again on return.
bool StoredTimeHistories();

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

// The element and node sets of the results file ("GSETMEMB", "TDSETNAM")
// into stored member and joint sets of the current superelement directory,
// as the setting "NAMED SET READ" asks.  Status 0, -1 after a results-file
// error (reported, no summary).
void KVCSET(std::int32_t& status);

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

// Member ABSORBED, taken into the combined member MEMBER, replaced by it in
// every stored member set that mirrors an element set of the results file
// (MEMBER held once).  Status 0, also when the file has no sets; -1 after
// a results-file error (reported; the replacements made stay).
void KVUSET(std::int32_t absorbed, std::int32_t member, std::int32_t& status);

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

// Every joint of the current superelement where exactly two members meet
// in line ("BRACE TOLERANCE") gets one combined member between their far
// joints in their place (MEMCRE, the file's member sets following); the
// free ends of members are marked (-3) and joints never given a member are
// deleted.  Status 0, -1 when the model's fields are missing, or the
// negative result of a refused member record (the walk stops there).
void MEMCMB(std::int32_t& status);

// ---- the results-file command ----------------------------------------------------

// At most this many superelement keys are read from the Transfer dialog.
inline constexpr int kMaxSuperelementKeys = 1000;

// One row of the superelement list of a results file.
struct SupRow {
  std::int32_t key = 0;    // the row number, from 1
  std::int32_t type = 0;
  std::int32_t index = 0;  // 0: none ("N/A")
  std::int32_t href = 0;   // hierarchy reference, 0 without a hierarchy
  strlib::FText<72> text;  // "+" or "-" and the route, or the level's text
  strlib::FText<72> text2;
  strlib::FText<16> name;
};

// What the results-file command keeps between its calls: the switches of
// the call, the file and its index, the superelement list of the last
// listing with the keys offered for selection, the dialogs' names, the
// directory current at entry and the menu's flag changes of the call.
struct Kcresf {
  bool prefill = false, open = false, transfer = false, loadsetSwitch = false,
       interrogate = false, connect = false, all = false, list = false;
  bool openDialog = false;
  strlib::FText<80> prefix, name;
  strlib::FText<72> ext;
  std::int32_t fileIndex = 0;
  std::vector<SupRow> rows;
  std::vector<std::int32_t> keys;
  strlib::FText<16> supName, loadset;
  strlib::FText<72> text;
  std::int32_t entryDir = 0;
  std::vector<std::string> setFlags, clearFlags;
  // The units word of every load set (nothing sets it).
  std::int32_t lstuts = 0;
};
inline Kcresf kcresf;
void KcresfResetForTest();

// The callback of the File menu's Open, Transfer, Interrogate and Connect
// dialogs; status 0 done, 1 not done (reported).  The menu's flags and the
// next dialog change only when the call is done.
void KCRESF(std::string_view action, int& status);

// A RIF record of the current directory for results file IDX (prefix,
// name 80 characters, date 72), load set LSNAME; status that of the record
// creation.
void RIFPUT(std::int32_t idx, std::string_view lsname, std::string_view prefix,
            std::string_view name, std::string_view date, std::int32_t& status);
// The superelement list of the current input file: N in the number of
// hierarchy references HLIST (0 without a hierarchy), out the rows.
// Status not 0 after a failed read (reported).
void SUPLST(std::int32_t& n, std::span<const int> hlist, std::vector<SupRow>& rows,
            std::int32_t& status);
// The list printed; every row's second text becomes "Unknown".
void SUPPRI(std::span<SupRow> rows);
// The model of the selected superelement into the current (new)
// directory, step by step; status 0, or 1 when a step failed.
void KVCIMP(std::int32_t& status);
// The SUP record of a transferred superelement in the current directory.
void SUPPUT(std::string_view name, std::int32_t type, std::int32_t index, std::string_view text,
            std::int32_t href, std::int32_t idir, std::string_view date, std::int32_t idx,
            std::int32_t& status);
// The LST record of a load set of NLC load cases IRECS.
void LSTPUT(std::string_view name, std::string_view text, std::int32_t type, std::int32_t cmp,
            std::int32_t nlc, std::span<const std::int32_t> irecs, std::int32_t& status);

}  // namespace kolvanter::transfer
