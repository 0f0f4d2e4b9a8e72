#include "app/driver/visits/CardVisit.h"

#include "app/driver/SceneProbe.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The throw's nodes carry the names the emoticon player gives them.
constexpr const char* kFlying = "phiz_flying";
constexpr const char* kAnimation = "phiz_animation";
constexpr double kIntoTheFlight = 0.25;

// The drawn label reading the bot's nick on its seat (the card is not open yet).
std::shared_ptr<eng::Node> botName() {
    std::shared_ptr<eng::Node> found;
    const std::function<void(const std::shared_ptr<eng::Node>&)> walk =
        [&](const std::shared_ptr<eng::Node>& n) {
            if (found || !n || !n->isVisible()) {
                return;
            }
            if (const auto label = std::dynamic_pointer_cast<eng::Label>(n);
                label && label->getString() == CardVisit::kBot) {
                found = n;
                return;
            }
            for (const auto& child : n->getChildren()) {
                walk(child);
            }
        };
    walk(eng::Director::getInstance()->getRunningScene());
    return found;
}

std::shared_ptr<eng::ui::Widget> firstEmoticon() {
    const auto list = std::dynamic_pointer_cast<eng::ui::ListView>(SceneProbe::find("phiz_listview"));
    if (!list || list->getItems().empty()) {
        return nullptr;
    }
    const auto item = list->getItems().front();
    return item->isTouchEnabled() ? item : nullptr;
}

double now() {
    return eng::Director::getInstance()->getTotalTime();
}

} // namespace

CardVisit::CardVisit() : Visit(kName) {
    // Each touch waits until no popup lies over what it is meant for: a hand's start opens the
    // straddle window over the table and over a card opened before it.
    step(
        "Bot 1's seat to tap, no popup open",
        [] { return !SceneProbe::find(kCardPopup) && popups().empty() && botName() != nullptr; },
        [this] { tap(botName()); });
    step(
        "card popped in with its emoticons lit",
        [] {
            const auto card = SceneProbe::find(kCardPopup);
            return settled(card) && onTop(card) && firstEmoticon() != nullptr;
        },
        [this] { screenshot("card_other.png"); });
    step(
        "cheapest emoticon a quarter second into a flight with no popup over the card",
        [this] { return throwInSight(); }, [this] { screenshot("throw.png"); });
    step(
        "end of the throw, no popup over the card",
        [] {
            return !SceneProbe::find(kFlying) && !SceneProbe::find(kAnimation) &&
                   onTop(SceneProbe::find(kCardPopup));
        },
        [this] { tapAt(kAbovePopup); });
    step("card closed after the touch on its backdrop", [] { return !SceneProbe::find(kCardPopup); });
}

bool CardVisit::throwInSight() {
    const bool clear = onTop(SceneProbe::find(kCardPopup));
    const bool flying = SceneProbe::find(kFlying) != nullptr;
    if (!thrown_) {
        if (clear && firstEmoticon()) {
            tap(firstEmoticon());
            thrown_ = true;
            thrownAt_ = -1;
            covered_ = false;
        }
        return false;
    }
    // The flight shows once the server has relayed the throw.
    if (thrownAt_ < 0) {
        if (flying) {
            thrownAt_ = now();
        }
        return false;
    }
    covered_ = covered_ || !clear;
    if (flying && !covered_ && now() - thrownAt_ >= kIntoTheFlight) {
        return true;
    }
    if (covered_ && !flying && !SceneProbe::find(kAnimation)) {
        std::printf("texas: visit %s: a popup came over the card during the throw; throwing again\n", kName);
        thrown_ = false;
    }
    return false;
}
