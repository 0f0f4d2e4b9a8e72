// Chip images "game/chip/chip_<n>.png" for the image numbers 1 (denomination 1) to 10 (50000), the
// orange fallback chip, and the translucent amount pill "game/chip/gold_bg.png".
#include "Art.h"
#include "Canvas.h"

#include <cmath>

namespace artgen {

namespace {

constexpr int kChipW = 44;
constexpr int kChipH = 32;

// A chip seen from slightly above: a thick ellipse with dashes on its rim and its value on top.
void chip(Canvas& c, const Rgba& body, const Rgba& dash, const char* label) {
    cairo_t* cr = c.cr();
    const double cx = kChipW / 2.0, rx = 20.5, ry = 12, top = 13, thick = 6;
    // Side band.
    cairo_save(cr);
    cairo_translate(cr, cx, top + thick);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_line_to(cr, cx - rx, top);
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_close_path(cr);
    c.set({body.r * 0.7, body.g * 0.7, body.b * 0.7, 1});
    cairo_fill(cr);
    // Top face.
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    c.set(body);
    cairo_fill(cr);
    // Rim dashes on the top face and the band.
    c.set(dash);
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + M_PI / 8;
        double x = cx + std::cos(a) * rx * 0.86, y = top + std::sin(a) * ry * 0.86;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + M_PI / 2);
        cairo_rectangle(cr, -2.5, -1.5, 5, 3);
        cairo_restore(cr);
        cairo_fill(cr);
        if (std::sin(a) > 0.2) {
            cairo_rectangle(cr, x - 2, y + 1.5, 4, thick - 1);
            cairo_fill(cr);
        }
    }
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rx * 0.62, ry * 0.62);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    c.set(hex(0xffffff, 0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    c.set(hex(0xffffff));
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, 1.0, 0.62);
    c.text(label, 0, 0, 11);
    cairo_restore(cr);
}

} // namespace

void drawChips(const std::filesystem::path& root) {
    struct Denom {
        const char* label;
        unsigned body, dash;
    };
    // Image number n (1..10) is the denomination of index 11 - n: 1, 5, 10, 50, 100, ... 50000.
    const Denom denoms[10] = {{"1", 0x8d949c, 0xffffff},   {"5", 0xc4262e, 0xffffff},
                              {"10", 0x2156b8, 0xffffff},  {"50", 0x1f8a43, 0xffffff},
                              {"100", 0x25272b, 0xe8c547}, {"500", 0x7b2fa6, 0xffffff},
                              {"1K", 0xd9a320, 0x5a3b00},  {"5K", 0xe2641c, 0xffffff},
                              {"10K", 0x14958f, 0xfff2a8}, {"50K", 0x8a1538, 0xf2d36b}};
    for (int n = 1; n <= 10; ++n) {
        Canvas c(kChipW, kChipH);
        chip(c, hex(denoms[n - 1].body), hex(denoms[n - 1].dash), denoms[n - 1].label);
        c.save(root, "game/chip/chip_" + std::to_string(n) + ".png");
    }
    Canvas orange(kChipW, kChipH);
    chip(orange, hex(0xf08a1c), hex(0xffffff), "");
    orange.save(root, "game/chip/chip_orange.png");

    // Narrow, so that the stacks stretch it for any amount of three digits or more and their label
    // then starts right of the chips.
    Canvas pill(80, 34);
    pill.roundRect(1, 1, 78, 32, 16);
    pill.set(hex(0x000000));
    cairo_fill(pill.cr());
    pill.save(root, "game/chip/gold_bg.png");
}

} // namespace artgen
