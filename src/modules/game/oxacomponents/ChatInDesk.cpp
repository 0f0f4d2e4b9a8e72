/*
 * Builds the chat panel in two steps and runs its mention list. build() loads the layout and
 * schedules setUp(), which looks up the widgets, has buildInput() make the input box, attaches the
 * listeners and asks for the first history rows. built_ holds refreshRecord() back until then, and
 * pending_ keeps a payload that found no input box. Opening the mention list hides the history and
 * turns the send button into a cancel button; closing it undoes both. mentionShown_ carries that
 * state to sendTapped() and barSendTapped(), which close the list.
 */
#include "modules/game/oxacomponents/ChatInDesk.h"

#include "cache/Desk.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "modules/game/DeskModel.h"
#include "modules/game/MentionRule.h"
#include "modules/game/oxacomponents/ChatBubble.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/GameStatus.h"

namespace {

// The send button's pair of images (normal, pressed) of a resource key.
void dressSend(const std::shared_ptr<eng::ui::Widget>& button, const char* key) {
    const auto send = std::dynamic_pointer_cast<eng::ui::Button>(button);
    const auto images = GameRes::list(key);
    // Fewer than two images, or a widget that is not a Button, leaves the button as it looks now.
    if (send && images.size() >= 2) {
        send->loadTextures(images[0], images[1]);
    }
}

} // namespace

void ChatInDesk::install() {
    InDeskPanel::setFactory(InDeskPanelName::chat, [] { return create(); });
}

// build() runs here and not in the constructor because it calls shared_from_this(), which needs a
// shared_ptr to own the panel already.
std::shared_ptr<ChatInDesk> ChatInDesk::create() {
    auto panel = std::make_shared<ChatInDesk>();
    panel->setName(TAG);
    panel->build();
    return panel;
}

// Returns null before the layout is loaded and for a name the layout lacks, so callers test the
// result before use.
std::shared_ptr<eng::ui::Widget> ChatInDesk::widget(const std::string& name) const {
    return layout_ ? eng::ui::Widget::seekByName(layout_, name, false) : nullptr;
}

std::shared_ptr<eng::ui::Widget> ChatInDesk::rowAt(std::size_t i) const {
    return i < rows_.size() ? rows_[i].item : nullptr;
}

void ChatInDesk::build() {
    const auto measure =
        eng::Label::createWithTTF(ChatBubble::kMeasureText, GameRes::path("font1"), fontSize);
    // Widest single line in points. The send check and the wrapping of text rows both use it, so
    // they must keep measuring with the same font and size; 250 stands in when no label can be
    // made.
    line_max_width = measure ? measure->getContentSize().width : 250;
    emojiNames_ = GameTxt::list("string633");
    const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
    const auto& platform = ko::get().platform;
    if (ko::device().platform == "ios" && platform) {
        // Asked before setUp() is scheduled, since buildInput() reads isIosVersion when it decides
        // whether the cover shows. The weak pointer lets the answer come after the panel is gone.
        platform->getIosVersion([weak](int version) {
            if (const auto self = weak.lock(); self && version >= IOS_BAR_VERSION) {
                self->isIosVersion = true;
            }
        });
    }
    layout_ = eng::ui::LayoutLoader::load(GameRes::path("gameChatJson"));
    if (!layout_) {
        loge("the chat panel's layout did not load", TAG);
        // Without a layout setUp() is never scheduled, so built_ stays false and refreshRecord()
        // keeps returning early.
        return;
    }
    addChild(layout_);
    runAction(eng::Sequence::create(eng::DelayTime::create(BUILD_DELAY), eng::CallFunc::create([weak] {
                                        if (const auto self = weak.lock()) {
                                            self->setUp();
                                        }
                                    })));
}

void ChatInDesk::setUp() {
    listRecord_ = std::dynamic_pointer_cast<eng::ui::ListView>(widget("list_record"));
    listAnte_ = std::dynamic_pointer_cast<eng::ui::ListView>(widget("list_ante"));
    itemRight_ = widget("item_right");
    itemLeft_ = widget("item_left");
    itemAnte_ = widget("item_ante");
    btnAnte_ = widget("btn_ante");
    btnSend_ = widget("btn_send");
    // These three are templates: rows are clones of them, and each clone is made visible again
    // when it is filled.
    for (const auto& t : {itemRight_, itemLeft_, itemAnte_}) {
        if (t) {
            t->setVisible(false);
        }
    }
    // Needs btnSend_ from the lookups above, and creates editwords, which the pending payload at
    // the end of this method writes to.
    buildInput();
    const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
    if (const auto root = widget("root")) {
        root->addTouchEventListener([weak](eng::ui::Widget*, eng::ui::TouchEventType type) {
            if (const auto self = weak.lock(); self && type == eng::ui::TouchEventType::ENDED) {
                self->backgroundTapped();
            }
        });
    }
    if (btnAnte_) {
        btnAnte_->addClickEventListener([weak](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->openMentionList();
            }
        });
    }
    if (listRecord_) {
        listRecord_->setVisible(true);
    }
    if (listAnte_) {
        listAnte_->setVisible(false);
    }
    // Must be set before refreshRecord(), which does nothing while it is false.
    built_ = true;
    showAnteButton();
    refreshRecord();
    if (pending_) {
        // Copied out first, because reset() destroys the stored value that updateWithData() would
        // otherwise still be reading.
        const nlohmann::json data = *pending_;
        pending_.reset();
        updateWithData(data);
    }
}

void ChatInDesk::updateWithData(const nlohmann::json& data) {
    if (!data.is_object() || !data.contains("nick") || !data["nick"].is_string()) {
        return;
    }
    // No input box yet: try once more after DATA_RETRY. A payload given right at construction is
    // retried at 0.03 s, after the 0.02 s build, and finds the box; if the box is still absent,
    // the payload waits in pending_ for setUp().
    if (!editwords) {
        const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
        runAction(
            eng::Sequence::create(eng::DelayTime::create(DATA_RETRY), eng::CallFunc::create([weak, data] {
                                      const auto self = weak.lock();
                                      if (!self) {
                                          return;
                                      }
                                      if (self->editwords) {
                                          self->updateWithData(data);
                                      } else {
                                          self->pending_ = data;
                                      }
                                  })));
        return;
    }
    // Replaces whatever was typed. For the nick "Ann" the box reads "@Ann ", the trailing space
    // separating the name from what the player types next. The text is set before openBar(), which
    // copies it into the bar.
    setInputText("@" + data["nick"].get<std::string>() + " ");
    hideAnteButton();
    if (isIosVersion) {
        openBar();
    }
}

// False while the player's own uin is unknown. Read from the desk model at each call, so the
// answer follows the player sitting down or leaving.
bool ChatInDesk::mayChat() const {
    const Desk& d = deskModel();
    const auto me = Desk::myUin();
    return me && (d._checkUserInList(me) || d.getIsMasterByUin(me));
}

// ---------------------------------------------------------------------------------------------
// The mention button and list

void ChatInDesk::showAnteButton() {
    if (!btnAnte_) {
        return;
    }
    // The rule is asked again on each call, so a caller that wants the button back may still leave
    // it hidden.
    const bool shown = mentionAllowed(deskModel(), Desk::myUin());
    btnAnte_->setVisible(shown);
}

void ChatInDesk::hideAnteButton() {
    if (btnAnte_) {
        btnAnte_->setVisible(false);
    }
}

void ChatInDesk::openMentionList() {
    if (!listAnte_ || !itemAnte_) {
        return;
    }
    // While the list is open the send button serves as cancel: sendTapped() sees mentionShown_ and
    // closes the list instead of sending.
    dressSend(btnSend_, "btn_chat_cancel");
    mentionShown_ = true;
    listAnte_->setVisible(true);
    if (listRecord_) {
        listRecord_->setVisible(false);
    }
    // The list is rebuilt at every opening, so it shows who is seated now and never holds a person
    // twice.
    listAnte_->removeAllItems();
    const Desk& d = deskModel();
    const auto me = Desk::myUin();
    for (const DeskUser* user : d.getUserList()) {
        const auto uin = user->uin.value_or(0);
        // A missing uin counts as 0 and is skipped, as is the player's own entry.
        if (uin <= 0 || (me && uin == *me)) {
            continue;
        }
        auto item = itemAnte_->clone();
        item->setVisible(true);
        if (const auto head = eng::ui::Widget::seekByName(item, "img_head", false)) {
            Util::HeadOptions o;
            o.url = true;
            o.circle = true;
            o.add = true;
            o.scale = HEAD_WIDTH;
            Util::updateUserHead(head, user->portrait, static_cast<int>(user->sex.value_or(0)), o);
        }
        if (const auto badge = eng::ui::Widget::seekByName(item, "img_house_master", false)) {
            badge->setVisible(d.getIsMasterByUin(uin));
        }
        const std::string nick = user->nick.value_or("");
        if (const auto label = eng::ui::Widget::seekAs<eng::ui::Text>(item, "lbl_txt", false)) {
            label->setString(nick);
        }
        const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
        item->setTouchEnabled(true);
        // The nick is captured by value and the DeskUser pointer is not kept, so a tap still works
        // after that user has left the desk's list.
        item->addClickEventListener([weak, nick](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->mentionTapped(nick);
            }
        });
        listAnte_->pushBackCustomItem(item);
    }
    listAnte_->refreshView();
    listAnte_->jumpToBottom();
}

// Puts the chosen name into the box, then returns to the history. As with a payload, the bar is
// opened last so that it picks up the new text.
void ChatInDesk::mentionTapped(const std::string& nick) {
    if (rowTapsIgnored()) {
        return;
    }
    setInputText("@" + nick + " ");
    hideAnteButton();
    closeMentionList();
    if (isIosVersion) {
        openBar();
    }
}

void ChatInDesk::closeMentionList() {
    mentionShown_ = false;
    if (listAnte_) {
        listAnte_->setVisible(false);
    }
    if (listRecord_) {
        listRecord_->setVisible(true);
    }
    // Brings in records that came meanwhile and scrolls the history to its newest row.
    refreshRecord();
    dressSend(btnSend_, "btn_chat_send");
}
