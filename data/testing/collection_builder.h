// Adds collection records in a test, from the designated initializers of
// collection_records.h:
//
//   CollectionBuilder build(files);
//   int32_t ruth = build.AddPlayer({.LAST = "RUTH", .FIRST = "GEORGE"});
//   build.AddCard({.NAMENUM = ruth, .YEAR = 1933, .MANUFACTURER = "G"});
//   build.Add(files.COM, [](CompsetRecord& r) { r.CODE = "T93"; });
//
// A player, card or item given number 0 gets the next running number as
// the programs give it (data/numbering.h: CARDSOLD.DAT must then exist).
// A record that cannot be added fails the test with the file, the status
// code and text, and the record ("PLAYER.DAT: status 40: CREATES DUPLICATE
// KEY; NAMENUM=1 LAST=RUTH"); the test goes on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "data/collection_files.h"
#include "data/numbering.h"
#include "data/record_text.h"
#include "data/testing/collection_records.h"

namespace dk::testing {

class CollectionBuilder {
 public:
  explicit CollectionBuilder(CollectionFiles& files) : files_(files) {}

  // Each returns the record's running number (0 when the add failed).
  int32_t AddPlayer(const Player& p) {
    return AddNumbered(files_.PLA, p, p.NAMENUM, &PlayerRecord::NAMENUM);
  }
  int32_t AddCard(const Card& c) {
    return AddNumbered(files_.CAR, c, c.UNIQUENUM, &CardRecord::UNIQUENUM);
  }
  int32_t AddItem(const Item& i) {
    return AddNumbered(files_.INV, i, i.INVUNIQUE, &InventrRecord::INVUNIQUE);
  }

  void AddSeason(const Season& s) { AddFilled(files_.STA, s); }
  void AddTeam(const Team& t) { AddFilled(files_.TEA, t); }
  void AddCondition(const Condition& c) { AddFilled(files_.CON, c); }
  void AddMarketValue(const MarketValue& m) { AddFilled(files_.MVA, m); }
  void AddAutograph(const Autograph& a) { AddFilled(files_.AUT, a); }
  void AddSale(const Sale& s) { AddFilled(files_.CDS, s); }
  void AddPersonalValue(const PersonalValue& v) { AddFilled(files_.PER, v); }
  void AddWant(const Want& w) { AddFilled(files_.WAN, w); }

  // Any other record: clears the buffer of `file`, lets `fill` set the
  // fields of the record, and adds it.
  template <class Rec, class SetFields>
  void Add(File<Rec>& file, SetFields fill) {
    file.clear(0);
    fill(file.rec());
    Check(file, file.add());
  }
  // A record of a file known only at run time (reached by its name):
  // clears the buffer, lets `fill` set the fields in it, and adds it.
  template <class SetFields>
  void AddTo(RecordFile& file, SetFields fill) {
    file.clear(0);
    fill();
    Check(file, file.add());
  }

 private:
  template <class Rec, class Values>
  void AddFilled(File<Rec>& file, const Values& values) {
    if (Check(file, Fill(file, values))) Check(file, file.add());
  }
  template <class Rec, class Values>
  int32_t AddNumbered(File<Rec>& file, const Values& values, int32_t number, Long Rec::*field) {
    if (!Check(file, Fill(file, values))) return 0;
    if (!Check(file, number == 0 ? dk::AddNumbered(files_.CDS, file) : file.add())) return 0;
    return (file.rec().*field).get();
  }
  static bool Check(RecordFile& file, const Status& status) {
    if (status.ok()) return true;
    ADD_FAILURE() << file.decl().file_name << ": status " << static_cast<int>(status.code()) << ": "
                  << status.text() << "; " << RecordText(file.decl(), file.record());
    return false;
  }

  CollectionFiles& files_;
};

}  // namespace dk::testing
