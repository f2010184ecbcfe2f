#include "veld/menu_host.h"

#include "families/menu_engine.h"
#include "veld/context.h"
#include "veld/members/file_lists.h"
#include "veld/run_program.h"

namespace dk::veld {
namespace {

class VeldMenuHost : public menus::ProgramMenuHost {
 public:
  explicit VeldMenuHost(VeldContext& ctx) : ProgramMenuHost(ctx), veld_(ctx) {}
  void run(std::string_view command) override { GRunProc(veld_, command); }
  void pass_hook(const menus::MenuDecl& /*menu*/) override { CloseMainMenuFiles(veld_); }

 private:
  VeldContext& veld_;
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
