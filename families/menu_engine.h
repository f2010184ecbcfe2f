// The menu family's engine: works any MenuDecl on the screen services.
//
// RunMenu opens the menu's screen, lets the user work it and runs the
// action of each chosen item, then shows the menu again, until the exit
// item or the reject key (or, in the shape with leading fields, Esc back
// through them) leaves it. The accept key takes the fields and starts the
// completion pass. A choice value outside 1 to n does nothing.
#pragma once

#include <string_view>

#include "families/menu_decl.h"
#include "families/program_context.h"
#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screens.h"

namespace dk::menus {

// What a menu needs of the program that runs it.
class MenuHost {
 public:
  virtual ~MenuHost() = default;
  virtual Screens& screens() = 0;
  // Called with the item number as soon as the menu field completes (0 for
  // Esc), before the item's action runs: the called procedure can read it.
  virtual void set_choice(int choice) = 0;
  // Runs a named procedure (ActionKind::kCall).
  virtual void call(std::string_view procedure) = 0;
  // Runs a command as another program and waits for it (ActionKind::kRun).
  virtual void run(std::string_view command) = 0;
  // Runs before every pass of a menu flagged MenuFlag::kPassHook.
  virtual void pass_hook(const MenuDecl& /*menu*/) {}
};

// A host on a program's context: the context's screens, its choice value,
// and items calling procedures by the context's name lookup (a name the
// program does not know beeps). The pass hook closes the collection files
// that rest between passes. Running another program beeps unless the
// program overrides run().
class ProgramMenuHost : public MenuHost {
 public:
  explicit ProgramMenuHost(families::ProgramContext& ctx) : ctx_(ctx) {}
  Screens& screens() override { return ctx_.screens; }
  void set_choice(int choice) override { ctx_.choice = choice; }
  void call(std::string_view procedure) override;
  void run(std::string_view command) override;
  void pass_hook(const MenuDecl& /*menu*/) override { ctx_.close_resting_files(); }

 protected:
  families::ProgramContext& ctx_;
};

// Works the menu until it is left. REQUIRES: the menu has at least one item.
void RunMenu(MenuHost& host, const MenuDecl& menu);

// The screen of a menu as RunMenu shows it: its fills then its frames as
// boxes, in the declared order, the frames' dividers as lines, its texts,
// and its fields (one menu field for kMenuOnly; two hidden fields then the
// menu field for kLeadingFields). REQUIRES: the menu has at least one item.
OwnedLayout MenuLayout(const MenuDecl& menu);
// Number of the menu field of `menu`'s screen (1 or 3).
int MenuField(const MenuDecl& menu);

}  // namespace dk::menus
