// ImageRenderer: the picture a widget draws (a background, a button state, a bar): one image by
// name (a sheet frame, else an image file), plain or nine-slice, stretched to the size it is given.
// Owned by its widget as a renderer node, never a child of the scene graph. An empty name shows
// nothing; a name that cannot be found shows the render component's placeholder.
// Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace eng {
class Sprite;
class Scale9Sprite;
} // namespace eng

namespace eng::ui {

class ImageRenderer : public Node {
public:
    static constexpr const char* TAG = "ImageRenderer";
    static std::shared_ptr<ImageRenderer> create();

    void load(const std::string& image);
    const std::string& getImage() const { return image_; }
    bool hasImage() const { return !image_.empty(); }
    // Cap insets in pixels of the image (origin top-left); zero means the middle third.
    void setScale9(bool on, const Rect& capInsets);
    bool isScale9() const { return scale9_; }
    const Rect& getCapInsets() const { return insets_; }
    // The image's own size (zero without an image).
    Size getNaturalSize() const;
    // Fills `size` (a nine-slice is laid out to it, a plain image scaled) and sits centred at
    // `centre` of the widget.
    void fit(const Size& size, const Vec2& centre);
    // Draws only the part inside `visible` (a rectangle of the owning widget's space): bars that
    // fill up to a percent.
    void visitClipped(DrawContext& ctx, const AffineTransform& widgetWorld, const Color4B& displayed,
                      const Rect& visible);

private:
    void rebuild();

    std::string image_;
    bool scale9_ = false;
    Rect insets_;
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Scale9Sprite> nine_;
};

} // namespace eng::ui
