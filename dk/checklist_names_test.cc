/*
 * Checks how printed card names are read, using strings in memory alone. The names go through
 * ReadCardName with the built-in club list, and NameSplits works on what ReadCardName returns, so
 * a suffix left standing would show in the splits too. The tests of keys and upper case matter to
 * matching: a UTF-8 name and a stored PC text can meet only if both give the same letters.
 */
#include "dk/checklist_names.h"

#include <gtest/gtest.h>

namespace dk::housekeeping {
namespace {

TEST(ChecklistNames, KindsAndNamesOfPrintedNames) {
  // The empty defaults are checked as well: ReadCardName returns before it fills first and last
  // when the card is not one player's.
  struct Case {
    const char* printed;
    CardKind kind;
    const char* first = "";
    const char* last = "";
  };
  // The order of the checks in ReadCardName decides several rows. "Checklist: 317-396" is a
  // checklist because that word is looked for before the colon, and "Header Card" is a team card
  // because of its last word.
  const Case cases[] = {
      {"Barry Bonds", CardKind::kPlayer, "Barry", "Bonds"},
      {"Ken Griffey Jr.", CardKind::kPlayer, "Ken", "Griffey"},
      {"Ken Griffey, Jr.", CardKind::kPlayer, "Ken", "Griffey"},
      {"Ken Griffey, Jr. AS", CardKind::kPlayer, "Ken", "Griffey"},
      {"Cal Ripken Jr.", CardKind::kPlayer, "Cal", "Ripken"},
      {"Al Martin RC", CardKind::kPlayer, "Al", "Martin"},
      {"John Smoltz UER", CardKind::kPlayer, "John", "Smoltz"},
      {"Andy Van Slyke", CardKind::kPlayer, "Andy", "Van Slyke"},
      {"Francisco de la Rosa", CardKind::kPlayer, "Francisco", "de la Rosa"},
      {"Greg A. Harris", CardKind::kPlayer, "Greg", "Harris"},
      {"Jerry Don Gleaton", CardKind::kPlayer, "Jerry Don", "Gleaton"},
      {"Oil Can Boyd", CardKind::kPlayer, "Oil Can", "Boyd"},
      {"Juan De La Rosa", CardKind::kPlayer, "Juan", "De La Rosa"},
      {"John Vander Wal", CardKind::kPlayer, "John", "Vander Wal"},
      {"Randy St. Claire", CardKind::kPlayer, "Randy", "St. Claire"},
      {"J.T. Snow RC", CardKind::kPlayer, "J.T.", "Snow"},
      {"Iván Rodríguez", CardKind::kPlayer, "Iván", "Rodríguez"},
      {"Barry Bonds / Joe Carter", CardKind::kSeveralPlayers},
      {"Checklist 1", CardKind::kChecklist},
      {"Checklist: 317-396", CardKind::kChecklist},
      {"Diamond Kings Checklist", CardKind::kChecklist},
      {"Ted Williams CL", CardKind::kChecklist},
      {"Boston Red Sox", CardKind::kTeamCard},
      {"St. Louis Cardinals", CardKind::kTeamCard},
      {"Cubs vs Cardinals", CardKind::kTeamCard},
      {"World Series: Braves vs Blue Jays", CardKind::kTeamCard},
      {"Joe Robbie Stadium", CardKind::kTeamCard},
      {"Header Card", CardKind::kTeamCard},
      {"Fun at the Ballpark", CardKind::kNoPlayer},
      {"A Whole New Ballgame!", CardKind::kNoPlayer},
      {"Teamwork", CardKind::kNoPlayer},
  };
  const std::vector<std::string>& clubs = KnownClubs();
  for (const Case& c : cases) {
    const CardName n = ReadCardName(c.printed, clubs);
    EXPECT_EQ(n.kind, c.kind) << c.printed;
    EXPECT_EQ(n.first, c.first) << c.printed;
    EXPECT_EQ(n.last, c.last) << c.printed;
  }
}

TEST(ChecklistNames, EverySplitOfTheWordsWithTheFirstNameGrowing) {
  auto splits = [](const char* printed) {
    std::string out;
    for (const NameSplit& s : NameSplits(ReadCardName(printed, KnownClubs())))
      out += s.first + "|" + s.last + "; ";
    return out;
  };
  EXPECT_EQ(splits("Barry Bonds"), "Barry|Bonds; ");
  EXPECT_EQ(splits("Jerry Don Gleaton"), "Jerry|Don Gleaton; Jerry Don|Gleaton; ");
  // AS and then Jr. are taken off the end, which leaves two words and so a single split.
  EXPECT_EQ(splits("Ken Griffey Jr. AS"), "Ken|Griffey; ");
  // A middle initial is no word of the splits; its letter is kept apart.
  EXPECT_EQ(splits("Jeff M. Robinson"), "Jeff|Robinson; ");
  EXPECT_EQ(ReadCardName("Jeff M. Robinson", KnownClubs()).initial, "M");
  // The first word is kept whatever its form, so J.T. is not taken for a middle initial.
  EXPECT_EQ(ReadCardName("J.T. Snow", KnownClubs()).initial, "");
}

TEST(ChecklistNames, MatchKeysIgnoreCaseAccentsAndSigns) {
  EXPECT_EQ(MatchKey("Van Slyke"), MatchKeyOfPc("VAN SLYKE"));
  EXPECT_EQ(MatchKey("Rodríguez"), "RODRIGUEZ");
  // The literal is in two pieces because the hex escape would otherwise take the A after it as
  // another digit.
  EXPECT_EQ(MatchKeyOfPc("PE\xA5" "A"), "PENA");  // PEÑA in the PC character set
  EXPECT_EQ(MatchKey("O'Neill"), MatchKeyOfPc("ONEILL"));
  EXPECT_EQ(MatchKey("J.T."), "JT");
  // Keys are compared whole; a shared beginning is no match.
  EXPECT_NE(MatchKey("Ken"), MatchKey("Kent"));
}

TEST(ChecklistNames, UpperCaseInThePcCharacterSetCutToSize) {
  EXPECT_EQ(UpperPcText("Griffey", 20), "GRIFFEY");
  EXPECT_EQ(UpperPcText("Peña", 20), "PE\xA5" "A");   // N tilde has an upper-case form
  EXPECT_EQ(UpperPcText("Iván", 20), "IVAN");          // a acute has none in the set
  EXPECT_EQ(UpperPcText("Éric", 20), "\x90" "RIC");    // E acute is in the set
  // The limit counts the bytes written: of 14 letters the first 10 stay.
  EXPECT_EQ(UpperPcText("Saltalamacchia", 10), "SALTALAMAC");
}

}  // namespace
}  // namespace dk::housekeeping
