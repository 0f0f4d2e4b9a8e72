// ProgressTimer: shows a part of a sprite's picture by a percentage (0..100).
// RADIAL: the visible part is the sector that starts at twelve o'clock (from the midpoint, by
// default the centre) and sweeps clockwise by percentage x 3.6 degrees; with reverse direction it
// sweeps anticlockwise. BAR: the picture is revealed from the left edge (from the right when
// reversed). The sprite is the timer's own (not a child); its frame, colour and opacity are used
// with the timer's displayed colour. Frame-loop thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    static constexpr const char* TAG = "ProgressTimer";
    enum class Type { RADIAL, BAR };

    static std::shared_ptr<ProgressTimer> create(const std::shared_ptr<Sprite>& sprite);
    ProgressTimer();

    void setSprite(const std::shared_ptr<Sprite>& sprite);
    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }
    void setType(Type t) { changeDrawn(type_, t); }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool on) { changeDrawn(reverse_, on); }
    bool isReverseDirection() const { return reverse_; }
    // The radial centre in unit coordinates of the picture.
    void setMidpoint(const Vec2& m) { changeDrawn(midpoint_, m); }
    const Vec2& getMidpoint() const { return midpoint_; }

    // The visible part as a polygon fan in node space: the first point is the centre (radial) and
    // consecutive points bound the triangles; empty at 0 %.
    std::vector<Vec2> visiblePolygon() const;
    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.f;
    bool reverse_ = false;
    Vec2 midpoint_ = Vec2::ANCHOR_MIDDLE;
};

} // namespace eng
