// Scale9Sprite: a nine-slice sprite. The cap insets (pixels of the frame, origin top-left: the
// rectangle of the stretchable centre) keep the corners unscaled, stretch the edges along one axis
// and the centre along both, so the image fills any content size. Empty insets mean the middle
// third. When the content is smaller than the two caps, the caps shrink in proportion.
// Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    static constexpr const char* TAG = "Scale9Sprite";

    static std::shared_ptr<Scale9Sprite> create(const std::string& image, const Rect& capInsets = Rect::ZERO);
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                                   const Rect& capInsets = Rect::ZERO);
    Scale9Sprite();

    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    void setTexture(const std::string& image);
    std::shared_ptr<SpriteFrame> getSpriteFrame() const { return frame_; }
    void setCapInsets(const Rect& insets) { changeDrawn(insets_, insets); }
    const Rect& getCapInsets() const { return insets_; }
    // The size to fill (the content size).
    void setPreferredSize(const Size& s) { setContentSize(s); }
    const Size& getPreferredSize() const { return getContentSize(); }
    const Size& getOriginalSize() const { return frame_ ? frame_->rect.size : Size::ZERO; }

    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

private:
    std::shared_ptr<SpriteFrame> frame_;
    Rect insets_;
};

} // namespace eng
