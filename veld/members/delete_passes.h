// What a cascading delete removes: one pass per dependent file.
//
// A pass names the dependent file by its prefix, the key it reads the file
// by, the field of that file that holds the owner's number, and where the
// number comes from (a field of the starting file's record buffer). A pass
// may reach its file through a middle file: it then removes the records
// that hold a number of the middle file's records that hold the starting
// number (the grades of a card's copies). The passes of one scope run in
// table order, so a pass through a file comes before the pass that empties it.
#pragma once

#include <span>
#include <string_view>

namespace dk::veld {

// The delete scope: what the deletion starts from. Any other value deletes
// nothing.
enum DeleteScope : int {
  kScopePlayer = 1,    // PLA:NAMENUM
  kScopeCard = 2,      // CAR:UNIQUENUM
  kScopeSoldItem = 3,  // CDS:INVUNIQUE (a sale took every copy of the item)
  kScopeItem = 4,      // INV:INVUNIQUE
};

struct DeletePass {
  int scope;                    // DeleteScope
  std::string_view file;        // prefix of the dependent file: "CAR"
  std::string_view key;         // key read in order: "NAME_KEY"
  std::string_view field;       // field that must equal the value: "NAMENUM"
  std::string_view from_file;   // prefix of the starting file: "PLA"
  std::string_view from_field;  // field of its buffer that holds the value
  std::string_view what = "";   // one record as a warning names it: "MARKET VALUE"
  // The middle file, when there is one: its prefix, the key it is read by,
  // the field that must equal the starting value, and the field whose
  // values the dependent records hold.
  struct Through {
    std::string_view file;   // "INV"
    std::string_view key;    // "INV_KEY4"
    std::string_view field;  // "UNIQUENUM"
    std::string_view value;  // "INVUNIQUE"
  } through = {};
};

// Every pass of every scope. Card sales are never a dependent file.
std::span<const DeletePass> DeletePasses();

}  // namespace dk::veld
