// The 35 features of a printer record, in code order: where each keeps its
// code text, its control bytes and their number, and its test page label.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/printer_files.h"
#include "rveld/code_text.h"

namespace dk::rveld {

// Features 3 to 35: code texts of 40, control strings of 10 bytes.
struct PrinterFeature {
  std::string_view label;  // as on the test page
  // Member pointers hold no record, so the table can be a compile-time constant and serve
  // whichever record it is applied to. This one belongs to the record itself, the next two to its
  // HEX_GRP part.
  String<40> Vu3pntrRecord::*text;
  // The length comes before the bytes here, the reverse of the argument order of SentBytes. The
  // three member pointers differ in type, so swapping them within a row does not compile. Naming
  // another feature's member does compile, and would send that feature's bytes instead.
  Byte Vu3pntrHexGroup::*length;
  // The array has a fixed size; the length tells how many of its bytes count, so the two belong
  // together.
  String<10> Vu3pntrHexGroup::*bytes;
};

// clang-format off
inline constexpr std::array<PrinterFeature, 33> kShortFeatures = {{
    {"Pica", &Vu3pntrRecord::PICA, &Vu3pntrHexGroup::PICAL, &Vu3pntrHexGroup::PICAX},
    {"Elite", &Vu3pntrRecord::ELITE, &Vu3pntrHexGroup::ELITEL, &Vu3pntrHexGroup::ELITEX},
    {"Condensed begin", &Vu3pntrRecord::COND_BEG, &Vu3pntrHexGroup::COND_BEGL, &Vu3pntrHexGroup::COND_BEGX},
    {"Condensed end", &Vu3pntrRecord::COND_END, &Vu3pntrHexGroup::COND_ENDL, &Vu3pntrHexGroup::COND_ENDX},
    {"Double wide begin", &Vu3pntrRecord::DBW_BEG, &Vu3pntrHexGroup::DBW_BEGL, &Vu3pntrHexGroup::DBW_BEGX},
    {"Double wide end", &Vu3pntrRecord::DBW_END, &Vu3pntrHexGroup::DBW_ENDL, &Vu3pntrHexGroup::DBW_ENDX},
    {"Superscript begin", &Vu3pntrRecord::SUPER_BEG, &Vu3pntrHexGroup::SUPER_BEGL, &Vu3pntrHexGroup::SUPER_BEGX},
    {"Superscript end", &Vu3pntrRecord::SUPER_END, &Vu3pntrHexGroup::SUPER_ENDL, &Vu3pntrHexGroup::SUPER_ENDX},
    {"Subscript begin", &Vu3pntrRecord::SUB_BEG, &Vu3pntrHexGroup::SUB_BEGL, &Vu3pntrHexGroup::SUB_BEGX},
    {"Subscript end", &Vu3pntrRecord::SUB_END, &Vu3pntrHexGroup::SUB_ENDL, &Vu3pntrHexGroup::SUB_ENDX},
    {"Enhanced begin", &Vu3pntrRecord::ENH_BEG, &Vu3pntrHexGroup::ENH_BEGL, &Vu3pntrHexGroup::ENH_BEGX},
    {"Enhanced end", &Vu3pntrRecord::ENH_END, &Vu3pntrHexGroup::ENH_ENDL, &Vu3pntrHexGroup::ENH_ENDX},
    {"Emphasized begin", &Vu3pntrRecord::EMP_BEG, &Vu3pntrHexGroup::EMP_BEGL, &Vu3pntrHexGroup::EMP_BEGX},
    {"Emphasized end", &Vu3pntrRecord::EMP_END, &Vu3pntrHexGroup::EMP_ENDL, &Vu3pntrHexGroup::EMP_ENDX},
    {"Italics begin", &Vu3pntrRecord::ITA_BEG, &Vu3pntrHexGroup::ITA_BEGL, &Vu3pntrHexGroup::ITA_BEGX},
    {"Italics end", &Vu3pntrRecord::ITA_END, &Vu3pntrHexGroup::ITA_ENDL, &Vu3pntrHexGroup::ITA_ENDX},
    {"Utility (Draft)", &Vu3pntrRecord::UTL, &Vu3pntrHexGroup::UTLL, &Vu3pntrHexGroup::UTLX},
    {"NLQ  (Letter)", &Vu3pntrRecord::NLQ, &Vu3pntrHexGroup::NLQL, &Vu3pntrHexGroup::NLQX},
    {"High speed draft", &Vu3pntrRecord::HSD, &Vu3pntrHexGroup::HSDL, &Vu3pntrHexGroup::HSDX},
    {"Underline begin", &Vu3pntrRecord::UND_BEG, &Vu3pntrHexGroup::UND_BEGL, &Vu3pntrHexGroup::UND_BEGX},
    {"Underline end", &Vu3pntrRecord::UND_END, &Vu3pntrHexGroup::UND_ENDL, &Vu3pntrHexGroup::UND_ENDX},
    {"Character set 1", &Vu3pntrRecord::CHR1, &Vu3pntrHexGroup::CHR1L, &Vu3pntrHexGroup::CHR1X},
    {"Character set 2", &Vu3pntrRecord::CHR2, &Vu3pntrHexGroup::CHR2L, &Vu3pntrHexGroup::CHR2X},
    {"Character set 3", &Vu3pntrRecord::CHR3, &Vu3pntrHexGroup::CHR3L, &Vu3pntrHexGroup::CHR3X},
    {"Character set 4", &Vu3pntrRecord::CHR4, &Vu3pntrHexGroup::CHR4L, &Vu3pntrHexGroup::CHR4X},
    {"user 1 begin", &Vu3pntrRecord::USR1_BEG, &Vu3pntrHexGroup::USR1_BEGL, &Vu3pntrHexGroup::USR1_BEGX},
    {"user 1 end", &Vu3pntrRecord::USR1_END, &Vu3pntrHexGroup::USR1_ENDL, &Vu3pntrHexGroup::USR1_ENDX},
    {"user 2 begin", &Vu3pntrRecord::USR2_BEG, &Vu3pntrHexGroup::USR2_BEGL, &Vu3pntrHexGroup::USR2_BEGX},
    {"user 2 end", &Vu3pntrRecord::USR2_END, &Vu3pntrHexGroup::USR2_ENDL, &Vu3pntrHexGroup::USR2_ENDX},
    {"user 3 begin", &Vu3pntrRecord::USR3_BEG, &Vu3pntrHexGroup::USR3_BEGL, &Vu3pntrHexGroup::USR3_BEGX},
    {"user 3 end", &Vu3pntrRecord::USR3_END, &Vu3pntrHexGroup::USR3_ENDL, &Vu3pntrHexGroup::USR3_ENDX},
    {"user 4 begin", &Vu3pntrRecord::USR4_BEG, &Vu3pntrHexGroup::USR4_BEGL, &Vu3pntrHexGroup::USR4_BEGX},
    {"user 4 end", &Vu3pntrRecord::USR4_END, &Vu3pntrHexGroup::USR4_ENDL, &Vu3pntrHexGroup::USR4_ENDX},
}};
// clang-format on

// The control bytes of feature `code` (1 to 35) of a printer record as
// they are sent; "" for any other code.
inline std::string FeatureBytes(const Vu3pntrRecord& prn, int code) {
  const Vu3pntrHexGroup& hex = prn.HEX_GRP;
  // Codes 1 and 2 have no row in kShortFeatures, so they are read from their own members.
  if (code == 1) return SentBytes(hex.SETUPX, hex.SETUPL);
  if (code == 2) return SentBytes(hex.FINISHUPX, hex.FINISHUPL);
  // Must stay ahead of the table access: below 3, code - 3 is negative and the cast would make it
  // a huge index, while 36 would give 33, one past the last row.
  if (code < 3 || code > 35) return "";
  // A row's position is its code: code 3 is row 0 (Pica), code 20 is row 17 (NLQ) and code 35 is
  // row 32 (user 4 end). Inserting or moving a row shifts the meaning of the codes after it.
  const PrinterFeature& f = kShortFeatures[static_cast<size_t>(code - 3)];
  // Applying the row's pointers to hex picks the bytes and length of this record.
  return SentBytes(hex.*(f.bytes), hex.*(f.length));
}

}  // namespace dk::rveld
