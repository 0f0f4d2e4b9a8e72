// The side panels of the table: the desk statistics (its result backgrounds, the collapse toggle,
// the leave mark, the divider and the watchers' head ring, below ui/profit/), the hand records (page
// buttons, the slider, the own row's flag and the hand name's backing, below ui/record/), the quick
// menu (below ui/right/), the hand-ranking chart's marker, the speech recognizer's popup and the
// straddle toggle.
#include "Art.h"
#include "Canvas.h"

#include <functional>
#include <string>

namespace artgen {

namespace {

const std::string kProfit = "ui/profit/";

// The collapse toggle: a chevron pointing up (rows shown, tap to collapse) or down.
void toggle(const std::filesystem::path& root, const std::string& name, bool up) {
    Canvas c(48, 48);
    cairo_t* cr = c.cr();
    c.fillDisc(24, 24, 22, hex(0x2a3444));
    c.strokeRing(24, 24, 21, 2, hex(0xd5d092, 0.5));
    c.set(hex(0xd5d092));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 13, up ? 29 : 19);
    cairo_line_to(cr, 24, up ? 18 : 30);
    cairo_line_to(cr, 35, up ? 29 : 19);
    cairo_stroke(cr);
    c.save(root, kProfit + name);
}

void drawProfit(const std::filesystem::path& root) {
    // The result backgrounds: rounded pills, nine-slice friendly (14-point caps).
    flatBar(root, kProfit + "result_win_bg.png", 100, 40, 1, 14, hex(0xc2443f));
    flatBar(root, kProfit + "result_level_bg.png", 100, 40, 1, 14, hex(0x4b525b));
    flatBar(root, kProfit + "result_lose_bg.png", 100, 40, 1, 14, hex(0x2f8a22));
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

const std::string kRecord = "ui/record/";

// A page button: a disc with one or two chevrons pointing left or right, a bar for first and last.
void pageButton(const std::filesystem::path& root, const std::string& name, bool right, bool end) {
    Canvas c(52, 52);
    cairo_t* cr = c.cr();
    c.fillDisc(26, 26, 24, hex(0x2a3444));
    c.strokeRing(26, 26, 23, 2, hex(0xe6e6e6, 0.4));
    c.set(hex(0xe6e6e6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    const double dir = right ? 1 : -1;
    cairo_move_to(cr, 26 - 5 * dir, 16);
    cairo_line_to(cr, 26 + 5 * dir, 26);
    cairo_line_to(cr, 26 - 5 * dir, 36);
    cairo_stroke(cr);
    if (end) {
        cairo_move_to(cr, 26 + 10 * dir, 15);
        cairo_line_to(cr, 26 + 10 * dir, 37);
        cairo_stroke(cr);
    }
    c.save(root, kRecord + name);
}

void drawRecord(const std::filesystem::path& root) {
    pageButton(root, "btn_first.png", false, true);
    pageButton(root, "btn_prev.png", false, false);
    pageButton(root, "btn_next.png", true, false);
    pageButton(root, "btn_last.png", true, true);
    {
        Canvas c(52, 52);
        cairo_t* cr = c.cr();
        c.set(hex(0xd5d092));
        cairo_set_line_width(cr, 5);
        cairo_move_to(cr, 32, 12);
        cairo_line_to(cr, 18, 26);
        cairo_line_to(cr, 32, 40);
        cairo_stroke(cr);
        c.save(root, kRecord + "btn_return.png");
    }
    flatBar(root, kRecord + "slider_track.png", 220, 10, 0, 5, hex(0x3a4454));
    flatBar(root, kRecord + "slider_bar.png", 220, 10, 0, 5, hex(0xf0bf4b));
    {
        Canvas c(36, 36);
        c.fillDisc(18, 18, 16, hex(0xffffff));
        c.fillDisc(18, 18, 9, hex(0xf0bf4b));
        c.save(root, kRecord + "slider_knob.png");
    }
    {
        Canvas c(10, 104);
        c.set(hex(0xf0bf4b));
        cairo_paint(c.cr());
        c.save(root, kRecord + "me_flag.png");
    }
    flatBar(root, kRecord + "card_type_bg.png", 40, 34, 0, 12, hex(0x2e3a4d));
}

// The chart's marker: a gold frame over one row (rows 96 high, 104 apart).
void drawCardType(const std::filesystem::path& root) {
    Canvas c(496, 112);
    c.set(hex(0xf0bf4b));
    cairo_set_line_width(c.cr(), 5);
    c.roundRect(3, 3, 490, 106, 12);
    cairo_stroke(c.cr());
    c.save(root, "ui/card_type/sel.png");
}

// The quick menu: an icon button per item on a round tile, the separator, the coin and the seat
// keeping's cancel image (below ui/right/). Each icon is drawn in the tile's centre (42, 42) with the
// current source set to the item's colour.
void menuButton(const std::filesystem::path& root, const std::string& name, unsigned colour,
                const std::function<void(Canvas&)>& icon) {
    Canvas c(84, 84);
    c.fillRoundRect(2, 2, 80, 80, 18, hex(0x2a3444));
    c.set(hex(colour));
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    icon(c);
    c.save(root, "ui/right/" + name);
}

// The hand records: a sheet with a folded corner and the lines of its rows.
void recordsIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 24, 16);
    cairo_line_to(cr, 50, 16);
    cairo_line_to(cr, 60, 26);
    cairo_line_to(cr, 60, 68);
    cairo_line_to(cr, 24, 68);
    cairo_close_path(cr);
    cairo_stroke(cr);
    for (int row = 0; row < 3; ++row) {
        cairo_move_to(cr, 32, 34 + row * 11);
        cairo_line_to(cr, 52, 34 + row * 11);
    }
    cairo_stroke(cr);
}

// Sharing: three dots joined from the left one to the two on the right.
void shareIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 28, 42);
    cairo_line_to(cr, 56, 26);
    cairo_move_to(cr, 28, 42);
    cairo_line_to(cr, 56, 58);
    cairo_stroke(cr);
    c.disc(28, 42, 8);
    c.disc(56, 26, 8);
    c.disc(56, 58, 8);
    cairo_fill(cr);
}

// The hand-ranking chart: two cards fanned, the front one with a spade.
void chartIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* ink = cairo_pattern_reference(cairo_get_source(cr));
    for (const double turn : {-0.28, 0.18}) {
        cairo_save(cr);
        cairo_translate(cr, 42, 46);
        cairo_rotate(cr, turn);
        cairo_set_source(cr, ink);
        c.roundRect(-14, -22, 28, 40, 4);
        cairo_fill_preserve(cr);
        c.set(hex(0x2a3444));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(ink);
    cairo_save(cr);
    cairo_translate(cr, 42, 46);
    cairo_rotate(cr, 0.18);
    c.set(hex(0x2a3444));
    c.suit(1, 0, -2, 18);
    cairo_restore(cr);
}

// A seat: a chair's back, its seat and legs.
void chair(Canvas& c) {
    cairo_t* cr = c.cr();
    c.roundRect(28, 14, 28, 30, 6);
    cairo_fill(cr);
    c.roundRect(22, 46, 40, 9, 3);
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 27, 55);
    cairo_line_to(cr, 25, 70);
    cairo_move_to(cr, 57, 55);
    cairo_line_to(cr, 59, 70);
    cairo_stroke(cr);
}

// Keeping the seat: the chair with a small clock on it.
void keepSeatIcon(Canvas& c) {
    chair(c);
    cairo_t* cr = c.cr();
    c.fillDisc(56, 24, 12, hex(0x2a3444));
    c.strokeRing(56, 24, 9, 3, hex(0xe6e6e6));
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 56, 18);
    cairo_line_to(cr, 56, 24);
    cairo_line_to(cr, 60, 27);
    cairo_stroke(cr);
}

// No longer keeping the seat: the chair struck through.
void cancelKeepIcon(Canvas& c) {
    chair(c);
    cairo_t* cr = c.cr();
    c.set(hex(0x2a3444));
    cairo_set_line_width(cr, 11);
    cairo_move_to(cr, 18, 16);
    cairo_line_to(cr, 66, 68);
    cairo_stroke(cr);
    c.set(hex(0xf65e58));
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 18, 16);
    cairo_line_to(cr, 66, 68);
    cairo_stroke(cr);
}

void drawQuickMenu(const std::filesystem::path& root) {
    menuButton(root, "btn_record.png", 0xf0bf4b, recordsIcon);
    menuButton(root, "btn_share.png", 0x5fb3f0, shareIcon);
    menuButton(root, "btn_card_type.png", 0x9be37a, chartIcon);
    menuButton(root, "btn_occupy.png", 0xe6e6e6, keepSeatIcon);
    menuButton(root, "btn_cancel_occupy.png", 0xf65e58, cancelKeepIcon);
    {
        Canvas c(120, 2);
        c.set(hex(0x3a4454));
        cairo_paint(c.cr());
        c.save(root, "ui/right/split.png");
    }
    {
        Canvas c(28, 28);
        c.fillDisc(14, 14, 13, hex(0xf0bf4b));
        c.strokeRing(14, 14, 10.5, 1.5, hex(0x9a6f12));
        c.set(hex(0x9a6f12));
        c.text("$", 14, 15, 15);
        c.save(root, "ui/right/coin.png");
    }
}

// The speech recognizer's popup (below ui/stt/): its dark backing, the microphone, the volume level
// pictures 0..5 (bars lit from the bottom), the tip icon and the default tip (the longest speech). The
// seconds counter's digits are a digit sheet (Digits.cpp).
void drawSpeechPopup(const std::filesystem::path& root) {
    const std::string dir = "ui/stt/";
    flatBar(root, dir + "tip_bg.png", 300, 280, 0, 24, hex(0x10161f, 0.82));
    {
        Canvas c(80, 120);
        cairo_t* cr = c.cr();
        c.set(hex(0xe6e6e6));
        c.roundRect(20, 4, 40, 72, 20);
        cairo_fill(cr);
        cairo_set_line_width(cr, 6);
        cairo_arc(cr, 40, 52, 30, 0, 3.1416);
        cairo_stroke(cr);
        cairo_move_to(cr, 40, 82);
        cairo_line_to(cr, 40, 106);
        cairo_move_to(cr, 22, 110);
        cairo_line_to(cr, 58, 110);
        cairo_stroke(cr);
        c.save(root, dir + "icon_microphone.png");
    }
    for (int level = 0; level <= 5; ++level) {
        Canvas c(60, 120);
        for (int bar = 0; bar < 5; ++bar) {
            const double w = 24 + 8 * bar;
            c.fillRoundRect(0, 100 - 24 * bar, w > 60 ? 60 : w, 16, 4,
                            bar < level ? hex(0x9be37a) : hex(0x3a4454));
        }
        c.save(root, dir + "volume_" + std::to_string(level) + ".png");
    }
    {
        Canvas c(96, 96);
        c.fillDisc(48, 48, 44, hex(0xf0bf4b));
        c.set(hex(0x10161f));
        c.text("!", 48, 50, 64);
        c.save(root, dir + "icon_tip.png");
    }
    {
        Canvas c(260, 40);
        c.set(hex(0xffffff));
        c.text("Speak for at most 5 s", 130, 20, 24);
        c.save(root, dir + "lbl_max_time.png");
    }
}

// The straddle toggle's check box, off and on (below ui/straddle/).
void drawStraddleToggle(const std::filesystem::path& root) {
    for (const bool on : {false, true}) {
        Canvas c(48, 48);
        c.fillRoundRect(2, 2, 44, 44, 8, hex(on ? 0xf0bf4b : 0x3a4454));
        if (on) {
            c.set(hex(0x10161f));
            cairo_set_line_width(c.cr(), 5);
            cairo_move_to(c.cr(), 12, 25);
            cairo_line_to(c.cr(), 21, 34);
            cairo_line_to(c.cr(), 37, 15);
            cairo_stroke(c.cr());
        }
        c.save(root, on ? "ui/straddle/cbox_on.png" : "ui/straddle/cbox_off.png");
    }
}

} // namespace

void drawPanels(const std::filesystem::path& root) {
    drawStraddleToggle(root);
    drawQuickMenu(root);
    drawProfit(root);
    drawRecord(root);
    drawCardType(root);
    drawSpeechPopup(root);
}

} // namespace artgen
