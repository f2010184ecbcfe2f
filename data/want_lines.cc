#include "data/want_lines.h"

#include <algorithm>

#include "data/search/search_kinds.h"

namespace dk {

namespace {

bool Absent(const Status& st) {
  return st.is(ErrorCode::kNotFound) || st.is(ErrorCode::kFileNotFound);
}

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
    line.open.push_back(std::move(c));
  }
  return Status::Ok();
}

// Where a line sorts in `order`: lines with the order's own name first, by
// it, then the others by the other name.
std::pair<int, std::string> SortPlace(const WantLine& line, WantOrder order) {
  const std::string& first = order == WantOrder::kPlayer ? line.player : line.set;
  const std::string& second = order == WantOrder::kPlayer ? line.set : line.player;
  return first.empty() ? std::pair{1, second} : std::pair{0, first};
}

}  // namespace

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

Status ReadWantLines(CollectionFiles& files, WantOrder order, bool open_only,
                     std::vector<WantLine>* lines) {
  std::vector<WantLine> found;
  WantMatcher matcher(files.CAR, files.INV, files.CON, files.GRD);
  Status st = files.WAN.set(WAN::WANT_PRIO);
  if (!st.is(ErrorCode::kFileNotFound)) {
    if (!st.ok()) return st;
    for (;;) {
      st = files.WAN.next();
      if (st.is(ErrorCode::kNotAvailable)) break;
      if (!st.ok()) return st;
      WantLine line{.want = files.WAN.rec()};
      if (Status e = matcher.Match(line.want, &line.match); !e.ok()) return e;
      if (open_only && line.match.met()) continue;
      found.push_back(std::move(line));
    }
  }
  for (WantLine& line : found)
    if (Status e = NameWant(files, line); !e.ok()) return e;
  if (order != WantOrder::kPriority)
    std::stable_sort(found.begin(), found.end(), [order](const WantLine& a, const WantLine& b) {
      return SortPlace(a, order) < SortPlace(b, order);
    });
  *lines = std::move(found);
  return Status::Ok();
}

}  // namespace dk
