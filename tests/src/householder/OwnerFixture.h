// OwnerFixture: the real table (controller, view and the shipped layouts and art, a scripted server
// on 127.0.0.1) after the own entry at a desk whose room owner is the player: room 10009 with blinds
// 10,000/20,000, a buy-in range of 100 to 300 big blinds, two seated bots, an hour on the clock.
// Records the popups closed (REMOVE_VIEW_DIALOG names) and helps open the owner's layers.
#pragma once

#include "src/game/TableViewFixture.h"
#include "support/GameViewProbe.h"

#include "cache/Config.h"
#include "common/Util.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modules/dialog/DialogController.h"
#include "modules/dialog/DialogNames.h"
#include "modules/householder/HouseHolderController.h"
#include "modules/householder/HouseHolderMain.h"
#include "modules/householder/HouseHolderSet.h"
#include "modules/householder/HouseHolderText.h"

class OwnerFixture : public TableViewFixture {
protected:
    void SetUp() override {
        TableViewFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Cache::instance().Config->_roomList[10009].big_blind = 20'000;
        Cache::instance().Config->_roomList[10009].small_blind = 10'000;
        Cache::instance().Config->_roomList[10009].carry_min = 2'000'000; // 100 big blinds
        const auto v = game->gameView();
        v->_countDownNode = eng::Node::create();
        v->addChild(v->_countDownNode);
        enterOwn(nlohmann::json{
            {"carry_min_multi", 1},
            {"carry_max_multi", 3},
            {"need_buyin_authority", 0},
            {"need_enter_authority", 0},
            {"cm_data",
             {{"remain_time", 3600}, {"master_uin", tablefixture::kMe}, {"master_name", "Owner"}}}});
        ko::event().addEvent(ET::REMOVE_VIEW_DIALOG, [this](const std::any& p) {
            if (const auto* t = std::any_cast<nlohmann::json>(&p)) {
                closed.push_back(t->value("name", ""));
            }
        });
    }
    std::shared_ptr<HouseHolderController> owner() { return GameViewProbe{*game->gameView()}._HouseHolderControl(); }
    void settings(nlohmann::json body) {
        push(ET::SETTING_DESK_NOTIFY, CMD::CMD_SETTING_DESK_NOTIFY, "EvtSettingDeskNotify", body);
    }
    void show(const nlohmann::json& args) { ko::event().dispatchEvent(ET::SHOW_HOUSEHOLDER_LAYER, args); }

    // The world point of a node's centre, and a tap there (false when nothing took the touch).
    static eng::Vec2 centreOf(const std::shared_ptr<eng::Node>& n) {
        const auto size = n->getContentSize();
        return n->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    static bool tap(const eng::Vec2& p) { return eng::Director::getInstance()->injectTap(p); }

    template <class L> std::shared_ptr<L> layer(const char* name) {
        return std::dynamic_pointer_cast<L>(owner()->openLayer(name));
    }

    std::vector<std::string> closed; // REMOVE_VIEW_DIALOG names
};
