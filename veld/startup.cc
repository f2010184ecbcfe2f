#include "veld/startup.h"

#include <array>
#include <string>

#include "data/record_text.h"
#include "data/starting_records.h"
#include "data/value_seed.h"
#include "runtime/screen/stop_message.h"
#include "veld/context.h"
#include "veld/members/veld_menus.h"
#include "veld/menu_host.h"
#include "veld/run_program.h"

namespace dk::veld {
namespace {

constexpr std::array<std::string_view, 10> kGreeting = {
    "Welcome to DUGOUT KEEPER, the record of your card collection.",
    "Every card you hold has a story: the player, the season, the",
    "set it came from and the day it came to you.",
    "Keep your players, their cards and every copy you own here,",
    "with its condition, its flaws and the place it is stored.",
    "Note autographs, memorabilia, price guides and complete sets,",
    "follow market and personal values, and record what you sold.",
    "Load each season's batting and pitching lines, then print",
    "reports on any part of your collection.",
    "Your collection files are being checked - one moment, please.",
};

constexpr std::array<TextLayout, 10> GreetingTexts() {
  std::array<TextLayout, 10> texts{};
  for (size_t k = 0; k < kGreeting.size(); ++k)
    texts[k] = {.row = 3 + 2 * static_cast<int>(k), .col = 16, .text = kGreeting[k]};
  return texts;
}
constexpr std::array kGreetingTexts = GreetingTexts();

// White on blue over the whole screen (opening it paints the background).
constexpr ScreenLayout kGreetingScreen{.base = 0x1F, .texts = kGreetingTexts};
// The program's own screen under every other: white on black, blank.
constexpr ScreenLayout kProgramScreen{.base = 0x07};

// Shows the stop message for `error` of `decl` until the user quits.
void StopUntilQuit(VeldContext& ctx, const FileDecl& decl, const Status& error) {
  std::string text = std::string(decl.label) + error.text();
  // Quitting here needs no help from outside: G_OPENFILES returns and VELD
  // ends, so the program's files and terminal are closed in order.
  while (StopMessage(ctx.screens, text, [] {}) != StopChoice::kQuit) {
  }
}

}  // namespace

std::span<const std::string_view> GreetingLines() { return kGreeting; }

std::vector<NamedLayout> StartupLayouts() {
  return {Named("kGreetingScreen", kGreetingScreen), Named("kProgramScreen", kProgramScreen)};
}

void InstallVeldStopHandler(VeldContext& ctx) {
  InstallStopHandler(ctx.dir, ctx.screens, [&ctx] {
    if (ctx.quit) ctx.quit();
  });
}

bool GOpenFiles(VeldContext& ctx) {
  for (RecordFile* file : ctx.files()) {
    Status status = file->open();
    // Another program may make the file meanwhile: it is then opened, not emptied.
    if (status.is(ErrorCode::kFileNotFound)) status = CreateMissingFile(*file);
    if (status.is(ErrorCode::kRebuildKeys)) {
      ctx.screens.set_colors(0, 7);
      status = file->build(RecordFile::Repeats::kSetAside);
      ctx.screens.set_colors(7, 0);
      // The collection stays usable; the user is told what was set aside
      // (Enter goes on, Esc ends the program).
      if (status.ok() && !file->set_aside().empty())
        StopMessage(ctx.screens, std::string(file->decl().label) + SetAsideNotice(*file),
                    ctx.quit);
    }
    if (!status.ok()) {
      // A file that could not be repaired or made: nothing may go on.
      file->close();
      StopUntilQuit(ctx, file->decl(), status);
      return false;
    }
    file->close();
  }
  return true;
}

bool Veld(VeldContext& ctx) {
  ScopedScreen program(ctx.screens, kProgramScreen);
  ctx.screens.set_colors(7, 0);
  ctx.screens.hide_cursor();
  ctx.screens.set_help_file(std::string(kVeldHelpFile), ctx.dir.path());
  InstallVeldStopHandler(ctx);
  bool passed = false;
  {
    ScopedScreen greeting(ctx.screens, kGreetingScreen);
    ctx.screens.refresh();
    passed = GOpenFiles(ctx);
    // A collection that kept no value history gets its first points from
    // the market values it holds, and one market value per copy.
    if (passed) {
      const FileDecl* failed = &kValhistDecl;
      if (Status seeded = SeedValueHistory(ctx, &failed); !seeded.ok()) {
        StopUntilQuit(ctx, *failed, seeded);
        passed = false;
      }
    }
  }
  if (!passed) return false;
  ctx.screens.reset_colors();
  if (ctx.settings.run_batch_files && !ctx.settings.program_dir.empty())
    WriteMissingBatchFiles(ctx.dir.path(), ctx.settings.program_dir);
  ctx.action = action::kDone;
  RunVeldMenu(ctx, *FindVeldMenu("MAINMENU"));
  ctx.close_all();
  return true;
}

}  // namespace dk::veld
