#include "veld/menu_host.h"

#include "veld/context.h"
#include "veld/families/menu_engine.h"
#include "veld/members/file_lists.h"
#include "veld/procedures.h"
#include "veld/run_program.h"

namespace dk::veld {
namespace {

class VeldMenuHost : public menus::MenuHost {
 public:
  explicit VeldMenuHost(VeldContext& ctx) : ctx_(ctx) {}
  Screens& screens() override { return ctx_.screens; }
  void set_choice(int choice) override { ctx_.choice = choice; }
  void call(std::string_view procedure) override {
    // Every name of the menu tables is known (a test walks them); a name
    // that is not would only beep.
    if (!CallProcedure(ctx_, procedure)) ctx_.screens.beep();
  }
  void run(std::string_view command) override { GRunProc(ctx_, command); }
  void pass_hook(const menus::MenuDecl& /*menu*/) override { CloseMainMenuFiles(ctx_); }

 private:
  VeldContext& ctx_;
};

}  // namespace

void RunVeldMenu(VeldContext& ctx, const menus::MenuDecl& menu) {
  VeldMenuHost host(ctx);
  menus::RunMenu(host, menu);
}

void CloseMainMenuFiles(VeldContext& ctx) {
  for (std::string_view name : kMainMenuCloses)
    if (RecordFile* file = ctx.file_named(name)) file->close();
}

}  // namespace dk::veld
