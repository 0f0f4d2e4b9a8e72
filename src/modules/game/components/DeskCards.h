// DeskCards: the community-card row, a node that the table view makes anew at each own entry (next
// slot 1, the desk model's board drawn without animation) and puts on itself at z 2. It deals and
// turns the flop, turn and river as the view asks, deals the extra cards of each board run several
// times, deals the paid rest of the board in grey, and redraws from the model (at entry, and as the
// self-check's repair). Slot k (1 to 5) is centred at x = (k - 3) card widths from the screen centre,
// at the row's y. Cards are keyed "card" + a number; every card placed by any operation advances the
// next slot, so the next slot is always 1 + the cards on the table.
// Events it raises (handled by the table controller, which calls the view): DESKCARD_FORMATION_NOTIFY
// {index} as a card starts turning; MUTIDESK_BATCH_RESULT_NOTIFY {card} as a run's last card starts
// turning; MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY {} as the last card of the rest of the board slides to
// its slot; and REMOVE_RISKCONTROLE_LAYER {} 0.5 s into each extra card of a run. All timings run as
// actions on the row's cards and die with them; a deal callback runs at most once. Untrusted input (a
// slot outside 1 to 5, a board of more than five cards, a run of more than two) draws nothing beyond
// the five slots and logs one line.
// Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/math/Size.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace table {

class Card;

class DeskCards : public eng::Node {
public:
    static constexpr const char* TAG = "DeskCards";
    static constexpr int MOVEING_Z = 8;
    static constexpr int DESK_CARD_Z = 2;
    static constexpr float ROW_DISTANCE_Y = 10; // runs lie a card height + this above or below the row

    // One card of the normal deal. `callback` runs after the card of slot 3 or 4 has turned and
    // settled, with that slot.
    struct DealCard {
        int index = 1;
        double delay = 0;
        double delay2 = 0;
        std::optional<int> value;
        bool first = false; // the row was empty: slots 1 to 3 land stacked on slot 1
        std::function<void(int slot)> callback;
    };
    // One card of a board run several times (slot 4 or 5); `next_value` is dealt to slot 5 after it.
    struct MultiCard {
        int index = 5;
        std::optional<int> value;
        std::optional<int> next_value;
        std::optional<int> next_batch;
    };
    // One grey card of the paid rest of the board; it lands on slot `first` and slides to `index`.
    struct LeftCard {
        int index = 1;
        double delay = 0;
        double delay2 = 0;
        std::optional<int> value;
        bool over = false; // the last card: raises MUTIDESK_AFTERSHOW_LEFTCARDS_NOTIFY
        int first = 1;
    };

    static std::shared_ptr<DeskCards> create();

    void setDeskCardHeight(float y);
    void _giveDeskCardAnimation(const DealCard& card);
    void _giveMultiDeskCardAnimation(const MultiCard& card);
    void _checkLeftCardAnimation(const LeftCard& card);
    // Draws the model's community cards (and unfinished runs) without animation.
    void updateData();
    // Removes every card, then draws both lists without animation (the self-check's repair).
    void setValue(const std::vector<int64_t>& shareCards, const std::vector<std::vector<int64_t>>& runs);
    // The live cards' values ordered by the number of their key.
    std::vector<int> getValue() const;
    // The shown cards by key ("card1", ...).
    const std::map<std::string, std::shared_ptr<Card>>& getCards() const { return _deskCard; }
    void darkAll();
    // The slot of the last card turned by the normal deal; 0 when none.
    int getfanpaiIndex() const { return _fanpaiIndex; }
    // The engine time at which the last card of the normal deal so far lies turned in its slot.
    double restsAt() const { return restsAt_; }
    int getCardNumber() const { return _deskCardNumber; }
    void setCardNumber(int n) { _deskCardNumber = n; }
    // Removes every card: map empty, next slot 1, last turned 0 (the run list and curBatchNum stay).
    void removeAllCards();
    const std::vector<std::shared_ptr<Card>>& getCurBatchDeskCards() const { return _curBatchDeskCards; }
    void cleanCurBatchDeskCards() { _curBatchDeskCards.clear(); }
    void setCurBatchNum(std::optional<int> n = std::nullopt) { curBatchNum = n; }
    std::optional<int> getCurBatchNum() const { return curBatchNum; }
    // The centre of slot k on the row.
    eng::Vec2 slotPosition(int slot) const;
    // A card's size, the slot pitch.
    static eng::Size cardSize();

private:
    // A face-down card at the top centre, scale 0.3, hidden, holding the value it will show; counted.
    std::shared_ptr<Card> makeDealtCard(std::optional<int> value);
    // Keys the card; a card already under that key leaves the table.
    void place(const std::string& key, const std::shared_ptr<Card>& card);
    void drawStatic(const std::vector<int64_t>& shareCards, const std::vector<std::vector<int64_t>>& runs);
    std::vector<std::pair<int, std::shared_ptr<Card>>> liveCardsInKeyOrder() const;

    std::map<std::string, std::shared_ptr<Card>> _deskCard;
    int _deskCardNumber = 1;
    int _fanpaiIndex = 0;
    double restsAt_ = 0;
    std::vector<std::shared_ptr<Card>> _curBatchDeskCards;
    std::optional<int> curBatchNum;
    float DESK_CARD_POSY = 0;
};

} // namespace table
