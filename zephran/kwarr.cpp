// The allocation of the wind module's model and run arrays, their clearing
// and the fill routines.
#include <algorithm>
#include <functional>
#include <string>

#include "startup/msg/notika.h"
#include "zephran/kwcomn.h"

namespace zephran {

namespace {

// The module has one state object, and the routines below size, fill and release its arrays in
// place. The counts they size from (NNODE, NMEMB, NSTAT and so on) must therefore be set before an
// allocation routine is called.
WindState& W() { return windState; }

// The report of a failed allocation in ROUTINE.
int AllocationFailed(std::string_view routine) {
  notika::MSGPUT("/" + std::string(routine) + "/ ERROR IN MEMORY ALLOCATION");
  notika::MSGPUT(" ");
  notika::MSGUSE(2);
  // The single failure status of the KWARR routines. KeepAppliedScfs hands it on, and it becomes
  // the result of the analysis when the run itself ended with 0.
  return -99;
}

// One array of an allocation group: its allocation from the current sizes.
using Step = std::function<bool()>;

// Builds the step without running it. The array is held by reference, but the sizes are copied
// here, so a count changed after the step list is built has no effect on it. Extents not given
// count as 1. NAME is held as a view and must outlive the step, as the literals used here do.
template <class T>
Step A(WArray<T>& a, std::string_view name, int n1, int n2 = 1, int n3 = 1, int n4 = 1, int lo = 1) {
  return [&a, name, n1, n2, n3, n4, lo] { return WAllocate(a, name, {n1, n2, n3, n4}, lo); };
}

template <class T>
void Release(std::initializer_list<WArray<T>*> arrays) {
  for (WArray<T>* a : arrays) a->release();
}

// Allocates the arrays of a group in order, all of them released first.
bool Group(const std::vector<Step>& steps, const std::function<void()>& release) {
  // Releasing the whole group first means old and new storage are not held together, but the old
  // contents are gone even when an allocation then fails.
  release();
  // Stops at the first step that fails: arrays before it stay allocated, and those after it stay
  // released. Nothing is rolled back, so after a failure the group is not fit for use.
  return std::all_of(steps.begin(), steps.end(), [](const Step& s) { return s(); });
}

// Clears the elements but keeps the extents; an array without elements is left as it is.
template <class T>
void Zero(WArray<T>& a) {
  std::fill(a.v.begin(), a.v.end(), T{});
}

}  // namespace

// Assigns over the object instead of replacing it, so references to windState stay valid while its
// counts and arrays go back to their defaults.
void KwcomnResetForTest() { windState = WindState{}; }

// Three groups in turn, split by element type. A failure returns at once: later groups are not
// touched and still have the sizes of an earlier call, and KWINIT is not run.
int KWARR1() {
  WindState& w = W();
  // Three entries for each direction, with room for at least kMaxDirs of them even when NWDIRF is
  // smaller or still 0.
  const int nwdlc = 3 * std::max(w.NWDIRF, kMaxDirs);
  const bool ints = Group(
      {A(w.iainod, "iainod", w.NNODE), A(w.ianode, "ianode", w.NNODE), A(w.iasnod, "iasnod", w.NNODE, 2),
       A(w.iaelem, "iaelem", 4, w.NBEAM), A(w.iaiemb, "iaiemb", w.NMEMB), A(w.iamemb, "iamemb", w.NMEMB),
       A(w.iaxmem, "iaxmem", w.NMEMB), A(w.iasmem, "iasmem", w.NMEMB), A(w.iamtop, "iamtop", 5, w.NMEMB),
       A(w.iawdof, "iawdof", std::max(w.NDOF3, 0) + 1, 2, 1, 1, 0), A(w.iamode, "iamode", w.NMODLS),
       A(w.iabcnd, "iabcnd", w.NBNDCD), A(w.iabcfx, "iabcfx", 6, w.NBNDCD), A(w.iabcan, "iabcan", w.NNODE),
       A(w.iabcsc, "iabcsc", w.NNODE), A(w.iabrjt, "iabrjt", 2, w.NBRAC), A(w.iabrmb, "iabrmb", w.NBRAC),
       A(w.iavfxn, "iavfxn", 3, w.NMEMB), A(w.iavfxm, "iavfxm", w.NMEMB), A(w.iavdmm, "iavdmm", w.NVMEMB),
       A(w.iavdmn, "iavdmn", 2, w.NVMEMB), A(w.iajmem, "iajmem", 3, w.NNODE), A(w.iajmls, "iajmls", w.NJMEM),
       A(w.iaajnt, "iaajnt", w.NNODE), A(w.iawdlc, "iawdlc", nwdlc)},
      [&] {
        // This list has to name the same arrays as the steps above; one left out would still hold
        // its old storage while the others are being allocated.
        Release<std::int32_t>({&w.iainod, &w.ianode, &w.iasnod, &w.iaelem, &w.iaiemb, &w.iamemb, &w.iaxmem,
                               &w.iasmem, &w.iamtop, &w.iawdof, &w.iamode, &w.iabcnd, &w.iabcfx, &w.iabcan,
                               &w.iabcsc, &w.iabrjt, &w.iabrmb, &w.iavfxn, &w.iavfxm, &w.iavdmm, &w.iavdmn,
                               &w.iajmem, &w.iajmls, &w.iaajnt, &w.iawdlc});
      });
  if (!ints) return AllocationFailed("KWARR1");
  // The member force arrays grow fastest: with 1000 members and 50 states, rafsta alone takes 12 x
  // 1000 x 50 = 600,000 reals.
  const bool reals = Group(
      {A(w.racord, "racord", 3, w.NNODE), A(w.rawsnd, "rawsnd", 3, w.NDOF3), A(w.rafreq, "rafreq", w.NMODDM),
       A(w.ramode, "ramode", w.NDOF6, w.NMODDM), A(w.rasect, "rasect", 8, w.NMEMB),
       A(w.rawsdp, "rawsdp", w.NDOF3, w.NSTAT), A(w.rawslc, "rawslc", 13, w.NSTAT),
       A(w.rawslp, "rawslp", 6, w.NSTAT), A(w.ravdim, "ravdim", 3, w.NVMEMB), A(w.ravfxv, "ravfxv", 4, w.NMEMB),
       A(w.rafsta, "rafsta", 12, w.NMEMB, w.NSTAT), A(w.rafmod, "rafmod", 12, w.NMEMB, w.NMODDM),
       A(w.rabscf, "rabscf", 10, w.NNODE, 4), A(w.rabrsc, "rabrsc", 8, w.NBRAC), A(w.rawsdr, "rawsdr", 3, w.NSTAT),
       A(w.rawsnl, "rawsnl", 3, w.NNODE, w.NSTAT), A(w.rawsnm, "rawsnm", 3, w.NNODE, w.NSTAT)},
      [&] {
        Release<float>({&w.racord, &w.rawsnd, &w.rafreq, &w.ramode, &w.rasect, &w.rawsdp, &w.rawslc, &w.rawslp,
                        &w.ravdim, &w.ravfxv, &w.rafsta, &w.rafmod, &w.rabscf, &w.rabrsc, &w.rawsdr, &w.rawsnl,
                        &w.rawsnm});
      });
  if (!reals) return AllocationFailed("KWARR1");
  // iabrsn is a text array in spite of its prefix, which is why it is allocated here and not among
  // the integers.
  const bool texts = Group({A(w.iabrsn, "iabrsn", w.NBRAC), A(w.cabrjt, "cabrjt", w.NBRAC),
                            A(w.cabcsn, "cabcsn", w.NNODE)},
                           [&] {
                             w.iabrsn.release();
                             w.cabrjt.release();
                             w.cabcsn.release();
                           });
  if (!texts) return AllocationFailed("KWARR1");
  // Comes after all three groups, since it walks the arrays at the extents just allocated.
  KWINIT();
  return 0;
}

// Called again on a filled model, this wipes the arrays listed but leaves others, such as racord,
// rafsta, rafmod and iasmem, with their old values.
void KWINIT() {
  WindState& w = W();
  // Value-initialised by the allocation: integers and reals 0, texts blank.
  // The arrays that their fillers write first are left as they are.
  for (IArray* a : {&w.iainod, &w.ianode, &w.iasnod, &w.iaelem, &w.iaiemb, &w.iamemb, &w.iaxmem, &w.iamtop,
                    &w.iawdof, &w.iabcnd, &w.iabcfx, &w.iabcan, &w.iabcsc, &w.iabrjt, &w.iabrmb, &w.iavfxn,
                    &w.iavfxm, &w.iavdmm, &w.iavdmn, &w.iajmem, &w.iajmls, &w.iawdlc})
    Zero(*a);
  for (RArray* a : {&w.rafreq, &w.ramode, &w.rasect, &w.rawslc, &w.ravfxv, &w.rabscf, &w.rabrsc, &w.rawsdr,
                    &w.rawsnl, &w.rawsnm})
    Zero(*a);
  for (auto& t : w.iabrsn.v) t.assign("");
  for (auto& t : w.cabrjt.v) t.assign("");
  for (auto& t : w.cabcsn.v) t.assign("");
  // Each mode starts out mapped to itself: an extent of 4 gives 1, 2, 3, 4.
  for (int k = 1; k <= w.iamode.extent(0); ++k) w.iamode(k) = k;
}

// NCONN is set before the allocation and keeps COUNT even if that fails. NMODA1 must already be
// current; AnalyseWindFatigue sets it to NMODA + 1 beforehand. A new call drops the applied SCFs
// kept from the previous run.
int KWARR2(int count) {
  WindState& w = W();
  w.NCONN = count;
  const bool ok = Group(
      {A(w.iacon, "iacon", 5, count), A(w.iacnod, "iacnod", w.NNODE), A(w.raplnd, "raplnd", w.NPLAN, w.NNODE, 3),
       A(w.rampar, "rampar", 3, w.NMODA), A(w.ramfrq, "ramfrq", w.NMODA), A(w.ramhsp, "ramhsp", w.NMODA, 16, 6),
       A(w.ramst1, "ramst1", w.NMODA1), A(w.ramsws, "ramsws", w.NMODA1, w.NWSPD, 8, 2),
       A(w.rawsp8, "rawsp8", w.NWSPD, 8, 2), A(w.rawsp1, "rawsp1", w.NWSPD), A(w.ramod1, "ramod1", w.NMODA),
       A(w.ramws3, "ramws3", w.NMODA, w.NWSPD, 3), A(w.rawsp3, "rawsp3", w.NWSPD, 3),
       A(w.rawsq3, "rawsq3", w.NWSPD, 3), A(w.rawsp2, "rawsp2", w.NWSPD),
       A(w.rahsws, "rahsws", 16, 3, w.NWSPD, w.NMODA), A(w.rahs7w, "rahs7w", 7, 16, 3, w.NWSPD),
       A(w.iacbrj, "iacbrj", 3, count), A(w.racscf, "racscf", 8, count), A(w.cacjty, "cacjty", count),
       A(w.cacsct, "cacsct", count), A(w.cacsnc, "cacsnc", count)},
      [&] {
        Release<std::int32_t>({&w.iacon, &w.iacnod, &w.iacbrj});
        Release<float>({&w.raplnd, &w.rampar, &w.ramfrq, &w.ramhsp, &w.ramst1, &w.ramsws, &w.rawsp8, &w.rawsp1,
                        &w.ramod1, &w.ramws3, &w.rawsp3, &w.rawsq3, &w.rawsp2, &w.rahsws, &w.rahs7w, &w.racscf});
        w.cacjty.release();
        w.cacsct.release();
        w.cacsnc.release();
      });
  return ok ? 0 : AllocationFailed("KWARR2");
}

// Two sets of the same shape. Unlike KWARR2, COUNT is not stored in the state, so the caller has
// to keep it.
int KWARR3(int count) {
  WindState& w = W();
  const bool ok = Group({A(w.iabuf1, "iabuf1", 5, count), A(w.iabuf2, "iabuf2", 5, count),
                         A(w.rabuf1, "rabuf1", count), A(w.rabuf2, "rabuf2", count),
                         A(w.rabhs1, "rabhs1", 16, count), A(w.rabhs2, "rabhs2", 16, count)},
                        [&] {
                          Release<std::int32_t>({&w.iabuf1, &w.iabuf2});
                          Release<float>({&w.rabuf1, &w.rabuf2, &w.rabhs1, &w.rabhs2});
                        });
  return ok ? 0 : AllocationFailed("KWARR3");
}

// Memory rises steeply with COUNT: the real arrays take 1220 values for each unit, 400 of them in
// ravhs1 (16 x 5 x 5), so a COUNT of 1000 needs 1,220,000 reals.
int KWARR4(int count) {
  WindState& w = W();
  const bool ok = Group(
      {A(w.iavor1, "iavor1", 7, count), A(w.iavor2, "iavor2", 7, count), A(w.iavor3, "iavor3", 8, count),
       A(w.iavor4, "iavor4", 8, count), A(w.ravor1, "ravor1", count), A(w.ravor2, "ravor2", count),
       A(w.ravor3, "ravor3", count), A(w.ravor4, "ravor4", count), A(w.ravhs1, "ravhs1", 16, 5, 5, count),
       A(w.ravhs2, "ravhs2", 8, 5, 5, count), A(w.ravhs3, "ravhs3", 16, 5, 5, count),
       A(w.ravhs4, "ravhs4", 8, 5, 5, count), A(w.ravhs5, "ravhs5", 16, count), A(w.iavor5, "iavor5", count)},
      [&] {
        Release<std::int32_t>({&w.iavor1, &w.iavor2, &w.iavor3, &w.iavor4, &w.iavor5});
        Release<float>({&w.ravor1, &w.ravor2, &w.ravor3, &w.ravor4, &w.ravhs1, &w.ravhs2, &w.ravhs3, &w.ravhs4,
                        &w.ravhs5});
      });
  return ok ? 0 : AllocationFailed("KWARR4");
}

// Each unit of COUNT takes 7 integers and 401 reals, 400 of them in racom2.
int KWARR5(int count) {
  WindState& w = W();
  const bool ok = Group({A(w.iacom1, "iacom1", 7, count), A(w.racom1, "racom1", count),
                         A(w.racom2, "racom2", 16, 5, 5, count)},
                        [&] {
                          w.iacom1.release();
                          Release<float>({&w.racom1, &w.racom2});
                        });
  return ok ? 0 : AllocationFailed("KWARR5");
}

void KWFILI(std::span<std::int32_t> array, int n, std::int32_t value) {
  // Must precede the cast below: a negative N would turn into a huge unsigned number, and the
  // minimum would then fill the whole array.
  if (n < 1) return;
  // N is cut to the array's size: N = 10 on 6 elements writes 6, and N = 4 leaves the last two
  // alone.
  std::fill_n(array.begin(), std::min(static_cast<std::size_t>(n), array.size()), value);
}
void KWFILR(std::span<float> array, int n, float value) {
  // The same guard as in KWFILI, for zero and negative N.
  if (n < 1) return;
  std::fill_n(array.begin(), std::min(static_cast<std::size_t>(n), array.size()), value);
}
// A second name for KWFILI, with the same limits on N.
void KWFILL(std::span<std::int32_t> array, int n, std::int32_t value) { KWFILI(array, n, value); }

}  // namespace zephran
