/*
 * Computes a player's name from the number alone, so that benchmark data is the same on every run
 * without storing any names. The three name functions take n - 1 apart like digits: the last name
 * changes fastest, then the first name, then the middle initial. They must agree on the table
 * sizes, which is why each derives its divisor from them.
 */
#include "data/testing/bench_names.h"

#include <array>

namespace dk::testing {
namespace {

constexpr std::array<std::string_view, 28> kTeams = {
    "ATLANTA",   "BALTIMORE", "BOSTON",      "CALIFORNIA", "CHICAGO",   "CINCINNATI", "CLEVELAND",
    "COLORADO",  "DETROIT",   "FLORIDA",     "HOUSTON",    "KANSAS CITY", "LOS ANGELES", "MILWAUKEE",
    "MINNESOTA", "MONTREAL",  "NEW YORK",    "OAKLAND",    "PHILADELPHIA", "PITTSBURGH", "SAN DIEGO",
    "SAN FRANCISCO", "SEATTLE", "ST. LOUIS", "TEXAS",      "TORONTO",   "ARIZONA",    "TAMPA BAY"};

constexpr std::array<std::string_view, 20> kStems = {
    "AN", "BAR", "CAR", "DAV", "ED", "FOR", "GAR", "HAR", "JOHN", "KEL",
    "LAN", "MAR", "NEL", "OR", "PAR", "RAM", "SAN", "THOM", "WAL", "YOUNG"};
constexpr std::array<std::string_view, 25> kEndings = {
    "SON", "TON", "LEY", "MAN", "ERS", "ELL", "INS", "ISH", "EZ", "BERG", "WOOD", "FIELD", "ER",
    "EN", "IS", "ON", "ES", "Y", "AN", "OW", "INGS", "HAM", "LOW", "RY", "ETT"};
constexpr std::array<std::string_view, 30> kFirst = {
    "JOHN", "BOB", "MIKE", "DAVE", "JIM", "TOM", "BILL", "JOE", "STEVE", "RICK",
    "GARY", "LARRY", "DON", "KEN", "RON", "MARK", "PAUL", "TONY", "FRANK", "JERRY",
    "ED", "CHRIS", "DENNIS", "KEVIN", "GREG", "WILLIE", "JOSE", "RAFAEL", "LUIS", "CARLOS"};

}  // namespace

std::span<const std::string_view> BenchTeams() { return kTeams; }

// Player n - 1 written in the mixed base (500 last names, 30 first names,
// 26 middle initials): distinct numbers give distinct names. The last name
// is scattered over its 500 so that neighbouring numbers differ.
std::string BenchLastName(int n) {
  const unsigned names = kStems.size() * kEndings.size();
  // 419 shares no factor with 500, so the 500 remainders map one to one; table sizes that break
  // this would repeat names early. Player 1 has k = 0, "ANSON"; player 2 has k = 419, stem 19 and
  // ending 20, "YOUNGINGS".
  const unsigned k = (static_cast<unsigned>(n - 1) % names) * 419u % names;
  return std::string(kStems[k % kStems.size()]) + std::string(kEndings[k / kStems.size()]);
}

std::string_view BenchFirstName(int n) {
  const unsigned names = kStems.size() * kEndings.size();
  // Players 1 to 500 are JOHN, and 501 starts BOB.
  return kFirst[(static_cast<unsigned>(n - 1) / names) % kFirst.size()];
}

std::string BenchMiddleName(int n) {
  const unsigned names = kStems.size() * kEndings.size() * kFirst.size();
  // The initial moves on every 15,000 players, so 15,001 is the first B; after 26 letters, player
  // 390,001 repeats player 1.
  return std::string(1, static_cast<char>('A' + (static_cast<unsigned>(n - 1) / names) % 26));
}

}  // namespace dk::testing
