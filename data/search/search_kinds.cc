/*
 * Turns a record of a data file into the words and short description it is searched and shown by.
 * A constant table has a row for each file, naming the fields that count as names, as other texts
 * and as shown parts, and where needed a function that adds what the fields alone do not give,
 * such as the card number or the player of a card. Those functions reach other records through a
 * lookup that remembers what it read. A row whose function uses such a lookup also lists under
 * follows the file looked in and its own key leading back from there, so the two must be changed
 * together.
 */
#include "data/search/search_kinds.h"

#include <string>

#include "data/collection_files.h"

namespace dk {
namespace {

// Puts one space between parts and skips empty ones, so a blank field leaves no doubled or
// trailing space.
void Append(std::string& to, std::string_view text) {
  if (text.empty()) return;
  if (!to.empty()) to += ' ';
  to += text;
}

// The companies of the card letters: the name, and the collectors' short
// forms of it that a search also finds a card by.
struct Company {
  // An empty short_forms means there are none. The text goes into the names as it stands, so
  // several forms would be parted by spaces.
  std::string_view letter, name, short_forms;
};
constexpr Company kCompanies[] = {
    {"B", "BOWMAN", ""}, {"D", "DONRUSS", ""},      {"F", "FLEER", ""}, {"S", "SCORE", ""},
    {"T", "TOPPS", ""},  {"U", "UPPER DECK", "UD"}, {"O", "OTHER", ""},
};

// Compares the whole letter text exactly. An unknown one gives null, which both callers test for.
const Company* FindCompany(std::string_view letter) {
  for (const Company& c : kCompanies)
    if (c.letter == letter) return &c;
  return nullptr;
}

// The player's names: "GRIFFEY, KEN JR" as the lead, every name part as a name.
void AddPlayer(SearchLookup& lookup, int32_t namenum, SearchEntry& entry) {
  const PlayerRecord* found = lookup.player(namenum);
  // A number without a player adds nothing; the entry keeps what it already has, such as the card
  // number.
  if (found == nullptr) return;
  const PlayerRecord& p = *found;
  Append(entry.lead, PlayerShown(p));
  // The nickname can be searched as a name, though the lead does not show it.
  for (std::string_view part : {p.LAST.text(), p.FIRST.text(), p.MIDDLE.text(), p.NICKNAME.text()})
    Append(entry.names, part);
}

// A card as "1989 U 1", found by "1989", "89", "U", its company's names
// and "1".
void AddCardNumber(int year, std::string_view company, int number, SearchEntry& entry) {
  const std::string shown = std::to_string(year) + " " + std::string(company) + " " +
                            std::to_string(number);
  Append(entry.lead, shown);
  Append(entry.names, shown);
  // Lets 1989 be found by 89 too. A year below 1000 gets no second form.
  if (year >= 1000) Append(entry.names, std::to_string(year % 100));
  // For 1989, U and 1 the names become "1989 U 1 89 UPPER DECK UD". A letter outside the table is
  // still found by itself, as part of the shown text.
  if (const Company* c = FindCompany(company)) {
    Append(entry.names, c->name);
    Append(entry.names, c->short_forms);
  }
}

// Adds only the lead, because the PLAYER row already lists the name fields under names. The cast
// holds only while the row using this function names the player file; the other add functions
// depend on their rows in the same way.
void AddOwnName(SearchLookup&, const RecordFile& file, SearchEntry& entry) {
  const PlayerRecord& p = static_cast<const File<PlayerRecord>&>(file).rec();
  Append(entry.lead, PlayerShown(p));
}

void AddCardOwn(SearchLookup& lookup, const RecordFile& file, SearchEntry& entry) {
  const auto& c = static_cast<const File<CardRecord>&>(file).rec();
  AddCardNumber(c.YEAR, c.MANUFACTURER.text(), c.CARDNUMB, entry);
  AddPlayer(lookup, c.NAMENUM, entry);
}

void AddCopyCard(SearchLookup& lookup, const RecordFile& file, SearchEntry& entry) {
  const InventrRecord copy = static_cast<const File<InventrRecord>&>(file).rec();
  // The player comes from the copy's own NAMENUM and not from the card, so a copy whose card is
  // not found still gets its player.
  if (const CardRecord* c = lookup.card(copy.UNIQUENUM))
    AddCardNumber(c->YEAR, c->MANUFACTURER.text(), c->CARDNUMB, entry);
  AddPlayer(lookup, copy.NAMENUM, entry);
}

void AddSeasonPlayer(SearchLookup& lookup, const RecordFile& file, SearchEntry& entry) {
  const StatsRecord& s = static_cast<const File<StatsRecord>&>(file).rec();
  Append(entry.lead, std::to_string(s.YEAR));
  Append(entry.names, std::to_string(s.YEAR));
  AddPlayer(lookup, s.NAMENUM, entry);
}

// A sale carries year, company and number itself, so no card is looked up and the row needs no
// follows.
void AddSaleCard(SearchLookup&, const RecordFile& file, SearchEntry& entry) {
  const CardsoldRecord& s = static_cast<const File<CardsoldRecord>&>(file).rec();
  AddCardNumber(s.CARDYR, s.CARDCOMP.text(), s.CARDNUM, entry);
}

// clang-format off
constexpr SearchKind kKinds[] = {
    {.kind = "PLAYER", .file = &kPlayerDecl,
     .names = {"LAST", "FIRST", "MIDDLE", "NICKNAME"},
     .texts = {"POSITION", "BORNCITY", "BORNST", "HOMECITY", "HOMEST", "HOMECNTRY"},
     .shown = {"NICKNAME", "POSITION"},
     .add = AddOwnName},
    {.kind = "CARD", .file = &kCardDecl,
     .texts = {"TEAM", "ABR", "SET", "SUBSET", "ROOKIE", "ACQUIRED", "DRAFTBY", "DRAFTROUND"},
     .shown = {"TEAM", "SET", "SUBSET"},
     .add = AddCardOwn,
     .follows = {{{.file = &kPlayerDecl, .key = CAR::NAME_KEY}}}},
    {.kind = "COPY", .file = &kInventrDecl,
     .names = {"LABEL"},
     .texts = {"COND", "DEFECTS", "STORED"},
     .shown = {"LABEL", "COND", "DEFECTS", "STORED"},
     .add = AddCopyCard,
     .follows = {{{.file = &kPlayerDecl, .key = INV::INV_KEY3},
                  {.file = &kCardDecl, .key = INV::INV_KEY4}}}},
    {.kind = "SEASON", .file = &kStatsDecl,
     .texts = {"TEAM"},
     .shown = {"TEAM"},
     .add = AddSeasonPlayer,
     .follows = {{{.file = &kPlayerDecl, .key = STA::NAME_KEY}}}},
    {.kind = "AUTOGRAPH", .file = &kAutogrpsDecl,
     .names = {"LASTNAME", "INVLABEL"},
     .texts = {"STORED", "LOCATION", "WHO", "PURFROM", "PURNAME", "PURADDRESS", "PURCITY",
               "PURSTATE", "GAURBY", "GAURSTORED"},
     .shown = {"LASTNAME", "INVLABEL", "LOCATION", "WHO"}},
    {.kind = "MEMORABILIA", .file = &kMemorbilDecl,
     .names = {"OBJECT"},
     .texts = {"LOCATION", "WHO", "STORED", "PURFROM", "PURNAME", "PURADDRESS", "PURCITY",
               "PURSTATE", "PLACE", "SOLDTO", "SOLDADD", "SOLDCITY", "SOLDST"},
     .shown = {"OBJECT", "LOCATION", "WHO"}},
    {.kind = "PRICE GUIDE", .file = &kPrguidesDecl,
     .names = {"CONAME"},
     .texts = {"RECEIVED", "NAME", "ADD1", "CITY", "STATE", "STORED", "CONDIT", "SOLDTO",
               "SOLDADD", "SOLDCITY", "SOLDST"},
     .shown = {"CONAME", "RECEIVED", "NAME"}},
    {.kind = "SET", .file = &kStinfDecl,
     .names = {"CODE"},
     .texts = {"STORED", "PURFROM", "CONDITION", "SALETO", "SALEADD", "SALECITY", "SALEST"},
     .shown = {"CODE", "STORED", "PURFROM", "SALETO"}},
    {.kind = "VALUE", .file = &kMvalueDecl,
     .names = {"LASTNAME", "INVLABEL"},
     .texts = {"ACCORDINGTO", "PLACE", "HOW"},
     .shown = {"LASTNAME", "INVLABEL", "ACCORDINGTO", "PLACE"}},
    {.kind = "VALUE", .file = &kPervalDecl,
     .names = {"LASTNAME", "INVLABEL"},
     .texts = {"WHERE", "HOW", "VALUE"},
     .shown = {"LASTNAME", "INVLABEL", "WHERE", "VALUE"}},
    {.kind = "SALE", .file = &kCardsoldDecl,
     .names = {"LASTNAME", "FIRSTNAME", "MIDDLE", "INVLABEL"},
     .texts = {"COND", "DEFECT", "SOLDTO", "SOLDTOADD", "SOLDTOCITY", "SOLDTOST"},
     .shown = {"LASTNAME", "FIRSTNAME", "INVLABEL", "SOLDTO"},
     .add = AddSaleCard},
    {.kind = "GRADE", .file = &kGradedDecl,
     .names = {"CERT", "GRADER"},
     .texts = {"LABEL", "QUALIFIER"},
     .shown = {"GRADER", "CERT", "LABEL", "QUALIFIER"}},
    {.kind = "CODE", .file = &kTeamsDecl, .names = {"LOCATION"}, .texts = {"NICKNAME"},
     .shown = {"LOCATION", "NICKNAME"}},
    {.kind = "CODE", .file = &kPositionDecl, .names = {"POSITION"},
     .shown = {"POSITION"}},
    {.kind = "CODE", .file = &kConditDecl, .names = {"CODE"}, .texts = {"DESCRIP"},
     .shown = {"CODE", "DESCRIP"}},
    {.kind = "CODE", .file = &kAbrevDecl, .names = {"CODE"}, .texts = {"DESCRIP"},
     .shown = {"CODE", "DESCRIP"}},
    {.kind = "CODE", .file = &kStatesDecl, .names = {"ST"}, .texts = {"FULLNAME"},
     .shown = {"ST", "FULLNAME"}},
    {.kind = "CODE", .file = &kRookieDecl, .names = {"CODE"}, .texts = {"DESC"},
     .shown = {"CODE", "DESC"}},
    {.kind = "CODE", .file = &kDefectsDecl, .names = {"CODE"}, .texts = {"DESC"},
     .shown = {"CODE", "DESC"}},
    {.kind = "CODE", .file = &kStrlocDecl, .names = {"CODE"}, .texts = {"DESC"},
     .shown = {"CODE", "DESC"}},
    {.kind = "CODE", .file = &kSubsetDecl, .names = {"CODE"}, .texts = {"DESC"},
     .shown = {"CODE", "DESC"}},
    {.kind = "CODE", .file = &kCompsetDecl, .names = {"CODE"}, .texts = {"DESC"},
     .shown = {"CODE", "DESC"}},
    {.kind = "CODE", .file = &kGradersDecl, .names = {"CODE"}, .texts = {"NAME"},
     .shown = {"CODE", "NAME"}},
};
// clang-format on

}  // namespace

// An unknown letter gives an empty view. The view points at constant text, so it stays valid.
std::string_view CompanyName(std::string_view letter) {
  const Company* c = FindCompany(letter);
  return c ? c->name : std::string_view();
}

// The comma belongs to the first name: without one, a last and a middle name read "GRIFFEY JR".
std::string PlayerShown(const PlayerRecord& p) {
  std::string shown(p.LAST.text());
  if (!p.FIRST.blank()) shown += ", " + p.FIRST.str();
  if (!p.MIDDLE.blank()) shown += " " + p.MIDDLE.str();
  return shown;
}


namespace {

// The record of `file` whose unique key `key` (a LONG first) holds
// `number`, read once and kept in `kept`.
template <class Rec>
const Rec* Looked(std::unordered_map<int32_t, std::optional<Rec>>& kept, File<Rec>& file,
                  KeyRef key, Long Rec::*field, int32_t number) {
  auto it = kept.find(number);
  if (it == kept.end()) {
    // Empties the whole map at the limit, which keeps memory bounded but ends every pointer handed
    // out from it earlier. Use a returned record before the next lookup of the same type.
    if (kept.size() >= SearchLookup::kKept) kept.clear();
    file.clear();
    file.rec().*field = number;
    // A number that gives no record is kept as an empty value, so many records with the same
    // dangling number cost one read. A record added later under it stays unseen while that value
    // is kept.
    std::optional<Rec> found;
    if (file.get(key).ok()) found = file.rec();
    it = kept.emplace(number, found).first;
  }
  // The pointer leads into the map, whose elements do not move when it grows; only clearing it
  // makes the pointer invalid.
  return it->second ? &*it->second : nullptr;
}

}  // namespace

// A number not yet kept is read through the record buffer of files_.PLA and replaces what that
// buffer held.
const PlayerRecord* SearchLookup::player(int32_t namenum) {
  return Looked(players_, files_.PLA, PLA::PLA_KEY, &PlayerRecord::NAMENUM, namenum);
}

const CardRecord* SearchLookup::card(int32_t uniquenum) {
  return Looked(cards_, files_.CAR, CAR::CARD_UNIQUE, &CardRecord::UNIQUENUM, uniquenum);
}

// The kind word does not identify a row, since VALUE and CODE occur several times; the file does.
std::span<const SearchKind> SearchKinds() { return kKinds; }

RecordFile& KindFile(CollectionFiles& files, const SearchKind& kind) {
  // The result is dereferenced unchecked, so every file named in the table must be among the
  // collection's files.
  return *FindFileByName(files.collection_files(), kind.file->file_name);
}

// The text changes when a row, its order, its file or a field list changes, or when a row gains or
// loses its add function. What an add function does, the company table and follows are not part of
// it, so a change there leaves the text the same unless the leading "search 3" changes too.
std::string SearchKindsFingerprint() {
  std::string text = "search 3";
  for (const SearchKind& k : kKinds) {
    text += "|" + std::string(k.kind) + ":" + std::string(k.file->file_name) + ":" +
            (k.add != nullptr ? "+" : "-");
    for (auto list : {std::span<const std::string_view>(k.names),
                      std::span<const std::string_view>(k.texts),
                      std::span<const std::string_view>(k.shown)}) {
      // Parts the three lists, so moving a field from texts to names also alters the result.
      text += ";";
      for (std::string_view f : list) text += std::string(f) + ",";
    }
  }
  return text;
}

}  // namespace dk
