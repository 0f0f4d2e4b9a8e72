// SpecialStyle: the hand celebration effects over the community cards (four of a kind, full house,
// straight flush, royal flush): a title image over the row and decorations on the cards, popping in
// one after the other with a sound. The table view makes one with itself; nothing in the system starts
// an effect. Its nodes go on the given parent and remove themselves. It registers no push events and never
// writes the model itself. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <map>
#include <memory>
#include <string>

namespace table {

class Card;

class SpecialStyle {
public:
    static constexpr const char* TAG = "SpecialStyle";
    // The tag of the title node.
    static constexpr int _SPECIAL_CHARACTER_TAG = 20150702;
    // The words that pick the effect (keys JG, HL, HJ, THS, HJTHS and six plain words).
    static const std::map<std::string, std::string>& _SPECIAL_STYLE();

    // Plays the effect of the hand type (0 high card to 9 royal flush) over the cards ("card1" to
    // "card5", as the community-card row gives them); `game` is kept and not used.
    void showSpecialStyle(int handType, const std::map<std::string, std::shared_ptr<Card>>& cards,
                          const std::shared_ptr<eng::Node>& parent, bool ownHand, int game = 0);
};

} // namespace table
