/*
 * Builds the item list from the desk model, sets what may be pressed when the menu is shown, and
 * routes every button press through itemClick(). From there control goes to leave(), standUp(),
 * queryDesk() or straight to an event, and then to the owner's callback. show() and itemClick()
 * share notStandUp, which makes the leave and stand-up items refuse. Work that can finish after
 * the menu has closed captures the host weakly instead of the menu.
 */
#include "modules/game/components/Menu.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "framework/Ko.h"
#include "modules/dialog/DialogController.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "net/Net.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"
#include "res/config/GameStatus.h"

#include <nlohmann/json.hpp>

namespace table {

namespace {

// These colours are also the stored state: isItemEnabled() compares a button's colour with
// kEnabled, so an item tinted any other colour counts as disabled.
constexpr eng::Color3B kEnabled{255, 255, 255};
constexpr eng::Color3B kDisabled{155, 155, 155};

// The item's image: every "%d" of the resource table's pattern becomes the item id (the pattern is
// data, so it is filled by replacement, never used as a format).
std::string itemImage(const char* key, int id) {
    std::string pattern = GameRes::path(key);
    const std::string text = std::to_string(id);
    // The search resumes behind the inserted digits, so they are not scanned again. With id 12,
    // "a%d_%d" becomes "a12_%d" and then "a12_12"; a pattern without "%d" comes back unchanged.
    for (auto at = pattern.find("%d"); at != std::string::npos; at = pattern.find("%d", at + text.size())) {
        pattern.replace(at, 2, text);
    }
    return pattern;
}

void toast(const std::string& text) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", text}});
}

// Asks through the confirmation popup; its confirm runs `sure`.
void confirm(const std::string& content, std::function<void()> sure) {
    // A DialogOpen is sent here instead of plain JSON because JSON cannot hold the callback.
    DialogOpen open;
    open.request = {{"name", DialogName::dialog}, {"data", {{"content", content}}}};
    open.callbacks.sureCb = std::move(sure);
    ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, open);
}

// Both conditions must hold; if either fails, leave() and standUp() act at once without asking.
bool playingARunningHand() {
    const Desk& desk = deskModel();
    return desk.isPlayingGame(Desk::myUin()) && desk.getIsGaming();
}

} // namespace

std::shared_ptr<Menu> Menu::create(const Options& options) {
    auto menu = std::make_shared<Menu>();
    menu->setName(TAG);
    menu->options_ = options;
    menu->build();
    return menu;
}

void Menu::build() {
    const Desk& desk = deskModel();
    items_ = {MENUITEM_BACK, MENUITEM_STANDUP, MENUITEM_SUPPLY};
    // An option the desk does not carry counts as off. The list is fixed here, so later changes to
    // these flags do not add or remove the item in an existing menu.
    if (desk.insurance.value_or(0) == 1 || desk.need_multiplecard.value_or(0) == 1 ||
        desk.need_protocolpool.value_or(0) == 1) {
        items_.push_back(MENUITEM_RISK);
    }
    items_.push_back(MENUITEM_HOUSEHOLDER);
    items_.push_back(MENUITEM_SETTINE);

    const auto n = static_cast<float>(items_.size());
    setAnchorPoint({0, 0});
    // Height follows the item count: five items give 578 for the menu and 568 for the background,
    // six give 688 and 678.
    setContentSize({WIDTH, n * MENUBG_MENUITEM_HEIGHT + 28});
    auto bg = eng::Scale9Sprite::create(GameRes::path("img_bg_setting"), {24, 24, 48, 48});
    bg->setContentSize({WIDTH, n * MENUBG_MENUITEM_HEIGHT + 18});
    bg->setAnchorPoint({0, 0});
    bg->setPosition(-36, 40);
    addChild(bg, 1);

    const bool owner = desk.getIsMasterByUin(Desk::myUin());
    const std::weak_ptr<Menu> self = std::static_pointer_cast<Menu>(shared_from_this());
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const int id = items_[k];
        // Only the pictures differ for a player who is not the desk's master; the item's id and
        // action stay the same.
        const bool house = id == MENUITEM_HOUSEHOLDER && !owner;
        const std::string normal =
            itemImage(house ? "gamemenu_item_normal_house" : "gamemenu_item_normal", id);
        const std::string pressed =
            itemImage(house ? "gamemenu_item_press_house" : "gamemenu_item_press", id);
        auto button = eng::ui::Button::create(normal, pressed);
        button->setTag(id);
        button->setAnchorPoint({0, 0});
        // Positions count down from the top, as y grows upwards. With five items the first
        // button's lower edge is at 550 + 52 - 110 = 492 and the last one's at 52.
        button->setPosition(-24, n * MENUBG_MENUITEM_HEIGHT + 52 -
                                     MENUBG_MENUITEM_HEIGHT * static_cast<float>(k + 1));
        button->setTouchEnabled(true);
        button->setColor(kEnabled);
        button->addClickEventListener([self](eng::ui::Widget* sender) {
            if (const auto menu = self.lock()) {
                menu->itemClick(sender->shared_from_this());
            }
        });
        addChild(button, 2);
        buttons_.push_back(button);
    }
}

// Null is a normal result, for example for MENUITEM_RISK on a desk without those options, so
// callers check it before use.
std::shared_ptr<eng::Node> Menu::item(int id) const {
    for (const auto& b : buttons_) {
        if (b->getTag() == id) {
            return b;
        }
    }
    return nullptr;
}

bool Menu::isItemEnabled(int id) const {
    const auto b = item(id);
    return b && b->getColor() == kEnabled;
}

// Colour and touch are set separately so that a grey item can still answer a press. An id that is
// not in the list is ignored.
void Menu::setItemEnabled(int id, bool enabled, bool touchable) {
    if (auto b = std::dynamic_pointer_cast<eng::ui::Button>(item(id))) {
        b->setColor(enabled ? kEnabled : kDisabled);
        b->setTouchEnabled(touchable);
    }
}

void Menu::show() {
    const Desk& desk = deskModel();
    const auto me = Desk::myUin();
    const DeskUser* own = desk.getUserByUin(me);
    // Without an entry for the player in the desk model, or without a status in it, standing up is
    // not offered.
    const bool mayStand = own && own->status.value_or(0) >= UserStatus::USER_STATE_READY;
    setItemEnabled(MENUITEM_STANDUP, mayStand, mayStand);

    const float screenHeight = eng::Director::getInstance()->getWinSize().height;
    setPosition(LEFT, screenHeight);
    // MoveBy is relative, so a slide still running would add its own movement to the new one and
    // the menu would stop in the wrong place.
    stopAllActions();
    setVisible(true);
    // Five items make the menu 578 high, so it moves down 608 and its lower edge rests 608 below
    // the top of the screen.
    runAction(eng::MoveBy::create(SLIDE_TIME, {0, -(SLIDE_EXTRA + getContentSize().height)}));

    // Runs after the first stand-up setting because it may override it with grey. A player who is
    // not in the hand keeps the state set above.
    const bool allInHand = desk.reverse_show_cards_order.value_or(0) == 1 ||
                           desk.play_info.status.value_or(0) == UserStatus::USER_STATE_ALLIN;
    if (allInHand) {
        if (desk.isPlayingGame(me)) {
            // Grey but still touchable: a press reaches itemClick, which refuses it.
            for (int id : {MENUITEM_STANDUP, MENUITEM_BACK}) {
                if (auto b = item(id)) {
                    b->setColor(kDisabled);
                }
            }
            notStandUp = true;
        }
    } else {
        notStandUp = false;
        setItemEnabled(MENUITEM_STANDUP, mayStand, mayStand);
    }
    const bool seated = desk.getSitDownByUin(me);
    setItemEnabled(MENUITEM_SUPPLY, seated, seated);
}

// Moves by the same distance as show(). If it interrupts the opening slide, the menu starts from
// where it is and ends higher than its starting point, still off the screen.
void Menu::hide() {
    stopAllActions();
    runAction(
        eng::Sequence::create(eng::MoveBy::create(SLIDE_TIME, {0, SLIDE_EXTRA + getContentSize().height}),
                              eng::RemoveSelf::create()));
}

void Menu::itemClick(const std::shared_ptr<eng::Node>& item) {
    if (!item) {
        return;
    }
    // The callback may close (and so release) the menu: keep it for the rest of the click.
    const auto keep = shared_from_this();
    // A case that breaks goes on to the owner's callback; one that returns skips it, so a refused
    // press does not tell the owner to close the menu.
    switch (item->getTag()) {
    case MENUITEM_BACK:
        if (notStandUp) {
            toast(GameTxt::text("risk_pleasebackafterendgame"));
            return;
        }
        leave();
        break;
    case MENUITEM_STANDUP:
        if (notStandUp) {
            toast(GameTxt::text("risk_pleasebackafterendgame"));
            return;
        }
        standUp();
        break;
    case MENUITEM_SUPPLY:
        ko::event().dispatchEvent(
            ET::OPEN_VIEW_DIALOG,
            nlohmann::json{{"name", DialogName::supply}, {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}});
        break;
    case MENUITEM_RISK:
        RiskEvents::showLayer(RiskPanelName::riskRules);
        break;
    case MENUITEM_HOUSEHOLDER:
        queryDesk();
        break;
    case MENUITEM_SETTINE:
        ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, nlohmann::json{{"name", DialogName::setting}});
        break;
    default:
        return;
    }
    // When leaving or standing up needs confirmation, this runs while the question is still open,
    // since confirm() only requests the popup and returns.
    if (auto cb = options_.cb) {
        cb();
    }
}

void Menu::leave() {
    // Holds the host and not the menu, because the confirmation may come after the menu is gone.
    // The host is marked before the event goes out, so listeners already find the exit flagged; if
    // the host has gone, the event is still sent.
    auto exit = [host = options_.host] {
        if (const auto h = host.lock()) {
            h->setSelfExit();
        }
        ko::event().dispatchEvent(ET::GAME_MENU_ACTION, nlohmann::json{{"send", true}, {"type", "exit"}});
    };
    if (playingARunningHand()) {
        confirm(GameTxt::text("game_exit_content"), std::move(exit));
    } else {
        exit();
    }
}

void Menu::standUp() {
    // Done before the question, so the chips are copied even if the player then declines.
    if (const auto h = options_.host.lock()) {
        h->updateMyDeskChips();
    }
    auto stand = [] { ko::event().dispatchEvent(ET::GAME_MENU_ACTION, nlohmann::json{{"type", "stand"}}); };
    if (playingARunningHand()) {
        confirm(GameTxt::text("game_stand_content"), std::move(stand));
    } else {
        stand();
    }
}

void Menu::queryDesk() {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    // The answer comes after the menu has closed: it needs the host and the table it was asked on.
    std::weak_ptr<eng::Node> table;
    if (getParent()) {
        table = getParent()->shared_from_this();
    }
    NetRequest request;
    request.cmd = CMD::CMD_QUERY_DESK_REQ;
    request.body = nlohmann::json::object();
    request.callback = [host = options_.host, table](const NetResponse& rsp) {
        const auto view = table.lock();
        const auto h = host.lock();
        // A table view can still be held by someone after its cleanup, so a successful lock()
        // alone does not prove that it is in use.
        if (rsp.ret != 0 || !view || view->isCleanedUp() || !h) {
            return;
        }
        // The model is written before the event, so the layer opened by it can read the new desk
        // data.
        h->updateQueryDeskInfo(rsp.model);
        ko::event().dispatchEvent(ET::SHOW_HOUSEHOLDER_LAYER,
                                  nlohmann::json{{"name", HouseHolderLayer::houseHolderMain}});
    };
    net->send(std::move(request));
}

} // namespace table
