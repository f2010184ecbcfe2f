/*
 * Joins the files of a collection into one CSV row per inventory record. ExportSheet opens the
 * files, walks INV in key order and has CopyRow build each row; CopyRow and GradeOf look up the
 * other files by setting key fields in a file's buffer and calling get. The INV buffer holds the
 * current copy throughout, so a lookup must not disturb it. Errors travel as strings, with "" for
 * success.
 */
#include "dk/sheet.h"

#include <fstream>

#include "data/collection_files.h"
#include "data/condition_value.h"
#include "data/grade_scale.h"
#include "data/search/search_kinds.h"
#include "dk/field_text.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {

namespace {

// Lets a spreadsheet program recognise UTF-8 instead of assuming a local character set and
// garbling accented names.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Record text is in code page 437: the byte A5, for example, becomes C3 91, the letter Ñ.
std::string Utf8(std::string_view pc) { return Cp437ToUtf8(pc); }

// Opens the file, or reads it as holding no record when it is not there.
std::string OpenFile(RecordFile& file, bool* present) {
  // A missing file also returns "", so a caller that needs the file must look at *present as well.
  Status st = file.open();
  *present = st.ok();
  if (st.ok() || st.is(ErrorCode::kFileNotFound)) return "";
  return std::string(file.decl().file_name) + ": " + st.text() +
         (st.is(ErrorCode::kRebuildKeys) ? " (choose Rebuild Files in veld's set-up menu)" : "");
}

// The row of the copy in files.INV's buffer.
// The grade of the copy in files.INV's buffer ("PSA 9"); "" for none.
std::string GradeOf(CollectionFiles& files, bool have_grades) {
  if (!have_grades) return "";
  // The key goes into the same buffer that get then fills with the record found.
  files.GRD->INVUNIQUE = files.INV->INVUNIQUE.get();
  if (!files.GRD.get(GRD::GRD_KEY).ok()) return "";
  const GradedRecord& g = files.GRD.rec();
  return Utf8(SlabText(g.GRADER.text(), static_cast<int>(g.GRADE.scaled()), g.LABEL.text()));
}

// The values must be pushed in the order of SheetColumns. A failed lookup still pushes empty
// fields, so that later columns stay in place.
std::vector<std::string> CopyRow(CollectionFiles& files, bool have_values, bool have_conditions,
                                 bool have_grades) {
  const InventrRecord& inv = files.INV.rec();
  std::vector<std::string> row;
  files.PLA->NAMENUM = inv.NAMENUM.get();
  row.push_back(files.PLA.get(PLA::PLA_KEY).ok() ? Utf8(PlayerShown(files.PLA.rec())) : "");
  files.CAR->UNIQUENUM = inv.UNIQUENUM.get();
  // The card's buffer is used only if this lookup succeeded; otherwise its five columns are empty.
  const bool card = files.CAR.get(CAR::CARD_UNIQUE).ok();
  const CardRecord& c = files.CAR.rec();
  row.push_back(card ? std::to_string(c.YEAR.get()) : "");
  row.push_back(card ? std::string(CompanyName(c.MANUFACTURER.text())) : "");
  row.push_back(card ? std::to_string(c.CARDNUMB.get()) : "");
  row.push_back(card ? Utf8(c.TEAM.text()) : "");
  row.push_back(card ? Utf8(c.SET.text()) : "");
  row.push_back(Utf8(inv.COND.text()));
  row.push_back(GradeOf(files, have_grades));
  row.push_back(std::to_string(inv.QUANTITY.get()));
  files.MVA->INVUNIQUE = inv.INVUNIQUE.get();
  if (have_values && files.MVA.get(MVA::INV_KEY).ok()) {
    const MvalueRecord& v = files.MVA.rec();
    // A condition not on file values the copy at nothing, as the reports do.
    files.CON->CODE = inv.COND.raw();
    const int64_t percent =
        have_conditions && files.CON.get(CON::CON_KEY).ok() ? files.CON->PERCENT.scaled() : 0;
    // Percentages are held in hundredths: 8500 is 85 percent, so 10.00 becomes 8.50. The line
    // value multiplies this amount, already in whole cents, so three copies give 25.50.
    const int64_t each = PercentOf(v.CURVAL.scaled(), percent);
    row.push_back(DateValueText(v.PURDATE.get()));
    row.push_back(DecimalText(v.PURPRICE.scaled(), 2));
    row.push_back(DecimalText(each, 2));
    row.push_back(DecimalText(each * inv.QUANTITY.get(), 2));
  } else {
    row.insert(row.end(), 4, "");
  }
  row.push_back(Utf8(inv.STORED.text()));
  row.push_back("");  // page: no binder file yet
  row.push_back("");  // pocket
  return row;
}

}  // namespace

const std::vector<std::string>& SheetColumns() {
  static const std::vector<std::string> kColumns = {
      "PLAYER",     "YEAR",    "COMPANY",  "NUMBER",        "TEAM",       "SET",
      "CONDITION",  "GRADE",   "QUANTITY", "PURCHASE DATE", "PRICE PAID", "CURRENT VALUE",
      "LINE VALUE", "STORAGE", "PAGE",     "POCKET"};
  return kColumns;
}

std::string ExportSheet(const std::string& data_dir, const std::string& path, std::ostream& out) {
  CollectionFiles files(data_dir);
  // The copies, their players and cards must be there; a collection
  // without values or conditions has copies of no known value.
  bool have_values = false, have_conditions = false, have_grades = false;
  for (RecordFile* needed :
       {static_cast<RecordFile*>(&files.INV), static_cast<RecordFile*>(&files.PLA),
        static_cast<RecordFile*>(&files.CAR)}) {
    bool present = false;
    if (std::string e = OpenFile(*needed, &present); !e.empty()) return e;
    if (!present)
      return files.dir.file_path(needed->decl().file_name) + ": no such file, no sheet written";
  }
  for (auto [file, present] :
       {std::pair<RecordFile*, bool*>{&files.MVA, &have_values},
        {&files.CON, &have_conditions},
        {&files.GRD, &have_grades}})
    if (std::string e = OpenFile(*file, present); !e.empty()) return e;
  // Opened only after the collection's files, so that a failure there leaves an existing sheet
  // untouched.
  std::ofstream sheet(path, std::ios::binary | std::ios::trunc);
  if (!sheet) return path + ": cannot be written";
  sheet << kByteOrderMark << CsvRecord(SheetColumns());
  // In the order of the inventory lists: by player, then card.
  if (Status st = files.INV.set(INV::INV_KEY); !st.ok()) return "INVENTR.DAT: " + st.text();
  int64_t rows = 0;
  for (;;) {
    Status st = files.INV.next();
    // The normal end of the file; another failure ends the export with an error.
    if (st.is(ErrorCode::kNotAvailable)) break;
    if (!st.ok()) return "INVENTR.DAT: " + st.text();
    sheet << CsvRecord(CopyRow(files, have_values, have_conditions, have_grades));
    ++rows;
  }
  sheet.close();
  // Checked after close, which writes out what is still buffered, so a full disk is reported too.
  if (!sheet) return path + ": cannot be written";
  out << "INVENTR.DAT: " << rows << " copies to " << path << "\n";
  return "";
}

}  // namespace dk::housekeeping
