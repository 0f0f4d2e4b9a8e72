/*
 * Wraps cairo drawing so that a caller builds a path, picks a source and then fills or strokes,
 * and finally writes the pixels out as a PNG. Path helpers only append outlines, while the source
 * set by a colour or gradient call stays current until another replaces it, so either may come
 * first. Text measuring and drawing share one font setup. Files that were written are noted in a
 * single process-wide list, which the generator can read back at the end.
 */
#include "Canvas.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {
// One face covers Latin and Chinese; fontconfig resolves it at build time.
constexpr const char* kFace = "WenQuanYi Micro Hei";
// Kept in writing order and without a duplicate check: a path written twice is listed twice.
std::vector<std::string> g_outputs;
} // namespace

void recordOutput(const std::string& rel) {
    g_outputs.push_back(rel);
}
// Returns the live list, not a copy, so files recorded later appear through the same reference.
const std::vector<std::string>& outputs() {
    return g_outputs;
}

Rgba hex(unsigned rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// A new ARGB32 surface starts fully transparent, so whatever is not painted stays see-through in
// the PNG. The surface must be declared before the context in the class, because members are
// initialised in that order and the context is made from it.
Canvas::Canvas(int w, int h)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::set(const Rgba& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that opposite corners cannot overlap: a 10 x 4
    // box asked for radius 5 gets 2.
    r = std::min(r, std::min(w, h) / 2);
    // Starts a separate outline; without it cairo would draw a line from the previous current
    // point to the first arc. The four arcs run clockwise from the top right, and cairo joins them
    // with the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::disc(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double r, const Rgba& colour) {
    set(colour);
    roundRect(x, y, w, h, r);
    // Fills the whole current path and clears it, so an outline still pending from an earlier call
    // would be painted too.
    cairo_fill(cr_);
}

void Canvas::fillDisc(double cx, double cy, double r, const Rgba& colour) {
    set(colour);
    disc(cx, cy, r);
    cairo_fill(cr_);
}

void Canvas::strokeRing(double cx, double cy, double r, double width, const Rgba& colour) {
    set(colour);
    // The stroke lies half on each side of the circle: radius 20 with width 4 covers 18 to 22.
    cairo_set_line_width(cr_, width);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr_);
}

static void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double Canvas::textWidth(const std::string& s, double size, bool bold) {
    selectFont(cr_, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    // The advance includes the space around the glyphs, so it can differ from the ink width that
    // text() centres on.
    return ext.x_advance;
}

void Canvas::text(const std::string& s, double cx, double cy, double size, bool bold) {
    selectFont(cr_, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    // Centres the visible ink, not the advance or the baseline. With cx 60, width 20 and x_bearing
    // 2 the pen starts at 48, and the ink runs from 50 to 70.
    cairo_move_to(cr_, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr_, s.c_str());
}

// Builds the symbol from overlapping pieces in fractions of s around the centre. Each piece is
// filled by itself, so a translucent source would show darker overlaps. Starting a new path for
// each piece also drops any outline the caller had pending.
void Canvas::suit(int suit, double cx, double cy, double s) {
    cairo_t* c = cr_;
    auto circle = [&](double x, double y, double r) {
        cairo_new_path(c);
        cairo_arc(c, cx + x * s, cy + y * s, r * s, 0, 2 * M_PI);
        cairo_fill(c);
    };
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts) {
        cairo_new_path(c);
        for (auto [x, y] : pts)
            cairo_line_to(c, cx + x * s, cy + y * s);
        cairo_close_path(c);
        cairo_fill(c);
    };
    switch (suit) {
    case 0: // heart
        circle(-0.23, -0.17, 0.26);
        circle(0.23, -0.17, 0.26);
        poly({{-0.48, -0.08}, {0.48, -0.08}, {0.0, 0.48}});
        break;
    case 1: // spade
        circle(-0.23, 0.06, 0.24);
        circle(0.23, 0.06, 0.24);
        poly({{-0.46, 0.0}, {0.46, 0.0}, {0.0, -0.5}});
        poly({{0.0, 0.05}, {-0.2, 0.5}, {0.2, 0.5}});
        break;
    case 2: // club
        circle(0.0, -0.24, 0.22);
        circle(-0.25, 0.07, 0.22);
        circle(0.25, 0.07, 0.22);
        circle(0.0, 0.0, 0.12);
        poly({{0.0, 0.0}, {-0.2, 0.5}, {0.2, 0.5}});
        break;
    default: // diamond
        poly({{0.0, -0.5}, {0.38, 0.0}, {0.0, 0.5}, {-0.38, 0.0}});
        break;
    }
}

// The gradient runs between y0 and y1 in the current user space, and beyond them cairo continues
// the end colours.
void Canvas::linearV(double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    // The context holds its own reference to the pattern, so only ours is released here.
    cairo_pattern_destroy(p);
}

void Canvas::radial(double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
}

void Canvas::save(const std::filesystem::path& root, const std::string& rel) const {
    std::filesystem::path out = root / rel;
    std::filesystem::create_directories(out.parent_path());
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, out.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + out.string());
    // Reached only after a successful write, since a failure throws above; the list therefore
    // never names a picture that failed.
    recordOutput(rel);
}

void flatBar(const std::filesystem::path& root, const std::string& rel, int w, int h, double inset, double r,
             const Rgba& colour) {
    Canvas c(w, h);
    c.fillRoundRect(inset, inset, w - 2 * inset, h - 2 * inset, r, colour);
    c.save(root, rel);
}

void writeJson(const std::filesystem::path& root, const std::string& rel, const nlohmann::json& j) {
    const std::filesystem::path out = root / rel;
    std::filesystem::create_directories(out.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // recorded. The output is indented by one space.
    std::ofstream(out) << j.dump(1) << '\n';
    recordOutput(rel);
}

} // namespace artgen
