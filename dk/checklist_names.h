// The names on checklist cards: what kind of card a name shows, and the
// player's first and last name as the collection's player records hold
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dk::housekeeping {

// Why a card of a checklist is not entered as a card of one player.
enum class CardKind {
  kPlayer,          // one player: entered
  kSeveralPlayers,  // "Barry Bonds / Joe Carter"
  kChecklist,       // "Checklist 1", "Diamond Kings Checklist", "Ted Williams CL"
  kTeamCard,        // a club, a game or a place: "Boston Red Sox", "Cubs vs Cardinals"
  kNoPlayer,        // words that name no one: "Fun at the Ballpark", "Header Card"
};

// How a checklist name reads: kind, and for a player card the names.
struct CardName {
  CardKind kind = CardKind::kPlayer;
  // The words of the name, UTF-8 as printed, without middle initials,
  // suffixes and tags: {"Jerry", "Don", "Gleaton"}. Any split of them into
  // first names and last names may be the player's.
  std::vector<std::string> words;
  std::string initial;  // a middle initial's letter as printed ("A" of "Greg A. Harris"), or ""
  // The split a player not in the collection gets: the last name is the
  // last word, or starts at a word such as "Van", "De" or "St."; the words
  // before it are the first name ("Oil Can" Boyd, "Andy" Van Slyke).
  std::string first;
  std::string last;
};

// One way of reading the words as first and last names.
struct NameSplit {
  std::string first;  // "Jerry Don"
  std::string last;   // "Gleaton"
};

// Every split of a player card's words, the first name one word long first
// and growing: "Jerry Don Gleaton" gives Jerry | Don Gleaton, then
// Jerry Don | Gleaton.
std::vector<NameSplit> NameSplits(const CardName& name);

// Reads a printed name. `clubs` are the nicknames of clubs in upper case
// ("RED SOX"): a name that ends in one of them is a team card.
CardName ReadCardName(std::string_view name, const std::vector<std::string>& clubs);

// The form in which names are compared: upper-case letters only, accents,
// periods, blanks and other signs dropped ("Van Slyke" and "VAN SLYKE" give
// "VANSLYKE"; "Rodríguez" gives "RODRIGUEZ"). `text` is UTF-8.
std::string MatchKey(std::string_view text);
// The same for a text of the PC character set, as a record holds it.
std::string MatchKeyOfPc(std::string_view bytes);

// A UTF-8 text in upper case in the PC character set, cut to `size` bytes:
// "Iván" gives "IVAN" (the set has no upper-case A acute), "Peña" "PEÑA".
std::string UpperPcText(std::string_view text, size_t size);

// The nicknames of the major-league clubs of the 1990s, for telling team
// cards apart when TEAMS.DAT does not hold them.
const std::vector<std::string>& KnownClubs();

}  // namespace dk::housekeeping
