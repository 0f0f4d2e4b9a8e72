/*
 * Runs the slide-in panels of the table, from a request by name to the removal of the panel. A
 * request enters at openViewInDesk or removeViewInDesk, where panelState_ gives a verdict; an
 * accepted opening then asks panelState_ again for its placement and goes through openWith to
 * exeOpenViewInDesk. Closing ends in finishRemove, at once or after the view has slid back.
 * m_handlerInDesk and panelState_ both record which panels are open, so they must change together,
 * as they do on creation and in finishRemove. The loading flag is raised before a slide and
 * lowered by its last step.
 */
#include "modules/game/GameViewHelper.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "framework/Ko.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/GestureClassifier.h"
#include "modules/game/oxacomponents/InDeskPanel.h"
#include "modules/game/oxacomponents/PlaceholderPanel.h"

namespace {

namespace P = InDeskPanelName;
using Verdict = PanelHostState::Verdict;

// Only a real boolean true counts: a null payload, a missing key or a value such as 1 gives false.
// The contains test must come before the indexing, since a const json object may not be indexed by
// an absent key.
bool payloadFlag(const nlohmann::json& payload, const char* key) {
    return payload.is_object() && payload.contains(key) && payload[key].is_boolean() &&
           payload[key].get<bool>();
}

// Null and {} mean that there is nothing to hand over; an empty array or an empty string still
// counts as data.
bool hasData(const nlohmann::json& data) {
    return !data.is_null() && !(data.is_object() && data.empty());
}

} // namespace

// The cast holds only because this object is the base part of a GameView; the protected
// constructor keeps outside code from creating a helper alone.
GameView& GameViewHelper::view() {
    return static_cast<GameView&>(*this);
}

// Null means that the panel is not open. The map's transparent comparator lets the lookup take a
// string_view without building a string.
std::shared_ptr<InDeskPanel> GameViewHelper::panelOf(std::string_view name) const {
    const auto it = m_handlerInDesk.find(name);
    return it != m_handlerInDesk.end() ? it->second : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

std::shared_ptr<InDeskPanel> GameViewHelper::exeOpenViewInDesk(std::string_view name,
                                                               std::optional<eng::Vec2> start,
                                                               std::optional<eng::Vec2> panelTarget,
                                                               std::optional<eng::Vec2> viewTarget,
                                                               Arrival arrival) {
    GameView& v = view();
    auto panel = panelOf(name);
    // A panel that is already open is reused: it is not added again and `start` is ignored, so it
    // slides from where it stands.
    if (!panel) {
        panel = InDeskPanel::make(name);
        if (!panel) {
            // Until the panel's own class registers its maker, a labelled empty panel stands in.
            panel = PlaceholderPanel::create(name);
        }
        if (!panel) {
            return nullptr;
        }
        // The map and panelState_ learn of the panel together; finishRemove undoes both.
        m_handlerInDesk[std::string(name)] = panel;
        panelState_.opened(name);
        if (start) {
            panel->setPosition(*start);
        }
        v.addChild(panel, GameView::ZORDER_DIALOG);
        LayerManager::get().addCover(panel);
    }
    setIsLoaddingInDesk(true);
    const ViewHandle<GameView> self(v);
    // A lambda rather than one shared action, so that each sequence gets a delay of its own.
    const auto wait = [] { return eng::DelayTime::create(PanelHostState::SLIDE_WAIT); };
    if (panelTarget) {
        // The callback belongs to an action running on this same panel, so a strong pointer here
        // would let the action keep its own panel alive.
        const std::weak_ptr<InDeskPanel> weakPanel = panel;
        panel->runAction(
            eng::Sequence::create(wait(), eng::MoveTo::create(PanelHostState::SLIDE_TIME, *panelTarget),
                                  eng::CallFunc::create(self.guard([weakPanel, arrival](GameView& w) {
                                      // The flag is lowered before the arrival work. That work
                                      // runs only in the panel's own sequence, so a placement
                                      // without a panelTarget never triggers it.
                                      w.setIsLoaddingInDesk(false);
                                      if (const auto p = weakPanel.lock(); p && arrival) {
                                          arrival(p);
                                      }
                                  }))));
    }
    if (viewTarget) {
        v.runAction(eng::Sequence::create(
            wait(), eng::MoveTo::create(PanelHostState::SLIDE_TIME, *viewTarget),
            eng::CallFunc::create(self.guard([](GameView& w) { w.setIsLoaddingInDesk(false); }))));
    }
    // With no slide there is no callback to lower the flag, and it would stay raised and block
    // later requests.
    if (!panelTarget && !viewTarget) {
        setIsLoaddingInDesk(false);
    }
    return panel;
}

void GameViewHelper::exeRemoveViewInDesk(std::string_view name, eng::Vec2 viewTarget, bool animate) {
    if (!panelOf(name)) {
        return;
    }
    // Raised for both ways of closing; finishRemove lowers it again. The panel stays in
    // m_handlerInDesk until then, so panelOf still finds it while the view slides back.
    setIsLoaddingInDesk(true);
    // The callback needs its own copy of the name, because the characters behind the string_view
    // may be gone when the slide ends.
    const std::string key(name);
    // Without animation viewTarget is not used and the view stays where it is.
    if (!animate) {
        finishRemove(key);
        return;
    }
    GameView& v = view();
    v.runAction(eng::Sequence::create(
        eng::MoveTo::create(PanelHostState::SLIDE_TIME, viewTarget),
        eng::DelayTime::create(PanelHostState::SLIDE_WAIT),
        eng::CallFunc::create(ViewHandle<GameView>(v).guard([key](GameView& w) { w.finishRemove(key); }))));
}

void GameViewHelper::finishRemove(const std::string& name) {
    setIsLoaddingInDesk(false);
    // Looked up again, since the panel may have left the map between the start of the slide and
    // this step.
    if (const auto panel = panelOf(name)) {
        panel->remove();
    }
    m_handlerInDesk.erase(name);
    panelState_.closed(name);
    if (name == P::right) {
        GameView& v = view();
        v.setLeftPanelBtnVisible(v.isShowRightPanelBtn);
    }
}

std::shared_ptr<InDeskPanel> GameViewHelper::openWith(std::string_view name,
                                                      const PanelHostState::Placement& where) {
    // Copied because the callback runs after the slide, when the caller's placement no longer
    // exists.
    const auto removed = where.removeOnArrival;
    Arrival arrival;
    if (!removed.empty()) {
        arrival = [this, removed](const std::shared_ptr<InDeskPanel>&) {
            for (const auto& other : removed) {
                // Closing without a slide leaves the view in place, so the panel that has just
                // arrived stays in sight; the {0, 0} has no effect here.
                exeRemoveViewInDesk(other, {0, 0}, false);
            }
        };
    }
    return exeOpenViewInDesk(name, where.start, where.panelTarget, where.viewTarget, std::move(arrival));
}

// Does not ask panelState_ for a verdict, so the remove operations that call it directly pass by
// the gate that removeViewInDesk applies.
void GameViewHelper::closePanel(std::string_view name) {
    if (panelOf(name)) {
        exeRemoveViewInDesk(name, {0, 0}, true);
    }
}

// ---------------------------------------------------------------------------------------------
// The seven panels

void GameViewHelper::openInviteInDesk() {
    const auto d = panelState_.openPanel(P::invite, false);
    if (d.verdict == Verdict::Open) {
        openWith(P::invite, d.placement);
    }
}

void GameViewHelper::removeInviteInDesk() {
    closePanel(P::invite);
}

void GameViewHelper::openCardTypeInDesk() {
    const auto d = panelState_.openPanel(P::cardType, false);
    if (d.verdict != Verdict::Open) {
        return;
    }
    if (const auto panel = openWith(P::cardType, d.placement)) {
        // The row of the player's current hand; none for a missing hand type or a fold (-1).
        const Desk& desk = deskModel();
        const auto formation = desk.play_info.max_cards_formation;
        // Rows count from 1: a formation of 0 selects row 1 and 3 selects row 4, while -1 gives
        // the same 0 as an absent formation.
        panel->update(formation ? static_cast<int>(*formation) + 1 : 0);
    }
}

void GameViewHelper::removeCardTypeInDesk() {
    closePanel(P::cardType);
}

void GameViewHelper::openRightInDesk(const nlohmann::json& payload) {
    const auto d = panelState_.openPanel(P::right, payloadFlag(payload, "animation"));
    if (d.verdict == Verdict::Open) {
        openWith(P::right, d.placement);
    }
}

void GameViewHelper::removeRightInDesk() {
    closePanel(P::right);
}

void GameViewHelper::openRecordInDesk(const Reader& recordsAnswer) {
    // The host is told before the verdict, so the hand ids join the page list even if the panel
    // does not open. openViewInDesk tells the host itself only on the branch that returns early,
    // so one answer is not added twice.
    if (const auto h = view().host()) {
        h->updateRecordInDeskRoundID(recordsAnswer);
    }
    const auto d = panelState_.openPanel(P::record, false);
    if (d.verdict != Verdict::Open) {
        return;
    }
    if (const auto panel = openWith(P::record, d.placement)) {
        panel->update(recordsAnswer);
    }
}

void GameViewHelper::removeRecordInDesk() {
    closePanel(P::record);
}

void GameViewHelper::openTakingData(std::string_view name, const nlohmann::json& data) {
    const auto d = panelState_.openPanel(name, false);
    // A refresh takes the open panel and slides nothing, an opening builds or reuses one, and any
    // other verdict leaves no panel to receive the data.
    std::shared_ptr<InDeskPanel> panel = d.verdict == Verdict::Refresh ? panelOf(name)
                                         : d.verdict == Verdict::Open  ? openWith(name, d.placement)
                                                                       : nullptr;
    if (panel && hasData(data)) {
        panel->updateWithData(data);
    }
}

void GameViewHelper::openProfitInDesk(const nlohmann::json& data) {
    openTakingData(P::profit, data);
}

void GameViewHelper::removeProfitInDesk() {
    closePanel(P::profit);
}

void GameViewHelper::openFaceInDesk(const nlohmann::json& payload) {
    // The emoticon button asks without a payload: the panel then comes up at rest, as after a full
    // pull up. The pull itself always says whether the table moves.
    const bool asked = payload.is_object() && payload.contains("animation");
    // With {"animation": false} the table stays down; with {} or null the lift is on. A key that
    // is present but not boolean counts as asked and gives no lift.
    const bool lift = asked ? payloadFlag(payload, "animation") : true;
    const auto d = panelState_.openPanel(P::face, lift);
    // The event goes out only after openWith has returned a panel, so the panel exists when
    // listeners hear of it. A pull, which sends the key, does not raise it here.
    if (d.verdict == Verdict::Open && openWith(P::face, d.placement) && !asked) {
        ko::event().dispatchEvent(ET::FACE_APPEAR_ANIMATION,
                                  nlohmann::json{{"distance", GestureClassifier::FACE_AT_REST}});
    }
}

void GameViewHelper::removeFaceInDesk() {
    closePanel(P::face);
}

void GameViewHelper::openChatInDesk(const nlohmann::json& data) {
    openTakingData(P::chat, data);
}

void GameViewHelper::removeChatInDesk() {
    closePanel(P::chat);
}

// ---------------------------------------------------------------------------------------------
// The entries

void GameViewHelper::openViewInDesk(std::string_view name, const nlohmann::json& data,
                                    const Reader& recordsAnswer) {
    const auto d = panelState_.open(name, payloadFlag(data, "animation"));
    if (name == P::record && (d.verdict == Verdict::Refresh || d.verdict == Verdict::Drop)) {
        // A second records answer refreshes the open panel's pages. One that comes during a slide
        // is not shown, but its hand ids still join the page list and an open records panel takes
        // the new page count (nothing slides).
        if (const auto h = view().host()) {
            h->updateRecordInDeskRoundID(recordsAnswer);
        }
        if (const auto panel = panelOf(P::record)) {
            panel->updatePageByGame(recordsAnswer);
        }
        return;
    }
    // Refresh passes this point on purpose: "profit" and "chat" turn it into an update of the open
    // panel in openTakingData.
    if (d.verdict == Verdict::Drop || d.verdict == Verdict::Ignore) {
        return;
    }
    // A name outside this chain does nothing. `data` reaches only the operations that take a
    // payload.
    if (name == P::invite) {
        openInviteInDesk();
    } else if (name == P::cardType) {
        openCardTypeInDesk();
    } else if (name == P::right) {
        openRightInDesk(data);
    } else if (name == P::record) {
        openRecordInDesk(recordsAnswer);
    } else if (name == P::profit) {
        openProfitInDesk(data);
    } else if (name == P::face) {
        openFaceInDesk(data);
    } else if (name == P::chat) {
        openChatInDesk(data);
    }
}

void GameViewHelper::removeViewInDesk(std::string_view name) {
    if (panelState_.remove(name).verdict == Verdict::Close) {
        closePanel(name);
    }
}

void GameViewHelper::removeAllViewInDesk() {
    for (const char* name : P::all) {
        removeViewInDesk(name);
    }
}

void GameViewHelper::setIsLoaddingInDesk(bool on) {
    // The flag is kept in panelState_ so that the verdicts and the slides work from the same
    // value.
    panelState_.setLoading(on);
}

bool GameViewHelper::getIsLoaddingInDesk() const {
    return panelState_.loading();
}
