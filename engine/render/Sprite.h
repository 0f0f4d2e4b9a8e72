// Sprite: a node showing one sprite frame (a whole image or a sheet frame), tinted by its displayed
// colour and opacity, optionally mirrored. Its content size is the frame's size and its anchor
// starts at the centre. A missing image shows the placeholder picture. Frame animations drive it
// through setDisplayFrameByName (sheet frame name or image name). Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/DrawContext.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    static constexpr const char* TAG = "Sprite";

    static std::shared_ptr<Sprite> create();
    // An image by name (resolved through RenderPaths); the placeholder when it is missing.
    static std::shared_ptr<Sprite> create(const std::string& image);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> tex);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // A sheet frame by name, else an image of that name.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();

    void setTexture(const std::string& image);
    void setTexture(std::shared_ptr<Texture> tex);
    std::shared_ptr<Texture> getTexture() const { return frame_ ? frame_->texture : nullptr; }
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    void setSpriteFrame(const std::string& nameOrImage);
    std::shared_ptr<SpriteFrame> getSpriteFrame() const { return frame_; }

    void setFlippedX(bool on) { changeDrawn(flipX_, on); }
    void setFlippedY(bool on) { changeDrawn(flipY_, on); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode m) { changeDrawn(blend_, m); }
    BlendMode getBlendMode() const { return blend_; }

    void setDisplayFrameByName(const std::string& frameName) override;
    std::string getDisplayFrameName() const override { return frame_ ? frame_->name : std::string(); }
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

private:
    std::shared_ptr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace eng
