/*
 * Turns each want record into a WantLine, and such lines into text. ReadWantLines copies the wants
 * out of WANT.DAT by priority, and MakeWantLine builds each line in three steps: the matcher finds
 * the held and open cards, NameWant looks up names, and CostToFinish adds up values. The last two
 * read match.open, so matching must come first. The steps share the record buffers of
 * CollectionFiles, so each lookup clears its buffer and sets its key anew.
 */
#include "data/want_lines.h"

#include <algorithm>
#include <limits>

#include "data/search/search_kinds.h"

namespace dk {

namespace {

bool Absent(const Status& st) {
  return st.is(ErrorCode::kNotFound) || st.is(ErrorCode::kFileNotFound);
}

// Works on grades in tenths from 0 up: 85 gives "8.5" and 80 gives "8.0", so a whole grade keeps
// its decimal.
std::string GradeText(int64_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Fills the names of `line` from the player, card and set files.
Status NameWant(CollectionFiles& files, WantLine& line) {
  const WantRecord& w = line.want;
  if (w.NAMENUM.get() != 0) {
    files.PLA.clear(0);
    files.PLA->NAMENUM = w.NAMENUM.get();
    Status st = files.PLA.get(PLA::PLA_KEY);
    if (st.ok()) line.player = PlayerShown(files.PLA.rec());
    else if (!Absent(st)) return st;
  }
  line.set = std::string(w.SET.text());
  if (w.KIND.raw()[0] == want_kind::kCard) {
    files.CAR.clear(0);
    files.CAR->UNIQUENUM = w.UNIQUENUM.get();
    Status st = files.CAR.get(CAR::CARD_UNIQUE);
    if (st.ok()) {
      line.year = files.CAR->YEAR.get();
      line.company = std::string(CompanyName(files.CAR->MANUFACTURER.text()));
      line.number = files.CAR->CARDNUMB.get();
      // A card want shows its card's set code, which replaces the want's own before the COM lookup
      // below. want.SET stays as it was, and SortPlace goes by that.
      line.set = std::string(files.CAR->SET.text());
    } else if (!Absent(st)) {
      return st;
    }
  }
  if (!line.set.empty()) {
    files.COM.clear(0);
    files.COM->CODE = line.set;
    Status st = files.COM.get(COM::COM_KEY);
    if (st.ok()) line.set_name = std::string(files.COM->DESC.text());
    else if (!Absent(st)) return st;
  }
  for (int32_t card : line.match.open) {
    OpenCard c{.card = card};
    files.CAR.clear(0);
    files.CAR->UNIQUENUM = card;
    Status st = files.CAR.get(CAR::CARD_UNIQUE);
    if (st.ok()) {
      c.year = files.CAR->YEAR.get();
      c.company = std::string(CompanyName(files.CAR->MANUFACTURER.text()));
      c.number = files.CAR->CARDNUMB.get();
    } else if (!Absent(st)) {
      return st;
    }
    // A card not on file is added too, with year 0, so open has one entry per card of match.open,
    // in the same order.
    line.open.push_back(std::move(c));
  }
  return Status::Ok();
}

// Where a line sorts in `order`, as the reports read the wants: by the
// want's own set code, wants of no set (cards and players) first; those
// by player for kPlayer, each set's wants by priority.
std::pair<std::string, std::string> SortPlace(const WantLine& line, WantOrder order) {
  std::string set(line.want.SET.text());
  // For kPlayer the places run ("", "COBB"), ("", "RUTH"), ("D93", ""), ("T33", ""). For kSet the
  // wants of no set code all get ("", "") and tie.
  return {set, order == WantOrder::kPlayer && set.empty() ? line.player : std::string()};
}

// The cost to finish `line`: the latest values of its open cards.
Status CostToFinish(File<ValhistRecord>& val, WantLine& line) {
  for (int32_t card : line.match.open) {
    std::optional<int64_t> cents;
    if (Status st = LatestCardValue(val, card, &cents); !st.ok()) return st;
    // A card without a value adds to neither figure: open cards at 1250 cents, 300 cents and none
    // give open_cost 1550 and open_valued 2.
    if (!cents) continue;
    line.open_cost += *cents;
    ++line.open_valued;
  }
  return Status::Ok();
}

}  // namespace

Status LatestCardValue(File<ValhistRecord>& val, int32_t card, std::optional<int64_t>* cents) {
  // The last point of the card in date order: step back from past its
  // latest possible date.
  val.clear(0);
  val->UNIQUENUM = card;
  val->DATE = std::numeric_limits<int32_t>::max();
  Status st = val.set_from_buffer(VAL::VAL_CARD);
  if (st.is(ErrorCode::kFileNotFound)) {
    *cents = std::nullopt;
    return Status::Ok();
  }
  if (!st.ok()) return st;
  st = val.previous();
  // No earlier record, or one of another card, means this card has no point. Stepping back from
  // card 12 may land on the last point of card 11, whose amount must not be used.
  if (st.is(ErrorCode::kNotAvailable) || (st.ok() && val->UNIQUENUM.get() != card)) {
    *cents = std::nullopt;
    return Status::Ok();
  }
  if (!st.ok()) return st;
  *cents = val->AMOUNT.scaled();
  return Status::Ok();
}

Status MakeWantLine(CollectionFiles& files, WantMatcher& matcher, const WantRecord& want,
                    WantLine* line) {
  // Built aside and moved out at the end, so a step that fails leaves *line as it was.
  WantLine made{.want = want};
  if (Status st = matcher.Match(want, &made.match); !st.ok()) return st;
  if (Status st = NameWant(files, made); !st.ok()) return st;
  if (Status st = CostToFinish(files.VAL, made); !st.ok()) return st;
  *line = std::move(made);
  return Status::Ok();
}

std::string_view WantKindWord(char kind) {
  switch (kind) {
    case want_kind::kCard: return "card";
    case want_kind::kPlayer: return "player";
    case want_kind::kSet: return "set";
    case want_kind::kMissing: return "missing";
    default: return "?";
  }
}

std::string WantMinimum(const WantRecord& want) {
  std::string cond(want.MINCOND.text());
  std::string grade;
  if (!want.MINGRADER.blank())
    grade = std::string(want.MINGRADER.text()) + " " + GradeText(want.MINGRADE.scaled());
  if (cond.empty()) return grade;
  return grade.empty() ? cond : cond + " or " + grade;
}

std::string WantWhat(const WantLine& line) {
  const WantRecord& w = line.want;
  const std::string set = line.set_name.empty() ? line.set : line.set + " " + line.set_name;
  switch (w.KIND.raw()[0]) {
    case want_kind::kCard: {
      // The year is still 0 when NameWant did not find the card, so the number in the want is all
      // there is to show.
      if (line.year == 0) return "card " + std::to_string(w.UNIQUENUM.get()) + " (not on file)";
      std::string what = std::to_string(line.year) + " " + line.company + " #" +
                         std::to_string(line.number);
      return line.player.empty() ? what : what + " " + line.player;
    }
    case want_kind::kPlayer: return "every card of " + line.player;
    case want_kind::kSet: return "every card of " + set;
    case want_kind::kMissing: return "missing cards of " + set;
    default: return "";
  }
}

std::string WantState(const WantMatch& match) {
  if (match.met()) return "met";
  return std::to_string(match.held) + " of " + std::to_string(match.cards) + " held";
}

std::string WantHeldText(int64_t held, int64_t cards) {
  if (cards > 0 && held == cards) return "MET";
  return std::to_string(held) + " OF " + std::to_string(cards);
}

Status ReadWantLines(CollectionFiles& files, WantOrder order, bool open_only,
                     std::vector<WantLine>* lines) {
  std::vector<WantRecord> wants;
  std::vector<WantLine> found;
  // One matcher serves the whole list, so the cards by set code are read from the card file at
  // most once.
  WantMatcher matcher(files.CAR, files.INV, files.CON, files.GRD);
  Status st = files.WAN.set(WAN::WANT_PRIO);
  // Without WANT.DAT the loop is skipped, and *lines ends up empty with an Ok status.
  if (!st.is(ErrorCode::kFileNotFound)) {
    if (!st.ok()) return st;
    for (;;) {
      st = files.WAN.next();
      if (st.is(ErrorCode::kNotAvailable)) break;
      if (!st.ok()) return st;
      wants.push_back(files.WAN.rec());
    }
  }
  for (const WantRecord& want : wants) {
    WantLine line;
    if (Status e = MakeWantLine(files, matcher, want, &line); !e.ok()) return e;
    if (open_only && line.match.met()) continue;
    found.push_back(std::move(line));
  }
  // The lines are already by priority, then want number, and a stable sort keeps that order among
  // equal places, as within one set code.
  if (order != WantOrder::kPriority)
    std::stable_sort(found.begin(), found.end(), [order](const WantLine& a, const WantLine& b) {
      return SortPlace(a, order) < SortPlace(b, order);
    });
  *lines = std::move(found);
  return Status::Ok();
}

}  // namespace dk
