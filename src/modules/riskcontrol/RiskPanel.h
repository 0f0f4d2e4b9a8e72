// RiskPanel: the base of every all-in panel that the all-in options controller (RiskController)
// opens by name. A panel is a node over the table view whose content is one layout file of res/ui
// (loadLayout); it is made from the opening parameters of SHOW_RISKCONTROLE_LAYER as they came
// (an object, or empty) and named after it, and the controller adds it to its parent and keeps it in
// the slot of its name until it is closed by name or by a close-all (both take it off with clean-up,
// so its actions and timers stop with it). A panel never removes itself: closeSelf asks the
// controller, so that the slot and the screen always agree.
//
// The five operations the controller calls on open panels, in registry order, have empty defaults; a
// panel overrides the ones its kind has:
//   chanageTimeLabel(seconds, silent)  every countdown label: at a start (silent after a time-bank
//                                      restart or a resume, on that first label only) and each tick
//   timeOutHandler()                   once, when the countdown reaches 0 or below
//   showInsuranceAction()              the leader's live choice in the desk model changed
//   handlerAfterRefuse()               the opponent refused the split (the leader's client only)
//   afterClickSureHandler()            the opponent refused the runs (the leader's client only)
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::ui {
class Text;
}

class RiskPanel : public eng::Node {
public:
    static constexpr const char* TAG = "RiskPanel";

    // `name`: the registry name the controller keeps the panel under; `params`: its opening parameters.
    RiskPanel(std::string name, nlohmann::json params);

    virtual void chanageTimeLabel(int seconds, bool silent = false);
    virtual void timeOutHandler();
    virtual void showInsuranceAction();
    virtual void handlerAfterRefuse();
    virtual void afterClickSureHandler();

    const std::string& panelName() const { return name_; }
    // The opening parameters, always an object.
    const nlohmann::json& params() const { return params_; }
    // The layout's root, or nothing when it was not loaded.
    const std::shared_ptr<eng::ui::Widget>& root() const { return root_; }
    // A widget of the layout by name (logged when missing).
    template <class W> std::shared_ptr<W> widget(const std::string& name) const {
        return root_ ? eng::ui::Widget::seekAs<W>(root_, name) : nullptr;
    }

protected:
    // Loads the layout of a resource-table key as the panel's content, centred on the screen. False
    // (logged) when it cannot be loaded: the panel then stays an empty layer that closes as usual.
    bool loadLayout(const std::string& resKey);
    // Asks the controller to close this panel (REMOVE_RISKCONTROLE_LAYER {name}).
    void closeSelf() const;
    // An amount label as Util::rightSizeByNumbers writes it (text and font size for the width); a
    // negative amount shows 0.
    static void setAmount(const std::shared_ptr<eng::ui::Text>& label, int64_t amount, float width,
                          int maxFont);
    // Sends a request whose answer the panels do not read (the outcome comes as pushes); nothing
    // without a network client.
    static void send(int cmd, nlohmann::json body);
    // The same, with the answer's code (-200 on a time-out) handed to `onAnswer` exactly once; the
    // callback may run after the panel is gone, so it must not hold the panel.
    static void send(int cmd, nlohmann::json body, std::function<void(int ret)> onAnswer);

private:
    std::string name_;
    nlohmann::json params_;
    std::shared_ptr<eng::ui::Widget> root_;
};
