/*
 * Builds the panel from its layout, turns button presses and knob drags into calls on the pager,
 * and sends the fetches the pager hands back. An answer goes to the pager first, which accepts or
 * refuses it, and only an accepted one reaches update() to be drawn. build() has to run before the
 * other methods, because it makes the pager they use. Delayed calls and answers hold the panel
 * weakly and check removed_, since they can come after the panel has closed.
 */
#include "modules/game/oxacomponents/RecordInDesk.h"

#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "music/MusicPlayer.h"
#include "net/Net.h"
#include "res/GameRes.h"
#include "res/config/CMD.h"

#include <algorithm>

namespace {

template <class T> std::shared_ptr<T> child(const std::shared_ptr<eng::Node>& root, const char* name) {
    return eng::ui::Widget::seekAs<T>(root, name, false);
}

// The page count is the length of the desk's round list, and 0 while there is no list.
int pagesOf(const Desk& desk) {
    return desk.recordRoundID ? static_cast<int>(desk.recordRoundID->size()) : 0;
}

} // namespace

void RecordInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::record, [] { return create(); });
}

std::shared_ptr<RecordInDesk> RecordInDesk::create() {
    auto panel = std::make_shared<RecordInDesk>();
    panel->setName(TAG);
    // Kept out of the constructor because build() calls shared_from_this(), which needs a
    // shared_ptr that already owns the panel.
    panel->build();
    return panel;
}

void RecordInDesk::build() {
    const Desk& desk = deskModel();
    // Made before the layout is loaded, so the methods that use the pager have one even when the
    // load fails.
    pager_ = std::make_unique<RecordPager>(pagesOf(desk), desk.recordChipSelected);
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonRecordInDesk"));
    if (!layout_) {
        loge("the hand records' layout did not load", TAG);
        return;
    }
    addChild(layout_);
    list_ = child<eng::ui::ListView>(layout_, "listview");
    page_ = child<eng::ui::Text>(layout_, "lbl_page");
    insurance_ = child<eng::ui::Text>(layout_, "lbl_insurance");
    insuranceCoin_ = child<eng::ui::Text>(layout_, "lbl_insurancecoin");
    publicBg_ = child<eng::ui::Widget>(layout_, "img_public_bg");
    knob_ = child<eng::ui::Widget>(layout_, "btn_slider");
    if (const auto start = child<eng::ui::Widget>(layout_, "point_slider_start")) {
        trackStart_ = start->getPositionX();
    }
    if (const auto end = child<eng::ui::Widget>(layout_, "point_slider_end")) {
        trackEnd_ = end->getPositionX();
    }
    if (list_) {
        // The list is 943 high times the window's height over 1334, but a ratio under 0.86 is
        // replaced by 0.75. A window 1200 high gives about 0.9 and a list of about 848; one 1100
        // high gives 0.82, so 0.75 and 707.25.
        const float ratio = eng::Director::getInstance()->getWinSize().height / 1334.f;
        const float k = ratio < 0.86f ? 0.75f : ratio;
        // The top edge is taken before the resize and the position worked back from it, so the
        // list changes height at its lower end only.
        const auto top = list_->getPositionY() + list_->getContentSize().height;
        list_->setContentSize({500, 943 * k});
        list_->setPositionY(top - 943 * k);
        // The places noted here and below are the resting ones; each draw returns to them before
        // extra boards shift anything.
        listHeight_ = list_->getContentSize().height;
        listPos_ = list_->getPosition();
    }
    if (publicBg_) {
        publicPos_ = publicBg_->getPosition();
    }
    if (insurance_) {
        insurancePos_ = insurance_->getPosition();
        insurance_->setVisible(false);
    }
    if (insuranceCoin_) {
        insuranceCoinPos_ = insuranceCoin_->getPosition();
        insuranceCoin_->setVisible(false);
    }
    showPage();
    if (knob_) {
        knob_->setTouchEnabled(pager_->knobActive());
    }
    placeKnobLater();
    layout_->setCascadeOpacityEnabled(true);
    layout_->setOpacity(0);
    layout_->runAction(eng::FadeIn::create(FADE_IN));

    // The listeners are kept by nodes the panel owns, so a strong pointer in them would form a
    // cycle and the panel would never be freed.
    const std::weak_ptr<RecordInDesk> weak = std::static_pointer_cast<RecordInDesk>(shared_from_this());
    if (const auto root = child<eng::ui::Widget>(layout_, "root")) {
        root->addTouchEventListener([](eng::ui::Widget*, eng::ui::TouchEventType type) {
            if (type == eng::ui::TouchEventType::ENDED) {
                ko::event().dispatchEvent(ET::REMOVE_VIEW_RECORD_IN_DESK);
                MusicPlayer::get().playMyEffect("BTN");
            }
        });
    }
    if (const auto back = child<eng::ui::Button>(layout_, "btn_return")) {
        back->addClickEventListener([](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::OPEN_VIEW_RIGHT_IN_DESK, nlohmann::json{{"norecord", true}});
        });
    }
    // The layout numbers the buttons from 1 and the pager from 0, so btn_record1 presses button 0.
    for (int b = 0; b < 4; ++b) {
        const std::string name = "btn_record" + std::to_string(b + 1);
        if (const auto button = child<eng::ui::Button>(layout_, name.c_str())) {
            button->addClickEventListener([weak, b](eng::ui::Widget*) {
                if (const auto self = weak.lock()) {
                    self->pressPage(b);
                }
            });
        }
    }
    if (knob_) {
        knob_->addTouchEventListener([weak](eng::ui::Widget* w, eng::ui::TouchEventType type) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            switch (type) {
            case eng::ui::TouchEventType::BEGAN:
                self->touchStartX_ = w->getTouchBeganPosition().x;
                self->knobBegan();
                break;
            case eng::ui::TouchEventType::MOVED:
                // The finger's travel is added to the knob's starting place, so the knob does not
                // jump to the finger: knob at 200, touched at 210, finger now at 250, gives 240.
                self->knobMoved(self->knobStartX_ + w->getTouchMovePosition().x - self->touchStartX_);
                break;
            // Every other event type ends the drag, so a touch that is broken off also takes the
            // pager out of following.
            default:
                self->knobEnded();
                break;
            }
        });
    }
}

void RecordInDesk::showPage() {
    if (page_) {
        page_->setString(pager_->label());
    }
}

void RecordInDesk::placeKnob() {
    if (removed_ || !knob_) {
        return;
    }
    // On a track from 100 to 500 a fraction of 0.25 puts the knob at 200 and the bar at 25
    // percent.
    const float fraction = static_cast<float>(pager_->knobFraction());
    knob_->setPositionX(trackStart_ + fraction * (trackEnd_ - trackStart_));
    if (const auto bar = child<eng::ui::LoadingBar>(layout_, "bar_select")) {
        bar->setPercent(fraction * 100);
    }
}

void RecordInDesk::placeKnobLater() {
    const std::weak_ptr<RecordInDesk> weak = std::static_pointer_cast<RecordInDesk>(shared_from_this());
    Util::delayRun(
        static_cast<float>(RecordPager::PLACE_DELAY),
        [weak] {
            if (const auto self = weak.lock()) {
                self->placeKnob();
            }
        },
        PLACE_TAG);
}

void RecordInDesk::pressPage(int button) {
    if (removed_ || !deskModel().recordRoundID) {
        return;
    }
    // An index outside 0 to 3 is pulled to the nearest button before the cast. press() gives
    // nothing at the end of the list or while an earlier press awaits its answer.
    if (const auto f = pager_->press(static_cast<RecordPager::Button>(std::clamp(button, 0, 3)))) {
        fetch(*f, true);
    }
}

void RecordInDesk::knobBegan() {
    if (!knob_) {
        return;
    }
    knobStartX_ = knob_->getPositionX();
    pager_->touchBegan();
}

void RecordInDesk::knobMoved(float x) {
    const float length = trackEnd_ - trackStart_;
    // A track without length counts as its far end, which avoids a division by zero. The fraction
    // may leave 0..1 here; the pager clamps it.
    const bool start = pager_->touchMoved(length > 0 ? (x - trackStart_) / length : 1.0);
    showPage();
    placeKnob();
    // The pager drops its wait when the knob reaches another page, and the timer started for the
    // old page must go with it.
    if (!pager_->stillPending()) {
        Util::stopDelayRun(STILL_TAG);
    }
    if (start) {
        const std::weak_ptr<RecordInDesk> weak = std::static_pointer_cast<RecordInDesk>(shared_from_this());
        Util::delayRun(
            static_cast<float>(RecordPager::STILL_TIME),
            [weak] {
                const auto self = weak.lock();
                if (!self || self->removed_) {
                    return;
                }
                if (const auto f = self->pager_->stillFired()) {
                    self->fetch(*f, false);
                }
            },
            STILL_TAG);
    }
}

void RecordInDesk::knobEnded() {
    // The timer goes first, as the release makes its own fetch. touchEnded() then settles the knob
    // on its page's exact place and gives a fetch even when the page has not changed.
    Util::stopDelayRun(STILL_TAG);
    const auto f = pager_->touchEnded();
    showPage();
    placeKnob();
    fetch(f, false);
}

void RecordInDesk::fetch(const RecordPager::Fetch& f, bool fromButton) {
    const Desk& desk = deskModel();
    if (!desk.recordRoundID) {
        return;
    }
    const auto host = tableHost();
    if (host) {
        host->setRecordChipSelected(f.page);
    }
    // Pages count from 1 and the list from 0, so page 3 reads entry 2. Page 0, which the pager
    // holds when there are no hands, stops here.
    if (f.page < 1 || f.page > pagesOf(desk)) {
        return;
    }
    const auto roundId = (*desk.recordRoundID)[static_cast<std::size_t>(f.page - 1)].round_id;
    const auto net = GameNetPtr();
    if (!roundId || !net) {
        return;
    }
    const std::weak_ptr<RecordInDesk> weak = std::static_pointer_cast<RecordInDesk>(shared_from_this());
    NetRequest request;
    request.cmd = CMD::CMD_GAME_LAST_RECORD;
    request.body = nlohmann::json{{"round_id", *roundId}};
    request.callback = [weak, f, fromButton](const NetResponse& rsp) {
        const auto self = weak.lock();
        if (!self || self->removed_) {
            return; // the panel is gone: nothing of it is touched
        }
        // False for a failed answer and for one overtaken by a newer fetch, so a slow answer
        // cannot replace a page chosen later.
        const bool draw = self->pager_->answered(f, rsp.ret == 0, fromButton);
        if (fromButton && !draw) {
            // Refused: the chosen page goes back to the page shown.
            if (const auto h = tableHost()) {
                const int shown = self->pager_->shown();
                h->setRecordChipSelected(shown >= 1 ? std::optional<int>(shown) : std::nullopt);
            }
        }
        self->showPage();
        if (draw) {
            self->placeKnob();
            self->update(rsp.model);
        }
    };
    net->send(std::move(request));
}

void RecordInDesk::updatePageByGame(const Reader& recordsAnswer) {
    if (removed_) {
        return;
    }
    // True only when the list holds exactly one page, which is then drawn. Otherwise the hand on
    // screen stays and just the label and the knob follow the new count.
    const bool draw = pager_->grow(pagesOf(deskModel()));
    showPage();
    if (knob_) {
        knob_->setTouchEnabled(pager_->knobActive());
    }
    placeKnobLater();
    if (draw) {
        update(recordsAnswer);
    }
}

void RecordInDesk::remove() {
    // A request already sent is not cancelled here, and its callback may still lock the panel;
    // this flag is what turns it away.
    removed_ = true;
    Util::stopDelayRun(PLACE_TAG);
    Util::stopDelayRun(STILL_TAG);
    InDeskPanel::remove();
}
