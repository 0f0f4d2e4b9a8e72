// Sprite sheets in our own format (a JSON file naming the sheet image and each frame's rectangle),
// and frame sequences: the emoji sheet, the loading spinner, the shuffle animation, the coin.
//
// Sheet file format (written here, read by the engine's sprite-frame cache):
//   {"texture": "<image file, relative to the sheet file's folder>",
//    "frames": {"<frame name>": {"x": 0, "y": 0, "w": 64, "h": 64}, ...}}
#include "Art.h"
#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace artgen {

namespace {

// The number n picks the face colour, the eyes and the mouth by separate remainders. For n = 13
// these are colour 1, eyes 1 (arched) and mouth 3 (a flat line). Eyes and mouth together differ
// for every n from 1 to 24; 24 gives eyes 0 and mouth 0, a pair that 1 to 3 leave free.
void emoji(Canvas& c, double cx, double cy, int n) {
    cairo_t* cr = c.cr();
    const unsigned faces[6] = {0xffd54a, 0xffb347, 0xff8a65, 0x9ccc65, 0x81d4fa, 0xce93d8};
    c.disc(cx, cy, 28);
    c.radial(cx - 8, cy - 10, 36, hex(0xffffff), hex(faces[n % 6]));
    cairo_fill_preserve(cr);
    c.set(hex(0x8a5a00));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    c.set(hex(0x3b2500));
    int eyes = n % 4, mouth = (n / 4) % 6;
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * 10, ey = cy - 6;
        cairo_new_path(cr);
        if (eyes == 0) {
            cairo_arc(cr, ex, ey, 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
        } else if (eyes == 1) {
            // Canvas y grows downward, so angles between pi and 2 pi trace the upper half of a
            // circle: an arch here, and the frown in mouth 1. The smile uses angles below pi for
            // the lower half.
            cairo_arc(cr, ex, ey + 2, 5, M_PI * 1.1, M_PI * 1.9);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        } else if (eyes == 2) {
            cairo_move_to(cr, ex - 5, ey - 3);
            cairo_line_to(cr, ex + 5, ey + 3);
            cairo_move_to(cr, ex + 5, ey - 3);
            cairo_line_to(cr, ex - 5, ey + 3);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, ex, ey, 5, 0, 2 * M_PI);
            c.set(hex(0xffffff));
            cairo_fill_preserve(cr);
            // The dark colour is set again after the white of the eye, because the pupil, the next
            // eye and the mouth all draw with whatever source is left here.
            c.set(hex(0x3b2500));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            c.disc(ex + 1, ey + 1, 2);
            cairo_fill(cr);
        }
    }
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2.5);
    switch (mouth) {
    case 0:
        cairo_arc(cr, cx, cy + 4, 12, 0.15 * M_PI, 0.85 * M_PI);
        cairo_stroke(cr);
        break;
    case 1:
        cairo_arc(cr, cx, cy + 20, 10, 1.2 * M_PI, 1.8 * M_PI);
        cairo_stroke(cr);
        break;
    case 2:
        c.disc(cx, cy + 12, 6);
        cairo_fill(cr);
        break;
    case 3:
        cairo_move_to(cr, cx - 10, cy + 12);
        cairo_line_to(cr, cx + 10, cy + 12);
        cairo_stroke(cr);
        break;
    case 4:
        // Closing the path adds the straight upper lip, and the fill makes an open, laughing
        // mouth.
        cairo_arc(cr, cx, cy + 6, 12, 0, M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    // The remainder by 6 leaves only mouth 5 for this branch.
    default:
        cairo_arc(cr, cx - 5, cy + 12, 5, 0, M_PI);
        cairo_arc(cr, cx + 5, cy + 12, 5, 0, M_PI);
        cairo_stroke(cr);
    }
}

void emojiSheet(const std::filesystem::path& root) {
    const int cell = 64, cols = 6, rows = 4;
    Canvas c(cell * cols, cell * rows);
    nlohmann::json frames = nlohmann::json::object();
    for (int n = 1; n <= cols * rows; ++n) {
        // Frames are numbered from 1 but cells from 0, filled row by row: n = 8 gives 7 % 6 = 1
        // and 7 / 6 = 1, so the cell at x = 64, y = 64.
        int x = ((n - 1) % cols) * cell, y = ((n - 1) / cols) * cell;
        emoji(c, x + cell / 2.0, y + cell / 2.0, n);
        frames["emoji_" + std::to_string(n) + ".png"] = {{"x", x}, {"y", y}, {"w", cell}, {"h", cell}};
    }
    c.save(root, "ui/game_chat/new_moji.png");
    writeJson(root, "ui/game_chat/new_moji.plist", {{"texture", "new_moji.png"}, {"frames", frames}});
}

void spinnerFrame(Canvas& c, double cx, double cy, int phase) {
    for (int k = 0; k < 11; ++k) {
        // Phase turns the whole ring by one dot's step. Eleven dots and eleven phases close the
        // loop: phase 11 equals phase 0, so going on to phase 1 is one more equal step.
        double a = (k + phase) * 2 * M_PI / 11;
        c.disc(cx + std::cos(a) * 30, cy + std::sin(a) * 30, 3 + k * 0.5);
        // The dots grow from radius 3 to 8 and from opacity 0.2 to 1 along the ring, so the last
        // one leads and the others form its tail. The leader reaches 30 + 8 = 38 from the centre,
        // inside the 40 that an 80 pixel frame allows.
        c.set(hex(0xffd54a, 0.2 + 0.8 * k / 10.0));
        cairo_fill(c.cr());
    }
}

void loading(const std::filesystem::path& root) {
    const int size = 80;
    Canvas sheetImg(size * 11, size);
    nlohmann::json frames = nlohmann::json::object();
    for (int f = 1; f <= 11; ++f) {
        Canvas c(size, size);
        spinnerFrame(c, size / 2.0, size / 2.0, f);
        char name[64];
        std::snprintf(name, sizeof name, "loading_%02d.png", f);
        c.save(root, std::string("ui/global/loading/") + name);
        // The same phase is drawn a second time into the strip, so the single files and the
        // sheet's cells show the same pictures under the same names.
        spinnerFrame(sheetImg, (f - 1) * size + size / 2.0, size / 2.0, f);
        frames[name] = {{"x", (f - 1) * size}, {"y", 0}, {"w", size}, {"h", size}};
    }
    sheetImg.save(root, "ui/global/loading.png");
    writeJson(root, "ui/global/loading.plist", {{"texture", "loading.png"}, {"frames", frames}});
}

// The shuffle animation shown between hands: two half decks riffling into one.
void shuffle(const std::filesystem::path& root) {
    for (int f = 1; f <= 12; ++f) {
        Canvas c(160, 110);
        // The sine is 0 at the first and last frame and peaks in the middle, so the halves part by
        // up to about 36 pixels each and come back together.
        double t = (f - 1) / 11.0, spread = std::sin(t * M_PI) * 36;
        for (int k = 0; k < 6; ++k) {
            // Each layer draws its left card and then its right one, 2 pixels above the layer
            // before, so the halves interleave where they overlap.
            for (int side = -1; side <= 1; side += 2) {
                cairo_save(c.cr());
                // The move comes before the rotation so that each card tilts about its own centre,
                // up to 0.35 radians and mirrored by side. The save and restore keep one card's
                // transform from adding to the next.
                cairo_translate(c.cr(), 80 + side * spread, 60 - k * 2);
                cairo_rotate(c.cr(), side * std::sin(t * M_PI) * 0.35);
                c.roundRect(-20, -28, 40, 56, 4);
                c.set(hex(0xffffff));
                cairo_fill_preserve(c.cr());
                c.set(hex(0x777777));
                cairo_set_line_width(c.cr(), 1);
                cairo_stroke(c.cr());
                c.roundRect(-16, -24, 32, 48, 3);
                c.set(hex(0x9c1c26));
                cairo_fill(c.cr());
                cairo_restore(c.cr());
            }
        }
        c.save(root, "game/progress/progress_item_" + std::to_string(f) + ".png");
    }
}

// The gold coin turning about its vertical axis.
void coin(const std::filesystem::path& root) {
    for (int f = 1; f <= 7; ++f) {
        Canvas c(64, 64);
        // The seven frames cover half a turn, and the next step would be |cos(pi)| = 1, the first
        // frame again. The widths run 1, 0.90, 0.62, 0.22, 0.22, 0.62, 0.90. The lower limit keeps
        // the scale above zero, which Cairo cannot invert and treats as an error.
        double sx = std::max(0.08, std::fabs(std::cos((f - 1) * M_PI / 7)));
        cairo_save(c.cr());
        cairo_translate(c.cr(), 32, 32);
        cairo_scale(c.cr(), sx, 1);
        c.disc(0, 0, 28);
        c.radial(-8, -8, 34, hex(0xfff2a8), hex(0xc98a00));
        cairo_fill_preserve(c.cr());
        c.set(hex(0x8a5a00));
        cairo_set_line_width(c.cr(), 2.5);
        cairo_stroke(c.cr());
        // The sign is left out when the coin is nearly edge-on, here in frames 4 and 5, where it
        // would be squeezed to a smear.
        if (sx > 0.4) {
            c.set(hex(0x8a5a00));
            c.text("$", 0, 0, 30);
        }
        cairo_restore(c.cr());
        char name[80];
        std::snprintf(name, sizeof name, "animations/coin/reward_gold_%02d.png", f);
        c.save(root, name);
    }
}

} // namespace

// The helpers share nothing but the root folder, so they can run in any order.
void drawSheetsAndFrames(const std::filesystem::path& root) {
    emojiSheet(root);
    loading(root);
    shuffle(root);
    coin(root);
}

// Writes only descriptions, no pictures: the images named here are drawn elsewhere and must exist
// under these paths. The paths start at the root, unlike the sheet files' textures, which are
// relative to their own folder.
void writeDataFiles(const std::filesystem::path& root) {
    // The win burst: chips thrown up and falling back. Count, speed and texture are set per burst.
    writeJson(root, "game/particle/particle_win.json",
              {{"texture", "game/chip/chip_10.png"},
               {"totalParticles", 40},
               {"duration", 0.5},
               {"life", 0.9},
               {"lifeVar", 0.3},
               {"angle", 90},
               {"angleVar", 60},
               {"speed", 300},
               {"speedVar", 200},
               {"gravity", {0, -900}},
               {"positionVar", {20, 10}},
               {"startSize", 30},
               {"startSizeVar", 6},
               {"endSize", 22},
               {"endSizeVar", 0},
               {"startSpin", 0},
               {"startSpinVar", 180},
               {"endSpin", 0},
               {"endSpinVar", 360},
               {"startColor", {255, 255, 255, 255}},
               {"endColor", {255, 255, 255, 0}},
               {"additive", false}});
    // The sit-down arrow armature: one movement showing the arrow image.
    writeJson(
        root, "game/seat/zuoxia.json",
        {{"armatures",
          {{{"name", "zuoxia"},
            {"size", {60, 50}},
            {"movements",
             {{{"name", "bounce"}, {"duration", 0.8}, {"frames", {"game/seat/sitdown_arrow.png"}}}}}}}}});
}

} // namespace artgen
