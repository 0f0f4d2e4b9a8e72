// Interval actions on a node's geometry, each over a duration in seconds. Start values are read
// when the action starts; update(t) sets the value for fraction t (eases may pass t outside [0, 1]).
//   DelayTime (alias Delay)         waits
//   MoveTo / MoveBy                 position
//   ScaleTo / ScaleBy               scale x and y (ScaleBy multiplies the start scale)
//   RotateTo / RotateBy             rotation in degrees; RotateTo turns the short way round
//   BezierTo / BezierBy             position along a cubic curve (BezierBy relative to the start)
//   FlipY3D                         the turn about the vertical axis, from one angle to another
#pragma once

#include <memory>

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionPool.h"
#include "engine/core/math/Vec2.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float d) { return makeAction<DelayTime>(d); }
    explicit DelayTime(float d) : ActionInterval(d) {}
    std::shared_ptr<Action> clone() const override { return create(duration_); }
};
using Delay = DelayTime;

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float d, const Vec2& delta) { return makeAction<MoveBy>(d, delta); }
    MoveBy(float d, const Vec2& delta) : ActionInterval(d), delta_(delta) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_;
    Vec2 delta_;
};

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float d, const Vec2& end) { return makeAction<MoveTo>(d, end); }
    MoveTo(float d, const Vec2& end) : MoveBy(d, Vec2::ZERO), end_(end) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float d, float s) { return makeAction<ScaleTo>(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) {
        return makeAction<ScaleTo>(d, sx, sy);
    }
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, endX_, endY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1.f, startY_ = 1.f;
    float endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float d, float s) { return makeAction<ScaleBy>(d, s, s); }
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy) {
        return makeAction<ScaleBy>(d, sx, sy);
    }
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, byX_, byY_); }
    void startWithTarget(Node* target) override;

private:
    float byX_, byY_;
};

class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float d, float deg) { return makeAction<RotateBy>(d, deg); }
    RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0.f;
    float delta_;
};

class RotateTo : public RotateBy {
public:
    static std::shared_ptr<RotateTo> create(float d, float deg) { return makeAction<RotateTo>(d, deg); }
    RotateTo(float d, float deg) : RotateBy(d, 0.f), end_(deg) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;

private:
    float end_;
};

// The control points and end point of a cubic Bezier curve that starts at the node's position.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static std::shared_ptr<BezierBy> create(float d, const BezierConfig& c) {
        return makeAction<BezierBy>(d, c);
    }
    BezierBy(float d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, config_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_;
    BezierConfig config_; // relative to start_ while running
};

class BezierTo : public BezierBy {
public:
    static std::shared_ptr<BezierTo> create(float d, const BezierConfig& c) {
        return makeAction<BezierTo>(d, c);
    }
    BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, absolute_); }
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

class FlipY3D : public ActionInterval {
public:
    static std::shared_ptr<FlipY3D> create(float d, float fromDeg, float toDeg) {
        return makeAction<FlipY3D>(d, fromDeg, toDeg);
    }
    FlipY3D(float d, float fromDeg, float toDeg) : ActionInterval(d), from_(fromDeg), to_(toDeg) {}
    std::shared_ptr<Action> clone() const override { return create(duration_, from_, to_); }
    void update(float t) override;

private:
    float from_, to_;
};

} // namespace eng
