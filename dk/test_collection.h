// A small collection for the housekeeping tests, and the records of a file
// as bytes for comparing two collections.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/collection_files.h"
#include "runtime/record/record_file.h"

namespace dk::housekeeping::testing {

// Players (one with an accented name, one with a birth date), their cards
// (one with a memo holding a comma, quotes and a line end), copies, and a
// market value with amounts and dates; a condition and a set code.
inline void FillCollection(const std::string& dir) {
  CollectionFiles files(dir);
  for (RecordFile* f : files.collection_files()) ASSERT_TRUE(f->create().ok());
  auto player = [&](int32_t number, std::string_view last, std::string_view first) {
    files.PLA.clear(0);
    files.PLA->NAMENUM = number;
    files.PLA->LAST = last;
    files.PLA->FIRST = first;
    files.PLA->POSITION = "SHORTSTOP";
    ASSERT_TRUE(files.PLA.add().ok());
  };
  player(1, "RUTH", "GEORGE");
  player(2, "PE\xA5" "A", "TONY");  // PEÑA in the PC character set
  files.PLA.clear(0);
  files.PLA->NAMENUM = 3;
  files.PLA->LAST = "GRIFFEY";
  files.PLA->FIRST = "KEN";
  files.PLA->MIDDLE = "JR.";
  files.PLA->BORNDATE = *DayNumber(1969, 11, 21);
  ASSERT_TRUE(files.PLA->WEIGHT.set_scaled(195));
  files.PLA->HEIGHT = 603;
  ASSERT_TRUE(files.PLA.add().ok());

  for (int32_t card = 1; card <= 3; ++card) {
    files.CAR.clear(0);
    files.CAR->UNIQUENUM = card;
    files.CAR->NAMENUM = card;
    files.CAR->YEAR = 1993;
    files.CAR->MANUFACTURER = "T";
    files.CAR->CARDNUMB = 100 + card;
    files.CAR->TEAM = "MARINERS";
    files.CAR->SET = "T93";
    if (card == 3) {
      const std::string memo = "Rookie, \"The Kid\"\n2nd line";
      std::copy(memo.begin(), memo.end(), files.CAR.memo().begin());
      files.CAR->DRAFTDATE = *DayNumber(1987, 6, 2);
    }
    ASSERT_TRUE(files.CAR.add().ok());
  }
  files.INV.clear(0);
  files.INV->NAMENUM = 3;
  files.INV->UNIQUENUM = 3;
  files.INV->INVUNIQUE = 1;
  files.INV->LABEL = "A";
  files.INV->COND = "MT";
  files.INV->QUANTITY = 2;
  ASSERT_TRUE(files.INV.add().ok());
  files.MVA.clear(0);
  files.MVA->NAMENUM = 3;
  files.MVA->UNIQUENUM = 3;
  files.MVA->INVUNIQUE = 1;
  files.MVA->PURDATE = *DayNumber(1993, 4, 1);
  files.MVA->PURYR = 1993;
  ASSERT_TRUE(files.MVA->PURPRICE.set_scaled(50));      // 0.50
  ASSERT_TRUE(files.MVA->CURVAL.set_scaled(123456));    // 1234.56
  ASSERT_TRUE(files.MVA->GAIN1.set_scaled(-25));        // -0.25
  ASSERT_TRUE(files.MVA.add().ok());
  files.CON.clear(0);
  files.CON->CODE = "MT";
  files.CON->DESCRIP = "MINT";
  ASSERT_TRUE(files.CON.add().ok());
  files.COM.clear(0);
  files.COM->CODE = "T93";
  files.COM->DESC = "1993 TOPPS";
  ASSERT_TRUE(files.COM.add().ok());
}

// Every record of the file (record bytes and memo) in record order; one
// entry "(no file)" or "(error ...)" when it cannot be read.
inline std::vector<std::string> FileRecords(const std::string& dir, const FileDecl& decl) {
  DataDir data(dir);
  RecordFile file(decl, data);
  Status st = file.open();
  if (st.is(ErrorCode::kFileNotFound)) return {"(no file)"};
  if (!st.ok()) return {"(error " + st.text() + ")"};
  std::vector<std::string> out;
  if (!file.set_record_order().ok()) return {"(error set)"};
  while ((st = file.next()).ok()) {
    std::string bytes(reinterpret_cast<const char*>(file.record().data()), file.record().size());
    bytes.append(file.memo().data(), file.memo().size());
    out.push_back(std::move(bytes));
  }
  if (!st.is(ErrorCode::kNotAvailable)) out.push_back("(error " + st.text() + ")");
  return out;
}

}  // namespace dk::housekeeping::testing
