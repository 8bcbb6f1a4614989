// Internal to the checks library: how a member check runs the yield,
// stability and hydrostatic sub-checks of a section type and keeps, per
// position, the governing one in the 24 slots of the member layout.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

// The private result arrays of the sub-checks, kept from call to call: a
// fresh set is some 330 kB to clear for every member and load case, of
// which a sub-check touches only the positions it is given.  USED is the
// count of positions that may differ from a fresh set.
struct SubCheckSlot {
  std::unique_ptr<rowstore::MemberRunContext> arrays;
  std::int32_t used = 0;
  bool busy = false;
};
struct SubCheckArea {
  std::array<SubCheckSlot, 2> slot;  // the yield and the hydrostatic sub-check
};
inline SubCheckArea subCheckArea;
inline void SubCheckResetForTest() { subCheckArea = SubCheckArea{}; }

// A private set of result arrays with the caller's inputs, as the driver
// hands them to a check: a kept set of the area, put back as it was fresh
// at its first positions(), or a set of its own when every kept one is in
// use.  The arrays are the kept set's again when this goes.
class SubCheckArrays {
 public:
  explicit SubCheckArrays(const rowstore::MemberRunContext& c) {
    for (SubCheckSlot& s : subCheckArea.slot)
      if (!s.busy) {
        slot_ = &s;
        break;
      }
    if (slot_ != nullptr) {
      slot_->busy = true;
      if (!slot_->arrays) {
        slot_->arrays = std::make_unique<rowstore::MemberRunContext>();
        slot_->arrays->ResetTexts(session::kMaxPositions);
      }
      p_ = slot_->arrays.get();
    } else {
      own_ = std::make_unique<rowstore::MemberRunContext>();
      p_ = own_.get();
    }
    given_ = std::clamp(c.npos, 0, session::kMaxPositions);
    n_ = slot_ != nullptr ? std::max(slot_->used, given_) : session::kMaxPositions;
    Fill(c);
  }
  ~SubCheckArrays() {
    if (slot_ == nullptr) return;
    slot_->used = std::max(given_, std::clamp(p_->npos, 0, session::kMaxPositions));
    slot_->busy = false;
  }
  SubCheckArrays(const SubCheckArrays&) = delete;
  SubCheckArrays& operator=(const SubCheckArrays&) = delete;

  rowstore::MemberRunContext* operator->() const { return p_; }
  rowstore::MemberRunContext& operator*() const { return *p_; }
  rowstore::MemberRunContext* get() const { return p_; }
  // The positions whose arrays were set up from the caller's; beyond them
  // the arrays are as fresh.
  std::size_t positions() const { return static_cast<std::size_t>(n_); }

 private:
  void Fill(const rowstore::MemberRunContext& c) {
    rowstore::MemberRunContext& p = *p_;
    p.imem = c.imem;
    p.icpx = c.icpx;
    p.ires = c.ires;
    p.npos = c.npos;
    p.iext = c.iext;
    p.mtxt = c.mtxt;
    p.mdat = c.mdat;
    p.limsta = c.limsta;
    p.faclim = c.faclim;
    p.nphase = c.nphase;
    p.resfac = c.resfac;
    p.stypm = c.stypm;
    p.iphase = c.iphase;
    const std::size_t n = positions(), slots = n * static_cast<std::size_t>(session::kMaxResults);
    std::copy_n(c.pmsg.begin(), n, p.pmsg.begin());
    std::fill_n(p.resv.begin(), slots, 0.0f);
    p.ResetTexts(n_);
    std::fill_n(p.nres.begin(), n, 0);
    std::fill_n(p.ufpos.begin(), n, 0.0f);
    p.ipf.fill(0);
    p.iworst = 0;
    p.ufmax = 0.0f;
    p.status = 0;
  }

  SubCheckSlot* slot_ = nullptr;
  std::unique_ptr<rowstore::MemberRunContext> own_;
  rowstore::MemberRunContext* p_ = nullptr;
  std::int32_t given_ = 0, n_ = 0;
};

enum class SubCheck { Stability, Yield, Hydrostatic };

// The yield check YIELD into private arrays, the stability check STAB into
// the caller's, and HYDRO (none: no hydrostatic sub-check) into private
// arrays when a position lies below the water plane; then per position the
// governing one (stability before yield before hydrostatic on ties), its
// tag as the outcome text and MAP(sub, its slots, C, the 24 slots) as the
// row.  A stability failure by the Euler stress keeps -99 and the outcome
// texts; its rows are shown in the member layout all the same, by the
// stability column, so that the headings fit the values.
template <class Map>
void MemberSubChecks(rowstore::MemberRunContext& c, runs::CheckRoutine yield, runs::CheckRoutine stab,
                     runs::CheckRoutine hydro, Map map) {
  c.ufmax = 0.0f;
  std::fill(c.ufpos.begin(), c.ufpos.end(), 0.0f);
  for (int i = 1; i <= c.npos; ++i)
    for (int j = 1; j <= session::kMaxResults; ++j) c.Resv(j, i) = 0.0f;

  SubCheckArrays yld(c);
  if (yield != nullptr) yield(*yld);
  std::copy_n(yld->pmsg.begin(), yld.positions(), c.pmsg.begin());
  if (stab != nullptr) stab(c);
  SubCheckArrays hyd(c);
  bool wet = false;
  for (int i = 1; i <= c.npos; ++i) wet = wet || stress::kvwpre.hpres[static_cast<std::size_t>(i - 1)] > 0.0f;
  if (wet && hydro != nullptr) hydro(*hyd);
  // A sub-check that cannot check the member (it has said why) leaves no row.
  if (c.status == 0 && yld->status != 0) c.status = yld->status;
  if (c.status == 0 && hyd->status != 0) c.status = hyd->status;

  const bool euler = std::lround(c.ufmax) == -99;
  if (!euler) {
    if (rowstore::UsageGoverns(yld->ufmax, c.ufmax)) {
      c.ufmax = yld->ufmax;
      c.iworst = yld->iworst;
    }
    if (rowstore::UsageGoverns(hyd->ufmax, c.ufmax)) {
      c.ufmax = hyd->ufmax;
      c.iworst = hyd->iworst;
    }
  }
  float v[session::kMaxResults], row[24];
  for (int i = 1; i <= c.npos; ++i) {
    SubCheck sub = SubCheck::Stability;
    const rowstore::MemberRunContext* src = &c;
    std::string label = "    Stab";
    if (!euler) {
      if (yld->Ufpos(i) > c.Ufpos(i)) {
        sub = SubCheck::Yield;
        src = yld.get();
        c.Ufpos(i) = yld->Ufpos(i);
        c.Iphase(i) = yld->Iphase(i);
        label = "    Yld ";
      }
      if (hyd->Ufpos(i) > c.Ufpos(i)) {
        sub = SubCheck::Hydrostatic;
        src = hyd.get();
        c.Ufpos(i) = hyd->Ufpos(i);
        c.Iphase(i) = hyd->Iphase(i);
        label = "    Hydr";
      }
      if (c.Ufpos(i) > 1.0f) label.replace(0, 3, "*Fa");
      c.Pmsg(i).assign(label);
    }
    for (int j = 1; j <= session::kMaxResults; ++j) v[j - 1] = src->resv[rowstore::MemberRunContext::Slot(j, i)];
    for (int j = 1; j <= session::kMaxResults; ++j) c.Resv(j, i) = 0.0f;
    map(sub, v, c, row);
    for (int j = 1; j <= 24; ++j) c.Resv(j, i) = row[j - 1];
    c.Nres(i) = 24;
  }
  for (int j = 1; j <= 24; ++j) {
    c.Ipf(1, j) = (j - 1) / 8 + 1;
    c.Ipf(2, j) = (j - 1) % 8 + 1;
  }
}

}  // namespace kolvanter::checks
