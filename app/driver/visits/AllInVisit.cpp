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
constexpr const char* kPool = "riskPotocolPool";
constexpr const char* kRuns = "riskMultipleCard";
constexpr const char* kPoolSure = "riskPoolSure";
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

// The live choice of the bot leading the running order has reached the table.
bool botsLiveChoice() {
    const Desk* d = desk();
    if (!d || !d->insuranceActionInfo || !d->riskNormalInfo) {
        return false;
    }
    const auto& choice = *d->insuranceActionInfo;
    const auto& order = *d->riskNormalInfo;
    return choice.uin && choice.uin != Desk::myUin() &&
           (!choice.order_id || choice.order_id == order.order_id);
}

} // namespace

AllInVisit::AllInVisit() : Visit(kName) {
    // The own actions of the all-in hands, each pressed when its turn comes: the first before
    // anything else, the later ones while the later steps wait.
    step("own turn for the first scripted action", [this] {
        pressOwnTurn();
        return ownDone_ >= 1 || ownWords().empty();
    });

    // The player ahead: the way, the premium, the purchase.
    only(
        Flow::Insurance, "choice of way for the player ahead",
        [this] {
            return settled(SceneProbe::find(kMain)) &&
                   SceneProbe::pressable(in(kMain, play("way", "buyinsurance1").get<std::string>()));
        },
        [this] {
            screenshot("allin_choice.png");
            tap(in(kMain, play("way", "buyinsurance1").get<std::string>()));
        });
    only(
        Flow::Insurance, "insurance panel after the way",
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
    only(
        Flow::Insurance, "buy button after the premium",
        [] { return SceneProbe::pressable(in(kBuy, "btn_goumaibaoxian")); },
        [this] { tap(in(kBuy, "btn_goumaibaoxian")); });
    only(
        Flow::Insurance, "notice of the insurance bought", [] { return in(kTips, "tip2") != nullptr; },
        [this] { screenshot("allin_bought.png"); });
    // The next order follows the claim at once and closes its notice within a fraction of a second:
    // the shot is taken as soon as the notice is drawn.
    only(
        Flow::Insurance, "notice of the claim paid",
        [] { return in(kTips, "tip3") != nullptr || in(kTips, "tip8") != nullptr; },
        [this] { screenshot("allin_claim.png"); });

    // The bot ahead: the waiting notice opens the watch copy.
    only(
        Flow::Insurance, "waiting notice of the bot's insurance", [] { return waitingForTheBot(); },
        [this] { tap(in(kTips, "bg")); });
    only(
        Flow::Insurance, "watch copy of the bot's insurance",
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
    only(
        Flow::Insurance, "menu button after the all-in hand",
        [] {
            return !SceneProbe::find(kBuy) && !SceneProbe::find(kMain) && !in(kTips, "tip1") &&
                   SceneProbe::pressable(SceneProbe::find(kMenuButton));
        },
        [this] { tap(SceneProbe::find(kMenuButton)); });
    only(
        Flow::Insurance, "menu drawn for the rules", [] { return settled(SceneProbe::find(kMenu)); },
        [this] { tap(SceneProbe::find(kMenu)->getChildByTag(kMenuRulesItem)); });
    // The item opens the rules at once and the menu slides away under them in its own 0.1 s: the
    // picture is the table as it stands after that, not the frame of the tap.
    only(
        Flow::Insurance, "rules after the menu's all-in item, the menu gone",
        [] { return settled(SceneProbe::find(kRules)) && !SceneProbe::find(kMenu); },
        [this] {
            screenshot("allin_rules.png");
            tapAt(kBesideRules);
        });
    only(Flow::Insurance, "rules closed by a touch beside them", [] { return !SceneProbe::find(kRules); });

    // The proposals ("split" and "runs" in the block): the player ahead proposes a split that the bot
    // agrees to; the bot ahead proposes one, watched from its waiting notice and agreed in the consent
    // panel; the player ahead proposes runs, and the board is run that many times.
    only(
        Flow::Proposals, "choice of way for the split",
        [this] { return settled(SceneProbe::find(kMain)) && SceneProbe::pressable(in(kMain, way("split"))); },
        [this] { tap(in(kMain, way("split"))); });
    only(
        Flow::Proposals, "split panel of the player ahead",
        [] {
            return settled(SceneProbe::find(kPool)) && SceneProbe::pressable(in(kPool, "btn_goumaibaoxian"));
        },
        [this] {
            screenshot("allin_split.png");
            tap(in(kPool, "btn_goumaibaoxian"));
        });
    // The result follows the agreement at once and its payout closes the notice: the shot is the
    // notice when it is drawn, else the split pot being paid a moment into the result.
    only(
        Flow::Proposals, "split agreed",
        [this] {
            const Desk* d = desk();
            return in(kTips, "tip4") != nullptr ||
                   (d && d->risk_type == 1 && d->settle_status == 1 && after(kSplitPaid));
        },
        [this] {
            screenshot("allin_split_agreed.png");
            since_ = -1;
        });
    only(
        Flow::Proposals, "waiting notice of the bot's split", [] { return waitingForTheBot(); },
        [this] { tap(in(kTips, "bg")); });
    // The bot's live choice comes a moment after the copy opens: the shot shows its share, or what
    // stands when it has not come within kLiveChoiceWait.
    only(
        Flow::Proposals, "watch copy of the bot's split, with its live choice",
        [this] {
            const bool open = settled(SceneProbe::find(kPool)) && in(kPool, "lbl_wait") &&
                              in(kPool, "lbl_wait")->isVisible();
            if (!open) {
                return false;
            }
            const double now = eng::Director::getInstance()->getTotalTime();
            if (liveAt_ < 0 && botsLiveChoice()) {
                liveAt_ = now;
            }
            return (liveAt_ >= 0 && now - liveAt_ >= kLiveChoice) || after(kLiveChoiceWait);
        },
        [this] {
            screenshot("allin_split_watch.png");
            since_ = liveAt_ = -1;
        });
    only(
        Flow::Proposals, "consent panel of the bot's split",
        [] {
            return settled(SceneProbe::find(kPoolSure)) && SceneProbe::pressable(in(kPoolSure, "btn_agree"));
        },
        [this] {
            screenshot("allin_consent.png");
            tap(in(kPoolSure, "btn_agree"));
        });
    only(
        Flow::Proposals, "choice of way for the runs",
        [this] { return settled(SceneProbe::find(kMain)) && SceneProbe::pressable(in(kMain, way("runs"))); },
        [this] { tap(in(kMain, way("runs"))); });
    only(
        Flow::Proposals, "runs panel of the player ahead",
        [] {
            return settled(SceneProbe::find(kRuns)) && SceneProbe::pressable(in(kRuns, "btn_goumaibaoxian"));
        },
        [this] {
            if (runs() == 3) {
                tap(in(kRuns, "checkbox_third"));
            }
            screenshot("allin_runs.png");
            tap(in(kRuns, "btn_goumaibaoxian"));
        });
    only(
        Flow::Proposals, "board run the last time, after the result", [this] { return lastBoardBilled(); },
        [this] { screenshot("allin_runs_two.png"); });
}

AllInVisit::Flow AllInVisit::flow() const {
    const auto& block = context().play;
    return block.is_object() && block.contains("split") ? Flow::Proposals : Flow::Insurance;
}

void AllInVisit::only(Flow f, std::string what, std::function<bool()> ready, std::function<void()> act) {
    step(
        std::move(what),
        [this, f, ready = std::move(ready)] {
            pressOwnTurn();
            return flow() != f || ready();
        },
        [this, f, act = std::move(act)] {
            if (flow() == f && act) {
                act();
            }
        });
}

nlohmann::json AllInVisit::ownWords() const {
    return play("actions", nlohmann::json::object()).value("1", nlohmann::json::array());
}

void AllInVisit::pressOwnTurn() {
    const auto words = ownWords();
    if (ownDone_ >= words.size()) {
        return;
    }
    const std::string button =
        barButton(words[ownDone_].is_string() ? words[ownDone_].get<std::string>() : "");
    if (SceneProbe::pressable(SceneProbe::find(button))) {
        tap(SceneProbe::find(button));
        ++ownDone_;
    }
}

std::string AllInVisit::way(const char* proposal) const {
    const auto block = play(proposal, nlohmann::json::object());
    const auto w = block.find("way");
    return w != block.end() && w->is_string() ? w->get<std::string>() : std::string();
}

int AllInVisit::runs() const {
    const auto block = play("runs", nlohmann::json::object());
    const auto n = block.find("count");
    return n != block.end() && n->is_number_integer() ? n->get<int>() : 2;
}

bool AllInVisit::lastBoardBilled() {
    // Each board's result opens a notice of its own.
    const auto tips = SceneProbe::find(kTips);
    if (tips && in(kTips, "tip6") && tips != billSeen_.lock()) {
        billSeen_ = tips;
        ++billsSeen_;
    }
    return billsSeen_ >= runs();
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
