/*
 * Builds the panel that lists online friends who are not at this desk and sends invitations to the
 * ones ticked. build() does the setup in one pass: it loads the layout, takes the row template out
 * of the list, has addRow() clone it for each friend and then wires the buttons. The rows kept in
 * rows_ are the shared state: a tap flips a row's check box, and invite() later reads the boxes to
 * join the openids. The panel does not detach itself; closing goes through closePanel(), which
 * only raises an event.
 */
#include "modules/game/oxacomponents/InviteInDesk.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "cache/FriendInfo.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/ShareContent.h"
#include "modules/game/DeskModel.h"
#include "music/MusicPlayer.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

namespace {

constexpr eng::Color3B kGreyShare{165, 165, 165};

void closePanel() {
    ko::event().dispatchEvent(ET::REMOVE_VIEW_INVITE_IN_DESK);
}

// contains() has to come first, because the const operator[] of nlohmann::json does not insert a
// missing key and reading one is undefined. A value of another type counts as absent, so a number
// under "nick" gives an empty optional where get() would throw.
std::optional<std::string> textOf(const nlohmann::json& record, const char* key) {
    return record.contains(key) && record[key].is_string()
               ? std::optional<std::string>(record[key].get<std::string>())
               : std::nullopt;
}

// Floating-point numbers are refused even when they are whole: 5 gives 5, while 5.0 and "5" give
// an empty optional.
std::optional<int64_t> wholeOf(const nlohmann::json& record, const char* key) {
    return record.contains(key) && record[key].is_number_integer()
               ? std::optional<int64_t>(record[key].get<int64_t>())
               : std::nullopt;
}

} // namespace

void InviteInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::invite, [] { return create(); });
}

// build() calls shared_from_this(), which needs an owning shared_ptr, so the object is made first
// and built second; calling build() from a constructor would throw.
std::shared_ptr<InviteInDesk> InviteInDesk::create() {
    auto panel = std::make_shared<InviteInDesk>();
    panel->setName(TAG);
    panel->build();
    return panel;
}

// A 1334 point screen gives 790. At 1136 the share is about 0.852, below 0.86, so the factor drops
// to 0.75 and the list is 592.5 high. Taller screens scale up without a cap: 1624 gives about 962.
float InviteInDesk::listHeight(float screenHeight) {
    const float k = screenHeight / 1334.f;
    return LIST_HEIGHT * (k < 0.86f ? 0.75f : k);
}

// The result is null when the layout did not load as well as when no widget has the name, so
// callers test it. dynamic_pointer_cast passes such a null through, which lets them cast and test
// in one step.
std::shared_ptr<eng::ui::Widget> InviteInDesk::widget(const std::string& name) const {
    return layout_ ? eng::ui::Widget::seekByName(layout_, name, false) : nullptr;
}

// A friend without an openid still has an entry, an empty string, so positions here match those in
// rows_.
std::vector<std::string> InviteInDesk::rowOpenids() const {
    std::vector<std::string> out;
    for (const Row& r : rows_) {
        out.push_back(r.openid);
    }
    return out;
}

void InviteInDesk::build() {
    ShareContent::prefetchHead();
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("jsonInviteInDesk"));
    // Without a layout the panel stays an empty node with no rows or listeners, and create() still
    // returns it.
    if (!layout_) {
        loge("the invite panel's layout did not load", TAG);
        return;
    }
    addChild(layout_);
    layout_->setCascadeOpacityEnabled(true);
    layout_->setOpacity(0);
    layout_->runAction(eng::FadeIn::create(FADE_IN));

    const Desk& d = deskModel();
    // An absent, zero or negative group_id all mean a desk outside a group. The flag picks the tip
    // texts here and decides further down who may share.
    const bool group = d.group_id.value_or(0) > 0;
    if (const auto tip = std::dynamic_pointer_cast<eng::ui::Text>(widget("lbl_tip_content_1"))) {
        tip->setString(GameTxt::text(group ? "game_invite_tip_content_1_1" : "game_invite_tip_content_2_1"));
    }
    if (const auto tip = std::dynamic_pointer_cast<eng::ui::Text>(widget("lbl_tip_content_2"))) {
        tip->setString(GameTxt::text(group ? "game_invite_tip_content_1_2" : "game_invite_tip_content_2_2"));
    }

    // The template must be looked up before it leaves the list, since a search by name under the
    // layout would no longer find it. template_ then keeps it alive for addRow() to clone.
    template_ = widget("item");
    if (const auto list = std::dynamic_pointer_cast<eng::ui::ListView>(widget("listview"))) {
        // The row template is kept out of the list; rows are its clones.
        if (template_ && list->getIndex(template_) >= 0) {
            list->removeItem(static_cast<std::size_t>(list->getIndex(template_)));
        }
        const auto win = eng::Director::getInstance()->getWinSize();
        // The top edge stays in place and the height change is taken up at the bottom. With y 200
        // and height 790 the top is 990; a new height of 592.5 moves y to 397.5.
        const float top = list->getPositionY() + list->getContentSize().height;
        const float h = listHeight(win.height);
        list->setContentSize({list->getContentSize().width, h});
        list->setPositionY(top - h);
    }
    if (const auto& friends = Cache::instance().FriendInfo) {
        for (const auto& f : friends->onlineFriends) {
            if (f.is_object() && !d._checkUserInList(wholeOf(f, "uin"))) {
                addRow(f);
            }
        }
    }
    if (const auto list = std::dynamic_pointer_cast<eng::ui::ListView>(widget("listview"))) {
        list->refreshView();
    }

    // The listener hangs on a button inside the panel's own tree, so a strong capture would keep
    // the panel alive through itself. Locking inside the listener gives a strong reference for the
    // length of invite(), which raises the remove event before it returns.
    const std::weak_ptr<InviteInDesk> weak = std::static_pointer_cast<InviteInDesk>(shared_from_this());
    if (const auto ok = widget("btn_ok")) {
        ok->addClickEventListener([weak](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->invite();
            }
        });
    }
    const bool mayShare = !group || d.getIsMasterByUin(Desk::myUin());
    for (const auto& [name, channel] :
         {std::pair{"btn_wx", ShareChannel::WeChat}, std::pair{"btn_facebook", ShareChannel::Facebook}}) {
        const auto button = widget(name);
        if (!button) {
            continue;
        }
        if (!mayShare) {
            button->setTouchEnabled(false);
            button->setColor(kGreyShare);
            continue;
        }
        // The channel is copied into the closure, because the listener runs long after the loop's
        // pairs are gone.
        button->addClickEventListener([channel = channel](eng::ui::Widget*) {
            closePanel();
            ShareContent::share(channel);
        });
    }
    if (const auto root = widget("root")) {
        root->setTouchEnabled(true);
        root->addClickEventListener([](eng::ui::Widget*) {
            MusicPlayer::get().playMyEffect("BTN");
            closePanel();
        });
    }
}

// Appends one friend to the list and to rows_. Without a template or list it does nothing, so
// rows_ holds only rows that are in the list. Parts missing from the clone are skipped one by one,
// and a row without a check box can never be picked by invite().
void InviteInDesk::addRow(const nlohmann::json& f) {
    const auto list = std::dynamic_pointer_cast<eng::ui::ListView>(widget("listview"));
    if (!template_ || !list) {
        return;
    }
    Row row;
    row.openid = textOf(f, "openid").value_or("");
    row.item = template_->clone();
    row.item->setVisible(true);
    std::string name;
    if (const auto& friends = Cache::instance().FriendInfo) {
        // The optionals are passed on as they are, leaving the choice between remark and nick to
        // the helper.
        name = Util::getFriendRemark(textOf(f, "openid"), textOf(f, "nick"),
                                     nlohmann::json(friends->remarklist));
    }
    if (const auto nick = eng::ui::Widget::seekAs<eng::ui::Text>(row.item, "lbl_nick", false)) {
        nick->setString(name);
    }
    if (const auto gold = eng::ui::Widget::seekAs<eng::ui::Text>(row.item, "lbl_num", false)) {
        gold->setString(Util::getFormatString(static_cast<double>(wholeOf(f, "gold").value_or(0))));
    }
    if (const auto head = eng::ui::Widget::seekByName(row.item, "icon_bg", false)) {
        Util::HeadOptions o;
        o.url = true;
        o.circle = true;
        o.add = true;
        o.scale = HEAD_WIDTH;
        Util::updateUserHead(head, textOf(f, "portrait"), static_cast<int>(wholeOf(f, "sex").value_or(0)), o);
    }
    row.cbox = eng::ui::Widget::seekAs<eng::ui::CheckBox>(row.item, "cbox", false);
    if (row.cbox) {
        row.cbox->setSelected(false);
        row.cbox->setTouchEnabled(false); // the row takes the tap
    }
    row.item->setTouchEnabled(true);
    // A weak reference is enough, as rows_ already holds the box for as long as the panel needs
    // it.
    const std::weak_ptr<eng::ui::CheckBox> box = row.cbox;
    row.item->addClickEventListener([box](eng::ui::Widget*) {
        if (const auto b = box.lock()) {
            b->setSelected(!b->isSelected());
        }
    });
    list->pushBackCustomItem(row.item);
    // This comes last because the move empties row, and row.item is still needed for the list
    // above.
    rows_.push_back(std::move(row));
}

// Values the desk model lacks are written as 0 or an empty string, so every key except seatid is
// present in the record.
nlohmann::json InviteInDesk::invitation(const std::string& openids) {
    const Desk& d = deskModel();
    const auto& info = d.getCustomizeInfo();
    int64_t small = 0, big = 0;
    if (const auto& config = Cache::instance().Config) {
        // Both blinds stay 0 when the configuration is not loaded or does not know the room.
        if (const RoomInfo* room = config->getRoom(d.roomid.value_or(0))) {
            small = room->small_blind.value_or(0);
            big = room->big_blind.value_or(0);
        }
    }
    nlohmann::json record = {{"invite_code", d.invite_code.value_or("")},
                             {"room_name", info.name.value_or("")},
                             {"data", openids},
                             {"deskid", d.deskid.value_or(0)},
                             {"roomid", d.roomid.value_or(0)},
                             {"small", small},
                             {"big", big},
                             {"poker_id", d.round_id.value_or(0)},
                             {"last_time", info.last_time.value_or(0)},
                             {"previous_bet", d.previous_bet.value_or(0)}};
    // The own seat while seated; a watcher's invitation names none.
    if (const DeskUser* own = d._checkUserInList(Desk::myUin()) ? d.getUserByUin(Desk::myUin()) : nullptr;
        own && own->seatid) {
        record["seatid"] = *own->seatid;
    }
    return record;
}

// Joins the ticked rows in list order: with rows a, b and c and the boxes of a and c ticked, the
// text is "a,c".
void InviteInDesk::invite() {
    std::string openids;
    for (const Row& r : rows_) {
        if (r.cbox && r.cbox->isSelected()) {
            openids += (openids.empty() ? "" : ",") + r.openid;
        }
    }
    if (!openids.empty()) {
        // The host call and the server request are independent, so a missing platform does not
        // stop the request, nor a missing connection the host call.
        if (const auto& platform = ko::get().platform) {
            platform->inviteOxaFriend(invitation(openids));
        }
        if (const auto net = GameNetPtr()) {
            NetRequest request;
            request.cmd = CMD::CMD_INVITE_FRIEND;
            request.body = nlohmann::json{{"openid_list", openids}};
            request.callback = [](const NetResponse&) {};
            net->send(std::move(request));
        }
    }
    closePanel();
}
