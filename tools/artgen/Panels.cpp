// The side panels of the table: the desk statistics (its result backgrounds, the collapse toggle,
// the leave mark, the divider and the watchers' head ring, below ui/profit/), the hand records, the
// quick menu, the hand-ranking chart, the speech recognizer's popup and the straddle toggle.
#include "Art.h"
#include "Canvas.h"

#include <string>

namespace artgen {

namespace {

const std::string kProfit = "ui/profit/";

// A result background: a rounded pill, nine-slice friendly (14-point caps).
void resultBackground(const std::filesystem::path& root, const std::string& name, unsigned colour) {
    Canvas c(100, 40);
    c.set(hex(colour));
    c.roundRect(1, 1, 98, 38, 14);
    cairo_fill(c.cr());
    c.save(root, kProfit + name);
}

// The collapse toggle: a chevron pointing up (rows shown, tap to collapse) or down.
void toggle(const std::filesystem::path& root, const std::string& name, bool up) {
    Canvas c(48, 48);
    cairo_t* cr = c.cr();
    c.set(hex(0x2a3444));
    c.disc(24, 24, 22);
    c.set(hex(0xd5d092));
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 13, up ? 29 : 19);
    cairo_line_to(cr, 24, up ? 18 : 30);
    cairo_line_to(cr, 35, up ? 29 : 19);
    cairo_stroke(cr);
    c.save(root, kProfit + name);
}

void drawProfit(const std::filesystem::path& root) {
    resultBackground(root, "result_win_bg.png", 0xc2443f);
    resultBackground(root, "result_level_bg.png", 0x4b525b);
    resultBackground(root, "result_lose_bg.png", 0x2f8a22);
    toggle(root, "record_collect.png", true);
    toggle(root, "record_open.png", false);
    {
        Canvas c(60, 24);
        c.set(hex(0x6b7280));
        cairo_move_to(c.cr(), 0, 0);
        cairo_line_to(c.cr(), 60, 0);
        cairo_line_to(c.cr(), 48, 24);
        cairo_line_to(c.cr(), 0, 24);
        cairo_close_path(c.cr());
        cairo_fill(c.cr());
        c.set(hex(0xffffff));
        c.text("LEFT", 26, 12, 13);
        c.save(root, kProfit + "leave.png");
    }
    {
        Canvas c(460, 2);
        c.set(hex(0x3a4454));
        cairo_paint(c.cr());
        c.save(root, kProfit + "split.png");
    }
    {
        Canvas c(72, 72);
        c.set(hex(0xd5d092));
        cairo_set_line_width(c.cr(), 3);
        cairo_arc(c.cr(), 36, 36, 34, 0, 6.2832);
        cairo_stroke(c.cr());
        c.save(root, kProfit + "head_ring.png");
    }
}

} // namespace

void drawPanels(const std::filesystem::path& root) {
    drawProfit(root);
}

} // namespace artgen
