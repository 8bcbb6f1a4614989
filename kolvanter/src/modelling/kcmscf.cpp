// The Assign SCF to Member dialogs: one SCF distribution given to the
// picked fatigue check positions of every member of a selection.  The
// picks are taken from the labels of the first member's positions and are
// matched on every member by position value and text, not by index.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "ui/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr int kPickLength = 24;
constexpr float kPickTolerance = 0.0001f;
constexpr JointMessages kMemberScfMessages{"KCMSCF Error from Lorvix  ISTAT: $$$$$$$$", "KCMSCF Error from DS"};

struct MemberScfState {
  std::string member = " Current";
  std::vector<std::string> labels;
  std::vector<float> picked;
  std::vector<std::string> pickedText;
  ScfState scf;
  PositionCache cache;
};
MemberScfState memberScf;

void MemberScfDsError(int& status) {
  notika::MSGPUT(kMemberScfMessages.ds);
  notika::MSGUSE(2);
  status = 1;
}

// One text an abbreviation of the other, part by part, case ignored.
bool SameScfText(std::string_view a, std::string_view b) {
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

bool JointSide(std::string_view t) {
  const std::string_view head = t.substr(0, std::min<std::size_t>(10, t.size()));
  for (std::string_view s : {"Chord side", "Chord-side", "CHORD-SIDE", "Brace side", "Brace-side", "BRACE-SIDE"})
    if (head == s) return true;
  return false;
}

// The first position of P matching pick K; P.size() when none.
std::size_t Match(const PositionArrays& p, std::size_t k, bool mendElement) {
  const auto& s = memberScf;
  for (std::size_t j = 0; j < p.size(); ++j) {
    if (std::fabs(p.val[j] - s.picked[k]) > kPickTolerance) continue;
    std::string t = p.txt[j];
    // "Element 12" is stored as one word so that it can match "Element-12".
    if (mendElement && t.substr(0, 7) == "Element" && t.size() > 7) t[7] = '-';
    if (SameScfText(s.pickedText[k], t)) return j;
    // The label joined the words of the text by "-": "End 1" was offered
    // as End-1 and must be found by it.
    if (SameScfText(s.pickedText[k], LabelWords(t))) return j;
  }
  return p.size();
}

void List(int& status) {
  auto& s = memberScf;
  std::int32_t m = OpenMembers(s.member);
  if (m <= 0) {
    int vs = 0;
    lorvix::XSUNDF("SecNam", vs);
    return;
  }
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
    for (std::size_t k = 0; k < p.size() && !differ; ++k) {
      if (p.size() == ref.size() && std::fabs(p.val[k] - ref[k]) <= kPickTolerance) continue;
      differ = true;
      notika::MSGPUT("Selected Members has different");
      notika::MSGADT(1, "Positions assigned.");
      notika::MSGUSE(1);
    }
  }
  access::MEMEND();
  (void)status;
}

void TakePicks(int& status) {
  auto& s = memberScf;
  strlib::FText<8> name;
  int vs = 0;
  access::GTTXTR("MemNam", name.span(), vs);
  if (vs < 0) return LorvixError(kMemberScfMessages, vs), static_cast<void>(status = 1);
  s.member = vs == 0 ? std::string(name.view()) : std::string(8, ' ');
  constexpr int kMax = access::kMaxPositions;
  std::string chars(static_cast<std::size_t>(kMax * kPickLength), ' ');
  int n = 0;
  vs = 0;
  lorvix::XSGTVC("PosNam", chars, kPickLength, kMax, n, vs);
  if (vs == 1 || (vs == 0 && n <= 0)) {
    notika::MSGPUT("Fatigue check position must be selected.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  if (vs != 0) return LorvixError(kMemberScfMessages, vs), static_cast<void>(status = 1);
  s.picked.clear();
  s.pickedText.clear();
  for (int i = 0; i < std::clamp(n, 0, kMax); ++i) {
    const std::string label(strlib::Trimmed(chars.substr(static_cast<std::size_t>(i * kPickLength), kPickLength)));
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

void ShowMemberScf(int& status) {
  auto& s = memberScf;
  std::int32_t m = OpenMembers(s.member, "selected");
  if (m <= 0) return;
  bool firstMember = true, taken = false, addresses = false, names = false, types = false;
  int parVld = 1;
  std::int32_t r = -1, refAdr = -1;
  std::string refName;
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
    if (firstMember && nsel > 0) ScfSection(s.scf, m, s.picked[0]);
    firstMember = false;
    if (nsel > 0) s.scf.sectype = secTypes[0];
    const PositionArrays p = ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), m));
    for (std::size_t k = 0; k < nsel; ++k) {
      const std::size_t j = Match(p, k, false);
      if (j >= p.size()) continue;
      if (JointSide(p.txt[j])) parVld = -1;
      if (p.scf[j] < 1) continue;
      r = p.scf[j];
      if (!taken) {
        taken = true;
        refAdr = r;
        refName = secNames[k];
        continue;
      }
      if (r != refAdr && !addresses) {
        addresses = true;
        notika::MSGPUT("Selected Positions have different");
        notika::MSGADT(1, "SCF assignments.");
        notika::MSGUSE(1);
      }
      if (secNames[k] != refName && !names) {
        names = true;
        notika::MSGPUT("Selected Positions have different");
        notika::MSGADT(1, "Section names.");
        notika::MSGUSE(1);
        refName = secNames[k];
        if (secTypes[k] != s.scf.sectype && !types) {
          notika::MSGPUT("Selected Positions have");
          notika::MSGADT(1, "different Section Types.");
          notika::MSGPUT("Specify SCF for each");
          notika::MSGADT(1, "Section Type individually.");
          notika::MSGUSE(2);
          access::MEMEND();
          status = 1;
          return;
        }
      }
    }
  }
  access::MEMEND();
  int vs = 0;
  lorvix::XSVALD("ParVld", parVld, vs);
  if (vs == 0) lorvix::XSVALD("CrownVld", 1, vs);
  if (vs == 0) ShowScf(ScfCommand::Member, s.scf, r, vs);
  if (vs != 0) LorvixError(kMemberScfMessages, vs), status = 1;
}

void AssignMemberScf(int& status) {
  auto& s = memberScf;
  int vs = 0;
  ReadScf(ScfCommand::Member, s.scf, vs);
  if (vs != 0) return LorvixError(kMemberScfMessages, vs), static_cast<void>(status = 1);
  std::int32_t r = -1;
  if (!s.scf.global) {
    r = WriteScf(s.scf);
    if (r <= 0) return MemberScfDsError(status);
  }
  s.cache = PositionCache{};
  // A name that yields no member is told by the closing report.
  std::int32_t m = -1, opened = 0;
  access::MEMFST(s.member, opened);
  access::MEMNXT(m);
  std::int32_t members = 0;
  std::string name;
  const std::int32_t nsel = static_cast<std::int32_t>(s.picked.size());
  for (; m > 0; access::MEMNXT(m)) {
    name = dbx::GetText(dbx::Resolve("MEM.NAM"), m, 8);
    std::int32_t st = 0;
    auto edit = [&](PositionArrays& p) {
      for (std::size_t k = 0; k < s.picked.size(); ++k) {
        // The texts are written back as matched ("Element 12" as "Element-12").
        for (std::size_t j = 0; j < p.size(); ++j)
          if (std::fabs(p.val[j] - s.picked[k]) <= kPickTolerance && p.txt[j].substr(0, 7) == "Element" &&
              p.txt[j].size() > 7)
            p.txt[j][7] = '-';
        const std::size_t j = Match(p, k, true);
        if (j < p.size()) p.scf[j] = r;
      }
    };
    if (RewritePositions(m, s.cache, 0, edit, st) == Rewrite::Failed) {
      access::MEMEND();
      return MemberScfDsError(status);
    }
    ++members;
  }
  access::MEMEND();
  const std::int32_t positions = members * nsel;
  notika::MSGPUT(members == 0 ? "The Member" : "SCF Distribution assigned to");
  if (members == 0) {
    notika::MSGADT(1, Blank(s.member) ? "selected" : s.member);
    notika::MSGADT(1, "has no Fatigue check positions.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  notika::MSGADI(1, positions);
  if (members == 1) {
    notika::MSGADT(1, "Positions on Member");
    notika::MSGADT(1, name);
    notika::MSGADT(1, ".");
  } else {
    notika::MSGADT(1, "Positions on");
    notika::MSGADI(1, members);
    notika::MSGADT(1, "Members.");
  }
  notika::MSGUSE(0);
}

}  // namespace

void KCMSCF(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto& s = memberScf;
  if (act == "Ass+Fat+Mem+Upd" || act == "Ass+Fat+Mem+Sel+Upd") {
    s.member = act == "Ass+Fat+Mem+Upd" ? " Current" : " DEFAULT";
    int vs = 0;
    lorvix::XSPTXT("MemNam", s.member, vs);
    if (vs != 0) return MemberScfDsError(status);
    if (act == "Ass+Fat+Mem+Upd") List(status);
    return;
  }
  if (act == "Ass+Fat+Mem+Nam+Upd" || act == "Ass+Fat+Mem+Sho+Upd") {
    strlib::FText<8> name;
    int vs = 0;
    access::GTTXTR("MemNam", name.span(), vs);
    s.member = vs == 0 ? std::string(name.view()) : std::string(8, ' ');
    return List(status);
  }
  if (act == "Ass+Fat+Mem+Pos+Fil") {
    std::string chars;
    for (const auto& l : s.labels) chars += strlib::Padded(l, kPickLength);
    int vs = 0, stored = 0;
    lorvix::XSPTVC("PosNam", chars, kPickLength, static_cast<int>(s.labels.size()), stored, vs);
    if (vs != 0) LorvixError(kMemberScfMessages, vs), status = 1;
    return;
  }
  if (act == "Ass+Fat+Mem+Acc") return TakePicks(status);
  if (act == "Ass+Fat+Mem+SCF+Upd") return ShowMemberScf(status);
  if (act == "Ass+Fat+Mem+SCF+Acc") return AssignMemberScf(status);
  notika::MSGPUT("KCMSCF Action not implemented:");
  notika::MSGADT(1, act);
  notika::MSGUSE(1);
}

void MemberScfResetForTest() { memberScf = MemberScfState{}; }

}  // namespace kolvanter::modelling
