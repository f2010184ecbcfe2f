// The one user of cairo: its PDF surface writes the pages.
#include "rveld/report_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/record/pc_text.h"

namespace dk::rveld {
namespace {

constexpr int kReportColumns = 80;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMarginPoints = 36.0;  // half an inch on every side
constexpr double kLineSpacing = 1.18;   // the usual distance of lines, in font sizes
constexpr char kFormFeed = '\f';
constexpr char kFontFamily[] = "monospace";

struct PaperSize {
  double width, height;  // points
};

PaperSize SizeOf(Paper paper) {
  if (paper == Paper::kLetter) return {8.5 * 72.0, 11.0 * 72.0};
  return {210.0 * kPointsPerMm, 297.0 * kPointsPerMm};
}

// The lines of each page. A form feed ends a page; text after the last one
// is a page of its own unless it is empty.
std::vector<std::vector<std::string>> Pages(std::string_view report) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  bool line_open = false;
  auto end_line = [&] {
    pages.back().push_back(line);
    line.clear();
    line_open = false;
  };
  for (char c : report) {
    if (c == '\n') {
      end_line();
    } else if (c == kFormFeed) {
      if (line_open) end_line();
      pages.emplace_back();
    } else if (static_cast<unsigned char>(c) >= ' ') {
      line += c;
      line_open = true;
    }
  }
  if (line_open) end_line();
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<ByteSink*>(closure);
  return out->write(std::string_view(reinterpret_cast<const char*>(data), length))
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct FontOptionsDeleter {
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

}  // namespace

Paper PaperOfLocale(std::string_view locale) {
  static constexpr std::string_view kLetterTerritories[] = {
      "US", "CA", "MX", "PH", "CL", "CO", "VE", "CR", "GT", "PA", "SV", "DO", "PR", "NI", "HN"};
  const size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return Paper::kA4;
  const std::string_view territory = locale.substr(underscore + 1, 2);
  for (std::string_view t : kLetterTerritories)
    if (t == territory) return Paper::kLetter;
  return Paper::kA4;
}

Paper LocalePaper() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return PaperOfLocale(value);
  }
  return Paper::kA4;
}

bool WriteReportPdf(std::string_view report, Paper paper, ByteSink& out) {
  const PaperSize size = SizeOf(paper);
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(WriteToSink, &out, size.width, size.height));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  cairo_select_font_face(cr.get(), kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  // Advances exactly as the font has them, not rounded to whole points,
  // so that 80 columns add up to the width they were measured for.
  std::unique_ptr<cairo_font_options_t, FontOptionsDeleter> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr.get(), options.get());
  // The font size at which 80 columns fill the width between the margins,
  // from the advance of one character at a size where it is measured well.
  constexpr double kMeasureSize = 100.0;
  cairo_set_font_size(cr.get(), kMeasureSize);
  cairo_text_extents_t column;
  cairo_text_extents(cr.get(), "M", &column);
  const double usable_width = size.width - 2 * kMarginPoints;
  const double usable_height = size.height - 2 * kMarginPoints;
  const double font_size = usable_width / kReportColumns / column.x_advance * kMeasureSize;
  cairo_set_font_size(cr.get(), font_size);
  cairo_font_extents_t font;
  cairo_font_extents(cr.get(), &font);

  for (const auto& page : Pages(report)) {
    const double fit = page.empty() ? 0 : (usable_height - font.descent) / static_cast<double>(page.size());
    const double spacing = std::min(font_size * kLineSpacing, std::max(fit, font.height / 2));
    double baseline = kMarginPoints + font.ascent;
    for (const std::string& line : page) {
      if (!line.empty()) {
        const std::string utf8 = PcToUtf8(line);
        cairo_move_to(cr.get(), kMarginPoints, baseline);
        cairo_show_text(cr.get(), utf8.c_str());
      }
      baseline += spacing;
    }
    cairo_show_page(cr.get());
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace dk::rveld
