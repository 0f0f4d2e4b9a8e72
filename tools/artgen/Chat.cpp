// The chat panel: its send and cancel buttons, the mention button, the input box and its cover, the
// row bubbles, head ring and owner badge, the voice rows' icon and playing frames, the input bar's
// buttons and the dividing line (all below ui/game_chat/).
#include "Art.h"
#include "Canvas.h"

#include <string>

namespace artgen {

namespace {

const std::string kDir = "ui/game_chat/";

// The face of a round button of the bar at the bottom of the panel (64 x 64): a filled disc with a
// thin lighter rim; `pressed` darker. The source is left white for its glyph.
void buttonDisc(Canvas& c, unsigned colour, bool pressed) {
    c.fillDisc(32, 32, 30, hex(colour));
    if (pressed) {
        c.fillDisc(32, 32, 30, hex(0x000000, 0.25));
    }
    c.strokeRing(32, 32, 29, 2, hex(0xffffff, 0.35));
    c.set(hex(0xffffff));
}

// A round button with a white glyph.
void roundButton(const std::filesystem::path& root, const std::string& name, unsigned colour, bool pressed,
                 const std::string& label) {
    Canvas c(64, 64);
    buttonDisc(c, colour, pressed);
    c.text(label, 32, 33, 30);
    c.save(root, kDir + name);
}

// The send button: a filled disc with a white paper plane pointing right; `pressed` darker.
void sendButton(const std::filesystem::path& root, const std::string& name, bool pressed) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    buttonDisc(c, 0x2e9d5b, pressed);
    cairo_move_to(cr, 16, 18);
    cairo_line_to(cr, 50, 32);
    cairo_line_to(cr, 16, 46);
    cairo_line_to(cr, 21, 32);
    cairo_close_path(cr);
    cairo_fill(cr);
    c.save(root, kDir + name);
}

// A speaker with `waves` arcs, facing right (own rows) or left. The outer wave ends 5 points inside
// the picture, so that no wave is cut by its edge.
void voiceIcon(const std::filesystem::path& root, const std::string& name, int waves, bool right) {
    Canvas c(40, 40);
    cairo_t* cr = c.cr();
    if (!right) {
        cairo_translate(cr, 40, 0);
        cairo_scale(cr, -1, 1);
    }
    c.set(hex(0xffffff));
    cairo_rectangle(cr, 3, 15, 5, 10);
    cairo_fill(cr);
    cairo_move_to(cr, 8, 15);
    cairo_line_to(cr, 15, 9);
    cairo_line_to(cr, 15, 31);
    cairo_line_to(cr, 8, 25);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    for (int w = 1; w <= waves; ++w) {
        cairo_arc(cr, 15, 20, 6.0 * w, -0.8, 0.8);
        cairo_stroke(cr);
    }
    c.save(root, kDir + name);
}

// A bubble with its tail at the top corner next to the head; nine-slice friendly (24-point caps).
void bubble(const std::filesystem::path& root, const std::string& name, bool right, unsigned colour) {
    Canvas c(96, 80);
    cairo_t* cr = c.cr();
    c.fillRoundRect(right ? 2 : 10, 2, 84, 76, 14, hex(colour));
    if (right) {
        cairo_move_to(cr, 84, 12);
        cairo_line_to(cr, 95, 16);
        cairo_line_to(cr, 84, 24);
    } else {
        cairo_move_to(cr, 12, 12);
        cairo_line_to(cr, 1, 16);
        cairo_line_to(cr, 12, 24);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    c.save(root, kDir + name);
}

} // namespace

void drawChat(const std::filesystem::path& root) {
    sendButton(root, "btn_send.png", false);
    sendButton(root, "btn_send_press.png", true);
    roundButton(root, "btn_cancel.png", 0x9a3b3b, false, "x");
    roundButton(root, "btn_cancel_press.png", 0x9a3b3b, true, "x");
    roundButton(root, "btn_ante.png", 0x3b6ea8, false, "@");
    roundButton(root, "btn_ante_press.png", 0x3b6ea8, true, "@");
    roundButton(root, "btn_back.png", 0x55606e, false, "<");
    roundButton(root, "btn_delete.png", 0x55606e, false, "-");

    flatBar(root, kDir + "input_bg.png", 48, 48, 1, 12, hex(0xffffff));
    // Over the input box of a player who may not chat: greys it out.
    flatBar(root, kDir + "cover.png", 16, 16, 0, 4, hex(0x000000, 0.35));
    {
        Canvas c(8, 2);
        c.set(hex(0x3a4656));
        cairo_paint(c.cr());
        c.save(root, kDir + "line.png");
    }
    {
        Canvas c(80, 80);
        c.strokeRing(40, 40, 37, 5, hex(0xd9b45a));
        c.save(root, kDir + "head_bg.png");
    }
    {
        // The room owner's badge: a small gold crown on a dark disc.
        Canvas c(32, 32);
        cairo_t* cr = c.cr();
        c.fillDisc(16, 16, 15, hex(0x1b2230));
        c.strokeRing(16, 16, 14.5, 1.5, hex(0xf2c14e));
        c.set(hex(0xf2c14e));
        cairo_move_to(cr, 7, 22);
        cairo_line_to(cr, 8, 11);
        cairo_line_to(cr, 12.5, 16);
        cairo_line_to(cr, 16, 8);
        cairo_line_to(cr, 19.5, 16);
        cairo_line_to(cr, 24, 11);
        cairo_line_to(cr, 25, 22);
        cairo_close_path(cr);
        cairo_fill(cr);
        c.save(root, kDir + "house_master.png");
    }
    bubble(root, "bubble_right.png", true, 0x4f9d69);
    bubble(root, "bubble_left.png", false, 0x3c4a5e);
    for (int n = 1; n <= 3; ++n) {
        voiceIcon(root, "voice_right_" + std::to_string(n) + ".png", n, true);
        voiceIcon(root, "voice_left_" + std::to_string(n) + ".png", n, false);
    }
}

} // namespace artgen
