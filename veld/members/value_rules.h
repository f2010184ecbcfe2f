// The rules that the market value form ENT_MARVAL and the personal value
// form ENT_PERVAL add to the entry form family.
#pragma once

#include <cstdint>
#include <string_view>

#include "veld/family_names.h"

namespace dk::veld {

class ProgramContext;

// Reads the condition `code` into the condition buffer (cleared when there
// is no such condition) and returns its percentage in hundredths of a
// percent: 0 for an unknown condition.
int64_t ReadConditionPercent(ProgramContext& ctx, std::string_view code);

// A change of a market value onto a copy that has a value of its own.
inline constexpr std::string_view kCopyHasAValue = "THIS COPY HAS A VALUE ALREADY";

// ENT_MARVAL: the chained choice of the item; the item's details, its
// condition, the purchase year and the three gains shown before each field
// and stored with the record; a value whose gains do not fit is refused.
// A copy keeps one value: an add on a copy that has one changes it. A
// write with another current value or day adds a value point with it.
extern const FormHooks kMarketValueRules;
// ENT_PERVAL: the chained choice of the item and its details.
extern const FormHooks kPersonalValueRules;

}  // namespace dk::veld
