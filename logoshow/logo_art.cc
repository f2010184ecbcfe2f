#include "logoshow/logo_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "logoshow/picture_scale.h"

namespace dk::logo {
namespace {

// Drawn this many times larger, then shrunk: smooth edges.
constexpr int kSupersample = 3;

// One pixel of the half-block screen (80 x 50) in picture widths. Text is
// laid on this grid so that it stays sharp when shrunk to that screen.
constexpr double kGrid = 1.0 / 80;

double Snap(double v) { return std::round(v / kGrid) * kGrid; }

struct Point {
  double x, y;
};

constexpr Rgba kNavy{20, 30, 110, 255};
constexpr Rgba kGold{250, 200, 40, 255};
constexpr Rgba kRed{200, 20, 30, 255};
constexpr Rgba kWhite{250, 250, 245, 255};
constexpr Rgba kGrass{30, 130, 50, 255};
constexpr Rgba kDirt{175, 100, 40, 255};
constexpr Rgba kWood{200, 170, 120, 255};  // ash: light grey, not pink, in 16 colours
constexpr Rgba kDarkWood{120, 75, 35, 255};
constexpr Rgba kSky{10, 30, 90, 255};

// A 5 x 7 block font: each row a string, '#' set.
struct Glyph {
  char ch;
  std::array<const char*, 7> rows;
};

constexpr Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kFont) {
    if (g.ch == ch) return &g;
  }
  return nullptr;
}

// Drawing in coordinates where the picture is 1.0 wide; y grows downwards
// and the height is height/width.
class Canvas {
 public:
  Canvas(int width, int height) : pic_(width, height), scale_(width) {}

  void Fill(Rgba c) { std::fill(pic_.pixels.begin(), pic_.pixels.end(), c); }

  // Every pixel whose centre lies inside `inside`, within the box.
  template <typename Inside>
  void Paint(double x0, double y0, double x1, double y1, Rgba c, Inside inside) {
    const int px0 = std::max(0, static_cast<int>(std::floor(x0 * scale_)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0 * scale_)));
    const int px1 = std::min(pic_.width, static_cast<int>(std::ceil(x1 * scale_)));
    const int py1 = std::min(pic_.height, static_cast<int>(std::ceil(y1 * scale_)));
    for (int y = py0; y < py1; ++y) {
      for (int x = px0; x < px1; ++x) {
        if (inside(Point{(x + 0.5) / scale_, (y + 0.5) / scale_})) pic_.at(x, y) = c;
      }
    }
  }

  void Rect(double x0, double y0, double x1, double y1, Rgba c) {
    Paint(x0, y0, x1, y1, c, [](Point) { return true; });
  }

  void Circle(Point m, double r, Rgba c) {
    Paint(m.x - r, m.y - r, m.x + r, m.y + r, c, [&](Point p) { return Dist(p, m) <= r; });
  }

  // A ring of thickness w around m, radius r, only at angles a0..a1 (radians).
  void Arc(Point m, double r, double w, double a0, double a1, Rgba c) {
    Paint(m.x - r - w, m.y - r - w, m.x + r + w, m.y + r + w, c, [&](Point p) {
      const double d = Dist(p, m);
      const double a = std::atan2(p.y - m.y, p.x - m.x);
      return std::abs(d - r) <= w / 2 && a >= a0 && a <= a1;
    });
  }

  // A thick line with round ends, its thickness going from w0 at a to w1 at b.
  void Stroke(Point a, Point b, double w0, double w1, Rgba c) {
    const double pad = std::max(w0, w1);
    Paint(std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
          std::max(a.y, b.y) + pad, c, [&](Point p) {
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double t =
                std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const Point q{a.x + t * dx, a.y + t * dy};
            return Dist(p, q) <= (w0 + t * (w1 - w0)) / 2;
          });
  }

  // A convex polygon, corners in order.
  void Polygon(const std::vector<Point>& corners, Rgba c) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Point& p : corners) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    }
    Paint(x0, y0, x1, y1, c, [&](Point p) {
      int sign = 0;
      for (size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) return false;
        if (s != 0) sign = s;
      }
      return true;
    });
  }

  // `text` in the block font, centred on x = 0.5, top at y, each font dot
  // `dots` pixels of the half-block grid wide; a shadow of `shadow` colour
  // one grid pixel below right.
  void Text(std::string_view text, double y, int dots, Rgba c, Rgba shadow) {
    const double dot = dots * kGrid;
    const double width = (6.0 * static_cast<double>(text.size()) - 1.0) * dot;
    y = Snap(y);
    for (int pass = 0; pass < 2; ++pass) {
      const double off = pass == 0 ? kGrid : 0.0;
      double x = Snap(0.5 - width / 2);
      for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch)) {
          for (int r = 0; r < 7; ++r) {
            for (int k = 0; k < 5; ++k) {
              if (g->rows[size_t(r)][k] == '#') {
                Rect(x + k * dot + off, y + r * dot + off, x + (k + 1) * dot + off,
                     y + (r + 1) * dot + off, pass == 0 ? shadow : c);
              }
            }
          }
        }
        x += 6 * dot;
      }
    }
  }

  // A baseball: white ball, grey rim, two red seams of stitches.
  void Ball(Point m, double r) {
    Circle(m, r, Rgba{190, 190, 185, 255});
    Circle(m, r * 0.94, kWhite);
    const double pi = std::acos(-1.0);
    Arc({m.x - r * 1.35, m.y}, r * 0.95, r * 0.07, -pi / 3.2, pi / 3.2, kRed);
    Arc({m.x + r * 1.35, m.y}, r * 0.95, r * 0.07, pi - pi / 3.2, pi, kRed);
    Arc({m.x + r * 1.35, m.y}, r * 0.95, r * 0.07, -pi, -pi + pi / 3.2, kRed);
    // Stitches: short ticks across each seam.
    for (int side = -1; side <= 1; side += 2) {
      const Point centre{m.x + side * r * 1.35, m.y};
      for (int i = -4; i <= 4; ++i) {
        const double a = (side < 0 ? 0.0 : pi) + i * pi / 15;
        const Point on{centre.x + std::cos(a) * r * 0.95, centre.y + std::sin(a) * r * 0.95};
        const Point radial{std::cos(a) * r * 0.1, std::sin(a) * r * 0.1};
        Stroke({on.x - radial.x, on.y - radial.y}, {on.x + radial.x, on.y + radial.y}, r * 0.035,
               r * 0.035, kRed);
      }
    }
  }

  Picture& picture() { return pic_; }

 private:
  static double Dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
  Picture pic_;
  double scale_;
};

// Laid out on the half-block grid (80 x 50 pixels), so that both lines of
// the name fit in two-pixel font dots.
void DrawProductName(Canvas& c, double) {
  c.Fill(kNavy);
  c.Rect(0, 1 * kGrid, 1, 2 * kGrid, kGold);
  c.Rect(0, 48 * kGrid, 1, 49 * kGrid, kGold);
  c.Ball({0.5, 9.5 * kGrid}, 6.5 * kGrid);
  c.Text("DUGOUT", 18 * kGrid, 2, kGold, kRed);
  c.Text("KEEPER", 33 * kGrid, 2, kWhite, kRed);
}

void DrawSeries(Canvas& c, double h) {
  c.Fill(kGrass);
  // Stands: rows of seats behind the field.
  for (int row = 0; row < 4; ++row) {
    const Rgba seat{static_cast<uint8_t>(60 + 30 * row), static_cast<uint8_t>(40 + 10 * row), 120,
                    255};
    c.Rect(0, row * h * 0.05, 1, (row + 1) * h * 0.05, seat);
  }
  const Point home{0.5, h * 0.95}, first{0.72, h * 0.6}, second{0.5, h * 0.25},
      third{0.28, h * 0.6};
  c.Polygon({home, first, second, third}, kDirt);
  const double pad = 0.06;
  c.Polygon({{home.x, home.y - pad * 1.2},
             {first.x - pad, first.y},
             {second.x, second.y + pad * 1.2},
             {third.x + pad, third.y}},
            kGrass);
  c.Circle({0.5, h * 0.6}, 0.035, kDirt);
  for (Point base : {first, second, third}) {
    c.Polygon({{base.x, base.y - 0.018},
               {base.x + 0.018, base.y},
               {base.x, base.y + 0.018},
               {base.x - 0.018, base.y}},
              kWhite);
  }
  c.Text("GRANDSTAND", h * 0.3, 1, kWhite, kNavy);
  c.Text("SERIES", h * 0.3 + 0.11, 1, kGold, kNavy);
}

void DrawBallAndBats(Canvas& c, double h) {
  c.Fill(kSky);
  for (int i = 0; i < 40; ++i) {  // stars at fixed, scattered places
    const double x = std::fmod(i * 0.6180339, 1.0);
    const double y = std::fmod(i * 0.4142135, 1.0) * h * 0.5;
    c.Circle({x, y}, 0.003, kWhite);
  }
  c.Rect(0, h * 0.72, 1, h, kGrass);
  c.Stroke({0.2, h * 0.15}, {0.78, h * 0.85}, 0.025, 0.06, kDarkWood);
  c.Stroke({0.8, h * 0.15}, {0.22, h * 0.85}, 0.025, 0.06, kWood);
  c.Circle({0.2, h * 0.15}, 0.02, kDarkWood);
  c.Circle({0.8, h * 0.15}, 0.02, kWood);
  c.Ball({0.5, h * 0.47}, h * 0.17);
  c.Polygon(
      {{0.44, h * 0.82}, {0.56, h * 0.82}, {0.56, h * 0.88}, {0.5, h * 0.94}, {0.44, h * 0.88}},
      kWhite);
}

}  // namespace

bool FontCovers(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return FindGlyph(ch) != nullptr; });
}

Picture DrawLogo(std::string_view letters, int width, int height) {
  Canvas canvas(width * kSupersample, height * kSupersample);
  const double h = static_cast<double>(height) / width;
  if (letters == "PV") {
    DrawProductName(canvas, h);
  } else if (letters == "HB") {
    DrawSeries(canvas, h);
  } else if (letters == "MT") {
    DrawBallAndBats(canvas, h);
  } else {
    return Picture();
  }
  return ScaleToFit(canvas.picture(), width, height);
}

}  // namespace dk::logo
