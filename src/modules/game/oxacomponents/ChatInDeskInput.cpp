// ChatInDesk: the input side: the input box made in "tf_bg", the send button, who may send (seated
// or the room owner; the cover "chat_textfile_bt" keeps the box out of reach otherwise, decided once
// when the panel is built), what is sent (an exact emoji name as type 0, else the text as type 2),
// and on iOS 5 or later the input bar that rides on the keyboard, whose text the box mirrors.
#include "modules/game/oxacomponents/ChatInDesk.h"

#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "modules/game/oxacomponents/ChatBubble.h"
#include "music/MusicPlayer.h"
#include "platform/Platform.h"
#include "res/GameRes.h"
#include "res/GameTxt.h"
#include "res/config/ChatContent.h"

#include <algorithm>

namespace {

// Shares of the background's width that the panel's box and the bar's box take; makeBox() splits
// the rest evenly between the two sides.
constexpr float kInputWidthShare = 0.92f;
constexpr float kBarInputWidthShare = 0.9f;
constexpr float kMeasureFontSize = 40;
// Points taken off the keyboard's height when the bar is placed on it.
constexpr float kBarLift = 5;
constexpr int kBarRiseAction = 7302;

// Cuts white space from both ends: " hi " gives "hi". For blank or empty text the two searches
// meet or cross, begin < end fails and the result is empty.
std::string trimmed(const std::string& text) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // the bytes of non-ASCII text can be where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return begin < end ? std::string(begin, end) : std::string();
}

bool onIos() {
    return ko::device().platform == "ios";
}

void toast(const char* key) {
    ko::event().dispatchEvent(ET::GLOBAL_TOAST, nlohmann::json{{"txt", GameTxt::text(key)}});
}

// Makes a text field and adds it to bg, which must not be null. A height of 0 or less means the
// full height of bg.
std::shared_ptr<eng::ui::TextField> makeBox(const std::shared_ptr<eng::ui::Widget>& bg, float widthShare,
                                            float height, int maxLength) {
    auto box = eng::ui::TextField::create();
    box->setFontName(GameRes::path("font1"));
    box->setFontSize(ChatBubble::kFontSize);
    box->setTextColor({0, 0, 0, 255});
    box->setPlaceHolder(GameTxt::text("game_chat_holder"));
    box->setMaxLengthEnabled(true);
    box->setMaxLength(static_cast<std::size_t>(maxLength));
    const auto size = bg->getContentSize();
    box->setContentSize({size.width * widthShare, height > 0 ? height : size.height});
    // Anchored at the middle of its left edge. With a background 500 wide and a share of 0.92 the
    // box is 460 wide and starts at x = 20, leaving 20 on the right as well.
    box->setAnchorPoint({0, 0.5f});
    box->setPosition(size.width * (1 - widthShare) / 2, size.height / 2);
    bg->addChild(box);
    return box;
}

} // namespace

void ChatInDesk::buildInput() {
    const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
    if (const auto bg = widget("tf_bg")) {
        const auto measure =
            eng::Label::createWithTTF(GameTxt::text("string632"), GameRes::path("font1"), kMeasureFontSize);
        // The box is as high as one label at the measuring size; if that label cannot be made, 0
        // makes it fill the background's height.
        editwords = makeBox(bg, kInputWidthShare, measure ? measure->getContentSize().height : 0, INPUT_MAX);
        editwords->setName("editwords");
        editwords->addEventListener([weak](eng::ui::TextField*, eng::ui::TextField::EventType type) {
            if (const auto self = weak.lock()) {
                self->onEditEvent(static_cast<int>(type));
            }
        });
    }
    if (btnSend_) {
        btnSend_->addClickEventListener([weak](eng::ui::Widget*) {
            MusicPlayer::get().playMyEffect("BTN");
            if (const auto self = weak.lock()) {
                self->sendTapped();
            }
        });
    }
    cover_ = widget("chat_textfile_bt");
    if (cover_) {
        // In the input-bar mode the cover stays up even for a player who may chat, because the tap
        // on it is what opens the bar. Otherwise it shows just for those who may not chat.
        const bool shown = isIosVersion || !mayChat();
        cover_->setVisible(shown);
        cover_->setTouchEnabled(shown);
        cover_->addClickEventListener([weak](eng::ui::Widget*) {
            if (const auto self = weak.lock()) {
                self->coverTapped();
            }
        });
    }
    chat_edit_box_for_ios = widget("chat_edit_box_for_ios");
    if (chat_edit_box_for_ios) {
        chat_edit_box_for_ios->setVisible(false);
        // Binds a bar button to a method, or to the click sound alone when fn is null. The helper
        // captures by reference and is used just within this block; the listener it attaches
        // outlives the block and so takes weak and fn by value.
        const auto bind = [&](const char* name, void (ChatInDesk::*fn)()) {
            if (const auto b = widget(name)) {
                b->addClickEventListener([weak, fn](eng::ui::Widget*) {
                    MusicPlayer::get().playMyEffect("BTN");
                    if (const auto self = weak.lock(); self && fn) {
                        (self.get()->*fn)();
                    }
                });
            }
        };
        bind("btn_send_ios", &ChatInDesk::barSendTapped);
        bind("btn_back_ios", &ChatInDesk::closeBar);
        bind("btn_delete_ios", nullptr);
        bind("btn_edit_box_ios", nullptr);
    }
}

std::string ChatInDesk::inputText() const {
    return editwords ? editwords->getString() : std::string();
}

void ChatInDesk::setInputText(const std::string& text) {
    if (editwords) {
        editwords->setString(text);
    }
}

// Takes the event type as an int because the header only forward-declares TextField and cannot
// name its nested enum. Events other than gaining and losing the keyboard are ignored.
void ChatInDesk::onEditEvent(int type) {
    using Type = eng::ui::TextField::EventType;
    if (type == static_cast<int>(Type::ATTACH_WITH_IME)) {
        isOnKeyBoard = true;
        hideAnteButton();
        return;
    }
    if (type != static_cast<int>(Type::DETACH_WITH_IME)) {
        return;
    }
    // Filtered once, when editing ends, and written back, so the box shows the text that would be
    // sent.
    setInputText(Util::filterEmoji(inputText(), onIos()));
    const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
    // isOnKeyBoard stays true for KEYBOARD_SETTLE after editing ends, so on iOS a touch that
    // dismisses the keyboard does not also count as a tap on a row. The text is read after the
    // wait: a nick or row content put in meanwhile keeps the mention button hidden.
    runAction(eng::Sequence::create(eng::DelayTime::create(KEYBOARD_SETTLE), eng::CallFunc::create([weak] {
                                        if (const auto self = weak.lock()) {
                                            self->isOnKeyBoard = false;
                                            if (self->inputText().empty()) {
                                                self->showAnteButton();
                                            }
                                        }
                                    })));
}

// Asks for permission at the time of the tap instead of relying on the cover being shown.
// rowTapped() also calls this in the input-bar mode, so a copied text row passes the same check
// before the bar opens.
void ChatInDesk::coverTapped() {
    if (!mayChat()) {
        toast("game_chat_no_permission");
        return;
    }
    if (isIosVersion) {
        openBar();
    }
}

// Width of the text on a single line, measured with a throwaway label in the font and size of the
// history's text rows. Gives 0 if the label cannot be made. The result is in the same points as
// line_max_width, so the two can be compared directly.
float ChatInDesk::oneLineWidth(const std::string& text) const {
    const auto label = eng::Label::createWithTTF(text, GameRes::path("font1"), fontSize);
    return label ? label->getContentSize().width : 0;
}

// The checks run in a fixed order: the bar has its own send button, so nothing happens while it is
// open; then the cancel role of this button; then permission, length and emptiness. Cancel comes
// before permission, so anyone can leave the mention list.
void ChatInDesk::sendTapped() {
    if (isShowVirtualEditBoxing) {
        return;
    }
    if (mentionShown_) {
        closeMentionList();
        return;
    }
    if (!mayChat()) {
        toast("game_chat_no_permission");
        return;
    }
    const std::string text = trimmed(inputText());
    if (!ChatBubble::sendable(oneLineWidth(text), line_max_width)) {
        // The text stays in the box, so the player can shorten it and try again.
        toast("game_chat_too_long");
        return;
    }
    if (text.empty()) {
        return;
    }
    sendText(text);
    setInputText("");
    // Called after the box is emptied, as the mention button belongs to an empty box.
    showAnteButton();
}

// Only picks the content type and raises the event. Length and blank text are checked by
// sendTapped() and barSendTapped() beforehand, so a new caller must check them too.
void ChatInDesk::sendText(const std::string& text) {
    const bool emoji = std::find(emojiNames_.begin(), emojiNames_.end(), text) != emojiNames_.end();
    ko::event().dispatchEvent(
        ET::NET_CHAT_REQ, nlohmann::json{{"content_type", static_cast<int>(emoji ? ChatContentType::Emoji
                                                                                 : ChatContentType::Text)},
                                         {"content", text}});
}

void ChatInDesk::backgroundTapped() {
    // The listener in setUp() holds a strong reference during this call, so the members used below
    // stay valid even if handling this event makes the host drop the panel.
    ko::event().dispatchEvent(ET::REMOVE_VIEW_CHAT_IN_DESK);
    MusicPlayer::get().playMyEffect("BTN");
    if (chat_edit_box_for_ios && chat_edit_box_for_ios->isVisible()) {
        closeBar();
    }
}

// ---------------------------------------------------------------------------------------------
// The iOS input bar

void ChatInDesk::openBar() {
    const auto& platform = ko::get().platform;
    if (!chat_edit_box_for_ios) {
        return;
    }
    // Guards against registering the listeners and adding a second editName at each opening.
    if (!barListening_) {
        barListening_ = true;
        const auto win = eng::Director::getInstance()->getWinSize();
        chat_edit_box_for_ios->setAnchorPoint({0.5f, 0});
        // Centred on the window: the panel itself stands 500 points left of the table's origin.
        chat_edit_box_for_ios->setPosition(
            chat_edit_box_for_ios->getParent()
                ? chat_edit_box_for_ios->getParent()->convertToNodeSpace({win.width / 2, 0})
                : eng::Vec2(win.width / 2, 0));
        auto size = chat_edit_box_for_ios->getContentSize();
        // Stretches the bar to the window's width: a bar 750 wide in a window 1500 wide gets a
        // scale of 2. A zero width keeps 1 and avoids the division.
        chat_edit_box_for_ios->setScaleX(size.width > 0 ? win.width / size.width : 1);
        const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
        if (platform) {
            const auto del = widget("btn_delete_ios");
            // Position of the delete button as a fraction of the bar's unscaled width, 600 of 750
            // giving 0.8; 0 when there is no such button or no width.
            const double rate = del && size.width > 0 ? del->getPositionX() / size.width : 0;
            platform->listenKeyboardShow(
                [weak](const nlohmann::json& answer) {
                    if (const auto self = weak.lock()) {
                        self->keyboardShown(answer);
                    }
                },
                [weak](const nlohmann::json&) {
                    // The second callback empties the bar's text; editName is checked because it
                    // exists only if the layout has a background for it.
                    if (const auto self = weak.lock(); self && self->editName) {
                        self->editName->setString("");
                    }
                },
                rate);
            platform->listenKeyboardHide([weak](const nlohmann::json&) {
                if (const auto self = weak.lock()) {
                    self->keyboardHidden();
                }
            });
        }
        if (const auto bg = widget("img_edit_box_bg")) {
            editName = makeBox(bg, kBarInputWidthShare, 0, BAR_INPUT_MAX);
            editName->setName("editName");
            editName->addEventListener([weak](eng::ui::TextField*, eng::ui::TextField::EventType type) {
                if (const auto self = weak.lock();
                    self && type == eng::ui::TextField::EventType::DETACH_WITH_IME) {
                    self->barReturned();
                }
            });
        }
    }
    chat_edit_box_for_ios->setVisible(true);
    if (editName) {
        // Lets the player go on with what the box already holds, such as a "@nick " or a copied
        // row.
        if (!inputText().empty()) {
            editName->setString(inputText());
        } else if (editwords) {
            editwords->setPlaceHolder(GameTxt::text("game_chat_holder"));
        }
    }
    // From here until closeBar(), sendTapped() does nothing and taps on rows are ignored.
    isShowVirtualEditBoxing = true;
    if (platform) {
        platform->openKeyboard();
    }
}

// May run again on a bar that is already closed, for instance from the delayed call in
// keyboardHidden(); the flag and the visibility end up the same. The text fields are left alone,
// so callers empty them if needed.
void ChatInDesk::closeBar() {
    if (const auto& platform = ko::get().platform) {
        platform->closeKeyboard();
    }
    isShowVirtualEditBoxing = false;
    if (chat_edit_box_for_ios) {
        chat_edit_box_for_ios->setVisible(false);
    }
}

// Runs when the bar's field loses the keyboard: the filtered text goes back into the field and
// into the panel's box, keeping the two equal.
void ChatInDesk::barReturned() {
    if (!editName) {
        return;
    }
    const std::string text = Util::filterEmoji(editName->getString(), onIos());
    editName->setString(text);
    setInputText(text);
}

// Sets the bar on top of the keyboard. The answer is a number, or an object whose first numeric
// value in key order is taken; anything else counts as 0.
void ChatInDesk::keyboardShown(const nlohmann::json& answer) {
    if (!chat_edit_box_for_ios) {
        return;
    }
    double r = 0;
    if (answer.is_number()) {
        r = answer.get<double>();
    } else if (answer.is_object()) {
        for (const auto& [key, value] : answer.items()) {
            if (value.is_number()) {
                r = value.get<double>();
                break;
            }
        }
    }
    const float winHeight = eng::Director::getInstance()->getWinSize().height;
    // The answer is a share of the window's height: 0.4 in a window 750 high gives 300 - 5 = 295.
    const float y = static_cast<float>(r) * winHeight - kBarLift;
    const auto parent = chat_edit_box_for_ios->getParent();
    // y is a window coordinate while setPositionY() expects the parent's space, so it is converted
    // first.
    const float localY = parent ? parent->convertToNodeSpace({0, y}).y : y;
    const std::weak_ptr<eng::ui::Widget> weakBar = chat_edit_box_for_ios;
    // A bar already on screen moves at once, and stopping its actions drops a delayed move that
    // would put it back at an older height. A hidden bar is moved after BAR_RISE_DELAY.
    if (chat_edit_box_for_ios->isVisible()) {
        chat_edit_box_for_ios->stopAllActions();
        chat_edit_box_for_ios->setPositionY(localY);
        return;
    }
    // The action holds a weak pointer, so it does not keep its own node alive.
    auto rise = eng::Sequence::create(eng::DelayTime::create(BAR_RISE_DELAY),
                                      eng::CallFunc::create([weakBar, localY] {
                                          if (const auto bar = weakBar.lock()) {
                                              bar->setPositionY(localY);
                                          }
                                      }));
    rise->setTag(kBarRiseAction);
    chat_edit_box_for_ios->runAction(rise);
}

void ChatInDesk::keyboardHidden() {
    const std::string text = editName ? editName->getString() : std::string();
    // The box takes over what the bar held, and the mention button follows: shown for empty text
    // if the rule allows it, hidden otherwise.
    setInputText(text);
    if (text.empty()) {
        showAnteButton();
    } else {
        hideAnteButton();
    }
    const std::weak_ptr<ChatInDesk> weak = std::static_pointer_cast<ChatInDesk>(shared_from_this());
    runAction(eng::Sequence::create(eng::DelayTime::create(BAR_CLOSE_DELAY), eng::CallFunc::create([weak] {
                                        if (const auto self = weak.lock()) {
                                            self->closeBar();
                                        }
                                    })));
}

// Sends from the bar. Trimming only decides whether there is anything to send; the text is
// measured and sent as typed, with its outer blanks.
void ChatInDesk::barSendTapped() {
    const std::string text = editName ? editName->getString() : std::string();
    if (trimmed(text).empty()) {
        return;
    }
    if (!ChatBubble::sendable(oneLineWidth(text), line_max_width)) {
        toast("game_chat_too_long");
        return;
    }
    contentstr = text;
    // Non-blank text proves that editName exists. It is emptied before closeBar(), because
    // keyboardHidden() copies the bar's text into the box and would otherwise bring the sent
    // message back.
    editName->setString("");
    setInputText("");
    sendText(contentstr);
    closeBar();
    showAnteButton();
    // The list can still be open here, since sendTapped() ignores its cancel role while the bar is
    // up.
    if (mentionShown_) {
        closeMentionList();
    }
}
