// SALEKIND.DAT: how copies left the collection when it was not a sale for
// money. A card sale (CARDSOLD.DAT) with no record here is a sale (SOLD);
// one here names its kind: TRADED, GIFT or LOST. The record names its sale
// by the sale's item, day, quantity and buyer, which the card sale form
// keeps equal to the sale's whenever it writes either.
#pragma once

#include <string_view>

#include "data/record_decl.h"

namespace dk {

inline constexpr std::string_view kKindSold = "SOLD";
inline constexpr std::string_view kKindTraded = "TRADED";
inline constexpr std::string_view kKindGift = "GIFT";
inline constexpr std::string_view kKindLost = "LOST";

struct SalekindRecord {
  Long INVUNIQUE;     // CDS:INVUNIQUE of the sale
  Long SOLD_DATE;     // CDS:SOLD_DATE
  Long CURQTY;        // CDS:CURQTY
  String<30> SOLDTO;  // CDS:SOLDTO: the one traded with or given to
  String<6> KIND;     // TRADED, GIFT or LOST

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(SalekindRecord) == 48);
static_assert(offsetof(SalekindRecord, INVUNIQUE) == 0);
static_assert(offsetof(SalekindRecord, SOLD_DATE) == 4);
static_assert(offsetof(SalekindRecord, CURQTY) == 8);
static_assert(offsetof(SalekindRecord, SOLDTO) == 12);
static_assert(offsetof(SalekindRecord, KIND) == 42);

inline constexpr FieldDecl kSalekindFields[] = {
    DK_FIELD(SalekindRecord, INVUNIQUE), DK_DATE(SalekindRecord, SOLD_DATE),
    DK_FIELD(SalekindRecord, CURQTY),    DK_FIELD(SalekindRecord, SOLDTO),
    DK_FIELD(SalekindRecord, KIND),
};

// clang-format off
inline constexpr KeyDecl kSalekindKeys[] = {
    // The kinds of the sales of one item, by day.
    {.name = "SKD_SALE", .kind = KeyKind::kKey, .unique = false,
     .components = {"INVUNIQUE", "SOLD_DATE"}, .length = 8},
};
// clang-format on

inline constexpr FileDecl kSalekindDecl{
    .file_name = "SALEKIND.DAT",
    .prefix = "SKD",
    .label = "SALEKIND: ",
    .record_size = 48,
    .fields = kSalekindFields,
    .keys = kSalekindKeys,
    .memo = {},
};
constexpr const FileDecl& SalekindRecord::decl() { return kSalekindDecl; }

namespace SKD {
DK_KEY_REF(kSalekindDecl, kSalekindKeys, SKD_SALE);
}  // namespace SKD

}  // namespace dk
