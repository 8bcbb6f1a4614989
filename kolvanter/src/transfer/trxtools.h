// Helpers shared by the transfer steps: interface records read into a
// buffer that never shows stale words, the naming of transferred objects
// from the file's text records, and the "Routine ..., Call to ..." report
// line.  Internal to the transfer.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/transfer/transfer.h"

namespace kolvanter::transfer {

// The short name by which the transfer's sources call these helpers.
namespace trx = kolvanter::transfer;

// One interface record as read: entry 1 the word count, data-group word n
// at entry n + 1.  Entries past the words delivered read as 0.
struct Record {
  std::array<float, kRecordWords> w{};
  int n = 0;  // entries delivered (the word count included)
  // Buffer entry K (1-based).
  float at(int k) const {
    return k >= 1 && k <= n && k <= kRecordWords ? w[static_cast<std::size_t>(k - 1)] : 0.0f;
  }
  std::int32_t iat(int k) const { return static_cast<std::int32_t>(std::lround(at(k))); }
};

// The next record of data group GROUP (GREC73); the read's status.
int NextRecord(std::string_view group, Record& r);
// The record of GROUP with reference value REF (GRES73); the read's status.
int ReadRecord(std::string_view group, std::int32_t ref, Record& r);

// A missing record: no such reference, record or table.
bool Missing(int status);
// Data-group word N of a record (buffer entry N + 1), and rounded.
inline float Word(const Record& r, int n) { return r.at(n + 1); }
inline std::int32_t IWord(const Record& r, int n) { return r.iat(n + 1); }

// The warning of a text-record name longer than 8 characters: "WHAT
// <number> has name longer than 8 characters.", the name's first 32
// characters, INSTEAD and the closing line LAST, at level 1.
void LongName(std::string_view what, std::int32_t number, std::string_view given,
              std::string_view instead, std::string_view last);

// NUMBER right-justified in 8 characters.
std::string NumberName(std::int32_t number);

// What the text record of GROUP for NUMBER says of the object's name.
struct TextName {
  std::string name;  // the name to use, 8 characters
  std::string given; // the text record's name when it was longer than 8
  std::string text;  // its first description line, 72 characters
  int status = 0;    // the text read's status (0 without CONCEPTREAD)
};
// With CONCEPTREAD, the text record of reference REF with exactly one name
// of at most 8 characters names the object (upper-cased, right-justified);
// otherwise, and whenever the record is missing or unreadable, NUMBER does.
TextName NameFromText(std::string_view group, std::int32_t ref, std::int32_t number,
                      bool conceptRead);

// "Routine ROUTINE, Call to CALLEE, Status = STATUS" into the message
// being built.
void CallLine(std::string_view routine, std::string_view callee, int status);

// Every value of an array field of record REC (texts of LEN characters);
// an empty list writes nothing.
void PutTexts(const dbx::Fld& f, std::int32_t rec, const std::vector<std::string>& v,
              std::int32_t len);
void PutInts(const dbx::Fld& f, std::int32_t rec, std::vector<std::int32_t> v);
void PutReals(const dbx::Fld& f, std::int32_t rec, std::vector<float> v);
// A joint's member list stored up to its last used entry (at least one),
// the empty entries inside it -1.
void PutMemberList(const dbx::Fld& f, std::int32_t joint, std::vector<std::int32_t> list);
// Member M entered into a joint's member list: in its first empty entry
// (or the entry of member REPLACED), else after its last entry while the
// list has room; the entries after it stay.  False when the list is full.
bool EnterMember(std::vector<std::int32_t>& list, std::int32_t m, std::int32_t replaced = 0);

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

// The joint name of a node whose text-record name is too long: "J" and the
// external node number, right-justified in 8 characters.
std::string LongJointName(std::int32_t external);

// The report of the joints that no member uses and that were deleted
// (nothing when there were none).
void ReportDeletedJoints(std::int32_t deleted);

// The cosine of the brace tolerance: the angle "BRACE TOLERANCE" of the
// settings, 15 degrees where it has none.
float BraceToleranceCosine();

// A walk over the joints of the current superelement in database order,
// past deleted ones.  The joint after the one handed out is found first,
// so that the caller may delete the joint it was given.
struct JointWalk {
  dbx::Fld key;           // JNT.KEY
  std::int32_t next = 0;  // the joint to hand out next (none when <= 0)
};
JointWalk StartJointWalk(const dbx::Fld& key);
// The next live joint into JOINT; false when the walk is over.
bool NextJoint(JointWalk& walk, std::int32_t& joint);

}  // namespace kolvanter::transfer
