// Label: a text node of one of two kinds.
// - TrueType (createWithTTF, createWithSystemFont): a font name or file at a size, drawn in the
//   text colour. With a width (setDimensions or setWidth) the text wraps (TextLayout rules); with a
//   height too the box is fixed and the lines sit in it by the vertical alignment. Lines are placed
//   by the horizontal alignment. The content size is the box, else the text's extent.
// - Char map (createWithCharMap): fixed-size glyphs cut in a row-major grid from one image,
//   character c being glyph c - startChar (bytes outside the map are skipped); content size is
//   n x glyph width by glyph height.
// Measuring is immediate (getContentSize is right after setString); the glyph picture is
// rasterised on the next draw. Node colour and opacity tint the text colour. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static constexpr const char* TAG = "Label";

    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float size, const Size& dimensions = Size::ZERO,
                                                TextHAlignment h = TextHAlignment::LEFT,
                                                TextVAlignment v = TextVAlignment::TOP);
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                                       float size, const Size& dimensions = Size::ZERO,
                                                       TextHAlignment h = TextHAlignment::LEFT,
                                                       TextVAlignment v = TextVAlignment::TOP);
    static std::shared_ptr<Label> createWithCharMap(const std::string& image, int itemWidth, int itemHeight,
                                                    int startChar);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    bool isCharMap() const { return charMap_ != nullptr; }

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    void setSystemFontSize(float size) { setFontSize(size); }
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& c) { changeDrawn(textColor_, c); }
    const Color4B& getTextColor() const { return textColor_; }

    // A box of 0 x 0 means "fit the text"; width only means "wrap at the width".
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // The lines after wrapping, and the height of one line (font line skip, or glyph height).
    const std::vector<std::string>& getLines() const { return lines_; }
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    float getLineHeight() const { return lineHeight_; }
    // Width of a text in this label's font (0 without a font).
    float measure(const std::string& text) const;

    void draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) override;

private:
    void relayout();
    void rasterise();

    std::string text_;
    std::string font_;
    float fontSize_ = 24.f;
    Color4B textColor_ = Color4B::WHITE;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;

    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0.f;
    std::shared_ptr<Texture> picture_;
    bool pictureDirty_ = true;

    std::shared_ptr<Texture> charMap_;
    int itemW_ = 0, itemH_ = 0, startChar_ = 0;
};

} // namespace eng
