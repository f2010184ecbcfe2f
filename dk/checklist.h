// Card checklists of public releases: entering a release's cards into the
// collection, and how complete each set is.
//
// A checklist is one JSON file per release: {"name": "1993 Topps Baseball",
// "sets": [{"name": "Series 1", "cards": [{"number": "1", "name": "Robin
// Yount"}, ...]}, ...]}. doc/checklists.md tells the rules of
// the import: which sets, the manufacturer letters and set codes, how
// players and teams are found, and which cards are not entered.
#pragma once

#include <ostream>
#include <string>

namespace dk::housekeeping {

struct ChecklistOptions {
  std::string set_name;  // the set of the release to enter; "" the base set or sets
  std::string code;      // the set code to give the cards; "" the release's own
};

// Enters the cards of the chosen sets of the release in `json_path` into the
// collection of `data_dir`: a CARD.DAT record per card of one player, the
// players that PLAYER.DAT lacks, a COMPSET.DAT record for the set code and,
// where needed, the placeholder team. Cards of the set code already in the
// collection (by card number) are not entered again. Writes a summary to
// `out`. Returns "" or what is wrong, naming the file and the card; a file
// that is not such a checklist, or holds a card without a number, changes
// nothing.
std::string ImportChecklist(const std::string& data_dir, const std::string& json_path,
                            const ChecklistOptions& options, std::ostream& out);

struct StatusOptions {
  std::string code;  // one set code, whose missing cards are listed; "" every set
  bool csv = false;  // CSV rows instead of a table
};

// Writes per set code the cards of the collection, how many are held and
// the share, and with a code the numbers of its missing cards. Returns ""
// or what went wrong (an unknown code among them).
std::string ChecklistStatus(const std::string& data_dir, const StatusOptions& options,
                            std::ostream& out);

}  // namespace dk::housekeeping
