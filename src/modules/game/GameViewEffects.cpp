// GameView: the voice button and its overlay, the playing marks, the show-card offer, thrown emoticons,
// the spotlight, the waiting label, panel refreshes and the seat lookup by player.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "common/Display.h"
#include "common/GameConstants.h"
#include "common/Util.h"
#include "core/ET.h"
#include "engine/core/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/vc/ViewHandle.h"
#include "modules/game/DeskModel.h"
#include "modules/game/components/chip/UserChipHeap.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/components/user/UserLightCards.h"
#include "modules/game/oxacomponents/InDeskPanel.h"
#include "modules/game/oxacomponents/InteractPhizManager.h"
#include "music/MusicPlayer.h"
#include "res/GameRes.h"

#include <cmath>

namespace {

// Marks the running turn of the light so that the next call can stop it.
constexpr int kSpotlightTurnTag = 4601;
constexpr float kSpotlightTurnSeconds = 0.5f;
constexpr float kVoiceFrameSeconds = 0.4f;
// The move box of the voice button, in its own coordinates: inside it a release sends the clip.
constexpr float kVoiceBoxLow = -70;
constexpr float kVoiceBoxHigh = 170;

// An image of the resource key, or nothing when there is none.
std::shared_ptr<eng::Sprite> imageOf(const std::string& key) {
    const auto texture = Util::loadTexture(GameRes::path(key));
    return texture ? eng::Sprite::createWithTexture(texture) : nullptr;
}

// Degrees in 0 to 360 (a negative angle counted from 360 down).
double wrap360(double degrees) {
    // fmod keeps the sign of its first argument: -450 gives -90 and ends as 270, while 360 gives
    // 0.
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The voice button and its overlay

void GameView::onVoiceButton(eng::ui::Widget* sender, eng::ui::TouchEventType type) {
    using T = eng::ui::TouchEventType;
    // A press only requests the recording. The release may come before or after the recorder's
    // answer, so releaseVoiceButton either acts at once or leaves a note in voiceRelease_ for
    // startRecordVoice.
    switch (type) {
    case T::BEGAN:
        posAudioBegan = sender->getTouchBeganPosition();
        // A note left by an earlier press must go, or startRecordVoice would end the new recording
        // at once.
        voiceRelease_ = VoiceRelease::None;
        ko::event().dispatchEvent(ET::START_RECORD_AUDIO, nlohmann::json::object());
        break;
    case T::MOVED: {
        // Converted to the button's own space, so the box follows the button wherever it is
        // placed. The edges themselves count as outside.
        const eng::Vec2 p = sender->convertToNodeSpace(sender->getTouchMovePosition());
        if (p.x > kVoiceBoxLow && p.x < kVoiceBoxHigh && p.y > kVoiceBoxLow && p.y < kVoiceBoxHigh) {
            changeVoiceToRecord();
        } else {
            changeVoiceToCancel();
        }
        break;
    }
    case T::ENDED:
        releaseVoiceButton(true);
        break;
    case T::CANCELED:
        // A cancelled touch is sent only if the recording look is still showing, which means the
        // last move was inside the box. Before the overlay exists this yields false and the clip
        // is cancelled.
        releaseVoiceButton(m_voiceNodeRecord && m_voiceNodeRecord->isVisible());
        break;
    }
}

// Ends a press by sending or dropping the clip. A stopRecordVoiceCode of -1 means the recorder has
// yet to answer, so the wish is stored; 0 lets a send go out at once. With other codes a send
// dispatches nothing, while a cancel is still dispatched.
void GameView::releaseVoiceButton(bool send) {
    if (!send) {
        if (stopRecordVoiceCode == -1) {
            // The recorder has not answered yet: the recording is cancelled when it does.
            voiceRelease_ = VoiceRelease::Cancel;
        } else {
            ko::event().dispatchEvent(ET::CANCEL_RECORD_AUDIO, nlohmann::json::object());
        }
        return;
    }
    if (btnChatAudio) {
        // Touch is blocked until the deferred call runs, which then sets the button by the voice
        // chat switch rather than simply turning it on. The button is tested again there because
        // it may have gone by then.
        btnChatAudio->setTouchEnabled(false);
        Util::delayRun(0, ViewHandle<GameView>(*this).guard([](GameView& v) {
            if (v.btnChatAudio) {
                v.setVoiseCanBeUsed();
            }
        }));
    }
    if (stopRecordVoiceCode == 0) {
        ko::event().dispatchEvent(ET::STOP_RECORD_AUDIO, nlohmann::json::object());
    } else if (stopRecordVoiceCode == -1) {
        // Released before the recorder answered: the clip is sent (stopped) when it does.
        voiceRelease_ = VoiceRelease::Send;
    }
}

// Reached when the recorder has answered. A release noted meanwhile is carried out at once and no
// overlay is built; otherwise the three looks are created together and later calls merely switch
// which one shows.
void GameView::startRecordVoice() {
    stopRecordVoice();
    if (voiceRelease_ != VoiceRelease::None) {
        const bool send = voiceRelease_ == VoiceRelease::Send;
        // Cleared before the event goes out, so the same release cannot be acted on twice.
        voiceRelease_ = VoiceRelease::None;
        ko::event().dispatchEvent(send ? ET::STOP_RECORD_AUDIO : ET::CANCEL_RECORD_AUDIO,
                                  nlohmann::json::object());
        return;
    }
    const eng::Vec2 centre{winSize.width / 2, winSize.height / 2};

    auto record = eng::Node::create();
    record->setAnchorPoint({0.5f, 0.5f});
    // Without the background image the node keeps its default size, and the level picture below is
    // placed by that height.
    if (const auto bg = imageOf("img_record_bg")) {
        record->setContentSize(bg->getContentSize());
        bg->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
        record->addChild(bg);
    }
    // The pattern comes from the resource table, which an update may replace: it is data, never a
    // format string; only its "%d" takes the frame's number.
    std::vector<std::string> frames;
    const std::string pattern = GameRes::path("img_record_voice");
    for (int i = 1; i <= 4; ++i) {
        std::string name = pattern;
        // A name without "%d" stays as it is, giving the same frame four times; otherwise the four
        // names differ only in the digits 1 to 4.
        if (const size_t at = name.find("%d"); at != std::string::npos) {
            name.replace(at, 2, std::to_string(i));
        }
        frames.push_back(std::move(name));
    }
    auto level = eng::Sprite::create(frames.front());
    level->setPosition(50, record->getContentSize().height / 2);
    level->runAction(
        eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, kVoiceFrameSeconds))));
    record->addChild(level, 1);
    m_voiceTime = 0;
    auto counter = eng::Label::createWithTTF("0", GameRes::path("font1"), 30);
    counter->setColor({255, 255, 255});
    counter->setPosition(50, 50);
    record->addChild(counter, 2);
    const std::weak_ptr<eng::Label> weakCounter = counter;
    // The counter ticks on the overlay node, once per 1.0 interval, so m_voiceTime reads 3 after
    // three ticks. The label is held weakly, so the tick does not keep it alive.
    record->schedule(
        [this, weakCounter](float) {
            ++m_voiceTime;
            if (const auto c = weakCounter.lock()) {
                c->setString(std::to_string(m_voiceTime));
            }
        },
        1.0f, "voice_seconds");

    std::shared_ptr<eng::Node> cancel = imageOf("img_record_bg2");
    std::shared_ptr<eng::Node> tooShort = imageOf("img_record_bg3");
    m_voiceNodeRecord = record;
    // An empty node stands in for a missing image, so the loop below can place and add all three
    // without testing for null.
    m_voiceNodeCancel = cancel ? cancel : eng::Node::create();
    m_voiceNodeShort = tooShort ? tooShort : eng::Node::create();
    for (const auto& look : {m_voiceNodeRecord, m_voiceNodeCancel, m_voiceNodeShort}) {
        look->setPosition(centre);
        addChild(look, RECORD_OVERLAY_Z);
    }
    m_voiceNodeCancel->setVisible(false);
    m_voiceNodeShort->setVisible(false);
}

// Takes down the overlay only and sends no event to the recorder. The loop goes over pointers to
// the members so that reset() empties the members themselves, which the null tests in the other
// voice methods rely on.
void GameView::stopRecordVoice() {
    for (auto* look : {&m_voiceNodeRecord, &m_voiceNodeCancel, &m_voiceNodeShort}) {
        if (*look) {
            (*look)->removeFromParent();
            look->reset();
        }
    }
}

// The tests are needed because the finger can move before startRecordVoice has built the looks, or
// after stopRecordVoice has dropped them.
void GameView::changeVoiceToRecord() {
    if (m_voiceNodeRecord) {
        m_voiceNodeRecord->setVisible(true);
    }
    if (m_voiceNodeCancel) {
        m_voiceNodeCancel->setVisible(false);
    }
}

void GameView::changeVoiceToCancel() {
    if (m_voiceNodeCancel) {
        m_voiceNodeCancel->setVisible(true);
    }
    if (m_voiceNodeRecord) {
        m_voiceNodeRecord->setVisible(false);
    }
}

// Shows the "too short" look in place of the other two and runs cb after a delay of 1. Nothing is
// removed here, and cb is scheduled even when there is no overlay.
void GameView::removeVoiceByShort(std::function<void()> cb) {
    if (m_voiceNodeShort) {
        m_voiceNodeShort->setVisible(true);
    }
    for (const auto& look : {m_voiceNodeRecord, m_voiceNodeCancel}) {
        if (look) {
            look->setVisible(false);
        }
    }
    delayRun(1, std::move(cb));
}

// Reads the switch afresh on each call, which is why releaseVoiceButton can use it to end its
// brief touch block.
void GameView::setVoiseCanBeUsed() {
    const auto& button = btnChatAudio;
    if (!button) {
        return;
    }
    // The stored switch is true while voice chat is off.
    const bool on = !MusicPlayer::get().getChatEffectsEnabled();
    button->setTouchEnabled(on);
    button->setColor(on ? eng::Color3B{255, 255, 255} : eng::Color3B{165, 165, 165});
}

// ---------------------------------------------------------------------------------------------
// Playing marks and the show-card offer

void GameView::onPlayingVoice(const nlohmann::json& entry) {
    // The type is tested before the value is read, since get would throw on a wrong type and const
    // access to a missing key is not allowed. A bad entry yields an empty uin.
    const auto uin = entry.is_object() && entry.contains("uin") && entry["uin"].is_number_integer()
                         ? std::optional<int64_t>(entry["uin"].get<int64_t>())
                         : std::nullopt;
    if (const auto seat = getUserWidgetByUin(uin)) {
        seat->onPlayingVoice(entry);
    }
}

void GameView::removeAllPlayingVoice() {
    for (const auto& [rec, seat] : seatedSeats()) {
        seat->removePlayingVoice();
    }
}

void GameView::setShowCardType(int kind) {
    if (!myself) {
        return;
    }
    // Enabled even when there are no lightCardEyes to take the kind.
    myself->setCardListnerEnabled(true);
    if (myself->lightCardEyes) {
        myself->lightCardEyes->setShowCardType(kind);
    }
}

void GameView::resetShowCardBtn() {
    if (myself && myself->lightCardEyes) {
        myself->lightCardEyes->hideAllShowCardEye();
    }
}

void GameView::setShowCardBtn(const nlohmann::json&) {}

// ---------------------------------------------------------------------------------------------
// Thrown emoticons

void GameView::interactPhizAnimation(int64_t fromUin, int64_t toUin, int expressionId) {
    // Both players need a seat widget, as the flight runs from one seat centre to the other.
    const auto from = getUserWidgetByUin(fromUin);
    const auto to = getUserWidgetByUin(toUin);
    if (!from || !to) {
        return;
    }
    eng::Vec2 end = to->getCenPos();
    // With the own head icon hidden, the target moves 100 to the right of the seat centre: x 300
    // becomes 400.
    if (toUin == Desk::myUin() && !to->isHeadIconVisible()) {
        end.x += 100;
    }
    for (const auto& node : InteractPhizManager::get().playArmatureAnimation(from->getCenPos(), end,
                                                                             expressionId, to->index < 5)) {
        if (node) {
            addChild(node, EMOTICON_Z);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The spotlight

std::shared_ptr<eng::Node> GameView::getForcusLight() {
    // Created on first use and kept, so later calls turn and stretch the same node.
    if (_forcusLight) {
        return _forcusLight;
    }
    std::shared_ptr<eng::Node> light = imageOf("game_focus_light");
    if (!light) {
        light = eng::Node::create();
    }
    // Anchored at the middle of its left edge and placed at the screen centre, the light swings
    // around that centre and stretches outwards from it.
    light->setAnchorPoint({0, 0.5f});
    light->setVisible(false);
    light->setPosition(winSize.width / 2, winSize.height / 2);
    light->setOpacity(10);
    _forcusLight = light;
    if (gui) {
        addChild(light, SPOTLIGHT_Z);
    }
    return _forcusLight;
}

void GameView::hideForcusLight() {
    if (_forcusLight) {
        _forcusLight->setVisible(false);
    }
}

// Points the light at a seat by turning and stretching it together from the screen centre. On the
// own turn the table is checked first, and the light is hidden once it arrives.
void GameView::setForcusLightAngle(const std::shared_ptr<User>& seat) {
    if (!seat) {
        return;
    }
    const Desk& desk = deskModel();
    const bool ownTurn = desk.next_uin && *desk.next_uin == seat->uin && seat->uin == Desk::myUin();
    if (ownTurn) {
        doUICheck({GameConstants::CHECKUI_USERS, GameConstants::CHECKUI_SHARE_CARDS,
                   GameConstants::CHECKUI_HANDCARDS, GameConstants::CHECKUI_CHIPS},
                  "the own turn");
    }
    const auto light = getForcusLight();
    light->setVisible(true);
    const eng::Vec2 target = seat->getCenPos();
    const Util::Point from{winSize.width / 2.0, winSize.height / 2.0};
    const Util::Point to{target.x, target.y};
    const double distance = Util::getLong(from, to);
    const double length = light->getContentSize().width;
    // The stretch reaches the seat and 0.2 of the image's width beyond: a distance of 300 with a
    // width of 200 gives 1.7. A zero width would divide by zero, so 1.0 is used and the factor is
    // 1.2.
    const float factor = static_cast<float>((length > 0 ? distance / length : 1.0) + 0.2);
    const double current = wrap360(light->getRotation());
    const double aim = wrap360(Util::getAngle(from, to));
    // Always clockwise; the same angle makes a full turn.
    const double turn = aim > current ? aim - current : 360.0 - std::abs(aim - current);
    // Storing the wrapped angle keeps the rotation from growing turn after turn. From 350 to 10
    // the turn is 360 - 340 = 20; from 10 to 350 it is 340.
    light->setRotation(static_cast<float>(current));
    // The angle was read before this stop, so an interrupted turn carries on from where it had got
    // to.
    light->stopActionByTag(kSpotlightTurnTag);
    const std::weak_ptr<eng::Node> weakLight = light;
    auto move = eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(kSpotlightTurnSeconds, factor, 1),
                           eng::RotateBy::create(kSpotlightTurnSeconds, static_cast<float>(turn))),
        eng::CallFunc::create([weakLight, ownTurn] {
            // The light never rests on the player's own seat.
            if (const auto l = weakLight.lock(); l && ownTurn) {
                l->setVisible(false);
            }
        }));
    // The tag covers the whole sequence, including its closing step. Stopping it therefore also
    // drops a pending hide from the own turn, which would otherwise switch the light off on the
    // next player's seat.
    move->setTag(kSpotlightTurnTag);
    light->runAction(move);
}

// ---------------------------------------------------------------------------------------------
// The waiting label and the panel refreshes

void GameView::showWaitStartGame(bool noAnimation) {
    // The old label goes first, so repeated calls do not stack labels. With noAnimation set, no
    // new one follows, but the show-card button and total chips are still cleared.
    removeChildByTag(WAIT_ANIMATION_TAG);
    if (!noAnimation) {
        const Desk& desk = deskModel();
        // An absent settle status is passed on as absent rather than as 0.
        const auto status =
            desk.settle_status ? std::optional<int>(static_cast<int>(*desk.settle_status)) : std::nullopt;
        if (const auto label = Display::shuffleAni(status)) {
            addChild(label, WAITZ, WAIT_ANIMATION_TAG);
        }
    }
    resetShowCardBtn();
    removeTotalChips();
}

void GameView::hideWaitStartGame() {
    removeChildByTag(WAIT_ANIMATION_TAG);
}

void GameView::updateProfitData() {
    // Looked up with find, as operator[] would insert an empty entry for a panel that was not
    // registered.
    if (const auto it = m_handlerInDesk.find(InDeskPanelName::profit);
        it != m_handlerInDesk.end() && it->second) {
        it->second->updateWithData(nullptr);
    }
}

void GameView::updateRightInDesk() {
    if (const auto it = m_handlerInDesk.find(InDeskPanelName::right);
        it != m_handlerInDesk.end() && it->second) {
        it->second->updateShareBtn();
    }
}

// ---------------------------------------------------------------------------------------------
// Seats

std::shared_ptr<table::User> GameView::getUserWidgetByUin(std::optional<int64_t> uin, bool inAll) const {
    // The seat is reached through the desk record, not by searching the widgets, so a player
    // without a record has no seat here even if a widget still shows them. inAll chooses which
    // record lookup is used.
    const Desk& desk = deskModel();
    const DeskUser* record = inAll ? desk.getUserWithUinInAll(uin) : desk.getUserByUin(uin);
    return record ? getUser(record->seatid) : nullptr;
}

void GameView::pushUpMyself() {
    if (!myself) {
        return;
    }
    if (myself->myChipHeap) {
        myself->myChipHeap->pushUpMyself();
    }
    // The cards become responsive and movable even when there is no chip heap to push up.
    myself->setCardListnerEnabled(true);
    myself->setCardMovedEnabled(true);
}

void GameView::speechToTextStatusChanged(const nlohmann::json&) {}
void GameView::speechToTextVolumeChanged(const nlohmann::json&) {}
void GameView::cleanupView() {}
