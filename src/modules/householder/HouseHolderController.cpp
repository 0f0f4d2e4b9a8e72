/*
 * Turns the room owner's events into layers on the parent and into delayed toasts about changed
 * desk settings. Opening and closing go by name through `open_`, which holds the layers weakly;
 * the parent's child list is what keeps them on screen, and `openLayer` is the one test of whether
 * a layer counts as open. The settings push is handled in a strict order: compare with the desk
 * model, let the table's host apply the push, then refresh whatever reads the model.
 */
#include "modules/householder/HouseHolderController.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/GameViewHost.h"
#include "modules/householder/HouseHolderMain.h"
#include "modules/householder/HouseHolderPauseGame.h"
#include "modules/householder/HouseHolderSet.h"
#include "modules/householder/HouseHolderSetState.h"
#include "modules/householder/HouseHolderText.h"
#include "net/NetResponse.h"
#include "res/GameTxt.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Gives "" for a payload without a usable name. `showLayer` ignores that, while `removeLayer`
// takes it as a request to close everything.
std::string nameIn(const nlohmann::json& t) {
    return t.is_object() && t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>()
                                                                        : std::string();
}

// A name other than the first two yields the pause layer, so the caller checks the name against
// `listName` first.
std::shared_ptr<HouseHolderView> makeLayer(const std::string& name, const nlohmann::json& args) {
    if (name == HouseHolderLayer::houseHolderMain) {
        return HouseHolderMain::create(args);
    }
    if (name == HouseHolderLayer::houseHolderSet) {
        return HouseHolderSet::create(args);
    }
    return HouseHolderPauseGame::create(args);
}

// `also` runs in the same delayed call, right after the toast is dispatched. The call may run
// after the controller is gone, so what is passed in must not refer to the controller.
void toastLater(float at, std::string text, std::function<void()> also = {}) {
    Util::delayRun(at, [text = std::move(text), also = std::move(also)] {
        ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                                  nlohmann::json{{"txt", text}, {"time", HouseHolderController::TOAST_TIME}});
        if (also) {
            also();
        }
    });
}

// Hundreds of big blinds of an amount, written plainly.
std::string multiple(int64_t chips, int64_t bigBlind) {
    // Dividing as doubles keeps fractions of a multiple. The caller makes sure that `bigBlind` is
    // above 0.
    return Util::numberText(static_cast<double>(chips) /
                            (static_cast<double>(bigBlind) * HouseHolderSetState::MULTIPLE_NUM));
}

// Only a flag of 1 picks the first text; 0, which also stands in for an absent value, picks the
// second.
std::string approval(const std::string& key, int64_t flag) {
    return GameTxt::format(key, {GameTxt::text(flag == 1 ? "householder_uplock" : "householder_lock")});
}

} // namespace

const std::array<const char*, 3>& HouseHolderController::listName() {
    static const std::array<const char*, 3> names = {HouseHolderLayer::houseHolderMain,
                                                     HouseHolderLayer::houseHolderSet,
                                                     HouseHolderLayer::houseHolderPauseGame};
    return names;
}

HouseHolderController::HouseHolderController(const std::shared_ptr<eng::Node>& parent)
    : parent_(parent ? parent : LayerManager::get().DialogLayer) {
    // The layers a predecessor opened would stay on screen with nobody to close or refresh them.
    if (const auto view = parent_.lock()) {
        for (const char* name : listName()) {
            // Several layers may share a name, hence the loop. It ends only because `remove` takes
            // the layer off the parent; a layer that stayed would be found again without end.
            while (const auto old = std::dynamic_pointer_cast<HouseHolderView>(view->getChildByName(name))) {
                old->remove();
            }
        }
    }
}

void HouseHolderController::initGlobalEvent() {
    listen(ET::SHOW_HOUSEHOLDER_LAYER, [this](const std::any& p) { showLayer(payload::table(p)); });
    listen(ET::REMOVE_HOUSEHOLDER_LAYER, [this](const std::any& p) { removeLayer(nameIn(payload::table(p))); });
    listen(ET::HOUSEHOLDER_PAUSE_GAME, [this] {
        // With the layer closed, `openLayer` gives null, the cast stays null and the event has no
        // effect; the next opening reads the pause state from the desk model itself.
        if (const auto main = std::dynamic_pointer_cast<HouseHolderMain>(openLayer(HouseHolderLayer::houseHolderMain))) {
            main->setPause();
        }
    });
    listen(ET::HOUSEHOLDER_SET_GAME_LEFTTIME, [this](const std::any& p) {
        const auto text = payload::text(p);
        if (!text) {
            return;
        }
        // Kept even when no layer is open, so that `showLayer` can hand it to one opened later.
        leftTime_ = *text;
        for (const char* name : {HouseHolderLayer::houseHolderMain, HouseHolderLayer::houseHolderSet}) {
            if (const auto layer = openLayer(name)) {
                layer->updateGameLeftTime(*text);
            }
        }
    });
    listen(ET::HOUSEHOLDER_SETTINE_DESK_INFO, [this](const std::any& p) {
        if (const auto* rsp = std::any_cast<NetResponse>(&p)) {
            settingDeskInfo(*rsp);
        } else {
            logw("HOUSEHOLDER_SETTINE_DESK_INFO without the push", TAG);
        }
    });
}

// A layer that is still alive but has left its parent counts as closed. So a layer that took
// itself off the screen can be opened again although its entry is still in `open_`.
std::shared_ptr<HouseHolderView> HouseHolderController::openLayer(const std::string& name) const {
    const auto it = open_.find(name);
    const auto layer = it == open_.end() ? nullptr : it->second.lock();
    return layer && layer->getParent() ? layer : nullptr;
}

void HouseHolderController::showLayer(const nlohmann::json& args) {
    const auto view = parent();
    const std::string name = nameIn(args);
    if (!view || name.empty() || openLayer(name)) {
        return;
    }
    bool listed = false;
    for (const char* n : listName()) {
        listed = listed || name == n;
    }
    if (!listed) {
        logd("no room owner layer named " + name, TAG);
        return;
    }
    const auto layer = makeLayer(name, args);
    // A layer opened between two ticks shows the time left at once.
    if (leftTime_) {
        layer->updateGameLeftTime(*leftTime_);
    }
    view->addChild(layer, RISKORDER);
    // While a cover is up, the overlay holds its toasts back, so toasts do not run over the open
    // layer.
    LayerManager::get().addCover(layer);
    open_[name] = layer;
}

// Walks the fixed name list rather than `open_`, so erasing entries cannot upset the loop. An
// unknown name matches nothing and changes nothing.
void HouseHolderController::removeLayer(const std::string& name) {
    for (const char* n : listName()) {
        if (!name.empty() && name != n) {
            continue;
        }
        if (const auto layer = openLayer(n)) {
            layer->remove();
        }
        open_.erase(n);
    }
}

// Every comparison has to come before the host applies the push: afterwards the model already
// holds the new values and no change would be found.
void HouseHolderController::settingDeskInfo(const NetResponse& rsp) {
    if (!rsp.hasModel()) {
        return;
    }
    const auto& model = rsp.model;
    const Desk& desk = deskModel();
    const auto& config = Cache::instance().Config;
    float at = FIRST_TOAST;
    // Each call hands out the current slot and moves on by the gap. If the range and the buy-in
    // approval change but nothing else, their toasts come at 0.1 s and 1.6 s; an unchanged setting
    // takes no slot.
    const auto nextSlot = [&at] {
        const float slot = at;
        at += TOAST_GAP;
        return slot;
    };

    const auto carryMin = model.getInt("carry_min"), carryMax = model.getInt("carry_max");
    if (carryMin != desk.carry_min || carryMax != desk.carry_max) {
        const RoomInfo* room = config ? config->getRoom(desk.roomid.value_or(0)) : nullptr;
        const int64_t bigBlind = room ? room->big_blind.value_or(0) : 0;
        // With this toast no buy-in popup with the old range stays open.
        const auto closeSupply = [] {
            ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", DialogName::supply}});
        };
        if (bigBlind > 0) {
            toastLater(nextSlot(),
                       GameTxt::format("householder_changegbuyin", {multiple(carryMin.value_or(0), bigBlind),
                                                                    multiple(carryMax.value_or(0), bigBlind)}),
                       closeSupply);
        } else {
            logw("the desk's room has no big blind: the new buy-in range is not told", TAG);
            // The popup still has to close when the range cannot be told, and it takes a slot just
            // as the toast would.
            Util::delayRun(nextSlot(), closeSupply);
        }
    }
    const int64_t buyType = model.getInt("buy_type").value_or(0);
    if (buyType > 1) {
        // The slot is taken only once there is a text, so a buy type without one leaves no gap in
        // the row.
        if (auto text = HouseHolderText::timeBought(
                buyType, config ? config->deskdelay_sheets : std::vector<DeskDelaySheetRow>{})) {
            toastLater(nextSlot(), std::move(*text));
        }
    }
    const auto enter = model.getInt("need_enter_authority"), buyin = model.getInt("need_buyin_authority");
    if (enter != desk.need_enter_authority) {
        toastLater(nextSlot(), approval("householder_shouquanjinru", enter.value_or(0)));
    }
    if (buyin != desk.need_buyin_authority) {
        toastLater(nextSlot(), approval("householder_shouquandairu", buyin.value_or(0)));
    }

    const auto view = parent();
    // The parent may be the dialog layer instead of a table view; the cast then gives null and the
    // host comes from `tableHost`.
    const auto table = std::dynamic_pointer_cast<GameView>(view);
    const auto host = table ? table->host() : tableHost();
    if (host) {
        host->updateSettinDeskInfo(model);
    } else {
        logw("no table to apply the desk settings", TAG);
    }
    // `setLabel` reads the desk model, so it must follow the host's update.
    if (const auto main = std::dynamic_pointer_cast<HouseHolderMain>(openLayer(HouseHolderLayer::houseHolderMain))) {
        main->setLabel();
    }
    if (table) {
        table->initAuthority(static_cast<int>(deskModel().need_buyin_authority.value_or(0)));
    }
    if (buyType > 1) {
        // Read after the host's update, so that the clock restarts from the time including what
        // was bought. Without a remaining time the clock is left alone.
        if (const auto seconds = deskModel().getCustomizeInfo().remain_time) {
            ko::event().dispatchEvent(ET::RESET_DESK_LEFTTIME, *seconds);
        }
    }
}
