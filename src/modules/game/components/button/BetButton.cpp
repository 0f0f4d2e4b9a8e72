#include "modules/game/components/button/BetButton.h"

namespace table {

BetButton::BetButton(std::shared_ptr<eng::Node> node) : node_(std::move(node)) {}

void BetButton::updateWithData(const Callbacks& callbacks) {
    callbacks_ = callbacks;
}

void BetButton::updateWithTextRes(const std::string&, int set) {
    set_ = set;
}

void BetButton::updateTextResByEnable(bool) {}

void BetButton::updateWithNumber(int64_t n, bool) {
    number_ = n;
}

void BetButton::setBtnEnabled(bool, bool) {}
void BetButton::addCountDown(const CountDown&) {}

bool BetButton::removeCountDown() {
    return false;
}

void BetButton::resetRemainTime(double) {}

int BetButton::getRemainTime() const {
    return 0;
}

void BetButton::setCallBegan(Call f) {
    callbacks_.callBegan = std::move(f);
}

void BetButton::setCallMoved(Call f) {
    callbacks_.callMoved = std::move(f);
}

void BetButton::setCallEnded(Call f) {
    callbacks_.callEnded = std::move(f);
}

void BetButton::setCallCancel(Cancel f) {
    callbacks_.callCancel = std::move(f);
}

void BetButton::setCallBack(const Callbacks& callbacks) {
    callbacks_ = callbacks;
}

} // namespace table
