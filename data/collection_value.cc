/*
 * Values the collection in stages that share the record buffers of one CollectionFiles. The copies
 * held on the day are first rebuilt in memory from inventory, sales and purchase dates. For each
 * of them a Valuer then finds a value point and a condition percentage, and GroupNames the group
 * to add to. The groups collect in a sorted map, which gives the caller's vector its order.
 * Lookups are cached for one call only, and a read that fails for any reason but a missing record
 * ends the work with its status.
 */
#include "data/collection_value.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "data/condition_value.h"
#include "data/for_each_record.h"
#include "data/grade_scale.h"

namespace dk {
namespace {

// A copy as it stood on the day.
struct Held {
  int32_t card = 0;
  int32_t player = 0;
  std::string cond;
  int32_t bought = 0;
  int64_t quantity = 0;
};

struct Amount {
  int32_t date = 0;
  int64_t hundredths = 0;
};

class Valuer {
 public:
  Valuer(CollectionFiles& files, int32_t day) : f_(files), day_(day) {}

  // The order of the three passes matters. The inventory pass assigns whole entries, so it would
  // wipe out quantities added by sales before it, and the purchase dates only reach entries that
  // already exist.
  Status read_copies(std::unordered_map<int32_t, Held>* copies) {
    auto& held = *copies;
    Status st = ForEachRecord(f_.INV, [&] {
      held[f_.INV->INVUNIQUE.get()] = {.card = f_.INV->UNIQUENUM.get(),
                                       .player = f_.INV->NAMENUM.get(),
                                       .cond = std::string(f_.INV->COND.text()),
                                       .quantity = f_.INV->QUANTITY.get()};
    });
    if (st.ok())
      st = ForEachRecord(f_.CDS, [&] {
        // A sale on the day itself counts as gone, and so does one with date 0.
        if (f_.CDS->SOLD_DATE.get() <= day_) return;  // gone by the day
        Held& c = held[f_.CDS->INVUNIQUE.get()];
        // Card 0 marks an entry that the line above has just created. A copy still in the
        // inventory keeps its card and condition from there, and only its quantity grows: 2 in
        // stock and 3 sold later make 5 held on the day.
        if (c.card == 0) {  // an item whose last copy was sold
          c.card = f_.CDS->UNIQUENUM.get();
          c.player = f_.CDS->NAMENUM.get();
          c.cond = std::string(f_.CDS->COND.text());
        }
        c.quantity += f_.CDS->CURQTY.get();
      });
    if (st.ok())
      st = ForEachRecord(f_.MVA, [&] {
        // Uses find, not the index operator, so that a purchase date without a held copy adds no
        // empty entry.
        auto it = held.find(f_.MVA->INVUNIQUE.get());
        if (it != held.end()) it->second.bought = f_.MVA->PURDATE.get();
      });
    return st;
  }

  // The share of the copy's condition, in hundredths of a per cent.
  Status percent(int32_t copy, const std::string& cond, int64_t* percent) {
    std::string code = cond;
    f_.GRD.clear(0);
    f_.GRD->INVUNIQUE = copy;
    Status st = f_.GRD.get(GRD::GRD_KEY);
    if (st.ok()) {
      std::string graded;
      if (st = GradeCondition(f_.GRD->GRADER.text(), f_.GRD->GRADE.scaled(), &graded); !st.ok())
        return st;
      // An ungraded copy, or a grade that maps to no condition, keeps the condition passed in.
      if (!graded.empty()) code = graded;
    } else if (!st.is(ErrorCode::kNotFound)) {
      return st;
    }
    auto it = percents_.find(code);
    if (it == percents_.end()) {
      f_.CON.clear(0);
      f_.CON->CODE = code;
      st = f_.CON.get(CON::CON_KEY);
      if (!st.ok() && !st.is(ErrorCode::kNotFound)) return st;
      // A condition missing from the table is cached as 0 per cent, so its copies are counted but
      // add no value.
      it = percents_.emplace(code, st.ok() ? f_.CON->PERCENT.scaled() : 0).first;
    }
    *percent = it->second;
    return Status::Ok();
  }

  // The copy's own last point on or before the day, or its card's when that
  // one is later.
  Status amount(int32_t copy, int32_t card, std::optional<Amount>* found) {
    std::optional<Amount> own;
    if (Status st = last_point(VAL::VAL_COPY, copy, card, &own); !st.ok()) return st;
    // Many copies can share a card, so its point is looked up once; an empty result is cached too
    // and not searched for again.
    auto it = card_points_.find(card);
    if (it == card_points_.end()) {
      std::optional<Amount> wide;
      if (Status st = last_point(VAL::VAL_CARD, 0, card, &wide); !st.ok()) return st;
      it = card_points_.emplace(card, wide).first;
    }
    const std::optional<Amount>& wide = it->second;
    *found = own && (!wide || own->date >= wide->date) ? own : wide;
    return Status::Ok();
  }

 private:
  // The condition a grader's grade counts as ("" when its CONDS name none).
  Status GradeCondition(std::string_view grader, int64_t tenths, std::string* code) {
    auto it = grade_conds_.find(std::string(grader));
    if (it == grade_conds_.end()) {
      f_.GRS.clear(0);
      f_.GRS->CODE = grader;
      Status st = f_.GRS.get(GRS::GRS_KEY);
      if (!st.ok() && !st.is(ErrorCode::kNotFound)) return st;
      std::vector<dk::GradeCondition> pairs;
      // An unknown grader, or a CONDS text that does not parse, leaves an empty list, which is
      // cached like any other.
      if (st.ok()) pairs = ParseConditions(f_.GRS->CONDS.text()).value_or(pairs);
      it = grade_conds_.emplace(std::string(grader), std::move(pairs)).first;
    }
    code->clear();
    // There is no early exit, so if a grade is listed twice the last pair wins.
    for (const dk::GradeCondition& p : it->second)
      if (p.tenths == tenths) *code = p.code;
    return Status::Ok();
  }

  // By VAL_COPY: the last point of copy `copy`; by VAL_CARD: the last point
  // of card `card` that is of no copy.
  Status last_point(KeyRef key, int32_t copy, int32_t card, std::optional<Amount>* found) {
    const bool by_copy = key.index == VAL::VAL_COPY.index;
    auto& val = f_.VAL;
    val.clear(0);
    val->INVUNIQUE = copy;
    val->UNIQUENUM = card;
    // Starting one day past the wanted one and reading backwards makes the first fitting record
    // the latest. For day 100 the search starts at 101, and a point dated 101 that turns up is
    // skipped below.
    val->DATE = day_ + 1;
    if (Status st = val.set_from_buffer(key); !st.ok()) return st;
    for (;;) {
      Status st = val.previous();
      if (st.is(ErrorCode::kNotAvailable)) return Status::Ok();
      if (!st.ok()) return st;
      // Leaving the copy's or card's own records means no earlier point can follow, so found stays
      // empty.
      if (by_copy ? val->INVUNIQUE.get() != copy : val->UNIQUENUM.get() != card)
        return Status::Ok();
      if (val->DATE.get() > day_ || (!by_copy && val->INVUNIQUE.get() != 0)) continue;
      *found = Amount{.date = val->DATE.get(), .hundredths = val->AMOUNT.scaled()};
      return Status::Ok();
    }
  }

  CollectionFiles& f_;
  int32_t day_;
  std::map<std::string, int64_t> percents_;
  std::map<std::string, std::vector<dk::GradeCondition>> grade_conds_;
  std::unordered_map<int32_t, std::optional<Amount>> card_points_;
};

// The name of the group a copy counts in.
class GroupNames {
 public:
  GroupNames(CollectionFiles& files, ValueGrouping by) : f_(files), by_(by) {}

  Status name_of(const Held& c, std::string* name) {
    if (by_ == ValueGrouping::kNone) {
      name->clear();
      return Status::Ok();
    }
    const bool player = by_ == ValueGrouping::kPlayer;
    auto& cache = player ? players_ : cards_;
    const int32_t number = player ? c.player : c.card;
    auto it = cache.find(number);
    if (it == cache.end()) {
      std::string text;
      Status st = player ? read_player(number, &text) : read_card(number, &text);
      if (!st.ok()) return st;
      it = cache.emplace(number, std::move(text)).first;
    }
    *name = it->second;
    return Status::Ok();
  }

 private:
  Status read_player(int32_t number, std::string* text) {
    f_.PLA.clear(0);
    f_.PLA->NAMENUM = number;
    Status st = f_.PLA.get(PLA::PLA_KEY);
    if (st.ok()) *text = std::string(f_.PLA->LAST.text()) + ", " + std::string(f_.PLA->FIRST.text());
    // A missing player is no error: the name stays empty and the copy counts in the group "".
    // read_card does the same for a missing card.
    return st.is(ErrorCode::kNotFound) ? Status::Ok() : st;
  }
  Status read_card(int32_t number, std::string* text) {
    f_.CAR.clear(0);
    f_.CAR->UNIQUENUM = number;
    Status st = f_.CAR.get(CAR::CARD_UNIQUE);
    if (st.ok())
      *text = by_ == ValueGrouping::kSet ? std::string(f_.CAR->SET.text())
                                          : std::to_string(f_.CAR->YEAR.get());
    return st.is(ErrorCode::kNotFound) ? Status::Ok() : st;
  }

  CollectionFiles& f_;
  ValueGrouping by_;
  std::unordered_map<int32_t, std::string> players_, cards_;
};

Status Value(CollectionFiles& files, int32_t day, ValueGrouping by,
             std::vector<ValueGroup>* groups) {
  Valuer valuer(files, day);
  std::unordered_map<int32_t, Held> copies;
  if (Status st = valuer.read_copies(&copies); !st.ok()) return st;
  GroupNames names(files, by);
  std::map<std::string, ValueGroup> by_name;
  // Creates the single group up front, so that an empty collection still yields one group with
  // zeros.
  if (by == ValueGrouping::kNone) by_name[""] = {};
  for (const auto& [copy, c] : copies) {
    // A purchase on the day itself counts as held, and bought 0, meaning no known date, passes for
    // any day from 0 on.
    if (c.quantity <= 0 || c.bought > day) continue;
    std::optional<Amount> amount;
    int64_t percent = 0;
    std::string name;
    if (Status st = valuer.amount(copy, c.card, &amount); !st.ok()) return st;
    if (Status st = valuer.percent(copy, c.cond, &percent); !st.ok()) return st;
    if (Status st = names.name_of(c, &name); !st.ok()) return st;
    ValueGroup& g = by_name[name];
    g.name = name;
    g.copies += c.quantity;
    // The share is rounded for one copy before multiplying. With 1000 hundredths at 85.00 per cent
    // (8500), one copy gives 850 and three give 2550. A copy without a point has already been
    // added to the group's copies.
    if (amount) g.hundredths += PercentOf(amount->hundredths, percent) * c.quantity;
  }
  for (auto& [name, g] : by_name) groups->push_back(g);
  return Status::Ok();
}

}  // namespace

Status CollectionValueOn(CollectionFiles& files, int32_t day, ValueGrouping by,
                         std::vector<ValueGroup>* groups) {
  groups->clear();
  Status st = Value(files, day, by, groups);
  // Every file of the collection is closed on success and failure alike, including any the caller
  // had open, so it must reopen what it still needs. On failure the caller gets no partial groups.
  for (RecordFile* f : files.collection_files()) f->close();
  if (!st.ok()) groups->clear();
  return st;
}

}  // namespace dk
