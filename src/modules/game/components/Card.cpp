#include "modules/game/components/Card.h"

#include "engine/core/action/Action.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"

namespace table {

std::shared_ptr<Card> Card::create() {
    return create(Options{});
}

std::shared_ptr<Card> Card::create(const Options& options) {
    auto card = std::make_shared<Card>();
    card->value = options.value.value_or(CardValue::kFaceDown);
    card->method_ = options.method;
    return card;
}

void Card::refreshCardValue(std::optional<int>) {}
void Card::reverseSelf(std::function<void()>, std::optional<int>, std::shared_ptr<eng::Action>) {}
void Card::reverseSelfForShowCard(std::function<void()>, std::optional<int>, std::shared_ptr<eng::Action>) {}
void Card::reverseSelfNoAction(std::optional<int>) {}
void Card::reverseSelfShare(std::function<void()>, std::optional<int>, std::shared_ptr<eng::Action>, bool) {}
void Card::setNormal(float, std::optional<int>) {}
void Card::dark() {}
void Card::light() {}
void Card::addTouchListener(Ended, Began, Moved, Cancelled, int) {}
void Card::setListener(Ended, Began, Moved, Cancelled) {}
void Card::removeListener(bool, bool, bool, bool) {}
void Card::setListenerEnabled(bool) {}
void Card::setListenerSwallowEnabled(bool) {}
void Card::refreshConnect() {}

} // namespace table
