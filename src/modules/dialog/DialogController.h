// DialogController: the popup registry, made once by the module registry and kept for the whole run
// (not a Controller: it has no view of its own). Popups open by name ("dialog", "gamer", "setting",
// "share", "straddle", "supply"), at most one per name, on the root layer DialogLayer; a requested
// z-order is applied only when it is a number not above GAME_LAYER_DIALOG_ZORDER_TOP (else z 0).
// Opening a name that is open returns the open popup untouched (the new data is dropped).
//
// Events, registered by its construction for the whole run:
//   OPEN_VIEW_DIALOG {name, data, zorder}, or a DialogOpen (the same with the confirmation's answers):
//       opens a popup; returns it as a std::shared_ptr<eng::Node> (nothing for "gamer", whose card
//       opens when its profile arrives, and for unknown names)
//   REMOVE_VIEW_DIALOG {name}: closes the popup of that name, or every popup for "all"
//   GET_SUPPLY_CHIPS_INFO: asks the server for the buy-in information and hands a successful answer
//       to the buy-in popup while it is open (a refusal is toasted with its configured text)
//   CHIPS_EXCHANGE_CFG: heard and ignored (nothing in the client raises it)
//   REMOVE_ALL_POPUP_WINDOW: the table was removed (or is being resynchronised): every popup closes,
//       so that none acts on the next desk
// The player card ("gamer") opens through openGamerView, which asks the server for the player's
// profile first (USER_INFO) on every call and shows it on the open card or a new one.
//
// Each name's popup is made by its factory: the registry's own popups (DialogView, GamerInDesk,
// DialogSetting, ShareInDesk, StraddleSetView, SupplyInDesk); a module may install another with
// setFactory. Open popups are held
// weakly (the dialog layer owns them); one whose node left the scene counts as closed. Answers of the
// registry's requests never reach a closed popup or a dead registry. Frame-loop thread only.
#pragma once

#include "modules/dialog/DialogPopup.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The payload of OPEN_VIEW_DIALOG for a popup that takes answers (the confirmation "dialog").
struct DialogOpen {
    nlohmann::json request; // {name, data, zorder}
    DialogCallbacks callbacks;
};

class DialogController : public std::enable_shared_from_this<DialogController> {
public:
    static constexpr const char* TAG = "DialogController";
    using Factory = std::function<std::shared_ptr<DialogPopup>()>;

    static std::shared_ptr<DialogController> make();

    // The names of the popups, in table order.
    static const std::vector<std::string>& names();
    // Installs the maker of a named popup, replacing the registry's own (a popup module calls it).
    static void setFactory(const std::string& name, Factory factory);

    // {name, data, zorder}: the popup opened, or the open one of that name; nothing for "gamer" and
    // for a missing or unknown name.
    std::shared_ptr<DialogPopup> open(const nlohmann::json& request, const DialogCallbacks& callbacks = {});
    // Closes the named popup, or every popup for "all".
    void close(const std::string& name);
    // The open popup of a name, or nothing.
    std::shared_ptr<DialogPopup> openPopup(const std::string& name) const;
    // The player card's road: {uin, openid?}.
    void openGamerView(const nlohmann::json& data);
    // Sends the buy-in information request.
    void requestSupplyInfo();

    // Closes every popup and unregisters the registry's events; initEvent registers them again.
    void remove();
    void initEvent();
    void removeAllEvent();

private:
    DialogController() = default;
    // Makes, places and records a popup of a known name (not yet open).
    std::shared_ptr<DialogPopup> create(const std::string& name, const nlohmann::json& zorder);

    std::map<std::string, std::weak_ptr<DialogPopup>> views_;
};
