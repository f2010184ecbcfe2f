/*
 * Connects the shared menu engine to this program: RunVeldMenu builds a host for the length of one
 * menu, and the host passes Run items to GRunProc.
 */
#include "veld/menu_host.h"

#include "families/menu_engine.h"
#include "veld/context.h"
#include "veld/run_program.h"

namespace dk::veld {
namespace {

class VeldMenuHost : public menus::ProgramMenuHost {
 public:
  explicit VeldMenuHost(VeldContext& ctx) : ProgramMenuHost(ctx), veld_(ctx) {}
  void run(std::string_view command) override { GRunProc(veld_, command); }

 private:
  // Kept beside the base class's context because GRunProc is given the program's own context type.
  VeldContext& veld_;
};

}  // namespace

void RunVeldMenu(VeldContext& ctx, const menus::MenuDecl& menu) {
  VeldMenuHost host(ctx);
  menus::RunMenu(host, menu);
}

}  // namespace dk::veld
