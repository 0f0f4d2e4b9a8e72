/*
 * Fills a card with one player's profile and carries out what its buttons offer: mentioning the
 * player, asking for friendship, playing the voice introduction and throwing an emoticon. build
 * wires the events and buttons once; updateWithData then fills the widgets and stores the uin,
 * nick and voice clip that the button handlers read at a tap. The own profile shows the best hand,
 * another player's the emoticons. Requests and downloads answer later through weak pointers, so
 * their callbacks neither keep the card alive nor touch one that has gone.
 */
#include "modules/dialog/GamerInDesk.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "cache/FriendInfo.h"
#include "cache/User.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/action/Animate.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/MentionRule.h"
#include "modules/game/VoiceClip.h"
#include "modules/game/components/Card.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "net/Net.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/CMD.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr float kItemW = 100, kItemH = 110;
constexpr eng::Color3B kGreyItem{45, 45, 45};
// Lets the timed callback in voiceArrived find the animation sprite again and take it off the
// button.
constexpr int kVoiceAnimationTag = 31;
const char* const kDimmed[] = {"panel_info", "img_split_line_3", "img_bg", "lbl_interact"};

// Empty text shows nothing, which lets callers pass a lookup that found no message. The time is
// sent only when positive, so 0 leaves the duration to whoever handles the toast.
void toast(const std::string& text, float seconds = 0) {
    if (text.empty()) {
        return;
    }
    nlohmann::json t{{"txt", text}};
    if (seconds > 0) {
        t["time"] = seconds;
    }
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, t);
}

// A field absent from the message reads as "0%".
std::string percent(const native::pb::MessageReader& m, const char* field) {
    return std::to_string(m.getInt(field).value_or(0)) + "%";
}

} // namespace

std::shared_ptr<GamerInDesk> GamerInDesk::create() {
    auto card = std::make_shared<GamerInDesk>();
    // build cannot run in the constructor: it calls weakSelf, and shared_from_this needs the
    // owning pointer that make_shared has set up by now.
    card->build();
    return card;
}

GamerInDesk::GamerInDesk() : DialogPopup(DialogName::gamer) {}

std::weak_ptr<GamerInDesk> GamerInDesk::weakSelf() {
    return std::static_pointer_cast<GamerInDesk>(shared_from_this());
}

void GamerInDesk::build() {
    const std::weak_ptr<GamerInDesk> weak = weakSelf();
    // The ids are noted and the handlers added before the layout loads, so remove has both to
    // release even for a card whose layout failed.
    opacityEvents_[0] = ET::SET_USERINFO_OPACITY;
    opacityEvents_[1] = ET::RESUME_USERINFO_OPACITY;
    ko::event().addEvent(ET::SET_USERINFO_OPACITY, [weak] {
        if (const auto self = weak.lock()) {
            self->setDimmed(true);
        }
    });
    ko::event().addEvent(ET::RESUME_USERINFO_OPACITY, [weak] {
        if (const auto self = weak.lock()) {
            self->setDimmed(false);
        }
    });
    if (!loadLayout("jsonGamerInDesk")) {
        return;
    }
    closeOnBackdrop();
    if (const auto voice = widget<eng::ui::Button>("btn_voice")) {
        // Hidden until setUpVoice finds a clip with a valid length in the profile.
        voice->setVisible(false);
        voice->addClickEventListener([weak](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->playVoice();
            }
        });
    }
    if (const auto call = widget<eng::ui::Button>("btn_call")) {
        // Decided once, when the card is built; filling the card changes the button's title but
        // not whether it is shown.
        call->setVisible(mentionAllowed(deskModel(), Desk::myUin()));
        call->addClickEventListener([weak](eng::ui::Widget*) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // The nick is copied first, so the chat event does not depend on what the close does
            // to the card.
            const std::string nick = self->nick_;
            self->requestClose();
            ko::event().dispatchEvent(ET::OPEN_VIEW_CHAT_IN_DESK, nlohmann::json{{"nick", nick}});
        });
    }
    if (const auto add = widget<eng::ui::Button>("btn_add_friend")) {
        add->addClickEventListener([weak](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->addFriend();
            }
        });
    }
    popIn(POP_SCALE);
}

void GamerInDesk::remove() {
    for (int& id : opacityEvents_) {
        if (id) {
            ko::event().removeEvent(id);
            // A cleared id makes a second call skip the event, so a handler added under the same
            // id in the meantime is not taken away.
            id = 0;
        }
    }
    DialogPopup::remove();
}

// Fades the widgets named in kDimmed and leaves the rest of the card as it is. The way back sets
// full opacity, not a remembered value, so repeated calls in either direction do no harm.
void GamerInDesk::setDimmed(bool dimmed) {
    for (const char* name : kDimmed) {
        if (const auto w = widget<eng::ui::Widget>(name)) {
            w->setOpacity(dimmed ? DIM_OPACITY : 255);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Filling

void GamerInDesk::updateWithData(int64_t uin, const native::pb::MessageReader& model,
                                 const std::optional<std::string>& openid) {
    // These members come before any filling: showCallTitle reads nick_, fillEmoticons reads uin_,
    // and the button handlers use both long after this call has returned.
    uin_ = uin;
    openid_ = openid;
    nick_ = model.getString("nick").value_or("");
    showCallTitle();
    std::string shown;
    // A remark replaces the nick in the name label alone; the call button and the mention keep the
    // player's real nick. Without the friends cache, shown stays empty and the nick is used.
    if (const auto& friends = Cache::instance().FriendInfo) {
        shown = Util::getFriendRemark(openid, std::nullopt, nlohmann::json(friends->remarklist));
    }
    const auto nick = widget<eng::ui::Text>("lbl_nick");
    if (nick) {
        nick->setString(shown.empty() ? nick_ : shown);
    }
    const int sex = static_cast<int>(model.getInt("sex").value_or(0));
    if (const auto icon = widget<eng::ui::ImageView>("img_sex"); icon && nick) {
        icon->loadTexture(GameRes::path("img_user_info_my_sex", sex));
        // The right edge of the name for any anchor, measured after setString because the width
        // follows the text. A label at x 100, 80 wide with anchor 0, ends at 180; an icon 30 wide
        // with anchor 0.5 then goes to 180 + 10 + 15 = 205.
        const float right =
            nick->getPositionX() + nick->getContentSize().width * (1 - nick->getAnchorPoint().x);
        icon->setPositionX(right + 10 + icon->getContentSize().width * icon->getAnchorPoint().x);
    }
    if (const auto gold = widget<eng::ui::Text>("lbl_gold")) {
        const auto text = Util::getRightSizeByNumbers(gold->getVirtualRenderer(),
                                                      static_cast<double>(model.getInt("gold").value_or(0)),
                                                      GOLD_WIDTH, GOLD_FONT, true);
        gold->setString(text.value_or("0"));
        if (const auto coin = widget<eng::ui::Widget>("img_gold")) {
            // Puts the coin's right edge 5 before the gold label's x. With the label at 200 and a
            // coin 30 wide with anchor 0.5, the coin stands at 180 and ends at 195.
            coin->setPositionX(gold->getPositionX() - 5 -
                               coin->getContentSize().width * (1 - coin->getAnchorPoint().x));
        }
    }
    const std::pair<const char*, std::string> figures[] = {
        {"lbl_in_num", percent(model, "ruchi_ratio")},
        {"lbl_total_num", std::to_string(model.getInt("play_times").value_or(0))},
        {"lbl_win_num", percent(model, "ruchi_win_ratio")},
        {"lbl_max_win_num", percent(model, "tanpai_ratio")},
    };
    for (const auto& [name, text] : figures) {
        if (const auto label = widget<eng::ui::Text>(name)) {
            label->setString(text);
        }
    }
    const bool own = Desk::myUin() == uin;
    if (const auto add = widget<eng::ui::Widget>("btn_add_friend")) {
        // A profile without is_friend counts as no friend yet, so the button shows; on the own
        // card it is hidden whatever the field says.
        add->setVisible(!own && model.getInt("is_friend").value_or(0) == 0);
    }
    fillHead(model);
    const std::string url = model.getString("voice_url").value_or("");
    if (!url.empty()) {
        // Fetched now, so that a tap finds it in the cache.
        if (VoiceClip::parse(url)) {
            Util::downloadFile(url, nullptr, nullptr, nullptr);
        }
    }
    // Called for an empty address too, so that an update without a clip hides the button and
    // forgets the clip of an earlier one.
    setUpVoice(url);
    if (own) {
        fillBestHand(model);
    } else {
        fillEmoticons(model);
    }
}

void GamerInDesk::fillHead(const native::pb::MessageReader& model) {
    const auto bg = widget<eng::ui::Widget>("img_head_bg");
    if (!bg) {
        return;
    }
    // Takes away the head of an earlier update, found by its tag; otherwise each update would lay
    // another one on top.
    bg->removeChildByTag(Util::HEAD_TAG);
    auto head = eng::Node::create();
    head->setTag(Util::HEAD_TAG);
    head->setContentSize({HEAD_WIDTH, HEAD_WIDTH});
    head->setAnchorPoint({0.5f, 0.5f});
    const eng::Size size = bg->getContentSize();
    head->setPosition(size.width / 2 - 3, size.height / 2 + 4);
    bg->addChild(head);
    Util::HeadOptions o;
    o.url = true;
    o.circle = true;
    o.add = true;
    o.scale = HEAD_WIDTH;
    Util::updateUserHead(head, model.getString("portrait"), static_cast<int>(model.getInt("sex").value_or(0)),
                         o);
}

// The own card has nobody to throw at, so the emoticon block is hidden and its title and
// background serve the best hand instead. Each widget is looked up on its own, and one that is
// missing skips just its part.
void GamerInDesk::fillBestHand(const native::pb::MessageReader& model) {
    if (const auto block = widget<eng::ui::Widget>("pan_interact")) {
        block->setVisible(false);
    }
    if (const auto title = widget<eng::ui::Text>("lbl_interact")) {
        title->setString(GameTxt::text("supply_bigcardtype"));
    }
    const auto bg = widget<eng::ui::Widget>("img_bg");
    const auto root = widget<eng::ui::Widget>("pan_root");
    if (bg && root) {
        bg->setContentSize({root->getContentSize().width, OWN_BG_HEIGHT});
    }
    const auto row = widget<eng::ui::Widget>("pan_cards");
    if (!row) {
        return;
    }
    row->setVisible(true);
    // The cards of an earlier update go first, or the new ones would be added over them.
    row->removeAllChildren();
    const int n = model.count("max_history_cards");
    // Counted from 1, because nth and bestCardX both take the card's number in the row; the loop
    // in fillEmoticons uses at and counts from 0.
    for (int i = 1; i <= n; ++i) {
        const auto value = model.getInt("max_history_cards", native::pb::MessageReader::nth(i));
        table::Card::Options options;
        // An entry that cannot be read still makes a card, one without a value, so the cards after
        // it keep their places.
        options.value = value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
        auto card = table::Card::create(options);
        card->setScale(CARD_SCALE);
        card->setPosition(bestCardX(i, card->getContentSize().width), row->getContentSize().height / 2);
        row->addChild(card);
    }
}

void GamerInDesk::fillEmoticons(const native::pb::MessageReader& model) {
    if (const auto title = widget<eng::ui::Text>("lbl_interact")) {
        title->setString(GameTxt::text("supply_interactorface"));
    }
    if (const auto row = widget<eng::ui::Widget>("pan_cards")) {
        row->setVisible(false);
        row->removeAllChildren();
    }
    if (const auto block = widget<eng::ui::Widget>("pan_interact")) {
        block->setVisible(true);
    }
    const auto list = widget<eng::ui::ListView>("phiz_listview");
    if (!list) {
        return;
    }
    list->removeAllItems();
    const Desk& d = deskModel();
    // Throwing needs both the own player and the player shown to be in the desk's user list.
    // Otherwise the items still appear with their prices, but grey and deaf to taps. This is
    // settled while filling and is not checked again at the tap.
    const bool enabled = d._checkUserInList(Desk::myUin()) && d._checkUserInList(uin_);
    const auto names = GameTxt::list("phizStrings");
    const std::weak_ptr<GamerInDesk> weak = weakSelf();
    const int n = model.count("expressions");
    for (int i = 0; i < n; ++i) {
        const auto entry = model.getMessage("expressions", native::pb::MessageReader::at(i));
        const int id = static_cast<int>(entry.getInt("id").value_or(0));
        auto item = eng::ui::Widget::create();
        item->setAnchorPoint({0, 0});
        item->setContentSize({kItemW, kItemH});
        // Ids start at 1 and the names at 0, so id 1 takes names[0]. An id outside the list, or a
        // missing one read as 0, gets no picture but keeps its price and coin.
        if (id >= 1 && static_cast<std::size_t>(id) <= names.size()) {
            auto icon = eng::Sprite::create(GameRes::pathWith("interactPhizSmall", names[id - 1]));
            icon->setAnchorPoint({0.5f, 0});
            icon->setPosition(50, 20);
            item->addChild(icon);
        }
        auto price = eng::Label::createWithTTF(std::to_string(entry.getInt("price").value_or(0)),
                                               GameRes::path("font1"), 20);
        if (price) {
            price->setAnchorPoint({0, 0.5f});
            price->setPosition(62, 10);
            item->addChild(price);
        }
        auto coin = eng::Sprite::create(GameRes::path("rank_money_img"));
        coin->setScale(0.65f);
        coin->setPosition(35, 10);
        item->addChild(coin);
        // Without this the grey set below would stay on the item itself and not reach its picture,
        // price and coin.
        item->setCascadeColorEnabled(true);
        item->setTouchEnabled(enabled);
        if (enabled) {
            // The item holds the card weakly, since the card owns the list and the list its items;
            // a strong pointer here would close a ring that never frees.
            item->addClickEventListener([weak, id](eng::ui::Widget*) {
                if (const auto self = weak.lock()) {
                    self->throwPhiz(id);
                }
            });
        } else {
            item->setColor(kGreyItem);
        }
        list->pushBackCustomItem(item);
    }
    // Laid out now: a tap may come before the next frame is drawn.
    list->refreshView();
}

// Sends the throw to the player the card shows at the moment of the tap. Without a connection the
// tap does nothing. The callback holds nothing of the card, so a refusal is told even after the
// card has closed.
void GamerInDesk::throwPhiz(int id) {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    NetRequest request;
    request.cmd = CMD::CMD_INTERACT_PHIZ;
    request.body = nlohmann::json{{"to_uin", uin_}, {"expression_id", id}};
    request.callback = [](const NetResponse& rsp) {
        // The throw is drawn when its push arrives; only a refusal is told here.
        if (rsp.ret != 0) {
            // Without the configuration, or without a message for this code, the text is empty and
            // toast stays silent.
            const auto& config = Cache::instance().Config;
            toast(config ? config->getErrorMsg(rsp.ret).value_or("") : "");
        }
    };
    net->send(std::move(request));
}

// ---------------------------------------------------------------------------------------------
// Adding a friend

std::string GamerInDesk::friendAnswerKey(const nlohmann::json& answer) {
    // Turns the platform's answer into the key of the text to show. An answer that is no object,
    // or has no whole number in ret, counts as the general failure. For example, 3 gives the
    // success key ending in 1, -5 the key ending in 3, and both 0 and -9 the key ending in 0.
    // addFriend compares with the success key to decide on the close, so the two must change
    // together.
    const nlohmann::json* ret = answer.is_object() && answer.contains("ret") ? &answer["ret"] : nullptr;
    if (!ret || !ret->is_number_integer()) {
        return "oxa_add_friend_desc_0";
    }
    const int64_t r = ret->get<int64_t>();
    if (r > 0) {
        return "oxa_add_friend_desc_1";
    }
    switch (r) {
    case -4:
        return "oxa_add_friend_desc_2";
    case -5:
        return "oxa_add_friend_desc_3";
    case -6:
        return "oxa_add_friend_desc_4";
    default:
        return "oxa_add_friend_desc_0";
    }
}

// Works in two steps: the server is asked for the openid belonging to the uin, then the platform
// is given that openid with a greeting. Either answer may come after the card has closed, so each
// callback locks the weak pointer anew.
void GamerInDesk::addFriend() {
    const auto net = GameNetPtr();
    if (!net) {
        return;
    }
    const std::weak_ptr<GamerInDesk> weak = weakSelf();
    NetRequest request;
    request.cmd = CMD::CMD_QUERY_OPEN_ID_BY_UIN;
    request.body = nlohmann::json{{"uin", uin_}};
    request.callback = [weak](const NetResponse& rsp) {
        const auto self = weak.lock();
        const auto& platform = ko::get().platform;
        // A card off the screen ends the matter before the platform is asked. A failed query ends
        // here as well, without a toast.
        if (!self || !self->getParent() || rsp.ret != 0 || !rsp.hasModel() || !platform) {
            return;
        }
        const auto& user = Cache::instance().user;
        const std::string message = FRIEND_GREETING + (user ? user->getText("nick") : std::string()) + "!";
        platform->addOxaFriend(rsp.model.getString("openid").value_or(""), message,
                               [weak](const nlohmann::json& answer) {
                                   const std::string key = friendAnswerKey(answer);
                                   // The result is told whether or not the card is still open;
                                   // closing it needs both success and a card that is still on the
                                   // screen.
                                   toast(GameTxt::text(key), 2);
                                   const auto card = weak.lock();
                                   if (key == "oxa_add_friend_desc_1" && card && card->getParent()) {
                                       card->requestClose();
                                   }
                               });
    };
    net->send(std::move(request));
}

// ---------------------------------------------------------------------------------------------
// The voice introduction

std::optional<int> GamerInDesk::voiceSeconds(const std::string& url) {
    // The length stands at the end of the address, after the last time mark. It is read only from
    // an address that VoiceClip also accepts.
    const auto clip = VoiceClip::parse(url);
    const auto mark = url.rfind(VoiceClip::kTimeMark);
    if (!clip || mark == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view text =
        std::string_view(url).substr(mark + std::string_view(VoiceClip::kTimeMark).size());
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole tail must be one number of at least 1. A tail of "7" gives 7, while "7a", "0",
    // "-3", an empty tail and a number too large for long long all give nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || n < 1) {
        return std::nullopt;
    }
    // Longer clips are cut to kLongest; taking the minimum before the cast also keeps the value
    // within int.
    return static_cast<int>(std::min<long long>(n, static_cast<long long>(VoiceClip::kLongest)));
}

void GamerInDesk::showCallTitle() {
    const auto call = widget<eng::ui::Button>("btn_call");
    if (!call || nick_.empty()) {
        return;
    }
    call->setTitleText(nick_);
    // A long name shrinks to fit the button, down to a size still read at a glance.
    const float room = call->getContentSize().width - 2 * CALL_TITLE_MARGIN;
    float size = call->getTitleFontSize();
    // Goes down by 2 a step, and max keeps the last step from passing the limit: with a smallest
    // size of 18, a title at 21 tries 19 and then 18. The loop ends there even if the name is
    // still too wide.
    while (size > CALL_TITLE_SMALLEST && call->getTitleRenderer()->getContentSize().width > room) {
        size = std::max(CALL_TITLE_SMALLEST, size - 2);
        call->setTitleFontSize(size);
    }
}

void GamerInDesk::setUpVoice(const std::string& url) {
    const auto button = widget<eng::ui::Button>("btn_voice");
    if (!button) {
        return;
    }
    const auto seconds = voiceSeconds(url);
    // An address without a valid length is dropped, and playVoice takes an empty voiceUrl_ as
    // nothing to play. Address, length and the button's visibility are set together so that they
    // agree.
    voiceUrl_ = seconds ? url : std::string();
    voiceSeconds_ = seconds.value_or(0);
    button->setVisible(seconds.has_value());
    if (const auto label = eng::ui::Widget::seekAs<eng::ui::Text>(button, "label_time", false);
        label && seconds) {
        // One more than the clip's length, the same figure voiceArrived waits before it frees the
        // button: a clip of 7 shows 8.
        label->setString(std::to_string(*seconds + 1));
    }
}

void GamerInDesk::playVoice() {
    if (voiceBusy_ || voiceUrl_.empty()) {
        return;
    }
    const std::weak_ptr<GamerInDesk> weak = weakSelf();
    // Address, length and uin are copied at the tap, so the clip is queued under the player it
    // belongs to even if the card is filled anew during the download.
    const std::string url = voiceUrl_;
    const int seconds = voiceSeconds_;
    const int64_t uin = uin_;
    Util::downloadFile(
        url,
        [weak, url, seconds, uin](const std::string& path) {
            // The clip plays even when the card has gone meanwhile.
            VoiceManager::get().insertVoice(nlohmann::json{{"broadcasting", false},
                                                           {"uin", uin},
                                                           {"duration", std::to_string(seconds)},
                                                           {"uuid", url},
                                                           {"file", path}},
                                            1, true);
            const auto self = weak.lock();
            // The animation starts only on a card that is still on the screen and still shows this
            // clip; after an update to another one, the button belongs to that.
            if (self && self->getParent() && !self->isCleanedUp() && self->voiceUrl_ == url) {
                self->voiceArrived(path);
            }
        },
        nullptr, nullptr);
}

void GamerInDesk::voiceArrived(const std::string&) {
    const auto button = widget<eng::ui::Button>("btn_voice");
    if (!button) {
        return;
    }
    // Button and flag stay locked until the timed action below releases them, so a second tap
    // cannot start another animation over the first.
    voiceBusy_ = true;
    button->setEnabled(false);
    const auto playIcon = eng::ui::Widget::seekByName(button, "voice_play", false);
    if (playIcon) {
        playIcon->setVisible(false);
    }
    std::vector<std::string> frames;
    for (int i = 1; i <= 3; ++i) {
        frames.push_back(GameRes::path("img_play_voice", i));
    }
    auto animation = eng::Sprite::create(frames.front());
    animation->setTag(kVoiceAnimationTag);
    animation->setFlippedX(true);
    animation->setPosition(66, 20);
    animation->runAction(
        eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, VOICE_FRAME_TIME))));
    button->addChild(animation);
    const std::weak_ptr<GamerInDesk> weak = weakSelf();
    // No signal comes back from the player, so the end is reckoned from the length: 7 seconds give
    // a wait of 8. The action runs on the card and therefore stops when the card is removed with
    // clean-up. Its callback undoes what was done above: the sprite goes, the play icon returns
    // and the button works again.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(static_cast<float>(voiceSeconds_ + 1)), eng::CallFunc::create([weak] {
            const auto self = weak.lock();
            // Looked up again by name, so the callback holds no pointer of its own to the button.
            const auto b = self ? self->widget<eng::ui::Button>("btn_voice") : nullptr;
            if (!b) {
                return;
            }
            b->removeChildByTag(kVoiceAnimationTag);
            if (const auto icon = eng::ui::Widget::seekByName(b, "voice_play", false)) {
                icon->setVisible(true);
            }
            b->setEnabled(true);
            self->voiceBusy_ = false;
        })));
}
