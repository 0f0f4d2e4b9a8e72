// GameChipHeaps: the pot heaps in the middle of the table, a plain object (not a node) that draws on
// the table view, its root. One heap (a Chip with a background) per pot of the desk model's pot list,
// or one per board of a board run several times, laid out in up to three rows at 0.64, 0.68 and 0.72
// of the window height (at most 9); bet piles fly to the last heap (getLastHeapPos), new side pots fly
// out of it, each winner's shares fly from the pots to his seat, and a pot divided by agreement
// slides apart. It reads the desk model and the root's fields (total_chips_detail_multicard,
// cur_batch_index_old, hand.isNeedPotocolAction) and calls the root's delayRun, setPoolChipByChipHeap
// and lowerPoolChips; the two model writes of a payout (a paid settle entry leaves its
// pot's list, a board's pot is marked paid) go through the root's host. Every flight carries its own
// share: the last unpaid entry of a pot also takes what is left on its heap, but never chips already
// flying to another winner, and every winner of a tied board of a board run several times gets his
// flight. More than nine pots: the first nine are laid out, one line logged. The table view makes
// one at its construction and clears it at each table clear. Timed work
// runs as actions on the root or on the flying nodes and dies with the view; a callback runs at most
// once per new heap (or once when there is none). Frame-loop thread only.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/math/Size.h"
#include "modules/game/ChainStep.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class GameView;
struct DeskUser;

namespace table {

class Chip;
class User;

class GameChipHeaps : public std::enable_shared_from_this<GameChipHeaps> {
public:
    static constexpr const char* TAG = "GameChipHeaps";
    static constexpr int MAX_HEAPS = 9;
    static constexpr float HeapWidth = 160;
    static constexpr int WIN_CHIPS_Z = 30;
    static constexpr int NEW_POT_Z = 0;
    static constexpr float ROW_Y[3] = {0.64f, 0.68f, 0.72f}; // HeapPositionY, of the window height

    struct Options {
        std::weak_ptr<GameView> root;
        std::weak_ptr<eng::Node> gui;
    };
    struct Setup {
        int chip_heap_z = 1;
        eng::Size winsize;
    };
    struct Collect {
        int64_t number = 0;
        std::function<void()> callback;
    };

    explicit GameChipHeaps(const Options& options);

    void initSomeData(const Setup& setup);
    void clear();
    // The last heap's place, or the first pot's place when there is none.
    eng::Vec2 getLastHeapPos() const;
    void updateChipHeap(const Collect& collect);
    // One heap per board of the root's total_chips_detail_multicard; a new heap shows once the layout
    // has moved it from under heap 1 to its place.
    void updateMultiChipHeaps();
    // The split of a pot divided by agreement, then the step (at once when there is nothing to split).
    void protocolChipsHandler(const ChainStep& step);
    // Flies the winner's shares to the seat (with `multiRun`: only the pot of the board being settled).
    void putDeskChipsToUser(const std::shared_ptr<User>& seat, const DeskUser& winner, bool multiRun = false);
    std::size_t heapCount() const { return _chipHeaps.size(); }
    const std::vector<std::shared_ptr<Chip>>& heaps() const { return _chipHeaps; }
    // Pots per row (1 to 3) for a number of pots (1 to 9): HeapPositionType.
    static std::array<int, 3> rowCounts(std::size_t pots);

private:
    std::shared_ptr<Chip> newHeap();
    // The 0.1 s wait before a layout, as an action on the root.
    void afterDelay(double seconds, std::function<void()> fn);
    // Lays the heaps out for the pots; true when new side pots fly in (their callback then runs as
    // each lands), false when nothing flies.
    bool layout(const std::vector<int64_t>& pots, bool multiRun, const std::function<void()>& callback);
    std::vector<eng::Vec2> places(std::size_t count) const;
    // One winner's share leaves heap `pot` for the seat.
    void flyShare(std::size_t pot, int64_t carried, const std::shared_ptr<User>& seat);
    bool isLive(const Chip* heap) const;
    std::vector<int64_t> potList() const;

    std::weak_ptr<GameView> root_;
    std::weak_ptr<eng::Node> gui_;
    std::vector<std::shared_ptr<Chip>> _chipHeaps;
    // Chips of started payout flights that have not landed yet, by heap.
    std::map<const Chip*, int64_t> inFlight_;
    int chipHeapZ_ = 1;
    eng::Size winSize_;
};

} // namespace table
