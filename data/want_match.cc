/*
 * Works out which cards a want asks for and which of them the collection holds. Match gets the
 * card numbers from CardsCovered and puts each to CardMeets, which walks that card's inventory
 * lines until CopyMeets accepts one. CopyMeets compares conditions through Percent and then, if
 * need be, looks for a grade. All this goes through the files' own buffers and sequences, so a
 * caller in the middle of reading one of these files loses its place.
 */
#include "data/want_match.h"

#include "data/for_each_record.h"
#include "runtime/record/pc_text.h"

namespace dk {

namespace {

// Codes compare as keys do: in upper case.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = UpperPc(c);
  return u;
}

bool Missing(const Status& st) { return st.is(ErrorCode::kFileNotFound); }

}  // namespace

WantMatcher::WantMatcher(File<CardRecord>& car, File<InventrRecord>& inv, File<ConditRecord>& con,
                         File<GradedRecord>& grd)
    : car_(car), inv_(inv), con_(con), grd_(grd) {}

// The code is written into the buffer after the buffer is cleared, so it must not be a view of
// con_'s own record.
Status WantMatcher::Percent(std::string_view code, std::optional<int64_t>* percent) {
  con_.clear(0);
  con_->CODE = code;
  Status st = con_.get(CON::CON_KEY);
  if (st.is(ErrorCode::kNotFound) || Missing(st)) {
    *percent = std::nullopt;
    return Status::Ok();
  }
  if (!st.ok()) return st;
  *percent = con_->PERCENT.scaled();
  return Status::Ok();
}

Status WantMatcher::CopyMeets(const WantRecord& want, const InventrRecord& copy, bool* meets) {
  *meets = false;
  if (copy.QUANTITY.get() <= 0) return Status::Ok();
  if (want.MINCOND.blank() && want.MINGRADER.blank()) {
    *meets = true;
    return Status::Ok();
  }
  if (!want.MINCOND.blank()) {
    if (Upper(copy.COND.text()) == Upper(want.MINCOND.text())) {
      *meets = true;
      return Status::Ok();
    }
    std::optional<int64_t> least, its;
    if (Status st = Percent(want.MINCOND.text(), &least); !st.ok()) return st;
    if (Status st = Percent(copy.COND.text(), &its); !st.ok()) return st;
    // With EX at 5000 and VG at 2500, a VG copy fails a minimum of EX and goes on to the grade
    // test below.
    if (least && its && *its >= *least) {
      *meets = true;
      return Status::Ok();
    }
  }
  if (!want.MINGRADER.blank()) {
    grd_.clear(0);
    grd_->INVUNIQUE = copy.INVUNIQUE.get();
    Status st = grd_.get(GRD::GRD_KEY);
    // An inventory line with no grade record is not a slab, and *meets is still false from the
    // top.
    if (st.is(ErrorCode::kNotFound) || Missing(st)) return Status::Ok();
    if (!st.ok()) return st;
    *meets = Upper(grd_->GRADER.text()) == Upper(want.MINGRADER.text()) &&
             grd_->GRADE.scaled() >= want.MINGRADE.scaled();
  }
  return Status::Ok();
}

Status WantMatcher::CardMeets(const WantRecord& want, int32_t card, bool* meets) {
  inv_.clear(0);
  inv_->UNIQUENUM = card;
  Status st = inv_.set_from_buffer(INV::INV_KEY4);
  if (Missing(st)) {
    *meets = false;
    return Status::Ok();
  }
  if (!st.ok()) return st;
  for (;;) {
    st = inv_.next();
    // The sequence runs on into the next card's lines, so a change of card number ends the walk
    // just as the end of the file does.
    if (st.is(ErrorCode::kNotAvailable) || (st.ok() && inv_->UNIQUENUM.get() != card)) {
      *meets = false;
      return Status::Ok();
    }
    if (!st.ok()) return st;
    const InventrRecord copy = inv_.rec();
    bool ok = false;
    if (Status e = CopyMeets(want, copy, &ok); !e.ok()) return e;
    if (ok) {
      *meets = true;
      return Status::Ok();
    }
  }
}

Status WantMatcher::CardsCovered(const WantRecord& want, std::vector<int32_t>* cards) {
  cards->clear();
  const char kind = want.KIND.raw()[0];
  if (kind == want_kind::kCard) {
    // Taken without a look at the card file, so a card no longer on file still counts as one card,
    // and is open unless a copy of it turns up.
    cards->push_back(want.UNIQUENUM.get());
    return Status::Ok();
  }
  if (kind == want_kind::kPlayer) {
    car_.clear(0);
    car_->NAMENUM = want.NAMENUM.get();
    Status st = car_.set_from_buffer(CAR::NAME_KEY);
    if (Missing(st)) return Status::Ok();
    if (!st.ok()) return st;
    for (;;) {
      st = car_.next();
      if (st.is(ErrorCode::kNotAvailable) || (st.ok() && car_->NAMENUM.get() != want.NAMENUM.get()))
        return Status::Ok();
      if (!st.ok()) return st;
      cards->push_back(car_->UNIQUENUM.get());
    }
  }
  if (kind != want_kind::kSet && kind != want_kind::kMissing) return Status::Ok();
  // The map stays for the life of the matcher, so cards added later are not seen by its S and M
  // wants. It is assigned only after a whole read, so a failed one is tried again at the next set
  // want.
  if (!set_cards_) {
    std::map<std::string, std::vector<int32_t>> by_code;
    Status st = ForEachRecord(car_, [&] {
      if (!car_->SET.blank()) by_code[Upper(car_->SET.text())].push_back(car_->UNIQUENUM.get());
    });
    if (!st.ok() && !Missing(st)) return st;
    set_cards_ = std::move(by_code);
  }
  if (auto it = set_cards_->find(Upper(want.SET.text())); it != set_cards_->end())
    *cards = it->second;
  return Status::Ok();
}

Status WantMatcher::Match(const WantRecord& want, WantMatch* match) {
  std::vector<int32_t> cards;
  if (Status st = CardsCovered(want, &cards); !st.ok()) return st;
  // Kind M counts every held card: its minimum is for the cards it lacks.
  WantRecord least = want;
  if (want.KIND.raw()[0] == want_kind::kMissing) {
    least.MINCOND = "";
    least.MINGRADER = "";
  }
  WantMatch found;
  found.cards = static_cast<int>(cards.size());
  for (int32_t card : cards) {
    bool held = false;
    if (Status st = CardMeets(least, card, &held); !st.ok()) return st;
    if (held) ++found.held;
    else found.open.push_back(card);
  }
  *match = std::move(found);
  return Status::Ok();
}

}  // namespace dk
