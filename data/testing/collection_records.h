// Collection records for tests and benchmarks, written as designated
// initializers that name the record's own fields:
//
//   Fill(files.PLA, Player{.NAMENUM = 3, .LAST = "GRIFFEY", .FIRST = "KEN"});
//
// A field left out stays as RecordFile::clear(0) leaves it (blanks and
// zeros). Amounts are scaled integers in the field's decimals (hundredths
// for prices: 1250 is 12.50). `more` sets any field the struct does not
// name. Fill writes the buffer only; collection_builder.h adds the record
// in a test.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/cards.h"
#include "data/codes.h"
#include "data/holdings.h"
#include "data/players.h"
#include "data/values.h"
#include "data/wants.h"
#include "runtime/record/record_file.h"
#include "runtime/record/status.h"

namespace dk::testing {

// PLAYER.DAT. NAMENUM 0: the builder gives the next running number.
struct Player {
  int32_t NAMENUM = 0;
  std::string_view LAST;
  std::string_view FIRST;
  std::string_view MIDDLE;
  std::string_view NICKNAME;
  std::string_view PITCHYN;
  std::string_view POSITION;
  int16_t HEIGHT = 0;
  int64_t WEIGHT = 0;
  int32_t BORNDATE = 0;  // day number
  std::function<void(PlayerRecord&)> more;
};

// CARD.DAT. UNIQUENUM 0: the builder gives the next running number.
struct Card {
  int32_t UNIQUENUM = 0;
  int32_t NAMENUM = 0;
  int16_t YEAR = 0;
  std::string_view MANUFACTURER;
  int32_t CARDNUMB = 0;
  std::string_view TEAM;
  std::string_view ABR;
  std::string_view SET;
  std::string_view SUBSET;
  std::string_view ROOKIE;
  int32_t DRAFTDATE = 0;  // day number
  std::string_view memo;  // the card's memo text, from its start
  std::function<void(CardRecord&)> more;
};

// INVENTR.DAT, an item: copies of a card. INVUNIQUE 0: the builder gives
// the next running number.
struct Item {
  int32_t NAMENUM = 0;
  int32_t UNIQUENUM = 0;
  int32_t INVUNIQUE = 0;
  std::string_view LABEL;
  std::string_view COND;
  std::string_view DEFECTS;
  std::string_view STORED;
  int32_t QUANTITY = 0;
};

// STATS.DAT, a season line; the figures through `more`.
struct Season {
  int32_t NAMENUM = 0;
  int32_t YEAR = 0;
  std::string_view TEAM;
  std::function<void(StatsRecord&)> more;
};

// TEAMS.DAT.
struct Team {
  std::string_view LOCATION;
  std::string_view NICKNAME;
  std::string_view MAJORYN;
};

// CONDIT.DAT. PERCENT in hundredths of a percent.
struct Condition {
  std::string_view CODE;
  std::string_view DESCRIP;
  int64_t PERCENT = 0;
};

// MVALUE.DAT, the market value of an item; amounts in hundredths.
struct MarketValue {
  int32_t NAMENUM = 0;
  int32_t UNIQUENUM = 0;
  int32_t INVUNIQUE = 0;
  int32_t PURDATE = 0;  // day number
  int32_t PURYR = 0;
  int64_t CURVAL = 0;
  int64_t PURPRICE = 0;
  int64_t ORGVAL = 0;
  std::string_view PLACE;
  std::string_view LASTNAME;
  int32_t CARDYR = 0;
  std::string_view INVLABEL;
  int64_t GAIN1 = 0;
  int64_t GAIN2 = 0;
  std::function<void(MvalueRecord&)> more;
};

// AUTOGRPS.DAT; amounts in hundredths.
struct Autograph {
  int32_t NAMENUM = 0;
  int32_t CARDNUM = 0;
  int32_t INVUNIQUENUM = 0;
  int32_t DATE = 0;  // day number
  std::string_view STORED;
  std::string_view LOCATION;
  int64_t PURAMT = 0;
  int64_t CURVAL = 0;
  std::string_view GUARENT;
  std::string_view LASTNAME;
  std::function<void(AutogrpsRecord&)> more;
};

// CARDSOLD.DAT, a sale; amounts in hundredths.
struct Sale {
  int32_t NAMENUM = 0;
  int32_t UNIQUENUM = 0;
  int32_t INVUNIQUE = 0;
  std::string_view LASTNAME;
  std::string_view CARDCOMP;
  int32_t CARDYR = 0;
  int32_t CARDNUM = 0;
  int32_t ORGQTY = 0;
  int32_t CURQTY = 0;
  int64_t PURPRICE = 0;
  int64_t SALEPRICE = 0;
  int32_t SOLD_DATE = 0;  // day number
  int32_t SOLD_YEAR = 0;
  int64_t GAIN4 = 0;
  std::function<void(CardsoldRecord&)> more;
};

// PERVAL.DAT, the personal value of an item.
struct PersonalValue {
  int32_t NAMENUM = 0;
  int32_t UNIQUENUM = 0;
  int32_t INVUNIQUE = 0;
  std::string_view WHERE;
  std::string_view HOW;
  std::string_view VALUE;
  std::string_view LASTNAME;
  int32_t CARDYR = 0;
  std::string_view INVLABEL;
};

// WANT.DAT, a want; MAXPRICE in hundredths, MINGRADE in tenths.
struct Want {
  int32_t WANTNUM = 0;
  std::string_view KIND;
  int32_t NAMENUM = 0;
  int32_t UNIQUENUM = 0;
  std::string_view SET;
  int16_t PRIORITY = 0;
  int64_t MAXPRICE = 0;
  std::string_view MINCOND;
  std::string_view MINGRADER;
  int64_t MINGRADE = 0;
  std::string_view NOTE;
  int32_t ADDED = 0;  // day number
};

// Clears the buffer of `file` and writes the fields given into it. 95
// (the buffer partly written) when an amount does not fit its field.
Status Fill(File<PlayerRecord>& file, const Player& p);
Status Fill(File<CardRecord>& file, const Card& c);
Status Fill(File<InventrRecord>& file, const Item& i);
Status Fill(File<StatsRecord>& file, const Season& s);
Status Fill(File<TeamsRecord>& file, const Team& t);
Status Fill(File<ConditRecord>& file, const Condition& c);
Status Fill(File<MvalueRecord>& file, const MarketValue& m);
Status Fill(File<AutogrpsRecord>& file, const Autograph& a);
Status Fill(File<CardsoldRecord>& file, const Sale& s);
Status Fill(File<PervalRecord>& file, const PersonalValue& v);
Status Fill(File<WantRecord>& file, const Want& w);

}  // namespace dk::testing
