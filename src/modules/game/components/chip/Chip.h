// Chip: a chip stack, an amount drawn as at most five chip sprites with a label. Every bet pile, every
// pot heap and the insurance payout's stack are Chips. Its split of an amount (getHeapTable: the
// denominations 50000 ... 1 taken greedily from the largest; when five chips do not reach the amount,
// each takes floor(amount / 5), the first also the remainder) always adds up to the amount, and every
// chip flight of the table moves such a split, adding or removing each sprite's value where it
// lands. Object and node are one; `show` and `hide` do nothing, visibility follows showContent and
// hideContent. Amounts are 64-bit; an amount of 0 or less hides the stack, and one beyond MAX_AMOUNT
// (a server fault) draws nothing, keeps 0 and logs one line. Reads no model.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Label;
class Sprite;
} // namespace eng

namespace table {

class Chip : public eng::Node {
public:
    static constexpr const char* TAG = "Chip";
    static constexpr int MAX_CHIPS = 5;
    static constexpr float chipOffsetY = 4;
    static constexpr int64_t MAX_AMOUNT = 1'000'000'000'000'000; // more chips than any table holds
    static constexpr int LABEL_TAG = 135;
    static constexpr int BG_TAG = 136;
    static constexpr int LABEL_Z = 3;
    static constexpr int HEAP_Z = 2;
    static constexpr int BG_Z = 1;
    static constexpr int BG_OPACITY = 100;
    static constexpr float LABEL_FONT_SIZE = 24;
    // The name of the node holding the stack's chip pictures (what the play driver's checks look for).
    static constexpr const char* STACK_NAME = "chips";

    struct Options {
        bool bolHasBg = false;
        bool bolHideText = false;
        int direction = 1; // where the label sits (1 below the chips, ...)
    };
    // One sprite of a split with the value it carries.
    struct HeapChip {
        std::shared_ptr<eng::Sprite> sprite;
        int64_t value = 0;
    };
    struct HeapTable {
        std::vector<HeapChip> chips; // largest first
        int64_t amount = 0;
    };
    struct ParValue {
        std::string image;
        int particles = 0;
        float speed = 0;
    };

    static std::shared_ptr<Chip> create();
    static std::shared_ptr<Chip> create(const Options& options);

    // Adds `number` to the amount (hidden at 0 or below, amount 0 then).
    void update(int64_t number);
    // Sets the amount to 0, then update.
    void updateTo(int64_t number);
    void showContent();
    void hideContent();
    int64_t getNumber() const { return number; }
    HeapTable getHeapTable(int64_t amount) const;
    // A new node holding the split's sprites stacked.
    std::shared_ptr<eng::Node> getHeap(int64_t amount) const;
    // Where a chip sprite covers the top chip (in the stack's parent): the start of chip flights.
    eng::Vec2 getTopCenterPosition() const;
    // Where the n-th chip from the bottom sits: the end of chip flights into a pile.
    eng::Vec2 getNCenterPosition(int n) const;
    // The largest denomination not above the amount (its image, particle count and speed).
    static ParValue getMaxParValueImage(int64_t amount);
    float getMaxWidth() const;
    void show() {}
    void hide() {}
    // The size of the largest denomination's image (every chip sprite's place in a stack).
    static float CHIP_WIDTH();
    static float CHIP_HEIGHT();
    // The chip image of denomination index 1 (50000) to 10 (1).
    static std::string chipImage(int index);
    const std::shared_ptr<eng::Label>& getLabel() const { return label_; }
    const std::shared_ptr<eng::Sprite>& getBackground() const { return background_; }
    const std::shared_ptr<eng::Node>& getHeapNode() const { return heap; }

private:
    void placeLabel();
    void refitBackground();
    Options options_;
    int64_t number = 0;
    std::shared_ptr<eng::Node> heap;
    std::shared_ptr<eng::Label> label_;
    std::shared_ptr<eng::Sprite> background_;
};

} // namespace table
