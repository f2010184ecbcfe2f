// The printer setup's lists of printers and ports: a list of names in key
// order with a bar. The lists with a form add (Ins), change (Enter) and
// delete (Del) through it; the lookup lists let the user pick a name.
#pragma once

#include <string>
#include <string_view>

#include "rveld/context.h"

namespace dk::rveld {

enum class NameListKind {
  kPrinters,       // SHOPNTR: printers, with the printer form
  kPrinterPick,    // SHOPNTR2: printers, lookup of the printer test
  kPrinterLookup,  // VUPNTR: printers, lookup of the slot form
  kPorts,          // SHOPORT: ports, with the port form
  kPortLookup,     // VUPORT: ports, lookup of the slot form
};

// Works a list with a form until Esc or the reject key.
void RunNameList(RveldContext& ctx, NameListKind kind);

// Works a lookup list, the bar first on the first name not below `start`.
// True with the name in *picked when the user picked one (Enter); the
// file's buffer then holds that record.
bool PickName(RveldContext& ctx, NameListKind kind, std::string_view start, std::string* picked);

}  // namespace dk::rveld
