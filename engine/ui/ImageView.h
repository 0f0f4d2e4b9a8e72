// ImageView: a widget showing one image, plain or nine-slice. Until a size is set, its size is the
// image's own; after setContentSize the image is stretched (or nine-sliced) to the size.
// Takes no touches unless enabled. Frame-loop thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget {
public:
    static constexpr const char* TAG = "ImageView";
    static std::shared_ptr<ImageView> create(const std::string& image = "");
    ImageView();

    void loadTexture(const std::string& image);
    const std::string& getTexture() const { return image_->getImage(); }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_->isScale9(); }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return image_->getCapInsets(); }
    Size getVirtualRendererSize() const { return image_->getNaturalSize(); }
    void ignoreContentAdaptWithSize(bool ignore) override;
    std::string getDescription() const override { return "ImageView"; }

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;

private:
    void adaptSize();
    std::shared_ptr<ImageRenderer> image_;
};

} // namespace eng::ui
