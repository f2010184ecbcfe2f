#include "dk/checklist_names.h"

#include <algorithm>
#include <cctype>

#include "runtime/record/pc_text.h"

namespace dk::housekeeping {

namespace {

// The base letter of U+00C0 to U+00FF, upper case; '.' for the two signs.
constexpr std::string_view kLatin1Base =
    "AAAAAAACEEEEIIIIDNOOOOO.OUUUUYTSAAAAAAACEEEEIIIIDNOOOOO.OUUUUYTY";
constexpr char32_t kLatin1First = 0xC0;

// Words that stand after a name and are not part of it: suffixes and the
// tags some checklists print beside the name.
constexpr std::string_view kSuffixes[] = {"JR", "SR", "II", "III", "IV"};
constexpr std::string_view kTags[] = {"AS", "RC", "UER", "COR", "ERR", "DP", "FS", "MVP", "ROY"};
constexpr std::string_view kChecklistTag = "CL";
// Lower-case words that belong to names (Francisco de la Rosa).
constexpr std::string_view kParticles[] = {"de", "la", "del", "van", "von", "der", "da", "di", "le"};
// Words, in upper case and without periods, that start a last name of
// several words ("Van Slyke", "De La Rosa", "Vander Wal", "St. Claire").
constexpr std::string_view kLastNameStarts[] = {"DE", "LA", "DEL", "VAN",    "VON", "DER",
                                                "DA", "DI", "LE",  "VANDER", "ST",  "DU"};
// Last words of cards that show a place or a header, not a player.
constexpr std::string_view kPlaceWords[] = {"Stadium", "Card", "Field", "Park"};

// The upper-case base letter of a character, or 0 when it is no letter.
char BaseLetter(char32_t ch) {
  if (ch < 0x80) {
    const char c = static_cast<char>(ch);
    return std::isalpha(static_cast<unsigned char>(c))
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
               : 0;
  }
  // The table has one letter for each of the 64 characters: U+00E9, e acute, is at offset 41,
  // which holds 'E'. The two signs are the ones for multiplication and division.
  if (ch >= kLatin1First && ch < kLatin1First + kLatin1Base.size()) {
    const char c = kLatin1Base[ch - kLatin1First];
    return c == '.' ? 0 : c;
  }
  return 0;
}

// Splits at spaces and commas and drops empty pieces, so "Griffey, Jr." gives "Griffey" and "Jr."
// without the comma.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool UpperCaseWord(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

template <size_t N>
bool OneOf(std::string_view w, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// Finds `word` anywhere, also inside a longer word, and expects it in lower case.
bool ContainsWord(std::string_view name, std::string_view word) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A word without its periods: "Jr." gives "Jr", "St." "St".
std::string WithoutPeriods(std::string word) {
  word.erase(std::remove(word.begin(), word.end(), '.'), word.end());
  return word;
}

// "J." and "M." between the first and last name.
bool Initial(std::string_view w) { return w.size() == 2 && w[1] == '.'; }

// Joins the words from `from` up to but not including `to`.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t k = from; k < to; ++k) {
    if (!out.empty()) out += ' ';
    out += words[k];
  }
  return out;
}

bool EndsWithClub(const std::vector<std::string>& words, const std::vector<std::string>& clubs) {
  for (size_t take = 1; take <= 2 && take < words.size(); ++take) {
    std::string tail;
    for (size_t k = words.size() - take; k < words.size(); ++k) {
      if (!tail.empty()) tail += ' ';
      tail += UpperAscii(words[k]);
    }
    if (std::find(clubs.begin(), clubs.end(), tail) != clubs.end()) return true;
  }
  return false;
}

}  // namespace

CardName ReadCardName(std::string_view name, const std::vector<std::string>& clubs) {
  CardName out;
  if (name.find(" / ") != std::string_view::npos) {
    out.kind = CardKind::kSeveralPlayers;
    return out;
  }
  if (ContainsWord(name, "checklist")) {
    out.kind = CardKind::kChecklist;
    return out;
  }
  if (name.find(" vs ") != std::string_view::npos || name.find(':') != std::string_view::npos) {
    out.kind = CardKind::kTeamCard;
    return out;
  }
  std::vector<std::string> words = Words(name);
  // Tags and suffixes after the name.
  while (words.size() > 2) {
    const std::string bare = WithoutPeriods(words.back());
    if (bare == kChecklistTag) {
      out.kind = CardKind::kChecklist;
      return out;
    }
    const bool suffix = OneOf(UpperAscii(bare), kSuffixes);
    if (!(suffix || (UpperCaseWord(bare) && OneOf(bare, kTags)))) break;
    words.pop_back();
  }
  if (EndsWithClub(words, clubs)) {
    out.kind = CardKind::kTeamCard;
    return out;
  }
  for (const std::string& w : words) {
    const bool lower_word = !w.empty() && std::islower(static_cast<unsigned char>(w[0]));
    const bool sign = std::any_of(w.begin(), w.end(), [](char c) {
      return !(std::isalpha(static_cast<unsigned char>(c)) || c == '.' || c == '\'' || c == '-' ||
               (static_cast<unsigned char>(c) & 0x80));
    });
    if ((lower_word && !OneOf(w, kParticles)) || sign) {
      out.kind = CardKind::kNoPlayer;
      return out;
    }
  }
  if (words.size() < 2 || OneOf(words.back(), kPlaceWords)) {
    out.kind = words.size() >= 2 ? CardKind::kTeamCard : CardKind::kNoPlayer;
    return out;
  }
  // Middle initials go; the first one's letter is kept for matching.
  out.words.push_back(words[0]);
  for (size_t k = 1; k < words.size(); ++k) {
    if (k + 1 < words.size() && Initial(words[k])) {
      if (out.initial.empty()) out.initial = words[k].substr(0, 1);
      continue;
    }
    out.words.push_back(words[k]);
  }
  size_t last_from = out.words.size() - 1;
  for (size_t k = 1; k + 1 < out.words.size(); ++k) {
    if (OneOf(UpperAscii(WithoutPeriods(out.words[k])), kLastNameStarts)) {
      last_from = k;
      break;
    }
  }
  out.first = Join(out.words, 0, last_from);
  out.last = Join(out.words, last_from, out.words.size());
  return out;
}

std::vector<NameSplit> NameSplits(const CardName& name) {
  std::vector<NameSplit> splits;
  for (size_t k = 1; k < name.words.size(); ++k)
    splits.push_back({Join(name.words, 0, k), Join(name.words, k, name.words.size())});
  return splits;
}

// Spaces, dots, apostrophes, case and accents all fall away: "de la Rosa" becomes "DELAROSA" and
// "O'Neil" becomes "ONEIL". A name without such letters gives an empty key.
std::string MatchKey(std::string_view text) {
  std::string key;
  size_t at = 0;
  while (at < text.size())
    if (const char c = BaseLetter(NextUtf8(text, at)); c != 0) key += c;
  return key;
}

std::string MatchKeyOfPc(std::string_view bytes) {
  std::string key;
  for (char b : bytes)
    if (const char c = BaseLetter(PcToUnicode(static_cast<uint8_t>(b))); c != 0) key += c;
  return key;
}

// `size` is the room in the record's field; longer text is cut there, one byte per character.
std::string UpperPcText(std::string_view text, size_t size) {
  std::string out;
  size_t at = 0;
  while (at < text.size() && out.size() < size) {
    const char32_t ch = NextUtf8(text, at);
    // The upper-case form where the set has one (n tilde gives N tilde),
    // else the base letter (the set has no upper-case a acute).
    const int byte = UnicodeToPc(ch);
    // The lower-case letters U+00E0 to U+00FF without the division sign. If UpperPc leaves one of
    // them unchanged, the base letter is used; other characters of the PC set, such as digits and
    // apostrophes, are kept.
    const bool lower_latin = ch >= 0xE0 && ch <= 0xFF && ch != 0xF7;
    if (byte >= 0) {
      const char up = UpperPc(static_cast<char>(byte));
      if (up != static_cast<char>(byte) || !lower_latin) {
        out += up;
        continue;
      }
    }
    if (const char base = BaseLetter(ch); base != 0) out += base;
  }
  return out;
}

const std::vector<std::string>& KnownClubs() {
  // Made at the first call and shared, so callers that add names work on a copy, as Clubs does.
  // The entries are in upper case with single spaces, the form EndsWithClub builds.
  static const std::vector<std::string> clubs = {
      "ANGELS",   "ASTROS",    "ATHLETICS", "BLUE JAYS", "BRAVES",   "BREWERS",  "CARDINALS",
      "CUBS",     "DODGERS",   "EXPOS",     "GIANTS",    "INDIANS",  "MARINERS", "MARLINS",
      "METS",     "ORIOLES",   "PADRES",    "PHILLIES",  "PIRATES",  "RANGERS",  "RED SOX",
      "REDS",     "ROCKIES",   "ROYALS",    "TIGERS",    "TWINS",    "WHITE SOX", "YANKEES",
  };
  return clubs;
}

}  // namespace dk::housekeeping
