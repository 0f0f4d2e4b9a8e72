// GameView: the in-game menu, the pull gestures, the chat buttons, the sit-down check, the invite
// button on a seat and the view's own delayed call.
#include "modules/game/GameView.h"

#include "cache/Cache.h"
#include "cache/Config.h"
#include "cache/Desk.h"
#include "core/ET.h"
#include "core/LayerManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/touch/EventListenerTouchOneByOne.h"
#include "engine/ui/Widget.h"
#include "framework/Ko.h"
#include "framework/log/Log.h"
#include "framework/vc/ViewHandle.h"
#include "modules/dialog/DialogNames.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/Menu.h"
#include "modules/game/components/button/UserSeatBtn.h"
#include "modules/game/components/user/MySelfUser.h"
#include "modules/game/components/user/User.h"
#include "modules/game/components/user/UserInviteBtn.h"
#include "modules/game/oxacomponents/InDeskPanel.h"
#include "res/config/GameStatus.h"

#include <algorithm>

namespace {

// Leaving out the payload sends an empty JSON object. Passing nullptr instead sends JSON null, as
// the two chat buttons in initBtn do, so handlers of those events can meet either kind.
void raise(int id, nlohmann::json payload = nlohmann::json::object()) {
    ko::event().dispatchEvent(id, std::move(payload));
}

// A tap on a layout widget runs fn (a later binding replaces the earlier one); nothing without one.
void bindTap(const std::shared_ptr<eng::ui::Widget>& widget, std::function<void()> fn) {
    if (widget) {
        widget->setTouchEnabled(true);
        widget->addClickEventListener([fn = std::move(fn)](eng::ui::Widget*) { fn(); });
    }
}

} // namespace

// The delay runs as an action on the view itself, so neither clearAllActionNode nor
// delEndDelayNode cancels it; work that must end with a phase belongs on a phase node.
void GameView::delayRun(double seconds, std::function<void()> fn) {
    runAfter(*this, seconds, std::move(fn));
}

void GameView::enter() {}

// ---------------------------------------------------------------------------------------------
// The menu

void GameView::initMenu() {
    bindTap(seek("bnt_menu"), [] { raise(ET::GAME_SHOW_MENU); });
}

// A set _menu is what "open" means here: hideMenu, gestureTable and the touch-down handler all
// read it, and a second call while the menu is open changes nothing.
void GameView::showMenu() {
    if (_menu) {
        return;
    }
    // The menu closes through a handle to the view, not an owning pointer, so the view and its
    // child menu do not keep each other alive.
    _menu = Menu::create({ViewHandle<GameView>(*this).guard([](GameView& v) { v.hideMenu(); }), host_});
    _menu->setAnchorPoint({0, 0});
    // With its anchor at the lower left corner, the menu starts with its bottom edge at the
    // window's height in the view's coordinates; show() takes it from there.
    _menu->setPosition(35, winSize.height);
    addChild(_menu, MENU_ZORDER);
    LayerManager::get().addCover(_menu);
    _menu->show();
    if (const auto button = seek("bnt_menu")) {
        // The button stays off while the menu is open; hideMenu turns it on again.
        button->setTouchEnabled(false);
    }
}

void GameView::hideMenu() {
    if (!_menu) {
        return;
    }
    // The member is emptied before hide() runs, so a close callback that comes back into hideMenu
    // returns at once, while the local pointer keeps the menu alive until the call is done.
    const auto menu = std::move(_menu);
    _menu.reset();
    menu->hide();
    if (const auto button = seek("bnt_menu")) {
        button->setTouchEnabled(true);
    }
}

// This covers the menu alone; panels listed in m_handlerInDesk and dialogs are opened through
// events and stay as they are.
void GameView::closeAllPopupWindow() {
    hideMenu();
}

// ---------------------------------------------------------------------------------------------
// The pull gestures

GestureClassifier::TableState GameView::gestureTable() const {
    // The snapshot is built anew for each moved or ended touch, so a panel that opens in the
    // middle of a drag counts from the next event on.
    GestureClassifier::TableState t;
    t.menuOpen = _menu != nullptr;
    t.faceOpen = m_handlerInDesk.count(InDeskPanelName::face) > 0;
    t.rightOpen = m_handlerInDesk.count(InDeskPanelName::right) > 0;
    // updateUser drops this flag when the own record is in a state other than the five it lists.
    t.recordMode = getGameReBackFlag();
    return t;
}

// Every field of the action is optional and acts on its own, so an action with none set leaves the
// table alone. Finger moves and slideViewByTouchOffset both end here.
void GameView::applyPull(const GestureClassifier::MoveAction& action) {
    if (action.viewY) {
        setPositionY(*action.viewY);
    }
    if (action.viewX) {
        setPositionX(*action.viewX);
    }
    if (action.openFace) {
        // The panel is requested before the distance is sent, because one move can carry both and
        // the distance is meant for a panel that is there. It opens without animation as it
        // follows the finger.
        raise(ET::OPEN_VIEW_FACE_IN_DESK, {{"animation", false}});
    }
    if (action.faceDistance) {
        raise(ET::FACE_APPEAR_ANIMATION, {{"distance", *action.faceDistance}});
    }
    if (action.openRecord) {
        raise(ET::OPEN_VIEW_RECORD_IN_DESK);
    }
    if (action.openRight) {
        raise(ET::OPEN_VIEW_RIGHT_IN_DESK, {{"animation", false}});
    }
}

void GameView::initTouchEvent() {
    // One listener on the view itself: the view is drawn under all its widgets, so seats and buttons
    // take their touches first and a touch on the bare table reaches the gestures.
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Each callback keeps a copy of the handle and locks it for every touch; once the view is
    // gone, a new touch is refused and moves and releases do nothing.
    const ViewHandle<GameView> self(*this);
    listener->onTouchBegan = [self](const eng::Touch& touch) {
        const auto v = self.lock();
        if (!v) {
            return false;
        }
        // Place and time are noted before the loading check, so a touch refused below is recorded
        // too.
        v->_touchData = {touch.getLocation(), ko::getTime()};
        // The menu's box is in the view's own coordinates, and applyPull may have shifted the
        // view, so the touch point is converted first. A touch outside closes the menu and still
        // goes on to the gestures.
        if (v->_menu &&
            !v->_menu->getBoundingBox().containsPoint(v->convertToNodeSpace(touch.getLocation()))) {
            v->hideMenu();
        }
        if (v->getIsLoaddingInDesk()) {
            // Refusing the touch means no moved or ended call follows it, so the classifier needs
            // no started gesture while the desk is loading.
            return false;
        }
        v->gestures_.began(touch.getLocation());
        return true;
    };
    listener->onTouchMoved = [self](const eng::Touch& touch) {
        if (const auto v = self.lock()) {
            v->applyPull(v->gestures_.moved(touch.getLocation(), v->gestureTable()));
        }
    };
    listener->onTouchEnded = [self](const eng::Touch& touch) {
        const auto v = self.lock();
        if (!v) {
            return;
        }
        using End = GestureClassifier::EndAction;
        // A release opens the face and right panels with animation, where applyPull opens them
        // without, since no finger leads them any more.
        switch (v->gestures_.ended(touch.getLocation(), v->gestureTable())) {
        case End::OpenFace:
            raise(ET::OPEN_VIEW_FACE_IN_DESK, {{"animation", true}});
            // This brings the face panel to its resting place, whatever distance the last move had
            // sent.
            raise(ET::FACE_APPEAR_ANIMATION, {{"distance", GestureClassifier::FACE_AT_REST}});
            break;
        case End::RemoveFace:
            raise(ET::REMOVE_VIEW_FACE_IN_DESK);
            break;
        case End::OpenProfit:
            raise(ET::OPEN_VIEW_PROFIT_IN_DESK);
            break;
        case End::OpenRight:
            raise(ET::OPEN_VIEW_RIGHT_IN_DESK, {{"animation", true}});
            break;
        case End::OpenRecord:
            raise(ET::OPEN_VIEW_RECORD_IN_DESK);
            break;
        case End::RemoveRight:
            raise(ET::REMOVE_VIEW_RIGHT_IN_DESK);
            break;
        case End::None:
            break;
        }
    };
    eng::Director::getInstance()->getTouchDispatcher().addListener(listener, shared_from_this());
}

// The offset comes from a caller, not from a touch: pullUp gets just the distance and whether the
// face panel is open, and the gesture held in gestures_ is not consulted.
void GameView::slideViewByTouchOffset(float dy) {
    applyPull(GestureClassifier::pullUp(dy, gestureTable().faceOpen));
}

// ---------------------------------------------------------------------------------------------
// The chat buttons

void GameView::initBtn() {
    const auto audio = seek("bnt_chat_audio");
    btnChatAudio = audio;
    if (audio) {
        audio->setLocalZOrder(1000);
        audio->setTouchEnabled(true);
        // The voice button needs the separate phases of a touch, which a click listener from
        // bindTap would not give, so the touch type is handed on to onVoiceButton.
        audio->addTouchEventListener(
            ViewHandle<GameView>(*this).guard<eng::ui::Widget*, eng::ui::TouchEventType>(
                [](GameView& v, eng::ui::Widget* sender, eng::ui::TouchEventType type) {
                    v.onVoiceButton(sender, type);
                }));
    }
    bindTap(seek("bnt_chat_face"), [] { raise(ET::OPEN_VIEW_FACE_IN_DESK, nullptr); });
    const auto text = seek("bnt_chat_text");
    bnt_chat_text = text;
    if (text) {
        text->setVisible(true);
        // The layout position is saved here because setAudioBtnVisible moves the button and needs
        // it to move it back; initBtn must therefore run first.
        bnt_chat_text_srcx = text->getPositionX();
        bindTap(text, [] { raise(ET::OPEN_VIEW_CHAT_IN_DESK, nullptr); });
    }
}

// With the text button laid out at x 300 and the voice button at 100, hiding the voice button puts
// the text button at 100 and showing it returns the text button to 300. Without a voice button it
// stays at 300.
void GameView::setAudioBtnVisible(bool visible) {
    if (btnChatAudio) {
        btnChatAudio->setVisible(visible);
    }
    if (bnt_chat_text) {
        // No gap: without the voice button the text button takes its place.
        bnt_chat_text->setPositionX(visible || !btnChatAudio ? bnt_chat_text_srcx
                                                             : btnChatAudio->getPositionX());
    }
}

// ---------------------------------------------------------------------------------------------
// The sit-down check and the invite button on a seat

void GameView::checkChipToSetDown(const Reader& answer) {
    const Desk& desk = deskModel();
    const auto& config = Cache::instance().Config;
    const std::optional<int> chosen = desk.iSelectedToSetDown;
    const int64_t ante = desk.previous_bet.value_or(0);
    const RoomInfo* room = config ? config->getRoom(desk.roomid.value_or(0)) : nullptr;
    // Without the desk's room the blinds are unknown: a seat needs at least one chip and the ante.
    if (!room) {
        logw("the desk's room is not in the room list: the sit-down check asks for one chip and the ante",
             TAG);
    }
    // A big blind of 100 and an ante of 20 ask for 120 chips. Without the room, an ante of 20 asks
    // for 20 and no ante asks for 1.
    const int64_t need = room ? room->big_blind.value_or(0) + ante : std::max<int64_t>(1, ante);
    const int64_t chips = answer.valid() ? answer.getInt("chips").value_or(0) : 0;
    // The validity test is needed besides the amount: a room with no big blind and no ante gives a
    // need of 0, which the 0 chips of an invalid answer would meet.
    if (answer.valid() && chips >= need) {
        if (chosen) {
            raise(ET::GAME_USER_RETURN_INDEX, {{"chips", 0}, {"index", *chosen}});
        } else {
            // No seat was picked, so the choice of seat is left to the automatic request.
            raise(ET::NET_AUTO_SIT_DOWN_REQ);
        }
    } else {
        raise(ET::OPEN_VIEW_DIALOG,
              {{"name", DialogName::supply},
               {"data", chosen ? nlohmann::json{{"seatId", *chosen}} : nlohmann::json::object()},
               {"zorder", GAME_LAYER_DIALOG_ZORDER_TOP}});
    }
    // The picked seat is forgotten whichever way the check went, after it has been copied into the
    // event, so that a later check does not reuse it.
    if (const auto h = host()) {
        h->setSelectedToSetDown(std::nullopt);
    }
}

// Returns whether the button was placed; on false it is left hidden with index -1, and
// updateInviteFriendBtn goes on to its next candidate.
bool GameView::showInviteFriendBtn(int screenIndex) {
    if (!btn_invite) {
        return false;
    }
    btn_invite->setVisible(false);
    btn_invite->_index = -1;
    const auto seat = _rightUsers.find(screenIndex);
    // Screen index 1 can be covered by the own seat as well as by a seat from _rightUsers, so both
    // have to be hidden for it to count as free.
    const bool taken = (seat != _rightUsers.end() && seat->second && seat->second->isVisible()) ||
                       (screenIndex == 1 && myself && myself->isVisible());
    if (taken || seat == _rightUsers.end() || !seat->second) {
        return false;
    }
    if (const auto btn = seatBtn.find(screenIndex); btn != seatBtn.end() && btn->second) {
        btn->second->updateSeatState();
        btn->second->setVisible(false);
    }
    btn_invite->setPosition(seat->second->getCenPos());
    btn_invite->setVisible(true);
    // showSeatDownBtn compares this index with its own to keep the sit-down button off the seat
    // that holds the invitation.
    btn_invite->_index = screenIndex;
    return true;
}

void GameView::release() {}
