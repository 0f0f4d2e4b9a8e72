// DialogPopup: the base of every popup that the popup registry (DialogController) opens by name. A
// popup is a layer covering the screen, made without arguments; its content is one layout file of
// res/ui (loadLayout), centred on the screen. The registry puts it on the root layer DialogLayer,
// records it under its name and then calls initWithData once; the buy-in popup and the player card
// later receive their answers through updateWithData. remove() takes it off the screen with clean-up
// (its actions and timers stop) and releases what it registered; it is called by the registry only,
// when REMOVE_VIEW_DIALOG names the popup (or "all"), and is safe to call twice.
//
// Shared behaviour: the pop-in (popIn: opacity 0 and scale 0.6 to full in 0.1 s together, about the
// screen's centre) and the backdrop (closeOnBackdrop: a tap on the layout's root asks for the popup's
// own close with REMOVE_VIEW_DIALOG {name}). A popup never removes itself: every close goes through
// the registry, so that its table of open popups stays true. Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"
#include "native/protobuf/MessageReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The two answers of the confirmation popup; either may be absent.
struct DialogCallbacks {
    std::function<void()> sureCb;
    std::function<void()> cancelCb;
};

class DialogPopup : public eng::Node {
public:
    static constexpr const char* TAG = "DialogPopup";
    static constexpr float POP_IN_TIME = 0.1f;
    static constexpr float POP_IN_SCALE = 0.6f;

    // `popupName`: the name the registry knows the popup by (its close names it).
    explicit DialogPopup(std::string popupName);

    // Once, right after the registry put the popup on the dialog layer; data may be null.
    virtual void initWithData(const nlohmann::json& data, const DialogCallbacks& callbacks);
    // The buy-in information (the buy-in popup).
    virtual void updateWithData(const native::pb::MessageReader& model);
    // A player's profile (the player card).
    virtual void updateWithData(int64_t uin, const native::pb::MessageReader& model,
                                const std::optional<std::string>& openid);
    // Off the screen with clean-up; releases what the popup registered.
    virtual void remove();

    const std::string& popupName() const { return popupName_; }
    // The layout's root, or nothing when the layout could not be loaded.
    const std::shared_ptr<eng::ui::Widget>& root() const { return root_; }
    // A widget of the layout by name (logged when missing).
    template <class W> std::shared_ptr<W> widget(const std::string& name) const {
        return root_ ? eng::ui::Widget::seekAs<W>(root_, name) : nullptr;
    }

protected:
    // Loads the layout of a resource-table key as the popup's content. False (logged) when it cannot
    // be loaded: the popup then stays an empty layer, which its close still removes.
    bool loadLayout(const std::string& resKey);
    // From `fromScale` (POP_IN_SCALE unless the popup says otherwise).
    void popIn(float fromScale = POP_IN_SCALE);
    void closeOnBackdrop();
    // Asks the registry to close this popup.
    void requestClose() const;

private:
    std::string popupName_;
    std::shared_ptr<eng::ui::Widget> root_;
};
