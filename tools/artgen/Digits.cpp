// Char-map digit sheets: one row of fixed-size glyphs for the characters from '.' upward
// (". / 0 1 2 3 4 5 6 7 8 9 :"), so a label maps character c to glyph c - '.'. The first glyph of
// the win sheet draws a "+" and that of the loss sheet a "-", as the amounts are written "." + n.
#include "Art.h"
#include "Canvas.h"

#include <string>

namespace artgen {

namespace {

void sheet(const std::filesystem::path& root, const std::string& rel, int gw, int gh, const char* first,
           const Rgba& fill, const Rgba& edge) {
    const char* glyphs[13] = {first, "/", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":"};
    Canvas c(gw * 13, gh);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 13; ++k) {
        double cx = gw * k + gw / 2.0, cy = gh / 2.0, size = gh * 0.95;
        cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, glyphs[k], &ext);
        cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
        cairo_text_path(cr, glyphs[k]);
        c.set(edge);
        cairo_set_line_width(cr, gh / 10.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        c.set(fill);
        cairo_fill(cr);
    }
    c.save(root, rel);
}

} // namespace

void drawDigitSheets(const std::filesystem::path& root) {
    // The win sheet is white so the label's colour tints it; the loss sheet keeps its own colour.
    sheet(root, "game/font/win_font.png", 17, 25, "+", hex(0xffffff), hex(0x5a3b00, 0.8));
    sheet(root, "game/font/fail_font.png", 17, 25, "-", hex(0xb9c6d8), hex(0x1b2230, 0.8));
    sheet(root, "game/font/win_font_big.png", 43, 63, "+", hex(0xffffff), hex(0x5a3b00, 0.8));
    sheet(root, "game/font/number_font.png", 27, 42, ".", hex(0xffffff), hex(0x000000, 0.6));
    // The speech popup's seconds counter.
    sheet(root, "ui/stt/numbers.png", 28, 47, ".", hex(0xffffff), hex(0x10161f, 0.6));
}

} // namespace artgen
