/*
 * Lays out text at once and draws it later. The setters that affect layout skip equal values, then
 * call relayout(), which recomputes the lines, their widths and the content size and marks the
 * picture as stale. For a TrueType label, draw() calls rasterise() when the picture is stale and
 * then draws that one texture, tinted. A char-map label needs no picture: draw() builds one quad
 * per glyph from the shared image each time.
 */
#include "engine/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"

namespace eng {

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = std::make_shared<Label>();
    l->font_ = fontFile;
    l->fontSize_ = size;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->text_ = text;
    // The fields are set directly so that one layout covers them all; going through the setters
    // could lay the text out several times.
    l->relayout();
    return l;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                                   float size, const Size& dimensions, TextHAlignment h,
                                                   TextVAlignment v) {
    return createWithTTF(text, fontName, size, dimensions, h, v);
}

std::shared_ptr<Label> Label::createWithCharMap(const std::string& image, int itemWidth, int itemHeight,
                                                int startChar) {
    auto l = std::make_shared<Label>();
    l->charMap_ = TextureCache::getInstance().addImage(image);
    // At least 1, because draw() divides the image width by the item width.
    l->itemW_ = std::max(1, itemWidth);
    l->itemH_ = std::max(1, itemHeight);
    l->startChar_ = startChar;
    l->relayout();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& name) {
    if (name == font_)
        return;
    font_ = name;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // A negative size becomes 0, which means "fit the text" on that axis.
    const Size box(std::max(0.f, width), std::max(0.f, height));
    if (box == dimensions_)
        return;
    dimensions_ = box;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}

void Label::setVerticalAlignment(TextVAlignment v) {
    setAlignment(hAlign_, v);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_)
        return;
    hAlign_ = h;
    vAlign_ = v;
    // Alignment only moves lines inside the box. Lines and content size stay valid, so a new
    // picture is enough and no relayout is needed.
    pictureDirty_ = true;
    Redraw::mark();
}

float Label::measure(const std::string& text) const {
    // One cell per byte: "123" with 20-pixel glyphs is 60 wide. A multi-byte UTF-8 character
    // therefore counts several cells.
    if (charMap_)
        return static_cast<float>(text.size() * itemW_);
    // Faces open at whole sizes, so 23.5 is measured at 24. relayout() and rasterise() round the
    // same way, which keeps measured widths and drawn glyphs in step.
    TTF_Font* f = FontCache::getInstance().font(font_, static_cast<int>(std::lround(fontSize_)));
    if (!f || text.empty())
        return 0.f;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

void Label::relayout() {
    pictureDirty_ = true;
    Redraw::mark();
    if (charMap_) {
        // Char-map text is a single line: it is not wrapped, and the dimensions box has no effect
        // on it.
        lines_ = {text_};
        lineWidths_ = {measure(text_)};
        lineHeight_ = static_cast<float>(itemH_);
        setContentSize(Size(lineWidths_[0], text_.empty() ? 0.f : lineHeight_));
        return;
    }
    TTF_Font* f = FontCache::getInstance().font(font_, static_cast<int>(std::lround(fontSize_)));
    // Without a font the font size stands in for the line height, while measure() gives every line
    // a width of 0.
    lineHeight_ = f ? static_cast<float>(TTF_FontLineSkip(f)) : fontSize_;
    lines_ = TextLayout::wrap(text_, dimensions_.width, [this](const std::string& s) { return measure(s); });
    lineWidths_.clear();
    float widest = 0.f;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(measure(line));
        widest = std::max(widest, lineWidths_.back());
    }
    // Each axis is decided on its own: a box of 200 x 0 with three lines of 30 gives a content
    // size of 200 x 90.
    float w = dimensions_.width > 0 ? dimensions_.width : std::ceil(widest);
    float h = dimensions_.height > 0
                  ? dimensions_.height
                  : (text_.empty() ? 0.f : lineHeight_ * static_cast<float>(lines_.size()));
    setContentSize(Size(w, h));
}

void Label::rasterise() {
    // Cleared before anything can fail, so a missing font or failed surface is not retried on each
    // draw, only after the next change.
    pictureDirty_ = false;
    picture_.reset();
    const Size& box = getContentSize();
    int w = static_cast<int>(std::ceil(box.width)), h = static_cast<int>(std::ceil(box.height));
    TTF_Font* f = FontCache::getInstance().font(font_, static_cast<int>(std::lround(fontSize_)));
    if (!f || w <= 0 || h <= 0 || text_.empty())
        return;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas)
        return;
    float textH = lineHeight_ * static_cast<float>(lines_.size());
    // Surface rows run downwards from the top. In a box 60 high, two lines of 24 start at 6 for
    // CENTER and at 12 for BOTTOM. Text taller than the box gives a negative start for these two,
    // and the canvas edge cuts it off.
    float top = vAlign_ == TextVAlignment::TOP      ? 0.f
                : vAlign_ == TextVAlignment::CENTER ? (box.height - textH) / 2
                                                    : box.height - textH;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // An empty line has nothing to render but still keeps its row, because the y position
        // comes from the index i.
        if (lines_[i].empty())
            continue;
        // Glyphs are rendered white so that draw() can tint them by multiplying; a new text colour
        // needs no new picture.
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs)
            continue;
        float x = hAlign_ == TextHAlignment::LEFT     ? 0.f
                  : hAlign_ == TextHAlignment::CENTER ? (box.width - lineWidths_[i]) / 2
                                                      : box.width - lineWidths_[i];
        SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top + lineHeight_ * i)),
                     0, 0};
        // Blending keeps what is already on the canvas where line surfaces overlap; a plain copy
        // would overwrite it with transparent pixels.
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
        SDL_FreeSurface(glyphs);
    }
    picture_ = Texture::adoptSurface(canvas);
    if (picture_)
        picture_->setSource("label");
}

void Label::draw(DrawContext& ctx, const AffineTransform& world, const Color4B& displayed) {
    if (displayed.a == 0 || text_.empty())
        return;
    if (charMap_) {
        int cols = std::max(1, charMap_->width() / itemW_);
        std::vector<DrawVertex> v;
        std::vector<int> idx;
        float tw = static_cast<float>(charMap_->width()), th = static_cast<float>(charMap_->height());
        const Color4B tint = displayed.modulate(textColor_);
        for (std::size_t i = 0; i < text_.size(); ++i) {
            // The cast keeps bytes above 127 positive. With startChar 48, the digit 7 (byte 55) is
            // glyph 7, which in a map of 4 columns is column 3, row 1.
            int g = static_cast<unsigned char>(text_[i]) - startChar_;
            int col = g % cols, row = g / cols;
            // A byte before the first glyph or below the last full row draws nothing. Its cell
            // stays blank, since x0 depends on i and not on the glyphs drawn so far.
            if (g < 0 || (row + 1) * itemH_ > charMap_->height())
                continue;
            float x0 = static_cast<float>(i * itemW_), x1 = x0 + itemW_;
            float u0 = col * itemW_ / tw, u1 = (col + 1) * itemW_ / tw;
            float v0 = row * itemH_ / th, v1 = (row + 1) * itemH_ / th;
            // The indices of this quad count from the vertices already collected, so the whole
            // text goes out in one call.
            int base = static_cast<int>(v.size());
            v.push_back({{x0, 0}, {u0, v1}, tint});
            v.push_back({{x1, 0}, {u1, v1}, tint});
            v.push_back({{x1, static_cast<float>(itemH_)}, {u1, v0}, tint});
            v.push_back({{x0, static_cast<float>(itemH_)}, {u0, v0}, tint});
            for (int k : {0, 1, 2, 0, 2, 3})
                idx.push_back(base + k);
        }
        if (!idx.empty())
            ctx.drawTriangles(charMap_.get(), v.data(), v.size(), idx.data(), idx.size(), world,
                              BlendMode::Normal);
        return;
    }
    if (pictureDirty_)
        rasterise();
    if (!picture_)
        return;
    Color4B c = displayed.modulate(textColor_);
    // The picture is drawn at its own pixel size and hung from the top of the box. A box 40.5 high
    // has a picture 41 high, whose bottom edge lies at -0.5.
    ctx.drawQuad(*picture_,
                 Rect(0, 0, static_cast<float>(picture_->width()), static_cast<float>(picture_->height())),
                 Rect(0, getContentSize().height - picture_->height(), static_cast<float>(picture_->width()),
                      static_cast<float>(picture_->height())),
                 world, c);
}

} // namespace eng
