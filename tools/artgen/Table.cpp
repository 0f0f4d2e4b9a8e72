// The table itself: the felt background, the seat panel and avatar frame, default and sample
// avatars, the circular head mask and the countdown ring images.
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

void felt(const std::filesystem::path& root) {
    const int w = 750, h = 1334;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    c.radial(w / 2.0, h * 0.45, h * 0.75, hex(0x1d2a3a), hex(0x070b12));
    cairo_paint(cr);
    // The oval table: a wooden rim around green felt.
    auto oval = [&](double inset) {
        c.roundRect(40 + inset, 170 + inset, w - 80 - 2 * inset, h - 400 - 2 * inset, 320 - inset);
    };
    oval(0);
    c.linearV(170, h - 230, hex(0x6b3f1d), hex(0x3a200c));
    cairo_fill(cr);
    oval(10);
    c.set(hex(0xc9a24a, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    oval(22);
    c.radial(w / 2.0, h * 0.42, 620, hex(0x2f8f55), hex(0x0f4a2a));
    cairo_fill(cr);
    // A faint inner line where the community cards sit.
    c.roundRect(130, 560, w - 260, 210, 100);
    c.set(hex(0xffffff, 0.08));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    c.save(root, "game/bg/table_felt.png");
}

void seat(const std::filesystem::path& root) {
    Canvas bg(150, 200);
    bg.roundRect(2, 2, 146, 196, 18);
    bg.linearV(0, 200, hex(0x1b2230, 0.85), hex(0x0b0f16, 0.85));
    cairo_fill_preserve(bg.cr());
    bg.set(hex(0x7d8aa3, 0.6));
    cairo_set_line_width(bg.cr(), 2);
    cairo_stroke(bg.cr());
    bg.save(root, "game/seat/seat_bg.png");

    Canvas frame(110, 110);
    frame.disc(55, 55, 51);
    frame.set(hex(0xd7b25a));
    cairo_set_line_width(frame.cr(), 5);
    cairo_stroke(frame.cr());
    frame.disc(55, 55, 47);
    frame.set(hex(0xfff1c2, 0.7));
    cairo_set_line_width(frame.cr(), 1.5);
    cairo_stroke(frame.cr());
    frame.save(root, "game/seat/head_frame.png");

    Canvas mask(128, 128);
    mask.disc(64, 64, 64);
    mask.set(hex(0xffffff));
    cairo_fill(mask.cr());
    mask.save(root, "game/game_mask_a.png");
}

// A simple portrait: coloured background, head and shoulders; circle cuts it round.
void avatar(const std::filesystem::path& root, const std::string& rel, unsigned bg, unsigned skin,
            unsigned hair, bool longHair, bool circle, int size = 128) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double s = size / 128.0;
    if (circle) {
        c.disc(size / 2.0, size / 2.0, size / 2.0);
        cairo_clip(cr);
    }
    c.linearV(0, size, hex(bg), hex(bg, 1.0));
    cairo_paint(cr);
    c.radial(size / 2.0, size * 0.3, size * 0.8, hex(0xffffff, 0.25), hex(0xffffff, 0));
    cairo_paint(cr);
    cairo_scale(cr, s, s);
    if (longHair) {
        c.roundRect(30, 30, 68, 80, 30);
        c.set(hex(hair));
        cairo_fill(cr);
    }
    c.roundRect(18, 98, 92, 60, 30); // shoulders
    c.set(hex(hair == 0x222222 ? 0x3465a4 : 0xa83c5c));
    cairo_fill(cr);
    c.disc(64, 58, 28); // head
    c.set(hex(skin));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 64, 52, 30, M_PI, 2 * M_PI); // hair cap
    c.set(hex(hair));
    cairo_fill(cr);
    c.set(hex(0x2b2b2b));
    c.disc(54, 60, 3);
    c.disc(74, 60, 3);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 64, 68, 9, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    c.save(root, rel);
}

void avatars(const std::filesystem::path& root) {
    avatar(root, "game/head/user_default0.png", 0x5b6b82, 0xf1c9a5, 0x222222, false, false, 168);
    avatar(root, "game/head/user_default1.png", 0x8a5b7a, 0xf6d2b8, 0x5a2d12, true, false, 168);
    avatar(root, "game/head/default_man_icon.png", 0x5b6b82, 0xf1c9a5, 0x222222, false, true);
    avatar(root, "game/head/default_girl_icon.png", 0x8a5b7a, 0xf6d2b8, 0x5a2d12, true, true);
    const unsigned bgs[8] = {0x2e86ab, 0xa23b72, 0xf18f01, 0x3b8b4a, 0x6c4f9e, 0xc73e1d, 0x1f7a8c, 0x8c6d1f};
    for (int k = 0; k < 8; ++k) {
        avatar(root, "game/head/avatar_0" + std::to_string(k + 1) + ".png", bgs[k],
               k % 3 == 0 ? 0xe0ac84 : 0xf3cfb0, k % 2 ? 0x3a1f0b : 0x222222, k % 2 == 1, false);
    }
}

// A white ring (tinted by the countdown's colour) and a dark disc for the background and inner ring, dark
// enough at its centre for the seconds drawn over a portrait to be read.
void rings(const std::filesystem::path& root) {
    struct Ring {
        const char* outer;
        const char* inner;
        int size;
    };
    const Ring sets[2] = {{"game/timer/res001.png", "game/timer/res001_1.png", 136},
                          {"game/timer/res001_2.png", "game/timer/res001_3.png", 170}};
    for (const Ring& r : sets) {
        double c0 = r.size / 2.0;
        Canvas outer(r.size, r.size);
        outer.disc(c0, c0, c0 - 5);
        outer.set(hex(0xffffff));
        cairo_set_line_width(outer.cr(), 8);
        cairo_stroke(outer.cr());
        outer.save(root, r.outer);
        Canvas inner(r.size, r.size);
        inner.disc(c0, c0, c0 - 1);
        inner.radial(c0, c0, c0, hex(0x000000, 0.6), hex(0x000000, 0.85));
        cairo_fill(inner.cr());
        inner.save(root, r.inner);
    }
}

} // namespace

void drawTable(const std::filesystem::path& root) {
    felt(root);
    seat(root);
    avatars(root);
    rings(root);
}

} // namespace artgen
