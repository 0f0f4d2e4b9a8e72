// CheckBox: a box that a tap (a touch that ends inside) toggles between selected and not,
// reporting each change to its listener. setSelected by code changes the look only. Images: the
// box (normal, pressed, disabled, and the box of the selected state) and the cross shown while
// selected (normal and disabled). Its size is the box image's until a size is set.
// Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class CheckBox : public Widget {
public:
    static constexpr const char* TAG = "CheckBox";
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(CheckBox* sender, EventType type)>;

    static std::shared_ptr<CheckBox> create(const std::string& background = "",
                                            const std::string& cross = "");
    CheckBox();

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);
    void setSelected(bool on);
    bool isSelected() const { return selected_; }
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }
    std::string getDescription() const override { return "CheckBox"; }

    void onTouchEnded(const Touch& touch) override;

protected:
    std::shared_ptr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override { refreshLook(); }
    void onPressStateChangedToPressed() override { refreshLook(); }
    void onPressStateChangedToDisabled() override { refreshLook(); }

private:
    void refreshLook();

    std::string bg_, bgSelected_, cross_, bgDisabled_, crossDisabled_;
    std::shared_ptr<ImageRenderer> box_;
    std::shared_ptr<ImageRenderer> mark_;
    bool selected_ = false;
    EventCallback eventCallback_;
};

} // namespace eng::ui
