// Interval actions on a node's opacity and colour.
//   FadeTo / FadeIn / FadeOut      opacity to a value / to 255 / to 0
//   TintTo                         colour to a value
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"
#include "engine/core/math/Color.h"

namespace eng {

// The opacity at the start is read when the action starts, and each update blends from it to the
// goal. From 200 to 100, t = 0.25 sets 175. A t beyond 0..1 overshoots the goal but stays within
// 0..255.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float d, std::uint8_t opacity) {
        return makeAction<FadeTo>(d, opacity);
    }
    FadeTo(float d, std::uint8_t opacity) : ActionInterval(d), to_(opacity) {}
    // Carries the duration and goal only; the copy reads its own starting opacity.
    std::shared_ptr<Action> clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t from_ = 255;
    std::uint8_t to_;
};

// Rises from the opacity the node has at the start, not from 0, so a node already at 255 shows no
// change.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float d) { return makeAction<FadeIn>(d); }
    explicit FadeIn(float d) : FadeTo(d, 255) {}
    std::shared_ptr<Action> clone() const override { return create(duration_); }
};

// Only the opacity changes: at the end the node is still in place, at 0.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float d) { return makeAction<FadeOut>(d); }
    explicit FadeOut(float d) : FadeTo(d, 0) {}
    std::shared_ptr<Action> clone() const override { return create(duration_); }
};

// Blends red, green and blue separately, each with the same t and the same byte limits as a fade.
class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float d, const Color3B& c) { return makeAction<TintTo>(d, c); }
    static std::shared_ptr<TintTo> create(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return create(d, Color3B{r, g, b});
    }
    TintTo(float d, const Color3B& c) : ActionInterval(d), to_(c) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B from_;
    Color3B to_;
};

} // namespace eng
