// LoadingBar: a bar image shown filled up to a percent (0 to 100, fractions allowed), from the
// left or from the right. Its size is the image's until a size is set. Takes no touches unless
// enabled. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class LoadingBar : public Widget {
public:
    static constexpr const char* TAG = "LoadingBar";
    enum class Direction { LEFT, RIGHT };

    static std::shared_ptr<LoadingBar> create(const std::string& image = "", float percent = 0.f);
    LoadingBar();

    void loadTexture(const std::string& image);
    const std::string& getTexture() const { return bar_->getImage(); }
    void setScale9Enabled(bool on, const Rect& capInsets = Rect::ZERO);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { changeDrawn(direction_, d); }
    Direction getDirection() const { return direction_; }
    std::string getDescription() const override { return "LoadingBar"; }

    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    std::shared_ptr<ImageRenderer> bar_;
    float percent_ = 0.f;
    Direction direction_ = Direction::LEFT;
};

} // namespace eng::ui
