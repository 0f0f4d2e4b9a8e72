// Eases: wrap an interval action and reshape its time. Each maps 0 to 0 and 1 to 1 exactly;
// back and elastic eases overshoot in between (the inner action extrapolates).
//   EaseSineIn/Out/InOut, EaseExponentialIn/Out/InOut, EaseBackIn/Out/InOut,
//   EaseElasticIn/Out/InOut (period, default 0.3)
#pragma once

#include <memory>

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"

namespace eng {

// Common base of the eases, sharing ownership of the action it drives. The inner action may be
// null: start, stop and update then skip it. Subclasses supply the curve through ease() and a
// clone() that builds on cloneInner().
class ActionEase : public ActionInterval {
public:
    explicit ActionEase(std::shared_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    // Generic path with a virtual ease() call; EaseOf and EaseElasticOf override it with
    // updateWith.
    void update(float t) override;
    // The reshaped time for t.
    virtual float ease(float t) const = 0;
    // The reference points at this ease's own member, so copy the pointer if it must outlive the
    // ease. It may hold null.
    const std::shared_ptr<ActionInterval>& getInnerAction() const { return inner_; }

protected:
    // Gives clone() a separate inner action, so the copy and the original don't share running
    // state; null stays null.
    std::shared_ptr<ActionInterval> cloneInner() const;
    // update(t) of an ease of the final kind Self: its ease is called directly, not through the vtable.
    template <class Self> void updateWith(const Self& self, float t) {
        if (inner_) {
            // The qualified name Self::ease turns off virtual dispatch. Self must therefore be the
            // object's final class, or an override further down would be bypassed.
            inner_->update(self.Self::ease(t));
        }
    }

private:
    std::shared_ptr<ActionInterval> inner_;
};

// Supplies create, clone and update for an ease without parameters. Self must be the class that
// derives from EaseOf<Self>, since update casts *this down to it unchecked.
template <class Self> class EaseOf : public ActionEase {
public:
    using ActionEase::ActionEase;
    static std::shared_ptr<Self> create(std::shared_ptr<ActionInterval> inner) {
        return makeAction<Self>(std::move(inner));
    }
    std::shared_ptr<Action> clone() const override { return create(cloneInner()); }
    void update(float t) override { updateWith(static_cast<const Self&>(*this), t); }
};

// clang-format off
class EaseSineIn final : public EaseOf<EaseSineIn> { public: using EaseOf::EaseOf; float ease(float t) const override; };
// A new parameterless ease needs a line like this one and an ease() body in the .cpp; the
// inherited constructor takes the inner action.
class EaseSineOut final : public EaseOf<EaseSineOut> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseSineInOut final : public EaseOf<EaseSineInOut> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseExponentialIn final : public EaseOf<EaseExponentialIn> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseExponentialOut final : public EaseOf<EaseExponentialOut> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseExponentialInOut final : public EaseOf<EaseExponentialInOut> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseBackIn final : public EaseOf<EaseBackIn> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseBackOut final : public EaseOf<EaseBackOut> { public: using EaseOf::EaseOf; float ease(float t) const override; };
class EaseBackInOut final : public EaseOf<EaseBackInOut> { public: using EaseOf::EaseOf; float ease(float t) const override; };
// clang-format on

template <class Self> class EaseElasticOf : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    // A zero, negative or NaN period fails the test and becomes 0.3, which keeps the division by
    // period_ in the curves valid.
    EaseElasticOf(std::shared_ptr<ActionInterval> inner, float period)
        : ActionEase(std::move(inner)), period_(period > 0.f ? period : DEFAULT_PERIOD) {}
    static std::shared_ptr<Self> create(std::shared_ptr<ActionInterval> inner,
                                        float period = DEFAULT_PERIOD) {
        return makeAction<Self>(std::move(inner), period);
    }
    // The period is passed on explicitly; without it a copy would fall back to the default.
    std::shared_ptr<Action> clone() const override { return create(cloneInner(), period_); }
    void update(float t) override { updateWith(static_cast<const Self&>(*this), t); }
    float getPeriod() const { return period_; }

protected:
    // Must stay above zero. A smaller period packs more swings into the same time: 0.3 gives a
    // little over three over t from 0 to 1.
    float period_;
};

// clang-format off
class EaseElasticIn final : public EaseElasticOf<EaseElasticIn> { public: using EaseElasticOf::EaseElasticOf; float ease(float t) const override; };
class EaseElasticOut final : public EaseElasticOf<EaseElasticOut> { public: using EaseElasticOf::EaseElasticOf; float ease(float t) const override; };
class EaseElasticInOut final : public EaseElasticOf<EaseElasticInOut> { public: using EaseElasticOf::EaseElasticOf; float ease(float t) const override; };
// clang-format on

} // namespace eng
