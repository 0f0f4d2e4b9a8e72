// SpecialStyle: the hand celebration effects over the community cards (four of a kind, full house,
// straight flush, royal flush): a title image over the row and decorations hung on the cards, popping
// in one after the other with a sound. The table view makes one with itself; nothing in the system
// starts an effect. The effect is chosen by the words of `_SPECIAL_STYLE` in the hand's name
// (GameTxt string008): "金刚" four of a kind, "葫芦" full house, "同花顺" a straight flush, royal when
// the name also holds "皇家"; a name with none of them plays nothing. The title goes on the given parent
// (tag _SPECIAL_CHARACTER_TAG, z 1000), the decorations on the cards; 4 s after the start the title is
// removed and every passed card loses all its children (also when no effect matched), by an action on
// the parent. For the player's own hand SHARE_HIDE {} is raised once as the effect starts. Frame-loop
// thread only.
#pragma once

#include "engine/core/Node.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace table {

class Card;

class SpecialStyle {
public:
    static constexpr const char* TAG = "SpecialStyle";
    // The tag of the title node.
    static constexpr int _SPECIAL_CHARACTER_TAG = 20150702;
    static constexpr int TITLE_Z = 1000;
    static constexpr float CLEAR_AFTER = 4;
    // The words that pick the effect (keys JG, HL, HJ, THS, HJTHS and six plain words).
    static const std::map<std::string, std::string>& _SPECIAL_STYLE();

    // Plays the effect of the hand type (0 high card to 9 royal flush) over the cards ("card1" to
    // "card5", as the community-card row gives them); `game` is kept and not used.
    void showSpecialStyle(std::optional<int> handType,
                          const std::map<std::string, std::shared_ptr<Card>>& cards,
                          const std::shared_ptr<eng::Node>& parent, bool ownHand, int game = 0);

    // The cards' places of the last call, from left to right.
    struct Place {
        float x = 0, y = 0;
        int z = 0;
    };
    const std::vector<Place>& places() const { return places_; }

private:
    void fourOfAKind(const std::shared_ptr<eng::Node>& title,
                     const std::vector<std::shared_ptr<Card>>& cards);
    void fullHouse(const std::shared_ptr<eng::Node>& title, const std::vector<std::shared_ptr<Card>>& cards);
    void flush(const std::shared_ptr<eng::Node>& title, const std::vector<std::shared_ptr<Card>>& cards,
               bool royal);
    std::shared_ptr<eng::Node> decoration(const std::shared_ptr<Card>& card, const char* key, float dx,
                                          float dy, float rotation = 0, float scale = 0.01f);

    std::vector<Place> places_;
    eng::Size cardSize_;
    int game_ = 0;
};

} // namespace table
