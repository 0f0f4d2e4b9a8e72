/*
 * Turns bus events into panel openings, panel closings and countdown steps. initGlobalEvent()
 * takes the events over from the previous controller and routes each one to a method here. The
 * panels belong to the view and are held weakly in slots_, so a panel that closed itself simply
 * counts as not open. start(), tick(), pause() and resume() share leftTime_, pauseTime_ and
 * pauseStatus_, and reach the panels through visit().
 */
#include "modules/riskcontrol/RiskController.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "framework/Ko.h"
#include "framework/event/Payload.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/riskcontrol/RiskEvents.h"
#include "modules/riskcontrol/RiskPieces.h"
#include "res/GameTxt.h"

namespace {

// The controller that holds the events now; a newer one retires it.
std::weak_ptr<RiskController>& current() {
    // Held weakly, so this static does not keep a controller alive after its owner lets it go.
    static std::weak_ptr<RiskController> c;
    return c;
}

// A payload that is not an integer gives nothing, which start() and timeBank() treat differently:
// the first falls back to the order's time, the second closes the panels.
std::optional<int> secondsIn(const std::any& p) {
    const auto v = payload::integer(p);
    return v ? std::optional<int>(risk::Countdown::seconds(*v)) : std::nullopt;
}

std::optional<std::string> nameIn(const nlohmann::json& t) {
    if (t.is_object() && t.contains("name") && t["name"].is_string()) {
        return t["name"].get<std::string>();
    }
    return std::nullopt;
}

// A live pointer is not enough: a panel already taken off its parent or cleaned up may still be
// held by someone, and must not block a new one of the same name.
bool isOpen(const std::shared_ptr<RiskPanel>& panel) {
    return panel && panel->getParent() && !panel->isCleanedUp();
}

std::optional<int64_t> orderDelayTime() {
    const Desk* desk = &deskModel();
    return desk && desk->riskNormalInfo ? desk->riskNormalInfo->delay_time : std::nullopt;
}

} // namespace

RiskController::RiskController(const std::shared_ptr<eng::Node>& parent)
    : parent_(parent ? parent : LayerManager::get().DialogLayer) {
    // After the constructor the parent is the one that keeps this node alive; countdown_ is weak,
    // so the node and its step end with the view.
    if (const auto p = parent_.lock()) {
        auto node = eng::Node::create();
        p->addChild(node);
        countdown_ = node;
    }
}

void RiskController::initGlobalEvent() {
    // shared_from_this() needs a controller already owned by a shared_ptr, which is why this
    // cannot run in the constructor.
    auto self = std::static_pointer_cast<RiskController>(shared_from_this());
    if (const auto previous = current().lock(); previous && previous != self) {
        previous->retire();
    }
    current() = self;

    listen(ET::SHOW_RISKCONTROLE_LAYER, [this](const std::any& p) { open(payload::table(p)); });
    listen(ET::REMOVE_RISKCONTROLE_LAYER, [this](const std::any& p) { close(nameIn(payload::table(p))); });
    listen(ET::BEGIN_RISKCONTROLE_COUNTDOWN, [this](const std::any& p) { start(secondsIn(p), false); });
    listen(ET::END_RISKCONTROLE_COUNTDOWN, [this] { end(); });
    listen(ET::PAUSE_RISKCONTROLE_ACTION, [this] { pause(); });
    listen(ET::RESUE_RISKCONTROLE_ACTION, [this](const std::any& p) {
        const auto t = payload::table(p);
        std::optional<int> time;
        // A missing or non-numeric time stays empty, and resume() then uses the seconds saved by
        // pause().
        if (t.is_object() && t.contains("time") && t["time"].is_number()) {
            time = risk::Countdown::openingSeconds({{"leftTime", t["time"]}}, std::nullopt);
        }
        resume(time);
    });
    listen(ET::REFUSE_PROTOCOL_ACTION, [this] { refusal(); });
    listen(ET::SHOW_REALACTION_BY_TIME, [this] { liveChoice(); });
    listen(ET::RISK_ADD_DELAY_TIME, [this](const std::any& p) { timeBank(secondsIn(p)); });
    listen(ET::RISK_RESET_DATA_TIME, [this](const std::any& p) { freezeSetting(secondsIn(p)); });
}

// ---------------------------------------------------------------------------------------------
// Panels

void RiskController::open(nlohmann::json params) {
    if (retired_ || !params.is_object()) {
        return;
    }
    // A countdown with time left overrides the caller's leftTime, so a panel opened midway starts
    // on the same second as the others. At 0 or never started, the caller's value stays.
    if (leftTime_ && *leftTime_ > 0) {
        params["leftTime"] = *leftTime_;
    }
    const auto name = nameIn(params);
    if (!name) {
        return;
    }
    const std::size_t index = RiskPanelTable::indexOf(*name);
    if (index == RiskPanelTable::kSize || isOpen(slots_[index].lock())) {
        return;
    }
    const auto& row = RiskPanelTable::rows()[index];
    const auto view = parent_.lock();
    if (!view) {
        logd("panel " + *name + " not opened: the table view is gone", TAG);
        return;
    }
    if (!row.make) {
        logd("panel " + *name + " is not in this client", TAG);
        return;
    }
    auto panel = row.make(params);
    if (!panel) {
        return;
    }
    view->addChild(panel, row.zOrder);
    LayerManager::get().addCover(panel);
    slots_[index] = panel;
}

void RiskController::close(const std::optional<std::string>& name) {
    if (name) {
        const std::size_t index = RiskPanelTable::indexOf(*name);
        if (index == RiskPanelTable::kSize) {
            return;
        }
        const auto panel = slots_[index].lock();
        // The slot is emptied before the removal, so anything that runs during it already finds
        // the name free.
        slots_[index].reset();
        if (isOpen(panel)) {
            panel->removeFromParent(true);
        }
        return;
    }
    // openPanels() returns a copy holding the panels strongly, so emptying slots_ inside the loop
    // is harmless to it.
    for (const auto& panel : openPanels()) {
        close(panel->panelName());
    }
}

std::shared_ptr<RiskPanel> RiskController::openPanel(const std::string& name) const {
    const std::size_t index = RiskPanelTable::indexOf(name);
    if (index == RiskPanelTable::kSize) {
        return nullptr;
    }
    auto panel = slots_[index].lock();
    return isOpen(panel) ? panel : nullptr;
}

std::vector<std::shared_ptr<RiskPanel>> RiskController::openPanels() const {
    std::vector<std::shared_ptr<RiskPanel>> open;
    for (const auto& slot : slots_) {
        if (auto panel = slot.lock(); isOpen(panel)) {
            open.push_back(std::move(panel));
        }
    }
    return open;
}

void RiskController::visit(const std::function<void(RiskPanel&)>& f) const {
    for (const auto& panel : openPanels()) {
        // Comparing pointers rather than just names also skips a panel whose name was reopened by
        // an earlier call: the new one was not in the copy. The copy keeps each panel alive until
        // its own call returns, even if it removes itself.
        if (openPanel(panel->panelName()) == panel) {
            f(*panel);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The countdown

bool RiskController::ticking() const {
    const auto node = countdown_.lock();
    // The node carries no action but the repeating step, so any running action means the countdown
    // runs.
    return node && node->getNumberOfRunningActions() > 0;
}

void RiskController::stopTick() {
    if (const auto node = countdown_.lock()) {
        node->stopAllActions();
    }
}

// Given seconds win over the order's delay_time, which wins over the default. The panels are
// relabelled even while frozen; the old step is stopped before a new one begins, otherwise two
// would count down together.
void RiskController::start(std::optional<int> seconds, bool silent) {
    if (retired_) {
        return;
    }
    const auto delay = orderDelayTime();
    leftTime_ = seconds ? *seconds
                : delay ? risk::Countdown::seconds(*delay)
                        : risk::Countdown::kDefaultSeconds;
    const int left = *leftTime_;
    visit([left, silent](RiskPanel& p) { p.chanageTimeLabel(left, silent); });
    stopTick();
    const auto node = countdown_.lock();
    if (pauseStatus_ || !node || node->isCleanedUp()) {
        return;
    }
    // The action lives in the node, which the view can keep longer than the controller, so it
    // holds a weak pointer and a late step does nothing.
    std::weak_ptr<Controller> weak = weak_from_this();
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(TICK), eng::CallFunc::create([weak] {
            if (const auto self = std::static_pointer_cast<RiskController>(weak.lock())) {
                self->tick();
            }
        }))));
}

void RiskController::tick() {
    const int left = leftTime_.value_or(0) - 1;
    leftTime_ = left;
    visit([left](RiskPanel& p) { p.chanageTimeLabel(left, false); });
    if (left <= 0) {
        // Stopped before the time-out calls, so that a countdown started from one of those
        // handlers is not stopped along with the old one. From 1, this step labels 0 and then
        // times out.
        stopTick();
        visit([](RiskPanel& p) { p.timeOutHandler(); });
    }
}

// Ends the count without timing the panels out; they stay open. With 0 left, open() no longer
// writes leftTime.
void RiskController::end() {
    leftTime_ = 0;
    stopTick();
}

void RiskController::pause() {
    pauseTime_ = leftTime_;
    pauseStatus_ = true;
    stopTick();
}

// Paused at 12 and resumed without a time, the count restarts silently at 12; a given time
// replaces the saved one. The flag must be cleared before start(), which runs no step while it is
// set.
void RiskController::resume(std::optional<int> time) {
    if (time) {
        pauseTime_ = time;
    }
    pauseStatus_ = false;
    if (pauseTime_.value_or(0) <= 0) {
        ko::event().dispatchEvent(ET::GLOBAL_TOAST,
                                  nlohmann::json{{"txt", GameTxt::text("risk_userchosefapai")}});
        close();
        return;
    }
    start(pauseTime_, true);
}

void RiskController::timeBank(std::optional<int> seconds) {
    if (!seconds || *seconds <= 0) {
        close();
        return;
    }
    start(seconds, true);
}

// Exactly 0 freezes; another number or nothing unfreezes. Only the flag changes here: a running
// step goes on, and the next start() reads the flag.
void RiskController::freezeSetting(std::optional<int> resumeTimer) {
    pauseStatus_ = resumeTimer && *resumeTimer == 0;
}

// ---------------------------------------------------------------------------------------------
// Refusal and the live choice

void RiskController::refusal() {
    // The second panel is looked up only after the first handler returns, so one closed by that
    // handler is not called.
    if (const auto pool = openPanel(RiskPanelName::riskPotocolPool)) {
        pool->handlerAfterRefuse();
    }
    if (const auto runs = openPanel(RiskPanelName::riskMultipleCard)) {
        runs->afterClickSureHandler();
    }
}

void RiskController::liveChoice() {
    visit([](RiskPanel& p) { p.showInsuranceAction(); });
}

// After this, open() and start() return at once, so a late direct call cannot bring panels or the
// countdown back.
void RiskController::retire() {
    close();
    stopTick();
    if (const auto node = countdown_.lock()) {
        node->removeFromParent(true);
    }
    countdown_.reset();
    retired_ = true;
}
