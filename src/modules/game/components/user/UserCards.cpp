// User: hole cards, bets, the bet pile, hand names and results.
#include "modules/game/components/user/User.h"

#include "cache/DeskRecords.h"
#include "modules/game/components/Card.h"
#include "modules/game/components/chip/Chip.h"

namespace table {

std::optional<double> User::mustSpendBet(const SpendBet&) {
    return std::nullopt;
}

void User::giveCard(const GiveCard&) {}
void User::giveCardWhenAllIn() {}
void User::_giveCardAnimation(int, double) {}

bool User::checkMyselfHasCard() const {
    return card1 && card2;
}

bool User::repairCards() {
    return true;
}

std::optional<std::pair<int, int>> User::getHandCardsValue() const {
    return std::nullopt;
}

void User::bet(const Bet&) {}

double User::flyChipAnimation(int64_t) {
    return 0;
}

void User::restoreBetBeforeFly() {}

int64_t User::getBetNumber() const {
    return 0;
}

void User::updateChipToNumber(std::optional<int64_t>) {}
void User::dropCard() {}

std::optional<User::CollectedBet> User::collectBet() {
    return std::nullopt;
}

void User::checkAllIn() {}
void User::showCard(const ShowCard&) {}
void User::showMyCard(const ShowCard&) {}
void User::showCardType(std::optional<int64_t>) {}
void User::hideCardType() {}
void User::updateFinalCardType(std::optional<int64_t>) {}
void User::updateMaxCardTypeByMc(std::optional<int64_t>) {}
void User::showSelfCardTypeByKey(int) {}
void User::updateMaxCardInfo(int) {}
void User::showVictory(const DeskUser&) {}
void User::showVictoryPartical(int64_t) {}

double User::showWinWord(std::optional<int64_t>) {
    return 1.3;
}

double User::showFailWord(std::optional<int64_t>) {
    return 1.3;
}

void User::setCardListnerEnabled(bool, std::optional<int>) {}

} // namespace table
