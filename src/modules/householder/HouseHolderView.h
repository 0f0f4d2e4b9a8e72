// HouseHolderView: the base of the room owner's layers ("houseHolderMain", "houseHolderSet",
// "houseHolderPauseGame"). A layer covering the screen, named after its layer name (so that a later
// room owner controller finds it on the table view), whose content is one layout of res/ui centred
// on the screen. The room owner controller makes it, adds it to the table view at z 5000 and is the
// only one to take it off (remove); a layer asks for its own close with REMOVE_HOUSEHOLDER_LAYER
// {name}. The desk clock reaches it through updateGameLeftTime, a no-op for the layers without a
// clock. It reads the desk model as const and writes nothing. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>

class HouseHolderView : public eng::Node {
public:
    static constexpr const char* TAG = "HouseHolderView";

    explicit HouseHolderView(const std::string& layerName);

    const std::string& layerName() const { return getName(); }
    // The layout's root, or nothing when the layout could not be loaded.
    const std::shared_ptr<eng::ui::Widget>& root() const { return root_; }
    // A widget of the layout by name (logged when missing).
    template <class W> std::shared_ptr<W> widget(const std::string& name) const {
        return root_ ? eng::ui::Widget::seekAs<W>(root_, name) : nullptr;
    }

    // Every desk-clock text ("HH:MM:SS", hours not wrapped).
    virtual void updateGameLeftTime(const std::string&) {}
    // Off the screen with clean-up (its actions and timers stop); safe to call twice.
    void remove();

protected:
    // Loads the layout of a resource-table key. False (logged) when it cannot be loaded: the layer
    // then stays empty and its close still removes it.
    bool loadLayout(const std::string& resKey);
    // A tap on the layout's root asks for this layer's close.
    void closeOnBackdrop();
    void requestClose() const;

private:
    std::shared_ptr<eng::ui::Widget> root_;
};
