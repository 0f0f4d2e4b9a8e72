// The hot update's loading screen: background, badge, progress track and fill, and the two buttons
// of the mobile-data prompt.
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

// Paints in layers, each over the one before: the vertical gradient, the glow, then the suits.
void background(const std::filesystem::path& root) {
    Canvas c(750, 1334);
    c.linearV(0, 1334, hex(0x0b3b2c), hex(0x04140f));
    cairo_rectangle(c.cr(), 0, 0, 750, 1334);
    cairo_fill(c.cr());
    // The glow keeps one colour and fades only its alpha, from 0.55 at the centre to 0 at radius
    // 520, so it has no visible rim. The rectangle is added again because cairo_fill clears the
    // path.
    c.radial(375, 930, 520, hex(0x1f7a55, 0.55), hex(0x1f7a55, 0.0));
    cairo_rectangle(c.cr(), 0, 0, 750, 1334);
    cairo_fill(c.cr());
    // A faint band of suits across the lower third.
    for (int k = 0; k < 10; ++k) {
        c.set(hex(0xffffff, 0.05));
        // x runs from 40 to 715 in steps of 75, the suits repeat every four, and the sine moves
        // each at most 30 above or below y 1120.
        c.suit(k % 4, 40 + k * 75, 1120 + 30 * std::sin(k * 0.9), 56);
    }
    c.save(root, "ui/update/hot_update_bg.png");
}

void badge(const std::filesystem::path& root) {
    Canvas c(320, 320);
    c.disc(160, 160, 150);
    c.radial(130, 120, 170, hex(0x2d9b6c), hex(0x0d4a33));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xffd54a));
    cairo_set_line_width(c.cr(), 8);
    cairo_stroke(c.cr());
    // Two cards, fanned.
    for (int k = 0; k < 2; ++k) {
        // Each card is drawn around an origin at (160, 150) and turned by 0.22 radians, about 12.6
        // degrees. Without the save and restore, the second card would inherit the first one's
        // shift and turn, and the caption both.
        cairo_save(c.cr());
        cairo_translate(c.cr(), 160, 150);
        cairo_rotate(c.cr(), (k ? 0.22 : -0.22));
        // The 104-wide left card spans x -70 to 34, so its middle is -18, the x its suit gets
        // below. The right card mirrors this and, drawn second, covers part of the left.
        c.roundRect(-52 + (k ? 18 : -18), -72, 104, 144, 12);
        c.set(hex(0xfafafa));
        cairo_fill_preserve(c.cr());
        c.set(hex(0x222222, 0.5));
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
        c.set(k ? hex(0xd8262e) : hex(0x1a1a1a));
        c.suit(k ? 0 : 1, k ? 18 : -18, 0, 64);
        cairo_restore(c.cr());
    }
    c.set(hex(0xffffff));
    c.text("TEXAS", 160, 262, 34);
    c.save(root, "ui/update/hot_update_bgicon.png");
}

void progress(const std::filesystem::path& root) {
    Canvas track(600, 64);
    track.roundRect(2, 2, 596, 60, 30);
    track.set(hex(0x000000, 0.55));
    cairo_fill_preserve(track.cr());
    track.set(hex(0xffffff, 0.35));
    cairo_set_line_width(track.cr(), 3);
    cairo_stroke(track.cr());
    track.save(root, "ui/update/hot_update_loading_bg.png");

    // The fill is 28 smaller than the track in both directions, which leaves a margin of 14 all
    // round when it is centred.
    Canvas fill(572, 36);
    fill.roundRect(0, 0, 572, 36, 18);
    fill.linearV(0, 36, hex(0xffe27a), hex(0xd99a00));
    cairo_fill(fill.cr());
    fill.roundRect(8, 4, 556, 12, 6);
    fill.set(hex(0xffffff, 0.35));
    cairo_fill(fill.cr());
    fill.save(root, "ui/update/hot_update_loading_content.png");
}

void promptButton(const std::filesystem::path& root, const char* rel, const char* label, unsigned top,
                  unsigned bottom) {
    Canvas c(240, 88);
    // The inset of 2 keeps the whole outline on the canvas, since a stroke 2 wide reaches 1 beyond
    // its path.
    c.roundRect(2, 2, 236, 84, 24);
    c.linearV(0, 88, hex(top), hex(bottom));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xffffff, 0.4));
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    c.set(hex(0xffffff));
    c.text(label, 120, 44, 32);
    c.save(root, rel);
}

} // namespace

void drawUpdateScreen(const std::filesystem::path& root) {
    background(root);
    badge(root);
    progress(root);
    promptButton(root, "ui/update/hot_update_btn_skip.png", "Later", 0x9aa0a8, 0x5c6168);
    promptButton(root, "ui/update/hot_update_btn_update.png", "Update", 0x49c76f, 0x1d7a3c);
}

} // namespace artgen
