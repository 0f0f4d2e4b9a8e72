// The popups over the table and the buy-in authorization prompts: the popup body, the settings
// switches, the buy-in slider (track, ends, knob, tick, gold coin, shop button, warning strip), the
// straddle countdown disc, the approval banner and the refusal stamp.
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

// A pill (a rounded rectangle whose radius is half its height) filled top to bottom.
void pill(Canvas& c, double x, double y, double w, double h, const Rgba& top, const Rgba& bottom) {
    c.roundRect(x, y, w, h, h / 2);
    c.linearV(y, y + h, top, bottom);
    cairo_fill(c.cr());
}

// The body of every popup: a deep blue panel with a gold rim and a lighter band along its top,
// nine-slice friendly (corners of 32 pixels).
void popupBody(const std::filesystem::path& root) {
    Canvas c(96, 96);
    c.roundRect(1, 1, 94, 94, 24);
    c.linearV(0, 96, hex(0x24324a), hex(0x131a28));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xd9b25c));
    cairo_set_line_width(c.cr(), 2.5);
    cairo_stroke(c.cr());
    c.roundRect(6, 6, 84, 84, 19);
    c.set(hex(0xffffff, 0.08));
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
    c.save(root, "ui/dialog/popup_bg.png");

    // The divider under a popup's title: a gold line fading out at both ends.
    Canvas d(400, 4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 400, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.70, 0.36, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.85, 0.70, 0.36, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.70, 0.36, 0);
    cairo_set_source(d.cr(), p);
    cairo_pattern_destroy(p);
    cairo_rectangle(d.cr(), 0, 1, 400, 2);
    cairo_fill(d.cr());
    d.save(root, "ui/dialog/divider.png");
}

// An on/off switch: the dark track, the green fill drawn over it up to the bar's percent, the knob.
void settingSwitch(const std::filesystem::path& root) {
    Canvas track(120, 48);
    pill(track, 1, 1, 118, 46, hex(0x0c111b), hex(0x2a3346));
    track.roundRect(1, 1, 118, 46, 23);
    track.set(hex(0x5a6680));
    cairo_set_line_width(track.cr(), 2);
    cairo_stroke(track.cr());
    track.save(root, "ui/setting/switch_track.png");

    Canvas fill(120, 48);
    pill(fill, 1, 1, 118, 46, hex(0x5fe07e), hex(0x1f9a3f));
    fill.save(root, "ui/setting/switch_fill.png");

    Canvas knob(44, 44);
    knob.fillDisc(22, 23, 20, hex(0x000000, 0.35));
    knob.disc(22, 21, 19);
    knob.radial(17, 15, 22, hex(0xffffff), hex(0xc9ced8));
    cairo_fill(knob.cr());
    knob.save(root, "ui/setting/switch_knob.png");
}

void supplySlider(const std::filesystem::path& root) {
    Canvas track(520, 16);
    pill(track, 0, 1, 520, 14, hex(0x090d15), hex(0x2b3447));
    track.save(root, "ui/supply/slider_track.png");

    Canvas end(20, 20);
    end.disc(10, 10, 8);
    end.radial(8, 7, 10, hex(0xfff0b8), hex(0xc8921e));
    cairo_fill(end.cr());
    end.save(root, "ui/supply/slider_end.png");

    // The knob: a gold chip with notches around its rim.
    Canvas knob(60, 60);
    knob.fillDisc(30, 32, 27, hex(0x000000, 0.35));
    knob.disc(30, 30, 27);
    knob.radial(24, 22, 30, hex(0xffe9a0), hex(0xc48a12));
    cairo_fill(knob.cr());
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        knob.fillDisc(30 + 21 * std::cos(a), 30 + 21 * std::sin(a), 3.5, hex(0xffffff, 0.9));
    }
    knob.strokeRing(30, 30, 12, 2.5, hex(0x8a5a06));
    knob.save(root, "ui/supply/slider_knob.png");

    // A tick of the amount row: a short light bar.
    Canvas node(8, 24);
    node.fillRoundRect(1, 0, 6, 24, 3, hex(0xe0e0e0, 0.85));
    node.save(root, "ui/supply/supply_node.png");

    Canvas gold(44, 44);
    gold.disc(22, 22, 20);
    gold.radial(16, 14, 24, hex(0xfff2b0), hex(0xd08a00));
    cairo_fill_preserve(gold.cr());
    gold.set(hex(0x7a4a00));
    cairo_set_line_width(gold.cr(), 2);
    cairo_stroke(gold.cr());
    gold.set(hex(0x7a4a00));
    gold.text("$", 22, 22, 24);
    gold.save(root, "ui/supply/gold_icon.png");

    // The shop button: a green disc with a plus.
    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas add(60, 60);
        const double k = pressed ? 0.78 : 1.0;
        add.disc(30, 30, 27);
        const Rgba t = hex(0x5fe07e), b = hex(0x1f8a3a);
        add.linearV(0, 60, {t.r * k, t.g * k, t.b * k, 1}, {b.r * k, b.g * k, b.b * k, 1});
        cairo_fill_preserve(add.cr());
        add.set(hex(0xffffff, 0.5));
        cairo_set_line_width(add.cr(), 2);
        cairo_stroke(add.cr());
        add.fillRoundRect(27, 14, 6, 32, 3, hex(0xffffff));
        add.fillRoundRect(14, 27, 32, 6, 3, hex(0xffffff));
        add.save(root, pressed ? "ui/supply/btn_add_press.png" : "ui/supply/btn_add.png");
    }

    // The warning strip: translucent red, nine-slice friendly.
    Canvas warn(64, 40);
    warn.roundRect(1, 1, 62, 38, 12);
    warn.set(hex(0x8c1c16, 0.85));
    cairo_fill_preserve(warn.cr());
    warn.set(hex(0xff7a6a));
    cairo_set_line_width(warn.cr(), 1.5);
    cairo_stroke(warn.cr());
    warn.save(root, "ui/supply/warn_bg.png");
}

// The straddle window's countdown: a ring with a light face.
void straddleTimer(const std::filesystem::path& root) {
    Canvas c(96, 96);
    c.disc(48, 48, 44);
    c.radial(40, 36, 50, hex(0x34476b), hex(0x141c2c));
    cairo_fill(c.cr());
    c.strokeRing(48, 48, 42, 4, hex(0xffc94a));
    c.save(root, "ui/straddle/timer_bg.png");
}

void authority(const std::filesystem::path& root) {
    // The banner that slides down from the top while a buy-in waits: a dark strip with a gold edge
    // at its foot (nine-slice friendly: 24 pixels at each side).
    Canvas banner(64, 64);
    banner.linearV(0, 64, hex(0x0c1018, 0.92), hex(0x1e2a40, 0.92));
    cairo_rectangle(banner.cr(), 0, 0, 64, 64);
    cairo_fill(banner.cr());
    banner.set(hex(0xd9b25c));
    cairo_rectangle(banner.cr(), 0, 60, 64, 4);
    cairo_fill(banner.cr());
    banner.save(root, "game/authority/banner_bg.png");

    // An hourglass for the banner.
    Canvas glass(40, 40);
    cairo_t* g = glass.cr();
    cairo_move_to(g, 10, 5);
    cairo_line_to(g, 30, 5);
    cairo_line_to(g, 20, 20);
    cairo_close_path(g);
    cairo_move_to(g, 10, 35);
    cairo_line_to(g, 30, 35);
    cairo_line_to(g, 20, 20);
    cairo_close_path(g);
    glass.set(hex(0xffd27a));
    cairo_fill(g);
    glass.fillRoundRect(7, 2, 26, 4, 2, hex(0xffd27a));
    glass.fillRoundRect(7, 34, 26, 4, 2, hex(0xffd27a));
    glass.save(root, "game/authority/hourglass.png");

    // The refusal: a red stamp, a ring around a cross, with its word in both languages.
    Canvas stamp(320, 320);
    cairo_t* s = stamp.cr();
    cairo_translate(s, 160, 160);
    cairo_rotate(s, -12 * M_PI / 180);
    stamp.fillDisc(0, 0, 150, hex(0x2a0b0b, 0.55));
    stamp.disc(0, 0, 140);
    stamp.set(hex(0xe23b2e));
    cairo_set_line_width(s, 10);
    cairo_stroke(s);
    stamp.disc(0, 0, 118);
    cairo_set_line_width(s, 3);
    cairo_stroke(s);
    cairo_set_line_cap(s, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(s, 16);
    cairo_move_to(s, -38, -92);
    cairo_line_to(s, 38, -16);
    cairo_move_to(s, 38, -92);
    cairo_line_to(s, -38, -16);
    cairo_stroke(s);
    stamp.text("拒绝", 0, 30, 50);
    stamp.text("REFUSED", 0, 82, 34);
    stamp.save(root, "game/authority/authority_refuse.png");
}

} // namespace

void drawPopups(const std::filesystem::path& root) {
    popupBody(root);
    settingSwitch(root);
    supplySlider(root);
    straddleTimer(root);
    authority(root);
}

} // namespace artgen
