// Button: a widget with an image per state (normal, pressed, disabled) and an optional title.
// Pressed shows the pressed image (the normal one when none is given); with zoom on press the
// picture and title grow by the zoom scale while pressed. Not bright shows the disabled image, or,
// without one, the normal image tinted with the disabled tint ((75,75,75) by default: the system's
// look of a disabled button). Release and click callbacks fire only for a touch that ends inside
// (Widget). Its size is the normal image's until a size is set. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Button : public Widget {
public:
    static constexpr const char* TAG = "Button";
    static constexpr Color3B DEFAULT_DISABLED_TINT{75, 75, 75};

    static std::shared_ptr<Button> create(const std::string& normal = "", const std::string& pressed = "",
                                          const std::string& disabled = "");
    Button();

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    void loadTextureNormal(const std::string& image);
    void loadTexturePressed(const std::string& image);
    void loadTextureDisabled(const std::string& image);
    const std::string& getNormalImage() const { return normal_; }
    const std::string& getPressedImage() const { return pressed_; }
    const std::string& getDisabledImage() const { return disabled_; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_->isScale9(); }
    void setCapInsets(const Rect& insets);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_->getString(); }
    void setTitleColor(const Color3B& color) { title_->setTextColor(Color4B(color, 255)); }
    Color3B getTitleColor() const { return title_->getTextColor().rgb(); }
    void setTitleFontSize(float size) { title_->setFontSize(size); }
    float getTitleFontSize() const { return title_->getFontSize(); }
    void setTitleFontName(const std::string& font) { title_->setFontName(font); }
    const std::string& getTitleFontName() const { return title_->getFontName(); }
    const std::shared_ptr<Label>& getTitleRenderer() const { return title_; }

    void setPressedActionEnabled(bool on);
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    void setDisabledTint(const Color3B& tint);
    const Color3B& getDisabledTint() const { return disabledTint_; }
    // The image drawn in the current state (for checks and tests).
    const std::string& getCurrentImage() const { return image_->getImage(); }
    // The picture's current zoom (1 when not pressed).
    float getRendererScale() const { return image_->getScaleX(); }
    std::string getDescription() const override { return "Button"; }

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override { refreshLook(); }
    void onPressStateChangedToPressed() override { refreshLook(); }
    void onPressStateChangedToDisabled() override { refreshLook(); }

private:
    void refreshLook();

    std::string normal_, pressed_, disabled_;
    Size normalSize_;
    std::shared_ptr<ImageRenderer> image_;
    std::shared_ptr<Label> title_;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    Color3B disabledTint_ = DEFAULT_DISABLED_TINT;
};

} // namespace eng::ui
