// The first two steps of a superelement's transfer: its isotropic
// materials into MAT and its cross sections into SEC, both in the
// superelement's directory.
//
// Values go in as the results file holds them (no unit conversion; the
// units index is 0).  A material's yield stress is its own when the file's
// yield flag is 1, otherwise Young's modulus / 1050; position 7 of the
// material vector holds 1.11 times the yield stress.  A section is made
// from its "GBEAMG" record (the property vector); the specific record of
// the same number adds the geometry vector and its type, "GIORH", "GCHAN"
// and "GLSEC" being stored under their "R" forms.  Every section then gets
// its hot spots: from the geometry where there is one, from the properties
// for general and "GTONP" sections.  A material or section with a value
// that no structure can have is told by name; the runs refuse its members.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/physical.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/recdef/recdef.h"
#include "velkor/results/results.h"

namespace kolvanter::transfer {

namespace {

constexpr std::string_view kMaterialTypes[] = {"MISOSEL"};
constexpr std::string_view kSectionTypes[] = {"GBEAMG", "GIORH",  "GUSYI", "GCHAN", "GBOX",
                                              "GBARM",  "GTONP",  "GLSEC", "GDOBO", "GPIPE",
                                              "GIORHR", "GCHANR", "GLSECR"};
constexpr int kHotSpotNameLength = 2;
// SEC.KEY holds a section's design-thickness state, which the section
// commands read (1 nominal, 2 the thicknesses of an "ASTM HSS" box held as
// design values): a transferred section has its nominal thicknesses.
constexpr std::int32_t kNominalThickness = 1;

bool ConceptRead() {
  std::int32_t v = 0;
  setlb::DAGEIC("CONCEPT READ", v);
  return v != 0;
}

// The title of section record type TYPE, 72 characters.
std::string SectionTitle(std::string_view type) {
  strlib::FText<8> shortName;
  strlib::FText<72> title;
  int nf = 0, ierr = 0;
  recdef::DDSECD(type, 0, shortName.span(), title.span(), {}, {}, nf, ierr);
  return std::string(title.view());
}

bool Blank(std::string_view t) { return strlib::UsedLen(t) == 0; }

// KIND ("Material" or "Section") NAME holds the value FAULT that no
// structure can have: it is stored as read, and the runs do not check the
// members that use it.
void TellUnphysical(std::string_view kind, std::string_view name, const std::optional<access::PropertyFault>& fault) {
  if (!fault) return;
  notika::MSGPUT(std::string(kind) + " $$$$$$$$ has a value no structure can have:");
  notika::MSGFTX(name);
  notika::MSGPUT(access::FaultText(*fault));
  notika::MSGPUT("Members that use it will not be checked.");
  notika::MSGUSE(1);
}

// The type a specific section record is stored under.
std::string_view StoredType(std::string_view type) {
  if (type == "GIORH") return "GIORHR";
  if (type == "GCHAN") return "GCHANR";
  if (type == "GLSEC") return "GLSECR";
  return type;
}

using HotSpotRoutine = void (*)(std::span<const float>, std::int32_t&, ds::DsTexts,
                                std::span<float>);

// The hot-spot table of a stored type's geometry; none for "GTONP".
HotSpotRoutine GeometryHotSpots(std::string_view stored) {
  struct Row {
    std::string_view type;
    HotSpotRoutine routine;
  };
  static constexpr Row kRows[] = {
      {"GIORHR", access::HSPIOR}, {"GUSYI", access::HSPUSY}, {"GCHANR", access::HSPCHN}, {"GBOX", access::HSPBOX},
      {"GLSECR", access::HSPLSC}, {"GPIPE", access::HSPPIP}, {"GDOBO", access::HSPDOB},  {"GBARM", access::HSPBAR},
  };
  for (const Row& r : kRows)
    if (r.type == stored) return r.routine;
  return nullptr;
}

// Hot spots of section record REC of type TYPE and text TEXT, stored with
// their code-check, fatigue and shear-adding flags.
void StoreHotSpots(std::int32_t rec, std::string_view type, std::string_view text,
                   const std::vector<float>& source, HotSpotRoutine routine) {
  std::array<float, 2 * session::kMaxHotSpots> coord{};
  std::string names(static_cast<std::size_t>(session::kMaxHotSpots * kHotSpotNameLength), ' ');
  std::int32_t nhs = 0;
  routine(source, nhs, ds::DsTexts{names, kHotSpotNameLength}, coord);
  nhs = std::clamp<std::int32_t>(nhs, 0, session::kMaxHotSpots);
  if (nhs == 0) return;
  std::int32_t adr = rec, isess = kNominalThickness, st = 0;
  strlib::FText<8> name(dbx::GetText(dbx::Resolve("SEC.NAM"), rec, 8));
  access::SCTPUT(name.view(), type, text, 0, adr, coord, 2 * session::kMaxHotSpots, 1, 0, 1, 0, 1, nhs,
         ds::DsTexts{names, kHotSpotNameLength}, isess, st);
}

}  // namespace

void KVCMAT(std::int32_t& status) {
  status = 0;
  session::Say("Transferring Materials............... Please wait", {}, {}, 0);
  const bool conceptRead = ConceptRead();
  const dbx::Fld nam = dbx::Resolve("MAT.NAM"), idx = dbx::Resolve("MAT.IDX"),
                 txt = dbx::Resolve("MAT.TXT"), typ = dbx::Resolve("MAT.TYP"),
                 pro = dbx::Resolve("MAT.PRO"), vis = dbx::Resolve("MAT.VIS"),
                 key = dbx::Resolve("MAT.KEY"), uts = dbx::Resolve("MAT.UTS");
  auto failed = [&](std::string_view callee, int st) {
    notika::MSGPUT("An error has occured during the transfer of materials");
    trx::CallLine("KVCMAT", callee, st);
    notika::MSGPUT("Please contact your QUELM representative");
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    // The members would name materials that are not there: the transfer
    // must not go on.
    status = -1;
  };
  std::int32_t count = 0;
  trx::Record r;
  for (std::string_view type : kMaterialTypes) {
    int e = 0;
    velkor::SPOS73(type, 0, e);
    if (e != 0) continue;
    for (;;) {
      const int st = trx::NextRecord(type, r);
      if (st == velkor::kRsEndOfGroup) break;
      if (st != 0) return failed("GREC73", st);
      const std::int32_t number = r.iat(2);
      trx::TextName tn = trx::NameFromText("TDMATER", number, number, conceptRead);
      if (!tn.given.empty()) trx::LongName("Material", number, tn.given, "Material internal number will be used.", " ");
      std::vector<float> vec(static_cast<std::size_t>(std::max(r.n - 2, 8)), 0.0f);
      for (std::size_t i = 0; i < vec.size(); ++i) vec[i] = r.at(static_cast<int>(i) + 3);
      ++count;
      const std::int32_t sizes[] = {static_cast<std::int32_t>(vec.size())}, fields[] = {pro.fld};
      std::int32_t rec = -1, cst = 0;
      ds::DERECV(pro.tab, 1, sizes, fields, rec, cst);
      if (cst != 0 || rec <= 0) return failed("DERECV", cst != 0 ? cst : -1);
      dbx::PutText(nam, rec, tn.name, 8);
      dbx::PutInt(idx, rec, 1);
      dbx::PutText(txt, rec, "NONE", 72);
      dbx::PutText(typ, rec, type, 72);
      const float fy = std::lround(vec[5]) == 1 ? vec[6] : vec[0] / 1050.0f;
      vec[5] = fy;
      vec[6] = 1.11f * fy;
      TellUnphysical("Material", tn.name, access::MaterialFault(std::span<const float>(vec).first(7)));
      std::int32_t n = static_cast<std::int32_t>(vec.size());
      ds::DSRA01(ds::JPUT, pro.tab, rec, pro.fld, vec, n, n);
      if (count == 1) {
        // The first material's vector, padded with zeros to 20 values.
        std::array<float, 20> first{};
        std::copy_n(vec.begin(), std::min<std::size_t>(vec.size(), first.size()), first.begin());
        std::int32_t ast = 0;
        setlb::DACHRA("MISOSEL", 20, first, 1, ast);
      }
      dbx::PutInt(vis, rec, 0);
      dbx::PutInt(key, rec, session::kvunit.isess);
      dbx::PutInt(uts, rec, 0);
    }
  }
  if (count == 0) {
    notika::MSGPUT("No materials found for this superelement.");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  notika::MSGPUT("Number of Materials Transferred...... : $$$$$$");
  notika::MSGFIN(count);
  notika::MSGUSE(0);
}

void KVCSEC(std::int32_t& status) {
  status = 0;
  session::Say("Transferring Sections................ Please wait", {}, {}, 0);
  const bool conceptRead = ConceptRead();
  const dbx::Fld nam = dbx::Resolve("SEC.NAM"), idx = dbx::Resolve("SEC.IDX"),
                 txt = dbx::Resolve("SEC.TXT"), typ = dbx::Resolve("SEC.TYP"),
                 pro = dbx::Resolve("SEC.PRO"), geo = dbx::Resolve("SEC.GEO"),
                 vis = dbx::Resolve("SEC.VIS"), key = dbx::Resolve("SEC.KEY"),
                 uts = dbx::Resolve("SEC.UTS");
  int e = 0;
  velkor::SPOS73("GBEAMG", 0, e);
  if (e != 0) {
    notika::MSGPUT("Error in reading section data");
    trx::CallLine("KVCSEC", "SFIR73", e);
    notika::MSGPUT("No sections found in the Results Interface File");
    notika::MSGUSE(0);
    status = -1;
    return;
  }
  auto failed = [&](std::string_view callee, int st) {
    notika::MSGPUT("Error in reading section data");
    trx::CallLine("KVCSEC", callee, st);
    notika::MSGPUT("Please contact your local QUELM representative");
    notika::MSGUSE(0);
    status = -2;
  };
  std::int32_t count = 0;
  trx::Record r;
  // General sections: one record each, with its property vector.
  for (;;) {
    const int st = trx::NextRecord("GBEAMG", r);
    if (st == velkor::kRsEndOfGroup) break;
    if (st != 0) return failed("GREC73", st);
    const std::int32_t number = r.iat(2);
    trx::TextName tn = trx::NameFromText("TDSECT", number, number, conceptRead);
    if (!tn.given.empty()) trx::LongName("Section", number, tn.given, "Section internal number will be used.", " ");
    ++count;
    const std::int32_t npro = std::max(r.n - 2, 0);
    const std::int32_t sizes[] = {npro}, fields[] = {pro.fld};
    std::int32_t rec = -1, cst = 0;
    ds::DERECV(pro.tab, 1, sizes, fields, rec, cst);
    if (cst != 0 || rec <= 0) return failed("DERECV", cst != 0 ? cst : -1);
    dbx::PutText(nam, rec, tn.name, 8);
    dbx::PutInt(idx, rec, 1);
    dbx::PutText(txt, rec, Blank(tn.text) ? SectionTitle("GBEAMG") : tn.text, 72);
    dbx::PutText(typ, rec, "GBEAMG", 8);
    std::vector<float> p(static_cast<std::size_t>(npro));
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = r.at(static_cast<int>(i) + 3);
    std::int32_t n = npro;
    if (n > 0) ds::DSRA01(ds::JPUT, pro.tab, rec, pro.fld, p, n, n);
    dbx::PutInt(vis, rec, 0);
    dbx::PutInt(key, rec, kNominalThickness);
    dbx::PutInt(uts, rec, 0);
  }
  // Specific sections: the geometry of the general section of that number.
  for (std::string_view type : std::span(kSectionTypes).subspan(1)) {
    velkor::SPOS73(type, 0, e);
    if (e != 0) continue;
    const std::string_view stored = StoredType(type);
    for (;;) {
      const int st = trx::NextRecord(type, r);
      if (st == velkor::kRsEndOfGroup) break;
      if (st != 0) return failed("GREC73", st);
      const trx::TextName tn = trx::NameFromText("TDSECT", r.iat(2), r.iat(2), conceptRead);
      const std::int32_t rec = dbx::FindByName(nam, tn.name);
      if (rec <= 0) continue;
      const std::string text = Blank(tn.text) ? SectionTitle(stored) : tn.text;
      dbx::PutText(typ, rec, stored, 8);
      dbx::PutText(txt, rec, text, 72);
      std::vector<float> g(static_cast<std::size_t>(std::max(r.n - 2, 0)));
      for (std::size_t i = 0; i < g.size(); ++i) g[i] = r.at(static_cast<int>(i) + 3);
      dbx::PutDynReals(geo, rec, g);
      TellUnphysical("Section", tn.name, access::SectionFault(stored, g));
      if (HotSpotRoutine routine = GeometryHotSpots(stored); routine != nullptr)
        StoreHotSpots(rec, stored, text, g, routine);
    }
  }
  // General and "GTONP" sections: hot spots from their properties.
  std::int32_t rec = -1;
  for (;;) {
    ds::DSADAD(nam.tab, ds::JALLNX, rec);
    if (rec <= 0) break;
    const std::string t = dbx::GetText(typ, rec, 8);
    if (!strlib::EqualFixed(strlib::kNulKept, t, "GBEAMG") && !strlib::EqualFixed(strlib::kNulKept, t, "GTONP")) continue;
    std::vector<float> p = dbx::GetReals(pro, rec, 20);
    p.resize(20, 0.0f);
    if (strlib::EqualFixed(strlib::kNulKept, t, "GBEAMG"))
      TellUnphysical("Section", dbx::GetText(nam, rec, 8), access::SectionPropertyFault(p));
    StoreHotSpots(rec, t, dbx::GetText(txt, rec, 72), p, access::HSPGEN);
  }
  notika::MSGPUT("Number of Sections Transferred....... : $$$$$$");
  notika::MSGFIN(count);
  notika::MSGUSE(0);
}

}  // namespace kolvanter::transfer
