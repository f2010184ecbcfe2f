/*
 * Gives the tests a context on a scratch folder, whole-file byte helpers and a ready printer whose
 * output lands in LPT1.OUT.
 */
#include "rveld/testing/rveld_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/screen/keys.h"
#include "runtime/testing/status_check.h"
#include "rveld/code_text.h"
#include "rveld/printer_store.h"

using dk::testing::IsOk;

namespace dk::rveld::testing {

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as "", just like an empty one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A failed ASSERT returns from this function only; the calling test goes on.
void AddLaserInSlotA(RveldContext& ctx) {
  ASSERT_TRUE(IsOk(EnsurePrinterFiles(ctx)));
  ctx.PRN.clear();
  ctx.PRN->ID = "LASER";
  ctx.PRN->SETUP = "27 69";
  ctx.PRN->PICA = "27 80";
  ASSERT_TRUE(EditCode(ctx.PRN->SETUP, ctx.PRN->HEX_GRP.SETUPX, ctx.PRN->HEX_GRP.SETUPL));
  ASSERT_TRUE(EditCode(ctx.PRN->PICA, ctx.PRN->HEX_GRP.PICAX, ctx.PRN->HEX_GRP.PICAL));
  ASSERT_TRUE(IsOk(ctx.PRN.add()));
  ASSERT_TRUE(IsOk(ReadRecord1(ctx.CFG)));
  ctx.CFG->LASTPNTR = "A";
  ctx.CFG->PNTRA = "LASER";
  ctx.CFG->PORTA = "LPT1";
  ASSERT_TRUE(IsOk(ctx.CFG.put()));
}

// Members are built in declaration order, so folder and term are ready when this body uses them.
RveldFixture::RveldFixture() {
  PortSettings ports;
  ports.ports["LPT1"] = PortDevice{.path = folder.file("LPT1.OUT")};
  ctx = std::make_unique<RveldContext>(folder.path(), term, std::move(ports));
}

}  // namespace dk::rveld::testing
