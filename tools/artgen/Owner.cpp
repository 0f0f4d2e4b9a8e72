// The room owner's layers: the round buttons of the desk information layer and their icons (pause,
// resume, disband, settings), the settings layer's tracks, bars and thumbs, the approval switches'
// fill, and the banner of a paused desk.
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A round button body (100 x 100): a dark disc with a gold rim, lighter at the top.
void roundButton(const std::filesystem::path& root) {
    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas c(100, 100);
        const double k = pressed ? 0.75 : 1.0;
        c.disc(50, 50, 47);
        const Rgba top = hex(0x34466a), bottom = hex(0x172033);
        c.linearV(0, 100, {top.r * k, top.g * k, top.b * k, 1},
                  {bottom.r * k, bottom.g * k, bottom.b * k, 1});
        cairo_fill_preserve(c.cr());
        c.set(hex(0xd9b25c));
        cairo_set_line_width(c.cr(), 3);
        cairo_stroke(c.cr());
        c.save(root, pressed ? "ui/householder/btn_round_press.png" : "ui/householder/btn_round.png");
    }
}

void icons(const std::filesystem::path& root) {
    // Pause: two upright bars.
    Canvas pause(48, 48);
    pause.fillRoundRect(10, 8, 10, 32, 3, hex(0xf4f4f4));
    pause.fillRoundRect(28, 8, 10, 32, 3, hex(0xf4f4f4));
    pause.save(root, "ui/householder/icon_pause.png");

    // Resume: a triangle pointing right.
    Canvas resume(48, 48);
    resume.set(hex(0x5fe07e));
    cairo_move_to(resume.cr(), 14, 8);
    cairo_line_to(resume.cr(), 40, 24);
    cairo_line_to(resume.cr(), 14, 40);
    cairo_close_path(resume.cr());
    cairo_fill(resume.cr());
    resume.save(root, "ui/householder/icon_resume.png");

    // Disband: a red ring crossed out.
    Canvas disband(48, 48);
    disband.strokeRing(24, 24, 17, 4, hex(0xe3564a));
    cairo_move_to(disband.cr(), 12, 36);
    cairo_line_to(disband.cr(), 36, 12);
    cairo_stroke(disband.cr());
    disband.save(root, "ui/householder/icon_disband.png");

    // Settings: a gear of eight teeth around a hole.
    Canvas gear(48, 48);
    gear.set(hex(0xd9c48c));
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_save(gear.cr());
        cairo_translate(gear.cr(), 24, 24);
        cairo_rotate(gear.cr(), a);
        cairo_rectangle(gear.cr(), -4, -21, 8, 10);
        cairo_restore(gear.cr());
        cairo_fill(gear.cr());
    }
    cairo_set_fill_rule(gear.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(gear.cr(), 24, 24, 14, 0, 2 * kPi);
    cairo_arc(gear.cr(), 24, 24, 6, 0, 2 * kPi);
    cairo_fill(gear.cr());
    gear.save(root, "ui/householder/icon_settings.png");
}

// A pill track of 500 x 16 and the bars drawn over it.
void tracks(const std::filesystem::path& root) {
    const struct {
        const char* rel;
        unsigned top, bottom;
    } bars[] = {
        {"ui/householder/track.png", 0x0c111b, 0x2a3346},
        {"ui/householder/bar_green.png", 0x5fe07e, 0x1f9a3f},
        {"ui/householder/bar_yellow.png", 0xf2d675, 0xb8902c},
        {"ui/householder/bar_white.png", 0xffffff, 0xb9c0cc},
    };
    for (const auto& b : bars) {
        Canvas c(500, 16);
        c.roundRect(0.5, 0.5, 499, 15, 7.5);
        c.linearV(0, 16, hex(b.top), hex(b.bottom));
        cairo_fill(c.cr());
        c.save(root, b.rel);
    }
    const struct {
        const char* rel;
        unsigned rim;
    } thumbs[] = {
        {"ui/householder/thumb_green.png", 0x2fbf55},
        {"ui/householder/thumb_yellow.png", 0xd9b25c},
        {"ui/householder/thumb_white.png", 0xb9c0cc},
    };
    for (const auto& t : thumbs) {
        Canvas c(48, 48);
        c.disc(24, 24, 21);
        c.radial(19, 17, 24, hex(0xffffff), hex(0xd8dde6));
        cairo_fill_preserve(c.cr());
        c.set(hex(t.rim));
        cairo_set_line_width(c.cr(), 4);
        cairo_stroke(c.cr());
        c.save(root, t.rel);
    }
    // The approval switches' fill, yellow where the settings switches are green.
    Canvas fill(120, 48);
    fill.roundRect(1, 1, 118, 46, 23);
    fill.linearV(1, 47, hex(0xf2d675), hex(0xb8902c));
    cairo_fill(fill.cr());
    fill.save(root, "ui/householder/switch_fill.png");
}

// The banner of a paused desk: a dark strip fading out at both ends.
void pauseBanner(const std::filesystem::path& root) {
    Canvas c(600, 100);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 600, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.07, 0.11, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.15, 0.05, 0.07, 0.11, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 0.05, 0.07, 0.11, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.07, 0.11, 0);
    cairo_set_source(c.cr(), p);
    cairo_pattern_destroy(p);
    cairo_rectangle(c.cr(), 0, 0, 600, 100);
    cairo_fill(c.cr());
    c.save(root, "ui/householder/pause_bg.png");
}

} // namespace

void drawOwner(const std::filesystem::path& root) {
    roundButton(root);
    icons(root);
    tracks(root);
    pauseBanner(root);
}

} // namespace artgen
