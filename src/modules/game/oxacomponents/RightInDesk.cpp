/*
 * Builds the menu once from a loaded layout: it fills in the gold and the head, then ties each
 * button to events on the shared dispatcher. The static functions turn plain values into a
 * position or a button state, and build and updateShareBtn put the results on the widgets. install
 * hands create to the panel host as a factory; create runs build, which ends with updateShareBtn
 * so that the share button has its state from the start. Widgets are looked up by name, and a
 * missing one is skipped.
 */
#include "modules/game/oxacomponents/RightInDesk.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/User.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"
#include "res/config/GameStatus.h"

#include <cmath>

namespace {

template <class T> std::shared_ptr<T> child(const std::shared_ptr<eng::Node>& root, const char* name) {
    return eng::ui::Widget::seekAs<T>(root, name, false);
}

const eng::Color3B kGrey{165, 165, 165};
const eng::Color3B kWhite{255, 255, 255};

} // namespace

// Seated, away and with no seat kept gives action 1 but a disabled button. Seated with any occupy
// status other than OCCUPY_NOT gives action 0, the cancel image and an enabled button, whatever
// the status.
RightInDesk::Occupy RightInDesk::occupyButton(bool seated, std::optional<int64_t> status,
                                              std::optional<int64_t> occupyStatus) {
    Occupy o;
    if (occupyStatus && *occupyStatus != OCCUPY_STATUS::OCCUPY_NOT) {
        o.action = 0;
        o.cancelImage = true;
    }
    // A missing occupy status counts as OCCUPY_NOT here, while a missing status never equals the
    // leave state and so does not disable the button.
    const bool awayUnkept = status == UserStatus::USER_STATE_OCCUPY_LEAVE &&
                            occupyStatus.value_or(OCCUPY_STATUS::OCCUPY_NOT) == OCCUPY_STATUS::OCCUPY_NOT;
    o.enabled = seated && !awayUnkept;
    return o;
}

RightInDesk::Share RightInDesk::shareButton(bool needEnterAuthority, int64_t groupId, bool owner) {
    // An owner passes both tests. For others the entry authority decides visibility and a positive
    // group id blocks the tap: (false, 7, false) gives a button that is shown but disabled.
    return {!needEnterAuthority || owner, groupId <= 0 || owner};
}

float RightInDesk::goldLeft(float coinWidth, float textWidth) {
    // Half of the free width goes to the left, rounded up to a whole unit: coin 30 and text 71
    // leave 49, half is 24.5, so the result is 25. A pair wider than the menu gives a negative
    // edge, such as -5 for a total of 160.
    return std::ceil((WIDTH - (coinWidth + textWidth)) * 0.5f);
}

void RightInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::right, [] { return create(); });
}

std::shared_ptr<RightInDesk> RightInDesk::create() {
    auto panel = std::make_shared<RightInDesk>();
    panel->setName(TAG);
    panel->build();
    return panel;
}

void RightInDesk::build() {
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonRightInDesk"));
    if (!layout_) {
        loge("the quick menu's layout did not load", TAG);
        // layout_ stays null here and create still returns the panel, empty; updateShareBtn tests
        // for that.
        return;
    }
    addChild(layout_);
    const Desk& desk = deskModel();
    const auto& user = Cache::instance().user;
    const auto uin = user ? user->uin() : std::nullopt;

    // The gold and its coin, centred as a pair.
    const auto gold = child<eng::ui::Text>(layout_, "lbl_gold");
    const auto coin = child<eng::ui::Widget>(layout_, "img_gold");
    if (gold && coin) {
        const auto amount = user ? user->getInt("gold").value_or(0) : 0;
        // The text has to be set before its rendered width is read below, or the pair would be
        // centred for the old string.
        gold->setString(
            Util::getRightSizeByNumbers(gold->getVirtualRenderer(), static_cast<double>(amount), 70, 20, true)
                .value_or("0"));
        // The content size is unscaled, so the scale is applied to get the width the coin takes on
        // screen.
        const float coinWidth = coin->getContentSize().width * coin->getScaleX();
        const float left = goldLeft(coinWidth, gold->getVirtualRendererSize().width);
        // With the anchor at the left middle, the x position is the left edge, which is what
        // goldLeft returns.
        coin->setAnchorPoint({0, 0.5f});
        coin->setPositionX(left);
        gold->setAnchorPoint({0, 0.5f});
        gold->setPositionX(left + coinWidth);
    }
    if (const auto head = child<eng::ui::Widget>(layout_, "img_head_bg")) {
        Util::HeadOptions options;
        options.url = true;
        options.circle = true;
        options.add = true;
        options.scale = 90;
        Util::updateUserHead(head, user ? std::optional(user->getText("portrait")) : std::nullopt,
                             static_cast<int>(user ? user->getInt("sex").value_or(0) : 0), options);
        head->setTouchEnabled(true);
        // The uin is copied at build time, so a tap does not read the account again; without an
        // account the dialog gets uin 0.
        head->addClickEventListener([uin](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::REMOVE_VIEW_RIGHT_IN_DESK);
            ko::event().dispatchEvent(
                ET::OPEN_VIEW_DIALOG,
                nlohmann::json{{"name", DialogName::gamer}, {"data", {{"uin", uin.value_or(0)}}}});
        });
    }

    // No own record gives a null pointer, which becomes two empty values below and leaves
    // occupyButton at action 1 without the cancel image.
    const DeskUser* own = desk.getUserWithUinInAll(uin);
    occupy_ = occupyButton(desk._checkUserInList(uin), own ? own->status : std::nullopt,
                           own ? own->occupy_status : std::nullopt);
    if (const auto button = child<eng::ui::Button>(layout_, "btn_occupy")) {
        if (occupy_.cancelImage) {
            const std::string image = GameRes::path("btn_cancel_occupy");
            button->loadTextures(image, image, image);
        }
        button->setTouchEnabled(occupy_.enabled);
        button->setOpacity(occupy_.enabled ? 255 : DIM_OPACITY);
        // The listener gets its own copy of the action, so it needs no access to the panel when it
        // runs.
        const int action = occupy_.action;
        button->addClickEventListener([action](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::REMOVE_VIEW_RIGHT_IN_DESK);
            ko::event().dispatchEvent(ET::OCCUPY_SEAT_REQ, nlohmann::json{{"action", action}});
        });
    }
    const std::pair<const char*, int> buttons[] = {{"btn_record", ET::OPEN_VIEW_RECORD_IN_DESK},
                                                   {"btn_card_type", ET::OPEN_VIEW_CARD_TYPE_IN_DESK}};
    for (const auto& [name, event] : buttons) {
        if (const auto button = child<eng::ui::Button>(layout_, name)) {
            // The init-capture makes a copy because a structured binding cannot be captured
            // directly in C++17.
            button->addClickEventListener(
                [event = event](eng::ui::Widget*) { ko::event().dispatchEvent(event); });
        }
    }
    if (const auto share = child<eng::ui::Button>(layout_, "btn_share")) {
        share->addClickEventListener([](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, nlohmann::json{{"name", DialogName::share}});
        });
    }
    if (const auto root = child<eng::ui::Widget>(layout_, "root")) {
        root->addTouchEventListener([](eng::ui::Widget*, eng::ui::TouchEventType type) {
            // Only a completed release closes the menu; the press, moves and a cancelled touch do
            // nothing.
            if (type == eng::ui::TouchEventType::ENDED) {
                ko::event().dispatchEvent(ET::REMOVE_VIEW_RIGHT_IN_DESK);
                MusicPlayer::get().playMyEffect("BTN");
            }
        });
    }
    updateShareBtn();
}

void RightInDesk::updateShareBtn() {
    if (!layout_) {
        return;
    }
    const Desk& desk = deskModel();
    const auto& user = Cache::instance().user;
    const bool owner = desk.getIsMasterByUin(user ? user->uin() : std::nullopt);
    // Only the value 1 counts as needing authority. With both fields absent the button is shown
    // and enabled for everyone.
    const Share s = shareButton(desk.need_enter_authority.value_or(0) == 1, desk.group_id.value_or(0), owner);
    for (const char* name : {"btn_share", "img_split_4"}) {
        if (const auto w = child<eng::ui::Widget>(layout_, name)) {
            w->setVisible(s.shown);
        }
    }
    if (const auto share = child<eng::ui::Widget>(layout_, "btn_share")) {
        // Both outcomes are written out, so a repeated call also undoes an earlier grey, disabled
        // state.
        share->setTouchEnabled(s.enabled);
        share->setColor(s.enabled ? kWhite : kGrey);
    }
}
