// StartChain: the timing of the start-of-hand chain, pulled out of the table controller so that it can
// be driven by rows: the dealer button moves (d), then the antes (when the desk has them) fly (f) and
// are collected 0.5 s after (c), the blinds follow 0.3 s after the collection (or at d without antes)
// and fly (f); 0.3 s after them either the straddle offer opens (dealing then waits for the second
// start push) or the hole cards are dealt (g), and the turn goes to the first player 1 s after the
// deal. Each duration is what the stage reports when its step runs; each delay is one call of
// `later`, which the controller runs on the table view's start node, so that clearing the table
// cancels whatever is left. Frame-loop thread only.
#pragma once

#include <functional>
#include <memory>

class StartChain {
public:
    static constexpr const char* TAG = "StartChain";
    static constexpr double kCollectAfterAntes = 0.5;
    static constexpr double kBlindsAfterCollect = 0.3;
    static constexpr double kAfterBlinds = 0.3;
    static constexpr double kTurnAfterDeal = 1.0;

    // What the chain asks of the table. Each step returns the seconds it takes.
    class Stage {
    public:
        virtual ~Stage() = default;
        virtual bool hasAntes() = 0;
        virtual double moveDealer() = 0;
        virtual double postAntes() = 0;
        virtual double collectBets() = 0;
        virtual double postBlinds() = 0;
        // True when the desk has a straddle window (dealing waits for the second start push).
        virtual bool straddleWindow() = 0;
        virtual void openStraddle() = 0;
        virtual double deal() = 0;
        virtual void turn() = 0;
        // Runs `fn` after `seconds` on the start node.
        virtual void later(double seconds, std::function<void()> fn) = 0;
    };

    // The first start push: the dealer's move, then the antes or the blinds at d.
    static void begin(const std::shared_ptr<Stage>& stage);
    // The second start push: dealing at once when nobody straddled, else `flight` + 0.3 s later.
    static void dealAfterStraddle(const std::shared_ptr<Stage>& stage, bool anyStraddler, double flight);
    // Dealing, then the turn 1 s after the deal.
    static void deal(const std::shared_ptr<Stage>& stage);

private:
    static void antes(const std::shared_ptr<Stage>& stage);
    static void collect(const std::shared_ptr<Stage>& stage);
    static void blinds(const std::shared_ptr<Stage>& stage);
};
