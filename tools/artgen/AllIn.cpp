// The all-in options panels: the mark on a chosen out (a red frame over the card with a tick in its
// corner), the background of the odds table (rows 50.5 apart under a header row), and the notice's
// arrow from the leader's head, and the all-outs box.
#include "Art.h"
#include "Canvas.h"

namespace artgen {

namespace {

void chosenOutMark(const std::filesystem::path& root) {
    Canvas c(kCardW, kCardH);
    c.roundRect(3, 3, kCardW - 6, kCardH - 6, 10);
    c.set(hex(0xd8342c, 0.22));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xff4a3a));
    cairo_set_line_width(c.cr(), 6);
    cairo_stroke(c.cr());
    c.disc(kCardW - 24, kCardH - 24, 17);
    c.set(hex(0xff4a3a));
    cairo_fill(c.cr());
    cairo_move_to(c.cr(), kCardW - 33, kCardH - 25);
    cairo_line_to(c.cr(), kCardW - 26, kCardH - 17);
    cairo_line_to(c.cr(), kCardW - 14, kCardH - 32);
    c.set(hex(0xffffff));
    cairo_set_line_width(c.cr(), 4.5);
    cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr());
    c.save(root, "game/risk/danger_card_bg.png");
}

void oddsTable(const std::filesystem::path& root) {
    constexpr int w = 525;
    constexpr int h = 1148;
    constexpr double row = 50.5;
    Canvas c(w, h);
    c.roundRect(1, 1, w - 2, h - 2, 18);
    c.linearV(0, h, hex(0x1b2638), hex(0x0f1520));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xd9b25c, 0.8));
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    // The header row, then a faint band on every other row.
    c.roundRect(8, 6, w - 16, row - 4, 10);
    c.set(hex(0xffffff, 0.10));
    cairo_fill(c.cr());
    for (int i = 1; row * (i + 1) < h - 6; i += 2) {
        cairo_rectangle(c.cr(), 10, row * i + 4, w - 20, row);
        c.set(hex(0xffffff, 0.04));
        cairo_fill(c.cr());
    }
    cairo_move_to(c.cr(), w / 2.0, 10);
    cairo_line_to(c.cr(), w / 2.0, h - 10);
    c.set(hex(0xffffff, 0.12));
    cairo_set_line_width(c.cr(), 1);
    cairo_stroke(c.cr());
    c.save(root, "game/risk/odds_bg.png");
}

void noticeArrow(const std::filesystem::path& root) {
    Canvas c(36, 24);
    cairo_move_to(c.cr(), 4, 4);
    cairo_line_to(c.cr(), 32, 4);
    cairo_line_to(c.cr(), 18, 21);
    cairo_close_path(c.cr());
    c.linearV(4, 21, hex(0xffe08a), hex(0xd19a2a));
    cairo_fill(c.cr());
    c.save(root, "game/risk/arrow.png");
}

// The all-outs box: a dark rounded square and the gold tick shown over it while it is ticked.
void checkBox(const std::filesystem::path& root) {
    Canvas box(40, 40);
    box.roundRect(2, 2, 36, 36, 8);
    box.linearV(2, 38, hex(0x0c111b), hex(0x2a3346));
    cairo_fill_preserve(box.cr());
    box.set(hex(0xd9b25c));
    cairo_set_line_width(box.cr(), 2);
    cairo_stroke(box.cr());
    box.save(root, "game/risk/check_box.png");

    Canvas tick(40, 40);
    cairo_move_to(tick.cr(), 10, 21);
    cairo_line_to(tick.cr(), 17, 29);
    cairo_line_to(tick.cr(), 31, 11);
    tick.set(hex(0xffd25a));
    cairo_set_line_width(tick.cr(), 5);
    cairo_set_line_cap(tick.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(tick.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(tick.cr());
    tick.save(root, "game/risk/check_tick.png");
}

} // namespace

void drawAllIn(const std::filesystem::path& root) {
    chosenOutMark(root);
    oddsTable(root);
    noticeArrow(root);
    checkBox(root);
}

} // namespace artgen
