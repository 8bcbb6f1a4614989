// The SCF data of one member's fatigue positions as SCFMEM gives them, in
// buffers of the positions limit, for the reports and tables that lay them
// out position by position at the joints of a brace: the place of each
// position, its texts (weld side, rule, symmetry, joint type, SN curve,
// section name and type), its joint parameters and its SCFs.
//
// Every read starts from blank texts and zero values, so that a position
// the routine leaves alone never shows the data of the member read before.
// Positions are counted from 0 here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "kolvanter/src/fatigue/fatigue.h"

namespace kolvanter::fatigue {

struct PositionScfs {
  // The joint type as these buffers keep it: its first three characters.
  static constexpr std::size_t kJointTypeLen = 3;
  static constexpr std::size_t kSecNameLen = 8;
  // SCFMEM, or a routine of its form.
  using Source = void (*)(std::int32_t, std::int32_t&, std::span<float>, const MemberScfData&, ds::DsTexts,
                          ds::DsTexts);

  std::vector<float> rel, rotation, jointPar, scf, snThickness, reduction, tcf;
  std::string posText, rule, symmetry, jointType, snName, secName, secType;

  PositionScfs();
  // The positions of member M as SOURCE gives them; their number (0 to
  // the positions limit).
  std::size_t Read(std::int32_t m, Source source = SCFMEM);

  std::string_view PosText(std::size_t k) const;
  std::string_view Rule(std::size_t k) const;
  std::string_view Symmetry(std::size_t k) const;
  std::string_view JointType(std::size_t k) const;
  std::string_view SnName(std::size_t k) const;
  std::string_view SecName(std::size_t k) const;
  std::string_view SecType(std::size_t k) const;
  // Joint parameter J (from 1) and the SCF of component C at hot spot H
  // (both from 1) of position K.
  float Par(int j, std::size_t k) const;
  float Scf(int c, int h, std::size_t k) const;

  // Whether position K lies at JOINT, a joint of the member whose end
  // joints are ENDS: within 0.001 of end 1 or of end 2.
  bool AtJoint(std::size_t k, const std::array<std::int32_t, 2>& ends, std::int32_t joint) const;
  // Whether position K repeats position K-1: at the same place, both
  // "BOTH-SIDES".
  bool RepeatsBothSides(std::size_t k) const;
};

}  // namespace kolvanter::fatigue
