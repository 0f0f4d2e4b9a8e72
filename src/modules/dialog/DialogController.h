// DialogController: the popup registry, made once by the module registry (not a Controller: it has no
// view of its own). Popups open by name ("dialog", "gamer", "setting", "share", "straddle", "supply"),
// one per name, on the root layer DialogLayer; a requested z-order is applied only when it is at most
// GAME_LAYER_DIALOG_ZORDER_TOP. Its construction registers OPEN_VIEW_DIALOG (returns the popup),
// REMOVE_VIEW_DIALOG ({name}, or "all"), CHIPS_EXCHANGE_CFG and GET_SUPPLY_CHIPS_INFO for the whole run.
// Each name's popup is built by a factory that the popup's own module registers (a plain node until
// then). Open popups are held weakly: a popup that closes itself leaves the registry. Frame loop only.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DialogController : public std::enable_shared_from_this<DialogController> {
public:
    static constexpr const char* TAG = "DialogController";
    using Factory = std::function<std::shared_ptr<eng::Node>(const nlohmann::json& data)>;

    static std::shared_ptr<DialogController> make();

    // The names of the popups, in table order.
    static const std::vector<std::string>& names();
    // Installs the builder of a named popup (the popups' module calls it).
    static void setFactory(const std::string& name, Factory factory);

    // {name, data, zorder}: the popup opened, or nothing (unknown name, or one of that name is open).
    std::shared_ptr<eng::Node> open(const nlohmann::json& request);
    // Closes the named popup, or every popup for "all".
    void close(const std::string& name);
    std::shared_ptr<eng::Node> openPopup(const std::string& name) const;

    // Closes every popup and unregisters the registry's events.
    void remove();
    void initEvent();
    void removeAllEvent();

private:
    DialogController() = default;

    std::map<std::string, std::weak_ptr<eng::Node>> open_;
};
