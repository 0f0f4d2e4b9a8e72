// RiskFixture: the all-in panels over a bare table view (WidgetFixture) with the shipped layouts,
// texts and generated art, the own uin 1001, a current order as the desk model keeps it, and the odds
// sheet of the configuration. The controller is the real one, made on the view; panels are opened and
// the countdown driven through the bus events the table raises, the clock stepped by hand, touches
// injected at the widgets' on-screen points. Toasts (GLOBAL_TOAST) are recorded.
#pragma once

#include "src/game/WidgetFixture.h"
#include "src/res/TestRes.h"

#include "cache/Config.h"
#include "cache/User.h"
#include "engine/core/Director.h"
#include "engine/core/touch/TouchDispatcher.h"
#include "engine/ui/Text.h"
#include "framework/vc/Controller.h"
#include "modules/riskcontrol/RiskController.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "platform/windows/WindowsPlatform.h"

#include <filesystem>

// The desktop stub, counting the vibrations of the alarm.
class VibratingPlatform : public WindowsPlatform {
public:
    VibratingPlatform() : WindowsPlatform(DevSettings::defaults()) {}
    void playVibrate(std::optional<int> ms) override { vibrations.push_back(ms.value_or(0)); }
    std::vector<int> vibrations;
};

class RiskFixture : public WidgetFixture {
protected:
    static constexpr int64_t kMe = 1001;
    static constexpr int64_t kBot = 2002;

    void SetUp() override {
        dir_ = useTestResources("risk");
        WidgetFixture::SetUp();
        Cache::instance().user->data["uin"] = kMe;
        listen(ET::GLOBAL_TOAST);
        platform = std::make_shared<VibratingPlatform>();
        ko::get().platform = platform;
        risk = Controller::make<RiskController>(std::static_pointer_cast<eng::Node>(view));
    }
    void TearDown() override {
        risk.reset();
        WidgetFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // The order as the desk model keeps it: the leader (`ahead`) and one opponent with `outs` outs.
    DeskRiskNormalInfo& order(int64_t ahead = kMe,
                              std::vector<int64_t> outs = {8, 9, 10, 11, 40, 41, 42, 43}) {
        DeskRiskNormalInfo o;
        o.order_id = "order-1";
        o.ahead_uid = ahead;
        o.ahead_mynick = ahead == kMe ? "Me" : "Bot";
        o.delay_time = 20;
        o.delay_left_count = 3;
        o.totalDelayTime = 3;
        o.pot_chips_list = {1000};
        o.bet_chips = 500;
        o.min_buy_gold = 10;
        o.max_buy_gold = 500;
        o.baoben_buy_gold = 125;
        o.dengli_buy_gold = 200;
        o.can_divide = 1;
        o.can_multi_card = 1;
        o.outs_cards_list = outs;
        DeskRiskUser me;
        me.uin = kMe;
        me.nick = "Me";
        me.outs_num = ahead == kMe ? 0 : static_cast<int64_t>(outs.size());
        me.cards = {52, 53};
        DeskRiskUser bot;
        bot.uin = kBot;
        bot.nick = "Bot";
        bot.outs_num = ahead == kMe ? static_cast<int64_t>(outs.size()) : 0;
        bot.cards = {24, 28};
        o.user = {me, bot};
        desk().riskNormalInfo = o;
        desk()._share_cards = {48, 33, 14};
        desk().insurance = 1;
        return *desk().riskNormalInfo;
    }
    // The odds sheet: 4 for 8 outs, 8 for 4, 2 for 12, 1 for 14 and 0.5 beyond.
    static void sheet(std::vector<InsuranceSheetRow> rows = {{1, 30},
                                                             {2, 16},
                                                             {3, 10},
                                                             {4, 8},
                                                             {5, 6},
                                                             {6, 5},
                                                             {7, 4.5},
                                                             {8, 4},
                                                             {9, 3.5},
                                                             {10, 3},
                                                             {11, 2.6},
                                                             {12, 2},
                                                             {13, 1.8},
                                                             {14, 1}}) {
        Cache::instance().Config->insurance_sheets = std::move(rows);
    }

    std::shared_ptr<RiskPanel> panel(const std::string& name) const { return risk->openPanel(name); }
    template <class W> std::shared_ptr<W> in(const std::string& panelName, const std::string& widget) const {
        const auto p = panel(panelName);
        return p && p->root() ? eng::ui::Widget::seekAs<W>(p->root(), widget) : nullptr;
    }
    std::string text(const std::string& panelName, const std::string& widget) const {
        const auto t = in<eng::ui::Text>(panelName, widget);
        return t ? t->getString() : std::string("<none>");
    }
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const auto& t : heardTables(ET::GLOBAL_TOAST)) {
            out.push_back(t.value("txt", ""));
        }
        return out;
    }
    // A tap at the centre of a node as drawn.
    static void tap(const std::shared_ptr<eng::Node>& node) {
        const auto s = node->getContentSize();
        const eng::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        eng::Director::getInstance()->injectTap(at);
    }
    // A drag of a node by dx points, in `steps` moves; `release` ends it.
    static void drag(const std::shared_ptr<eng::Node>& node, float dx, int steps, bool release) {
        const auto s = node->getContentSize();
        const eng::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
        auto& touches = eng::Director::getInstance()->getTouchDispatcher();
        touches.touchBegan(2, at);
        for (int i = 1; i <= steps; ++i) {
            touches.touchMoved(2, {at.x + dx * static_cast<float>(i) / static_cast<float>(steps), at.y});
        }
        if (release) {
            touches.touchEnded(2, {at.x + dx, at.y});
        }
    }

    std::shared_ptr<RiskController> risk;
    std::shared_ptr<VibratingPlatform> platform;

private:
    std::filesystem::path dir_;
};
