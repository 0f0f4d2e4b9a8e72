// The player card (head ring, sex icons, coin, voice button), the thrown emoticons (their flying
// pictures, small icons and the frames and armature files of their animations), the share card and
// sheet (card background, channel buttons) and the invite panel (row background, check box).
#include "Art.h"
#include "Canvas.h"

#include <cmath>
#include <functional>
#include <string>

namespace artgen {

namespace {

// Adds an ellipse to the path: a circle of radius r about (cx, cy), squashed to `squash` of its height.
void ellipse(cairo_t* cr, double cx, double cy, double r, double squash) {
    // The scale applies to points as they are added, so the squashed path survives the restore
    // while a later stroke keeps an even pen width. The arc joins on to any open path with a
    // straight line, so the path has to be empty here; a fill or stroke before the call leaves it
    // so.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, squash);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The five emoticons in the order of their ids, each drawn into a square of side s.
struct Phiz {
    const char* name;
    // Measures everything as fractions of s from the current origin, so one function serves the
    // 70-pixel icon and the 90 to 110 pixel squares of the animation frames.
    std::function<void(Canvas&, double s)> draw;
};

void tomato(Canvas& c, double s) {
    cairo_t* cr = c.cr();
    c.radial(s * 0.45, s * 0.45, s * 0.42, hex(0xff6b5a), hex(0xc62828));
    cairo_arc(cr, s / 2, s * 0.55, s * 0.38, 0, 2 * M_PI);
    cairo_fill(cr);
    c.set(hex(0x43a047));
    // Five leaves, 72 degrees apart, start at -90 degrees so that the first points up. The second
    // corner lies 0.4 radians further round at half the reach, which slants each leaf, and the
    // smaller vertical factors flatten the star.
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        cairo_move_to(cr, s / 2, s * 0.2);
        cairo_line_to(cr, s / 2 + std::cos(a) * s * 0.16, s * 0.2 + std::sin(a) * s * 0.1);
        cairo_line_to(cr, s / 2 + std::cos(a + 0.4) * s * 0.08, s * 0.2 + std::sin(a + 0.4) * s * 0.05);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void chicken(Canvas& c, double s) {
    cairo_t* cr = c.cr();
    c.set(hex(0xfff3c4));
    ellipse(cr, s * 0.5, s * 0.6, s * 0.36, 0.75);
    cairo_fill(cr);
    c.fillDisc(s * 0.7, s * 0.32, s * 0.17, hex(0xfff3c4));
    c.fillDisc(s * 0.7, s * 0.14, s * 0.06, hex(0xe53935));
    c.fillDisc(s * 0.78, s * 0.16, s * 0.05, hex(0xe53935));
    c.set(hex(0xff9800));
    // The beak needs no closing line, since a fill closes an open path by itself.
    cairo_move_to(cr, s * 0.85, s * 0.3);
    cairo_line_to(cr, s * 0.98, s * 0.35);
    cairo_line_to(cr, s * 0.85, s * 0.4);
    cairo_fill(cr);
    c.fillDisc(s * 0.74, s * 0.3, s * 0.025, hex(0x212121));
}

void bucket(Canvas& c, double s) {
    cairo_t* cr = c.cr();
    c.set(hex(0x90a4ae));
    cairo_move_to(cr, s * 0.18, s * 0.3);
    cairo_line_to(cr, s * 0.82, s * 0.3);
    cairo_line_to(cr, s * 0.72, s * 0.9);
    cairo_line_to(cr, s * 0.28, s * 0.9);
    cairo_close_path(cr);
    cairo_fill(cr);
    c.set(hex(0x4fc3f7));
    // The water is as wide as the bucket's mouth: 0.5 ± 0.32 gives 0.18 and 0.82, the body's two
    // top corners. Change them together.
    ellipse(cr, s * 0.5, s * 0.3, s * 0.32, 0.25);
    cairo_fill(cr);
    c.set(hex(0x546e7a));
    cairo_set_line_width(cr, s * 0.04);
    // With y growing downwards, the angles from pi to 2 pi run over the top.
    cairo_arc(cr, s * 0.5, s * 0.3, s * 0.34, M_PI, 2 * M_PI);
    cairo_stroke(cr);
}

void beer(Canvas& c, double s) {
    cairo_t* cr = c.cr();
    c.fillRoundRect(s * 0.2, s * 0.3, s * 0.45, s * 0.6, s * 0.06, hex(0xffb300));
    c.set(hex(0xffe082));
    cairo_set_line_width(cr, s * 0.07);
    cairo_arc(cr, s * 0.68, s * 0.58, s * 0.14, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    // The foam's centres run from 0.24 to 0.63 with a radius of 0.1, so it covers 0.14 to 0.73 and
    // hangs over both sides of the glass (0.2 to 0.65).
    for (int i = 0; i < 4; ++i) {
        c.fillDisc(s * (0.24 + i * 0.13), s * 0.3, s * 0.1, hex(0xffffff));
    }
}

void fish(Canvas& c, double s) {
    cairo_t* cr = c.cr();
    c.set(hex(0x29b6f6));
    ellipse(cr, s * 0.45, s * 0.5, s * 0.33, 0.55);
    cairo_fill(cr);
    // The tail still uses the body's blue, and it starts at 0.72, inside the body's right end at
    // 0.78, so that no gap shows.
    cairo_move_to(cr, s * 0.72, s * 0.5);
    cairo_line_to(cr, s * 0.95, s * 0.3);
    cairo_line_to(cr, s * 0.95, s * 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
    c.fillDisc(s * 0.28, s * 0.45, s * 0.06, hex(0xffffff));
    c.fillDisc(s * 0.27, s * 0.45, s * 0.03, hex(0x212121));
}

// The names become part of the file names and of the armature data, so respelling one, "chiken"
// included, renames its output. The flying pictures are numbered separately in drawPlayerCard,
// where fish comes before beer.
const Phiz kPhiz[] = {
    {"tomato", tomato}, {"chiken", chicken}, {"bucket", bucket}, {"beer", beer}, {"fish", fish}};

void picture(const std::filesystem::path& root, const std::string& rel, int side,
             const std::function<void(Canvas&, double)>& draw) {
    Canvas c(side, side);
    // The side is handed on as s, so the drawing is sized to the whole canvas.
    draw(c, side);
    c.save(root, rel);
}

// Frame k (1..3) of an emoticon's animation at the target: the emoticon with a burst growing round it.
void animationFrame(const std::filesystem::path& root, const Phiz& p, int k) {
    // Must agree with the "size" that drawPlayerCard writes into the armature file.
    constexpr int kSide = 180;
    Canvas c(kSide, kSide);
    cairo_t* cr = c.cr();
    // The burst fades as it grows: the opacity is 0.65, 0.45 and 0.25 for frames 1 to 3. A fifth
    // frame would take it below zero.
    c.set(hex(0xffffff, 0.85 - 0.2 * k));
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 8; ++i) {
        // Each frame turns the eight rays by another 0.2 radians and moves them outwards. Their
        // length is 18 + 4k, so 22, 26 and 30.
        const double a = i * M_PI / 4 + k * 0.2;
        const double r0 = 40 + 12 * k, r1 = 58 + 16 * k;
        cairo_move_to(cr, 90 + std::cos(a) * r0, 90 + std::sin(a) * r0);
        cairo_line_to(cr, 90 + std::cos(a) * r1, 90 + std::sin(a) * r1);
        cairo_stroke(cr);
    }
    const double side = 80 + 10 * k;
    cairo_save(cr);
    // Moves the origin to the corner of a square centred on (90, 90), because the drawing starts
    // at its own (0, 0). Frame 2 has side 100 and starts at (40, 46): the extra 6 drops it for one
    // frame, like a bounce.
    cairo_translate(cr, 90 - side / 2, 90 - side / 2 + (k == 2 ? 6 : 0));
    p.draw(c, side);
    cairo_restore(cr);
    c.save(root, "animations/phiz/" + std::string(p.name) + "_" + std::to_string(k) + ".png");
}

void sexIcon(const std::filesystem::path& root, int sex) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    c.fillDisc(16, 16, 15, hex(sex == 1 ? 0xf06292 : 0x42a5f5));
    c.set(hex(0xffffff));
    cairo_set_line_width(cr, 2.5);
    // Only 1 gives the ring with a cross below; any other value gives the ring with an arrow. The
    // number also ends up in the file name. Each move_to begins a separate piece, so the single
    // stroke at the end draws them all without joining them.
    if (sex == 1) {
        cairo_arc(cr, 16, 12, 6, 0, 2 * M_PI);
        cairo_move_to(cr, 16, 18);
        cairo_line_to(cr, 16, 27);
        cairo_move_to(cr, 12, 23);
        cairo_line_to(cr, 20, 23);
    } else {
        cairo_arc(cr, 13, 19, 6, 0, 2 * M_PI);
        cairo_move_to(cr, 17, 15);
        cairo_line_to(cr, 25, 7);
        cairo_move_to(cr, 19, 7);
        cairo_line_to(cr, 25, 7);
        cairo_line_to(cr, 25, 13);
    }
    cairo_stroke(cr);
    c.save(root, "game/userinfo/sex_" + std::to_string(sex) + ".png");
}

// A round share-channel button with its initials.
void channelButton(const std::filesystem::path& root, const std::string& name, unsigned colour,
                   const std::string& label) {
    Canvas c(96, 96);
    c.fillDisc(48, 48, 46, hex(colour));
    c.set(hex(0xffffff));
    // Three letters such as "OXA" get the smaller size 26 to fit the disc; "WX" or "f" get 34. The
    // length counts bytes, which equals letters only for plain ASCII labels.
    c.text(label, 48, 50, label.size() > 2 ? 26 : 34);
    c.save(root, "ui/share/" + name + ".png");
}

} // namespace

void drawPlayerCard(const std::filesystem::path& root) {
    {
        Canvas c(150, 150);
        c.fillDisc(75, 75, 72, hex(0x1b2838));
        c.strokeRing(75, 75, 70, 5, hex(0xffd54f));
        c.save(root, "ui/userinfo/head_ring.png");
    }
    sexIcon(root, 0);
    sexIcon(root, 1);
    {
        Canvas c(32, 32);
        // The gradient's centre (13, 13) lies up and left of the disc's (16, 16), so the coin
        // looks lit from that side.
        c.radial(13, 13, 16, hex(0xfff59d), hex(0xf9a825));
        c.disc(16, 16, 15);
        cairo_fill(c.cr());
        c.set(hex(0xa86b00));
        c.text("$", 16, 17, 20);
        c.save(root, "game/userinfo/money.png");
    }
    flatBar(root, "ui/userinfo/btn_voice.png", 110, 44, 1, 21, hex(0x2e7d32));
    // The flying pictures: 001 tomato, 002 chicken, 003 the chicken's second picture (a feather
    // burst), 004 bucket, 005 fish, 006 beer.
    picture(root, "game/phiz/ready_001.png", 72, tomato);
    picture(root, "game/phiz/ready_002.png", 80, chicken);
    picture(root, "game/phiz/ready_003.png", 60, [](Canvas& c, double s) {
        for (int i = 0; i < 6; ++i) {
            // Six discs, 60 degrees apart. At s = 60 they have radius 6 and lie 18 from the centre
            // (30, 30), the first at (48, 30).
            const double a = i * M_PI / 3;
            c.fillDisc(s / 2 + std::cos(a) * s * 0.3, s / 2 + std::sin(a) * s * 0.3, s * 0.1, hex(0xfff3c4));
        }
    });
    picture(root, "game/phiz/ready_004.png", 80, bucket);
    picture(root, "game/phiz/ready_005.png", 80, fish);
    picture(root, "game/phiz/ready_006.png", 72, beer);
    for (const Phiz& p : kPhiz) {
        picture(root, "game/phiz/small_" + std::string(p.name) + ".png", 70, p.draw);
        nlohmann::json frames = nlohmann::json::array();
        for (int k = 1; k <= 3; ++k) {
            animationFrame(root, p, k);
            // Has to repeat the path under which animationFrame saves the frame, as the two are
            // built separately.
            frames.push_back("animations/phiz/" + std::string(p.name) + "_" + std::to_string(k) + ".png");
        }
        // The brace depth matters: a list made up only of pairs that start with a string becomes a
        // JSON object, and one more pair of braces round it makes an array. "armatures" and
        // "movements" are therefore arrays with one object each.
        writeJson(root, "animations/phiz/" + std::string(p.name) + ".json",
                  {{"armatures",
                    {{{"name", p.name},
                      {"size", {180, 180}},
                      {"movements", {{{"name", "play"}, {"duration", 1.2}, {"frames", frames}}}}}}}});
    }

    // The share card's background (drawn at its layout size, 600 x 900) and the sheet's channels.
    {
        Canvas c(600, 900);
        c.linearV(0, 900, hex(0x0d3b2e), hex(0x072219));
        c.roundRect(0, 0, 600, 900, 0);
        cairo_fill(c.cr());
        c.set(hex(0xffd54f));
        cairo_set_line_width(c.cr(), 6);
        // The frame is inset by 14 on every side (14 + 572 + 14 = 600, 14 + 872 + 14 = 900). Its
        // stroke of 6 straddles that line, covering 11 to 17 from the edge.
        c.roundRect(14, 14, 572, 872, 28);
        cairo_stroke(c.cr());
        // Centred across the card: 180 + 240 + 180 = 600.
        c.fillRoundRect(180, 470, 240, 240, 16, hex(0xffffff, 0.92));
        c.save(root, "ui/share/card_bg.png");
    }
    channelButton(root, "btn_wx", 0x43a047, "WX");
    channelButton(root, "btn_oxa", 0xf57c00, "OXA");
    channelButton(root, "btn_qq", 0x1e88e5, "QQ");
    channelButton(root, "btn_sina", 0xe53935, "WB");
    channelButton(root, "btn_facebook", 0x3b5998, "f");

    // The invite panel: a row's background and the check box.
    flatBar(root, "ui/invite/row_bg.png", 480, 110, 2, 16, hex(0x223344));
    {
        Canvas c(48, 48);
        c.set(hex(0xffffff));
        cairo_set_line_width(c.cr(), 3);
        c.roundRect(3, 3, 42, 42, 8);
        cairo_stroke(c.cr());
        c.save(root, "ui/invite/cbox_bg.png");
    }
    {
        // The tick has the same 48 x 48 canvas as the box, so it lines up when laid over it at the
        // same position.
        Canvas c(48, 48);
        cairo_t* cr = c.cr();
        c.set(hex(0x66bb6a));
        cairo_set_line_width(cr, 6);
        cairo_move_to(cr, 10, 25);
        cairo_line_to(cr, 20, 36);
        cairo_line_to(cr, 39, 12);
        cairo_stroke(cr);
        c.save(root, "ui/invite/cbox_tick.png");
    }
}

} // namespace artgen
