// The export journal for the frame modeller TORNELUX: a command file,
// written at exit when the Define switch "Pfi" is on, that brings the frame
// modeller's model up to date with the changes made here.
//
// The file is "<FIL PRT PRFX>KV2TX.JNL" on the shared dump unit of kvunit;
// an older file of that name is kept as "...KV2TX.JNL.bak".  Its lines:
// - comments: "%% " and a text (the header's texts are 76 characters, so
//   that each header line has 79);
// - command blocks: a first line of two blanks and the command words,
//   continuation lines of two (or three) blanks, closed by three blanks and
//   "END" (some blocks by "   END  END", some by two "   END" lines);
// - names of members, joints, sections and materials as 8 characters,
//   left-justified; element references as the external element number
//   left-justified in 8 characters;
// - reals in E12.5 (" 0.12000E+01"), shear factors in F5.3, buckling
//   factors in F6.3, each value after one blank; values as the model
//   database and the results interface file hold them, unconverted.
//
// The driver writes the header, then the stages in a fixed order: sections,
// materials, members with their property connections and buckling data,
// cans and stubs.  Every stage works on the current superelement and the
// current results interface file and returns 0 when done.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kolvanter::export_ {  // "export" is a keyword of the language

// The driver, called by the Exit command.  STATUS 0 when the switch is off
// (nothing written) or every stage was written; 1 when a stage failed (the
// later ones are skipped; the file is closed all the same); otherwise the
// I/O status of the failed open (nothing written).
void KV2TX(int& status);

// The header lines from the administration records and the first results
// file record.  STATUS 0 when written or when there is no history; 1 when
// the database holds no superelement (nothing written).
void KV2TXH(int& status);

// Sections: PROPERTY SECTION for a numbered section the results file
// lacks, CHANGE SECTION for one whose dimensions differ by more than 1e-5,
// comments for the sections that cannot be handled.  STATUS 0 or -1.
void KV2TXS(int& status);
// The section record of TYPE (8 characters, e.g. "GBEAMG  ") whose
// geometry number is NUMBER: VALUES(k) its value k (value 1 the record
// length, value 2 the number), at most as many as VALUES holds.  STATUS 0
// found, 7309 no such record (or none of the type), -1 a read failure
// (reported).
void GETSCT(std::string_view type, std::int32_t number, std::span<float> values, int& status);

// Materials: CHANGE MATERIAL for a numbered linear elastic material whose
// constants differ from the file's, PROPERTY MATERIAL for one the file
// lacks, comments for the others.  STATUS 0 or -1.
void KV2TXT(int& status);

// Members: CREATE MEMBER for a member the frame modeller knows neither as
// an element nor as a member concept; the property connections and the
// buckling data of every member.  STATUS 0, -1 after a failure, or the
// status of the element count when the file's elements cannot be counted.
void KV2TXM(int& status);
// PROPERTY CONNECT SECTION and MATERIAL for the elements of member MEM
// whose section or material differ from the file's element references.
// STATUS 0 or -1.
void KV2TXC(std::int32_t mem, std::int32_t& status);
// The buckling blocks of member MEM against the property codes of member
// concept CONCEPTNO (none when negative) or the frame modeller's defaults.
// STATUS 0 or -1.
void KV2TXA(std::int32_t mem, std::int32_t conceptNo, std::int32_t& status);

// Cans and stubs: an ASSIGN (or CHANGE) CAN CHORD or STUB BRACE block for
// each member end that is a chord or brace end with an end segment.
// STATUS 0 or -1.
void KV2TXJ(std::int32_t& status);
// The end END (1 or 2) of member MEM against the end segment of its member
// concept CONCEPTNO; REFERENCE the external number of the concept's end
// element, left-justified.  STATUS 0 equal, 200 different, 100 a segment of
// a kind that is not compared, -1 a failure (reported).
void KV2TXD(std::int32_t mem, std::int32_t conceptNo, std::int32_t end, std::string& reference,
            std::int32_t& status);

}  // namespace kolvanter::export_
