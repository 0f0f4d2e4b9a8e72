// ChatInDesk: the history rows (one per record of Cache.chat, built once, in record order) and their
// taps: a head opens the sender's player card, an emoji or text row copies its content into the
// input box, a voice row whose clip has arrived plays it in front of the queue.
#include "modules/game/oxacomponents/ChatInDesk.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/oxacomponents/ChatBubble.h"
#include "modules/game/oxacomponents/VoiceManager.h"
#include "res/GameRes.h"
#include "res/config/ChatContent.h"

#include <algorithm>

namespace {

// Distance of an emoji from the bubble edge that lies away from the head.
constexpr float kEmojiInset = 30;
// The bubble art leaves its tail's width clear on the head side; the voice icon stands this far
// inside the bubble's body from that side, its waves towards the head.
constexpr float kBubbleTail = 10;
constexpr float kVoiceIconGap = 8;
// Space between a voice bubble and the duration written beside it.
constexpr float kTimeGap = 10;
constexpr int kVoiceFrames = 3;
// Tag of the looping icon animation; the next number up tags the action that ends it. Tags are
// looked up per node, so the bar's own action with that number does not clash.
constexpr int kVoiceIconAction = 7301;

std::shared_ptr<eng::ui::Widget> child(const std::shared_ptr<eng::ui::Widget>& item, const char* name) {
    return eng::ui::Widget::seekByName(item, name, false);
}

// A voice record's content is an object with fields such as "duration" and "file", unlike the
// plain string of emoji and text records.
bool isVoiceEntry(const nlohmann::json& content) {
    return content.is_object();
}

} // namespace

void ChatInDesk::refreshRecord() {
    if (!built_ || !listRecord_) {
        return;
    }
    const auto& history = Cache::instance().chat;
    // The number of rows serves as the index of the next record: with 10 rows and 12 records,
    // records 10 and 11 are built. This relies on the history growing at its end and on rows_
    // never shrinking.
    for (std::size_t i = rows_.size(); i < history.size(); ++i) {
        buildRow(i);
    }
    listRecord_->refreshView();
    // Runs on every call, even when no row was added, so a refresh always brings the newest record
    // into view.
    listRecord_->jumpToBottom();
}

void ChatInDesk::buildRow(std::size_t record) {
    const nlohmann::json& r = Cache::instance().chat[record];
    const auto me = Desk::myUin();
    const auto opUin = r.value("op_uin", nlohmann::json());
    // Missing or non-integer sender ids, or an unknown own uin, make the row someone else's, on
    // the left.
    const bool mine = me && opUin.is_number_integer() && opUin.get<int64_t>() == *me;
    const auto& model = mine ? itemRight_ : itemLeft_;
    if (!model) {
        return;
    }
    auto item = model->clone();
    item->setVisible(true);
    const int sex = r.value("sex", nlohmann::json(0)).is_number() ? r["sex"].get<int>() : 0;

    if (const auto head = child(item, "img_head")) {
        Util::HeadOptions o;
        o.url = true;
        o.circle = true;
        o.add = true;
        o.scale = HEAD_WIDTH;
        const auto portrait = r.value("portrait", nlohmann::json());
        Util::updateUserHead(head,
                             portrait.is_string() ? std::optional<std::string>(portrait.get<std::string>())
                                                  : std::nullopt,
                             sex == 1 ? 1 : 0, o);
        head->setTouchEnabled(true);
        // opUin is captured as a copy, so the listener does not depend on the record in the cache.
        head->addClickEventListener([opUin](eng::ui::Widget*) {
            ko::event().dispatchEvent(ET::OPEN_VIEW_DIALOG, nlohmann::json{{"name", DialogName::gamer},
                                                                           {"data", {{"uin", opUin}}}});
        });
    }
    if (const auto nick = std::dynamic_pointer_cast<eng::ui::Text>(child(item, "lbl_nick"))) {
        // History rows carry no name; the label cloned from the template is emptied.
        nick->setString("");
    }
    if (const auto badge = child(item, "img_house_master")) {
        // Shows who owns the room when the row is built; later refreshes do not revisit the row.
        badge->setVisible(opUin.is_number_integer() && deskModel().getIsMasterByUin(opUin.get<int64_t>()));
    }
    // All three bubbles start hidden and the fill method for the record's type shows its own. A
    // type outside the switch leaves the row with head and badge but no bubble.
    for (const char* bubble : {"img_face_content_bg", "img_text_content_bg", "img_voice_content_bg"}) {
        if (const auto w = child(item, bubble)) {
            w->setVisible(false);
        }
    }
    float growth = 0;
    switch (static_cast<ChatContentType>(r.value("content_type", -1))) {
    case ChatContentType::Emoji:
        fillEmoji(item, r, mine);
        break;
    case ChatContentType::Voice:
        fillVoice(item, r, mine);
        break;
    case ChatContentType::Text:
        growth = fillText(item, r);
        break;
    default:
        break;
    }
    // Children are placed from the bottom edge, so a taller row must also lift them to keep their
    // distance from the top. With a height of 100 and a growth of 40, a child at y = 80 moves to
    // 120, still 20 below the top of 140.
    if (growth > 0) {
        auto size = item->getContentSize();
        size.height += growth;
        item->setContentSize(size);
        for (const auto& c : item->getChildren()) {
            c->setPositionY(c->getPositionY() + growth);
        }
    }
    // Taken before the push, so it equals the new row's index. The listener keeps the index and
    // not a reference, because rows_ may move its elements when it grows.
    const std::size_t rowIndex = rows_.size();
    std::string voiceIcon;
    if (const auto icon = std::dynamic_pointer_cast<eng::ui::ImageView>(child(item, "img_voice"))) {
        // Remembered before any animation has touched the icon; playVoiceRow() puts this image
        // back at the end.
        voiceIcon = icon->getTexture();
    }
    rows_.push_back({item, record, mine, voiceIcon});
    const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
    item->setTouchEnabled(true);
    // Lets the touch go on to the widgets beneath the row as well.
    item->setSwallowTouches(false);
    item->addClickEventListener([weak, rowIndex](eng::ui::Widget*) {
        if (const auto self = weak.lock()) {
            self->rowTapped(rowIndex);
        }
    });
    listRecord_->pushBackCustomItem(item);
}

// Draws the sprite whose number is the name's place in emojiNames_, so the order of that list must
// match the numbering of the images. A name not in the list leaves an empty bubble.
void ChatInDesk::fillEmoji(const std::shared_ptr<eng::ui::Widget>& item, const nlohmann::json& record,
                           bool mine) {
    const auto bubble = child(item, "img_face_content_bg");
    if (!bubble) {
        return;
    }
    bubble->setVisible(true);
    const std::string name =
        record.value("content", nlohmann::json("")).is_string() ? record["content"].get<std::string>() : "";
    const auto at = std::find(emojiNames_.begin(), emojiNames_.end(), name);
    if (at == emojiNames_.end()) {
        return;
    }
    // The frames must be in the cache before a sprite can be created by frame name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(GameRes::path("game_new_chat_plist"));
    // Images count from 1: the first name, at index 0, uses "emoji_1.png".
    const int n = static_cast<int>(at - emojiNames_.begin()) + 1;
    auto face = eng::Sprite::createWithSpriteFrameName("emoji_" + std::to_string(n) + ".png");
    const auto size = bubble->getContentSize();
    face->setAnchorPoint({mine ? 0.f : 1.f, 0.5f});
    face->setPosition(mine ? kEmojiInset : size.width - kEmojiInset, size.height / 2);
    face->setName("emoji");
    bubble->addChild(face);
}

void ChatInDesk::fillVoice(const std::shared_ptr<eng::ui::Widget>& item, const nlohmann::json& record,
                           bool mine) {
    const auto bubble = child(item, "img_voice_content_bg");
    if (!bubble) {
        return;
    }
    bubble->setVisible(true);
    // One branch is a temporary, so the conditional yields a copy, and the reference keeps that
    // copy alive to the end of the method.
    const auto& content = record.contains("content") ? record["content"] : nlohmann::json();
    const auto time = std::dynamic_pointer_cast<eng::ui::Text>(child(item, "lbl_time"));
    const bool timed = isVoiceEntry(content) && content.contains("duration");
    auto size = bubble->getContentSize();
    if (timed) {
        const double seconds = VoiceManager::durationOf(content);
        // A known duration widens the bubble from the template's width. This comes before the
        // label and icon are placed, as both positions use the new width.
        size.width += ChatBubble::voiceGrowth(seconds);
        bubble->setContentSize(size);
        if (time) {
            time->setString(ChatBubble::voiceLabel(seconds));
        }
    } else if (time) {
        time->setString("");
    }
    // The bubble stands against the head: its outer edge is its anchor.
    const float left = mine ? bubble->getPositionX() - size.width : bubble->getPositionX();
    // The time stands beyond the bubble's far end. For a bubble 160 wide, an own row at x = 400
    // has its left edge at 240 and the label ends at 230; another player's at x = 100 ends at 260
    // and the label starts at 270.
    if (time) {
        time->setAnchorPoint({mine ? 1.f : 0.f, 0.5f});
        time->setPosition(mine ? left - kTimeGap : left + size.width + kTimeGap,
                          bubble->getPositionY() - size.height / 2);
    }
    if (const auto icon = child(item, "img_voice")) {
        // 10 + 8 = 18 points from the head side: in a bubble 160 wide the icon's right edge is at
        // 142 in an own row, its left edge at 18 in the others.
        const float inset = kBubbleTail + kVoiceIconGap;
        icon->setAnchorPoint({mine ? 1.f : 0.f, 0.5f});
        icon->setPosition(mine ? size.width - inset : inset, size.height / 2);
    }
}

// Fills the text bubble and returns how much taller the row must become, which buildRow() applies.
// Returns 0 when the template lacks the bubble or the label.
float ChatInDesk::fillText(const std::shared_ptr<eng::ui::Widget>& item, const nlohmann::json& record) {
    const auto bubble = child(item, "img_text_content_bg");
    const auto text = std::dynamic_pointer_cast<eng::ui::Text>(child(item, "lbl_txt"));
    if (!bubble || !text) {
        return 0;
    }
    bubble->setVisible(true);
    const std::string content =
        record.value("content", nlohmann::json("")).is_string() ? record["content"].get<std::string>() : "";
    text->setFontName(GameRes::path("font1"));
    text->setFontSize(fontSize);
    text->setTextColor({255, 255, 255, 255});
    text->setTextHorizontalAlignment(eng::TextHAlignment::LEFT);
    text->setTextVerticalAlignment(eng::TextVAlignment::TOP);
    // Only text too wide for one line gets a fixed width, with height 0 leaving the number of
    // lines open; shorter text keeps its natural width and so a narrower bubble.
    if (!ChatBubble::fitsOneLine(oneLineWidth(content), line_max_width)) {
        text->setTextAreaSize({line_max_width, 0});
    }
    text->setString(content);
    // Read after font, wrapping and string are set, since each of them changes the drawn size from
    // which the bubble is computed.
    const auto drawn = text->getVirtualRendererSize();
    const auto box = ChatBubble::textBox(drawn.width, drawn.height, line_max_width);
    bubble->setContentSize({box.width, box.height});
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(box.width / 2, box.height / 2);
    return box.rowGrowth;
}

bool ChatInDesk::rowTapsIgnored() const {
    return isShowVirtualEditBoxing || (ko::device().platform == "ios" && isOnKeyBoard);
}

void ChatInDesk::rowTapped(std::size_t rowIndex) {
    if (rowIndex >= rows_.size() || rowTapsIgnored()) {
        return;
    }
    const Row& row = rows_[rowIndex];
    const auto& history = Cache::instance().chat;
    // The row keeps a record index, not the record, so the index is checked against the history as
    // it is now.
    if (row.record >= history.size()) {
        return;
    }
    const nlohmann::json& r = history[row.record];
    const auto& content = r.contains("content") ? r["content"] : nlohmann::json();
    switch (static_cast<ChatContentType>(r.value("content_type", -1))) {
    case ChatContentType::Emoji:
        if (content.is_string()) {
            // The copied name is one that sendText() looks up, so sending it unchanged goes out as
            // an emoji again.
            setInputText(content.get<std::string>());
            hideAnteButton();
        }
        break;
    case ChatContentType::Voice:
        // The record is read at the tap, not when the row was built, so a clip that arrived since
        // then can be played. Until "file" is there the tap does nothing.
        if (isVoiceEntry(content) && content.contains("file") && content["file"].is_string()) {
            playVoiceRow(row, content);
        }
        break;
    case ChatContentType::Text:
        if (content.is_string()) {
            setInputText(content.get<std::string>());
            hideAnteButton();
            if (isIosVersion) {
                // Comes after setInputText(), because openBar() copies the box's text into the
                // bar.
                coverTapped();
            }
        }
        break;
    default:
        break;
    }
}

void ChatInDesk::playVoiceRow(const Row& row, const nlohmann::json& entry) {
    VoiceManager::get().insertVoice(entry, 1, true);
    // Without a duration there is no moment to end the animation, so the clip is queued and the
    // icon stays still.
    if (!entry.contains("duration")) {
        return;
    }
    const auto icon = std::dynamic_pointer_cast<eng::ui::ImageView>(child(row.item, "img_voice"));
    if (!icon) {
        return;
    }
    const char* key = row.mine ? "img_chat_voice_record_right_time" : "img_chat_voice_record_left_time";
    if (GameRes::path(key).empty()) {
        return;
    }
    // A tap during the animation starts it anew; it ends on the row's own icon.
    const std::string rest = row.voiceIcon;
    icon->stopActionByTag(kVoiceIconAction);
    // The old ending must go too, or it would fire at the first tap's time and cut the new
    // animation short.
    icon->stopActionByTag(kVoiceIconAction + 1);
    eng::FiniteActionList frames;
    const std::weak_ptr<eng::ui::ImageView> weakIcon = icon;
    // Three images of 0.4 s each make a cycle of 1.2 s. Each image path is resolved now and stored
    // in its own callback.
    for (int n = 1; n <= kVoiceFrames; ++n) {
        frames.push_back(eng::CallFunc::create([weakIcon, image = GameRes::path(key, n)] {
            if (const auto i = weakIcon.lock()) {
                i->loadTexture(image);
            }
        }));
        frames.push_back(eng::DelayTime::create(VOICE_FRAME));
    }
    auto loop = eng::RepeatForever::create(eng::Sequence::create(frames));
    loop->setTag(kVoiceIconAction);
    icon->runAction(loop);
    // The loop never finishes by itself, so a second action on the same icon stops it. For a clip
    // of 5 whole seconds that is during the fifth cycle, as four take 4.8 s.
    auto end = eng::Sequence::create(
        eng::DelayTime::create(static_cast<float>(ChatBubble::wholeSeconds(VoiceManager::durationOf(entry)))),
        eng::CallFunc::create([weakIcon, rest] {
            if (const auto i = weakIcon.lock()) {
                // The loop is stopped before the resting image is loaded, so no later frame can
                // replace it.
                i->stopActionByTag(kVoiceIconAction);
                i->loadTexture(rest);
            }
        }));
    end->setTag(kVoiceIconAction + 1);
    icon->runAction(end);
}
