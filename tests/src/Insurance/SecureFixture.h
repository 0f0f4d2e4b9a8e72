// SecureFixture: the insurance pool's panels over the scene's dialog layer with the shipped layouts,
// texts and generated art, the own uin 1001 with some gold, a room whose blinds are 10/200 and the odds
// sheet of the configuration. No handler binds the module's events (it is dormant), so the tests
// listen to them; touches are injected at the widgets' on-screen points, the clock is stepped by hand.
#pragma once

#include "src/game/WidgetFixture.h"
#include "src/res/TestRes.h"

#include "cache/Config.h"
#include "cache/User.h"
#include "core/LayerManager.h"
#include "engine/core/touch/TouchDispatcher.h"
#include "engine/ui/Text.h"
#include "modules/Insurance/SecureController.h"
#include "modules/Insurance/SecurePanel.h"

#include <filesystem>

// Tests act through these helpers in a fixed pattern: open a panel through a controller, find it
// by its short name, touch its widgets, then read the widgets or the events heard. An event that
// asks for a panel's removal is only recorded here, so a test that needs an empty layer calls
// resetInit() itself.
class SecureFixture : public WidgetFixture {
protected:
    // Ties the cached room to the desk: the same id keys the room list and is set as the desk's
    // roomid.
    static constexpr int64_t kRoom = 7;

    void SetUp() override {
        dir_ = useTestResources("secure");
        WidgetFixture::SetUp();
        auto& user = Cache::instance().user->data;
        user["uin"] = kMe;
        user["gold"] = 2'000'000;
        RoomInfo room;
        room.id = kRoom;
        room.small_blind = 10;
        room.big_blind = 200;
        Cache::instance().Config->_roomList[kRoom] = room;
        // Odds by number of outs. The entries 4.56 and 4.0 exercise rounding to one decimal and
        // dropping a zero decimal; the odds table test counts on all eleven rows.
        Cache::instance().Config->insurance_sheets = {{1, 30},  {2, 16}, {3, 10},   {4, 8},
                                                      {5, 6},   {6, 5},  {7, 4.56}, {8, 4.0},
                                                      {9, 3.5}, {10, 3}, {11, 2.6}};
        desk().roomid = kRoom;
        // removals() and toasts() read what these listeners record, so an event missing from this
        // list would look as if it had never been raised.
        for (int e : {ET::REMOVE_INSURANCE_LAYER, ET::GET_INSURANCE_SETTING, ET::GET_INSURANCE_RULES,
                      ET::GLOBAL_TOAST}) {
            listen(e);
        }
    }
    void TearDown() override {
        WidgetFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    static const std::shared_ptr<eng::Node>& dialogs() { return LayerManager::get().DialogLayer; }
    // The open panels of a short name, in order.
    static std::vector<std::shared_ptr<SecurePanel>> panels(const std::string& shortName) {
        std::vector<std::shared_ptr<SecurePanel>> out;
        for (const auto& c : dialogs()->getChildren()) {
            if (c->getName() == SecureController::nodeName(shortName)) {
                out.push_back(std::dynamic_pointer_cast<SecurePanel>(c));
            }
        }
        return out;
    }
    // Takes the newest panel of that name, since several may be open at once. Null when there is
    // none or when it is not a P.
    template <class P> static std::shared_ptr<P> open(const std::string& shortName) {
        const auto all = panels(shortName);
        return all.empty() ? nullptr : std::dynamic_pointer_cast<P>(all.back());
    }
    template <class W>
    static std::shared_ptr<W> in(const std::shared_ptr<SecurePanel>& p, const std::string& name) {
        return p ? p->widget<W>(name) : nullptr;
    }
    // A missing panel or widget gives a marker text, so a comparison fails with a readable message
    // instead of a null dereference.
    static std::string text(const std::shared_ptr<SecurePanel>& p, const std::string& name) {
        const auto t = in<eng::ui::Text>(p, name);
        return t ? t->getString() : std::string("<none>");
    }
    static bool shown(const std::shared_ptr<SecurePanel>& p, const std::string& name) {
        const auto w = in<eng::ui::Widget>(p, name);
        return w && w->isVisible();
    }
    static void tap(const std::shared_ptr<eng::Node>& node) {
        const auto s = node->getContentSize();
        eng::Director::getInstance()->injectTap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // Drags a panel's knob to a fraction of its track ("slid_begin" to "slid_end"); `release` lets it go.
    static void slideTo(const std::shared_ptr<SecurePanel>& p, double fraction, bool release) {
        // The knob and both track ends are read as positions in the knob's parent, so the ends
        // must share that parent. A fraction above 1 drags past the end, which tests the clamp.
        const auto knob = in<eng::ui::Widget>(p, "btn_slider");
        const float start = in<eng::ui::Widget>(p, "slid_begin")->getPositionX();
        const float end = in<eng::ui::Widget>(p, "slid_end")->getPositionX();
        const auto parent = knob->getParent();
        const eng::Vec2 from = parent->convertToWorldSpace(knob->getPosition());
        const float to =
            parent->convertToWorldSpace({start + static_cast<float>(fraction) * (end - start), 0}).x;
        auto& touches = eng::Director::getInstance()->getTouchDispatcher();
        touches.touchBegan(3, from);
        touches.touchMoved(3, {(from.x + to) / 2, from.y});
        touches.touchMoved(3, {to, from.y});
        // Without release touch 3 stays down, and the caller has to end that same id before the
        // premium is snapped.
        if (release) {
            touches.touchEnded(3, {to, from.y});
        }
    }
    std::vector<nlohmann::json> removals() { return heardTables(ET::REMOVE_INSURANCE_LAYER); }
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const auto& t : heardTables(ET::GLOBAL_TOAST)) {
            out.push_back(t.value("txt", ""));
        }
        return out;
    }
    // The arguments are pool, largest top-up and minimum, in that order. The default insurer 2002
    // is not the own uin; nullopt stands for a pool nobody insures.
    static SecurePoolInfo pool(int64_t p, int64_t M, int64_t m, std::optional<int64_t> insurer = 2002) {
        SecurePoolInfo i;
        i.uin = insurer;
        i.nick = "Banker";
        i.pool_gold = p;
        i.invest_gold = 3000;
        i.revenue_gold = 420;
        i.min_buy_gold = m;
        i.max_buy_gold = M;
        i.auto_supply = 1;
        return i;
    }
    // With the room's small blind of 10 the premium runs from 10 to 1000, so a fraction f of the
    // track is 10 + 990f. The card values count up from 4, which keeps them distinct.
    static SecureOffer offer(std::size_t outs = 9) {
        SecureOffer o;
        o.order_id = "pool-order";
        o.delay_time = 12;
        o.pool_gold = 8000;
        o.bet_chips = 600;
        o.pot_chips_list = {1200, 300};
        o.min_buy_gold = 200;
        o.mid_buy_gold = 400;
        o.max_buy_gold = 1000;
        o.outs_probability = 20;
        o.claim_odds = 3.1;
        for (std::size_t i = 0; i < outs; ++i) {
            o.outs_cards_list.push_back(static_cast<int64_t>(4 + i));
        }
        return o;
    }

private:
    std::filesystem::path dir_;
};
