// The worker processes of a check run (see workers.h).
#include "kolvanter/src/runs/workers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/session/session.h"

namespace kolvanter::runs {

namespace {

// Only the first two characters decide, so a text that itself begins with "**" counts as an empty
// slot and is not sent.
bool HasText(const strlib::FText<16>& t) { return !(t.c[0] == '*' && t.c[1] == '*'); }

}  // namespace

// The order of the writes is the record's layout: WrkGetRowSlots reads the same items in the same
// order, so the two must change together.
void WrkPutRowSlots(WrkRecord& r, const rowstore::MemberRunContext& c, std::int32_t npos) {
  using Ctx = rowstore::MemberRunContext;
  for (int i = 1; i <= std::clamp(npos, 0, session::kMaxPositions); ++i) {
    const std::int32_t nres = c.nres[Ctx::Pos(i)];
    // The count goes out as it stands and only the copying is bounded; the reader clamps it the
    // same way and so expects the same number of values.
    const int k = std::clamp(nres, 0, session::kMaxResults);
    r.Int(nres);
    r.Raw(&c.resv[Ctx::Slot(1, i)], static_cast<std::size_t>(k) * sizeof(float));
    // Only the text slots that hold a text; the others are "**".
    std::int32_t texts = 0;
    for (int j = 1; j <= k; ++j) texts += HasText(c.rtxt[Ctx::Slot(j, i)]) ? 1 : 0;
    r.Int(texts);
    for (int j = 1; j <= k; ++j) {
      if (!HasText(c.rtxt[Ctx::Slot(j, i)])) continue;
      r.Int(j);
      r.Raw(c.rtxt[Ctx::Slot(j, i)].c.data(), 16);
    }
    // The outcome without its trailing blanks.
    const std::string_view pmsg = c.pmsg[Ctx::Pos(i)].view();
    // For an all-blank outcome find_last_not_of gives npos, and npos + 1 wraps to 0, so an empty
    // text is sent.
    r.Text(pmsg.substr(0, pmsg.find_last_not_of(' ') + 1));
    r.Real(c.ufpos[Ctx::Pos(i)]);
  }
}

bool WrkGetRowSlots(WrkReader& in, rowstore::MemberRunContext& c, std::int32_t npos) {
  const strlib::FText<16> none("**");
  for (int i = 1; i <= std::clamp(npos, 0, session::kMaxPositions); ++i) {
    c.Nres(i) = in.Int();
    const int k = std::clamp(c.Nres(i), 0, session::kMaxResults);
    in.Raw(&c.Resv(1, i), static_cast<std::size_t>(k) * sizeof(float));
    // Slots beyond the count keep what the context held before.
    for (int j = 1; j <= k; ++j) c.Rtxt(j, i) = none;
    const std::int32_t texts = in.Int();
    for (std::int32_t t = 0; t < texts && in.ok(); ++t) {
      const std::int32_t j = in.Int();
      // The slot number comes from the record, so it is checked before it indexes the context.
      if (j < 1 || j > k) {
        in.Refuse();
        return false;
      }
      in.Raw(c.Rtxt(j, i).c.data(), 16);
    }
    c.Pmsg(i).assign(in.Text());
    c.Ufpos(i) = in.Real();
  }
  return in.ok();
}

std::vector<std::int32_t> WrkObjects(void (*next)(std::int32_t&)) {
  std::vector<std::int32_t> objects;
  for (;;) {
    // Set afresh for each call, so a NEXT that leaves it untouched ends the loop.
    std::int32_t rec = -1;
    next(rec);
    if (rec <= 0) return objects;
    objects.push_back(rec);
  }
}

// MEMBERS is held by reference and must outlive the function returned. Each call overwrites the
// one name buffer, which copies of the function share, so a view lasts only until the next call.
std::function<std::string_view(std::int32_t)> WrkMemberNames(const std::vector<std::int32_t>& members) {
  auto name = std::make_shared<strlib::FText<8>>();
  return [&members, name](std::int32_t i) {
    strlib::FText<8> j1, j2;
    access::GTMNAM(members[static_cast<std::size_t>(i)], name->span(), j1.span(), j2.span());
    return name->view();
  };
}

WrkEnd WrkRun(const WrkPlan& plan) {
  session::WrkPlan p = plan;
  p.replay = [&plan](char kind, WrkReader& in) {
    if (kind != 'L') return plan.replay(kind, in);
    const std::int32_t irun = in.Int();
    const std::string_view entry = in.Text();
    // An entry the database could not take stops the run at its object,
    // as it would in one process.
    return !in.ok() || RunListPut(irun, entry);
  };
  return session::WrkRun(p);
}

}  // namespace kolvanter::runs
