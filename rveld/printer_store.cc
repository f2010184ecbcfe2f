#include "rveld/printer_store.h"

namespace dk::rveld {
namespace {

constexpr std::string_view kFirstPrinter = "STANDARD";
constexpr std::string_view kFirstPort = "LPT1";

// Creates `file` when it does not exist and fills its buffer with `fill`
// before adding the first record. A file that exists (or fails otherwise)
// is left alone.
template <class Fill>
Status CreateWithRecord(RecordFile& file, Fill fill) {
  // An explicit open reports no failure to the stop handler: it only tells
  // whether the file is there.
  Status opened = file.open();
  file.close();
  if (opened.code() != ErrorCode::kFileNotFound) return Status::Ok();
  if (Status s = file.create(); !s.ok()) return s;
  file.clear();
  fill();
  Status s = file.add();
  file.close();
  return s;
}

}  // namespace

Status ReadRecord1(RecordFile& file) {
  if (Status s = file.set_record_order(); !s.ok()) return s;
  return file.next();
}

Status EnsurePrinterFiles(RveldContext& ctx) {
  Status first = Status::Ok();
  auto keep = [&](Status s) {
    if (first.ok() && !s.ok()) first = s;
  };
  keep(CreateWithRecord(ctx.TOK, [&] {
    for (int n = 1; n <= 35; ++n) {
      char token[2] = {'\x07', static_cast<char>(n)};
      ctx.TOK->TOKEN[n - 1] = std::string_view(token, 2);
    }
  }));
  keep(CreateWithRecord(ctx.PRN, [&] { ctx.PRN->ID = kFirstPrinter; }));
  keep(CreateWithRecord(ctx.POR, [&] { ctx.POR->NAME = kFirstPort; }));
  keep(CreateWithRecord(ctx.CFG, [&] {
    ctx.CFG->LASTPNTR = "A";
    ctx.CFG->PNTRA = kFirstPrinter;
    ctx.CFG->PORTA = kFirstPort;
  }));
  return first;
}

}  // namespace dk::rveld
