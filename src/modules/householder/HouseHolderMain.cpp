/*
 * Fills the desk information layer from the desk model and, for the room's master, adds the
 * buttons for pausing, disbanding and settings. Whether the viewer is the master is decided once
 * in `create`, and that picks the layout and whether `build` connects buttons. The buttons only
 * send requests or dispatch events; the display changes when the controller calls `setLabel`,
 * `setPause` or `updateGameLeftTime`, the first two of which read the model anew.
 */
#include "modules/householder/HouseHolderMain.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogController.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/householder/HouseHolderText.h"
#include "net/Net.h"
#include "res/config/CMD.h"

#include <functional>

namespace {

// Without a connection object the request is dropped silently and `callback` is never called.
void send(int cmd, std::function<void(const NetResponse&)> callback = {}) {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    NetRequest request;
    request.cmd = cmd;
    request.body = nlohmann::json::object();
    request.callback = std::move(callback);
    net->send(std::move(request));
}

// Accepts null, since the layout may lack the button. The tint goes with the enabled state so that
// a dead button also looks dead.
void tint(const std::shared_ptr<eng::ui::Button>& button, bool enabled) {
    if (!button) {
        return;
    }
    button->setEnabled(enabled);
    button->setColor(enabled ? HouseHolderMain::ENABLED_TINT : HouseHolderMain::DISABLED_TINT);
}

} // namespace

std::shared_ptr<HouseHolderMain> HouseHolderMain::create(const nlohmann::json&) {
    auto layer = std::make_shared<HouseHolderMain>();
    // Set before anything else, because both the layout name and `build` depend on it.
    layer->master_ = deskModel().getIsMasterByUin(Desk::myUin());
    if (layer->loadLayout(layer->master_ ? "HouseHolder_MainJson" : "HouseHolder_TempMainJson")) {
        layer->closeOnBackdrop();
        layer->build();
    }
    return layer;
}

HouseHolderMain::HouseHolderMain() : HouseHolderView(HouseHolderLayer::houseHolderMain) {}

void HouseHolderMain::build() {
    if (master_) {
        pause_ = widget<eng::ui::Button>("btn_pause");
        end_ = widget<eng::ui::Button>("btn_end");
        // The layer owns its widgets, so their callbacks never outlive it.
        if (pause_) {
            pause_->addClickEventListener([this](eng::ui::Widget*) { onPause(); });
        }
        if (end_) {
            end_->addClickEventListener([this](eng::ui::Widget*) { onDisband(); });
        }
        if (const auto set = widget<eng::ui::Button>("btn_set")) {
            set->addClickEventListener([this](eng::ui::Widget*) {
                nlohmann::json args{{"name", HouseHolderLayer::houseHolderSet}};
                // Read at the click, not when the layer is built, so the settings layer gets the
                // latest clock text; before the first one the key is left out.
                if (remainTime_) {
                    args["remainTime"] = *remainTime_;
                }
                ko::event().dispatchEvent(ET::SHOW_HOUSEHOLDER_LAYER, args);
            });
        }
        // `drawPause` draws from `btnType_`, so the state is set first.
        btnType_ = deskModel().getCustomizeInfo().is_paused.value_or(0) == 0 ? PAUSE : RESUME;
        drawPause();
        decideDisband();
    }
    setLabel();
}

// Can be called again at any time, as it takes everything from the model and skips widgets the
// layout lacks. Absent values are shown as 0 or as an empty name.
void HouseHolderMain::setLabel() {
    const Desk& desk = deskModel();
    const DeskCustomizeInfo& info = desk.getCustomizeInfo();
    if (const auto nick = widget<eng::ui::Text>("label_nick")) {
        nick->setString(info.master_name.value_or(""));
    }
    const auto& config = Cache::instance().Config;
    const RoomInfo* room = config ? config->getRoom(desk.roomid.value_or(0)) : nullptr;
    const auto blind = [](const std::optional<int64_t>& v) { return Util::getFormatString(double(v.value_or(0))); };
    const std::string texts[6] = {
        HouseHolderText::beginTime(info.begin_time.value_or(0)),
        HouseHolderText::deskLength(info.last_time.value_or(0)),
        std::to_string(desk.previous_bet.value_or(0)),
        room ? blind(room->small_blind) + "/" + blind(room->big_blind) : blind({}) + "/" + blind({}),
        std::to_string(desk.carry_min.value_or(0)),
        std::to_string(desk.carry_max.value_or(0)),
    };
    const OptInt options[6] = {desk.need_multiplecard, desk.need_protocolpool,    desk.insurance,
                               desk.must_straddle,     desk.need_enter_authority, desk.need_buyin_authority};
    for (int line = 1; line <= LINES; ++line) {
        const auto label = widget<eng::ui::Text>("lbl_text" + std::to_string(line));
        if (!label) {
            continue;
        }
        if (line <= 6) {
            label->setString(texts[line - 1]);
            continue;
        }
        const int64_t flag = options[line - 7].value_or(0);
        label->setString(HouseHolderText::optionText(flag));
        label->setTextColor(eng::Color4B(HouseHolderText::optionColor(flag), 255));
    }
}

// Expects the model to hold the new pause state already.
void HouseHolderMain::setPause() {
    if (!master_) {
        return;
    }
    btnType_ = deskModel().getCustomizeInfo().is_paused.value_or(0) == 1 ? RESUME : PAUSE;
    drawPause();
}

void HouseHolderMain::drawPause() {
    if (!pause_) {
        return;
    }
    const bool resume = btnType_ == RESUME;
    if (const auto img1 = eng::ui::Widget::seekByName(pause_, "img1")) {
        img1->setVisible(!resume);
    }
    if (const auto img2 = eng::ui::Widget::seekByName(pause_, "img2")) {
        img2->setVisible(resume);
    }
    // A pause asked for during a hand waits for its end: it cannot be resumed before it took effect.
    tint(pause_, !resume || deskModel().immediate_effect.value_or(0) != 0);
}

// Disbanding is possible at an empty table, or when the only one seated is the master. One other
// player, or two players with the master among them, disables the button.
void HouseHolderMain::decideDisband() {
    const Desk& desk = deskModel();
    const int seated = desk.getUserNumber();
    tint(end_, seated == 0 || (seated == 1 && desk.getSitDownByUin(desk.getCustomizeInfo().master_uin)));
}

// `btnType_` stays as it is here: the button changes only when `setPause` runs, so a refused or
// lost request leaves it showing the true state.
void HouseHolderMain::onPause() {
    send(btnType_ == PAUSE ? CMD::CMD_PAUSE_DESK_REQ : CMD::CMD_RESTART_DESK_REQ);
}

void HouseHolderMain::onDisband() {
    DialogOpen open;
    open.request = {{"name", DialogName::dialog}};
    // Neither callback captures the layer, so the answers may arrive after it has closed.
    open.callbacks.sureCb = [] {
        send(CMD::CMD_DISBAND_OXA_DESK, [](const NetResponse& rsp) {
            if (rsp.ret == 0) {
                return;
            }
            const auto& config = Cache::instance().Config;
            // A failure without a configured text stays silent, as does success.
            const auto text = config ? config->getErrorMsg(rsp.ret) : std::nullopt;
            if (text && !text->empty()) {
                ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", *text}});
            }
        });
    };
    ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, open);
}

void HouseHolderMain::updateGameLeftTime(const std::string& text) {
    // Kept apart from the label because the settings button passes it on, even if the layout has
    // no clock.
    remainTime_ = text;
    if (const auto clock = widget<eng::ui::Text>("label_counttime")) {
        clock->setString(text);
    }
}
