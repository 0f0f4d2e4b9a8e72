/*
 * Draws an amount as a small pile of chips with a label and an optional pill behind it. create
 * builds the three children; update and updateTo then change the amount, replace the pile by a new
 * node from getHeap and fit label and pill to the new text. getHeapTable splits an amount into
 * sprites with values, both for the pile and for chips that callers send flying.
 */
#include "modules/game/components/chip/Chip.h"

#include "common/Util.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "framework/Ko.h"
#include "res/GameRes.h"

#include <algorithm>
#include <array>

namespace table {

namespace {
struct Denomination {
    int64_t value;
    int particles;
    float speed;
};
// Index 1 (largest) to 10; the image number of index k is 11 - k.
constexpr std::array<Denomination, 10> kDenominations = {{{50000, 40, 320},
                                                          {10000, 40, 320},
                                                          {5000, 32, 300},
                                                          {1000, 24, 280},
                                                          {500, 18, 280},
                                                          {100, 12, 260},
                                                          {50, 8, 260},
                                                          {10, 8, 230},
                                                          {5, 8, 230},
                                                          {1, 8, 230}}};
constexpr int kFallbackParticles = 3;
constexpr float kFallbackSpeed = 1;
constexpr float kLabelGap = 20;       // direction 2: the label's right edge left of the chips
constexpr float kPillLabelX = 40;     // other directions: the label's centre on the pill, at the least
constexpr float kPillLabelInset = 18; // directions 1 and 3: a stretched pill's label starts here
// A pot's amount begins this far right of its chips and its pill ends this far right of the amount:
// our chip art is wider than a pill's fixed offsets allow for, so both follow the chips' width.
constexpr float kPillChipGap = 4;
constexpr float kPillEnd = 8;
} // namespace

std::string Chip::chipImage(int index) {
    return GameRes::path("img_oxa_chip_icon", 11 - index);
}

float Chip::CHIP_WIDTH() {
    return static_cast<float>(eng::TextureCache::getInstance().addImage(chipImage(1))->width());
}

float Chip::CHIP_HEIGHT() {
    return static_cast<float>(eng::TextureCache::getInstance().addImage(chipImage(1))->height());
}

std::shared_ptr<Chip> Chip::create() {
    return create(Options{});
}

std::shared_ptr<Chip> Chip::create(const Options& options) {
    auto chip = std::make_shared<Chip>();
    chip->options_ = options;
    // The pile is made before placeLabel runs, which reads its width. It shows one chip although
    // the amount is still 0, until the first update replaces it.
    chip->heap = chip->getHeap(1);
    chip->heap->setName(STACK_NAME);
    chip->addChild(chip->heap, HEAP_Z);
    chip->label_ = eng::Label::createWithTTF("", GameRes::path("font1"), LABEL_FONT_SIZE);
    chip->label_->setTextColor(eng::Color4B::WHITE);
    chip->label_->setVisible(!options.bolHideText);
    chip->addChild(chip->label_, LABEL_Z, LABEL_TAG);
    chip->background_ = eng::Sprite::create(GameRes::path("img_gold_bg"));
    chip->background_->setOpacity(BG_OPACITY);
    chip->background_->setVisible(options.bolHasBg && !options.bolHideText);
    chip->addChild(chip->background_, BG_Z, BG_TAG);
    chip->placeLabel();
    return chip;
}

void Chip::placeLabel() {
    const float stackWidth = heap->getContentSize().width;
    if (options_.direction == 1) {
        label_->setAnchorPoint({0.5f, 1});
        label_->setPosition(0, 0);
        background_->setAnchorPoint({0.5f, 1});
        background_->setPosition(0, 0);
    } else if (options_.direction == 2) {
        label_->setAnchorPoint({1, 0});
        label_->setPosition(-kLabelGap, 0);
        background_->setAnchorPoint({1, 0});
        background_->setPosition(stackWidth / 2, 0);
    } else {
        background_->setAnchorPoint({0, 0});
        background_->setPosition(-stackWidth / 2, 0);
        label_->setAnchorPoint({0.5f, 0.5f});
        label_->setPosition(kPillLabelX, background_->getContentSize().height / 2);
    }
}

// The pill only ever grows: after a large amount it keeps its stretched width for smaller ones.
// The content size leaves the scale out, so the scale is multiplied in before each comparison.
void Chip::refitBackground() {
    if (!background_->isVisible()) {
        return;
    }
    const float labelWidth = label_->getContentSize().width;
    const float bgWidth = background_->getContentSize().width;
    if (options_.direction == 1 || options_.direction == 3) {
        if (bgWidth > 0 && bgWidth * background_->getScaleX() < labelWidth) {
            background_->setScaleX(labelWidth / bgWidth);
            label_->setAnchorPoint({0.5f, 0.5f});
            label_->setPosition(kPillLabelInset + labelWidth / 2, background_->getContentSize().height / 2);
        }
        return;
    }
    // The amount starts right of the chips, never over them; the pill grows to hold it.
    const float halfStack = heap->getContentSize().width / 2;
    const float start = halfStack + kPillChipGap;
    // The pill begins half a pile left of the origin, hence the extra halfStack. With chips 40
    // wide and a label of 60, start is 24 and needed is 20 + 24 + 60 + 8 = 112: the pill runs from
    // -20 to 92 and the label, centred at 54, from 24 to 84.
    const float needed = halfStack + start + labelWidth + kPillEnd;
    if (bgWidth > 0 && bgWidth * background_->getScaleX() < needed) {
        background_->setScaleX(needed / bgWidth);
    }
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setPosition(std::max(kPillLabelX, start + labelWidth / 2),
                        background_->getContentSize().height / 2);
}

void Chip::update(int64_t add) {
    // The bounds on add are tested first, so the sum in the last test cannot overflow: number
    // stays between 0 and MAX_AMOUNT, and add is at most MAX_AMOUNT by then.
    if (add > MAX_AMOUNT || add < -MAX_AMOUNT || number + add > MAX_AMOUNT) {
        logw("chip stack asked for " + std::to_string(add) + " more than " + std::to_string(number) +
                 ": beyond any table, drawn empty",
             TAG);
        number = 0;
        setVisible(false);
    } else {
        number += add;
        if (number <= 0) {
            number = 0;
            setVisible(false);
        } else {
            setVisible(true);
        }
    }
    // Each update makes a new pile node, so a pointer taken earlier from getHeapNode no longer
    // refers to the one on show. Only the position is carried over; any other change made to the
    // old node is lost.
    const eng::Vec2 at = heap->getPosition();
    heap->removeFromParent();
    heap = getHeap(number);
    heap->setName(STACK_NAME);
    heap->setPosition(at);
    addChild(heap, HEAP_Z);
    // The text is set before the refit, which measures the label. The cast to double is exact,
    // because MAX_AMOUNT lies below 2^53.
    label_->setString(Util::dotNumber(static_cast<double>(number)));
    refitBackground();
}

void Chip::updateTo(int64_t n) {
    number = 0;
    update(n);
}

void Chip::showContent() {
    if (number > 0) {
        setVisible(true);
    }
}

// This also drops the amount, so showContent does nothing until an update brings one back. To hide
// the stack and keep its amount, use setVisible(false).
void Chip::hideContent() {
    setVisible(false);
    number = 0;
}

Chip::HeapTable Chip::getHeapTable(int64_t amount) const {
    HeapTable table{{}, amount};
    if (amount <= 0) {
        return table;
    }
    std::vector<int> picks;
    int64_t rest = amount;
    std::size_t k = 0;
    while (rest > 0 && k < kDenominations.size() && static_cast<int>(picks.size()) < MAX_CHIPS) {
        if (kDenominations[k].value <= rest) {
            picks.push_back(static_cast<int>(k) + 1);
            rest -= kDenominations[k].value;
        } else {
            ++k;
        }
    }
    // A rest can remain only when all MAX_CHIPS picks are used, since the denomination 1 takes any
    // smaller rest. Dividing by MAX_CHIPS therefore matches the number of sprites exactly.
    const bool respread = rest > 0;
    const int64_t even = amount / MAX_CHIPS;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        auto sprite = eng::Sprite::create(chipImage(picks[i]));
        sprite->setAnchorPoint({0, 0});
        int64_t v = kDenominations[static_cast<std::size_t>(picks[i] - 1)].value;
        if (respread) {
            // For 1273 the picks are 1000, 100, 100, 50 and 10, which leaves 13. The images stay,
            // but the values become 257 for the first and 254 for the other four, together 1273.
            v = even + (i == 0 ? amount - MAX_CHIPS * even : 0);
        }
        table.chips.push_back({sprite, v});
    }
    return table;
}

std::shared_ptr<eng::Node> Chip::getHeap(int64_t amount) const {
    auto node = eng::Node::create();
    auto split = getHeapTable(amount);
    float top = 0;
    for (std::size_t i = 0; i < split.chips.size(); ++i) {
        // The last of the list lies at the bottom, the first on top.
        const auto& sprite = split.chips[split.chips.size() - 1 - i].sprite;
        top = static_cast<float>(i) * chipOffsetY;
        sprite->setPosition(0, top);
        node->addChild(sprite);
    }
    // An amount of 0 still gets the size of one chip, so code that reads the pile's width or
    // height works for an empty stack too.
    node->setContentSize({CHIP_WIDTH(), top + CHIP_HEIGHT()});
    node->setAnchorPoint({0.5f, 0});
    return node;
}

// The x is the left edge of the pile, because the sprites of getHeapTable are anchored at their
// lower left corner. With five chips the y is 16 above the stack's own position.
eng::Vec2 Chip::getTopCenterPosition() const {
    const eng::Vec2 p = getPosition();
    return {p.x - CHIP_WIDTH() / 2, p.y + heap->getContentSize().height - CHIP_HEIGHT()};
}

eng::Vec2 Chip::getNCenterPosition(int n) const {
    const eng::Vec2 p = getPosition();
    return {p.x - CHIP_WIDTH() / 2, p.y + static_cast<float>(n - 1) * chipOffsetY};
}

Chip::ParValue Chip::getMaxParValueImage(int64_t amount) {
    for (std::size_t k = 0; k < kDenominations.size(); ++k) {
        if (kDenominations[k].value <= amount) {
            return {chipImage(static_cast<int>(k) + 1), kDenominations[k].particles, kDenominations[k].speed};
        }
    }
    return {GameRes::path("chips_orange_img"), kFallbackParticles, kFallbackSpeed};
}

// With a pill the stretched width counts, so the result is right only after the amount has been
// set.
float Chip::getMaxWidth() const {
    if (options_.bolHasBg) {
        return background_->getContentSize().width * background_->getScaleX();
    }
    return std::max(label_->getContentSize().width, heap->getContentSize().width);
}

} // namespace table
