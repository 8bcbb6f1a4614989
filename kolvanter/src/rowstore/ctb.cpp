// The code-check text table: one CTB record per run, written when the run
// is created and read back by the result prints.
//
// What holds for a written record:
// - CTB.FFR, CTB.FNM, CTB.FTX and the four flag arrays hold NFLD elements
//   each, element k describing result field k of the layout;
// - CTB.HDG holds three lines: the layout's title, the labels "Run:",
//   "Superelement:" and "Loadset:", and the values under them;
// - every field has its FULL flag 1, its SUMMARY flag as the layout says,
//   MEDIUM and BRIEF 0;
// - a record whose creation failed is left unwritten.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/rowstore/rowstorex.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::rowstore {

namespace {

constexpr std::int32_t kHeadLen = 72, kNameLen = 10, kTextLen = 72;
constexpr std::array<std::string_view, 3> kFatigueTypes{"DETERMINISTIC", "STOCHASTIC",
                                                        "TIME HISTORY"};

struct CtbFields {
  dbx::Cached nam{"CTB.NAM"}, hdg{"CTB.HDG"}, ffr{"CTB.FFR"}, fnm{"CTB.FNM"}, ftx{"CTB.FTX"},
      mfl{"CTB.MFL"}, ful{"CTB.FUL"}, sum{"CTB.SUM"}, med{"CTB.MED"}, brf{"CTB.BRF"};
};
// Each routine keeps its own handles.
CtbFields defFields, getFields;

bool IsFatigueType(std::string_view code) {
  return std::ranges::any_of(kFatigueTypes,
                             [&](std::string_view t) { return strlib::EqualFixed(code, t); });
}

// The layout of (CODE, TYPE); KNOWN tells whether CODE has layouts at all.
const CtbLayout* Select(std::string_view code, std::string_view type, bool& known) {
  const bool fatigue = IsFatigueType(code);
  known = false;
  for (const CtbLayout& l : CtbLayouts()) {
    const bool ours = fatigue ? l.code.empty() : (!l.code.empty() && strlib::EqualFixed(code, l.code));
    if (!ours) continue;
    known = true;
    if (strlib::EqualFixed(type, l.check)) return &l;
  }
  return nullptr;
}

void PutTexts(const dbx::Fld& f, std::int32_t rec, std::span<const std::string> v, std::int32_t len) {
  std::string chars;
  for (const auto& s : v) chars += strlib::Padded(s, static_cast<std::size_t>(len));
  std::int32_t n = static_cast<std::int32_t>(v.size()), nchr = len;
  ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{chars, len}, n, n, nchr);
}

void PutFlags(const dbx::Fld& f, std::int32_t rec, std::vector<std::int32_t> v) {
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DSIA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
}

}  // namespace

std::int32_t ReadTexts(const dbx::Fld& f, std::int32_t rec, std::int32_t len, ds::DsTexts out,
                       std::int32_t limit) {
  if (out.len <= 0) return 0;
  const std::int32_t room =
      std::min(limit, static_cast<std::int32_t>(out.chars.size() / static_cast<std::size_t>(out.len)));
  const auto v = dbx::GetTexts(f, rec, room, len);
  for (std::size_t i = 0; i < v.size(); ++i)
    strlib::AssignPadded(out.chars.subspan(i * static_cast<std::size_t>(out.len),
                                           static_cast<std::size_t>(out.len)),
                         v[i]);
  return static_cast<std::int32_t>(v.size());
}

void CTBDEF(std::string_view name, std::string_view code, std::string_view type,
            std::int32_t& status) {
  strlib::FText<16> superelement, loadset;
  setlb::DAGETC("SUPERELEMENT", superelement.span());
  setlb::DAGETC("LOADSET", loadset.span());

  bool known = false;
  const CtbLayout* layout = Select(code, type, known);
  if (!known) return;
  if (layout == nullptr) {
    status = -1;
    notika::MSGPUT("Cannot set up table definition for");
    notika::MSGPUT("Check type $$$$$$$$$$$$$$$$$$$$$$$");
    notika::MSGPUT("Practice   $$$$$$$$$$$$$$$$$$$$$$$");
    notika::MSGFTX(type);
    notika::MSGFTX(code);
    notika::MSGUSE(2);
    return;
  }

  // The headings: the title, the labels, and the values under them.
  std::vector<std::string> head;
  head.push_back(layout->title.empty()
                     ? strlib::Padded(code, 16) + " fatigue check results"
                     : std::string(layout->title));
  head.emplace_back("Run:      Superelement:     Loadset:");
  std::string values(kHeadLen, ' ');
  // The run name left-justified in its 8 characters.
  const std::string padded = strlib::Padded(name, 8);
  const std::string run =
      strlib::Padded(std::string_view(padded).substr(std::min(padded.find_first_not_of(' '), padded.size())), 8);
  values.replace(0, 8, run);
  values.replace(10, 16, superelement.view());
  values.replace(28, 16, loadset.view());
  head.push_back(values);

  const std::int32_t nfld = static_cast<std::int32_t>(layout->fields.size());
  std::vector<std::string> names, texts, formats;
  std::vector<std::int32_t> sum;
  for (const CtbField& f : layout->fields) {
    names.emplace_back(f.name);
    texts.emplace_back(f.text);
    formats.emplace_back(1, f.format);
    sum.push_back(f.summary ? 1 : 0);
  }

  CtbFields& h = defFields;
  const dbx::Fld &nam = h.nam.get(), &hdg = h.hdg.get(), &ffr = h.ffr.get(), &fnm = h.fnm.get(),
                 &ftx = h.ftx.get(), &mfl = h.mfl.get(), &ful = h.ful.get(), &sm = h.sum.get(),
                 &med = h.med.get(), &brf = h.brf.get();
  const std::int32_t nhead = static_cast<std::int32_t>(head.size());
  const std::int32_t sizes[] = {nhead, nfld, nfld, nfld, nfld, nfld, nfld, nfld};
  const std::int32_t fields[] = {hdg.fld, ffr.fld, fnm.fld, ftx.fld,
                                 ful.fld, sm.fld,  med.fld, brf.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(nam.tab, 8, sizes, fields, rec, st);
  status = st;
  if (st != 0 || rec <= 0) return;

  dbx::PutText(nam, rec, name, 8);
  PutTexts(hdg, rec, head, kHeadLen);
  PutTexts(ffr, rec, formats, 1);
  PutTexts(fnm, rec, names, kNameLen);
  PutTexts(ftx, rec, texts, kTextLen);
  dbx::PutInt(mfl, rec, layout->mfl);
  PutFlags(ful, rec, std::vector<std::int32_t>(static_cast<std::size_t>(nfld), 1));
  PutFlags(sm, rec, sum);
  PutFlags(med, rec, std::vector<std::int32_t>(static_cast<std::size_t>(nfld), 0));
  PutFlags(brf, rec, std::vector<std::int32_t>(static_cast<std::size_t>(nfld), 0));
}

void CTBGET(std::string_view name, std::string_view level, std::span<std::int32_t> flags,
            ds::DsTexts headings, std::int32_t& nhead, std::int32_t& mfl, std::int32_t& nfld,
            ds::DsTexts names, ds::DsTexts texts, ds::DsTexts formats, std::int32_t& status) {
  status = 0;
  CtbFields& h = getFields;
  const std::int32_t rec = dbx::FindByName(h.nam.get(), strlib::Padded(name, 8));
  if (rec <= 0) {
    // A run without a layout (an earthquake run) has no record to read.
    nhead = 0;
    nfld = 0;
    status = 1;
    return;
  }
  nhead = ReadTexts(h.hdg.get(), rec, kHeadLen, headings, kMaxCtbHeadings);
  nfld = ReadTexts(h.ffr.get(), rec, 1, formats, kMaxCtbFields);
  ReadTexts(h.fnm.get(), rec, kNameLen, names, kMaxCtbFields);
  ReadTexts(h.ftx.get(), rec, kTextLen, texts, kMaxCtbFields);
  mfl = dbx::GetInt(h.mfl.get(), rec);

  // The print level counts on its first four characters.
  const std::string lv = strlib::Padded(level.substr(0, std::min<std::size_t>(4, level.size())), 4);
  const dbx::Fld* f = lv == "FULL"   ? &h.ful.get()
                      : lv == "SUMM" ? &h.sum.get()
                      : lv == "MEDI" ? &h.med.get()
                      : lv == "BRIE" ? &h.brf.get()
                                     : nullptr;
  if (f == nullptr) return;
  const auto v = dbx::GetInts(*f, rec,
                              std::min(kMaxCtbFields, static_cast<std::int32_t>(flags.size())));
  std::ranges::copy(v, flags.begin());
}

void CtbResetForTest() {
  defFields = CtbFields{};
  getFields = CtbFields{};
}

}  // namespace kolvanter::rowstore
