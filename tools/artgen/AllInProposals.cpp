// The all-in proposals: the insurance pool's icon (a shield, grey while the pool is not valid and gold
// with a tick while it is) and the mask over the purchase panel's second line of outs.
#include "Art.h"
#include "Canvas.h"

namespace artgen {

namespace {

void shield(Canvas& c, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, w / 2, 4);
    cairo_curve_to(cr, w * 0.72, 12, w * 0.86, 12, w - 6, 12);
    cairo_curve_to(cr, w - 6, h * 0.55, w * 0.75, h * 0.8, w / 2, h - 4);
    cairo_curve_to(cr, w * 0.25, h * 0.8, 6, h * 0.55, 6, 12);
    cairo_curve_to(cr, w * 0.14, 12, w * 0.28, 12, w / 2, 4);
    cairo_close_path(cr);
}

void poolIcon(const std::filesystem::path& root, bool valid) {
    constexpr int w = 72;
    constexpr int h = 80;
    Canvas c(w, h);
    shield(c, w, h);
    if (valid) {
        c.linearV(4, h - 4, hex(0xffe08a), hex(0xc98a1c));
    } else {
        c.linearV(4, h - 4, hex(0x9aa0a8), hex(0x4c5158));
    }
    cairo_fill_preserve(c.cr());
    c.set(hex(valid ? 0x7a4a00 : 0x2c3036));
    cairo_set_line_width(c.cr(), 3);
    cairo_stroke(c.cr());
    if (valid) {
        cairo_move_to(c.cr(), 22, 41);
        cairo_line_to(c.cr(), 33, 53);
        cairo_line_to(c.cr(), 52, 28);
        c.set(hex(0xffffff));
        cairo_set_line_width(c.cr(), 7);
        cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(c.cr());
    } else {
        c.set(hex(0xffffff));
        c.text("?", w / 2.0, h / 2.0, 34);
    }
    c.save(root, valid ? "game/secure/bao_xian_kai.png" : "game/secure/bao_xian.png");
}

void pokerMask(const std::filesystem::path& root) {
    constexpr int w = 80;
    constexpr int h = 96;
    Canvas c(w, h);
    c.roundRect(2, 2, w - 4, h - 4, 8);
    c.linearV(2, h - 2, hex(0x0f1520, 0.15), hex(0x0f1520, 0.7));
    cairo_fill(c.cr());
    c.save(root, "game/secure/mask_poker.png");
}

} // namespace

void drawAllInProposals(const std::filesystem::path& root) {
    poolIcon(root, false);
    poolIcon(root, true);
    pokerMask(root);
}

} // namespace artgen
