// The table's voice recording overlay: the record look (microphone, room for the level and the
// seconds counter), the cancel look (a crossed microphone) and the too-short look, 220 x 220 each, and
// the four level frames that the record look animates.
#include "Art.h"
#include "Canvas.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr int kSide = 220;

Canvas& panel(Canvas& c) {
    c.roundRect(4, 4, kSide - 8, kSide - 8, 24);
    c.set(hex(0x101418, 0.82));
    cairo_fill(c.cr());
    return c;
}

void microphone(Canvas& c, double cx, double cy, const Rgba& colour) {
    c.roundRect(cx - 18, cy - 52, 36, 66, 18);
    c.set(colour);
    cairo_fill(c.cr());
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), cx, cy - 4, 30, 0, M_PI);
    cairo_move_to(c.cr(), cx, cy + 26);
    cairo_line_to(c.cr(), cx, cy + 46);
    cairo_move_to(c.cr(), cx - 20, cy + 46);
    cairo_line_to(c.cr(), cx + 20, cy + 46);
    cairo_set_line_width(c.cr(), 6);
    cairo_stroke(c.cr());
}

} // namespace

void drawRecordOverlay(const std::filesystem::path& root) {
    Canvas record(kSide, kSide);
    panel(record);
    microphone(record, 140, 100, hex(0xffffff));
    record.save(root, "game/record/record_bg.png");

    Canvas cancel(kSide, kSide);
    panel(cancel);
    microphone(cancel, 110, 100, hex(0x9aa4ad));
    cancel.set(hex(0xe5484d));
    cairo_set_line_width(cancel.cr(), 10);
    cairo_move_to(cancel.cr(), 50, 40);
    cairo_line_to(cancel.cr(), 170, 170);
    cairo_stroke(cancel.cr());
    cancel.save(root, "game/record/record_bg2.png");

    Canvas tooShort(kSide, kSide);
    panel(tooShort);
    tooShort.disc(110, 100, 48);
    tooShort.set(hex(0xf5a623));
    cairo_fill(tooShort.cr());
    tooShort.set(hex(0x101418));
    tooShort.text("!", 110, 100, 64);
    tooShort.save(root, "game/record/record_bg3.png");

    // Level frames: 1 to 4 bars lit, rising to the right.
    for (int level = 1; level <= 4; ++level) {
        Canvas bars(60, 100);
        for (int b = 0; b < 4; ++b) {
            const double h = 20 + 20 * b;
            bars.roundRect(4 + b * 14, 96 - h, 10, h, 3);
            bars.set(b < level ? hex(0x3ddc84) : hex(0x3a434b));
            cairo_fill(bars.cr());
        }
        bars.save(root, "game/record/voice_" + std::to_string(level) + ".png");
    }
}

} // namespace artgen
