/*
 * Keeps two eye sprites for the whole life of the object and moves them from card to card instead
 * of making new ones. The kind gates both the own-card toggles and the eyes of another player's
 * show, while addLittleEyes works whatever the kind is. Since hideAllShowCardEye also sets the
 * kind back to -1, setShowCardType has to come after it for choosing to work again.
 */
#include "modules/game/components/user/UserLightCards.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/render/Sprite.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/Card.h"
#include "res/GameRes.h"
#include "res/config/CardValue.h"

#include <nlohmann/json.hpp>

namespace table {

UserLightCards::UserLightCards(std::weak_ptr<User> parent) : parent_(std::move(parent)) {
    imgShowCardEyeLeft = eng::Sprite::create(GameRes::path("img_show_card"));
    imgShowCardEyeRight = eng::Sprite::create(GameRes::path("img_show_card"));
    hideAllShowCardEye();
}

void UserLightCards::hideAllShowCardEye() {
    kind_ = -1;
    imgShowCardEyeLeft->setVisible(false);
    imgShowCardEyeRight->setVisible(false);
    isShowLeftCard = false;
    isShowRightCard = false;
}

void UserLightCards::setShowCardType(int kind) {
    kind_ = kind;
}

void UserLightCards::setShowCard(int slot) {
    if (kind_ < 0 || (slot != 1 && slot != 2)) {
        return;
    }
    if (slot == 1) {
        isShowLeftCard = !isShowLeftCard;
        imgShowCardEyeLeft->setVisible(isShowLeftCard);
    } else {
        isShowRightCard = !isShowRightCard;
        imgShowCardEyeRight->setVisible(isShowRightCard);
    }
    // The request is rebuilt from both flags at each tap, so it carries the whole choice and not
    // just the change. Marking the left card and then the right sends both values; tapping the
    // left again sends card2 alone, and with nothing marked the object is empty.
    nlohmann::json request = nlohmann::json::object();
    const Desk& desk = deskModel();
    const auto& cards = desk.play_info.cards;
    if (isShowLeftCard && !cards.empty()) {
        request["card1"] = CardValue::fromWire(cards[0]);
    }
    if (isShowRightCard && cards.size() > 1) {
        request["card2"] = CardValue::fromWire(cards[1]);
    }
    ko::event().dispatchEvent(ET::SHOW_CARDS_REQ, request);
}

void UserLightCards::hang(const std::shared_ptr<eng::Sprite>& eye, std::weak_ptr<Card>& on,
                          const std::shared_ptr<Card>& card, float x, float y) {
    eye->removeFromParent(false);
    eye->setPosition(x, y);
    card->addChild(eye, EYE_Z);
    // setOtherShowEye later compares this reference with the eye's parent, so it has to change
    // together with addChild.
    on = card;
}

void UserLightCards::addLittleEyes(const std::shared_ptr<Card>& first, const std::shared_ptr<Card>& second) {
    if (!first || !second) {
        return;
    }
    const eng::Size size = first->getContentSize();
    const float s = first->getScale();
    // Rehanging must not change the player's choice, so the visibility is read before the move and
    // put back after it.
    const bool leftShown = imgShowCardEyeLeft->isVisible(), rightShown = imgShowCardEyeRight->isVisible();
    // Both points come from the first card's scaled size. For a 100 by 140 card at scale 0.5 the
    // left eye goes to (17.5, 56) and the right one to (32.5, 56).
    hang(imgShowCardEyeLeft, leftOn_, first, 0.35f * size.width * s, 0.8f * size.height * s);
    hang(imgShowCardEyeRight, rightOn_, second, 0.65f * size.width * s, 0.8f * size.height * s);
    imgShowCardEyeLeft->setVisible(leftShown);
    imgShowCardEyeRight->setVisible(rightShown);
}

bool UserLightCards::setOtherShowEye(const std::shared_ptr<eng::Sprite>& eye, std::weak_ptr<Card>& on,
                                     const std::shared_ptr<Card>& card, bool visible) {
    const auto current = on.lock();
    // The eye counts as placed only while its card exists, still has a parent and is the eye's own
    // parent. An eye left on a card that was taken off the table can therefore be hung on a new
    // one.
    const bool hangsOnLiveCard = current && current->getParent() && eye->getParent() == current.get();
    if (kind_ < 0 || hangsOnLiveCard || !card) {
        return false;
    }
    const eng::Size size = card->getContentSize();
    hang(eye, on, card, 0.2f * size.width, 0.45f * size.height);
    eye->setVisible(visible);
    return true;
}

void UserLightCards::setOtherShowLeftEye(const std::shared_ptr<Card>& card, bool visible) {
    setOtherShowEye(imgShowCardEyeLeft, leftOn_, card, visible);
}

void UserLightCards::setOtherShowRightEye(const std::shared_ptr<Card>& card, bool visible) {
    setOtherShowEye(imgShowCardEyeRight, rightOn_, card, visible);
}

} // namespace table
