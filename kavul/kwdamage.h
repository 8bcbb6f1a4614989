// Internal to the analysis.  The buffeting damage run (DAMAGE) in three
// parts that share what is declared here:
// - the direction run (kwdamage.cpp): the checks of the run's directions,
//   its working arrays, and per direction the wind state, the joint entry
//   of the list, the walk of the joints and the direction's damage table;
//   after the last direction the tables over all directions, the fatigue
//   lives and the worst damages;
// - the joint walk (kwdwalk.cpp): the evaluation of one analysis joint in
//   a direction, over its planes, braces and hot spots down to the damage
//   of every hot spot, and the booking of each connection evaluated;
// - the worker glue (kwdwork.cpp): the joints of a direction over the
//   worker processes, what a worker hands to the run's process in place of
//   what the one process would have written or booked, and how the run's
//   process takes it.
//
// Invariants of a direction's walk:
// - connections are numbered (NCEVAL) in the order of the joints, in
//   whichever process a joint was evaluated, and booked only by the run's
//   process;
// - the walk ends at the first joint whose evaluation does not end in
//   KwJointEnd::Next, or when the run has evaluated as many connections as
//   it holds (KwWalk::limit, with the direction it was reached in);
// - the life consumed at a hot spot in the direction is booked
//   (KwBookDirectionLife) in the process that evaluated it and, from a
//   worker, in the run's process.
#pragma once

#include <array>
#include <functional>

namespace kavul {

// The walk of one wind direction over the analysis joints: what the
// evaluation of a joint takes from the direction and what it ends with.
struct KwWalk {
  int ncon = 0, jo = 0, pos = 0, side = 0;
  int& status;
  bool limit = false;
  int limitDirection = 0;
};

// How the evaluation of a joint ends: on to the next joint; the run
// returns with its status; the run returns after the release of its
// arrays (a single brace that is not in the analysis plane).
enum class KwJointEnd : int { Next = 0, Return = 1, Released = 2 };


// ---- the joint walk ---------------------------------------------------------------------
// The evaluation of analysis joint J (1 ... NJCHK) in the walk W.
KwJointEnd KwWalkJoint(KwWalk& w, int j);
// The modal forms the walk's first hot spot makes (KWMCOH), made before
// the walk over THREADS threads of this process: the workers of the walk
// then take them over made rather than each making them all again.
// BESIDE, where given, runs once in this thread meanwhile (or alone where
// no form is to be made).
void KwFormsAhead(int threads, const std::function<void()>& beside = {});
// The joints FROM ... NJCHK of the walk W in this process.
KwJointEnd KwJointsHere(KwWalk& w, int from);
// The node of analysis joint J (1 ... NJCHK), 0 when none.
int KwJointNode(int j);
// The lines of a run that has evaluated as many connections (NCON) as it
// holds.
void KwLimitLines(int ncon);
// The next connection evaluated, from joint N to OTHER in PLANE with the
// damages V(1 ... 16) of its hot spots: its damages summed over the
// directions, the table of the direction and, in the last direction, the
// table over all directions.
void KwBookConnection(int n, int other, int plane, const std::array<float, 17>& v);
// Connection E (joint N, other-end node OTHER, PLANE) over all directions
// of the run: its largest summed hot-spot damage with position and side,
// and its summed damages made relative to it.
void KwBookOverDirections(int e, int n, int other, int plane);

// ---- the worker glue --------------------------------------------------------------------
// The joints of the walk W over the worker processes of the run, or in this
// process when there is one worker or the run dumps its hot-spot stresses
// (the dump counts its lines over the run and stops at a limit).
KwJointEnd KwJoints(KwWalk& w);
// The wind states of the hot spot in hand (KWDWST) and the booking of the
// life it consumed in the direction; STATUS KWDWST's.
void KwHotSpotStates(int& status);
// A connection evaluated (see KwBookConnection): booked here, or handed by
// a worker to the run's process.
void KwBook(int n, int other, int plane, const std::array<float, 17>& v);
// Whether the run has evaluated as many connections as it holds (told,
// and the walk ends); a worker, which does not know the run's count, hands
// the question to the run's process.
bool KwLimitReached(KwWalk& w);

}  // namespace kavul
