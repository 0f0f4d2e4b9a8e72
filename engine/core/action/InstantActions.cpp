#include "engine/core/action/InstantActions.h"

#include "engine/core/Node.h"

namespace eng {

void Show::update(float) {
    target_->setVisible(true);
}

void Hide::update(float) {
    target_->setVisible(false);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return makeAction<CallFunc>(std::move(fn));
}

void CallFunc::update(float) {
    if (fn_) {
        // The function may stop this action and drop the last reference to it: call a copy.
        auto fn = fn_;
        fn();
    }
}

void RemoveSelf::update(float) {
    target_->removeFromParent(cleanup_);
}

} // namespace eng
