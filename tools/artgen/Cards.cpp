// Card faces "poker_<suit letter><rank>", the back "res002", the frame-flip frames "res003".."res007"
// and their show-card twins "showcard_res002".."showcard_res007".
#include "Art.h"
#include "Canvas.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace artgen {

namespace {

// Indexed by the suit numbers of Canvas::suit, so the order of both must stay in step.
const char kSuitLetter[4] = {'r', 'h', 'm', 'f'};
// The blank first entry lets the rank serve directly as the index: 1 is the ace and 13 the king.
const char* const kRankText[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

Rgba suitColour(int suit) {
    return (suit == 0 || suit == 3) ? hex(0xd0202a) : hex(0x16181c);
}

void cardBase(Canvas& c, const Rgba& fill, const Rgba& edge) {
    // With the 2 wide stroke centred on an outline inset by 1.5, the edge covers 0.5 to 2.5 and is
    // not cut off by the canvas border.
    c.roundRect(1.5, 1.5, kCardW - 3, kCardH - 3, 10);
    c.set(fill);
    cairo_fill_preserve(c.cr());
    c.set(edge);
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
}

void corner(Canvas& c, int suit, int rank) {
    c.set(suitColour(suit));
    // The only two-character rank gets a smaller size to fit the same corner.
    c.text(kRankText[rank], 19, 20, rank == 10 ? 22 : 26);
    c.suit(suit, 19, 45, 18);
}

// Standard pip places as (column, row): column 0..2 left/middle/right, row as a fraction of the height.
std::vector<std::pair<int, double>> pips(int rank) {
    const double t = 0.2, b = 0.8, m = 0.5, q1 = 0.4, q2 = 0.6;
    switch (rank) {
    case 2:
        return {{1, t}, {1, b}};
    case 3:
        return {{1, t}, {1, m}, {1, b}};
    case 4:
        return {{0, t}, {2, t}, {0, b}, {2, b}};
    case 5:
        return {{0, t}, {2, t}, {1, m}, {0, b}, {2, b}};
    case 6:
        return {{0, t}, {2, t}, {0, m}, {2, m}, {0, b}, {2, b}};
    case 7:
        return {{0, t}, {2, t}, {1, 0.35}, {0, m}, {2, m}, {0, b}, {2, b}};
    case 8:
        return {{0, t}, {2, t}, {1, 0.35}, {0, m}, {2, m}, {1, 0.65}, {0, b}, {2, b}};
    case 9:
        return {{0, t}, {2, t}, {0, q1}, {2, q1}, {1, m}, {0, q2}, {2, q2}, {0, b}, {2, b}};
    case 10:
        return {{0, t}, {2, t}, {1, 0.3}, {0, q1}, {2, q1}, {0, q2}, {2, q2}, {1, 0.7}, {0, b}, {2, b}};
    default:
        // The ace and the court cards have no pip layout; face() draws those itself.
        return {};
    }
}

void face(Canvas& c, int suit, int rank) {
    cardBase(c, hex(0xfbfaf5), hex(0x9a9a9a));
    corner(c, suit, rank);
    // The lower corner is the upper one turned half round.
    cairo_save(c.cr());
    // Together with the half turn this maps (x, y) to (120 - x, 168 - y), so the rank at (19, 20)
    // lands at (101, 148).
    cairo_translate(c.cr(), kCardW, kCardH);
    cairo_rotate(c.cr(), M_PI);
    corner(c, suit, rank);
    cairo_restore(c.cr());

    c.set(suitColour(suit));
    if (rank == 1) {
        c.suit(suit, kCardW / 2.0, kCardH / 2.0, 62);
    } else if (rank >= 11) {
        // Court cards show a framed panel with a large letter above a suit symbol in place of a
        // portrait.
        c.roundRect(32, 30, kCardW - 64, kCardH - 60, 6);
        c.set(suit == 0 || suit == 3 ? hex(0xf6dede) : hex(0xdfe4ee));
        cairo_fill_preserve(c.cr());
        c.set(hex(0xc9a13b));
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
        c.set(suitColour(suit));
        c.text(kRankText[rank], kCardW / 2.0, kCardH / 2.0 - 12, 48);
        c.suit(suit, kCardW / 2.0, kCardH / 2.0 + 30, 26);
    } else {
        const double cols[3] = {40, kCardW / 2.0, kCardW - 40};
        for (auto [col, row] : pips(rank)) {
            // Rows are scaled into the height left by 14 at top and bottom: 0.2 gives 14 + 0.2 *
            // 140 = 42, and 0.8 gives 126.
            double y = 14 + row * (kCardH - 28);
            cairo_save(c.cr());
            cairo_translate(c.cr(), cols[col], y);
            // Pips below the middle stand on their heads; those exactly at 0.5 stay upright.
            if (row > 0.5)
                cairo_rotate(c.cr(), M_PI);
            // Drawn at the origin because the translation has already moved it to the pip's place,
            // which also makes the turn happen about the pip's own centre.
            c.suit(suit, 0, 0, 24);
            cairo_restore(c.cr());
        }
    }
}

void back(Canvas& c, const Rgba& base, const Rgba& line) {
    cardBase(c, hex(0xffffff), hex(0x8a8a8a));
    c.roundRect(8, 8, kCardW - 16, kCardH - 16, 6);
    c.set(base);
    cairo_fill_preserve(c.cr());
    cairo_save(c.cr());
    // Limits the lattice to the inner panel and uses up its path, so the lines below begin with an
    // empty one. The restore afterwards lifts the clip for the disc.
    cairo_clip(c.cr());
    c.set(line);
    cairo_set_line_width(c.cr(), 1.6);
    // Starts a full card height left of the edge because each line also runs that far sideways;
    // starting at 0 would leave the lower left without its falling diagonals.
    for (int k = -kCardH; k < kCardW + kCardH; k += 12) {
        cairo_move_to(c.cr(), k, 0);
        cairo_line_to(c.cr(), k + kCardH, kCardH);
        cairo_move_to(c.cr(), k + kCardH, 0);
        cairo_line_to(c.cr(), k, kCardH);
    }
    cairo_stroke(c.cr());
    cairo_restore(c.cr());
    c.disc(kCardW / 2.0, kCardH / 2.0, 22);
    c.set(hex(0xffffff, 0.9));
    cairo_fill(c.cr());
    c.set(base);
    c.suit(1, kCardW / 2.0, kCardH / 2.0, 26);
}

// One flip frame: the back (or a blank face) squashed horizontally about the card's centre.
void flipFrame(Canvas& out, double squash, bool showBack, const Rgba& base, const Rgba& line) {
    Canvas full(kCardW, kCardH);
    if (showBack)
        back(full, base, line);
    else
        cardBase(full, hex(0xfbfaf5), hex(0x9a9a9a));
    cairo_t* cr = out.cr();
    cairo_translate(cr, kCardW / 2.0, 0);
    // The floor keeps the scale above zero, which cairo could not invert. Between the two
    // translations, x becomes 60 + squash * (x - 60), so 0.4 puts the card's sides at 36 and 84.
    cairo_scale(cr, std::max(squash, 0.04), 1.0);
    cairo_translate(cr, -kCardW / 2.0, 0);
    // Must follow the transform, since cairo fixes a source to the user space in force when it is
    // set. The transform stays on the output canvas afterwards.
    cairo_set_source_surface(cr, full.surface(), 0, 0);
    cairo_paint(cr);
}

} // namespace

void drawCards(const std::filesystem::path& root) {
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            Canvas c(kCardW, kCardH);
            face(c, suit, rank);
            char name[64];
            // The rank is padded to two digits: suit 0 with rank 1 gives poker_r01.png.
            std::snprintf(name, sizeof name, "game/poker/poker_%c%02d.png", kSuitLetter[suit], rank);
            c.save(root, name);
        }

    struct Set {
        const char* prefix;
        Rgba base, line;
    };
    const Set sets[2] = {{"game/poker/res00", hex(0x9c1c26), hex(0xc9525a)},
                         {"game/poker/showcard_res00", hex(0x1d3f8a), hex(0xd4b04a)}};
    // Frame k of the flip: the back narrows, shows its edge, then a blank face widens.
    const double squash[6] = {1.0, 0.72, 0.4, 0.06, 0.4, 0.75};
    for (const Set& s : sets)
        for (int k = 2; k <= 7; ++k) {
            Canvas c(kCardW, kCardH);
            if (k == 2)
                back(c, s.base, s.line);
            else
                flipFrame(c, squash[k - 2], k <= 5, s.base, s.line);
            c.save(root, std::string(s.prefix) + std::to_string(k) + ".png");
        }
}

} // namespace artgen
