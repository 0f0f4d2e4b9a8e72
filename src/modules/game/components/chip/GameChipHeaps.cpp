/*
 * Keeps one Chip per pot on the table and animates how pots appear, divide and are paid out.
 * updateChipHeap refreshes the last heap and then lets layout add heaps for new pots;
 * updateMultiChipHeaps and protocolChipsHandler rearrange the heaps for several runs or an agreed
 * split; putDeskChipsToUser sends shares to a seat through flyShare. A heap's index in _chipHeaps
 * is its pot's index, and inFlight_ holds what has left a heap but not yet landed. Animations
 * outlive the calls that start them, so their callbacks check that this object and the heap still
 * exist.
 */
#include "modules/game/components/chip/GameChipHeaps.h"

#include "cache/Cache.h"
#include "cache/Desk.h"
#include "cache/DeskRecords.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "framework/Ko.h"
#include "modules/game/DeskModel.h"
#include "modules/game/GameView.h"
#include "modules/game/GameViewHost.h"
#include "modules/game/components/chip/Chip.h"
#include "modules/game/components/user/User.h"
#include "music/MusicPlayer.h"

#include <algorithm>

namespace table {

namespace {
constexpr float LAYOUT_DELAY = 0.1f;
constexpr float MOVE_TIME = 0.2f;
constexpr float NEW_POT_WAIT = 0.2f;
constexpr float NEW_POT_FLY = 0.1f;
constexpr float WIN_CHIP_STEP = 0.06f;
constexpr float WIN_CHIP_FLY = 0.2f;
constexpr float SPLIT_POT_WAIT = 1.5f; // the third pot of a pot divided by agreement
constexpr float SPLIT_SHOW_WAIT = 0.4f;
constexpr float SPLIT_MOVE = 0.3f;
constexpr float SPLIT_APART = 80;
constexpr float SPLIT_RAISE = 50;
constexpr float ROW_THREE_GAP = 60;
constexpr float ROW_TWO_LEFT = -20;
constexpr float ROW_TWO_RIGHT = 33;
constexpr int RISK_TYPE_SPLIT = 1;
} // namespace

GameChipHeaps::GameChipHeaps(const Options& options)
    : root_(options.root), gui_(options.gui), winSize_(eng::Director::getInstance()->getWinSize()) {}

void GameChipHeaps::initSomeData(const Setup& setup) {
    chipHeapZ_ = setup.chip_heap_z;
    winSize_ = setup.winsize;
}

// Each entry adds up to its pot count, for example 7 pots as 3 + 3 + 1, and places relies on that.
// The table ends at 9 pots, so a larger MAX_HEAPS would need more entries.
std::array<int, 3> GameChipHeaps::rowCounts(std::size_t pots) {
    static constexpr std::array<std::array<int, 3>, 10> table = {{{0, 0, 0},
                                                                  {1, 0, 0},
                                                                  {2, 0, 0},
                                                                  {2, 1, 0},
                                                                  {3, 1, 0},
                                                                  {3, 2, 0},
                                                                  {3, 3, 0},
                                                                  {3, 3, 1},
                                                                  {3, 3, 2},
                                                                  {3, 3, 3}}};
    return table[std::min<std::size_t>(pots, MAX_HEAPS)];
}

std::vector<int64_t> GameChipHeaps::potList() const {
    std::vector<int64_t> pots;
    const Desk& desk = deskModel();
    for (const auto& pot : desk.total_chips_detail) {
        // A pot without an amount still takes its place as 0; leaving it out would shift the later
        // pots onto the wrong heaps.
        pots.push_back(pot.chips.value_or(0));
    }
    return pots;
}

// Callbacks ask this besides locking their weak pointer, because a heap taken out by clear can
// live on for a while through another owner and must not be updated then.
bool GameChipHeaps::isLive(const Chip* heap) const {
    return std::any_of(_chipHeaps.begin(), _chipHeaps.end(),
                       [heap](const auto& h) { return h.get() == heap; });
}

std::shared_ptr<Chip> GameChipHeaps::newHeap() {
    // Pill on, label shown, and direction 4, which Chip handles in its last branch: the label sits
    // on the pill, to the right of the chips.
    auto heap = Chip::create({true, false, 4});
    if (const auto root = root_.lock()) {
        root->addChild(heap, chipHeapZ_ - 1);
    }
    return heap;
}

// The delay runs as an action on the root node, and without a root fn is dropped. The weak check
// is what allows callers to capture a bare `this` in fn. It also means the object has to be owned
// by a shared_ptr, or the lock fails and fn never runs.
void GameChipHeaps::afterDelay(double seconds, std::function<void()> fn) {
    const auto root = root_.lock();
    if (!root) {
        return;
    }
    std::weak_ptr<GameChipHeaps> weak = weak_from_this();
    root->runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(seconds)),
                                          eng::CallFunc::create([weak, fn = std::move(fn)] {
                                              if (weak.lock() && fn) {
                                                  fn();
                                              }
                                          })));
}

void GameChipHeaps::clear() {
    for (const auto& heap : _chipHeaps) {
        heap->removeFromParent();
    }
    _chipHeaps.clear();
    // The map is keyed by address, so an entry left behind could be taken for that of a later heap
    // allocated at the same place.
    inFlight_.clear();
}

eng::Vec2 GameChipHeaps::getLastHeapPos() const {
    if (_chipHeaps.empty()) {
        return {winSize_.width / 2 - HeapWidth / 2, ROW_Y[0] * winSize_.height};
    }
    return _chipHeaps.back()->getPosition();
}

void GameChipHeaps::updateChipHeap(const Collect& collect) {
    if (_chipHeaps.empty()) {
        auto heap = newHeap();
        heap->setPosition(winSize_.width / 2 - heap->getMaxWidth() / 2, ROW_Y[0] * winSize_.height);
        _chipHeaps.push_back(heap);
    }
    const std::size_t n = _chipHeaps.size();
    const auto pots = potList();
    // The desk's own figure wins when it has one for the last heap; the collected number is added
    // only while the desk lists fewer pots than there are heaps.
    if (pots.size() >= n) {
        _chipHeaps[n - 1]->updateTo(pots[n - 1]);
    } else {
        _chipHeaps[n - 1]->update(collect.number);
    }
    // The pots are read again after the delay, so the layout uses what the desk holds by then.
    // When layout returns true its flights run the callback as they end; otherwise it has to be
    // run here.
    afterDelay(LAYOUT_DELAY, [this, callback = collect.callback] {
        if (!layout(potList(), false, callback) && callback) {
            callback();
        }
    });
}

// Needs at least count heaps whose amounts have been set, since the widths come from their pills.
// With a centre of 640 and pills 100 wide, three heaps stand at 520 and 673 in the first row and
// at 590 in the second; a row of three stands at 430, 590 and 750.
std::vector<eng::Vec2> GameChipHeaps::places(std::size_t count) const {
    const auto rows = rowCounts(count);
    const float cx = winSize_.width / 2;
    auto width = [this](std::size_t i) { return _chipHeaps[i]->getMaxWidth(); };
    std::vector<eng::Vec2> out;
    std::size_t i = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int c = rows[r];
        for (int j = 1; j <= c && i < count; ++j, ++i) {
            const float w = width(i);
            float x = cx + (static_cast<float>(j) - static_cast<float>(c + 1) / 2) * w - w / 2;
            if (c == 2) {
                x += j == 1 ? ROW_TWO_LEFT : ROW_TWO_RIGHT;
            } else if (c == 3 && j == 1) {
                // The outer heaps of a row of three are placed from the middle one's width as well
                // as their own, which keeps the gap at ROW_THREE_GAP when the pills differ in
                // width.
                x = cx - w - width(i + 1) / 2 - ROW_THREE_GAP;
            } else if (c == 3 && j == 3) {
                x = cx + width(i - 1) / 2 + ROW_THREE_GAP;
            }
            out.push_back({x, ROW_Y[r] * winSize_.height});
        }
    }
    return out;
}

// Returns true only when flights for new pots were started, and these then run the callback. Every
// false leaves the callback unused. With multiRun the heaps must already exist, because none are
// added here.
bool GameChipHeaps::layout(const std::vector<int64_t>& allPots, bool multiRun,
                           const std::function<void()>& callback) {
    const auto root = root_.lock();
    if (!root) {
        return false;
    }
    if (allPots.size() > MAX_HEAPS) {
        logw(std::to_string(allPots.size()) + " pots: the first nine laid out", TAG);
    }
    const std::vector<int64_t> pots(allPots.begin(),
                                    allPots.begin() +
                                        static_cast<long>(std::min<std::size_t>(allPots.size(), MAX_HEAPS)));
    const std::size_t existing = _chipHeaps.size();
    if (pots.empty() || (!multiRun && pots.size() <= existing)) {
        return false;
    }
    // Taken before new heaps are appended, as back() would otherwise be one of them and not the
    // pot the flight starts from.
    const eng::Vec2 oldLast = existing > 0 ? _chipHeaps.back()->getPosition() : getLastHeapPos();
    if (!multiRun) {
        for (std::size_t i = existing; i < pots.size(); ++i) {
            auto heap = newHeap();
            // The amount is set although it is hidden at once, because that stretches the pill and
            // places needs its final width. hideContent puts the amount back to 0, so the end of
            // the flight has to set it again.
            heap->updateTo(pots[i]);
            heap->hideContent();
            _chipHeaps.push_back(heap);
        }
    }
    const std::size_t count = std::min(pots.size(), _chipHeaps.size());
    const auto at = places(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (multiRun) {
            // A run's new heap leaves from under heap 1 unseen and shows its amount where it stops,
            // so that no two labels lie over each other on the way.
            std::weak_ptr<Chip> heap = _chipHeaps[i];
            _chipHeaps[i]->runAction(
                eng::Sequence::create(eng::MoveTo::create(MOVE_TIME, at[i]), eng::CallFunc::create([heap] {
                                          if (const auto h = heap.lock()) {
                                              h->showContent();
                                          }
                                      })));
        } else if (i < existing) {
            _chipHeaps[i]->runAction(eng::MoveTo::create(MOVE_TIME, at[i]));
        } else {
            _chipHeaps[i]->setPosition(at[i]);
        }
    }
    if (multiRun) {
        return false;
    }
    std::weak_ptr<GameChipHeaps> weak = weak_from_this();
    for (std::size_t i = existing; i < count; ++i) {
        // What flies is a bare pile without label or pill; the real heap waits unseen at the
        // target. NEW_POT_WAIT equals MOVE_TIME, so the pile appears as the older heaps finish
        // moving.
        auto flying = _chipHeaps[i]->getHeap(pots[i]);
        flying->setPosition(oldLast);
        flying->setVisible(false);
        root->addChild(flying, NEW_POT_Z);
        std::weak_ptr<Chip> heap = _chipHeaps[i];
        flying->runAction(
            eng::Sequence::create(eng::DelayTime::create(NEW_POT_WAIT), eng::Show::create(),
                                  eng::MoveTo::create(NEW_POT_FLY, at[i]),
                                  eng::CallFunc::create([weak, heap, amount = pots[i], callback] {
                                      const auto self = weak.lock();
                                      const auto h = heap.lock();
                                      if (self && h && self->isLive(h.get())) {
                                          h->updateTo(amount);
                                      }
                                      // Depends on this object alone and not on the heap, so
                                      // whoever waits for the callback still gets it when the heap
                                      // was cleared during the flight.
                                      if (self && callback) {
                                          callback();
                                      }
                                  }),
                                  eng::RemoveSelf::create()));
    }
    return true;
}

void GameChipHeaps::updateMultiChipHeaps() {
    const auto root = root_.lock();
    if (!root) {
        return;
    }
    // A copy, which the delayed layout also captures, so both steps work with the same amounts
    // even if the root's list changes in between.
    const std::vector<int64_t> runs = root->total_chips_detail_multicard;
    if (runs.empty()) {
        logw("a multi-run result without runs: the pots stay as they are", TAG);
        return;
    }
    const std::size_t count = std::min<std::size_t>(runs.size(), MAX_HEAPS);
    if (_chipHeaps.empty()) {
        auto first = newHeap();
        first->setPosition(getLastHeapPos());
        _chipHeaps.push_back(first);
    }
    std::vector<std::shared_ptr<Chip>> added;
    for (std::size_t k = _chipHeaps.size(); k < count; ++k) {
        auto heap = newHeap();
        heap->setPosition(_chipHeaps.front()->getPosition());
        // New heaps go in right behind the first, which moves older heaps towards the end. The
        // loop below then sets the amounts by index, so heap k shows run k whatever pot it showed
        // before.
        _chipHeaps.insert(_chipHeaps.begin() + 1, heap);
        added.push_back(heap);
    }
    for (std::size_t k = 0; k < count; ++k) {
        _chipHeaps[k]->updateTo(runs[k]);
    }
    // This has to follow updateTo, which makes a heap with an amount visible. setVisible is used
    // and not hideContent, because showContent later needs the amount to be there still.
    for (const auto& heap : added) {
        heap->setVisible(false); // shown once the layout has moved it off heap 1
    }
    afterDelay(LAYOUT_DELAY, [this, runs] { layout(runs, true, {}); });
}

void GameChipHeaps::protocolChipsHandler(const ChainStep& step) {
    const auto root = root_.lock();
    const Desk& desk = deskModel();
    // Holds its own copy of the step, since it may run long after this call has returned.
    auto runStep = [this, step] {
        if (!step.cb) {
            return;
        }
        if (step.time > 0) {
            afterDelay(step.time, step.cb);
        } else {
            step.cb();
        }
    };
    // Without an agreed split to show, or without heaps to divide, the step goes ahead with no
    // animation before it.
    if (!root || desk.risk_type.value_or(0) != RISK_TYPE_SPLIT || !root->hand.isNeedPotocolAction ||
        _chipHeaps.empty()) {
        runStep();
        return;
    }
    auto pots = potList();
    if (pots.size() > MAX_HEAPS) {
        logw(std::to_string(pots.size()) + " pots in a split: the first nine laid out", TAG);
        pots.resize(MAX_HEAPS);
    }
    const float cx = winSize_.width / 2;
    double ends = 0;
    if (_chipHeaps.size() == 1) {
        // Copied before the loop, as every heap starts from this spot. With x = 600 the first heap
        // ends at 680 and the second at 520.
        const eng::Vec2 at = _chipHeaps[0]->getPosition();
        for (std::size_t i = 0; i < pots.size(); ++i) {
            if (i >= _chipHeaps.size()) {
                _chipHeaps.push_back(newHeap());
            }
            const auto& heap = _chipHeaps[i];
            heap->setPosition(at);
            // updateTo shows the heap, so hiding it has to come afterwards; eng::Show brings it
            // back after SPLIT_SHOW_WAIT.
            heap->updateTo(pots[i]);
            heap->setVisible(false);
            heap->runAction(eng::Sequence::create(
                eng::DelayTime::create(SPLIT_SHOW_WAIT), eng::Show::create(),
                eng::MoveTo::create(SPLIT_MOVE, {at.x + (i == 0 ? SPLIT_APART : -SPLIT_APART), at.y})));
        }
        ends = SPLIT_SHOW_WAIT + SPLIT_MOVE;
    } else {
        const float row = _chipHeaps.front()->getPositionY();
        // The last heap is lifted above the centre and keeps its amount, while the pots before it
        // are divided on the row below.
        _chipHeaps.back()->runAction(eng::MoveTo::create(SPLIT_MOVE, {cx, row + SPLIT_RAISE}));
        const std::size_t before = _chipHeaps.size();
        for (std::size_t i = 1; i < pots.size(); ++i) {
            // With two heaps and three pots, i = 2 equals before and one heap is inserted at index
            // 1. The old last heap moves to index 2 and so still matches the last pot.
            if (i > _chipHeaps.size() || i == before) {
                auto heap = newHeap();
                heap->setPosition(cx, row);
                heap->setVisible(false);
                _chipHeaps.insert(_chipHeaps.begin() + 1, heap);
            }
        }
        for (std::size_t i = 0; i + 1 < pots.size() && i < _chipHeaps.size(); ++i) {
            const auto& heap = _chipHeaps[i];
            heap->updateTo(pots[i]);
            // The first heap stays in view on its way to the centre. The others appear only after
            // the move and the pause, at 0.6 s, and then part from it, so the whole takes 3 *
            // SPLIT_MOVE.
            if (i > 0) {
                heap->setVisible(false);
            }
            heap->runAction(eng::Sequence::create(
                eng::MoveTo::create(SPLIT_MOVE, {cx, row}), eng::DelayTime::create(SPLIT_MOVE),
                eng::Show::create(),
                eng::MoveTo::create(SPLIT_MOVE, {cx + (i == 0 ? SPLIT_APART : -SPLIT_APART), row})));
        }
        ends = 3 * SPLIT_MOVE;
    }
    afterDelay(ends, runStep);
}

void GameChipHeaps::flyShare(std::size_t pot, int64_t carried, const std::shared_ptr<User>& seat) {
    const auto root = root_.lock();
    const Desk& desk = deskModel();
    if (!root || pot >= _chipHeaps.size()) {
        return;
    }
    const auto heap = _chipHeaps[pot];
    MusicPlayer::get().playMyEffect("CHIP_TO_PLAYRE");
    heap->setLocalZOrder(chipHeapZ_);
    root->lowerPoolChips(carried);
    // Reserves the chips at take-off, while the heap's own number falls only as they land. A heap
    // of 300 with 100 in the air has 200 left to give, and since each landing lowers both figures
    // by the same value, that 200 holds throughout the flight.
    inFlight_[heap.get()] += carried;

    const eng::Vec2 start = heap->getTopCenterPosition();
    const eng::Node* seatParent = seat->getParent();
    const eng::Vec2 centre = seat->getCenPos();
    // The chips are children of the root, so the seat's centre is taken through world space into
    // the root's coordinates.
    const eng::Vec2 target =
        seatParent ? root->convertToNodeSpace(seatParent->convertToWorldSpace(centre)) : centre;
    const float wait = pot == 2 && desk.risk_type.value_or(0) == RISK_TYPE_SPLIT ? SPLIT_POT_WAIT : 0;
    auto split = heap->getHeapTable(carried);
    std::weak_ptr<GameChipHeaps> weak = weak_from_this();
    std::weak_ptr<Chip> weakHeap = heap;
    std::weak_ptr<User> weakSeat = seat;
    for (std::size_t i = 0; i < split.chips.size(); ++i) {
        const auto& sprite = split.chips[i].sprite;
        sprite->setPosition(start);
        sprite->setVisible(false);
        root->addChild(sprite, WIN_CHIPS_Z);
        const bool last = i + 1 == split.chips.size();
        // Each sprite waits one step longer than the one before: apart from `wait`, the first
        // lands after 0.06 + 0.2 = 0.26 s and a fifth after 0.5 s.
        sprite->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait), eng::Show::create(),
            eng::DelayTime::create(WIN_CHIP_STEP * static_cast<float>(i + 1)),
            eng::MoveTo::create(WIN_CHIP_FLY, target),
            eng::CallFunc::create([weak, weakHeap, weakSeat, v = split.chips[i].value, last, carried] {
                const auto self = weak.lock();
                const auto h = weakHeap.lock();
                // After a clear the map entry is gone as well, and writing to it here would create
                // a new one for a heap no longer on the table.
                if (self && h && self->isLive(h.get())) {
                    h->update(-v);
                    self->inFlight_[h.get()] -= v;
                }
                if (const auto s = weakSeat.lock()) {
                    s->updateBaseInfo();
                    // The seat is refreshed at each landing, but the win effect plays once, with
                    // the whole share, when the last chip arrives.
                    if (last) {
                        s->showVictoryPartical(carried);
                    }
                }
            }),
            eng::RemoveSelf::create()));
    }
}

void GameChipHeaps::putDeskChipsToUser(const std::shared_ptr<User>& seat, const DeskUser& winner,
                                       bool multiRun) {
    const auto root = root_.lock();
    const Desk& desk = deskModel();
    if (!seat || !root || !winner.uin) {
        return;
    }
    const auto host = root->host();
    if (!host) {
        logw("payout without the view's host: the settle list is not updated", TAG);
    }
    const int64_t uin = *winner.uin;
    for (std::size_t p = 0; p < desk.getResult().size(); ++p) {
        // In a multi-run result the pot index stands for the run, and only the run with the number
        // cur_batch_index_old is paid. The hasBilling mark is not looked at there, so marking the
        // run below does not shut out its other winners.
        if (multiRun ? static_cast<int>(p) + 1 != root->cur_batch_index_old
                     : desk.getResult()[p].hasBilling) {
            continue;
        }
        // Goes backwards so that taking out entry j leaves the indices still to come valid. The
        // list is fetched again in each round and j is checked against its present size.
        for (std::size_t j = desk.getResult()[p].settle.size(); j-- > 0;) {
            const auto& settle = desk.getResult()[p].settle;
            if (j >= settle.size() || settle[j].uin != uin || settle[j].chips.value_or(0) <= 0) {
                continue;
            }
            // Copied, because the entry is removed from the list further down.
            const int64_t share = *settle[j].chips;
            bool othersPending = false;
            for (std::size_t o = 0; o < settle.size(); ++o) {
                // Counts on paid entries having been removed. With a heap of 301 and two shares of
                // 150, the first takes 150; the second then finds no other entry and takes the
                // remaining 151, so no odd chip stays behind.
                othersPending = othersPending || (o != j && settle[o].chips.value_or(0) > 0);
            }
            if (p < _chipHeaps.size()) {
                const auto& heap = _chipHeaps[p];
                const int64_t available = heap->getNumber() - inFlight_[heap.get()];
                // The last unpaid share also takes the rest of the heap, never chips already flying.
                const int64_t carried = othersPending ? std::min(share, available) : available;
                if (carried > 0) {
                    flyShare(p, carried, seat);
                }
            }
            if (host) {
                // The entry goes even when no chips flew, for example when the pot has no heap on
                // the table, so that it no longer counts as pending for the other winners.
                host->removeSettleEntry(p, j);
            }
        }
        if (multiRun && host) {
            host->markPotBilled(p);
        }
    }
}

} // namespace table
