/*
 * Shows the own straddle offer and sends changes of the check box to the server. create builds the
 * widgets and ties the box to send; updateWithData then fills them from the desk model and does
 * nothing if the layout failed to load. The box has already flipped when send runs, so the
 * answer's callback acts only on a refusal. That callback can outlive the panel, which is why it
 * holds a weak pointer and also tests removed_.
 */
#include "modules/game/oxacomponents/StruddleInDesk.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "net/Net.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

namespace {

template <class T>
std::shared_ptr<T> child(const std::shared_ptr<eng::Node>& root, const char* name) {
    return eng::ui::Widget::seekAs<T>(root, name, false);
}

} // namespace

std::shared_ptr<StruddleInDesk> StruddleInDesk::create() {
    auto panel = std::make_shared<StruddleInDesk>();
    panel->setName(TAG);
    // build calls shared_from_this for the box's listener, which needs an existing shared owner,
    // so it runs here and not in a constructor.
    panel->build();
    return panel;
}

std::string StruddleInDesk::tipFor(int64_t amount, int64_t bigBlind) {
    // With a big blind of 100, an amount of 200 takes the fixed text, while 400 takes the other
    // one with 200 filled in. The division is done in double, so an odd 25 passes on 12.5.
    if (amount == 2 * bigBlind) {
        return GameTxt::text("struddle_tip_desc_2");
    }
    return GameTxt::format("struddle_tip_desc_1", {Util::getFormatString(static_cast<double>(amount) / 2)});
}

std::string StruddleInDesk::reasonText(int64_t reason) {
    const std::string key = "pos_desc_" + std::to_string(reason);
    return GameTxt::has(key) ? GameTxt::text(key) : std::string();
}

void StruddleInDesk::build() {
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonStruddleInDesk"));
    if (!layout_) {
        loge("the straddle toggle's layout did not load", TAG);
        return;
    }
    addChild(layout_);
    // The cascade lets the children fade together with the layout, whose own opacity is the one
    // animated.
    layout_->setCascadeOpacityEnabled(true);
    layout_->setOpacity(0);
    layout_->runAction(eng::FadeIn::create(FADE_IN));
    if (const auto root = child<eng::ui::Widget>(layout_, "root")) {
        root->addClickEventListener(
            [](eng::ui::Widget*) { ko::event().dispatchEvent(ET::REMOVE_VIEW_STRUDDLE_IN_DESK); });
    }
    box_ = child<eng::ui::CheckBox>(layout_, "cbox");
    if (box_) {
        // The panel owns the box and the box owns this listener, so a strong pointer here would
        // form a cycle and keep the panel alive.
        const std::weak_ptr<StruddleInDesk> weak = std::static_pointer_cast<StruddleInDesk>(shared_from_this());
        box_->addEventListener([weak](eng::ui::CheckBox*, eng::ui::CheckBox::EventType type) {
            if (const auto self = weak.lock()) {
                self->send(type == eng::ui::CheckBox::EventType::SELECTED);
            }
        });
    }
}

void StruddleInDesk::updateWithData() {
    if (!layout_) {
        return;
    }
    const Desk& desk = deskModel();
    // A desk without an offer is treated as a default one: not available, with reason 0.
    const DeskStraddleMy offer = desk.straddleMy.value_or(DeskStraddleMy{});
    const bool available = offer.available.value_or(0) != 0;
    const auto optional = child<eng::ui::Widget>(layout_, "pan_optional");
    const auto refused = child<eng::ui::Widget>(layout_, "pan_no_selectable");
    if (optional) {
        optional->setVisible(available);
    }
    if (refused) {
        refused->setVisible(!available);
    }
    const auto tip = child<eng::ui::Text>(layout_, "lbl_tip");
    if (!available) {
        if (const auto pos = child<eng::ui::Text>(layout_, "lbl_pos")) {
            pos->setString(reasonText(offer.reason.value_or(0)));
        }
        if (tip) {
            tip->setString(GameTxt::text("struddle_tip_desc_2"));
        }
        // The refused state ends here, so the chip text and the box keep whatever they held
        // before.
        return;
    }
    // Stays 0 when the config or the room is not found. tipFor then takes the fixed text only for
    // an amount of 0.
    int64_t bigBlind = 0;
    if (const auto& config = Cache::instance().Config) {
        if (const RoomInfo* room = config->getRoom(desk.roomid.value_or(0))) {
            bigBlind = room->big_blind.value_or(0);
        }
    }
    const int64_t amount = offer.amount.value_or(0);
    if (tip) {
        tip->setString(tipFor(amount, bigBlind));
    }
    if (const auto chip = child<eng::ui::Text>(layout_, "lbl_chip")) {
        chip->setString(Util::getFormatString(static_cast<double>(amount)));
    }
    if (box_) {
        box_->setSelected(offer.setting.value_or(0) != 0);
    }
}

void StruddleInDesk::send(bool on) {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    // A request on its way must not keep a closed panel alive.
    const std::weak_ptr<StruddleInDesk> weak = std::static_pointer_cast<StruddleInDesk>(shared_from_this());
    NetRequest request;
    request.cmd = CMD::CMD_SET_STRUDDLE;
    request.body = nlohmann::json{{"straddle", on ? 1 : 0}};
    request.callback = [weak, on](const NetResponse& rsp) {
        if (rsp.ret == 0) {
            return;
        }
        // The toast comes before the panel is checked, so a refusal is still reported after the
        // panel has gone.
        if (const auto& config = Cache::instance().Config) {
            if (const auto text = config->getErrorMsg(rsp.ret); text && !text->empty()) {
                ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", *text}});
            }
        }
        const auto self = weak.lock();
        // The lock can succeed after remove while someone else still holds the panel, hence the
        // extra flag.
        if (self && !self->removed_ && self->box_) {
            self->box_->setSelected(!on); // refused: the setting shown before
        }
    };
    net->send(std::move(request));
}

bool StruddleInDesk::ticked() const {
    return box_ && box_->isSelected();
}

void StruddleInDesk::remove() {
    // The flag is set first because leaving the parent may drop the last reference to this object.
    removed_ = true;
    removeFromParent();
}
