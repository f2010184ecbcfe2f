// A small collection for the housekeeping tests, the records of a file as
// bytes for comparing two collections, and SQL run on a file from outside.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/collection_files.h"
#include "data/photos/photo_store.h"
#include "data/testing/collection_builder.h"
#include "runtime/picture/picture_codec.h"
#include "runtime/record/record_file.h"
#include "runtime/testing/status_check.h"
#include "runtime/text/base64.h"

namespace dk::housekeeping::testing {

// Players (one with an accented name, one with a birth date), their cards
// (one with a memo holding a comma, quotes and a line end), copies, and a
// market value with amounts and dates, a value point; a condition and a set
// code; a picture of a card; the kind of a copy given away.
inline void FillCollection(const std::string& dir) {
  CollectionFiles files(dir);
  for (RecordFile* f : files.collection_files()) ASSERT_TRUE(dk::testing::IsOk(f->create()));
  dk::testing::CollectionBuilder build(files);
  build.AddPlayer({.NAMENUM = 1, .LAST = "RUTH", .FIRST = "GEORGE", .POSITION = "SHORTSTOP"});
  build.AddPlayer({.NAMENUM = 2,
                   .LAST = "PE\xA5" "A",  // PEÑA in the PC character set
                   .FIRST = "TONY",
                   .POSITION = "SHORTSTOP"});
  build.AddPlayer({.NAMENUM = 3,
                   .LAST = "GRIFFEY",
                   .FIRST = "KEN",
                   .MIDDLE = "JR.",
                   .HEIGHT = 603,
                   .WEIGHT = 195,
                   .BORNDATE = *DayNumber(1969, 11, 21)});
  for (int32_t card = 1; card <= 3; ++card) {
    const bool kid = card == 3;
    build.AddCard({.UNIQUENUM = card,
                   .NAMENUM = card,
                   .YEAR = 1993,
                   .MANUFACTURER = "T",
                   .CARDNUMB = 100 + card,
                   .TEAM = "MARINERS",
                   .SET = "T93",
                   .DRAFTDATE = kid ? *DayNumber(1987, 6, 2) : 0,
                   .memo = kid ? "Rookie, \"The Kid\"\n2nd line" : ""});
  }
  build.AddItem(
      {.NAMENUM = 3, .UNIQUENUM = 3, .INVUNIQUE = 1, .LABEL = "A", .COND = "MT", .QUANTITY = 2});
  build.AddMarketValue({.NAMENUM = 3,
                        .UNIQUENUM = 3,
                        .INVUNIQUE = 1,
                        .PURDATE = *DayNumber(1993, 4, 1),
                        .PURYR = 1993,
                        .CURVAL = 123456,  // 1234.56
                        .PURPRICE = 50,    // 0.50
                        .GAIN1 = -25});    // -0.25
  build.Add(files.VAL, [](ValhistRecord& r) {
    r.NAMENUM = 3;
    r.UNIQUENUM = 3;
    r.INVUNIQUE = 1;
    r.DATE = *DayNumber(1994, 6, 30);
    ASSERT_TRUE(r.AMOUNT.set_scaled(98765));  // 987.65
    r.BASIS = "S";
    r.SOURCE = "PE\xA5" "A CARDS";
    r.QTY = 2;
  });
  build.Add(files.WAN, [](WantRecord& r) {
    r.WANTNUM = 1;
    r.KIND = "C";
    r.NAMENUM = 1;
    r.UNIQUENUM = 1;
    r.PRIORITY = 2;
    ASSERT_TRUE(r.MAXPRICE.set_scaled(4999));  // 49.99
    r.MINCOND = "MT";
    r.NOTE = "CENTRED, NO CREASE";
    r.ADDED = *DayNumber(1994, 2, 1);
  });
  // A picture of card 3, both copies the same small JPEG.
  const std::vector<uint8_t> jpeg =
      picture::EncodeJpeg(picture::Picture(8, 4, picture::Rgba{200, 30, 30, 255}), 80).bytes;
  build.Add(files.PHO, [&](PhotosRecord& r) {
    r.PHOTONUM = 1;
    r.NAMENUM = 3;
    r.UNIQUENUM = 3;
    r.SIDE = "F";
    r.ORGNAME = "1993-T-103-front.jpg";
    r.ORGBYTES = static_cast<int32_t>(jpeg.size());
    r.ORGWIDTH = 8;
    r.ORGHEIGHT = 4;
    r.SHA256 = Sha256Hex(jpeg);
    r.WIDTH = 8;
    r.HEIGHT = 4;
    r.DISPBYTES = static_cast<int32_t>(jpeg.size());
    r.THUMBWIDTH = 8;
    r.THUMBHEIGHT = 4;
    r.THUMBBYTES = static_cast<int32_t>(jpeg.size());
    r.ADDED = *DayNumber(1994, 3, 1);
  });
  for (const char* copy : {"D", "T"}) {
    build.Add(files.PHJ, [&](PhotojpgRecord& r) {
      r.PHOTONUM = 1;
      r.NAMENUM = 3;
      r.UNIQUENUM = 3;
      r.COPY = copy;
      r.PART = 1;
      r.DATA = Base64(jpeg);
    });
  }
  build.Add(files.SKD, [](SalekindRecord& r) {
    r.INVUNIQUE = 1;
    r.SOLD_DATE = *DayNumber(1995, 12, 25);
    r.CURQTY = 1;
    r.SOLDTO = "PE\xA5" "A, JUAN";
    r.KIND = "GIFT";
  });
  build.AddCondition({.CODE = "MT", .DESCRIP = "MINT"});
  build.Add(files.COM, [](CompsetRecord& r) {
    r.CODE = "T93";
    r.DESC = "1993 TOPPS";
  });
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

// Runs `sql` on the file at `path` as another tool would, past the
// record layer.
inline void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

}  // namespace dk::housekeeping::testing
