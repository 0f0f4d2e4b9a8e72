// The player's controls and the small widgets of the table: the action bar's buttons and label
// images, the raise slider's marks and help bubble, the pre-action boxes, the time-bank button's
// length images, the in-game menu, the number node's signs, the desk lock dialog and the hand
// celebration effects.
#include "Art.h"
#include "Canvas.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// A round button: a disc with a gradient, a rim and a soft highlight.
void roundButton(const std::filesystem::path& root, const std::string& rel, int size, unsigned top,
                 unsigned bottom, unsigned rim) {
    Canvas c(size, size);
    const double r = size / 2.0;
    // The path stops 3 short of the picture's edge because the rim, 4 wide, is stroked centred on
    // it and reaches 2 further out. At size 88 the path has radius 41 and the rim ends at 43 of
    // the 44 available.
    c.disc(r, r, r - 3);
    c.linearV(0, size, hex(top), hex(bottom));
    // Filling with preserve keeps the circle as the current path for the rim; a plain fill would
    // clear it and the stroke below would draw nothing.
    cairo_fill_preserve(c.cr());
    c.set(hex(rim));
    cairo_set_line_width(c.cr(), 4);
    cairo_stroke(c.cr());
    // The highlight starts at the top edge and ends at 1.24 r, so the lower part of the face stays
    // unlit: at size 88 it covers y 0 to about 54.6.
    c.disc(r, r * 0.62, r * 0.62);
    c.set(hex(0xffffff, 0.12));
    cairo_fill(c.cr());
    c.save(root, rel);
}

// A line of text on a transparent image just large enough for it.
void label(const std::filesystem::path& root, const std::string& rel, const std::string& s, double size,
           unsigned ink, int h = 0) {
    // Used only to measure the text, since the width has to be known before the real canvas can be
    // created. It is never saved.
    Canvas probe(8, 8);
    // Rounded up so that no fraction of a glyph is lost, plus 4 spare on each side, which also
    // holds the shadow's shift. A measured width of 61.3 gives 62 + 8 = 70.
    const int w = static_cast<int>(std::ceil(probe.textWidth(s, size))) + 8;
    // With h left at 0 the height follows the font, cut to a whole number: size 24 gives 36 and
    // size 18 gives 27. A positive h fixes the height whatever the size.
    Canvas c(w, h > 0 ? h : static_cast<int>(size * 1.5));
    // The shadow goes first, 1 right and 1.5 down, so that the inked text drawn after it lies on
    // top.
    c.set(hex(0x000000, 0.45));
    c.text(s, w / 2.0 + 1, c.height() / 2.0 + 1.5, size);
    c.set(hex(ink));
    c.text(s, w / 2.0, c.height() / 2.0, size);
    c.save(root, rel);
}

// A rounded tag with text (the slider's marks and titles).
void tag(const std::filesystem::path& root, const std::string& rel, const std::string& s, int w, int h,
         unsigned fill, unsigned ink, double size) {
    Canvas c(w, h);
    // The radius is half of the inset rectangle's height, which makes both ends full half circles:
    // for h = 22 the rectangle is 20 high and the radius 10. The inset of 1 leaves room for the
    // outer 0.75 of the outline.
    c.roundRect(1, 1, w - 2, h - 2, h / 2.0 - 1);
    c.set(hex(fill));
    cairo_fill_preserve(c.cr());
    c.set(hex(0xffffff, 0.5));
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
    c.set(hex(ink));
    c.text(s, w / 2.0, h / 2.0, size);
    c.save(root, rel);
}

// Faces and words are separate pictures: roundButton draws no text, and the words come from label
// with widths that follow their text.
void actionBar(const std::filesystem::path& root) {
    roundButton(root, "game/bet/btn_quick.png", 88, 0x1f5e63, 0x0c2e33, 0x2aefff);
    roundButton(root, "game/bet/btn_fold.png", 136, 0xe0503f, 0x7d1409, 0xffb3a8);
    roundButton(root, "game/bet/btn_call.png", 116, 0x46c46c, 0x12602c, 0xb8ffd0);
    roundButton(root, "game/bet/btn_check.png", 116, 0x4f8df0, 0x173f8c, 0xc4dcff);
    roundButton(root, "game/bet/btn_raise.png", 116, 0xffc23a, 0xb36b00, 0xfff0b0);
    roundButton(root, "game/bet/btn_sure.png", 116, 0xff8a2a, 0xa83c00, 0xffe0b0);
    label(root, "game/bet/txt_fold.png", "FOLD", 24, 0xffffff);
    label(root, "game/bet/txt_call.png", "CALL", 24, 0xffffff);
    label(root, "game/bet/txt_check.png", "CHECK", 24, 0xffffff);
    label(root, "game/bet/txt_raise.png", "RAISE", 24, 0xffffff);
    label(root, "game/bet/txt_sure.png", "OK", 28, 0xffffff);
    // The quick raises' label sets, enabled in gold and disabled in grey.
    const struct {
        const char* file;
        const char* text;
    } sets[] = {{"pot", "POT"}, {"half_pot", "1/2 POT"}, {"two_thirds_pot", "2/3 POT"},
                {"3bb", "3BB"}, {"4bb", "4BB"},          {"2x", "2X"},
                {"3x", "3X"}};
    // Both forms of a word use the same text and size, so label gives them equal dimensions and
    // one can replace the other without a shift. The entry "pot" yields txt_pot.png and
    // txt_pot_unsel.png.
    for (const auto& s : sets) {
        label(root, std::string("game/bet/txt_") + s.file + ".png", s.text, 18, 0xffd95a);
        label(root, std::string("game/bet/txt_") + s.file + "_unsel.png", s.text, 18, 0x8c969a);
    }
    // The slider's marks, the dotted pointer and the help bubble.
    tag(root, "game/bet/show_jiazhu_2.png", "2X", 56, 22, 0x1f5e63, 0xffd95a, 14);
    tag(root, "game/bet/show_jiazhu_3.png", "3X", 56, 22, 0x1f5e63, 0xffd95a, 14);
    tag(root, "game/bet/show_dichi_1_2.png", "1/2", 56, 22, 0x1f5e63, 0xffd95a, 14);
    tag(root, "game/bet/show_dichi_2_3.png", "2/3", 56, 22, 0x1f5e63, 0xffd95a, 14);
    tag(root, "game/bet/show_pot.png", "POT", 56, 22, 0x6b3f00, 0xffe28a, 14);
    Canvas dots(80, 6);
    // Gathers ten dots, centred at x 4, 12 ... 76, into one path that the single fill below
    // paints. The gaps are 4 wide, and 2 stay free at each end, so copies laid side by side keep
    // the spacing even.
    for (int x = 2; x < 80; x += 8) {
        dots.disc(x + 2, 3, 2);
    }
    dots.set(hex(0xffffff, 0.8));
    cairo_fill(dots.cr());
    dots.save(root, "game/bet/line_dot.png");
    Canvas help(140, 56);
    help.roundRect(2, 2, 124, 52, 14);
    // The pointer is a second, open subpath. The fill closes it implicitly, while the stroke
    // leaves its side at x = 124 without a line.
    cairo_move_to(help.cr(), 124, 18);
    cairo_line_to(help.cr(), 138, 28);
    cairo_line_to(help.cr(), 124, 38);
    help.set(hex(0x102a2e, 0.92));
    cairo_fill_preserve(help.cr());
    help.set(hex(0x2aefff));
    cairo_set_line_width(help.cr(), 2);
    cairo_stroke(help.cr());
    help.save(root, "game/bet/help_bg.png");
}

// A pre-action box: a tick box and its text on a dark pill; the ticked form is lit and ticked.
void box(const std::filesystem::path& root, const std::string& name, const std::string& text, double textX) {
    // Each call writes two pictures of the same size, the plain one and the ticked one. textX is
    // the middle of the text, not its left edge, so a longer text needs a larger value to stay
    // clear of the tick box.
    for (int sel = 0; sel < 2; ++sel) {
        Canvas c(200, 64);
        c.roundRect(2, 2, 196, 60, 30);
        c.set(sel ? hex(0x9fe8b0) : hex(0x0d2f33, 0.85));
        cairo_fill_preserve(c.cr());
        c.set(sel ? hex(0x1d7a3c) : hex(0x2aefff, 0.7));
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
        c.roundRect(16, 18, 28, 28, 6);
        c.set(sel ? hex(0x1d7a3c) : hex(0xffffff, 0.9));
        cairo_set_line_width(c.cr(), 3);
        cairo_stroke(c.cr());
        // The tick is stroked with the colour and the width of 3 still set from the tick box, as a
        // stroke clears the path but not these settings.
        if (sel) {
            cairo_move_to(c.cr(), 21, 31);
            cairo_line_to(c.cr(), 29, 40);
            cairo_line_to(c.cr(), 41, 22);
            cairo_stroke(c.cr());
        }
        c.set(sel ? hex(0x074e16) : hex(0xffffff));
        c.text(text, textX, 32, 20);
        c.save(root, "game/box/" + name + (sel ? "_sel.png" : ".png"));
    }
}

// Both pictures are 33 high (22 * 1.5), and only their widths follow the text.
void timeBank(const std::filesystem::path& root) {
    label(root, "game/calltime/second20.png", "+20s", 22, 0xffffff);
    label(root, "game/calltime/second60.png", "+60s", 22, 0xffffff);
}

// The in-game menu's item icons, drawn in the current source round the point (44, 50) of the
// item's 280x100 picture, about 40 points across.
void leaveIcon(Canvas& c) {
    // A door outline with an arrow that starts inside it at x = 38 and leaves to the right. Shaft
    // and head are separate subpaths drawn by one stroke.
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 3.5);
    c.roundRect(26, 32, 20, 36, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 38, 50);
    cairo_line_to(cr, 62, 50);
    cairo_move_to(cr, 54, 42);
    cairo_line_to(cr, 62, 50);
    cairo_line_to(cr, 54, 58);
    cairo_stroke(cr);
}

// A standing figure beside an upward arrow. The head is filled first, which empties the path, so
// the later stroke covers just the limbs and the arrow.
void standUpIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    c.disc(36, 35, 5);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 36, 42);
    cairo_line_to(cr, 36, 56);
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 44, 48);
    cairo_move_to(cr, 36, 56);
    cairo_line_to(cr, 30, 68);
    cairo_move_to(cr, 36, 56);
    cairo_line_to(cr, 42, 68);
    cairo_move_to(cr, 56, 68);
    cairo_line_to(cr, 56, 34);
    cairo_move_to(cr, 49, 41);
    cairo_line_to(cr, 56, 34);
    cairo_line_to(cr, 63, 41);
    cairo_stroke(cr);
}

// A chip, drawn as a ring with a solid centre, and a plus at its upper right. The plus uses a
// slightly thicker line than the ring.
void buyChipsIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 3.5);
    c.disc(40, 54, 13);
    cairo_stroke(cr);
    c.disc(40, 54, 6);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 58, 30);
    cairo_line_to(cr, 58, 44);
    cairo_move_to(cr, 51, 37);
    cairo_line_to(cr, 65, 37);
    cairo_stroke(cr);
}

// Two diagonals that cross at (44, 50), each a subpath of its own so that no line joins their
// ends.
void disbandIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 30, 36);
    cairo_line_to(cr, 58, 64);
    cairo_move_to(cr, 58, 36);
    cairo_line_to(cr, 30, 64);
    cairo_stroke(cr);
}

// The all-in rules: a shield with a tick.
void rulesIcon(Canvas& c) {
    // The outline mirrors about x = 44, with its sides 16 away at x 28 and 60, so a point moved on
    // one side needs the same move on the other. Closing the path draws the last edge back to the
    // top.
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, 44, 31);
    cairo_line_to(cr, 60, 37);
    cairo_curve_to(cr, 60, 54, 54, 63, 44, 69);
    cairo_curve_to(cr, 34, 63, 28, 54, 28, 37);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 37, 50);
    cairo_line_to(cr, 42, 56);
    cairo_line_to(cr, 52, 44);
    cairo_stroke(cr);
}

// The room owner's controls: a crown.
void crownIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 26, 62);
    cairo_line_to(cr, 26, 38);
    cairo_line_to(cr, 35, 48);
    cairo_line_to(cr, 44, 34);
    cairo_line_to(cr, 53, 48);
    cairo_line_to(cr, 62, 38);
    cairo_line_to(cr, 62, 62);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The crown's base band, kept 2 below the body, which ends at y = 62.
    c.roundRect(26, 64, 36, 4, 1.5);
    cairo_fill(cr);
}

// The desk information: an "i" in a ring.
void infoIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 3.5);
    c.disc(44, 50, 17);
    cairo_stroke(cr);
    // The dot ends at y 43.8 and the stem begins at 46, which keeps them apart. The stem is 5 wide
    // from x 41.5, so it is centred on 44 like the ring.
    c.disc(44, 41, 2.8);
    cairo_fill(cr);
    c.roundRect(41.5, 46, 5, 15, 2);
    cairo_fill(cr);
}

// The settings: a cog.
void settingsIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Save and restore give each tooth a fresh matrix; otherwise the shifts and turns would
        // add up from one tooth to the next.
        cairo_save(cr);
        cairo_translate(cr, 44, 50);
        cairo_rotate(cr, tooth * M_PI / 4);
        // A tooth reaches from radius 19 in to 9, and the ring stroked afterwards covers 8 to 14,
        // so the inner ends merge into it without a gap.
        c.roundRect(-4.5, -19, 9, 10, 2);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_set_line_width(cr, 6);
    c.disc(44, 50, 11);
    cairo_stroke(cr);
}

void menu(const std::filesystem::path& root) {
    Canvas bg(96, 96);
    bg.roundRect(2, 2, 92, 92, 18);
    bg.set(hex(0x0f2226, 0.94));
    cairo_fill_preserve(bg.cr());
    bg.set(hex(0x2aefff, 0.6));
    cairo_set_line_width(bg.cr(), 2);
    cairo_stroke(bg.cr());
    bg.save(root, "game/menu/setting_bg.png");
    struct Item {
        const char* text;
        void (*icon)(Canvas&);
    };
    // The position sets the file number: the first entry becomes item_1 and the seventh item_7.
    // Reordering the list puts other pictures under the same names, and its length must match the
    // bound of the id loop.
    const Item items[] = {{"Leave Desk", leaveIcon}, {"Stand Up", standUpIcon},   {"Buy Chips", buyChipsIcon},
                          {"Disband", disbandIcon},  {"All-in Rules", rulesIcon}, {"Room Control", crownIcon},
                          {"Settings", settingsIcon}};
    const Item deskInfo{"Desk Info", infoIcon};
    for (int id = 1; id <= 7; ++id) {
        for (int press = 0; press < 2; ++press) {
            // Only item 6 takes a second pass, in which "Desk Info" replaces "Room Control". That
            // makes 16 pictures in all: seven items and one variant, each plain and pressed.
            for (int house = 0; house < (id == 6 ? 2 : 1); ++house) {
                const Item& item = house ? deskInfo : items[id - 1];
                Canvas c(280, 100);
                c.roundRect(8, 10, 264, 80, 14);
                c.set(press ? hex(0x2aefff, 0.25) : hex(0xffffff, 0.06));
                cairo_fill(c.cr());
                c.set(hex(0x2aefff));
                // Caps, joins and the source are set before the icon is drawn because the icon
                // functions set only their line widths. The canvas is new for each picture, so
                // those widths do not carry over to the next.
                cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
                item.icon(c);
                c.set(hex(0xffffff));
                c.text(item.text, 166, 50, 24);
                const std::string base = "game/menu/item_" + std::to_string(id);
                // For the pressed variant of item 6 the name comes out as
                // game/menu/item_6_house_6_press.png.
                c.save(root, base + (house ? "_house_" + std::to_string(id) : "") +
                                 (press ? "_press.png" : ".png"));
            }
        }
    }
}

// The fixed height of 42 equals the glyph height of number_font.png, so the signs line up with its
// digits; from their sizes they would be 48 and 45 high. The two units stand for ten thousand and
// a hundred million.
void numberSigns(const std::filesystem::path& root) {
    label(root, "game/font/number_prefix.png", "x", 32, 0xffd95a, 42);
    label(root, "game/font/number_unit_1.png", "万", 30, 0xffd95a, 42);
    label(root, "game/font/number_unit_2.png", "亿", 30, 0xffd95a, 42);
}

// The lock and unlock words have equal heights, 45 for the titles and 39 for the button texts, but
// different widths.
void lockDialog(const std::filesystem::path& root) {
    label(root, "game/lock/lock_title.png", "LOCK THE DESK", 30, 0xffe28a);
    label(root, "game/lock/unlock_title.png", "UNLOCK THE DESK", 30, 0xffe28a);
    label(root, "game/lock/lock_btn_text.png", "LOCK", 26, 0xffffff);
    label(root, "game/lock/unlock_btn_text.png", "UNLOCK", 26, 0xffffff);
    Canvas edit(400, 72);
    edit.roundRect(2, 2, 396, 68, 12);
    edit.set(hex(0xffffff));
    cairo_fill_preserve(edit.cr());
    edit.set(hex(0x6b7a80));
    cairo_set_line_width(edit.cr(), 2);
    cairo_stroke(edit.cr());
    edit.save(root, "game/lock/editbox.png");
    Canvas close(56, 56);
    close.disc(28, 28, 25);
    close.set(hex(0x3a3f4a));
    cairo_fill(close.cr());
    close.set(hex(0xffffff));
    cairo_set_line_width(close.cr(), 4);
    // Both strokes of the cross run between 18 and 38, which centres it on the disc's middle at
    // 28.
    cairo_move_to(close.cr(), 18, 18);
    cairo_line_to(close.cr(), 38, 38);
    cairo_move_to(close.cr(), 38, 18);
    cairo_line_to(close.cr(), 18, 38);
    cairo_stroke(close.cr());
    close.save(root, "game/lock/close.png");
}

// A five-pointed star of outer radius r.
void star(Canvas& c, double cx, double cy, double r, const Rgba& fill) {
    for (int k = 0; k < 10; ++k) {
        // Starts straight up, as y grows downward, and turns 36 degrees per step. Even steps lie
        // on the outer radius, odd ones at 0.42 of it: with centre (60, 60) and r = 56 the first
        // two points are (60, 4) and about (73.8, 41).
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double rr = k % 2 ? r * 0.42 : r;
        // The first point opens the subpath and the other nine extend it.
        k ? cairo_line_to(c.cr(), cx + rr * std::cos(a), cy + rr * std::sin(a))
          : cairo_move_to(c.cr(), cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(c.cr());
    c.set(fill);
    cairo_fill(c.cr());
}

void leaf(const std::filesystem::path& root, const std::string& rel, unsigned colour) {
    Canvas c(70, 44);
    cairo_move_to(c.cr(), 4, 22);
    // The two curves mirror each other about y = 22. A curve with both controls at the same height
    // covers three quarters of the way to them, so the leaf spans y 5.5 to 38.5 and stays inside
    // the picture.
    cairo_curve_to(c.cr(), 20, 0, 50, 0, 66, 22);
    cairo_curve_to(c.cr(), 50, 44, 20, 44, 4, 22);
    c.set(hex(colour));
    cairo_fill(c.cr());
    c.set(hex(0xffffff, 0.5));
    cairo_set_line_width(c.cr(), 2);
    cairo_move_to(c.cr(), 8, 22);
    cairo_line_to(c.cr(), 60, 22);
    cairo_stroke(c.cr());
    c.save(root, rel);
}

void celebrations(const std::filesystem::path& root) {
    tag(root, "game/special/kingkong_character.png", "FOUR OF A KIND", 320, 76, 0x6b1a00, 0xffd95a, 30);
    tag(root, "game/special/flush_character.png", "STRAIGHT FLUSH", 320, 76, 0x0d3a6b, 0xffd95a, 30);
    tag(root, "game/special/calabash_3.png", "FULL HOUSE", 300, 76, 0x2c5a12, 0xffd95a, 30);
    tag(root, "game/special/royalFlush_2.png", "ROYAL FLUSH", 320, 76, 0x4a0d6b, 0xffd95a, 30);
    Canvas fuzzy(200, 200);
    fuzzy.disc(100, 100, 98);
    // The glow fades to nothing at radius 100, so at the disc's edge of 98 it is almost
    // transparent and shows no hard border.
    fuzzy.radial(100, 100, 100, hex(0xffe28a, 0.9), hex(0xff8a00, 0));
    cairo_fill(fuzzy.cr());
    fuzzy.save(root, "game/special/kingkong_fuzzy.png");
    Canvas clear(120, 120);
    star(clear, 60, 60, 56, hex(0xfff6c8));
    clear.save(root, "game/special/kingkong_clear.png");
    Canvas glass(140, 140);
    for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        // Each ray is a thin wedge from the centre, 0.24 radians or about 14 degrees wide, with
        // six of them 60 degrees apart. They are collected in one path and filled together after
        // the loop.
        cairo_move_to(glass.cr(), 70, 70);
        cairo_line_to(glass.cr(), 70 + 66 * std::cos(a - 0.12), 70 + 66 * std::sin(a - 0.12));
        cairo_line_to(glass.cr(), 70 + 66 * std::cos(a + 0.12), 70 + 66 * std::sin(a + 0.12));
        cairo_close_path(glass.cr());
    }
    glass.set(hex(0xcff4ff, 0.8));
    cairo_fill(glass.cr());
    glass.save(root, "game/special/kingkong_glass.png");
    leaf(root, "game/special/calabash_1.png", 0x3fa34d);
    leaf(root, "game/special/calabash_2.png", 0x6cc24a);
    Canvas gourd(110, 150);
    // The discs overlap between y 63 and 78, and one fill paints them as a single shape. The
    // gradient is centred between them, so the shading runs across both without a seam.
    gourd.disc(55, 48, 30);
    gourd.disc(55, 105, 42);
    gourd.radial(45, 80, 80, hex(0xffd27a), hex(0xc27a00));
    cairo_fill(gourd.cr());
    gourd.save(root, "game/special/calabash_4.png");
    Canvas bud(40, 40);
    bud.disc(20, 20, 16);
    bud.set(hex(0xffe28a));
    cairo_fill(bud.cr());
    bud.save(root, "game/special/calabash_5.png");
    leaf(root, "game/special/calabash_6.png", 0x2c7a3a);
    Canvas crown(120, 80);
    // The outline mirrors about x = 60: 8 and 112, 14 and 106, 40 and 80.
    cairo_move_to(crown.cr(), 8, 72);
    cairo_line_to(crown.cr(), 14, 16);
    cairo_line_to(crown.cr(), 40, 44);
    cairo_line_to(crown.cr(), 60, 8);
    cairo_line_to(crown.cr(), 80, 44);
    cairo_line_to(crown.cr(), 106, 16);
    cairo_line_to(crown.cr(), 112, 72);
    cairo_close_path(crown.cr());
    crown.set(hex(0xffd24a));
    cairo_fill(crown.cr());
    crown.save(root, "game/special/royalFlush_1.png");
    Canvas s3(50, 50);
    // The star's radius stays below half the picture's size so that its points are not cut: 23 of
    // 25 here, 42 of 45 and 32 of 35 for the next two.
    star(s3, 25, 25, 23, hex(0xfff1a8));
    s3.save(root, "game/special/royalFlush_3.png");
    Canvas s4(90, 90);
    star(s4, 45, 45, 42, hex(0xffc23a));
    s4.save(root, "game/special/royalFlush_4.png");
    Canvas s5(70, 70);
    star(s5, 35, 35, 32, hex(0xffe28a));
    s5.save(root, "game/special/royalFlush_5.png");
    Canvas s6(60, 20);
    s6.roundRect(2, 6, 56, 8, 4);
    s6.set(hex(0xfff1a8));
    cairo_fill(s6.cr());
    s6.save(root, "game/special/royalFlush_6.png");
}

} // namespace

// The helpers share no state: each makes its own canvases and writes its own files under root, so
// their order here does not matter.
void drawControls(const std::filesystem::path& root) {
    actionBar(root);
    box(root, "btn_bet_5", "CHECK/FOLD", 118);
    box(root, "btn_bet_6", "CALL", 82); // the amount goes on the right
    box(root, "btn_bet_8", "CHECK", 112);
    timeBank(root);
    menu(root);
    numberSigns(root);
    lockDialog(root);
    celebrations(root);
}

} // namespace artgen
