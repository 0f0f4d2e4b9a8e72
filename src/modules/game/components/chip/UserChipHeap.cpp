/*
 * Keeps two lists of places for the same five elements, raised and lowered, and moves the elements
 * between them with timed actions. readyChipHeap fills both lists when it makes the image, so the
 * seat's c1p and c2p must be set before it runs; pushUpMyself and pullDownMyself then hand one
 * list to moveTo. The seat's isPushUpMyself tells which list was used last, and the own seat's
 * touch handling reads it. The seat and its labels are held weakly and locked again in each call.
 */
#include "modules/game/components/chip/UserChipHeap.h"

#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/user/User.h"
#include "res/GameRes.h"

namespace table {

// The labels' places are taken before anything moves them: both lists are built from these, and
// removeMyselfChipHeap returns to them.
UserChipHeap::UserChipHeap(const Options& options) : options_(options) {
    if (const auto money = options.money.lock()) {
        moneyPlace_ = money->getPosition();
    }
    if (const auto bg = options.imgmoneybg.lock()) {
        moneyBgPlace_ = bg->getPosition();
    }
}

// The order must follow Element, because moveTo pairs node and place by index. The cards are asked
// from the seat each time, since a deal replaces them; an entry is null when its node is gone.
std::array<std::shared_ptr<eng::Node>, UserChipHeap::ELEMENTS> UserChipHeap::elements() const {
    const auto seat = options_.parent.lock();
    return {heapImage_, options_.money.lock(), options_.imgmoneybg.lock(), seat ? seat->getCard(1) : nullptr,
            seat ? seat->getCard(2) : nullptr};
}

void UserChipHeap::computePlaces() {
    const auto seat = options_.parent.lock();
    if (!seat) {
        return;
    }
    const eng::Size size = seat->getContentSize();
    // The heap and the labels rise by 50 between the lists: the heap from height / 2 + 60 to +
    // 110, the labels from height - 20 to + 30.
    posPushUpArray = {eng::Vec2{size.width / 2, size.height / 2 + 110},
                      {moneyPlace_.x, moneyPlace_.y + size.height + 30},
                      {moneyBgPlace_.x, moneyBgPlace_.y + size.height + 30},
                      liftedCardPlace(1),
                      liftedCardPlace(2)};
    posPullDownArray = {eng::Vec2{size.width / 2, size.height / 2 + 60},
                        {moneyPlace_.x, moneyPlace_.y + size.height - 20},
                        {moneyBgPlace_.x, moneyBgPlace_.y + size.height - 20},
                        seat->c1p,
                        seat->c2p};
}

void UserChipHeap::readyChipHeap() {
    const auto seat = options_.parent.lock();
    // Further calls do nothing until removeMyselfChipHeap, so a new deal adds no second image and
    // keeps the places.
    if (heapImage_ || !seat) {
        return;
    }
    computePlaces();
    auto image = eng::Sprite::create(GameRes::path("img_chip_heap"));
    image->setName(IMAGE_NAME);
    image->setAnchorPoint({0.5f, 0});
    image->setPosition(posPullDownArray[HEAP]);
    seat->getSeatNode()->addChild(image, HEAP_Z);
    heapImage_ = image;
    // The stack and its background stand on the heap's top: our heap is as low as the 15 points between
    // its foot and the background's lower edge, so that the stack label lies over no chip.
    if (const auto bg = options_.imgmoneybg.lock()) {
        bg->setPosition(posPullDownArray[LABEL_BG]);
        bg->setLocalZOrder(OVER_HEAP_Z);
    }
    if (const auto money = options_.money.lock()) {
        money->setPosition(posPullDownArray[LABEL]);
        money->setLocalZOrder(OVER_HEAP_Z);
    }
}

void UserChipHeap::removeMyselfChipHeap() {
    if (heapImage_) {
        heapImage_->removeFromParent();
        heapImage_.reset();
    }
    if (const auto money = options_.money.lock()) {
        money->setPosition(moneyPlace_);
    }
    if (const auto bg = options_.imgmoneybg.lock()) {
        bg->setPosition(moneyBgPlace_);
    }
}

void UserChipHeap::stopActionPushAndPull() {
    for (auto& [node, action] : actionPushAndPull) {
        const auto n = node.lock();
        const auto a = action.lock();
        // Only the remembered actions are stopped; others on the same nodes go on.
        if (n && a) {
            n->stopAction(a);
        }
        node.reset();
        action.reset();
    }
}

void UserChipHeap::moveTo(const std::array<eng::Vec2, ELEMENTS>& places, float heapTime, float cardTime,
                          float cardScaleTime, float cardScale) {
    // Without this, an unfinished lift and a new lowering would both drive the same node's
    // position.
    stopActionPushAndPull();
    const auto nodes = elements();
    for (int e = HEAP; e <= LABEL_BG; ++e) {
        if (nodes[e]) {
            actionPushAndPull[e] = {nodes[e], nodes[e]->runAction(eng::MoveTo::create(heapTime, places[e]))};
        }
    }
    for (int e = CARD1; e <= CARD2; ++e) {
        const float rotation = e == CARD1 ? -5.f : 5.f;
        // The cards are not checked for null here: both callers return first when one is missing.
        // The turn to 5 degrees also restores the tilt that a drag has set to 0.
        actionPushAndPull[e] = {
            nodes[e], nodes[e]->runAction(eng::Spawn::create(
                          eng::MoveTo::create(cardTime, places[e]), eng::RotateTo::create(cardTime, rotation),
                          eng::ScaleTo::create(cardScaleTime, cardScale)))};
    }
}

// May be called while already lifted: the own seat does so after a drag, to bring the cards back
// to their raised places.
void UserChipHeap::pushUpMyself() {
    if (!heapImage_) {
        readyChipHeap();
    }
    const auto seat = options_.parent.lock();
    if (!seat || !seat->getCard(1) || !seat->getCard(2)) {
        return;
    }
    seat->isPushUpMyself = true;
    moveTo(posPushUpArray, PUSH_TIME, CARD_PUSH_TIME, CARD_PUSH_TIME, liftedCardScale());
    seat->setFoldTipVisible(true);
}

void UserChipHeap::pullDownMyself() {
    const auto seat = options_.parent.lock();
    if (!heapImage_ || !seat || !seat->getCard(1) || !seat->getCard(2) || !seat->isPushUpMyself) {
        return;
    }
    seat->isPushUpMyself = false;
    // The cards take 0.3 s to come down but shrink to their normal scale in 0.2 s.
    moveTo(posPullDownArray, PULL_TIME, CARD_PULL_TIME, PULL_TIME, options_.scalemy);
    seat->setFoldTipVisible(false);
}

void UserChipHeap::setMySelfChipHeapVisible(bool on) {
    const auto seat = options_.parent.lock();
    if (!seat) {
        return;
    }
    seat->isMoneyVisible = on;
    if (heapImage_) {
        heapImage_->setVisible(on);
    }
    if (const auto bg = options_.imgmoneybg.lock()) {
        bg->setVisible(on);
    }
    // The stack label gives way to a visible card type text, even when the heap is switched on.
    seat->showMoneyLabel(on && !(seat->lblCardType && seat->lblCardType->isVisible()));
}

eng::Vec2 UserChipHeap::getChiHeapPos() const {
    if (heapImage_) {
        return heapImage_->getPosition();
    }
    const auto seat = options_.parent.lock();
    const eng::Size size = seat ? seat->getContentSize() : eng::Size{};
    return {size.width / 2, size.height / 2 + 60};
}

eng::Vec2 UserChipHeap::liftedCardPlace(int slot) const {
    const auto c = (slot == 1 ? options_.c1 : options_.c2).lock();
    const eng::Vec2 p = c ? c->getPosition() : eng::Vec2{};
    return slot == 1 ? eng::Vec2{p.x + 15, p.y + 30} : eng::Vec2{p.x + 65, p.y + 30};
}

} // namespace table
