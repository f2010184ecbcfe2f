/*
 * Turns the plain test structs into records in a file's buffer, one Fill overload for each record
 * type. Each overload clears the buffer first, so nothing of an earlier record remains in the
 * fields left out. Decimal fields go through Amounts, which remembers the first one that does not
 * fit, and the `more` hook runs after the named fields. Nothing is added to the file here; the
 * caller checks the status and then adds the record.
 */
#include "data/testing/collection_records.h"

#include <algorithm>
#include <string>

namespace dk::testing {
namespace {

// Collects the first amount that does not fit its field.
class Amounts {
 public:
  template <int I, int D>
  void set(Decimal<I, D>& field, int64_t scaled, std::string_view name) {
    // set_scaled comes first in the condition so that later fields are still tried after a
    // failure, while only the first failure is kept for the message.
    if (!field.set_scaled(scaled) && status_.ok())
      status_ = Status::Error(ErrorCode::kBadRequest,
                              std::string(name) + " does not hold " + std::to_string(scaled));
  }
  Status status() const { return status_; }

 private:
  Status status_;
};

// Calling an empty std::function throws, so a hook that was not given is skipped.
template <class Rec, class More>
void Extra(Rec& rec, const More& more) {
  if (more) more(rec);
}

}  // namespace

Status Fill(File<PlayerRecord>& file, const Player& p) {
  file.clear(0);
  PlayerRecord& r = file.rec();
  Amounts amounts;
  r.NAMENUM = p.NAMENUM;
  r.LAST = p.LAST;
  r.FIRST = p.FIRST;
  r.MIDDLE = p.MIDDLE;
  r.NICKNAME = p.NICKNAME;
  r.PITCHYN = p.PITCHYN;
  r.POSITION = p.POSITION;
  r.HEIGHT = p.HEIGHT;
  amounts.set(r.WEIGHT, p.WEIGHT, "WEIGHT");
  r.BORNDATE = p.BORNDATE;
  // Runs last, so the hook can overwrite a field set above. It runs even when WEIGHT did not fit,
  // and cannot clear that error.
  Extra(r, p.more);
  return amounts.status();
}

Status Fill(File<CardRecord>& file, const Card& c) {
  file.clear(0);
  CardRecord& r = file.rec();
  r.UNIQUENUM = c.UNIQUENUM;
  r.NAMENUM = c.NAMENUM;
  r.YEAR = c.YEAR;
  r.MANUFACTURER = c.MANUFACTURER;
  r.CARDNUMB = c.CARDNUMB;
  r.TEAM = c.TEAM;
  r.ABR = c.ABR;
  r.SET = c.SET;
  r.SUBSET = c.SUBSET;
  r.ROOKIE = c.ROOKIE;
  r.DRAFTDATE = c.DRAFTDATE;
  std::span<char> memo = file.memo();
  // Copies no more than the memo area holds; a longer text is cut there without an error.
  std::copy_n(c.memo.begin(), std::min(c.memo.size(), memo.size()), memo.begin());
  Extra(r, c.more);
  return Status::Ok();
}

// Has no decimal field and no hook, so it has no failure to report.
Status Fill(File<InventrRecord>& file, const Item& i) {
  file.clear(0);
  InventrRecord& r = file.rec();
  r.NAMENUM = i.NAMENUM;
  r.UNIQUENUM = i.UNIQUENUM;
  r.INVUNIQUE = i.INVUNIQUE;
  r.LABEL = i.LABEL;
  r.COND = i.COND;
  r.DEFECTS = i.DEFECTS;
  r.STORED = i.STORED;
  r.QUANTITY = i.QUANTITY;
  return Status::Ok();
}

Status Fill(File<StatsRecord>& file, const Season& s) {
  file.clear(0);
  StatsRecord& r = file.rec();
  r.NAMENUM = s.NAMENUM;
  r.YEAR = s.YEAR;
  r.TEAM = s.TEAM;
  // The playing figures have no members in Season, so without a hook they stay as clear(0) left
  // them.
  Extra(r, s.more);
  return Status::Ok();
}

Status Fill(File<TeamsRecord>& file, const Team& t) {
  file.clear(0);
  TeamsRecord& r = file.rec();
  r.LOCATION = t.LOCATION;
  r.NICKNAME = t.NICKNAME;
  r.MAJORYN = t.MAJORYN;
  return Status::Ok();
}

Status Fill(File<ConditRecord>& file, const Condition& c) {
  file.clear(0);
  ConditRecord& r = file.rec();
  Amounts amounts;
  r.CODE = c.CODE;
  r.DESCRIP = c.DESCRIP;
  // Takes hundredths: 8750 stands for 87.50 percent.
  amounts.set(r.PERCENT, c.PERCENT, "PERCENT");
  return amounts.status();
}

Status Fill(File<MvalueRecord>& file, const MarketValue& m) {
  file.clear(0);
  MvalueRecord& r = file.rec();
  Amounts amounts;
  r.NAMENUM = m.NAMENUM;
  r.UNIQUENUM = m.UNIQUENUM;
  r.INVUNIQUE = m.INVUNIQUE;
  // The date and the year are stored independently; a test that needs them to agree must give
  // both.
  r.PURDATE = m.PURDATE;
  r.PURYR = m.PURYR;
  amounts.set(r.CURVAL, m.CURVAL, "CURVAL");
  amounts.set(r.PURPRICE, m.PURPRICE, "PURPRICE");
  amounts.set(r.ORGVAL, m.ORGVAL, "ORGVAL");
  r.PLACE = m.PLACE;
  r.LASTNAME = m.LASTNAME;
  r.CARDYR = m.CARDYR;
  r.INVLABEL = m.INVLABEL;
  // The gains are stored as given, not worked out from the prices and values above, so a test can
  // also set up figures that disagree.
  amounts.set(r.GAIN1, m.GAIN1, "GAIN1");
  amounts.set(r.GAIN2, m.GAIN2, "GAIN2");
  Extra(r, m.more);
  return amounts.status();
}

Status Fill(File<AutogrpsRecord>& file, const Autograph& a) {
  file.clear(0);
  AutogrpsRecord& r = file.rec();
  Amounts amounts;
  r.NAMENUM = a.NAMENUM;
  r.CARDNUM = a.CARDNUM;
  r.INVUNIQUENUM = a.INVUNIQUENUM;
  r.DATE = a.DATE;
  r.STORED = a.STORED;
  r.LOCATION = a.LOCATION;
  // If neither PURAMT nor CURVAL fits, the error names PURAMT, because it is set first.
  amounts.set(r.PURAMT, a.PURAMT, "PURAMT");
  amounts.set(r.CURVAL, a.CURVAL, "CURVAL");
  r.GUARENT = a.GUARENT;
  // The name is not looked up from NAMENUM; the caller supplies a matching one where the test
  // depends on it.
  r.LASTNAME = a.LASTNAME;
  Extra(r, a.more);
  return amounts.status();
}

Status Fill(File<CardsoldRecord>& file, const Sale& s) {
  file.clear(0);
  CardsoldRecord& r = file.rec();
  Amounts amounts;
  r.NAMENUM = s.NAMENUM;
  r.UNIQUENUM = s.UNIQUENUM;
  r.INVUNIQUE = s.INVUNIQUE;
  r.LASTNAME = s.LASTNAME;
  r.CARDCOMP = s.CARDCOMP;
  r.CARDYR = s.CARDYR;
  r.CARDNUM = s.CARDNUM;
  // Both quantities come from the caller; CURQTY is not reduced from ORGQTY here.
  r.ORGQTY = s.ORGQTY;
  r.CURQTY = s.CURQTY;
  amounts.set(r.PURPRICE, s.PURPRICE, "PURPRICE");
  amounts.set(r.SALEPRICE, s.SALEPRICE, "SALEPRICE");
  r.SOLD_DATE = s.SOLD_DATE;
  r.SOLD_YEAR = s.SOLD_YEAR;
  amounts.set(r.GAIN4, s.GAIN4, "GAIN4");
  Extra(r, s.more);
  return amounts.status();
}

Status Fill(File<PervalRecord>& file, const PersonalValue& v) {
  file.clear(0);
  PervalRecord& r = file.rec();
  r.NAMENUM = v.NAMENUM;
  r.UNIQUENUM = v.UNIQUENUM;
  r.INVUNIQUE = v.INVUNIQUE;
  r.WHERE = v.WHERE;
  r.HOW = v.HOW;
  // The value is text in PersonalValue, so it bypasses Amounts and no scale applies.
  r.VALUE = v.VALUE;
  r.LASTNAME = v.LASTNAME;
  r.CARDYR = v.CARDYR;
  r.INVLABEL = v.INVLABEL;
  return Status::Ok();
}

Status Fill(File<WantRecord>& file, const Want& w) {
  file.clear(0);
  WantRecord& r = file.rec();
  Amounts amounts;
  r.WANTNUM = w.WANTNUM;
  r.KIND = w.KIND;
  r.NAMENUM = w.NAMENUM;
  r.UNIQUENUM = w.UNIQUENUM;
  r.SET = w.SET;
  r.PRIORITY = w.PRIORITY;
  amounts.set(r.MAXPRICE, w.MAXPRICE, "MAXPRICE");
  r.MINCOND = w.MINCOND;
  r.MINGRADER = w.MINGRADER;
  // Takes tenths, unlike MAXPRICE in hundredths: 95 means grade 9.5, while a price of 9.50 is 950.
  amounts.set(r.MINGRADE, w.MINGRADE, "MINGRADE");
  r.NOTE = w.NOTE;
  r.ADDED = w.ADDED;
  return amounts.status();
}

}  // namespace dk::testing
