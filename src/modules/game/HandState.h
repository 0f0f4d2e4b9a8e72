// HandState: the flags the table view keeps about the hand on screen, in the system's names, as one
// record (GameView::hand). phase() tells the flags that are set as one line for logs and tests
// ("idle" when none is). Who writes what, and when:
//   isGivingCard            the view, while the hole cards are dealt (setIsGivingCard)
//   isMyselfOperator        the action bar: set when it opens for the own turn, cleared when it closes
//                           (GameView::setMyselfOperator)
//   isOperatedCurrentRound  the view, at each turn push (setOperableCurrentRound)
//   isTip                   the action bar, while its fold confirmation is asked (GameView::setIsTip);
//                           the view clears it with the per-street reset
//   timeOrGiveUp            the controller, when the player asks for the time bank
//                           (GameView::markTimeBankAsked); the view clears it when the time is granted
//                           and with the per-street reset
//   isChipDetail            the controller, at the pots push (GameView::markChipDetail); the view
//                           clears it with the per-street reset
//   isNeedPotocolAction     the view, when the bets are collected: no pile flew
//   isCanShowLeftCard       the view: the rest of the board is asked for or being shown
//   is_multi_card           the controller, at the result push (GameView::beginResult): the result is
//   isMultiCardGameType     run several times; the view clears is_multi_card after the last board
// Pure values; it lives in the view, on the frame loop.
#pragma once

#include <string>

struct HandState {
    bool isGivingCard = false;
    bool isMyselfOperator = false;
    bool isOperatedCurrentRound = false;
    bool isTip = false;
    bool timeOrGiveUp = false;
    bool isChipDetail = false;
    bool isNeedPotocolAction = false;
    bool isCanShowLeftCard = false;
    bool is_multi_card = false;
    bool isMultiCardGameType = false;

    // The names of the flags that are set, in the order above, joined by '+'; "idle" for none.
    std::string phase() const {
        const struct {
            bool on;
            const char* name;
        } flags[] = {{isGivingCard, "isGivingCard"},
                     {isMyselfOperator, "isMyselfOperator"},
                     {isOperatedCurrentRound, "isOperatedCurrentRound"},
                     {isTip, "isTip"},
                     {timeOrGiveUp, "timeOrGiveUp"},
                     {isChipDetail, "isChipDetail"},
                     {isNeedPotocolAction, "isNeedPotocolAction"},
                     {isCanShowLeftCard, "isCanShowLeftCard"},
                     {is_multi_card, "is_multi_card"},
                     {isMultiCardGameType, "isMultiCardGameType"}};
        std::string out;
        for (const auto& f : flags) {
            if (f.on) {
                out += (out.empty() ? "" : "+") + std::string(f.name);
            }
        }
        return out.empty() ? "idle" : out;
    }
};
