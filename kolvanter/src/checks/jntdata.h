// The data of the joint under a punching check: the stored end forces of
// the joint's members for one load case (kvjntf), the brace forces turned
// into each brace's plane at one phase (kvjbal), and the routines that
// fill and read them.
//
// A force vector holds N, Qy, Qz, Mx, My, Mz in the member's local axes;
// after ROTFRC component 5 is the in-plane and 6 the out-of-plane bending
// moment.  Brace lists run over the joint's braces with one joint-type
// code each: 1 the brace under check, 2 and 3 its near braces (same plane,
// same side of the chord), 4 far braces (same plane, opposite side), 0
// any other.  Angles are in radians.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kolvanter/src/checks/joint.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::checks {

inline constexpr std::int32_t kJntPhases = 12;

// One member's end at the joint and its end forces for one load case, as
// JNTPHS read them: END the member's end at the joint with ENDERR the
// status of finding it, READ the status of the force read.
struct JntMemberForces {
  std::int32_t end = 0, endErr = 0, read = 0, icpx = 0;
  std::array<float, 6> stat{}, dyn1{}, dyn2{};
};

// Where JNTPHS reads a member's end forces at the joint: END and ENDERR
// as for the forces, the member's check positions (the end itself when it
// has none), their elements and element coordinates.  The same for every
// load case.
struct JntMemberPlace {
  std::int32_t end = 0, endErr = 0;
  std::vector<float> pos;
  std::vector<std::int32_t> ielem;
  std::vector<float> xi;
};

// The end forces read at the joint in hand, by key (member and load
// case): an open table of keys whose entries are emptied for the next
// joint by a new generation, so that they are not allocated and freed one
// by one.  The forces lie apart from the keys, in the order they were
// made: a joint's braces ask for them in that order (so that the entry
// after the last one asked for is tried first), and the keys stay few
// bytes each where the forces are many.  An entry found or made stays
// where it is until the next one is made.
class JntReadForces {
 public:
  // The entry of KEY; FOUND whether it was there before (a new one holds
  // nothing yet).
  JntMemberForces& Get(std::uint64_t key, bool& found) {
    if (next_ < keys_.size() && keys_[next_] == key) {
      found = true;
      return values_[next_++];
    }
    if (2 * (values_.size() + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key, mask);; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.gen != gen_) {
        s = Slot{key, gen_, static_cast<std::uint32_t>(values_.size())};
        keys_.push_back(key);
        values_.emplace_back();
        next_ = values_.size();
        found = false;
        return values_.back();
      }
      if (s.key == key) {
        found = true;
        next_ = std::size_t{s.at} + 1;
        return values_[s.at];
      }
    }
  }
  void Clear() {
    keys_.clear();
    values_.clear();
    next_ = 0;
    if (++gen_ != 0) return;
    // The generations went round: every entry is made empty again.
    for (Slot& s : slots_) s.gen = 0;
    gen_ = 1;
  }
  std::size_t size() const { return values_.size(); }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t gen = 0;  // the entry is the table's when it is gen_
    std::uint32_t at = 0;   // its forces in values_
  };
  static std::size_t Home(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  // Twice the keys' room, each key put again where the new size homes it.
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    const std::uint32_t live = gen_;
    gen_ = 1;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.gen != live) continue;
      std::size_t i = Home(s.key, mask);
      while (slots_[i].gen == gen_) i = (i + 1) & mask;
      slots_[i] = Slot{s.key, gen_, s.at};
    }
  }

  std::vector<Slot> slots_;  // a power of two of them
  std::uint32_t gen_ = 1;
  std::vector<std::uint64_t> keys_;  // each entry's, in the order made
  std::vector<JntMemberForces> values_;
  std::size_t next_ = 0;  // the entry after the last one asked for
};

// The end forces of the current joint's members for one load case.  The
// member list grows with the count the caller passes (the braces and the
// chord members); the phase angles stay for a run.  The forces read at
// one joint are kept, by member and load case, and the places of its
// members by member, until another joint or a first call: the joint check
// asks for the same members' forces once per brace.
struct Kvjntf {
  std::int32_t nphase = 0;
  std::array<float, kJntPhases> phases{};
  std::int32_t kind = 0;  // 0 plain, 1 complex, 2 static plus complex, 3 static +- amplitude
  std::vector<std::int32_t> members;
  std::vector<std::array<float, 6>> stat, dyn1, dyn2;
  std::int32_t readJoint = 0;
  JntReadForces read;
  // The places of the joint's members, kept with their forces.
  std::unordered_map<std::int32_t, JntMemberPlace> places;
};
inline Kvjntf kvjntf;

// The braces' forces in their planes at one phase, by brace index, with
// the sense flags of their moments.
struct Kvjbal {
  std::array<float, session::kMaxJointMembers> inPlane{}, outPlane{}, axial{};
  std::array<char, session::kMaxJointMembers> ipFlag{}, opFlag{};
};
inline Kvjbal kvjbal;

void KvjntfResetForTest();

// The chord members of joint JNT with the end number of each at it, CH1's
// element length at the joint and that plus CH2's.
void CJACRC(std::int32_t jnt, std::int32_t& ch1, std::int32_t& end1, std::int32_t& ch2,
            std::int32_t& end2, float& seg1, float& segsum);
// The end forces at joint JNT of the members for load case LCASE into
// kvjntf; FIRST reads "PHASE ANGLES" and is cleared.  STATUS 0 when
// every member was read.
void JNTPHS(std::int32_t jnt, std::int32_t lcase, std::int32_t n,
            std::span<const std::int32_t> members, bool& first, std::int32_t& status);
// The stored end force of MEMBER at phase index PHASE (1-based); FORCES
// untouched when the member is not stored.
void BRCPHF(std::int32_t member, std::int32_t phase, std::span<float> forces);
// Turns the force vector by ANGLE about the member axis.
void ROTFRC(float angle, std::span<float> forces);

// The joint's braces for JNTGEO and BRCMOM.
struct JointBraces {
  std::int32_t nbr = 0;
  std::span<const std::int32_t> braces, codes;
  std::span<const float> rot, theta, phi;
};

// For phase index PHASE: kvjbal's forces, and unless NOCLASS the shares
// JPER of the load-path classification and the gap record GAP (14)
// recomputed from the brace forces, under the minimum-gap control GAPCTL
// with the minimum MINGAP.
void JNTGEO(const JointBraces& b, std::int32_t chord, std::int32_t phase, std::int32_t njt,
            std::span<const JointName> jtnames, std::span<float> gap, std::string_view gapctl,
            float mingap, std::span<float> jper, bool noclass);
// The sense flags of kvjbal's moments relative to the brace under check
// and the moments signed by them; RELPOS the relative position of each
// brace's joint end, RECOMPUTE 1 fills the forces first.
void BRCMOM(const JointBraces& b, std::span<const float> relpos, std::int32_t phase,
            std::int32_t recompute);

}  // namespace kolvanter::checks
