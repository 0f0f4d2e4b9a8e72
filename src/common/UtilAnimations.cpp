// Util: the idle hop of the chip stacks and the card deal.
#include "common/Util.h"

#include "engine/core/Actions.h"
#include "engine/core/Node.h"

namespace {
constexpr float kHopHeight = 12.f;
constexpr float kHopTime = 0.2f;
constexpr float kHopStagger = 0.15f;
constexpr float kHopRest = 1.f;
constexpr float kDealStartScale = 0.3f;
} // namespace

// Starts one endless hop per stack, each offset by its place in the list. A second call first
// stops the hop a stack already has, so two never add up on it.
void Util::showChipsAction(const std::vector<std::shared_ptr<eng::Node>>& stacks) {
    const float n = static_cast<float>(stacks.size());
    for (size_t i = 0; i < stacks.size(); ++i) {
        const auto& stack = stacks[i];
        // An empty entry keeps its turn: the stacks after it still start at their own index times
        // 0.15 s.
        if (!stack) {
            continue;
        }
        stack->stopActionByTag(CHIPS_ACTION_TAG);
        // Every stack waits the same cycle, so the hops stay one after the other for ever.
        const float before = kHopStagger * static_cast<float>(i);
        // before + after is the same for every stack. With three stacks the middle one waits 0.15
        // s, hops for 0.4 s and waits 1.15 s; each cycle lasts 1.7 s.
        const float after = kHopStagger * (n - 1 - static_cast<float>(i)) + kHopRest;
        auto hop =
            eng::Sequence::create(eng::DelayTime::create(before),
                                  eng::EaseSineOut::create(eng::MoveBy::create(kHopTime, {0.f, kHopHeight})),
                                  eng::EaseSineIn::create(eng::MoveBy::create(kHopTime, {0.f, -kHopHeight})),
                                  eng::DelayTime::create(after));
        auto forever = eng::RepeatForever::create(hop);
        // The tag goes on the outer action, the one the node runs and stopActionByTag finds.
        forever->setTag(CHIPS_ACTION_TAG);
        stack->runAction(forever);
    }
}

void Util::dealCardAction(const std::shared_ptr<eng::Node>& card, Point from, Point to, float delay,
                          std::function<void()> done) {
    if (!card) {
        return;
    }
    // Drops a deal still under way, whose done then does not run.
    card->stopActionByTag(DEAL_ACTION_TAG);
    card->setPosition(static_cast<float>(from.x), static_cast<float>(from.y));
    card->setScale(kDealStartScale);
    // The turn below is relative, so it must start from 0 to end upright at 360.
    card->setRotation(0.f);
    card->setVisible(false);
    const eng::Vec2 end(static_cast<float>(to.x), static_cast<float>(to.y));
    // The card stays hidden through the delay. Move, growth and turn then share the same 0.3 s,
    // and the call comes after all three: with a delay of 0.5, done runs at about 0.8 s.
    auto action = eng::Sequence::create(
        eng::DelayTime::create(delay), eng::Show::create(),
        eng::Spawn::create(eng::EaseSineOut::create(eng::MoveTo::create(DEAL_TIME, end)),
                           eng::ScaleTo::create(DEAL_TIME, 1.f), eng::RotateBy::create(DEAL_TIME, 360.f)),
        eng::CallFunc::create([done = std::move(done)] {
            if (done) {
                done();
            }
        }));
    action->setTag(DEAL_ACTION_TAG);
    card->runAction(action);
}
