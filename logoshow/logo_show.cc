#include "logoshow/logo_show.h"

namespace dk::logo {
namespace {

// The whole text screen, for the message that no video setting was made.
constexpr TextLayout kMessageTexts[] = {
    {.row = 15, .text = "SETDGE.COM has not been run .. aborting", .centered = true},
    {.row = 24, .text = "Press Any Key To Exit......", .centered = true}};
constexpr ScreenLayout kMessageScreen{.base = MakeAttr(7, 0), .texts = kMessageTexts};

}  // namespace

void LOGOSHOW(LogoShowContext& ctx) {
  ctx.screens.set_colors(7, 0);
  CLRKEYS(ctx);
  ctx.video_setting = ctx.kit.GETVIDEO(0);
  if (!IsUsableSetting(ctx.video_setting)) {
    ctx.screens.open(kMessageScreen);
    ctx.screens.refresh();
    ctx.terminal.read_key();
    return;
  }
  ctx.kit.SETVIDEO(ctx.video_setting);
  ctx.kit.SETVER(2);
  ctx.kit.SETHIRES(0);
  ctx.kit.SETPAL(0, 1, 7);
  ctx.kit.CLRSCREEN();
  ctx.video_setting_text = std::to_string(ctx.video_setting);
  DSP_LOGO1(ctx);
  DSP_LOGO2(ctx);
  DSP_LOGO3(ctx);
  ctx.kit.SETTEXT();
}

void ShowLogo(LogoShowContext& ctx, const LogoMember& logo) {
  CLRKEYS(ctx);
  ctx.kit.PICREAD(LogoFileName(logo, ctx.video_setting_text), 0, 0, 0);
  WAITXSEC(ctx);
}

void DSP_LOGO1(LogoShowContext& ctx) { ShowLogo(ctx, kLogos[0]); }
void DSP_LOGO2(LogoShowContext& ctx) { ShowLogo(ctx, kLogos[1]); }
void DSP_LOGO3(LogoShowContext& ctx) { ShowLogo(ctx, kLogos[2]); }

void CLRKEYS(LogoShowContext& ctx) {
  while (ctx.screens.key_waiting() != 0) ctx.terminal.read_key(0);
}

// Measured on the monotonic clock, not the time of day: a wait begun just
// before midnight (or while the clock is set) still ends after ten seconds.
void WAITXSEC(LogoShowContext& ctx) {
  CLRKEYS(ctx);
  const int64_t end = ctx.terminal.monotonic_ms() + kLogoWaitMs;
  for (int64_t now = ctx.terminal.monotonic_ms(); now < end; now = ctx.terminal.monotonic_ms()) {
    if (ctx.terminal.read_key(static_cast<int>(end - now)) != 0) return;
  }
}

std::vector<NamedLayout> LogoshowLayouts() { return {Named("kMessageScreen", kMessageScreen)}; }

}  // namespace dk::logo
