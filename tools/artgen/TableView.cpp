// The table screen's own pieces of the table layout (ui/playgame/playGame_1.json): the pot pill, the
// desk information row's icons, the statistics, quick-menu, approval and rest-of-board buttons, the
// club emblem, the battery strip, the stack background of a seat and the placeholder pictures of the
// action bar and the pre-action boxes.
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

void pill(const std::filesystem::path& root, const std::string& rel, int w, int h, unsigned fill,
          double alpha, unsigned edge) {
    Canvas c(w, h);
    c.roundRect(1, 1, w - 2, h - 2, (h - 2) / 2.0);
    c.set(hex(fill, alpha));
    cairo_fill_preserve(c.cr());
    c.set(hex(edge, 0.55));
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
    c.save(root, rel);
}

void infoIcons(const std::filesystem::path& root) {
    Canvas coin(30, 30);
    coin.disc(15, 15, 13);
    coin.radial(11, 10, 15, hex(0xfff2b0), hex(0xd39a1c));
    cairo_fill_preserve(coin.cr());
    coin.set(hex(0x8a5a00));
    cairo_set_line_width(coin.cr(), 1.5);
    cairo_stroke(coin.cr());
    coin.set(hex(0x8a5a00));
    coin.text("$", 15, 15, 16);
    coin.save(root, "game/table/info_coin.png");

    Canvas code(30, 30);
    code.roundRect(2, 4, 26, 22, 5);
    code.set(hex(0x6fa8ff));
    cairo_fill(code.cr());
    code.set(hex(0x0b2a5c));
    code.text("#", 15, 15, 17);
    code.save(root, "game/table/info_code.png");

    Canvas time(30, 30);
    time.disc(15, 15, 12);
    time.set(hex(0xffffff, 0.9));
    cairo_set_line_width(time.cr(), 2.5);
    cairo_stroke(time.cr());
    cairo_move_to(time.cr(), 15, 15);
    cairo_line_to(time.cr(), 15, 7);
    cairo_move_to(time.cr(), 15, 15);
    cairo_line_to(time.cr(), 21, 18);
    cairo_stroke(time.cr());
    time.save(root, "game/table/info_time.png");
}

// A dark disc button with an icon drawn by `icon` in a 64 x 64 box.
template <class F> void roundButton(const std::filesystem::path& root, const std::string& rel, F icon) {
    Canvas c(72, 72);
    c.disc(36, 36, 33);
    c.radial(30, 26, 40, hex(0x2b3446, 0.95), hex(0x0b0f16, 0.95));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xc9a24a, 0.8));
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    cairo_translate(c.cr(), 4, 4);
    icon(c);
    c.save(root, rel);
}

void buttons(const std::filesystem::path& root) {
    roundButton(root, "game/table/btn_record.png", [](Canvas& c) {
        c.set(hex(0xffd54a));
        const double heights[3] = {14, 26, 20};
        for (int k = 0; k < 3; ++k) {
            c.roundRect(15 + k * 12, 46 - heights[k], 8, heights[k], 2);
            cairo_fill(c.cr());
        }
    });
    // The quick-menu tab at the right edge: a chevron pointing left.
    Canvas tab(48, 110);
    tab.roundRect(2, 2, 60, 106, 18);
    tab.set(hex(0x0b0f16, 0.75));
    cairo_fill_preserve(tab.cr());
    tab.set(hex(0xc9a24a, 0.7));
    cairo_set_line_width(tab.cr(), 2);
    cairo_stroke(tab.cr());
    cairo_move_to(tab.cr(), 30, 40);
    cairo_line_to(tab.cr(), 18, 55);
    cairo_line_to(tab.cr(), 30, 70);
    tab.set(hex(0xffffff));
    cairo_set_line_width(tab.cr(), 4);
    cairo_stroke(tab.cr());
    tab.save(root, "game/table/btn_rightpanel.png");
    // The owner's approval button: a person with a tick.
    Canvas approve(140, 64);
    approve.roundRect(2, 2, 150, 60, 30);
    approve.linearV(0, 64, hex(0xff9f43), hex(0xc85a00));
    cairo_fill(approve.cr());
    approve.disc(40, 24, 10);
    approve.set(hex(0xffffff));
    cairo_fill(approve.cr());
    approve.roundRect(24, 36, 32, 18, 9);
    cairo_fill(approve.cr());
    cairo_move_to(approve.cr(), 72, 32);
    cairo_line_to(approve.cr(), 84, 44);
    cairo_line_to(approve.cr(), 108, 20);
    cairo_set_line_width(approve.cr(), 6);
    cairo_stroke(approve.cr());
    approve.save(root, "game/table/btn_authority.png");
    // The rest-of-board offer and the time-bank button.
    // Two rows: what the offer is above, the coin and its price below.
    pill(root, "game/table/btn_leftcards.png", 260, 84, 0x2d6fd6, 0.95, 0xbcd6ff);
    pill(root, "game/table/btn_calltime.png", 120, 56, 0x6c4f9e, 0.95, 0xe2d4ff);
}

void emblem(const std::filesystem::path& root) {
    Canvas c(360, 64);
    c.set(hex(0xffffff, 0.10));
    c.suit(1, 180, 32, 40);
    cairo_set_line_width(c.cr(), 2);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(c.cr(), 180 + side * 34, 32);
        cairo_line_to(c.cr(), 180 + side * 170, 32);
    }
    cairo_stroke(c.cr());
    c.save(root, "game/table/club_name.png");
}

void battery(const std::filesystem::path& root) {
    Canvas bg(44, 22);
    bg.roundRect(1.5, 1.5, 37, 19, 4);
    bg.set(hex(0xffffff, 0.85));
    cairo_set_line_width(bg.cr(), 2);
    cairo_stroke(bg.cr());
    bg.roundRect(39, 7, 4, 8, 1.5);
    cairo_fill(bg.cr());
    bg.save(root, "game/table/battery_bg.png");
    Canvas bar(33, 15);
    bar.roundRect(0, 0, 33, 15, 2.5);
    bar.set(hex(0x49c76f));
    cairo_fill(bar.cr());
    bar.save(root, "game/table/battery_bar.png");
}

// Placeholder label pictures of the action bar's buttons and the pre-action boxes.
void barLabels(const std::filesystem::path& root) {
    const struct {
        const char* file;
        const char* text;
    } labels[] = {{"fold", "FOLD"}, {"call", "CALL"}, {"check", "CHECK"}, {"raise", "RAISE"}, {"sure", "OK"}};
    for (const auto& l : labels) {
        Canvas c(120, 36);
        c.set(hex(0xffffff));
        c.text(l.text, 60, 18, 24);
        c.save(root, std::string("game/bet/txt_") + l.file + ".png");
    }
    for (int ticked = 0; ticked < 2; ++ticked) {
        Canvas c(180, 64);
        c.roundRect(2, 2, 176, 60, 14);
        c.set(hex(0x0b0f16, 0.8));
        cairo_fill_preserve(c.cr());
        c.set(ticked ? hex(0x49c76f) : hex(0x7d8aa3, 0.8));
        cairo_set_line_width(c.cr(), 2.5);
        cairo_stroke(c.cr());
        c.roundRect(14, 20, 24, 24, 5);
        cairo_stroke(c.cr());
        if (ticked) {
            cairo_move_to(c.cr(), 18, 32);
            cairo_line_to(c.cr(), 25, 40);
            cairo_line_to(c.cr(), 36, 24);
            cairo_set_line_width(c.cr(), 4);
            cairo_stroke(c.cr());
        }
        c.save(root, ticked ? "game/bet/cbox_sel.png" : "game/bet/cbox.png");
    }
}

} // namespace

void drawTableView(const std::filesystem::path& root) {
    pill(root, "game/table/pot_bg.png", 240, 44, 0x000000, 0.55, 0xc9a24a);
    pill(root, "game/table/stack_bg.png", 124, 30, 0x000000, 0.6, 0x7d8aa3);
    infoIcons(root);
    buttons(root);
    emblem(root);
    battery(root);
    barLabels(root);
}

} // namespace artgen
