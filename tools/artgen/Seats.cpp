// The seats' own pictures: the own chip heap, the other players' all-in tag, the show-card eye, the
// fold drag mark, the action labels (each in a right- and a left-opening form), the voice bubble and
// its wave frames, the chat bubbles, the chat expression animations (five sets of six movements) and
// the VIP sit-down and stand-up pieces.
#include "Art.h"
#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace artgen {

namespace {

// One chip seen from the side and above, for the heap: an ellipse of radii rx x ry.
void sideChip(Canvas& c, double cx, double cy, double rx, double ry, const Rgba& body) {
    cairo_t* cr = c.cr();
    // The scale turns the unit circle into the ellipse and is undone before the outline is drawn.
    // Cairo keeps the path across a restore, but takes the pen's shape from the matrix in force at
    // the stroke, so here the rim is an even 1 pixel wide; under the rx by ry scale it would be
    // thick and uneven.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    c.set(body);
    cairo_fill_preserve(cr);
    c.set(hex(0xffffff, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void chipHeap(const std::filesystem::path& root) {
    // Low: the heap stands on the own seat with the stack's background 15 points above its foot, and
    // the stack label lies over no chip. Three short columns of flat chips, the middle one in front.
    Canvas c(96, 15);
    const unsigned colours[3] = {0xc4262e, 0x2156b8, 0x1f8a43};
    const int heights[3] = {2, 2, 1};
    // The middle column is painted last because neighbours overlap: the centres are at 20, 48 and
    // 76 with a radius of 15, so column 0 reaches x = 35 while column 1 starts at 33.
    const int order[3] = {0, 2, 1};
    for (const int col : order) {
        const double cx = 20 + col * 28;
        for (int k = 0; k < heights[col]; ++k) {
            // Each further chip sits 4 pixels higher, and the outer columns 1 pixel higher than
            // the middle one. The second chip of column 0 is centred at 10 - 4 - 1 = 5 and tops
            // out at 1, so a third would be cut off by the 15 pixel canvas. Adding col to k gives
            // stacked chips different colours.
            sideChip(c, cx, 10 - k * 4 - (col == 1 ? 0 : 1), 15, 4, hex(colours[(col + k) % 3]));
        }
    }
    c.save(root, "game/seat/chip_heap.png");
}

void otherAllIn(const std::filesystem::path& root) {
    Canvas c(70, 28);
    c.roundRect(1, 1, 68, 26, 8);
    c.linearV(0, 28, hex(0xff5a3c), hex(0xa8140c));
    cairo_fill(c.cr());
    // The gradient is still the current source after the fill, so white must be set here or the
    // words would blend into the tag.
    c.set(hex(0xffffff));
    c.text("ALL IN", 35, 14, 14);
    c.save(root, "game/icon/other_allin.png");
}

void showCardEye(const std::filesystem::path& root) {
    Canvas c(40, 26);
    cairo_t* cr = c.cr();
    // Two mirrored curves share the corners at x = 2 and 38. A cubic curve stays short of its
    // control points: with those at y = 0 the upper lid peaks at 3.25, and the lower one bottoms
    // out at 22.75, which leaves room for the outline and for the iris of radius 6.
    cairo_move_to(cr, 2, 13);
    cairo_curve_to(cr, 12, 0, 28, 0, 38, 13);
    cairo_curve_to(cr, 28, 26, 12, 26, 2, 13);
    c.set(hex(0xffffff));
    cairo_fill_preserve(cr);
    c.set(hex(0x1b2230));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.fillDisc(20, 13, 6, hex(0x2e86ab));
    c.fillDisc(20, 13, 2.5, hex(0x000000));
    c.save(root, "game/seat/show_card_eye.png");
}

void giveUpMaster(const std::filesystem::path& root) {
    Canvas c(120, 90);
    cairo_t* cr = c.cr();
    // One closed outline, symmetric about x = 60: the arrow's tip, its head from 24 to 96, then a
    // shaft from 46 to 74 that ends at y = 62, above the word.
    cairo_move_to(cr, 60, 4);
    cairo_line_to(cr, 96, 44);
    cairo_line_to(cr, 74, 44);
    cairo_line_to(cr, 74, 62);
    cairo_line_to(cr, 46, 62);
    cairo_line_to(cr, 46, 44);
    cairo_line_to(cr, 24, 44);
    cairo_close_path(cr);
    c.set(hex(0xffffff, 0.85));
    cairo_fill(cr);
    c.set(hex(0xffffff));
    c.text("FOLD", 60, 78, 18);
    c.save(root, "game/seat/give_up_master.png");
}

// An action label: a rounded tag with a pointed end at the side it opens from.
void statusLabel(const std::filesystem::path& root, const std::string& name, const char* text, unsigned top,
                 unsigned bottom) {
    // Each call writes two files, name_1.png and name_2.png, so the suffix tells a user of the
    // images which way the tag opens.
    for (int form = 1; form <= 2; ++form) {
        Canvas c(96, 32);
        cairo_t* cr = c.cr();
        const bool opensRight = form == 1; // the tip on the left, the tag running right
        // The two forms mirror each other across the 96 pixel width: the body spans 10 to 95 or 1
        // to 86, and the tip lies at 1 or 95. A change to one form's numbers needs the mirrored
        // change in the other.
        const double x0 = opensRight ? 10 : 1, x1 = opensRight ? 95 : 86;
        c.roundRect(x0, 1, x1 - x0, 30, 9);
        cairo_move_to(cr, opensRight ? 1 : 95, 16);
        cairo_line_to(cr, opensRight ? 14 : 82, 6);
        cairo_line_to(cr, opensRight ? 14 : 82, 26);
        cairo_close_path(cr);
        c.linearV(0, 32, hex(top), hex(bottom));
        cairo_fill(cr);
        c.set(hex(0xffffff));
        // The text takes the middle of the body, not of the canvas, so the tip does not push it
        // off balance: x is 52.5 in form 1 and 43.5 in form 2.
        c.text(text, (x0 + x1) / 2, 16, 15);
        c.save(root, "game/seat/status/" + name + "_" + std::to_string(form) + ".png");
    }
}

void voice(const std::filesystem::path& root) {
    Canvas bg(110, 44);
    bg.roundRect(1, 1, 108, 42, 20);
    bg.set(hex(0xdff5e3));
    cairo_fill_preserve(bg.cr());
    bg.set(hex(0x2f8f55));
    cairo_set_line_width(bg.cr(), 2);
    cairo_stroke(bg.cr());
    bg.save(root, "game/voice/voice_bg.png");
    for (int f = 1; f <= 3; ++f) {
        Canvas c(28, 28);
        c.fillDisc(5, 14, 3, hex(0x05481e));
        // Frame f shows f arcs, of radii 6, 12 and 18, so playing the frames in order makes the
        // wave spread. The widest reaches x = 5 + 18 = 23, plus half the line width, inside the 28
        // pixel image.
        for (int k = 1; k < f + 1 && k <= 3; ++k) {
            cairo_new_path(c.cr());
            cairo_arc(c.cr(), 5, 14, 6.0 * k, -M_PI / 4, M_PI / 4);
            cairo_set_line_width(c.cr(), 2.5);
            cairo_stroke(c.cr());
        }
        c.save(root, "game/voice/play_voice_" + std::to_string(f) + ".png");
    }
}

// Chat bubbles: nine-slice friendly (the tail lies in the corner cap), and the plain short ones.
void chatBubbles(const std::filesystem::path& root) {
    struct Bubble {
        const char* rel;
        int w, h;
        bool tailLeft;
    };
    const Bubble bubbles[4] = {{"game/chat/chat_bubble_left.png", 270, 80, true},
                               {"game/chat/chat_bubble_right.png", 270, 80, false},
                               {"game/chat/chat_bubble_left_big.png", 110, 80, true},
                               {"game/chat/chat_bubble_right_big.png", 110, 80, false}};
    for (const Bubble& b : bubbles) {
        Canvas c(b.w, b.h);
        cairo_t* cr = c.cr();
        // The body ends 13 pixels above the canvas foot, which leaves the space for the tail: at a
        // height of 80 the body stops at 67 and the tail's tip is at 79.
        c.roundRect(1, 1, b.w - 2, b.h - 14, 16);
        // The tail is centred 22 pixels from its own side and its tip leans outward. On the left
        // it covers x = 10 to 30, so a nine-slice cap narrower than 30 pixels would stretch it.
        const double tx = b.tailLeft ? 22 : b.w - 22;
        cairo_move_to(cr, tx - 8, b.h - 15);
        cairo_line_to(cr, b.tailLeft ? tx - 12 : tx + 12, b.h - 1);
        cairo_line_to(cr, tx + 8, b.h - 15);
        cairo_close_path(cr);
        c.set(hex(0x1b2230, 0.92));
        cairo_fill(cr);
        c.save(root, b.rel);
    }
}

// A chat expression frame: a face of the set's colour, posed by the movement.
void expressionFrame(Canvas& c, double cx, double cy, int set, int movement, int frame) {
    cairo_t* cr = c.cr();
    const unsigned colours[5] = {0xffd54a, 0xff8a65, 0x81d4fa, 0x9ccc65, 0xce93d8};
    // Four frames make one full sine cycle, with values 0, 1, 0 and -1, so a loop runs from the
    // last frame back to the first without a jump.
    const double t = frame / 4.0 * 2 * M_PI;
    // The tests overlap on purpose of variety: movements 0, 2 and 4 bounce, 1 and 4 tilt, 4 and 5
    // grow, and 3 only blinks. The largest reach is movement 4 in frame 1, 26 * 1.1 + 6 = 34.6,
    // which must stay under half a cell (36) or the face spills into its neighbour.
    const double bounce = movement % 2 == 0 ? std::sin(t) * 6 : 0;
    const double tilt = movement % 3 == 1 ? std::sin(t) * 0.3 : 0;
    const double grow = movement >= 4 ? 1 + 0.1 * std::sin(t) : 1;
    cairo_save(cr);
    // Moving to the face's centre first makes the tilt and the growth turn about that centre.
    // Canvas y grows downward, so a positive bounce is subtracted to lift the face.
    cairo_translate(cr, cx, cy - bounce);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, grow, grow);
    c.disc(0, 0, 26);
    // Sets count from 1; a set of 0 would give the index -1.
    c.radial(-8, -9, 34, hex(0xffffff), hex(colours[(set - 1) % 5]));
    cairo_fill(cr);
    c.set(hex(0x3b2500));
    // Movement 3 blinks on odd frames: the eye's height shrinks to 0.6 / 3.5 of its normal size,
    // about a sixth, while its width stays.
    const double eyeOpen = (movement == 3 && frame % 2 == 1) ? 0.6 : 3.5;
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, side * 9, -6);
        cairo_scale(cr, 1, eyeOpen / 3.5);
        c.disc(0, 0, 3.5);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2.5);
    if (movement == 2 || movement == 5) {
        c.disc(0, 11, 5 + frame % 2 * 2);
        cairo_fill(cr);
    } else if (movement == 1) {
        cairo_arc(cr, 0, 20, 10, 1.2 * M_PI, 1.8 * M_PI); // a frown
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, 0, 4, 12, 0.15 * M_PI, 0.85 * M_PI);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void expressions(const std::filesystem::path& root) {
    const int cell = 72, frames = 4, movements = 6;
    for (int set = 1; set <= 5; ++set) {
        // Columns are frames and rows are movements, so the sheet is 288 x 432 and frame 2 of
        // movement 1 lies at x = 144, y = 72.
        Canvas sheet(cell * frames, cell * movements);
        nlohmann::json sheetFrames = nlohmann::json::object();
        nlohmann::json moves = nlohmann::json::array();
        for (int m = 0; m < movements; ++m) {
            nlohmann::json names = nlohmann::json::array();
            for (int f = 0; f < frames; ++f) {
                expressionFrame(sheet, f * cell + cell / 2.0, m * cell + cell / 2.0, set, m, f);
                // The same name goes into the sheet's rectangles and into the movement's frame
                // list; that match is what ties the two files together.
                char name[64];
                std::snprintf(name, sizeof name, "chat_action_%d_%d_%d.png", set, m, f);
                sheetFrames[name] = {{"x", f * cell}, {"y", m * cell}, {"w", cell}, {"h", cell}};
                names.push_back(name);
            }
            moves.push_back(
                {{"name", "m" + std::to_string(m)}, {"duration", 0.8}, {"loop", true}, {"frames", names}});
        }
        const std::string base = "animations/chat_action/set" + std::to_string(set);
        sheet.save(root, base + ".png");
        // The texture is named without its folder because the image is saved beside this file.
        writeJson(root, base + ".plist",
                  {{"texture", "set" + std::to_string(set) + ".png"}, {"frames", sheetFrames}});
        nlohmann::json armature = {
            {"name", "chat_action_" + std::to_string(set)}, {"size", {cell, cell}}, {"movements", moves}};
        // The explicit array call keeps the list an array of one. A braced list with a single json
        // element can instead be taken as a copy of that element.
        writeJson(root, base + ".json", {{"armatures", nlohmann::json::array({armature})}});
    }
}

void vip(const std::filesystem::path& root) {
    Canvas frame(130, 130);
    frame.strokeRing(65, 65, 60, 8, hex(0xffd54a));
    frame.save(root, "game/vip/head_bg.png");
    Canvas flash(240, 240);
    flash.disc(120, 120, 120);
    // The outer colour is fully transparent, so the glow fades out before the disc's edge.
    flash.radial(120, 120, 120, hex(0xfff3b0, 0.9), hex(0xffd54a, 0));
    cairo_fill(flash.cr());
    flash.save(root, "game/vip/sitdown_bg.png");
    Canvas sheet(5 * 100, 100);
    nlohmann::json frames = nlohmann::json::object();
    for (int f = 1; f <= 5; ++f) {
        const double cx = (f - 1) * 100 + 50;
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            // Eight sparks move outward as they shrink and fade: from frame 1 to 5 the distance
            // grows from 8 to 40, the radius falls from 5.2 to 2 and the opacity from 0.85 to
            // 0.25. The last ring reaches 42, inside the cell's half width of 50.
            sheet.fillDisc(cx + std::cos(a) * f * 8, 50 + std::sin(a) * f * 8, 6 - f * 0.8,
                           hex(0xffe680, 1 - f * 0.15));
        }
        char name[32];
        std::snprintf(name, sizeof name, "sitdown_%02d.png", f);
        frames[name] = {{"x", (f - 1) * 100}, {"y", 0}, {"w", 100}, {"h", 100}};
    }
    sheet.save(root, "game/vip/sitdown.png");
    writeJson(root, "game/vip/sitdown.plist", {{"texture", "sitdown.png"}, {"frames", frames}});
    // Standing up reuses the sit-down frames in reverse, so the sparks close in. These names must
    // stay equal to those written to sitdown.plist above.
    writeJson(root, "game/vip/standup.json",
              {{"armatures",
                {{{"name", "exit_animation"},
                  {"size", {100, 100}},
                  {"movements",
                   {{{"name", "play"},
                     {"duration", 0.5},
                     {"frames",
                      {"sitdown_05.png", "sitdown_04.png", "sitdown_03.png", "sitdown_02.png",
                       "sitdown_01.png"}}}}}}}}});
}

} // namespace

// Each helper draws on canvases of its own and writes its own files, so the order of these calls
// is free.
void drawSeatMarks(const std::filesystem::path& root) {
    chipHeap(root);
    otherAllIn(root);
    showCardEye(root);
    giveUpMaster(root);
    statusLabel(root, "showcards", "SHOW", 0x8e5bd6, 0x5a2d9c);
    statusLabel(root, "check", "CHECK", 0x49c76f, 0x1d7a3c);
    statusLabel(root, "fold", "FOLD", 0x9aa0a8, 0x5c6168);
    statusLabel(root, "call", "CALL", 0x4f8df0, 0x1c4aa0);
    statusLabel(root, "raise", "RAISE", 0xffb347, 0xc96a00);
    statusLabel(root, "allin", "ALL IN", 0xf0584a, 0x9c1b12);
    statusLabel(root, "calltime", "TIME", 0x2ec4b6, 0x14787a);
    voice(root);
    chatBubbles(root);
    expressions(root);
    vip(root);
}

} // namespace artgen
