// Section records: a section written and read as a whole (geometry,
// properties and stress points in one working vector), one vector of a
// section or material, the chord and brace bookkeeping of a member whose
// section changes between tube and non-tube, and the dispatch from section
// type to the property and stress-point routines.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/sepro.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

// Handles to the section fields that a whole-record write touches. SCTPUT asks ok() before it
// writes anything, so a schema that lacks even one of the fields gives an error and not a
// half-written record.
struct SecFields {
  dbx::Fld nam, txt, typ, geo, pro, hsc, hsn, cfl, ffl, add, vis, key, uts;
  bool ok() const {
    return nam.ok() && txt.ok() && typ.ok() && geo.ok() && pro.ok() && hsc.ok() && hsn.ok() &&
           cfl.ok() && ffl.ok() && add.ok() && vis.ok() && key.ok() && uts.ok();
  }
};

// The section fields of the current directory (the handles, kept in the
// access layer's shared area, resolve again whenever the directory, the
// schema or the database changed).
SecFields Sec() {
  // The braces fill SecFields by position, in the order of its declaration. The handles share one
  // type, so two swapped entries would still compile and send values to the wrong field.
  auto& k = accessCaches.section;
  return {k.secNam.get(), k.secTxt.get(), k.secTyp.get(), k.secGeo.get(), k.secPro.get(),
          k.secHsc.get(), k.secHsn.get(), k.secCfl.get(), k.secFfl.get(), k.secAdd.get(),
          k.secVis.get(), k.secKey.get(), k.secUts.get()};
}

// N words of WORK from the 1-based START, cut to what the buffer holds; empty for a start below 1
// or past the end, or a count of zero or less. With 10 words, start 8 and n 5, from is 7 and
// min(3, 5) gives words 8 to 10.
std::span<float> Part(std::span<float> work, std::int32_t start, std::int32_t n) {
  if (start < 1 || n <= 0 || static_cast<std::size_t>(start - 1) >= work.size()) return {};
  const std::size_t from = static_cast<std::size_t>(start - 1);
  return work.subspan(from, std::min(work.size() - from, static_cast<std::size_t>(n)));
}

bool IsType(std::string_view t, std::string_view name) { return strlib::EqualFixed(strlib::kNulKept, t, name); }

}  // namespace

// Writes into the record at IADR, or into a new one when IADR is -1. A geometry, property or
// stress-point count of zero or less leaves that part of the record as it stands, while type,
// text, session index, VIS and UTS are written on each successful call. NAME goes only into a new
// record.
void SCTPUT(std::string_view name, std::string_view type, std::string_view text,
            std::int32_t idir, std::int32_t& iadr, std::span<float> work, std::int32_t L,
            std::int32_t igeo, std::int32_t ngeo, std::int32_t ipro, std::int32_t npro,
            std::int32_t ihsc, std::int32_t nhs, ds::DsTexts hsnames, std::int32_t& isess,
            std::int32_t& status) {
  status = 0;
  dbx::DirGuard guard;
  if (idir > 0) guard.set(idir);
  // Taken after the directory is set, because the handles resolve against the current one.
  const SecFields& f = Sec();
  auto fail = [&] {
    notika::MSGPUT("SCTPUT Error from DS");
    notika::MSGUSE(2);
    status = -1;
  };
  if (!f.ok()) return fail();
  work = work.first(std::min(work.size(), static_cast<std::size_t>(std::max(L, 0))));
  if (iadr == -1) {
    const std::int32_t sizes[] = {std::max(npro, 0)}, fields[] = {f.pro.fld};
    std::int32_t st = 0;
    ds::DERECV(f.nam.tab, 1, sizes, fields, iadr, st);
    if (st != 0 || iadr < 0) {
      iadr = -1;
      return fail();
    }
    dbx::PutText(f.nam, iadr, name, 8);
    notika::MSGPUT("New Section $$$$$$$$ created.");
    notika::MSGFTX(name);
    notika::MSGUSE(0);
  }
  dbx::PutText(f.typ, iadr, type, 8);
  dbx::PutText(f.txt, iadr, text, 72);
  // A GBEAMG section has no geometry vector: its values are the properties, which is also how
  // SCTGET, GTSARR and SCTPNT treat it.
  if (ngeo > 0 && !IsType(type, "GBEAMG")) {
    std::vector<float> g(Part(work, igeo, ngeo).begin(), Part(work, igeo, ngeo).end());
    dbx::PutDynReals(f.geo, iadr, g);
  }
  if (npro > 0) {
    // cap bounds what is written, since an existing record may have less room than the caller has
    // properties: 20 properties against a cap of 17 are stored as the first 17. A negative cap
    // sets no bound.
    std::int32_t cap = 0, cnt = 0, c1 = 0, c2 = 0;
    ds::DSFLDL(f.pro.tab, iadr, f.pro.fld, cap, cnt, c1, c2);
    // Words IPRO..L of the work vector are the caller's (1-based).
    const auto from = Part(work, ipro, std::min(npro, L - ipro + 1));
    std::vector<float> p(from.begin(), from.end());
    if (cap >= 0 && static_cast<std::int32_t>(p.size()) > cap) p.resize(static_cast<std::size_t>(cap));
    std::int32_t n = static_cast<std::int32_t>(p.size());
    if (n > 0) ds::DSRA01(ds::JPUT, f.pro.tab, iadr, f.pro.fld, p, n, n);
  }
  if (nhs > 0) {
    const std::int32_t n = std::min<std::int32_t>(nhs, session::kMaxHotSpots);
    // Each point has two coordinates. Short input is filled with zeros, and missing names with
    // blanks, so that coordinates, names and flags are stored for the same n points.
    std::vector<float> hc(Part(work, ihsc, 2 * n).begin(), Part(work, ihsc, 2 * n).end());
    hc.resize(static_cast<std::size_t>(2 * n), 0.0f);
    dbx::PutDynReals(f.hsc, iadr, hc);
    std::string chars(static_cast<std::size_t>(n * hsnames.len), ' ');
    std::copy_n(hsnames.chars.begin(), std::min(chars.size(), hsnames.chars.size()), chars.begin());
    dbx::PutDynTexts(f.hsn, iadr, chars, hsnames.len, n);
    std::vector<std::int32_t> flags(session::kMaxHotSpots, 0);
    HSPACT(type, "CODECHECK", n, flags);
    std::vector<std::int32_t> cf(flags.begin(), flags.begin() + n);
    dbx::PutDynInts(f.cfl, iadr, cf);
    std::fill(flags.begin(), flags.end(), 0);
    HSPACT(type, "FATIGUE", n, flags);
    std::vector<std::int32_t> ff(flags.begin(), flags.begin() + n);
    dbx::PutDynInts(f.ffl, iadr, ff);
    std::vector<std::int32_t> ones(static_cast<std::size_t>(n), 1);
    dbx::PutDynInts(f.add, iadr, ones);
  }
  if (isess == 0) isess = 1;
  dbx::PutInt(f.key, iadr, isess);
  dbx::PutInt(f.vis, iadr, 0);
  dbx::PutInt(f.uts, iadr, 0);
}

// NHS works both ways: above zero on entry it asks for the stress points, and on return it is the
// number of names delivered. After STATUS -2 the type, IPRO, IHSC, ISESS, IUNITS and IVIS have not
// been filled in, so test STATUS first.
void SCTGET(std::string_view name, std::span<char> type, std::span<char> text, std::int32_t& idir,
            std::int32_t& iadr, std::span<float> work, std::int32_t L, std::int32_t& igeo,
            std::int32_t& ngeo, std::int32_t& ipro, std::int32_t& npro, std::int32_t& ihsc,
            std::int32_t& nhs, ds::DsTexts hsnames, std::int32_t& isess, std::int32_t& iunits,
            std::int32_t& ivis, std::int32_t& status) {
  status = 0;
  dbx::DirGuard guard;
  std::int32_t ires = 0;
  KGCADR("SEC", name, idir, iadr, ires);
  if (ires == -2) {
    strlib::AssignPadded(text, "");
    ngeo = 0;
    igeo = 1;
    npro = 0;
    nhs = 0;
    status = -2;
    return;
  }
  guard.set(idir);
  const SecFields& f = Sec();
  work = work.first(std::min(work.size(), static_cast<std::size_t>(std::max(L, 0))));
  strlib::AssignPadded(text, dbx::GetText(f.txt, iadr, 72));
  const std::string t = dbx::GetText(f.typ, iadr, 8);
  strlib::AssignPadded(type, t);
  ngeo = 0;
  igeo = 1;
  if (!IsType(t, "GBEAMG")) {
    const auto g = dbx::GetDynReals(f.geo, iadr);
    const auto dst = Part(work, igeo, static_cast<std::int32_t>(g.size()));
    std::copy_n(g.begin(), dst.size(), dst.begin());
    ngeo = static_cast<std::int32_t>(dst.size());
  }
  // The parts lie end to end in WORK. Five geometry words and 17 properties give ipro = 6 and ihsc
  // = 23; a GBEAMG section, with ngeo 0, has its properties from word 1.
  ipro = igeo + ngeo;
  {
    const auto p = dbx::GetReals(f.pro, iadr, std::max(L - ipro + 1, 0));
    const auto dst = Part(work, ipro, static_cast<std::int32_t>(p.size()));
    std::copy_n(p.begin(), dst.size(), dst.begin());
    npro = static_cast<std::int32_t>(dst.size());
  }
  ihsc = ipro + npro;
  if (nhs > 0) {
    const auto hc = dbx::GetDynReals(f.hsc, iadr);
    const auto dst = Part(work, ihsc, static_cast<std::int32_t>(hc.size()));
    std::copy_n(hc.begin(), dst.size(), dst.begin());
    const auto names = dbx::GetDynTexts(f.hsn, iadr, std::max(hsnames.len, 1));
    // Counts anew the names that fit whole. With names of 4 characters and room for 10, the third
    // would end at 12, so the loop stops and nhs is 2.
    nhs = 0;
    for (const auto& nm : names) {
      const std::size_t at = static_cast<std::size_t>(nhs * hsnames.len);
      if (at + static_cast<std::size_t>(hsnames.len) > hsnames.chars.size()) break;
      std::copy_n(nm.begin(), hsnames.len, hsnames.chars.begin() + static_cast<std::ptrdiff_t>(at));
      ++nhs;
    }
  } else {
    nhs = 0;
  }
  isess = dbx::GetInt(f.key, iadr);
  iunits = dbx::GetInt(f.uts, iadr);
  ivis = dbx::GetInt(f.vis, iadr);
}

void GTSARR(std::string_view code, std::int32_t iadr, std::int32_t idir, std::span<char> type,
            std::span<float> vec, std::int32_t& n) {
  dbx::DirGuard guard;
  if (idir > 0) guard.set(idir);
  const dbx::Fld typ = dbx::Resolve("SEC.TYP"), geo = dbx::Resolve("SEC.GEO"),
                 pro = dbx::Resolve("SEC.PRO"), mat = dbx::Resolve("MAT.PRO");
  n = 0;
  // Words of vec beyond n keep what they held, so a caller that reads fixed positions, as TubeSize
  // does, must clear the vector first.
  auto put = [&](const std::vector<float>& v) {
    const std::size_t m = std::min(v.size(), vec.size());
    std::copy_n(v.begin(), m, vec.begin());
    n = static_cast<std::int32_t>(m);
  };
  const std::string c = strlib::Padded(code, 3);
  if (c == "GEO" || c == "PRO") {
    const std::string t = dbx::GetText(typ, iadr, 8);
    strlib::AssignPadded(type, t);
    if (c == "PRO" || IsType(t, "GBEAMG"))
      put(dbx::GetReals(pro, iadr, session::kVectorLength));
    else
      put(dbx::GetDynReals(geo, iadr));
  } else if (c == "MAT") {
    strlib::AssignPadded(type, "ELASTIC");
    put(dbx::GetReals(mat, iadr, session::kVectorLength));
  } else {
    ProgrammingStop("KGTMRM", "Routine KGTMRM with a $$$ argument.", code,
                    "Program deliberetly crashed for traceback");
  }
}

// Acts only when the member crosses between tube and non-tube; GIORH to GBOX, say, returns early.
// A member that becomes a tube gets status 0 and no chord at both ends. One that stops being a
// tube gets -1, and references to it as a chord are taken out of its joints and of the braces
// there.
void SECCHG(std::int32_t imem, std::string_view oldsec, std::string_view newsec) {
  // A section missing from both directories changes nothing.
  auto typeOf = [](std::string_view name, std::string& type) {
    dbx::DirGuard guard;
    std::int32_t dir = 0, adr = -1, ires = 0;
    KGCADR("SEC", name, dir, adr, ires);
    if (adr < 0 || ires == -2) return false;
    guard.set(dir);
    type = dbx::GetText(dbx::Resolve("SEC.TYP"), adr, 8);
    return true;
  };
  std::string told, tnew;
  if (!typeOf(oldsec, told) || !typeOf(newsec, tnew)) return;
  const bool wasPipe = IsType(told, "GPIPE"), isPipe = IsType(tnew, "GPIPE");
  if (wasPipe == isPipe) return;
  const dbx::Fld mjnt = dbx::Resolve("MEM.JNT"), msta = dbx::Resolve("MEM.STA"),
                 mcho = dbx::Resolve("MEM.CHO"), jcho = dbx::Resolve("JNT.CHO"),
                 jmem = dbx::Resolve("JNT.MEM");
  const auto joints = dbx::GetInts(mjnt, imem, 2);
  auto sta = dbx::GetPair(msta, imem, 0);
  auto cho = dbx::GetPair(mcho, imem, -1);
  for (std::size_t e = 0; e < 2 && e < joints.size(); ++e) {
    if (isPipe) {
      sta[e] = 0;
      cho[e] = -1;
      continue;
    }
    const std::int32_t s = sta[e];
    // A LEG, PILE or NONE end (the words MEMSTX gives these codes) keeps its status and chord.
    if (s == -3 || s == -2 || s == -1) continue;
    sta[e] = -1;
    cho[e] = -1;
    if (s == 2) continue;
    const std::int32_t j = joints[e];
    if (j <= 0) continue;
    auto jc = dbx::GetPair(jcho, j, -1);
    // Losing the chord also drops the aligned member in the second slot; losing the aligned member
    // leaves the chord in place.
    if (jc[0] == imem) {
      jc[0] = -1;
      jc[1] = -1;
    } else if (jc[1] == imem) {
      jc[1] = -1;
    }
    dbx::PutPair(jcho, j, jc);
    if (s != 1 && s != 3) continue;
    for (std::int32_t other : dbx::GetInts(jmem, j, session::kMaxJointMembers)) {
      if (other <= 0 || other == imem) continue;
      const auto oj = dbx::GetInts(mjnt, other, 2);
      auto os = dbx::GetPair(msta, other, 0);
      auto oc = dbx::GetPair(mcho, other, -1);
      bool changed = false;
      // Just the end at joint j is reset. With imem 5 at joint 12, a member with joints (12, 30),
      // status (2, 2) and chords (5, 9) becomes status (0, 2) and chords (-1, 9).
      for (std::size_t k = 0; k < 2 && k < oj.size(); ++k)
        if (oj[k] == j && os[k] > 0 && oc[k] == imem) {
          os[k] = 0;
          oc[k] = -1;
          changed = true;
        }
      if (!changed) continue;
      dbx::PutPair(msta, other, os);
      dbx::PutPair(mcho, other, oc);
    }
  }
  dbx::PutPair(msta, imem, sta);
  dbx::PutPair(mcho, imem, cho);
}

// ---- properties and stress points by section type ------------------------

namespace {

using PropRoutine = void (*)(std::span<const float>, std::span<float>);
using PointRoutine = void (*)(std::span<const float>, std::int32_t&, ds::DsTexts, std::span<float>);

struct TypeRow {
  std::string_view type;
  PropRoutine prop;
  PointRoutine points;
};

// The last three types have no routines but must stay in the table: a type that Row cannot find is
// reported as illegal, whereas a null routine is quietly skipped.
constexpr TypeRow kTypes[] = {
    {"GBOX", sepro::SPBOX, HSPBOX},     {"GCHANR", sepro::SPCHAN, HSPCHN},
    {"GCHAN", sepro::SPCHAN, HSPCHN},   {"GIORHR", sepro::SPIORH, HSPIOR},
    {"GIORH", sepro::SPIORH, HSPIOR},   {"GLSECR", sepro::SPLSEC, HSPLSC},
    {"GLSEC", sepro::SPLSEC, HSPLSC},   {"GPIPE", sepro::SPPIPE, HSPPIP},
    {"GUSYI", sepro::SPUSYI, HSPUSY},   {"GBARM", sepro::SPBARM, HSPBAR},
    {"GBEAMG", nullptr, nullptr},       {"GRINGT", nullptr, nullptr},
    {"GRINGF", nullptr, nullptr},
};

const TypeRow* Row(std::string_view type) {
  for (const TypeRow& r : kTypes)
    if (IsType(type, r.type)) return &r;
  return nullptr;
}

void Illegal(std::string_view line, std::string_view type, std::int32_t& status) {
  notika::MSGPUT(line);
  notika::MSGFTX(type);
  notika::MSGUSE(0);
  status = -1;
}

}  // namespace

void SCTPRO(std::string_view type, std::span<float> geo, strlib::Logical hotspots,
            std::span<float> pro, std::int32_t& nhs, ds::DsTexts names, std::span<float> coord,
            std::int32_t& status) {
  status = 0;
  nhs = 0;
  const TypeRow* r = Row(type);
  if (r == nullptr)
    return Illegal("S/R SCTPRO called with illegal section type $$$$$$$$ ", type, status);
  // The routine writes from the second word, as the first is set to 0 below; 17 words leave it 16.
  // A shorter PRO is left without properties, and STATUS stays 0.
  if (r->prop != nullptr && pro.size() >= 17) {
    const bool bar = IsType(type, "GBARM") && geo.size() >= 3;
    // SPBARM is given the second and third dimensions in the opposite order: (300, 20, 10) is
    // passed as (300, 10, 20). They are swapped back before the stress-point routine reads geo.
    if (bar) std::swap(geo[1], geo[2]);
    r->prop(geo, pro.subspan(1));
    if (bar) std::swap(geo[1], geo[2]);
  }
  if (!pro.empty()) pro[0] = 0.0f;
  if (strlib::IsTrue(hotspots) && r->points != nullptr) r->points(geo, nhs, names, coord);
}

void SCTPNT(std::string_view type, std::span<const float> geo, std::span<const float> pro,
            std::int32_t& nhs, ds::DsTexts names, std::span<float> coord, std::int32_t& status) {
  status = 0;
  nhs = 0;
  const TypeRow* r = Row(type);
  if (r == nullptr)
    return Illegal("S/R SCTPNT called with illegal section type $$$$$$$$ ", type, status);
  if (IsType(type, "GBEAMG")) {
    HSPGEN(pro, nhs, names, coord);
  } else if (r->points != nullptr) {
    r->points(geo, nhs, names, coord);
  }
}

}  // namespace kolvanter::access
