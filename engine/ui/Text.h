// Text: a widget showing a text in a font (a font file or a family name, as the render component's
// fonts resolve them). Until an area is set its size is the text's; with an area (setTextAreaSize or
// setContentSize) the text wraps in it and sits by the alignments. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text : public Widget {
public:
    static constexpr const char* TAG = "Text";
    static std::shared_ptr<Text> create(const std::string& text = "", const std::string& font = "",
                                        float fontSize = 24.f);
    Text();

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    std::size_t getStringLength() const;
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    Size getVirtualRendererSize() const { return label_->getContentSize(); }
    const std::shared_ptr<Label>& getVirtualRenderer() const { return label_; }
    void ignoreContentAdaptWithSize(bool ignore) override;
    std::string getDescription() const override { return "Text"; }

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    void adaptSize();
    std::shared_ptr<Label> label_;
};

} // namespace eng::ui
