// Machine constants, the error handler SETERR with its saved state, and the
// library's version routine.
//
// The constant tables are those of the family's numerical library and are
// not the IEEE limits: the integer table describes 56 double-precision
// digits and an exponent range of -127..127, SMCONS(2) is 2**127 and
// several entries sit a few units away from the exact limits.  They are
// kept bit for bit.
//
// All error output goes to the error-message unit I1MACH(4) = 6, one record
// per line.  Every error ends the program: recovery mode 1 is never set.
// The program then exits with status 1, so that a script or a parent
// process sees the failure.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "numlib/internal.h"
#include "numlib/numlb.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/util/startup.h"

namespace numlb {

namespace {

constexpr int kErrUnit = 6;  // I1MACH(4)

constexpr std::int32_t kI1mach[16] = {5,  6,   7,  6,   32, 4,   2,  31,
                                      2147483647, 2, 24, -127, 127, 56, -127, 127};

constexpr std::uint32_t kSmconsBits[5] = {0x00800001u, 0x7F000000u, 0x33800000u, 0x34000000u,
                                          0x3E9A2099u};
constexpr std::uint64_t kDmconsBits[5] = {0x00100000000F383Cull, 0x7FEFFFFFFFBE12CAull,
                                          0x3CA0000000000002ull, 0x3CB0000000000002ull,
                                          0x3FD34413509F79FFull};

void Put(std::string_view line) { platform::fio::WriteLine(kErrUnit, line); }

// The message record and the three empty records that follow a SETERR
// misuse report.
void PutMisuse(std::string_view first, std::string_view follow) {
  Put(first);
  Put("");
  Put(follow);
  Put("");
  Put("");
  Put("");
}

}  // namespace

namespace detail {

[[noreturn]] void StopProgram(int code) { utilka::AUXSTP(code); }

void Fail(std::string_view text, std::int32_t nerr, std::int32_t iopt) {
  SETERR(text, static_cast<std::int32_t>(text.size()), nerr, iopt);
}

}  // namespace detail

std::int32_t I1MACH(std::int32_t i) {
  if (i < 1 || i > 16) {
    Put("1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
    detail::StopProgram(1);
  }
  return kI1mach[i - 1];
}

float SMCONS(std::int32_t i) {
  if (i < 1 || i > 5) return 0.0f;
  return std::bit_cast<float>(kSmconsBits[i - 1]);
}

double DMCONS(std::int32_t i) {
  if (i < 1 || i > 5) return 0.0;
  return std::bit_cast<double>(kDmconsBits[i - 1]);
}

double EPSLON(double x) { return std::fabs(x) * 2.220446049250313e-16; }

void ResetErrorState() { numlbErr = NumlbErrState{}; }

std::int32_t I8SAVE(std::int32_t isw, std::int32_t ivalue, strlib::Logical set) {
  std::int32_t* word = nullptr;
  if (isw == 1) word = &numlbErr.current;
  if (isw == 2) word = &numlbErr.recovery;
  if (word == nullptr) return 0;
  std::int32_t old = *word;
  if (strlib::IsTrue(set)) *word = ivalue;
  return old;
}

void ERROFF() { I8SAVE(1, 0, strlib::kTrue); }

void E9RINT(std::string_view messg, std::int32_t /*nw*/, std::int32_t nerr,
            strlib::Logical save) {
  if (strlib::IsTrue(save)) {
    numlbErr.saved = nerr;
    numlbErr.message.assign(messg);
    return;
  }
  if (I8SAVE(1, 0, strlib::kFalse) == 0) return;
  Put(" ERROR " + platform::fio::EditI(numlbErr.saved, 4) + " IN ");
  Put("+              " + std::string(numlbErr.message.view()));
}

void EPRINT() { E9RINT(" ", 1, 1, strlib::kFalse); }

[[noreturn]] void FDUMP() { detail::StopProgram(1); }

void SETERR(std::string_view messg, std::int32_t nmessg, std::int32_t nerr, std::int32_t iopt) {
  if (nmessg < 1) {
    Put("ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE.");
    FDUMP();
  }
  const std::int32_t nw = nmessg < 72 ? nmessg : 72;
  if (nerr == 0) {
    PutMisuse("ERROR    2 IN SETERR - CANNOT HAVE NERR=0", " THE CURRENT ERROR MESSAGE FOLLOWS");
    E9RINT(messg, nw, nerr, strlib::kTrue);
    I8SAVE(1, 1, strlib::kTrue);
  } else if (I8SAVE(1, nerr, strlib::kTrue) != 0) {
    PutMisuse(
        "ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.",
        " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.");
    EPRINT();
    E9RINT(messg, nw, nerr, strlib::kTrue);
  } else {
    E9RINT(messg, nw, nerr, strlib::kTrue);
    if (iopt == 1) {
      if (I8SAVE(2, 0, strlib::kFalse) == 1) return;
    } else if (iopt != 2) {
      PutMisuse("ERROR    4 IN SETERR - BAD VALUE FOR IOPT", " THE CURRENT ERROR MESSAGE FOLLOWS");
    }
  }
  EPRINT();
  FDUMP();
}

void VERSION_12(std::span<char> name, std::span<char> descr, std::span<char> version,
                std::span<char> note1, std::span<char> note2, std::span<char> date) {
  strlib::FillVersion({"NUMLB", " ", "5.4-06", " ", " ", "30-MAY-2011"},
                      name, descr, version, note1, note2, date);
}

}  // namespace numlb
