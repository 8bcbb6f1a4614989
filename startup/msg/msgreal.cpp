// Real numbers appended to the last message line in the program's number
// styles.
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace notika {

void MSGADR(int blanks, float value, std::string_view style, int digits) {
  strlib::FText<30> text;
  int length = 0;
  strlib::TXTREA(value, "Left", style, digits, text.span(), 30, length);
  MSGADT(blanks, text.view());
}

void MSGADD(int blanks, double value, std::string_view style, int digits) {
  strlib::FText<30> text;
  int length = 0;
  strlib::TXTDBL(value, "Left", style, digits, text.span(), 30, length);
  MSGADT(blanks, text.view());
}

}  // namespace notika
