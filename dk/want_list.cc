/*
 * Lists the wants of a collection as a fixed-width table or as CSV. ListWants first opens the
 * player file to see whether there is a collection, then has ReadWantLines order and filter the
 * wants, and formats each line it gets. CsvRow and the table share MaxPrice; OpenText serves the
 * CSV alone. Errors come back as text before the output stream is touched.
 */
#include "dk/want_list.h"

#include <cstdio>
#include <sstream>

#include "dk/field_text.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {

namespace {

// The cards still wanted, as a dealer looks them up: the printed numbers
// of a set's cards, year, company and number of a player's.
std::string OpenText(const WantLine& line) {
  const char kind = line.want.KIND.raw()[0];
  // A card want names its card in the year, company and number columns, so this cell stays empty.
  if (kind == want_kind::kCard) return "";
  std::string text;
  for (const OpenCard& c : line.open) {
    if (!text.empty()) text += kind == want_kind::kPlayer ? "; " : " ";
    // Without a year the card goes by its card number alone, as "card 13". Otherwise a player's
    // cards read "1993 TOPPS #101; 1994 BOWMAN #5" and a set's "#53 #54".
    if (c.year == 0) text += "card " + std::to_string(c.card);
    else if (kind == want_kind::kPlayer)
      text += std::to_string(c.year) + " " + c.company + " #" + std::to_string(c.number);
    else
      text += "#" + std::to_string(c.number);
  }
  return text;
}

// A price of 0 means that no maximum was set and gives an empty cell; 5000 gives "50.00".
std::string MaxPrice(const WantRecord& w) {
  return w.MAXPRICE.scaled() == 0 ? "" : DecimalText(w.MAXPRICE.scaled(), 2);
}

// The cells must keep the order and number of the headings in ListWants. An empty cell stands for
// "not set": no minimum grade without a grader, no cost when none of the open cards has a value.
std::vector<std::string> CsvRow(const WantLine& line) {
  const WantRecord& w = line.want;
  const bool card = w.KIND.raw()[0] == want_kind::kCard && line.year != 0;
  return {std::to_string(w.WANTNUM.get()),
          std::to_string(w.PRIORITY.get()),
          std::string(WantKindWord(w.KIND.raw()[0])),
          Cp437ToUtf8(line.player),
          card ? std::to_string(line.year) : "",
          card ? line.company : "",
          card ? std::to_string(line.number) : "",
          Cp437ToUtf8(line.set),
          Cp437ToUtf8(line.set_name),
          Cp437ToUtf8(w.MINCOND.text()),
          Cp437ToUtf8(w.MINGRADER.text()),
          w.MINGRADER.blank() ? "" : DecimalText(w.MINGRADE.scaled(), 1),
          MaxPrice(w),
          Cp437ToUtf8(w.NOTE.text()),
          DateValueText(w.ADDED.get()),
          std::to_string(line.match.cards),
          std::to_string(line.match.held),
          line.match.met() ? "Y" : "N",
          OpenText(line),
          line.open_valued == 0 ? "" : DecimalText(line.open_cost, 2),
          std::to_string(line.open_valued)};
}

}  // namespace

std::string ListWants(const std::string& data_dir, const WantListOptions& options,
                      std::ostream& out) {
  CollectionFiles files(data_dir);
  if (Status st = files.PLA.open(); !st.ok())
    return files.dir.file_path("PLAYER.DAT") + ": " +
           (st.is(ErrorCode::kFileNotFound) ? std::string("no collection here") : st.text());
  std::vector<WantLine> lines;
  // ReadWantLines has done its work before any text is made, so a failure here leaves `out`
  // unwritten. Only damaged keys get the hint on how to mend them.
  if (Status st = ReadWantLines(files, options.order, options.open_only, &lines); !st.ok())
    return st.text() + (st.is(ErrorCode::kRebuildKeys)
                            ? " (choose Rebuild Files in veld's set-up menu)"
                            : std::string());
  std::ostringstream text;
  if (options.csv) {
    text << CsvRecord({"want", "priority", "kind", "player", "year", "company", "number", "set",
                       "set name", "minimum condition", "minimum grader", "minimum grade",
                       "max price", "note", "added", "cards", "held", "met", "open",
                       "cost to finish", "cards valued"});
    for (const WantLine& line : lines) text << CsvRecord(CsvRow(line));
  } else {
    text << "WANT PRI KIND     WANTED                                   MINIMUM           "
            "MAX  STATE\n";
    for (const WantLine& line : lines) {
      const WantRecord& w = line.want;
      char row[512];
      std::snprintf(row, sizeof row, "%4d %3d %-8s %-40s %-13s %7s  %s\n", w.WANTNUM.get(),
                    w.PRIORITY.get(), std::string(WantKindWord(w.KIND.raw()[0])).c_str(),
                    WantWhat(line).c_str(), WantMinimum(w).c_str(), MaxPrice(w).c_str(),
                    WantState(line.match).c_str());
      // Converted after the padding: snprintf counts bytes, and an Ñ is one byte in CP437 but two
      // in UTF-8, which would shift the columns behind it.
      text << Cp437ToUtf8(row);
    }
  }
  out << text.str();
  return "";
}

}  // namespace dk::housekeeping
