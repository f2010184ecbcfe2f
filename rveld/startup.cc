/*
 * Prepares context, screen and printer files in that order, then stays in the main menu's run
 * until it returns.
 */
#include "rveld/startup.h"

#include "runtime/screen/stop_message.h"
#include "rveld/printer_store.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {

void Rveld(RveldContext& ctx) {
  ctx.report_file = "device.prn";
  // Set before blank() so that the cleared screen takes these colours.
  ctx.screens.set_colors(7, 0);
  ctx.screens.blank(1, 1, kScreenRows, kScreenCols);
  ctx.screens.set_help_file("VU3PLUS.HLP", ctx.dir.path());
  ctx.screens.reset_colors();
  if (Status s = EnsurePrinterFiles(ctx); !s.ok())
    StopMessage(ctx.screens, "PRINTER FILES: " + s.text(), ctx.quit);
  RunRveldMenu(ctx, *FindRveldMenu("REP_MENU"));
}

}  // namespace dk::rveld
