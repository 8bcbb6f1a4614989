# Turns a menu description into a source that holds its lines, so that the
# program carries its menu compiled in.  Called as
#   cmake -DINPUT=<file.mnu> -DOUTPUT=<file.cpp> -P menutext.cmake
file(READ ${INPUT} text)
string(REPLACE "\r" "" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
string(REPLACE "\n" "\",\n      \"" text "${text}")
file(WRITE ${OUTPUT}.new
"// Made at build time from the menu description; do not edit.
#include \"program/menu/menutext.h\"

namespace kolvanter {

std::span<const char* const> MenuText() {
  static const char* const kLines[] = {
      \"${text}\",
  };
  return kLines;
}

}  // namespace kolvanter
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
