// Slider: a horizontal track with a fill up to the percent (0 to 100, fractions allowed) and a
// ball at the percent. A touch that begins on the slider sets the percent from the finger's x,
// and so does every move; each change of percent is reported (ON_PERCENTAGE_CHANGED), as are the
// ball's press, release and cancel. setPercent by code reports nothing. Its size is the track
// image's until a size is set. Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Slider : public Widget {
public:
    static constexpr const char* TAG = "Slider";
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using EventCallback = std::function<void(Slider* sender, EventType type)>;

    static std::shared_ptr<Slider> create(const std::string& bar = "", const std::string& ball = "");
    Slider();

    void loadBarTexture(const std::string& image);
    void loadProgressBarTexture(const std::string& image);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void setScale9Enabled(bool on, const Rect& capInsets = Rect::ZERO);
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }
    std::string getDescription() const override { return "Slider"; }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override { refreshBall(); }
    void onPressStateChangedToPressed() override { refreshBall(); }
    void onPressStateChangedToDisabled() override { refreshBall(); }

private:
    void percentFromWorld(const Vec2& worldPoint);
    void refreshBall();
    void notify(EventType t);

    std::shared_ptr<ImageRenderer> bar_;
    std::shared_ptr<ImageRenderer> progress_;
    std::shared_ptr<ImageRenderer> ball_;
    std::string ballNormal_, ballPressed_, ballDisabled_;
    float percent_ = 0.f;
    EventCallback eventCallback_;
};

} // namespace eng::ui
