// The fatigue check-position records (table POS) read and written whole,
// and their copy-on-write rewrite.
//
// A member's fatigue check positions live in one POS record that several
// members may refer to through MEM.FCK.  A command that changes an SN
// curve, a safety factor or an SCF address never changes that record: it
// writes a new one for the member and leaves the old one to its other
// users.  A one-entry cache per member end number keeps members that shared
// a record, and that come one after another, sharing one new record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kolvanter::access {

inline constexpr std::int32_t kPosText = 16, kPosCode = 4;

// The seven arrays of one position record, one element per position.
struct PositionArrays {
  std::vector<float> val, fsf;
  std::vector<std::string> txt, cod, snc;
  std::vector<std::int32_t> scf, fpd;
  std::size_t size() const { return val.size(); }
};
PositionArrays ReadPositions(std::int32_t rec);
// The positions of record REC with their SN curves (CURVES) or their
// fatigue safety factors, the other arrays empty: what a walk over the
// members of a selection compares.
PositionArrays ReadPositionValues(std::int32_t rec, bool curves);
// A new position record holding P; -1 with the database status in ST.
std::int32_t WritePositions(const PositionArrays& p, std::int32_t& st);

// For each end number (slot 0 and 1): the last record read and the one
// written in its place.
struct PositionCache {
  std::array<std::int32_t, 2> read{0, 0}, written{0, 0};
};
enum class Rewrite { Copied, Shared, Failed };
// Member M's position record copied with EDIT applied and MEM.FCK pointed
// at the copy; Shared when the record is the one last read in SLOT (M then
// takes the copy made of it, EDIT is not called).  Failed with the status
// in ST when the copy cannot be created.
Rewrite RewritePositions(std::int32_t m, PositionCache& cache, int slot,
                         const std::function<void(PositionArrays&)>& edit, std::int32_t& st);

}  // namespace kolvanter::access
