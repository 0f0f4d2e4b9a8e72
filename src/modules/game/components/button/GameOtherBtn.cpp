/*
 * Keeps at most one of three boxes ticked and decides at each refresh which of them can be seen.
 * updateOtherButton first shows everything, then narrows it down by the call amount and the state
 * of the desk; a tick goes through the box's callback to mutexCboxButton, and getOnlyCBoxButton
 * reads the result without clearing it. A missing layout node or box is tolerated throughout.
 */
#include "modules/game/components/button/GameOtherBtn.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "engine/ui/Widget.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/button/CBoxButton.h"

namespace table {

GameOtherBtn::GameOtherBtn(std::shared_ptr<eng::Node> node, std::weak_ptr<GameView> parent)
    : node_(std::move(node)), parent_(std::move(parent)) {
    if (!node_) {
        logw("the pre-action boxes have no layout node", TAG);
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        auto n = eng::ui::Widget::seekByName(node_, "bnt_other_" + std::to_string(i));
        if (!n) {
            continue;
        }
        auto box = std::make_shared<CBoxButton>(n, i);
        // Ticking a box unticks the other two; unticking does nothing more.
        box->setCallback([this](CBoxButton& b) {
            // An untick is ignored, so unticking the others from mutexCboxButton cannot start
            // another round.
            if (b.isMark()) {
                mutexCboxButton(b.index());
            }
        });
        boxes_[static_cast<std::size_t>(i - 1)] = box;
    }
    hideOtherTurnsButton();
}

GameOtherBtn::~GameOtherBtn() = default;

std::shared_ptr<CBoxButton> GameOtherBtn::box(int index) const {
    return index >= 1 && index <= 3 ? boxes_[static_cast<std::size_t>(index - 1)] : nullptr;
}

void GameOtherBtn::updateOtherButton(int64_t callAmount, int64_t, int64_t, const DeskUser*) {
    const auto view = parent_.lock();
    // On the own turn nothing is touched, so a refresh cannot disturb a tick that is still to be
    // read.
    if (view && view->hand.isMyselfOperator) {
        return;
    }
    showOtherTurnsButton();
    if (auto call = box(2)) {
        // Compared before the new number is stored: a tick given for a call of 100 must not stand
        // for a call of 300.
        if (call->getNumber() != callAmount) {
            call->unmark();
        }
        call->setNumber(callAmount);
    }
    if (callAmount == 0) {
        if (auto call = box(2)) {
            call->hide();
        }
        if (auto check = box(3)) {
            check->show();
        }
    } else {
        if (auto call = box(2)) {
            call->show();
        }
        if (auto check = box(3)) {
            check->hide();
        }
    }
    // Overrides the visibility set by showOtherTurnsButton above; the information panel shown
    // there stays visible either way.
    bool visible = view && view->hand.isOperatedCurrentRound;
    const Desk& desk = deskModel();
    if (desk.op_active.value_or(0) == 1) {
        visible = true;
    }
    // Any value but 0 is used up by one refresh, though only 1 shows the boxes: a 2 is cleared
    // without effect on visibility. The test for 1 has to come first.
    if (desk.op_active.value_or(0) != 0) {
        if (const auto host = view ? view->host() : nullptr) {
            host->clearOpActive();
        }
    }
    // Comes last because it outweighs both reasons to show: the boxes stay hidden when the own
    // seat is next.
    const auto me = Desk::myUin();
    if (me && desk.next_uin == me) {
        visible = false;
    }
    if (node_) {
        node_->setVisible(visible);
    }
}

std::optional<int> GameOtherBtn::getOnlyCBoxButton() const {
    for (int i = 1; i <= 3; ++i) {
        if (const auto b = box(i); b && b->isMark()) {
            return i;
        }
    }
    return std::nullopt;
}

void GameOtherBtn::showOtherTurnsButton() {
    if (node_) {
        node_->setVisible(true);
    }
    if (const auto view = parent_.lock(); view && view->game_info_panel) {
        view->game_info_panel->setVisible(true);
    }
    for (const auto& b : boxes_) {
        if (b) {
            b->show();
        }
    }
}

void GameOtherBtn::hideOtherTurnsButton() {
    if (node_) {
        node_->setVisible(false);
    }
    for (const auto& b : boxes_) {
        if (b) {
            b->hide();
        }
    }
}

void GameOtherBtn::mutexCboxButton(int index) {
    for (int i = 1; i <= 3; ++i) {
        if (i == index) {
            continue;
        }
        if (const auto b = box(i); b && b->isMark()) {
            b->unmark();
        }
    }
}

} // namespace table
