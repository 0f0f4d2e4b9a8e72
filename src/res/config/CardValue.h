// CardValue: the one integer that stands for a card on the wire, in the desk model and in every card
// widget, shared by client and server. rank = value / 4 + 1, from 2 to 14 for a deck card, 14 being
// the ace; suit = value % 4: 0 hearts, 1 spades, 2 clubs, 3 diamonds. The deck holds 4 to 55; -1 (or
// no value) is a face-down card. Images are keyed "poker_" + suit letter + the rank in two digits,
// "01" (ace) to "13" (king): the ace is drawn and named as rank 1, so 0 to 3 also show that suit's
// ace. Values outside 0 to 55 have no image. Header-only, no state; safe on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace CardValue {

inline constexpr int kFaceDown = -1;
inline constexpr int kFirstCard = 4;
inline constexpr int kLastCard = 55;
// A wire value that fits no int (a server fault): drawn as the back like any value without image.
inline constexpr int kNoCard = std::numeric_limits<int>::min();
// The image key's suit letters by suit.
inline constexpr std::array<char, 4> kSuitLetters = {'r', 'h', 'm', 'f'};

constexpr int rank(int value) {
    return value / 4 + 1;
}
constexpr int suit(int value) {
    return value % 4;
}
constexpr int make(int rank, int suit) {
    return (rank - 1) * 4 + suit;
}
// A card of the deck (2 to ace of the four suits).
constexpr bool isDeckCard(int value) {
    return value >= kFirstCard && value <= kLastCard;
}
// A value that names an image (0 to 55); any other is drawn as the back.
constexpr bool hasImage(int value) {
    return value >= 0 && value <= kLastCard;
}
// The rank as the image key and the card's name write it: the ace (14) is 1.
constexpr int imageRank(int value) {
    return rank(value) == 14 ? 1 : rank(value);
}
// A 64-bit wire or model value as an int; kNoCard when it does not fit.
constexpr int fromWire(int64_t value) {
    return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()
               ? kNoCard
               : static_cast<int>(value);
}
// "poker_" + suit letter + two-digit rank for a value with an image; "" for any other.
inline std::string imageKey(int value) {
    if (!hasImage(value)) {
        return {};
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "poker_%c%02d", kSuitLetters[static_cast<std::size_t>(suit(value))],
                  imageRank(value));
    return buf;
}

} // namespace CardValue
