/*
 * Runs the printer setup menu around a temporary report file, and starts the printer slot form.
 * The menu is constant data: its entries name screens that are called by name, and those find the
 * report file through ctx.
 */
#include "rveld/printer_setup.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/screen/keys.h"
#include "runtime/screen/stop_message.h"
#include "rveld/printer_store.h"
#include "rveld/test_page.h"
#include "rveld/rveld_menus.h"

namespace dk::rveld {
namespace {

// ---- The setup menu -----------------------------------------------------------------------
// A window of 10 by 30 in the middle of the screen.
// The rest of the screen is shaded like the reports menus behind it.
constexpr std::array kMainFills = {menus::MenuFill{1, 1, 25, 80, '\xB2', 0x0A},
                                   menus::MenuFill{8, 26, 17, 55, ' ', 0x3F}};
constexpr std::array kMainFrames = {
    menus::MenuFrame{.top = 8, .left = 26, .bottom = 17, .right = 55, .colour = 0x3F}};
// Two texts because the colours differ: the first fills columns 32 to 44, the second 46 to 49,
// which centres the title in the frame's 26 to 55.
constexpr std::array kMainTexts = {
    menus::MenuText{9, 32, "Printer Setup", 0x3F},
    menus::MenuText{9, 46, "Menu", 0x3E},
};
constexpr std::array kMainItems = {
    menus::MenuItem{" Quit ", 12, 30, 0x3F, menus::Leave()},
    menus::MenuItem{" Setup Printers ", 13, 30, 0x3F, menus::Call("SHOPNTR")},
    menus::MenuItem{" Setup Ports ", 14, 30, 0x3F, menus::Call("SHOPORT")},
    menus::MenuItem{" Test a Printer Setup ", 15, 30, 0x3F, menus::Call("SELPRINTER")},
};
constexpr menus::MenuDecl kSetupMenu{.name = "MAIN",
                                     .help_id = "SETUP1",
                                     .base_colour = 0x07,
                                     .shape = menus::MenuShape::kLeadingFields,
                                     .fills = kMainFills,
                                     .frames = kMainFrames,
                                     .texts = kMainTexts,
                                     .items = kMainItems};

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

void PrSetup(RveldContext& ctx) {
  std::string name;
  // Draws again while the name is taken: with VU31234.TMP on disk, 1234 is passed over and 5678
  // gives VU35678.TMP.
  do {
    name = "VU3" + std::to_string(ctx.random_number()) + ".TMP";
  } while (FileExists(ctx.path(name)));
  // Set before the menu runs, so that its screens already see the new name.
  ctx.report_file = name;
  RunRveldMenu(ctx, kSetupMenu);
  // The result is ignored, as there may be no file to remove.
  std::remove(ctx.path(name).c_str());
}

// The call's result is dropped; the outcome is read from ctx.action.
void UpdCnfg(RveldContext& ctx) { (void)ctx.call("UPDCNFG"); }


}  // namespace dk::rveld
