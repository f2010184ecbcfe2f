/*
 * Attaches picture files to cards, writes stored pictures out as files, lists cards without a
 * picture and checks that stored pictures decode. Except in CheckPhotos, which opens the two
 * picture files itself, OpenPhotoFiles must succeed before any record is read. Both ways of adding
 * go through Attach: FindOwner turns the year, company, number and label into the numbers of the
 * player, card and copy, and AttachPhoto stores the picture under them. Lookups share the record
 * buffers of one CollectionFiles, so each fills its key fields just before it reads. Errors travel
 * up as text, with "" for success.
 */
#include "dk/photo_command.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "data/collection_files.h"
#include "data/photos/photo_store.h"
#include "data/starting_records.h"
#include "dk/field_text.h"
#include "runtime/picture/picture_codec.h"
#include "runtime/text/csv_writer.h"

namespace dk::housekeeping {
namespace {

namespace fs = std::filesystem;

// tm_year counts from 1900 and tm_mon from 0, so 93 and 0 stand for January 1993. Where DayNumber
// has no value for the date, the result is 0.
int32_t Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0);
}

std::string FileError(const RecordFile& file, const Status& st) {
  return std::string(file.decl().file_name) + ": " + st.text();
}

// Opens the files a picture needs: the cards and copies must be there, the
// picture files are made when the collection has none yet.
std::string OpenPhotoFiles(CollectionFiles& files) {
  // The casts give both list entries one type, which the braced list needs. The first file that
  // fails to open ends the loop and is the one named.
  for (RecordFile* f : {static_cast<RecordFile*>(&files.CAR), static_cast<RecordFile*>(&files.INV)})
    if (Status st = f->open(); !st.ok()) return FileError(*f, st);
  for (RecordFile* f : {static_cast<RecordFile*>(&files.PHO), static_cast<RecordFile*>(&files.PHJ)}) {
    Status st = f->open();
    // A missing file alone leads to creation; other errors go back as they are. The result of the
    // creation replaces `st`, so the next line reports a failure of either step.
    if (st.is(ErrorCode::kFileNotFound)) st = CreateMissingFile(*f);
    if (!st.ok()) return FileError(*f, st);
  }
  return "";
}

// Gives "card 1993 T 103 copy A", or without the copy when the label is empty. FindOwner cuts off
// the first five characters, so the text must go on starting with "card ".
std::string Shown(const PhotoName& which) {
  std::string s = "card " + std::to_string(which.year) + " " + which.company + " " +
                  std::to_string(which.number);
  if (!which.label.empty()) s += " copy " + which.label;
  return s;
}

// The card and copy that `which` names; "" or why there is none.
std::string FindOwner(CollectionFiles& files, const PhotoName& which, PhotoOwner* owner) {
  files.CAR.clear();
  files.CAR->MANUFACTURER = which.company;
  // Every match is collected, not just the first, because several cards can share year, company
  // and number; the count then decides between none, one and too many.
  std::vector<PhotoOwner> cards;
  Status st = files.CAR.set_from_buffer(CAR::MANF);
  // Reads on from the company's place in the key and stops at the first card of another company,
  // at the end of the file or on an error. Cards of the company with another year or number are
  // passed over.
  while (st.ok() && (st = files.CAR.next()).ok() && files.CAR->MANUFACTURER == which.company) {
    if (files.CAR->YEAR.get() == which.year && files.CAR->CARDNUMB.get() == which.number)
      cards.push_back({.player = files.CAR->NAMENUM.get(), .card = files.CAR->UNIQUENUM.get()});
  }
  // After the loop `st` is ok when another company ended it and kNotAvailable when the records ran
  // out; anything else is a real failure.
  if (!st.ok() && !st.is(ErrorCode::kNotAvailable)) return FileError(files.CAR, st);
  // The label is dropped for messages about the card, so that a missing card is not reported as a
  // missing copy.
  PhotoName card_only = which;
  card_only.label.clear();
  if (cards.empty()) return "no " + Shown(card_only) + " in the collection";
  // More than one match is refused rather than guessed at. With two cards the text begins "2 cards
  // are 1993 T 101", the substr(5) having removed "card ".
  if (cards.size() > 1)
    return std::to_string(cards.size()) + " cards are " + Shown(card_only).substr(5) +
           ": attach the picture in veld, on the card list";
  *owner = cards.front();
  if (which.label.empty()) return "";
  files.INV.clear();
  files.INV->UNIQUENUM = owner->card;
  st = files.INV.set_from_buffer(INV::INV_KEY4);
  // The same walk over the copies of one card: it ends where UNIQUENUM changes, and the first copy
  // with the label is taken.
  while (st.ok() && (st = files.INV.next()).ok() && files.INV->UNIQUENUM.get() == owner->card) {
    if (files.INV->LABEL == which.label) {
      owner->copy = files.INV->INVUNIQUE.get();
      return "";
    }
  }
  if (!st.ok() && !st.is(ErrorCode::kNotAvailable)) return FileError(files.INV, st);
  return "no copy labelled " + which.label + " of " + Shown(card_only);
}

std::string Attach(CollectionFiles& files, const PhotoName& which, const std::string& path,
                   std::ostream& out) {
  PhotoOwner owner;
  // FindOwner knows nothing of the file, so its message gets the path in front here; the message
  // of AttachPhoto is passed on unchanged.
  if (std::string e = FindOwner(files, which, &owner); !e.empty()) return path + ": " + e;
  int32_t photonum = 0;
  const char side = which.back ? kPhotoBack : kPhotoFront;
  if (std::string e = AttachPhoto(files, owner, side, path, Today(), &photonum); !e.empty())
    return e;
  out << path << ": attached to " << Shown(which) << ", " << (which.back ? "back" : "front")
      << " (picture " << photonum << ")\n";
  return "";
}

}  // namespace

std::string AddPhoto(const std::string& data_dir, const PhotoName& which, const std::string& path,
                     std::ostream& out) {
  CollectionFiles files(data_dir);
  if (std::string e = OpenPhotoFiles(files); !e.empty()) return e;
  return Attach(files, which, path, out);
}

std::string AddFolderPhotos(const std::string& data_dir, const std::string& dir,
                            std::ostream& out, int* left) {
  std::error_code ec;
  std::vector<fs::path> paths;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) paths.push_back(it->path());
  if (ec) return dir + ": " + ec.message();
  // directory_iterator promises no order. Sorting makes the files attach, and the refused ones
  // appear, in the same order on each run.
  std::sort(paths.begin(), paths.end());
  // The collection is opened after the folder has been read, so an unreadable folder returns
  // before OpenPhotoFiles can create picture files.
  CollectionFiles files(data_dir);
  if (std::string e = OpenPhotoFiles(files); !e.empty()) return e;
  std::vector<std::string> unmatched;
  for (const fs::path& path : paths) {
    // The bare file name is parsed, since hyphens in the folder's path would count as separators.
    const std::optional<PhotoName> which = ParsePhotoName(path.filename().string());
    if (!which) {
      unmatched.push_back(path.string() + ": the name is not YEAR-COMPANY-NUMBER[-LABEL]-front|back"
                                          ".jpg|jpeg|png");
      continue;
    }
    // The error is kept for the list and the loop goes on, so one refused file does not hold back
    // those after it.
    if (std::string e = Attach(files, *which, path.string(), out); !e.empty())
      unmatched.push_back(e);
  }
  if (!unmatched.empty()) {
    out << "Not attached (" << unmatched.size() << "):\n";
    for (const std::string& line : unmatched) out << "  " << line << "\n";
  }
  *left = static_cast<int>(unmatched.size());
  // "" is returned even when files were refused, so the caller has to look at *left. The early
  // returns above leave *left unset.
  return "";
}

std::string ExportPhotos(const std::string& data_dir, const std::string& dir, std::ostream& out) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return dir + ": " + ec.message();
  CollectionFiles files(data_dir);
  if (std::string e = OpenPhotoFiles(files); !e.empty()) return e;
  // The picture records are copied out first, so the loop below does not depend on where PHO
  // stands while other reads go through the same `files`.
  std::vector<PhotosRecord> photos;
  Status st = files.PHO.set(PHO::PHO_NUM);
  while (st.ok() && (st = files.PHO.next()).ok()) photos.push_back(files.PHO.rec());
  // The loop can end only with a status that is not ok, so kNotAvailable is the normal end, also
  // for a file without pictures.
  if (!st.is(ErrorCode::kNotAvailable)) return FileError(files.PHO, st);
  std::set<std::string> written;
  for (const PhotosRecord& photo : photos) {
    // Built anew for each picture, so no label carries over from the one before. A SIDE other than
    // "B" is written as a front.
    PhotoName name{.back = photo.SIDE == "B"};
    files.CAR.clear();
    files.CAR->UNIQUENUM = photo.UNIQUENUM.get();
    // A picture whose card cannot be read stops the export; files already written stay in the
    // folder.
    if (Status card = files.CAR.get(CAR::CARD_UNIQUE); !card.ok())
      return "picture " + std::to_string(photo.PHOTONUM.get()) + ": " + FileError(files.CAR, card);
    name.year = files.CAR->YEAR.get();
    name.company = files.CAR->MANUFACTURER.str();
    name.number = files.CAR->CARDNUMB.get();
    // INVUNIQUE 0 marks a picture of the card itself, for which the label stays empty.
    if (photo.INVUNIQUE.get() != 0) {
      files.INV.clear();
      files.INV->INVUNIQUE = photo.INVUNIQUE.get();
      if (Status copy = files.INV.get(INV::INV_KEY2); !copy.ok())
        return "picture " + std::to_string(photo.PHOTONUM.get()) + ": " +
               FileError(files.INV, copy);
      name.label = files.INV->LABEL.str();
    }
    std::string file_name = PhotoFileName(name);
    // Two cards of one year, company and number: the second keeps its
    // picture number, so that nothing is written over.
    if (!written.insert(file_name).second) {
      // The 4 is the length of ".jpg", with which PhotoFileName ends each name. Picture 12 turns
      // "1993-T-101-front.jpg" into "1993-T-101-front-12.jpg", which ParsePhotoName does not
      // accept, as its last part is no side.
      file_name.insert(file_name.size() - 4, "-" + std::to_string(photo.PHOTONUM.get()));
      written.insert(file_name);
    }
    std::vector<uint8_t> jpeg;
    if (Status read = ReadPhotoCopy(files, photo.PHOTONUM.get(), kDisplayCopy, &jpeg); !read.ok())
      return "picture " + std::to_string(photo.PHOTONUM.get()) + ": " + read.text();
    const std::string path = (fs::path(dir) / file_name).string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    // Closing writes out what is still buffered, so a full disk may show only here. The test after
    // it covers opening, writing and closing together.
    file.close();
    if (!file) return path + ": cannot be written";
  }
  const size_t count = photos.size();
  out << count << (count == 1 ? " picture" : " pictures") << " written to " << dir << "\n";
  return "";
}

std::string ListCardsWithoutPhotos(const std::string& data_dir, bool csv, std::ostream& out) {
  CollectionFiles files(data_dir);
  if (std::string e = OpenPhotoFiles(files); !e.empty()) return e;
  if (Status st = files.PLA.open(); !st.ok()) return FileError(files.PLA, st);
  // A picture of a copy carries the UNIQUENUM of its card too, so it also takes the card off the
  // list.
  std::set<int32_t> pictured;
  Status st = files.PHO.set_record_order();
  while (st.ok() && (st = files.PHO.next()).ok()) pictured.insert(files.PHO->UNIQUENUM.get());
  if (!st.is(ErrorCode::kNotAvailable)) return FileError(files.PHO, st);
  struct Line {
    int year;
    std::string company;
    int32_t number;
    std::string player;
    // The defaulted comparison goes through the fields as declared: year, company, number, player.
    // Reordering them would change the order of the list; the number compares as a number, 9
    // before 10.
    auto operator<=>(const Line&) const = default;
  };
  std::vector<Line> lines;
  st = files.CAR.set_record_order();
  while (st.ok() && (st = files.CAR.next()).ok()) {
    if (pictured.count(files.CAR->UNIQUENUM.get())) continue;
    Line line{files.CAR->YEAR.get(), files.CAR->MANUFACTURER.str(), files.CAR->CARDNUMB.get(), ""};
    files.PLA.clear();
    files.PLA->NAMENUM = files.CAR->NAMENUM.get();
    // A card whose player cannot be read is still listed, with an empty name.
    if (files.PLA.get(PLA::PLA_KEY).ok())
      line.player = Cp437ToUtf8(files.PLA->LAST.str() + ", " + files.PLA->FIRST.str());
    lines.push_back(std::move(line));
  }
  if (!st.is(ErrorCode::kNotAvailable)) return FileError(files.CAR, st);
  std::sort(lines.begin(), lines.end());
  // The CSV form has neither title nor count, so that each row after the header is a card.
  if (csv) {
    out << CsvRecord({"year", "company", "number", "player"});
    for (const Line& l : lines)
      out << CsvRecord({std::to_string(l.year), l.company, std::to_string(l.number), l.player});
    return "";
  }
  out << "Cards without photos\n";
  for (const Line& l : lines)
    out << "  " << l.year << " " << l.company << " " << l.number << "  " << l.player << "\n";
  out << lines.size() << (lines.size() == 1 ? " card" : " cards") << " without photos\n";
  return "";
}

int CheckPhotos(const std::string& data_dir, std::ostream& out) {
  CollectionFiles files(data_dir);
  if (!files.PHO.open().ok() || !files.PHJ.open().ok()) return 0;  // reported per file
  int problems = 0;
  std::vector<std::pair<Pointer, int32_t>> photos;
  Status st = files.PHO.set_record_order();
  while (st.ok() && (st = files.PHO.next()).ok())
    photos.emplace_back(files.PHO.pointer(), files.PHO->PHOTONUM.get());
  for (auto [pointer, photonum] : photos) {
    // The two copies are checked apart, so one picture can add two lines and two to the count.
    for (auto [copy, what] : {std::pair{kDisplayCopy, "display copy"},
                              std::pair{kThumbnailCopy, "thumbnail"}}) {
      std::vector<uint8_t> jpeg;
      std::string why;
      // Decoding is tried only when the read succeeded. `why` stays empty when both steps did, and
      // that is what the test below goes by.
      if (Status read = ReadPhotoCopy(files, photonum, copy, &jpeg); !read.ok()) {
        why = read.is(ErrorCode::kNotFound) ? "it has no parts" : read.text();
      } else if (picture::DecodeResult shown = picture::DecodePicture(jpeg, kPhotoDisplaySide);
                 !shown.ok()) {
        why = shown.error;
      }
      if (why.empty()) continue;
      ++problems;
      out << "PHOTOS.DAT: record " << pointer << ": PHOTONUM " << photonum << ": the " << what
          << " does not decode (" << why << ")\n";
    }
  }
  return problems;
}

}  // namespace dk::housekeeping
