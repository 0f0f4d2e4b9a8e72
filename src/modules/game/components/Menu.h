// Menu: the in-game menu layer that drops from the top edge, named "Menu" (its TAG). The table view
// makes a new one at each opening with a close callback (`cb`) and its host, puts it at (35, screen
// height) at z 10 and shows it; the view reads its bounding box to tell a touch outside it. Items, top
// to bottom: leave, stand up, top up, the all-in rules (only on desks with an all-in option), the desk
// information, the settings; each item button carries its id as its tag. `show` sets the items' states
// from the desk model and slides down by 30 plus its height in 0.1 s; `hide` slides back up in 0.1 s
// and removes itself. A press on an item does the item's action and then calls `cb`:
// - leave: GAME_MENU_ACTION {send true, type "exit"}, just after the host set the controller's
//   `isSelfExit`; stand up: the host copies the own chips into `desk_chips`, then GAME_MENU_ACTION
//   {type "stand"}; while the player plays in a running hand each first asks through the popup
//   "dialog" (GameTxt game_exit_content, game_stand_content) and acts only on its confirmation;
//   while the own hand is played out all-in both only toast risk_pleasebackafterendgame and `cb` is
//   not called;
// - top up: OPEN_VIEW_DIALOG "supply" at z GAME_LAYER_DIALOG_ZORDER_TOP; settings: "setting"; the
//   all-in rules: SHOW_RISKCONTROLE_LAYER {name "riskRules"};
// - desk information: CMD_QUERY_DESK_REQ; an answer 0 is written to the model through the host and
//   SHOW_HOUSEHOLDER_LAYER {name "houseHolderMain"} follows, unless the table view is gone by then;
//   any other answer opens nothing and shows nothing.
// Its slides are actions on itself.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <memory>
#include <vector>

class GameViewHost;

namespace table {

class Menu : public eng::Node {
public:
    static constexpr const char* TAG = "Menu";
    enum Item {
        MENUITEM_BACK = 1,
        MENUITEM_STANDUP = 2,
        MENUITEM_SUPPLY = 3,
        MENUITEM_DISBAND = 4,
        MENUITEM_RISK = 5,
        MENUITEM_HOUSEHOLDER = 6,
        MENUITEM_SETTINE = 7,
    };
    static constexpr float MENUBG_MENUITEM_HEIGHT = 110;
    static constexpr float WIDTH = 305;
    static constexpr float LEFT = 35;
    static constexpr float SLIDE_EXTRA = 30;
    static constexpr float SLIDE_TIME = 0.1f;

    struct Options {
        std::function<void()> cb;
        std::weak_ptr<GameViewHost> host; // the model writes of the leave item and the desk query
    };

    static std::shared_ptr<Menu> create(const Options& options);

    void show();
    void hide();
    void itemClick(const std::shared_ptr<eng::Node>& item);

    // The item ids in list order, and the button of an id (nothing when not in the list).
    const std::vector<int>& items() const { return items_; }
    std::shared_ptr<eng::Node> item(int id) const;
    // Enabled (white) or not (grey); an item can be grey and still take touches.
    bool isItemEnabled(int id) const;

    bool notStandUp = false;

private:
    void build();
    void setItemEnabled(int id, bool enabled, bool touchable);
    void leave();
    void standUp();
    void queryDesk();

    Options options_;
    std::vector<int> items_;
    std::vector<std::shared_ptr<eng::Node>> buttons_;
};

} // namespace table
