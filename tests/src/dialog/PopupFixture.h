// PopupFixture: the popup registry over the real table (TableFixture: the table controller and its
// view, the network client on a scripted server on 127.0.0.1), with the shipped layouts and texts,
// the generated art and a fresh key-value store. The registry's own handlers replace the table
// fixture's recorder of OPEN_VIEW_DIALOG. Touches are injected at the points where widgets are drawn.
#pragma once

#include "src/game/TableFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "modules/dialog/DialogController.h"
#include "modules/dialog/DialogNames.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "support/SceneQuery.h"

#include <filesystem>

class PopupFixture : public tablefixture::TableFixture {
protected:
    void SetUp() override {
        dir = useTestResources("popups");
        ASSERT_TRUE(support::loadResources());
        TableFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        MusicPlayer::load();
        registry = DialogController::make();
    }
    void TearDown() override {
        registry->remove();
        registry.reset();
        TableFixture::TearDown();
        eng::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }

    // The desk's room 10009 with a big blind of 20 and a fee rate of 5 %, the desk's buy-in range, and
    // the account's gold.
    void useBuyInRoom(int64_t carryMin, int64_t carryMax, int64_t step, int64_t gold) {
        auto& config = *Cache::instance().Config;
        config._roomList[10009].big_blind = 20;
        RoomInfo custom;
        custom.id = 10009;
        custom.service_rate = 0.05;
        config._customize_roomlist.push_back(custom);
        desk().roomid = 10009;
        desk().carry_min = carryMin;
        desk().carry_max = carryMax;
        desk().carry_limit = step;
        Cache::instance().user->data["gold"] = gold;
    }

    // OPEN_VIEW_DIALOG as the table raises it; the popup it returns.
    static std::shared_ptr<DialogPopup> open(const std::any& payload) {
        const auto r = ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, payload);
        const auto* node = std::any_cast<std::shared_ptr<eng::Node>>(&r);
        return node ? std::dynamic_pointer_cast<DialogPopup>(*node) : nullptr;
    }
    static void close(const std::string& name) {
        ko::event().dispatchEvent(ET::REMOVE_VIEW_DIALOG, nlohmann::json{{"name", name}});
    }
    // The popups on the dialog layer.
    static size_t onLayer() { return LayerManager::get().DialogLayer->getChildrenCount(); }

    static eng::Vec2 centreOf(const std::shared_ptr<eng::Node>& n) { return support::centreOf(n); }
    static bool tap(const eng::Vec2& p) { return support::tap(p); }
    static bool tap(const std::shared_ptr<eng::Node>& n) { return support::tap(n); }
    // A point of the backdrop, away from the popup's body.
    static eng::Vec2 backdrop() { return {20, 20}; }

    template <class W>
    static std::shared_ptr<W> find(const std::shared_ptr<DialogPopup>& p, const std::string& name) {
        return p ? p->widget<W>(name) : nullptr;
    }

    std::filesystem::path dir;
    std::shared_ptr<DialogController> registry;
};
