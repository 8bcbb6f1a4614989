// The worker processes of a run, as the runs library's drivers use them:
// the member and joint drivers and the fatigue run's member driver.  The
// processes, claims, pipes and records are the session layer's
// (session/wrkproc.h, whose notes say what a worker does and how its
// records come back); this module adds what belongs to the runs: the
// entries of the run's message list a worker made (kind 'L'), the result
// slots of a row, and the objects and names of a run over the model's
// members or joints.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "kolvanter/src/session/wrkproc.h"

namespace kolvanter::rowstore {
struct MemberRunContext;
}

namespace kolvanter::runs {

using session::WrkCurrent;
using session::WrkEnd;
using session::WrkImagePut;
using session::WrkImageTake;
using session::WrkInWorker;
using session::WrkReader;
using session::WrkRecord;
using session::WrkRows;
using session::WrkWorkers;

// What a run hands to its workers (session::WrkPlan); its REPLAY is not
// asked about the entries of the run's message list.
struct WrkPlan : session::WrkPlan {};

// The result slots of positions 1 to NPOS of a row in context C, as the
// row writer reads them: per position the count of values, the values, the
// slots that hold a text with their texts, the outcome and the usage.
// WrkGetRowSlots puts them back, the other text slots "**"; false when the
// record does not hold them whole.
void WrkPutRowSlots(WrkRecord& r, const rowstore::MemberRunContext& c, std::int32_t npos);
bool WrkGetRowSlots(WrkReader& in, rowstore::MemberRunContext& c, std::int32_t npos);

// A driver's REPLAY of its events by EVENT, where only a full database
// (FULL set) ends the run at an event: an event that ends it otherwise did
// not hold what it should, and the record is refused.
// EVENT is kept as it is, so that each event costs one call through the
// plan's REPLAY, not a second one through a function object of its own.
template <class Event>
std::function<bool(char, WrkReader&)> WrkReplayTillFull(Event event, const bool& full) {
  return [event = std::move(event), &full](char kind, WrkReader& in) {
    const bool going = event(kind, in);
    if (!going && !full) in.Refuse();
    return going;
  };
}

// The objects of a run in their order: the records NEXT gives (an
// iterator of the access layer, MEMNXT or JNTNXT) until it gives none.
std::vector<std::int32_t> WrkObjects(void (*next)(std::int32_t&));

// The name of each object of a run over MEMBERS (member records), for
// the plan's NAME.
std::function<std::string_view(std::int32_t)> WrkMemberNames(const std::vector<std::int32_t>& members);

// The run of PLAN over its workers (session::WrkRun), the entries of the
// run's message list a worker made put into the list in turn.  Does not
// return when a worker met a fatal error: the run's process ends through
// the fatal exit.
WrkEnd WrkRun(const WrkPlan& plan);

}  // namespace kolvanter::runs
