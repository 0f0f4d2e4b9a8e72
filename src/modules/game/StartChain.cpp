/*
 * Runs the opening of a hand as a relay: a step makes its stage call at once, then books the next
 * step after the seconds that call reported plus any fixed pause. The closures share ownership of
 * the stage, so it outlives the caller's pointer while a step is booked. After openStraddle the
 * relay rests until dealAfterStraddle takes it up.
 */
#include "modules/game/StartChain.h"

void StartChain::begin(const std::shared_ptr<Stage>& stage) {
    const double d = stage->moveDealer();
    if (stage->hasAntes()) {
        stage->later(d, [stage] { antes(stage); });
    } else {
        stage->later(d, [stage] { blinds(stage); });
    }
}

void StartChain::antes(const std::shared_ptr<Stage>& stage) {
    const double f = stage->postAntes();
    // With f = 0.4 the bets are collected 0.9 s after the antes set off.
    stage->later(f + kCollectAfterAntes, [stage] { collect(stage); });
}

void StartChain::collect(const std::shared_ptr<Stage>& stage) {
    const double c = stage->collectBets();
    stage->later(c + kBlindsAfterCollect, [stage] { blinds(stage); });
}

void StartChain::blinds(const std::shared_ptr<Stage>& stage) {
    const double f = stage->postBlinds();
    if (stage->straddleWindow()) {
        stage->later(f + kAfterBlinds, [stage] { stage->openStraddle(); });
    } else {
        stage->later(f + kAfterBlinds, [stage] { deal(stage); });
    }
}

void StartChain::dealAfterStraddle(const std::shared_ptr<Stage>& stage, bool anyStraddler, double flight) {
    if (!anyStraddler) {
        deal(stage);
        return;
    }
    stage->later(flight + kAfterBlinds, [stage] { deal(stage); });
}

void StartChain::deal(const std::shared_ptr<Stage>& stage) {
    const double g = stage->deal();
    stage->later(g + kTurnAfterDeal, [stage] { stage->turn(); });
}
