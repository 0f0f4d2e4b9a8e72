#include "modules/game/components/user/MySelfUser.h"

namespace table {

std::shared_ptr<MySelfUser> MySelfUser::create(const Options& options) {
    auto seat = std::make_shared<MySelfUser>();
    Options own = options;
    own.index = 1;
    own.hashIndex = 1;
    seat->init(own);
    return seat;
}

void MySelfUser::giveCard(const GiveCard&) {}
void MySelfUser::dropCard() {}
void MySelfUser::updateMaxCardInfo(int) {}
void MySelfUser::ready() {}
void MySelfUser::showCard(const ShowCard&) {}
void MySelfUser::initFoldTipAndMaster() {}
void MySelfUser::setCardListener() {}
void MySelfUser::setCardMovedEnabled(bool on) {
    isTouchCardMoved = on;
}
void MySelfUser::setMoveFoldWidgetVisible(bool) {}
void MySelfUser::myselfReady() {}
void MySelfUser::moveChipToPosition(int) {}
void MySelfUser::initChip() {}
void MySelfUser::adjustElements() {}
void MySelfUser::_giveCardAnimation(int, double) {}

} // namespace table
