// The texts of the interface's status codes.
#include <array>
#include <string_view>

#include "platform/fio/edit.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"

namespace velkor {

namespace {

// The nine dollar signs are a field for the code and also the mark EMSG73 searches for, so no
// defined text may contain a dollar sign.
constexpr std::string_view kUndefined = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";
// The 27 characters up to and including the blank after the comma come before the field. This
// offset and the width below must change together with the wording above.
constexpr std::size_t kCodeColumn = 27;  // columns 28 ... 36, counted from 0
constexpr int kCodeWidth = 9;

// Text of code 7300 + k at [k]; the codes without a text hold the
// undefined-message text.
constexpr std::array<std::string_view, 57> kTexts{
    kUndefined,
    "End of result file.",
    "End of superelement.",
    "End of data group type.",
    "Data group longer than buffer.",
    "Reference outside pointer table.",
    "Record is empty or not established.",
    "Record is already established with same reference.",
    "Impossible file type for operation.",
    "Pointer table is not established.",
    "Pointer table already exists.",
    "Scratch array not located.",
    "Failure to create pointer table.",
    "Error in allocation of pointer table.",
    "Error writing to pointer table.",
    "Error writing to addressable results file.",
    "Error writing to formatted results file.",
    "Error writing to unformatted results file.",
    "Error in allocation of result file record.",
    "Writing is not allowed on this file.",
    kUndefined,
    "Pointer table is temporary and not completed.",
    "Failure to release pointer table.",
    kUndefined,
    "Error reading pointer table.",
    "Error reading addressable result file.",
    "Error reading from formatted results file.",
    "Error reading from unformatted results file.",
    "Failure to release record.",
    kUndefined,
    kUndefined,
    "Unknown data group type.",
    "Pointer is outside record size.",
    "Attempt to reduce pointer table size is ignored.",
    "Maximum number of pointer table headers exceeded.",
    "Maximum reference value exceeded.",
    "Reference value is zero or negative.",
    "Pointer table is empty or corrupted.",
    "Wrong number of Reference values.",
    "Unsupported data group type.",
    kUndefined,
    "File does not contain result data base.",
    "Result data with same reference already exists.",
    kUndefined,
    "Impossible to update file key table.",
    "Specified Reference not found.",
    "Result data not found.",
    "Result data with same reference already exists.",
    kUndefined,
    "Error closing direct access results file.",
    kUndefined,
    "More records with same identification.",
    "Last record with this identification.",
    "Record type 5 cannot be extended by PREM73.",
    "Data precision has changed.",
    kUndefined,
    "Record is empty or destroyed.",
};

}  // namespace

// Fills TEXT with the message for ICODE, cut or padded to the caller's length. The sign is ignored
// for the lookup, so -7338 and 7338 both give k = 38 and "Wrong number of Reference values."
void EMSG73(int ICODE, std::span<char> TEXT) {
  // Widening before the negation keeps the most negative int from overflowing where long is wider
  // than int.
  const long n = ICODE < 0 ? -static_cast<long>(ICODE) : ICODE;
  const long k = n % 100;
  // Both tests are needed: 7438 also has k = 38 but leaves 7400, and k above 56 would index past
  // the table.
  const bool known = n - k == 7300 && k >= 1 && k <= 56;
  const std::string_view text = known ? kTexts[static_cast<std::size_t>(k)] : kUndefined;
  strlib::AssignPadded(TEXT, text);
  // Looks at the text rather than at known, because codes such as 7320 lie in the range but hold
  // the undefined text. A buffer of 27 characters or fewer holds no dollar sign and also returns
  // here.
  if (std::string_view(TEXT.data(), TEXT.size()).find('$') == std::string_view::npos) return;
  // The code goes into columns 28 ... 36, as far as the caller's text reaches.
  const std::string code = platform::fio::EditI(ICODE, kCodeWidth);
  // A buffer of 30 characters takes just the first three characters of the field. The code is
  // written with the sign it was passed with.
  for (std::size_t i = 0; i < code.size() && kCodeColumn + i < TEXT.size(); ++i)
    TEXT[kCodeColumn + i] = code[i];
}

}  // namespace velkor
