// Menu: the in-game menu layer that drops from the top edge. The table view makes it with a close
// callback (`cb`), puts it at (35, screen height) at z 10 and shows it; the view reads its bounding box
// to tell a touch outside it. `show` sets the items' states from the desk model and slides down by 30
// plus its height in 0.1 s; `hide` slides back up in 0.1 s and removes itself. A press on an item does
// the item's action and then calls `cb`. Leaving raises GAME_MENU_ACTION {send true, type "exit"}
// (after the controller's `isSelfExit` was set through the host) and standing up GAME_MENU_ACTION
// {type "stand"}; while the player plays in a running hand each first asks through the popup "dialog"
// and raises the action only on confirmation; while he is in an all-in hand both only toast and `cb`
// is not called. The other items open the buy-in popup, the settings popup, the all-in rules panel and
// (after CMD_QUERY_DESK_REQ answers 0, written to the model through the host) the owner's information
// layer. Its slides are actions on itself. It registers no push events and never writes the model itself.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <memory>

class GameViewHost;

namespace table {

class Menu : public eng::Node {
public:
    static constexpr const char* TAG = "Menu";

    struct Options {
        std::function<void()> cb;
        std::weak_ptr<GameViewHost> host; // the model writes of the leave item and the desk query
    };

    static std::shared_ptr<Menu> create(const Options& options);

    void show();
    void hide();
    void itemClick(const std::shared_ptr<eng::Node>& item);

private:
    Options options_;
};

} // namespace table
