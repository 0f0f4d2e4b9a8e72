#include "app/driver/visits/AllInVisit.h"

#include "app/driver/SceneProbe.h"
#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kMain = "riskMain";
constexpr const char* kBuy = "riskBuyInsurance";
constexpr const char* kTips = "riskTips";
constexpr const char* kRules = "riskRules";
constexpr const char* kMenuButton = "bnt_menu";
constexpr const char* kMenu = "Menu";
constexpr int kMenuRulesItem = 5;
// Below the rules panel's body: its background, whose touch closes it.
constexpr eng::Vec2 kBesideRules{375, 40};

std::shared_ptr<eng::Node> in(const char* panel, const std::string& widget) {
    const auto p = SceneProbe::find(panel);
    return p ? SceneProbe::find(widget, p) : nullptr;
}

// The action bar's button of an action word.
std::string barButton(const std::string& word) {
    if (word == "check") {
        return "btn_look";
    }
    if (word == "fold") {
        return "btn_fold";
    }
    return "btn_fll";
}

const Desk* desk() {
    return Cache::instance().desk.get();
}

// The waiting notice of an order the bot leads with a way chosen (its arrow points at the leader's
// panel that a tap opens).
bool waitingForTheBot() {
    const Desk* d = desk();
    return in(kTips, "tip1") && in(kTips, "img_narow") && d && d->riskNormalInfo &&
           d->riskNormalInfo->ahead_uid != Desk::myUin();
}

} // namespace

AllInVisit::AllInVisit() : Visit(kName) {
    // The own actions of the all-in hand, each pressed when its turn comes.
    step("own turn for the scripted actions", [this] {
        const auto words = play("actions", nlohmann::json::object()).value("1", nlohmann::json::array());
        if (ownDone_ >= words.size()) {
            return true;
        }
        const std::string button =
            barButton(words[ownDone_].is_string() ? words[ownDone_].get<std::string>() : "");
        if (SceneProbe::pressable(SceneProbe::find(button))) {
            tap(SceneProbe::find(button));
            ++ownDone_;
        }
        return false;
    });

    // The player ahead: the way, the premium, the purchase.
    step(
        "choice of way for the player ahead",
        [this] {
            return settled(SceneProbe::find(kMain)) &&
                   SceneProbe::pressable(in(kMain, play("way", "buyinsurance1").get<std::string>()));
        },
        [this] {
            screenshot("allin_choice.png");
            tap(in(kMain, play("way", "buyinsurance1").get<std::string>()));
        });
    step(
        "insurance panel after the way",
        [] { return settled(SceneProbe::find(kBuy)) && in(kBuy, "btn_slider"); },
        [this] {
            screenshot("allin_insurance.png");
            const auto knob = in(kBuy, "btn_slider");
            const eng::Vec2 start = SceneProbe::centre(*in(kBuy, "point_slider_start"));
            const eng::Vec2 end = SceneProbe::centre(*in(kBuy, "point_slider_end"));
            const eng::Vec2 from = SceneProbe::centre(*knob);
            const float f = play("slider", 0.5).get<float>();
            if (context().finger) {
                context().finger->drag(from, {start.x + f * (end.x - start.x), from.y}, 6);
            }
        });
    step(
        "buy button after the premium", [] { return SceneProbe::pressable(in(kBuy, "btn_goumaibaoxian")); },
        [this] { tap(in(kBuy, "btn_goumaibaoxian")); });
    step(
        "notice of the insurance bought", [] { return in(kTips, "tip2") != nullptr; },
        [this] { screenshot("allin_bought.png"); });
    // The next order follows the claim at once and closes its notice within a fraction of a second:
    // the shot is taken as soon as the notice is drawn.
    step(
        "notice of the claim paid",
        [] { return in(kTips, "tip3") != nullptr || in(kTips, "tip8") != nullptr; },
        [this] { screenshot("allin_claim.png"); });

    // The bot ahead: the waiting notice opens the watch copy.
    step(
        "waiting notice of the bot's insurance", [] { return waitingForTheBot(); },
        [this] { tap(in(kTips, "bg")); });
    step(
        "watch copy of the bot's insurance",
        [this] {
            const Desk* d = desk();
            const bool botsChoice =
                d && d->insuranceActionInfo && d->insuranceActionInfo->uin != Desk::myUin();
            return settled(SceneProbe::find(kBuy)) && in(kBuy, "lbl_wait") && botsChoice &&
                   after(kLiveChoice);
        },
        [this] {
            screenshot("allin_watch.png");
            since_ = -1;
        });

    // The rules from the menu, once no all-in panel is left.
    step(
        "menu button after the all-in hand",
        [] {
            return !SceneProbe::find(kBuy) && !SceneProbe::find(kMain) && !in(kTips, "tip1") &&
                   SceneProbe::pressable(SceneProbe::find(kMenuButton));
        },
        [this] { tap(SceneProbe::find(kMenuButton)); });
    step(
        "menu drawn for the rules", [] { return settled(SceneProbe::find(kMenu)); },
        [this] { tap(SceneProbe::find(kMenu)->getChildByTag(kMenuRulesItem)); });
    // The item opens the rules at once and the menu slides away under them in its own 0.1 s: the
    // picture is the table as it stands after that, not the frame of the tap.
    step(
        "rules after the menu's all-in item, the menu gone",
        [] { return settled(SceneProbe::find(kRules)) && !SceneProbe::find(kMenu); },
        [this] {
            screenshot("allin_rules.png");
            tapAt(kBesideRules);
        });
    step("rules closed by a touch beside them", [] { return !SceneProbe::find(kRules); });
}

nlohmann::json AllInVisit::play(const char* key, nlohmann::json fallback) const {
    const auto& block = context().play;
    return block.is_object() && block.contains(key) && block[key].type() == fallback.type() ? block[key]
                                                                                            : fallback;
}

bool AllInVisit::after(double seconds) {
    const double now = eng::Director::getInstance()->getTotalTime();
    if (since_ < 0) {
        since_ = now;
    }
    return now - since_ >= seconds;
}

std::shared_ptr<eng::Node> AllInVisit::dealDirectly() {
    for (const auto& [panel, button] :
         {std::pair{kMain, "zhijiefapai1"}, std::pair{kBuy, "btn_zhijiefapai"}}) {
        const auto b = in(panel, button);
        if (SceneProbe::pressable(b)) {
            return b;
        }
    }
    return nullptr;
}
