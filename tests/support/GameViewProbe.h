// GameViewProbe: what the table view's tests read and set of the view's own state, which is private
// to the view (GameView.h, "the view's own state"). A test wraps a view (probe(view)) and reads or sets
// a field through the accessor of its name. Header-only; frame-loop thread.
#pragma once

#include "modules/game/GameView.h"

#include <memory>

struct GameViewProbe {
    GameView& view;

    int& seatLimit() { return view.seatLimit; }
    std::map<int64_t, std::shared_ptr<GameView::User>>& _users() { return view._users; }
    std::map<int, std::shared_ptr<GameView::UserSeatBtn>>& seatBtn() { return view.seatBtn; }
    std::shared_ptr<GameView::UserInviteBtn>& btn_invite() { return view.btn_invite; }
    float& DESK_CARD_POSY() { return view.DESK_CARD_POSY; }
    bool& isShowRightPanelBtn() { return view.isShowRightPanelBtn; }
    std::shared_ptr<GameView::SpecialStyle>& specialStyle() { return view.specialStyle; }
    double& turnDelay() { return view.turnDelay; }
    double& riverDelay() { return view.riverDelay; }
    double& timeCollectChip() { return view.timeCollectChip; }
    GameView::Reader& gameOverInfo() { return view.gameOverInfo; }
    int64_t& nTotalChipNum() { return view.nTotalChipNum; }
    std::shared_ptr<GameView::GameMyBtn>& m_panBtnBet() { return view.m_panBtnBet; }
    std::shared_ptr<GameView::GameOtherBtn>& panOtherButton() { return view.panOtherButton; }
    std::shared_ptr<GameView::Menu>& _menu() { return view._menu; }
    std::shared_ptr<GameView::Dealer>& dealer() { return view.dealer; }
    int& stopRecordVoiceCode() { return view.stopRecordVoiceCode; }
    std::shared_ptr<AuthorityController>& _Authority() { return view._Authority; }
    std::shared_ptr<HouseHolderController>& _HouseHolderControl() { return view._HouseHolderControl; }
    std::shared_ptr<GameView::GameUICheck>& ui_check() { return view.ui_check; }
};

inline GameViewProbe probe(GameView& view) {
    return {view};
}
inline GameViewProbe probe(GameView* view) {
    return {*view};
}
inline GameViewProbe probe(const std::shared_ptr<GameView>& view) {
    return {*view};
}
