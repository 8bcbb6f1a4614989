// Load-case data and load combinations: the load-case record manager
// (read, change, create by name), the limit state and factor of a case,
// the creation of a load combination under the rules of combination, and a
// dialog text vector read with right-justified entries.  Load cases live in
// the common directory; the caller's directory is restored on every path.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::access {
namespace {

// All members have one type, so the order here must match the initializer in Res() exactly; a
// swapped pair would still compile and read the wrong field.
struct ResFields {
  dbx::Fld nam, txt, rif, irs, cal, cpx, tag, lim, fac, atr, idr, ref, cnb, cnm, cfc, cph;
};

// The RES fields of directory 1 (the caller selects it), from the handles
// the access layer keeps: a load-case head is read for every member or
// brace and load case of a run.
ResFields Res() {
  auto& k = accessCaches.loadcase;
  return {k.nam.get(), k.txt.get(), k.rif.get(), k.irs.get(), k.cal.get(), k.cpx.get(),
          k.tag.get(), k.lim.get(), k.fac.get(), k.atr.get(), k.idr.get(), k.ref.get(),
          k.cnb.get(), k.cnm.get(), k.cfc.get(), k.cph.get()};
}

}  // namespace

// READ fills the output arguments from the record, CREATE stores all of them in a new one, and
// CHANGE writes only the text and the limit state, leaving factor, icpx and ncase in the record as
// they were. Status is -2 for an unknown name and -1 for a CREATE of an existing one. The
// directory is not selected here, so the caller must have done it.
void KVMANR(std::string_view op, std::string_view name, std::span<char> text, std::int32_t& icpx,
            std::span<char> limsta, float& factor, std::int32_t& ncase, std::int32_t& status) {
  status = 0;
  const ResFields f = Res();
  const std::int32_t rec = dbx::FindByName(f.nam, strlib::Padded(name, 8));
  const std::string o = std::string(strlib::Trimmed(op));
  if (o != "READ" && o != "CHANGE" && o != "CREATE") {
    notika::MSGPUT("Programming error: operation of KVMANR unknown");
    notika::MSGUSE(0);
    notika::MSGSYS("KVMANR");
  }
  // Length of the limit state already stored; it stays 0 for a new record.
  std::size_t previous = 0;
  std::int32_t r = rec;
  if (rec <= 0) {
    if (o != "CREATE") {
      status = -2;
      return;
    }
    const std::int32_t sizes[] = {1, 1, 1}, fields[] = {f.atr.fld, f.idr.fld, f.ref.fld};
    std::int32_t st = 0;
    ds::DERECV(f.nam.tab, 3, sizes, fields, r, st);
    if (st != 0 || r <= 0) {
      // A record number that is not positive counts as a failure even when the call reports none,
      // and is returned as -1.
      status = st != 0 ? st : -1;
      return;
    }
    dbx::PutText(f.nam, r, name, 8);
    dbx::PutInt(f.irs, r, -1);
    dbx::PutInt(f.rif, r, 0);
    // Provisional for a load combination: CRTCMB replaces this -1 with 100 once the record exists.
    dbx::PutInt(f.cal, r, -1);
    dbx::PutInt(f.cpx, r, icpx);
    dbx::PutInt(f.tag, r, 1);
    dbx::PutInt(f.cnb, r, ncase);
    dbx::PutReal(f.fac, r, factor);
  } else if (o == "READ") {
    strlib::AssignPadded(text, strlib::Trimmed(dbx::GetText(f.txt, r, 72)));
    strlib::AssignPadded(limsta, strlib::Trimmed(dbx::GetText(f.lim, r, 6)));
    factor = dbx::GetReal(f.fac, r);
    ncase = dbx::GetInt(f.cnb, r);
    icpx = dbx::GetInt(f.cpx, r);
    return;
  } else if (o == "CREATE") {
    notika::MSGPUT("Load/Resultcase already exist, cannot create.");
    notika::MSGUSE(1);
    status = -1;
    return;
  } else {
    previous = strlib::UsedLen(dbx::GetText(f.lim, r, 6));
  }
  dbx::PutText(f.txt, r, std::string_view(text.data(), text.size()), 72);
  const std::string_view lim(limsta.data(), std::min<std::size_t>(limsta.size(), 6));
  // Writing "STORM" over "NORMAL" gives n = max(5, 6) = 6, so the last letter of the old name is
  // blanked too.
  const std::size_t n = std::max(strlib::UsedLen(lim), previous);
  // A shorter name overwrites the whole former one with blanks.
  dbx::PutText(f.lim, r, strlib::Padded(strlib::Trimmed(lim), n), 6);
}

// Any opt other than "GET" writes. Writing stores the limit state and the factor but not icpx or
// name, and hands the factor back through the argument. The guard selects directory 1 for the
// fields and restores the caller's directory on return.
void RESDAT(std::string_view opt, std::int32_t iarec, std::span<char> limsta, float& factor,
            std::int32_t& icpx, std::span<char> name) {
  dbx::DirGuard guard;
  guard.set(1);
  const ResFields f = Res();
  if (strlib::EqualFixed(strlib::kNulKept, opt, "GET")) {
    strlib::AssignPadded(name, dbx::GetText(f.nam, iarec, 8));
    strlib::AssignPadded(limsta, dbx::GetText(f.lim, iarec, 6));
    factor = dbx::GetReal(f.fac, iarec);
    icpx = dbx::GetInt(f.cpx, iarec);
    return;
  }
  const std::string lim = strlib::Padded(std::string_view(limsta.data(), limsta.size()), 6);
  dbx::PutText(f.lim, iarec, lim, 6);
  // The names are compared at their padded length of six, hence the trailing blank in "STORM " and
  // "QUAKE ". Any other limit state stores the factor the caller passed.
  if (lim == "NORMAL") factor = 1.0f;
  if (lim == "STORM ") factor = 4.0f / 3.0f;
  if (lim == "QUAKE ") factor = 1.7f;
  dbx::PutReal(f.fac, iarec, factor);
}

// Checks every case in the list before writing anything, then creates the head through KVMANR,
// adds the parallel lists of records, factors and phases, and appends the new record to list
// ialst. irecs, facs and phases must each hold at least nlc values. Status is -2 for a forbidden
// mix, -3 for an illegal case type, or else what KVMANR returned.
void CRTCMB(std::string_view name, std::string_view text, std::int32_t ictype, std::int32_t nlc,
            std::span<const std::int32_t> irecs, std::span<const float> facs,
            std::span<float> phases, std::int32_t ialst, std::int32_t& status) {
  status = 0;
  dbx::DirGuard guard;
  guard.set(1);
  const ResFields f = Res();
  // The phases are converted in a copy: a refused list leaves the caller's
  // degrees as they were, so that a retry converts them once.
  std::vector<float> rad(phases.begin(), phases.begin() + std::min<std::size_t>(phases.size(), static_cast<std::size_t>(std::max(nlc, 0))));
  // These carry what earlier cases in the list were, so a conflict is found at the second case of
  // a pair and both names can be reported.
  bool real = false, complex = false, quake = false;
  std::string complexName, quakeName;
  auto refuse = [&](std::initializer_list<std::string_view> lines, std::string_view a,
                    std::string_view b, std::int32_t st) {
    for (std::string_view l : lines) notika::MSGPUT(l);
    notika::MSGFTX(a);
    if (!b.empty()) notika::MSGFTX(b);
    notika::MSGUSE(2);
    status = st;
  };
  for (std::int32_t i = 0; i < nlc; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Degrees to radians: 90 becomes 1.5708.
    rad[k] = rad[k] * (numlb::kPiSingle / 180.0f);
    const std::int32_t r = irecs[k];
    const std::string nm = dbx::GetText(f.nam, r, 8);
    const std::int32_t cpx = dbx::GetInt(f.cpx, r), cal = dbx::GetInt(f.cal, r);
    if (cpx == 1) {
      // Two complex cases clash only for ictype 2; with ictype 1 several may stand in one list.
      if (complex && ictype == 2)
        return refuse({"It is not possible to combine two complex loadcases using the",
                       "SCAN subcommand. Please try again and note the following :",
                       "First complex loadcase case is...................... $$$$$$$$",
                       "Second complex loadcase case is..................... $$$$$$$$"},
                      complexName, nm, -2);
      if (quake && ictype == 2)
        return refuse({"It is not possible to combine a complex loadcase with an",
                       "earthquake load case using the SCAN subcommand. Note that:",
                       "Earthquake load case is........................ $$$$$$$$",
                       "Complex loadcase is............................ $$$$$$$$"},
                      quakeName, nm, -2);
      if (ictype == 0)
        return refuse({"It is not possible to use a complex loadcase in a static ",
                       "load combination. Please try again and note that :",
                       "Complex loadcase is ................................. $$$$$$$$"},
                      nm, {}, -2);
      complex = true;
      complexName = nm;
    } else if (cal == 10) {
      // Unlike the limits on complex cases, this one holds for every ictype.
      if (quake)
        return refuse({"It is not possible to combine two earthquake loadcases.",
                       "First earthquake loadcase...................... $$$$$$$$",
                       "Second earthquake loadcase..................... $$$$$$$$"},
                      quakeName, nm, -2);
      if (ictype == 2)
        return refuse({"It is not possible to use an earthquake loadcase using the SCAN",
                       "subcommand. Please try again and note that :",
                       "Earthquake load case is............................ $$$$$$$$"},
                      nm, {}, -2);
      quake = true;
      quakeName = nm;
    } else {
      // A combination made here gets type 100 and so cannot be a member of another one, unless its
      // cpx is 1: that is tested first and lets it through as a complex case.
      if (cal != 0 && cal != 3)
        return refuse({"Illegal result or load case type for", "result/load case: $$$$$$$$$$$$"},
                      nm, {}, -3);
      real = true;
    }
  }
  std::int32_t cflag = 0;
  // Stored as the cpx of the new record. For ictype 2 it is 2 for complex with real cases, 1 for
  // complex alone and 0 for real alone, so one complex and two real cases give 2. For the other
  // two types only an earthquake case counts, giving 3.
  if (ictype == 0 || ictype == 1) cflag = quake ? 3 : 0;
  if (ictype == 2) cflag = complex ? (real ? 2 : 1) : 0;
  std::string txt = strlib::Padded(text, 72);
  std::string lim = "NORMAL";
  float one = 1.0f;
  std::int32_t n = nlc, st = 0;
  // An existing name ends here with -1, before the caller's phases are touched.
  KVMANR("CREATE", name, txt, cflag, lim, one, n, st);
  if (st != 0) {
    status = st;
    return;
  }
  // KVMANR does not hand back the record number, so the new record is found again by its name.
  const std::int32_t rec = dbx::FindByName(f.nam, strlib::Padded(name, 8));
  dbx::PutInt(f.cal, rec, 100);
  std::vector<std::int32_t> recs(irecs.begin(), irecs.begin() + nlc);
  std::vector<float> fc(facs.begin(), facs.begin() + nlc);
  dbx::PutDynInts(f.cnm, rec, recs);
  dbx::PutDynReals(f.cfc, rec, fc);
  dbx::PutDynReals(f.cph, rec, rad);
  // Resolved while the guard still holds directory 1, where the new record was created.
  const dbx::Fld lrec = dbx::Resolve("LST.REC");
  std::int32_t one1 = 1;
  std::int32_t r = rec;
  ds::DEDYIA(ds::JAPP, lrec.tab, ialst, lrec.fld, 0, one1, std::span<std::int32_t>(&r, 1));
  // Only now does the caller's array change to radians. A caller that reuses it for another
  // combination must restore the degrees first, or 90 would go from 1.5708 to 0.0274.
  std::copy(rad.begin(), rad.end(), phases.begin());
  std::string code(16, ' ');
  setlb::DAGETC("CODE OF PRACTICE", code);
  // The code of practice changes only the message; the limit state was stored as NORMAL in either
  // case.
  notika::MSGPUT(code.substr(0, 3) == "API" ? "Load combination created and assigned OPERATING condition"
                                            : "Load combination created ");
  notika::MSGUSE(0);
}

// The texts lie end to end in one buffer, each len characters wide, and each is justified within
// its own slot.
void GTVTXR(std::string_view ident, std::span<char> texts, std::int32_t len, std::int32_t maxn,
            std::int32_t& n, int& istat) {
  int nval = 0;
  istat = 0;
  lorvix::XSGTVC(ident, texts, len, maxn, nval, istat);
  n = nval;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(i * len);
    // Stops at the first slot that would run past the buffer, while n keeps the count that XSGTVC
    // reported.
    if (at + static_cast<std::size_t>(len) > texts.size()) break;
    strlib::TXTFMT(texts.subspan(at, static_cast<std::size_t>(len)), "Right");
  }
}

}  // namespace kolvanter::access
