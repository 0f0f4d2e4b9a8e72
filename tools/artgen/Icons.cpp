// Buttons, marks and icons of the table: dealer and blind markers, the all-in mark, the win pop-up,
// the two-card mark, the spotlight, sit-down seats, menu, chat and voice icons, the raise thumb,
// toast backgrounds and the wait spinner.
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

void button(const std::filesystem::path& root, const std::string& name, unsigned top, unsigned bottom) {
    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas c(200, 84);
        double k = pressed ? 0.78 : 1.0;
        Rgba t = hex(top), b = hex(bottom);
        c.roundRect(2, 2, 196, 80, 22);
        c.linearV(0, 84, {t.r * k, t.g * k, t.b * k, 1}, {b.r * k, b.g * k, b.b * k, 1});
        cairo_fill_preserve(c.cr());
        c.set(hex(0xffffff, 0.35));
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
        c.roundRect(10, 6, 180, 30, 14);
        c.set(hex(0xffffff, pressed ? 0.08 : 0.18));
        cairo_fill(c.cr());
        c.save(root, "ui/common/" + name + (pressed ? "_press.png" : ".png"));
    }
}

void marker(const std::filesystem::path& root, const std::string& rel, int size, unsigned fill, unsigned ink,
            const char* label) {
    Canvas c(size, size);
    double r = size / 2.0;
    c.disc(r, r, r - 1.5);
    c.radial(r * 0.8, r * 0.7, r, hex(0xffffff), hex(fill));
    cairo_fill_preserve(c.cr());
    c.set(hex(0x000000, 0.35));
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    c.set(hex(ink));
    c.text(label, r, r, size * (label[1] ? 0.4 : 0.55));
    c.save(root, rel);
}

void allIn(const std::filesystem::path& root) {
    Canvas c(112, 44);
    c.roundRect(2, 2, 108, 40, 10);
    c.linearV(0, 44, hex(0xff4b3a), hex(0xa8140c));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xffe08a));
    cairo_set_line_width(c.cr(), 2.5);
    cairo_stroke(c.cr());
    c.set(hex(0xffffff));
    c.text("ALL IN", 56, 22, 22);
    c.save(root, "game/icon/allin.png");
}

// The winner's pop: a golden frame around the seat and a "WIN" ribbon (a picture of its own) under it, so
// that the seat's cards, hand name and stack stay in sight. The picture is the frame alone (so that its
// box is what is drawn); the seat puts its point (80, 68) on (65, 54) of its 130 x 180 box, which is
// x 15..145, y 14..194 of it (y upward).
void popWin(const std::filesystem::path& root) {
    Canvas c(160, 208);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 3; ++k) {
        c.roundRect(3 + 2 * k, 2 + 2 * k, 154 - 4 * k, 204 - 4 * k, 20);
        c.set(hex(0xffd54a, k == 1 ? 0.95 : 0.35));
        cairo_set_line_width(cr, k == 1 ? 3 : 2);
        cairo_stroke(cr);
    }
    c.save(root, "game/icon/pop_win.png");
    // The ribbon, a child of the pop centred at (80, -15) of it: under the frame.
    Canvas r(104, 28);
    r.roundRect(2, 1, 100, 26, 13);
    r.linearV(1, 27, hex(0xffe680), hex(0xd08a00));
    cairo_fill_preserve(r.cr());
    r.set(hex(0x7a3d00));
    cairo_set_line_width(r.cr(), 2);
    cairo_stroke(r.cr());
    r.set(hex(0x7a1f00));
    r.text("WIN", 52, 14, 20);
    r.save(root, "game/icon/pop_win_ribbon.png");
}

void doubleSmallPoker(const std::filesystem::path& root) {
    Canvas c(44, 46);
    for (int k = 0; k < 2; ++k) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), 14 + k * 14, 23);
        cairo_rotate(c.cr(), (k ? 12 : -12) * M_PI / 180);
        c.roundRect(-11, -16, 22, 32, 3);
        c.set(hex(0xffffff));
        cairo_fill_preserve(c.cr());
        c.set(hex(0x777777));
        cairo_set_line_width(c.cr(), 1);
        cairo_stroke(c.cr());
        c.roundRect(-8, -13, 16, 26, 2);
        c.set(hex(0x9c1c26));
        cairo_fill(c.cr());
        cairo_restore(c.cr());
    }
    c.save(root, "game/icon/double_small_poker.png");
}

void glow(const std::filesystem::path& root) {
    Canvas c(220, 220);
    c.disc(110, 110, 110);
    c.radial(110, 110, 110, hex(0xfff3b0, 0.75), hex(0xffd54a, 0));
    cairo_fill(c.cr());
    c.save(root, "game/icon/focus_light.png");
}

void seatButtons(const std::filesystem::path& root) {
    for (int empty = 0; empty < 2; ++empty) {
        Canvas c(110, 110);
        c.disc(55, 55, 50);
        c.set(empty ? hex(0x000000, 0.35) : hex(0x0d3b22, 0.75));
        cairo_fill_preserve(c.cr());
        c.set(empty ? hex(0x8a8a8a, 0.7) : hex(0x6fe39a));
        cairo_set_line_width(c.cr(), 3);
        cairo_stroke(c.cr());
        if (!empty) {
            c.set(hex(0x6fe39a));
            cairo_rectangle(c.cr(), 52, 30, 6, 50);
            cairo_rectangle(c.cr(), 30, 52, 50, 6);
            cairo_fill(c.cr());
        }
        c.save(root, empty ? "game/seat/sitempty_seat.png" : "game/seat/sitdown_seat.png");
    }
    Canvas arrow(60, 50);
    cairo_move_to(arrow.cr(), 10, 6);
    cairo_line_to(arrow.cr(), 50, 6);
    cairo_line_to(arrow.cr(), 30, 44);
    cairo_close_path(arrow.cr());
    arrow.set(hex(0x6fe39a));
    cairo_fill(arrow.cr());
    arrow.save(root, "game/seat/sitdown_arrow.png");

    Canvas badge(96, 40);
    badge.roundRect(1, 1, 94, 38, 19);
    badge.set(hex(0x3a3f4a, 0.9));
    cairo_fill(badge.cr());
    badge.set(hex(0xffd27a));
    badge.text("AWAY", 48, 20, 18);
    badge.save(root, "game/seat/occupy_leave.png");
}

void icons(const std::filesystem::path& root) {
    // Menu: three bars.
    Canvas menu(64, 64);
    menu.set(hex(0xffffff));
    for (int k = 0; k < 3; ++k) {
        menu.roundRect(14, 18 + k * 12, 36, 6, 3);
        cairo_fill(menu.cr());
    }
    menu.save(root, "game/icon/menu.png");
    // Chat: a speech bubble.
    Canvas chat(64, 64);
    chat.roundRect(8, 12, 48, 32, 10);
    cairo_move_to(chat.cr(), 20, 42);
    cairo_line_to(chat.cr(), 16, 54);
    cairo_line_to(chat.cr(), 30, 43);
    chat.set(hex(0xffffff));
    cairo_fill(chat.cr());
    chat.save(root, "game/icon/chat.png");
    // Voice: a microphone.
    Canvas mic(64, 64);
    mic.roundRect(24, 8, 16, 30, 8);
    mic.set(hex(0xffffff));
    cairo_fill(mic.cr());
    cairo_new_path(mic.cr());
    cairo_arc(mic.cr(), 32, 30, 14, 0, M_PI);
    cairo_move_to(mic.cr(), 32, 44);
    cairo_line_to(mic.cr(), 32, 54);
    cairo_set_line_width(mic.cr(), 3);
    cairo_stroke(mic.cr());
    mic.save(root, "game/icon/voice.png");
    // Invite: a plus in a ring.
    marker(root, "game/icon/invite.png", 64, 0x6fa8ff, 0x0b2a5c, "+");
    // Clock for the time bank.
    Canvas clock(64, 64);
    clock.disc(32, 32, 26);
    clock.set(hex(0xffffff));
    cairo_set_line_width(clock.cr(), 4);
    cairo_stroke(clock.cr());
    cairo_move_to(clock.cr(), 32, 32);
    cairo_line_to(clock.cr(), 32, 16);
    cairo_move_to(clock.cr(), 32, 32);
    cairo_line_to(clock.cr(), 44, 36);
    cairo_stroke(clock.cr());
    clock.save(root, "game/icon/clock.png");
}

void raiseThumb(const std::filesystem::path& root) {
    for (int allin = 0; allin < 2; ++allin) {
        Canvas c(150, 60);
        c.roundRect(2, 2, 146, 56, 28);
        c.linearV(0, 60, allin ? hex(0xff5a3c) : hex(0xffd54a), allin ? hex(0xa8140c) : hex(0xc98a00));
        cairo_fill(c.cr());
        if (allin) {
            c.set(hex(0xffffff));
            c.text("ALL IN", 75, 30, 24);
        }
        c.save(root, allin ? "game/bet/add_bet_bg_3.png" : "game/bet/add_bet_bg_2.png");
    }
    Canvas track(40, 500);
    track.roundRect(8, 2, 24, 496, 12);
    track.set(hex(0x000000, 0.6));
    cairo_fill(track.cr());
    track.save(root, "game/bet/bar_bg.png");
}

void overlays(const std::filesystem::path& root) {
    // 480 x 72: a toast stands in the centre column between the middle seats, whose shown cards reach
    // 115 points in from either edge (at 600 wide it lay over them), and the height is the step by
    // which a newer toast pushes it up out of the band under the pot label.
    for (int k = 0; k < 2; ++k) {
        Canvas c(480, 72);
        c.roundRect(0, 0, 480, 72, 20);
        c.set(k ? hex(0x5a1010, 0.85) : hex(0x000000, 0.75));
        cairo_fill(c.cr());
        c.save(root, k ? "ui/global/game_broadcast_tv_bg2.png" : "ui/global/game_broadcast_tv_bg.png");
    }
    Canvas spin(96, 96);
    for (int k = 0; k < 12; ++k) {
        cairo_save(spin.cr());
        cairo_translate(spin.cr(), 48, 48);
        cairo_rotate(spin.cr(), k * M_PI / 6);
        spin.roundRect(-4, -44, 8, 22, 4);
        spin.set(hex(0xffffff, 0.15 + 0.85 * k / 11.0));
        cairo_fill(spin.cr());
        cairo_restore(spin.cr());
    }
    spin.save(root, "ui/global/global_wait_bg.png");
    Canvas panel(64, 64);
    panel.roundRect(0, 0, 64, 64, 16);
    panel.set(hex(0x1b2230, 0.95));
    cairo_fill_preserve(panel.cr());
    panel.set(hex(0x7d8aa3));
    cairo_set_line_width(panel.cr(), 2);
    cairo_stroke(panel.cr());
    panel.save(root, "ui/common/panel_bg.png");
}

// The new-player guide: a pointing hand over a dashed track in the direction of the gesture
// (right, left, up), on a soft dark disc.
void guide(const std::filesystem::path& root, const std::string& rel, double angle) {
    Canvas c(320, 320);
    c.radial(160, 160, 150, hex(0x000000, 0.55), hex(0x000000, 0));
    c.disc(160, 160, 150);
    cairo_fill(c.cr());
    cairo_save(c.cr());
    cairo_translate(c.cr(), 160, 160);
    cairo_rotate(c.cr(), angle);
    for (int k = 0; k < 5; ++k) {
        c.roundRect(-110 + k * 36, -5, 22, 10, 5);
        c.set(hex(0xffd54a, 0.35 + 0.15 * k));
        cairo_fill(c.cr());
    }
    cairo_move_to(c.cr(), 120, 0);
    cairo_line_to(c.cr(), 78, -32);
    cairo_line_to(c.cr(), 78, 32);
    cairo_close_path(c.cr());
    c.set(hex(0xffd54a));
    cairo_fill(c.cr());
    cairo_restore(c.cr());
    c.disc(160, 160, 26);
    c.set(hex(0xffffff, 0.9));
    cairo_fill(c.cr());
    c.disc(160, 160, 16);
    c.set(hex(0x49c76f));
    cairo_fill(c.cr());
    c.save(root, rel);
}

} // namespace

void drawIcons(const std::filesystem::path& root) {
    button(root, "btn_green", 0x49c76f, 0x1d7a3c);
    button(root, "btn_red", 0xf0584a, 0x9c1b12);
    button(root, "btn_blue", 0x4f8df0, 0x1c4aa0);
    button(root, "btn_yellow", 0xffd54a, 0xc98a00);
    button(root, "btn_gray", 0x9aa0a8, 0x5c6168);
    marker(root, "game/icon/dealer.png", 40, 0xf2f2f2, 0x1a1a1a, "D");
    marker(root, "game/icon/small_blind.png", 36, 0x7fb2ff, 0x0b2a5c, "SB");
    marker(root, "game/icon/big_blind.png", 36, 0xffc36b, 0x5c2a00, "BB");
    allIn(root);
    popWin(root);
    doubleSmallPoker(root);
    glow(root);
    seatButtons(root);
    icons(root);
    raiseThumb(root);
    overlays(root);
    guide(root, "ui/guide/guide_right.png", 0);
    guide(root, "ui/guide/guide_left.png", M_PI);
    guide(root, "ui/guide/guide_top.png", -M_PI / 2);
}

} // namespace artgen
