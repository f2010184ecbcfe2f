// dk photo add and dk export --photos: card photos from and to picture
// files named by the pattern of photo_names.h.
#pragma once

#include <ostream>
#include <string>

#include "dk/photo_names.h"

namespace dk::housekeeping {

// Attaches the picture file `path` to the card (and copy, when `which`
// has a label) that `which` names, on its front or back. Writes a line
// saying what it attached to `out`. "" or what went wrong: no such card,
// several cards of that year, company and number, no copy of that label,
// a picture that does not decode.
std::string AddPhoto(const std::string& data_dir, const PhotoName& which, const std::string& path,
                     std::ostream& out);

// Attaches every picture file of the folder `dir` whose name follows the
// pattern, in name order, and lists the files it could not match (a name
// off the pattern, no such card or copy) or not attach (a picture that
// does not decode) with the reason. Sets *left to how many that were.
// "" or an error that stopped it (the folder cannot be read).
std::string AddFolderPhotos(const std::string& data_dir, const std::string& dir,
                            std::ostream& out, int* left);

// Writes the display copy of every picture into `dir` (made when missing)
// as a JPEG file named by the pattern. "" or what went wrong.
std::string ExportPhotos(const std::string& data_dir, const std::string& dir, std::ostream& out);

// Lists the cards that have no picture, neither of their own nor of any
// of their copies, by year, company and number, with their players:
// "Cards without photos", a line per card, and their count; with `csv`, a
// header and one CSV row per card (year,company,number,player). "" or
// what went wrong.
std::string ListCardsWithoutPhotos(const std::string& data_dir, bool csv, std::ostream& out);

// Reads both copies of every picture and decodes them; writes a line per
// picture that does not and returns how many.
int CheckPhotos(const std::string& data_dir, std::ostream& out);

}  // namespace dk::housekeeping
