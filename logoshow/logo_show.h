// The logo display: LOGOSHOW and its procedures, on a terminal and a
// graphics kit.
#pragma once

#include <string>
#include <vector>

#include "logoshow/graphics_kit.h"
#include "logoshow/logo_names.h"
#include "runtime/screen/owned_layout.h"
#include "runtime/screen/screens.h"
#include "runtime/screen/terminal.h"

namespace dk::logo {

// How long each logo stays when no key is pressed.
inline constexpr int64_t kLogoWaitMs = 10'000;

// The state of one run.
struct LogoShowContext {
  LogoShowContext(Screens& s, GraphicsKit& k) : screens(s), terminal(s.terminal()), kit(k) {}
  Screens& screens;
  Terminal& terminal;
  GraphicsKit& kit;
  int video_setting = 0;           // what GETVIDEO returned
  std::string video_setting_text;  // the setting as one digit
};

// The whole run: the abort message when the kit has no usable setting, else
// the three logos in picture mode and back to text.
void LOGOSHOW(LogoShowContext& ctx);
// The message screen, by name, for the walk of every layout.
std::vector<NamedLayout> LogoshowLayouts();

// Shows one logo: clears the keys, reads its picture for the setting in
// force, waits.
void ShowLogo(LogoShowContext& ctx, const LogoMember& logo);
void DSP_LOGO1(LogoShowContext& ctx);
void DSP_LOGO2(LogoShowContext& ctx);
void DSP_LOGO3(LogoShowContext& ctx);

// Throws away every key waiting; never waits.
void CLRKEYS(LogoShowContext& ctx);

// Throws away the keys typed so far, then waits until a key is pressed
// (thrown away too) or ten seconds have passed on the monotonic clock.
void WAITXSEC(LogoShowContext& ctx);

}  // namespace dk::logo
