/*
 * Turns a finger's x position into a percentage and arranges three images by it: the track, the
 * fill and the ball. Just the track is handed to addRenderer(); draw() paints the fill and the
 * ball after it, because the fill has to be clipped at the percent. Image, scale-9 and percent
 * changes all end in onSizeChanged(), which places the three images again. The touch handlers let
 * Widget settle the press state first, then convert the location and report to the event callback.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/touch/Touch.h"

namespace eng::ui {

std::shared_ptr<Slider> Slider::create(const std::string& bar, const std::string& ball) {
    auto s = std::make_shared<Slider>();
    s->loadBarTexture(bar);
    s->loadSlidBallTextures(ball);
    return s;
}

Slider::Slider()
    : bar_(ImageRenderer::create()), progress_(ImageRenderer::create()), ball_(ImageRenderer::create()) {
    addRenderer(bar_);
    Widget::ignoreContentAdaptWithSize(true);
    // No shared_ptr owns the slider during construction, so this just records the flag;
    // Widget::onEnter() registers the listener later.
    setTouchEnabled(true);
}

void Slider::loadBarTexture(const std::string& image) {
    bar_->load(image);
    if (isIgnoreContentAdaptWithSize() && bar_->hasImage())
        setContentSizeFromRenderer(bar_->getNaturalSize());
    else
        onSizeChanged();
}

void Slider::loadProgressBarTexture(const std::string& image) {
    progress_->load(image);
    onSizeChanged();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    refreshBall();
}

void Slider::setScale9Enabled(bool on, const Rect& capInsets) {
    bar_->setScale9(on, capInsets);
    progress_->setScale9(on, capInsets);
    onSizeChanged();
}

void Slider::setPercent(float percent) {
    changeDrawn(percent_, std::clamp(percent, 0.f, 100.f));
    onSizeChanged();
}

void Slider::refreshBall() {
    const std::string* img = &ballNormal_;
    // The disabled image wins over the pressed one. An empty name falls through to the next
    // choice, ending at the normal image.
    if (!isBright() && !ballDisabled_.empty())
        img = &ballDisabled_;
    else if (isHighlighted() && !ballPressed_.empty())
        img = &ballPressed_;
    ball_->load(*img);
    onSizeChanged();
}

void Slider::onSizeChanged() {
    const Size& s = getContentSize();
    Vec2 mid{s.width * 0.5f, s.height * 0.5f};
    bar_->fit(s, mid);
    progress_->fit(s, mid);
    // The ball keeps its natural size while the track and fill stretch. At width 200 and 25
    // percent its x is 50.
    ball_->fit(ball_->getNaturalSize(), {s.width * percent_ / 100.f, mid.y});
}

void Slider::percentFromWorld(const Vec2& worldPoint) {
    float w = getContentSize().width;
    // A zero width gives 0 instead of dividing by it. At width 200, x = 150 gives 75, and x = -10
    // gives -5, clamped to 0.
    float p = w > 0.f ? convertToNodeSpace(worldPoint).x / w * 100.f : 0.f;
    p = std::clamp(p, 0.f, 100.f);
    // Dragging on past an end yields the same clamped value, so no repeated event is sent.
    if (p == percent_)
        return;
    setPercent(p);
    notify(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::notify(EventType t) {
    if (eventCallback_) {
        // The copy stays alive if the callback replaces eventCallback_ while it runs.
        auto fn = eventCallback_;
        fn(this, t);
    }
}

bool Slider::onTouchBegan(const Touch& touch) {
    if (!Widget::onTouchBegan(touch))
        return false;
    // The listener may drop the last outside owner of the slider, and percentFromWorld() still
    // needs it afterwards.
    auto keep = shared_from_this();
    notify(EventType::ON_SLIDEBALL_DOWN);
    percentFromWorld(touch.getLocation());
    return true;
}

void Slider::onTouchMoved(const Touch& touch) {
    auto keep = shared_from_this();
    Widget::onTouchMoved(touch);
    percentFromWorld(touch.getLocation());
}

void Slider::onTouchEnded(const Touch& touch) {
    auto keep = shared_from_this();
    Widget::onTouchEnded(touch);
    notify(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(const Touch& touch) {
    auto keep = shared_from_this();
    Widget::onTouchCancelled(touch);
    notify(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    Widget::draw(ctx, world, displayed);
    const Size& s = getContentSize();
    // Clipping uncovers the fill rather than squeezing it: at width 200 and 25 percent the left 50
    // units show.
    progress_->visitClipped(ctx, world, displayed, Rect(0.f, 0.f, s.width * percent_ / 100.f, s.height));
    ball_->visit(ctx, world, displayed);
}

std::shared_ptr<Widget> Slider::createCloneInstance() const {
    return Slider::create();
}

void Slider::copySpecialProperties(const Widget& model) {
    const auto& m = static_cast<const Slider&>(model);
    bar_->setScale9(m.bar_->isScale9(), m.bar_->getCapInsets());
    progress_->setScale9(m.progress_->isScale9(), m.progress_->getCapInsets());
    bar_->load(m.bar_->getImage());
    progress_->load(m.progress_->getImage());
    ballNormal_ = m.ballNormal_;
    ballPressed_ = m.ballPressed_;
    ballDisabled_ = m.ballDisabled_;
    // Assigned before refreshBall(), whose layout pass then places the ball for the copied
    // percent.
    percent_ = m.percent_;
    refreshBall();
}

} // namespace eng::ui
