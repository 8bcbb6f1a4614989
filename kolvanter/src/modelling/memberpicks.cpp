// The picked positions of the member dialogs of the fatigue-data commands.
// The picks are taken from the labels of the first member's positions and
// are matched on every member by position value and text, not by index,
// so that members whose records differ still find theirs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr int kPickLength = 24;

// One text an abbreviation of the other, part by part, case ignored.
bool SameText(std::string_view a, std::string_view b) {
  const std::string_view one[] = {b}, other[] = {a};
  return strlib::TXTKEY(strlib::Trimmed(a), one, 1) == 1 || strlib::TXTKEY(strlib::Trimmed(b), other, 1) == 1;
}

// TEXT with its words joined by "-", as the position label shows them.
std::string LabelWords(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : strlib::Trimmed(text)) {
    if (c == ' ') {
      gap = !out.empty();
      continue;
    }
    if (gap) out += '-';
    gap = false;
    out += c;
  }
  return out;
}

// The labels of the first member of the name, and the notice when a
// further member has other positions; false when the name gives no member.
bool ListPositions(PositionPicks& s) {
  std::int32_t m = OpenMembers(s.member);
  if (m <= 0) return false;
  bool first = true, differ = false;
  std::vector<float> ref;
  for (; m > 0; access::MEMNXT(m)) {
    const PositionArrays p = ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), m));
    if (first) {
      first = false;
      ref = p.val;
      s.labels.clear();
      for (std::size_t k = 0; k < p.size(); ++k) {
        strlib::FText<kPickLength> label;
        access::RLTXTL(p.txt[k], p.val[k], label.span());
        s.labels.emplace_back(label.view());
      }
      continue;
    }
    // A member without positions differs from a first member with some.
    bool same = p.size() == ref.size();
    for (std::size_t k = 0; k < p.size() && same; ++k) same = std::fabs(p.val[k] - ref[k]) <= kPickTolerance;
    if (same || differ) continue;
    differ = true;
    notika::MSGPUT("Selected Members has different");
    notika::MSGADT(1, "Positions assigned.");
    notika::MSGUSE(1);
  }
  access::MEMEND();
  return true;
}

void TakePicks(PositionPicks& s, const JointMessages& msg, int& status) {
  strlib::FText<8> name;
  int vs = 0;
  access::GTTXTR("MemNam", name.span(), vs);
  if (vs < 0) return LorvixError(msg, vs), static_cast<void>(status = 1);
  s.member = vs == 0 ? std::string(name.view()) : std::string(8, ' ');
  std::string chars(static_cast<std::size_t>(session::kMaxPositions * kPickLength), ' ');
  int n = 0;
  vs = 0;
  lorvix::XSGTVC("PosNam", chars, kPickLength, session::kMaxPositions, n, vs);
  if (vs == 1 || (vs == 0 && n <= 0)) {
    notika::MSGPUT("Fatigue check position must be selected.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  if (vs != 0) return LorvixError(msg, vs), static_cast<void>(status = 1);
  s.picked.clear();
  s.pickedText.clear();
  for (int i = 0; i < std::clamp(n, 0, session::kMaxPositions); ++i) {
    const std::string label(strlib::Trimmed(chars.substr(static_cast<std::size_t>(i * kPickLength), kPickLength)));
    // The value ends the label; a text holding a point of its own stays text.
    const std::size_t dot = label.rfind('.');
    // A label without a number is taken as a text alone at 0.
    const std::size_t start = dot == std::string::npos || dot == 0 ? label.size() : dot - 1;
    int st = 0;
    const float v = start < label.size() ? std::fabs(strlib::TXTRVL(label.substr(start), st)) : 0.0f;
    std::string text = label.substr(0, start);
    if (!text.empty() && text.back() == '-') text.pop_back();
    s.picked.push_back(st == 0 ? v : 0.0f);
    s.pickedText.push_back(text);
  }
}

void Notice(bool& said, std::string_view head, std::string_view tail) {
  if (said) return;
  said = true;
  notika::MSGPUT(head);
  notika::MSGADT(1, tail);
  notika::MSGUSE(1);
}

}  // namespace

bool MemberPickDialog(std::string_view act, PositionPicks& s, const JointMessages& msg, int& status,
                      const std::function<void()>& noMember) {
  auto list = [&] {
    if (!ListPositions(s) && noMember) noMember();
  };
  if (act == "Ass+Fat+Mem+Upd" || act == "Ass+Fat+Mem+Sel+Upd") {
    s.member = act == "Ass+Fat+Mem+Upd" ? " Current" : " DEFAULT";
    int vs = 0;
    lorvix::XSPTXT("MemNam", s.member, vs);
    if (vs != 0) return StoreFailure(msg, vs, status), true;
    if (act == "Ass+Fat+Mem+Upd") list();
    return true;
  }
  if (act == "Ass+Fat+Mem+Nam+Upd" || act == "Ass+Fat+Mem+Sho+Upd") {
    strlib::FText<8> name;
    int vs = 0;
    access::GTTXTR("MemNam", name.span(), vs);
    s.member = vs == 0 ? std::string(name.view()) : std::string(8, ' ');
    list();
    return true;
  }
  if (act == "Ass+Fat+Mem+Pos+Fil") {
    std::string chars;
    for (const auto& l : s.labels) chars += strlib::Padded(l, kPickLength);
    int vs = 0, stored = 0;
    lorvix::XSPTVC("PosNam", chars, kPickLength, static_cast<int>(s.labels.size()), stored, vs);
    if (vs != 0) LorvixError(msg, vs), status = 1;
    return true;
  }
  if (act == "Ass+Fat+Mem+Acc") {
    TakePicks(s, msg, status);
    return true;
  }
  return false;
}

std::size_t MatchPick(const PositionPicks& s, const PositionArrays& p, std::size_t k, bool mendElement) {
  for (std::size_t j = 0; j < p.size(); ++j) {
    if (std::fabs(p.val[j] - s.picked[k]) > kPickTolerance) continue;
    std::string t = p.txt[j];
    // "Element 12" is stored as one word so that it can match "Element-12".
    if (mendElement && t.substr(0, 7) == "Element" && t.size() > 7) t[7] = '-';
    if (SameText(s.pickedText[k], t)) return j;
    // The label joined the words of the text by "-": "End 1" was offered
    // as End-1 and must be found by it.
    if (SameText(s.pickedText[k], LabelWords(t))) return j;
  }
  return p.size();
}

bool PickedRecord(const PositionPicks& s, std::int32_t m, SectionHotSpots& hs, const PickCompare& c,
                  std::int32_t& rec, int& status) {
  bool firstMember = true, taken = false, records = false, names = false;
  std::int32_t refAdr = -1;
  std::string refName;
  rec = -1;
  const std::size_t nsel = s.picked.size();
  for (; m > 0; access::MEMNXT(m)) {
    std::vector<std::string> secNames, secTypes;
    for (std::size_t k = 0; k < nsel; ++k) {
      const float rel[] = {s.picked[k]};
      std::string sec(8, ' '), typ(8, ' ');
      std::int32_t st = 0;
      access::KGTMCV("SEC", m, 1, rel, ds::DsTexts{sec, 8}, st);
      access::KGTMCV("TYP", m, 1, rel, ds::DsTexts{typ, 8}, st);
      secNames.push_back(sec);
      secTypes.push_back(typ);
    }
    if (firstMember && nsel > 0) ScfSection(hs, m, s.picked[0]);
    firstMember = false;
    if (nsel > 0) hs.sectype = secTypes[0];
    const PositionArrays p = ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), m));
    for (std::size_t k = 0; k < nsel; ++k) {
      const std::size_t j = MatchPick(s, p, k, false);
      if (j >= p.size()) continue;
      if (c.matched) c.matched(p, j);
      // Positions of the global value are not compared.
      const std::int32_t r = c.record(p, j);
      if (r < 1) continue;
      rec = r;
      if (!taken) {
        taken = true;
        refAdr = r;
        refName = secNames[k];
        continue;
      }
      if (r != refAdr) Notice(records, "Selected Positions have different", c.records);
      if (secNames[k] == refName) continue;
      Notice(names, "Selected Positions have different", "Section names.");
      refName = secNames[k];
      if (secTypes[k] == hs.sectype) continue;
      notika::MSGPUT(c.types[0]);
      notika::MSGADT(1, c.types[1]);
      notika::MSGPUT(c.types[2]);
      notika::MSGADT(1, c.types[3]);
      notika::MSGUSE(2);
      access::MEMEND();
      status = 1;
      return false;
    }
  }
  access::MEMEND();
  return true;
}

std::int32_t RewritePicked(const PositionPicks& s, PositionCache& cache,
                           const std::function<void(PositionArrays&)>& edit, std::string& name) {
  cache = PositionCache{};
  // A name that yields no member is told by the closing report.
  std::int32_t m = -1, opened = 0;
  access::MEMFST(s.member, opened);
  access::MEMNXT(m);
  std::int32_t members = 0;
  for (; m > 0; access::MEMNXT(m)) {
    name = dbx::GetText(dbx::Resolve("MEM.NAM"), m, 8);
    std::int32_t st = 0;
    if (RewritePositions(m, cache, 0, edit, st) == Rewrite::Failed) {
      access::MEMEND();
      return -1;
    }
    ++members;
  }
  access::MEMEND();
  return members;
}

void PicksDone(std::string_view head, std::string_view onMember, const PositionPicks& s, std::int32_t members,
               std::string_view name, int& status) {
  const std::int32_t positions = members * static_cast<std::int32_t>(s.picked.size());
  notika::MSGPUT(members == 0 ? std::string_view("The Member") : head);
  if (members == 0) {
    notika::MSGADT(1, Blank(s.member) ? "selected" : s.member);
    notika::MSGADT(1, "has no Fatigue check positions.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  notika::MSGADI(1, positions);
  if (members == 1) {
    notika::MSGADT(1, onMember);
    notika::MSGADT(1, name);
    notika::MSGADT(1, ".");
  } else {
    notika::MSGADT(1, "Positions on");
    notika::MSGADI(1, members);
    notika::MSGADT(1, "Members.");
  }
  notika::MSGUSE(0);
}

}  // namespace kolvanter::modelling
