// What the all-in programs against texas-server ask of the table: the open all-in panel of a name
// and a widget in it, a tap on a widget, the kind of the notice up, and a sit-down in seat 1 (the
// bot holds seat 0) with the room's least buy-in. Main thread only, between pumps of the client.
#pragma once

#include "ClientRun.h"
#include "support/SceneQuery.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "modules/game/GameView.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskTips.h"
#include "net/Net.h"
#include "res/config/CMD.h"

#include <memory>
#include <optional>
#include <string>

namespace allinprobe {

// The open panel of that name on the table view.
inline std::shared_ptr<RiskPanel> panel(const std::string& name) {
    const auto view = ClientRun::tableView();
    return view && view->_RiskControl ? view->_RiskControl->openPanel(name) : nullptr;
}

inline std::shared_ptr<eng::ui::Widget> in(const std::string& panelName, const std::string& widget) {
    const auto p = panel(panelName);
    return p && p->root() ? eng::ui::Widget::seekByName(p->root(), widget, false) : nullptr;
}

// Taps a widget at its on-screen point; false when it is not there or takes no touch there.
inline bool press(const std::shared_ptr<eng::Node>& node) {
    return node && eng::Director::getInstance()->injectTap(support::centreOf(node));
}

// The kind of the all-in notice up, 0 without one.
inline int tipsKind() {
    const auto t = std::dynamic_pointer_cast<RiskTips>(panel(RiskPanelName::riskTips));
    return t && t->kind() ? *t->kind() : 0;
}

// Sits the player down in seat 1 with the room's least buy-in; the server's answer, none in 10 s.
inline std::optional<int> sitDown(ClientRun& run) {
    Desk& desk = *Cache::instance().desk;
    const RoomInfo* room = Cache::instance().Config->getRoom(desk.roomid.value_or(0));
    std::optional<int> answer;
    NetRequest r;
    r.cmd = CMD::CMD_GAME_USER_SIT_DOWN;
    r.body = nlohmann::json{{"seat_id", 1}, {"carry_chips", room ? room->carry_min.value_or(0) : 0}};
    r.callback = [&answer](const NetResponse& rsp) { answer = rsp.ret; };
    GameNet().send(std::move(r));
    run.pumpUntil([&answer] { return answer.has_value(); }, 10);
    return answer;
}

} // namespace allinprobe
