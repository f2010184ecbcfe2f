/*
 * Prints what a collection was worth on a given day, and adds the prices of a CSV list to its
 * value history. Both commands first make sure that a collection is there, return "" or an error
 * text, and write to `out` only once all their work has succeeded. The import goes in a fixed
 * order: it indexes the cards, reads and checks the whole list against that index, and only then
 * adds the points in one batch, so that a bad line is found before anything is written.
 */
#include "dk/values_command.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "data/for_each_record.h"
#include "dk/field_text.h"
#include "runtime/text/csv_reader.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {

namespace {

// The empty word for kNone is what PrintValuesOn tests to leave out the group column. With no
// default label, a compiler can warn when a new grouping is not handled.
std::string_view GroupWord(ValueGrouping by) {
  switch (by) {
    case ValueGrouping::kPlayer:
      return "player";
    case ValueGrouping::kSet:
      return "set";
    case ValueGrouping::kYear:
      return "year";
    case ValueGrouping::kNone:
      break;
  }
  return "";
}

// The collection's files, or why there is none.
std::string OpenCollection(CollectionFiles& files) {
  // Only a probe: the player file is closed again at once, and its status is kept for the message.
  Status st = files.PLA.open();
  files.PLA.close();
  if (st.ok()) return "";
  return files.dir.file_path("PLAYER.DAT") + ": " +
         (st.is(ErrorCode::kFileNotFound) ? std::string("no collection here") : st.text());
}

}  // namespace

std::string PrintValuesOn(const std::string& data_dir, const ValuesOnOptions& options,
                          std::ostream& out) {
  CollectionFiles files(data_dir);
  if (std::string e = OpenCollection(files); !e.empty()) return e;
  std::vector<ValueGroup> groups;
  if (Status st = CollectionValueOn(files, options.day, options.by, &groups); !st.ok())
    return st.text();
  const std::string date = DateValueText(options.day);
  const std::string_view word = GroupWord(options.by);
  std::ostringstream text;
  if (options.csv) {
    std::vector<std::string> header = {"date", "copies", "value"};
    // The group column goes second in the header and in each row alike, as in
    // date,player,copies,value.
    if (!word.empty()) header.insert(header.begin() + 1, std::string(word));
    text << CsvRecord(header);
    for (const ValueGroup& g : groups) {
      // Values are whole hundredths until they are printed: 123456 becomes 1234.56.
      std::vector<std::string> row = {date, std::to_string(g.copies), DecimalText(g.hundredths, 2)};
      if (!word.empty()) row.insert(row.begin() + 1, Cp437ToUtf8(g.name));
      text << CsvRecord(row);
    }
  } else if (word.empty()) {
    // Relies on CollectionValueOn giving at least one group when no grouping is asked for.
    text << "Value of the collection on " << date << ": " << DecimalText(groups[0].hundredths, 2)
         << " (" << groups[0].copies << (groups[0].copies == 1 ? " copy" : " copies") << ")\n";
  } else {
    char row[160];
    ValueGroup total;
    text << "Value of the collection on " << date << "\n";
    std::string heading(word);
    // toupper is undefined for negative values, which a plain char can hold; hence the cast to
    // unsigned char.
    for (char& c : heading) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::snprintf(row, sizeof row, "%-40s %8s %14s\n", heading.c_str(), "COPIES", "VALUE");
    text << row;
    for (const ValueGroup& g : groups) {
      std::snprintf(row, sizeof row, "%-40s %8lld %14s\n", g.name.empty() ? "-" : g.name.c_str(),
                    static_cast<long long>(g.copies), DecimalText(g.hundredths, 2).c_str());
      // Converted after the padding, not before: printf counts bytes, and in CP437 each character
      // is one byte. A Ñ already in UTF-8 would count as two and shift the columns of its row.
      text << Cp437ToUtf8(row);
      total.copies += g.copies;
      total.hundredths += g.hundredths;
    }
    std::snprintf(row, sizeof row, "%-40s %8lld %14s\n", "TOTAL",
                  static_cast<long long>(total.copies), DecimalText(total.hundredths, 2).c_str());
    text << row;
  }
  out << text.str();
  return "";
}

namespace {

// The cards of the collection by what a price list names them by.
struct CardIndex {
  // From year, company and card number to (UNIQUENUM, NAMENUM). A multimap, because several cards
  // can share one printed number and a price then applies to each of them.
  std::multimap<std::tuple<int, std::string, int32_t>, std::pair<int32_t, int32_t>> by_year;
  std::multimap<std::pair<std::string, int32_t>, std::pair<int32_t, int32_t>> by_set;
};

Status ReadCards(CollectionFiles& files, CardIndex* index) {
  return ForEachRecord(files.CAR, [&] {
    const auto& c = files.CAR.rec();
    const std::pair<int32_t, int32_t> card{c.UNIQUENUM.get(), c.NAMENUM.get()};
    index->by_year.emplace(
        std::tuple{c.YEAR.get(), std::string(c.MANUFACTURER.text()), c.CARDNUMB.get()}, card);
    // A card with a blank set is left out here, so only a list by year and company can name it.
    if (!c.SET.blank()) index->by_set.emplace(std::pair{std::string(c.SET.text()), c.CARDNUMB.get()}, card);
  });
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// One line of the price list, read.
struct PriceLine {
  int line = 0;
  std::string card;  // "1989 T #5", "T89 #5": how the line names it
  // Empty when the collection has no such card. That is no error: the line is kept, and
  // ImportValues reports it as skipped.
  std::vector<std::pair<int32_t, int32_t>> cards;  // (UNIQUENUM, NAMENUM) it names
  int32_t day = 0;
  // In hundredths, so 12.50 is 1250.
  int64_t amount = 0;
  std::string source;  // PC character set
};

// Reads every line; "" or the bad lines, each named.
std::string ReadPrices(CsvReader& csv, const CardIndex& index, std::vector<PriceLine>* lines) {
  // One column decides the form of the whole list: with "set" present, cards are named by set and
  // number, otherwise by year, company and number.
  const bool by_set = csv.column("set").has_value();
  std::vector<int> cols = by_set
                              ? csv.require({"set", "number", "date", "amount", "source"})
                              : csv.require({"year", "company", "number", "date", "amount", "source"});
  if (cols.empty()) return csv.error();
  // The index of the date column. By set the columns are set 0, number 1, date 2, amount 3 and
  // source 4; by year everything from the number on lies one further. The number is therefore at
  // base - 1 in both forms.
  const int base = by_set ? 2 : 3;
  std::string bad;
  // Bad lines are gathered and reading goes on, so one run names them all, each with the first
  // problem found in it.
  auto wrong = [&](std::string_view why) { bad += csv.error_at(why) + "\n"; };
  while (csv.next()) {
    PriceLine p{.line = csv.line()};
    const auto number = ParseDecimal(csv.field(cols[base - 1]), 9, 0);
    const auto day = ParseIsoDate(csv.field(cols[base]));
    const auto amount = ParseDecimal(csv.field(cols[base + 1]), 7, 2);
    std::string error;
    p.source = Utf8ToCp437(csv.field(cols[base + 2]), &error);
    if (!number) {
      wrong("number: not a card number");
      continue;
    }
    // A day of 0 is refused too, so that no point without a date gets into the history.
    if (!day || *day == 0) {
      wrong("date: not a date (YYYY-MM-DD)");
      continue;
    }
    if (!amount || *amount <= 0) {
      wrong("amount: not an amount above 0 (12.50)");
      continue;
    }
    // The length is taken after conversion to the one-byte character set, so 30 means characters,
    // not UTF-8 bytes.
    if (!error.empty() || p.source.size() > 30) {
      wrong(error.empty() ? "source: longer than 30 characters" : "source: " + error);
      continue;
    }
    // Fits, as at most nine digits were asked for: 999999999 is below the int32 limit of
    // 2147483647.
    const auto printed = static_cast<int32_t>(*number);
    if (by_set) {
      const std::string set = Upper(csv.field(cols[0]));
      p.card = set + " #" + std::to_string(printed);
      auto [from, to] = index.by_set.equal_range({set, printed});
      for (auto it = from; it != to; ++it) p.cards.push_back(it->second);
    } else {
      const auto year = ParseDecimal(csv.field(cols[0]), 4, 0);
      const std::string company = Upper(csv.field(cols[1]));
      if (!year || company.size() != 1) {
        wrong(!year ? "year: not a year" : "company: not one letter");
        continue;
      }
      p.card = std::to_string(*year) + " " + company + " #" + std::to_string(printed);
      auto [from, to] = index.by_year.equal_range({static_cast<int>(*year), company, printed});
      for (auto it = from; it != to; ++it) p.cards.push_back(it->second);
    }
    p.day = *day;
    p.amount = *amount;
    lines->push_back(std::move(p));
  }
  // next() also returns false when the file cannot be read further, so an error has to be told
  // from a normal end here.
  if (!csv.error().empty()) bad += csv.error() + "\n";
  if (!bad.empty()) bad.pop_back();
  return bad;
}

// True when the card has this point already.
Status HasPoint(File<ValhistRecord>& val, const ValhistRecord& p, bool* has) {
  *has = false;
  // Clears the buffer and sets card and date to find the starting place in VAL_CARD order. The
  // scan then relies on points of one card and day lying together, and ends at the first record
  // that differs in either.
  val.clear(0);
  val->UNIQUENUM = p.UNIQUENUM;
  val->DATE = p.DATE;
  if (Status st = val.set_from_buffer(VAL::VAL_CARD); !st.ok()) return st;
  for (;;) {
    Status st = val.next();
    if (st.is(ErrorCode::kNotAvailable)) return Status::Ok();
    if (!st.ok()) return st;
    if (val->UNIQUENUM.get() != p.UNIQUENUM.get() || val->DATE.get() != p.DATE.get())
      return Status::Ok();
    // Amount, basis and source must match as well, so a second price for the same card and day
    // counts as a new point.
    if (val->INVUNIQUE.get() == 0 && val->BASIS.text() == p.BASIS.text() &&
        val->AMOUNT.scaled() == p.AMOUNT.scaled() && val->SOURCE.text() == p.SOURCE.text()) {
      *has = true;
      return Status::Ok();
    }
  }
}

// Counts points, not lines: a line that names two cards adds two.
struct ImportCounts {
  int added = 0, there = 0;
};

Status AddPoints(File<ValhistRecord>& val, const std::vector<PriceLine>& lines,
                 ImportCounts* counts) {
  // The early returns below leave the batch open on purpose of the caller's close, which rolls it
  // back.
  if (Status st = val.begin_batch(); !st.ok()) return st;
  for (const PriceLine& line : lines)
    for (auto [card, player] : line.cards) {
      // Built apart from the file's own buffer, which HasPoint overwrites while it searches.
      // INVUNIQUE stays 0, the value HasPoint looks for.
      ValhistRecord p{};
      p.NAMENUM = player;
      p.UNIQUENUM = card;
      p.DATE = line.day;
      (void)p.AMOUNT.set_scaled(line.amount);
      p.BASIS = "I";
      p.SOURCE = line.source;
      bool has = false;
      if (Status st = HasPoint(val, p, &has); !st.ok()) return st;
      // Makes the import repeatable: running the same list again adds nothing and counts its
      // points as there already.
      if (has) {
        ++counts->there;
        continue;
      }
      val.clear(0);
      val.rec() = p;
      if (Status st = val.add(); !st.ok()) return st;
      ++counts->added;
    }
  return val.end_batch();
}

}  // namespace

std::string ImportValues(const std::string& data_dir, const std::string& csv_path,
                         std::ostream& out) {
  CollectionFiles files(data_dir);
  if (std::string e = OpenCollection(files); !e.empty()) return e;
  CsvReader csv(csv_path, std::filesystem::path(csv_path).filename().string());
  if (!csv.ok()) return csv.error();
  CardIndex index;
  if (Status st = ReadCards(files, &index); !st.ok()) return std::string(files.CAR.decl().label) + st.text();
  files.CAR.close();
  std::vector<PriceLine> lines;
  // A single bad line stops the whole import before the value file is touched.
  if (std::string bad = ReadPrices(csv, index, &lines); !bad.empty())
    return bad + "\nnothing was written";
  ImportCounts counts;
  Status st = AddPoints(files.VAL, lines, &counts);
  // Must come before the return below, whose message promises that nothing was written. After a
  // finished batch it is a plain close.
  files.VAL.close();  // an unfinished batch is rolled back
  if (!st.ok()) return std::string(files.VAL.decl().label) + st.text() + "; nothing was written";
  std::ostringstream text;
  int skipped = 0;
  for (const PriceLine& line : lines)
    if (line.cards.empty()) {
      ++skipped;
      text << csv.label() << ": line " << line.line << ": card " << Cp437ToUtf8(line.card)
           << " is not in the collection: skipped\n";
    }
  text << counts.added << (counts.added == 1 ? " value point" : " value points") << " added";
  if (counts.there > 0) text << ", " << counts.there << " there already";
  if (skipped > 0) text << ", " << skipped << (skipped == 1 ? " line" : " lines") << " skipped";
  text << "\n";
  out << text.str();
  return "";
}

}  // namespace dk::housekeeping
